/*
 * Shared helpers with no common state except a replaceable clock, which Dzis and TDataOdDo's
 * constructor read, so a test can fix "today". The date helpers turn a filter index into a from–to
 * range, and the period helpers append a year to a month label. The price helpers work in
 * fixed-point Money and use 128-bit intermediates, throwing std::overflow_error rather than
 * wrapping. The remaining helpers read text files and ini values, write ini values, build a
 * four-part version string and replace macros.
 */
#include "core/UGlobalnyHelper.h"

#include "core/UTekstHelper.h"
#include "core/UWersja.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

// Both ends start at today, which is the whole of index 0 ("Dzisiaj") in SzablonDatyGlobal.
TDataOdDo::TDataOdDo() : DataOd(TGlobalnyHelper::Dzis()), DataDo(TGlobalnyHelper::Dzis()) {}

namespace {
TGlobalnyHelper::Zegar &zegar()
{
    // A function-local static: it is created on first use and starts empty.
    static TGlobalnyHelper::Zegar z;
    return z;
}
} // namespace

QDate TGlobalnyHelper::Dzis()
{
    // An empty clock falls back to the system date.
    return zegar() ? zegar()() : QDate::currentDate();
}

void TGlobalnyHelper::UstawZegar(Zegar AZegar)
{
    // Passing an empty clock restores the system date.
    zegar() = std::move(AZegar);
}

namespace {

__int128 pow10i(int n)
{
    // Callers cap n at 30, and 10^30 fits well within __int128.
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

__int128 mulChecked(__int128 a, __int128 b)
{
    __int128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Money: value out of range");
    return r;
}

// Raw ten-thousandths to Money, throwing when out of range.
Money toMoney(__int128 raw)
{
    // Money holds a signed 64-bit raw value, so anything outside that range throws instead of
    // being truncated.
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Money: value out of range");
    return Money::fromRaw(static_cast<std::int64_t>(raw));
}

// Each entry ends in a separator so that the year can be appended directly: month 3 gives "Marzec
// " followed by the year.
const std::array<const char *, 12> NazwyMiesiecy = {
    "Styczeń ", "Luty ", "Marzec ", "Kwiecień ", "Maj ", "Czerwiec ",
    "Lipiec ", "Sierpień ", "Wrzesień ", "Październik ", "Listopad ", "Grudzień ",
};

// Month 4 gives "IV / " followed by the year.
const std::array<const char *, 12> MiesiaceRzymskie = {
    "I / ", "II / ", "III / ", "IV / ", "V / ", "VI / ",
    "VII / ", "VIII / ", "IX / ", "X / ", "XI / ", "XII / ",
};

QString nazwaMiesiaca(const std::array<const char *, 12> &nazwy, int miesiac)
{
    // A month outside 1..12 has no name; the year alone is shown.
    return miesiac >= 1 && miesiac <= 12 ? QString::fromUtf8(nazwy[miesiac - 1]) : QString();
}

} // namespace

void TGlobalnyHelper::DodajKomunikat(QString &listaKomunikatow, const QString &komunikatDoDodania)
{
    // A newline is added only between messages, never before the first one.
    if (listaKomunikatow.isEmpty())
        listaKomunikatow = komunikatDoDodania;
    else
        listaKomunikatow += u'\n' + komunikatDoDodania;
}

void TGlobalnyHelper::UstawZakresDat(int AIndex, TDataOdDo &ADataOdDo)
{
    // Goes through Dzis so that a replaced clock also drives these ranges.
    SzablonDatyGlobal(Dzis(), AIndex, ADataOdDo);
}

bool TGlobalnyHelper::SzablonDatyGlobal(const QDate &OdJakiejDaty, int parametr, TDataOdDo &ADataOdDo)
{
    const QDate &d = OdJakiejDaty;
    switch (parametr) {
    case 1: // Wczoraj
        ADataOdDo.DataOd = d.addDays(-1);
        ADataOdDo.DataDo = d.addDays(-1);
        break;
    case 2: // Ostatni tydzień: the last 7 days, today included
        ADataOdDo.DataOd = d.addDays(-7);
        ADataOdDo.DataDo = d;
        break;
    case 3: // Ostatni miesiąc: the last 31 days, today included
        ADataOdDo.DataOd = d.addDays(-31);
        ADataOdDo.DataDo = d;
        break;
    case 4:
        ZakresDatTenMiesiac(d, ADataOdDo);
        break;
    case 5:
        ZakresDatPoprzedniMiesiac(d, ADataOdDo);
        break;
    case 6:
        ZakresDatRok(d, 0, ADataOdDo);
        break;
    case 7:
        ZakresDatRok(d, -1, ADataOdDo);
        break;
    // Cases 8 and 9 look forward from the given day by 7 and 31 days.
    case 8:
        ADataOdDo.DataOd = d;
        ADataOdDo.DataDo = d.addDays(7);
        break;
    case 9:
        ADataOdDo.DataOd = d;
        ADataOdDo.DataDo = d.addDays(31);
        break;
    default: // 0 (Dzisiaj) relies on a fresh range; other indexes change nothing
        break;
    }
    // Always true; index 0 and any unknown index leave the range as it was.
    return true;
}

bool TGlobalnyHelper::ZakresDatTenMiesiac(const QDate &OdJakiejDaty, TDataOdDo &ADataOdDo)
{
    const QDate first(OdJakiejDaty.year(), OdJakiejDaty.month(), 1);
    ADataOdDo.DataOd = first;
    ADataOdDo.DataDo = QDate(first.year(), first.month(), DecodeOstatniDzienMiesiaca(first));
    return true;
}

bool TGlobalnyHelper::ZakresDatPoprzedniMiesiac(const QDate &OdJakiejDaty, TDataOdDo &ADataOdDo)
{
    // Stepping back from the first of the month crosses year ends: a January date gives December
    // of the previous year.
    const QDate first = QDate(OdJakiejDaty.year(), OdJakiejDaty.month(), 1).addMonths(-1);
    ADataOdDo.DataOd = first;
    ADataOdDo.DataDo = QDate(first.year(), first.month(), DecodeOstatniDzienMiesiaca(first));
    return true;
}

bool TGlobalnyHelper::ZakresDatRok(const QDate &OdJakiejDaty, int ileLatWstecz, TDataOdDo &ADataOdDo)
{
    const int rok = OdJakiejDaty.year() + ileLatWstecz;
    ADataOdDo.DataOd = QDate(rok, 1, 1);
    ADataOdDo.DataDo = QDate(rok, 12, 31);
    return true;
}

// The three int parameters are ignored; the month is taken from the date, and an invalid date,
// whose month is 0, gives 0.
int TGlobalnyHelper::DecodeOstatniDzienMiesiaca(const QDate &fDate, int, int, int)
{
    switch (fDate.month()) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return CzyRokPrzestepny(fDate) ? 29 : 28;
    default: // an invalid date
        return 0;
    }
}

