#pragma once

#include "platform/money/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// A date range filled by the date templates of the list windows.
class TDataOdDo
{
public:
    TDataOdDo(); // both ends today (TGlobalnyHelper::Dzis), without time of day
    QDate DataOd;
    QDate DataDo;
};

// Small shared services of every window and controller: validation messages,
// date templates, month lengths, period names, money formatting and the
// net/gross price arithmetic, INI values, text files, the version text.
// Stateless; amounts never pass through floating point.
class TGlobalnyHelper
{
public:
    TGlobalnyHelper() = delete;

    // Today's date as the program's calendar work sees it (the settlement
    // periods kept up to date at login): the system's date unless a clock is set.
    static QDate Dzis();
    // Replaces the clock Dzis() reads, for tests that need another "today";
    // an empty function brings back the system's date.
    using Zegar = std::function<QDate()>;
    static void UstawZegar(Zegar AZegar);

    // Appends a message: an empty list becomes the message, otherwise a line feed (10) and the message.
    static void DodajKomunikat(QString &listaKomunikatow, const QString &komunikatDoDodania);

    // Date templates 0..9 relative to today / to `OdJakiejDaty`; other indexes change nothing.
    static void UstawZakresDat(int AIndex, TDataOdDo &ADataOdDo);
    static bool SzablonDatyGlobal(const QDate &OdJakiejDaty, int parametr, TDataOdDo &ADataOdDo);
    static bool ZakresDatTenMiesiac(const QDate &OdJakiejDaty, TDataOdDo &ADataOdDo);
    static bool ZakresDatPoprzedniMiesiac(const QDate &OdJakiejDaty, TDataOdDo &ADataOdDo);
    static bool ZakresDatRok(const QDate &OdJakiejDaty, int ileLatWstecz, TDataOdDo &ADataOdDo);
    // Days of the month of `fDate`; the other arguments take no part.
    static int DecodeOstatniDzienMiesiaca(const QDate &fDate, int numerMiesiaca = 0, int numerRoku = 0, int parametr = 0);
    static bool CzyRokPrzestepny(const QDate &jakaData);
    // "Październik 2019" (month name) and "XII / 2019" (Roman numeral), as the names have always been.
    static QString DekodeOkresRzymski(int AMiesiac, int ARok);
    static QString DekodeOkresArabski(int AMiesiac, int ARok);

    // "%.2f" with a decimal comma and no thousands separator: "-1234,57". Ties to even;
    // an amount that rounds to zero shows "0,00", without a minus.
    static QString FormatKwota(Money kw);
    // The currency form: "1 234,57 zł".
    static QString FormatKwotaPLN(Money kw);
    // Net from gross: q = brutto / (1 + rate) × 10^AZaokraglenie to four decimals, then to a
    // whole number, then ÷ 10^AZaokraglenie; every step ties to even. Rates are fractions (0.23).
    // Throws std::overflow_error when q leaves the money range, std::domain_error for a rate of -1.
    static Money ObliczCeneNetto(Money ACenaBrutto, Money AProcPtu, int AZaokraglenie);
    // Gross from net: (1 + rate) × netto, then RoundMyFin; a rate ≤ 0 rounds netto ties to even.
    static Money ObliczCeneBrutto(Money ACenaNetto, Money AProcPtu, int AZaokraglenie);
    // Rounded to `nDec` decimals, halves away from zero; 4 or more leaves the value.
    static Money RoundMyFin(Money nWartosc, int nDec);

    // Trimmed path with a trailing "/"; empty for an empty or blank path.
    static QString ZakonczKatalog(const QString &path);
    // Non-empty lines of a text file, trimmed, skipping those that start with ";". Unreadable → empty list.
    static QStringList WczytajZawartoscPlikuDoStringListy(const QString &nazwa_pliku);
    // "2018.1.0.3": the application's version when one is set, else the built-in one.
    static QString GetAppVersionStr();
    // Every occurrence of AMakro replaced, ignoring case.
    static QString ZamienMakra(const QString &ALinia, const QString &AMakro, const QString &AWartoscPodstawiana);

    // One value of an INI file: `klucz` is the section, `podklucz` the key.
    static QString ReadAllIniFilePath(const QString &IniFileName, const QString &klucz, const QString &podklucz,
                                      const QString &wartDomyslna);
    // Writes one value, creating file, section or key, into the file as it is
    // at that moment (read anew under an exclusive lock, so that what another
    // station wrote meanwhile stays); throws on a write error, IniFile::NotWritable
    // where this user may not write the file or another process holds its
    // lock. A new file named sql.ini (any letter case) is made readable by its
    // owner only (0600); a file there keeps its mode and group. A link,
    // another user's file or a file with more than one name is written in
    // place and keeps its owner too (IniFile::save).
    static bool WriteAllIniFilePath(const QString &IniFileName, const QString &klucz, const QString &podklucz,
                                    const QString &wartosc);
};