bool TGlobalnyHelper::CzyRokPrzestepny(const QDate &jakaData)
{
    const int y = jakaData.year();
    // Gregorian rule: 1900 is not a leap year, but 2000 is.
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

QString TGlobalnyHelper::DekodeOkresRzymski(int AMiesiac, int ARok)
{
    return nazwaMiesiaca(NazwyMiesiecy, AMiesiac) + QString::number(ARok);
}

QString TGlobalnyHelper::DekodeOkresArabski(int AMiesiac, int ARok)
{
    return nazwaMiesiaca(MiesiaceRzymskie, AMiesiac) + QString::number(ARok);
}

QString TGlobalnyHelper::FormatKwota(Money kw)
{
    return kw.toDisplayString(2, false);
}

QString TGlobalnyHelper::FormatKwotaPLN(Money kw)
{
    return kw.toDisplayString(2, true) + QStringLiteral(" zł");
}

// Example with brutto 123.00 (raw 1,230,000), rate 0.23 (raw 2300) and rounding 2: fNum=100,
// fDen=1, divisor=12300, qNum=1,230,000×10000×100, q=10000.0000, k=10000, and the result is
// 10000×10000/100 raw, which is 100.00. A negative rounding such as -1 puts 10 into fDen instead,
// so the result is rounded to tens.
Money TGlobalnyHelper::ObliczCeneNetto(Money ACenaBrutto, Money AProcPtu, int AZaokraglenie)
{
    // f = 10^AZaokraglenie as the fraction fNum / fDen.
    const __int128 fNum = AZaokraglenie > 0 ? pow10i(std::min(AZaokraglenie, 30)) : 1;
    const __int128 fDen = AZaokraglenie < 0 ? pow10i(std::min(-AZaokraglenie, 30)) : 1;
    const __int128 divisor = static_cast<__int128>(Money::One) + AProcPtu.raw(); // (1 + rate), raw

    // q = brutto / (1 + rate) × f, to four decimals, ties to even.
    const __int128 qNum = mulChecked(mulChecked(ACenaBrutto.raw(), Money::One), fNum);
    const Money q = toMoney(Money::divRound(qNum, mulChecked(divisor, fDen), Money::Rounding::HalfEven));
    // k = q to a whole number, ties to even (64 bits, so no overflow for any money q).
    const std::int64_t k = static_cast<std::int64_t>(
        Money::divRound(q.raw(), Money::One, Money::Rounding::HalfEven));
    // k / f, to four decimals, ties to even.
    return toMoney(Money::divRound(mulChecked(mulChecked(k, Money::One), fDen), fNum,
                                   Money::Rounding::HalfEven));
}

Money TGlobalnyHelper::ObliczCeneBrutto(Money ACenaNetto, Money AProcPtu, int AZaokraglenie)
{
    // With a positive rate, netto 10.05 at 0.23 gives 12.3615, which RoundMyFin turns into 12.36
    // for 2 decimals. With a zero or negative rate, the netto price is rounded ties-to-even with
    // AZaokraglenie as given.
    if (AProcPtu.raw() > 0) {
        const Money x = ACenaNetto.mul(Money::fromRaw(Money::One) + AProcPtu, Money::Rounding::HalfEven);
        return RoundMyFin(x, AZaokraglenie);
    }
    return ACenaNetto.round(AZaokraglenie, Money::Rounding::HalfEven);
}

Money TGlobalnyHelper::RoundMyFin(Money nWartosc, int nDec)
{
    // A negative decimal count is treated as 0, and ties go away from zero: 2.5 becomes 3.
    return nWartosc.round(std::max(nDec, 0), Money::Rounding::HalfAwayFromZero);
}

QString TGlobalnyHelper::ZakonczKatalog(const QString &path)
{
    const QString p = TTekstHelper::Przytnij(path);
    // An empty path stays empty instead of becoming "/".
    if (p.isEmpty() || p.endsWith(u'/'))
        return p;
    return p + u'/';
}

QStringList TGlobalnyHelper::WczytajZawartoscPlikuDoStringListy(const QString &nazwa_pliku)
{
    QStringList lista;
    QFile f(nazwa_pliku);
    // A file that cannot be opened gives an empty list.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lista;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        // On a read error the lines gathered so far are returned.
        if (in.status() != QTextStream::Ok)
            break;
        // Trimmed of the characters of codes 0 to 32, as every text of the program.
        const QString t = TTekstHelper::Przytnij(line);
        // The ';' test is applied to the untrimmed line, so "  ;x" is kept as ";x".
        if (t.isEmpty() || line.startsWith(u';'))
            continue;
        lista.append(t);
    }
    return lista;
}

QString TGlobalnyHelper::GetAppVersionStr()
{
    QString wersja = QCoreApplication::applicationVersion();
    if (wersja.isEmpty())
        wersja = QString::fromLatin1(WersjaProgramu);
    const QStringList czesci = wersja.split(u'.');
    std::array<int, 4> v{};
    for (qsizetype i = 0; i < czesci.size() && i < 4; ++i)
        v[i] = czesci.at(i).toInt();
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

QString TGlobalnyHelper::ZamienMakra(const QString &ALinia, const QString &AMakro, const QString &AWartoscPodstawiana)
{
    // An empty macro leaves the line unchanged.
    if (AMakro.isEmpty())
        return ALinia;
    QString wynik = ALinia;
    // Replaces every occurrence, ignoring case.
    return wynik.replace(AMakro, AWartoscPodstawiana, Qt::CaseInsensitive);
}

QString TGlobalnyHelper::ReadAllIniFilePath(const QString &IniFileName, const QString &klucz, const QString &podklucz,
                                            const QString &wartDomyslna)
{
    return IniFile(IniFileName).value(klucz, podklucz, wartDomyslna);
}

bool TGlobalnyHelper::WriteAllIniFilePath(const QString &IniFileName, const QString &klucz, const QString &podklucz,
                                          const QString &wartosc)
{
    // sql.ini holds the database credentials: it is kept readable by its owner only.
    const bool tylkoWlasciciel = QFileInfo(IniFileName).fileName().compare(u"sql.ini", Qt::CaseInsensitive) == 0;
    IniFile ini(IniFileName);
    ini.setValue(klucz, podklucz, wartosc);
    ini.save(tylkoWlasciciel ? IniFile::Access::OwnerOnly : IniFile::Access::Default);
    return true;
}
