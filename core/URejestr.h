#pragma once

#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UDsManager.h"
#include "core/UKontroler.h"
#include "core/UListaTekstow.h"
#include "core/UTransakcjaZapisu.h"
#include "core/USQLHelper.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

// How a register's list compares a filter property with its column.
enum class TPorownanie {
    Rowne, // " AND col = :col", the filter text as it stands
    Like,  // " AND col LIKE :col", the filter text wrapped in "%"
};

// Conditions a register adds to its list beyond its columns' own (a date
// range, a year): SQL fragments with named parameters, and their values.
class TWarunkiListy
{
public:
    // Appends AFragment (" AND km_data_wyjazdu >= :data_od") to the WHERE text.
    void Dodaj(const QString &AFragment) { m_tekst += AFragment; }
    // Gives the value of a parameter that a fragment names.
    void Parametr(const QString &ANazwa, const QVariant &AWartosc) { m_parametry.append({ANazwa, AWartosc}); }

    const QString &Tekst() const { return m_tekst; }
    void UstawParametry(fbdb::Statement &s) const
    {
        for (const auto &[nazwa, wartosc] : m_parametry)
            if (s.hasParam(nazwa))
                s.setValue(nazwa, wartosc);
    }

private:
    QString m_tekst;
    QList<std::pair<QString, QVariant>> m_parametry;
};

// The stamps a record carries: who made it and when, who changed it last and
// when. A pointer left empty is a stamp the table does not have.
template<class R>
struct TStempleRekordu
{
    QDateTime R::*DataUtworzenia = nullptr;
    QString R::*Utworzyl = nullptr;
    QDateTime R::*DataModyfikacji = nullptr;
    QString R::*Zmodyfikowal = nullptr;
    bool BezCzasu = false; // the stamps keep the day only

    // A new record gets all four, a stored one the modification pair.
    void Ustaw(R &ARekord, bool ANowy, const QString &ALogin, QDateTime ATeraz) const
    {
        if (BezCzasu)
            ATeraz = QDateTime(ATeraz.date(), QTime(0, 0));
        if (ANowy && DataUtworzenia)
            ARekord.*DataUtworzenia = ATeraz;
        if (ANowy && Utworzyl)
            ARekord.*Utworzyl = ALogin;
        if (DataModyfikacji)
            ARekord.*DataModyfikacji = ATeraz;
        if (Zmodyfikowal)
            ARekord.*Zmodyfikowal = ALogin;
    }
};

// One column of a register's table, tied to the record property it holds and
// the filter property that selects on it.
template<class R, class F>
struct TKolumnaRejestru
{
    using Pole = std::variant<QString R::*, int R::*, Money R::*, QDateTime R::*, QDate R::*>;

    QString Nazwa;                   // column name, lower case as the schema writes it
    Pole PoleRekordu;
    QString F::*PoleFiltru = nullptr; // none: the column never filters
    TPorownanie Porownanie = TPorownanie::Rowne;
    bool Zapisywana = true;          // written by INSERT and UPDATE
};

// Everything that distinguishes one register: its table and key, its columns
// in the order of the record's properties, its texts. The generic controller
// below builds every statement from it.
template<class R, class F>
struct TOpisRejestru
{
    QString Tabela;                       // "okres"
    QString Klucz;                        // "okres_id"
    int R::*Id = nullptr;
    QString F::*FiltrId = nullptr;        // compares the key with "=" (first of the conditions)
    bool ListaWgId = false;               // lists compare the key too (by default only one record does)
    QList<TKolumnaRejestru<R, F>> Kolumny; // all but the key
    QString KomunikatBledu;               // the runner's duplicate text

    // Records of a firm: the record's and the filter's firm key. Dialogs
    // stamp a record with the working firm, list windows list only its rows.
    int R::*FirmaId = nullptr;
    QString F::*FiltrFirmaId = nullptr;
    TStempleRekordu<R> Stemple;

    // Conditions of the list beyond the columns' own (a date range, a year).
    std::function<void(const F &, TWarunkiListy &)> WarunkiDodatkowe;
    // A record put first into object lists ("Nie wybrano" vehicle, Id 0).
    std::optional<R> ObiektZastepczy;
    // Deletes run in the connection's own transaction, committed at once,
    // and a database error becomes the register's text, untranslated by the runner.
    bool UsunWTransakcjiPolaczenia = false;

    // Generic error texts (the family of the register).
    QString BladDodaj = TKontroler::BladDodawania;
    QString BladAktualizuj = TKontroler::BladEdycji;
    QString BladUsun = TKontroler::BladUsuwania;
    QString BladPobierz = TKontroler::BladPobierania;
    QString BladListy = TKontroler::BladPobieraniaListy;
    // Registers whose every operation says the same.
    void UstawBledy(const QString &ATekst) { BladDodaj = BladAktualizuj = BladUsun = BladPobierz = BladListy = ATekst; }

    // Text of a record in text lists; lists start with "Nie wybrano" when NieWybrano.
    std::function<QString(const R &)> Tekst;
    bool NieWybrano = false;
    // Appended after the list's conditions, e.g. " ORDER BY okres_rok, okres_miesiac".
    QString Porzadek;
    // Replace the generated "SELECT ... FROM tabela WHERE " when the register joins other tables.
    QString SelectBaza;
    // The list's own "SELECT ... WHERE " when it reads the joined tables'
    // texts after its rows (Doczytywane) instead of joining them to every
    // row; the fields come out as in Select().
    QString SelectListyBaza;
    std::vector<fbdb::Query::Lookup> Doczytywane;

    QString Select() const
    {
        if (!SelectBaza.isEmpty())
            return SelectBaza;
        QStringList kolumny{Klucz};
        for (const auto &k : Kolumny)
            kolumny << k.Nazwa;
        return QStringLiteral(" SELECT %1 FROM %2 WHERE ").arg(kolumny.join(u','), Tabela);
    }
    QString SelectListy() const { return SelectListyBaza.isEmpty() ? Select() : SelectListyBaza; }
    QString WarunekKlucza() const { return u' ' + Klucz + QStringLiteral(" <> 0 "); }
};

// The controller every register shares: INSERT ... RETURNING, UPDATE, DELETE,
// the filtered list into its own query (for the grid), a text list and an
// object list, one record through a filter, and the copy of a record.
// Values are bound as their types; filter values as texts.
template<class R, class F>
class TKontrolerRejestru : public TKontroler
{
public:
    using Opis = TOpisRejestru<R, F>;
    using Rekord = R;
    using Filtr = F;

    explicit TKontrolerRejestru(Opis opis) : m_opis(std::move(opis)) { m_kwerenda.setLookups(m_opis.Doczytywane); }

    const Opis &OpisRejestru() const { return m_opis; }
    // The list query the grid shows (FKwerenda<X> / FZrodloDanych<X>).
    fbdb::Query &Kwerenda() { return m_kwerenda; }

    // Inserts the record and stores the new key in it; 0 when nothing was done.
    int Dodaj(TDataManager *ABaza, R *AObiekt)
    {
        if (!ABaza || !AObiekt || !ABaza->Polaczenie().isOpen())
            return 0;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        return mapujBlad(m_opis.BladDodaj, [&] {
            QStringList kolumny, parametry;
            for (const auto &k : m_opis.Kolumny)
                if (k.Zapisywana) {
                    kolumny << k.Nazwa;
                    parametry << u':' + k.Nazwa;
                }
            ds.ZapytanieSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                .arg(m_opis.Tabela, kolumny.join(u','), parametry.join(u','), m_opis.Klucz));
            UstawParametry(ds.Parametry(), *AObiekt);
            ds.Execute();
            const int id = ds.Parametry().returned(QStringLiteral("RET_") + m_opis.Klucz.toUpper()).toInt();
            AObiekt->*m_opis.Id = id;
            return id;
        });
    }

    // Updates every written column of the record. An update that finds no
    // row (the record was removed meanwhile) is an error.
    bool Aktualizuj(TDataManager *ABaza, const R *AObiekt)
    {
        if (!ABaza || !AObiekt || !ABaza->Polaczenie().isOpen())
            return false;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        return mapujBlad(m_opis.BladAktualizuj, [&] {
            QStringList przypisania;
            for (const auto &k : m_opis.Kolumny)
                if (k.Zapisywana)
                    przypisania << k.Nazwa + QStringLiteral(" = :") + k.Nazwa;
            ds.ZapytanieSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3")
                                .arg(m_opis.Tabela, przypisania.join(u','), m_opis.Klucz));
            UstawParametry(ds.Parametry(), *AObiekt);
            ds.Parametry().setInt(m_opis.Klucz, AObiekt->*m_opis.Id);
            ds.ExecSql();
            if (ds.Parametry().affectedRows() == 0)
                throw TBlad(TKontroler::BladBrakRekordu);
            return true;
        });
    }

    // Deletes the record with the key; nothing happens for a key of 0 or less.
    bool Usun(TDataManager *ABaza, int AId)
    {
        if (!ABaza || AId <= 0 || !ABaza->Polaczenie().isOpen())
            return false;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :%2").arg(m_opis.Tabela, m_opis.Klucz);
        return mapujBlad(m_opis.BladUsun, [&] {
            ds.ZapytanieSQL(sql);
            ds.Parametry().setInt(m_opis.Klucz, AId);
            if (m_opis.UsunWTransakcjiPolaczenia) {
                TTransakcjaZapisu t(ABaza->Polaczenie());
                ds.Kwerenda().execute(t.Transakcja());
                t.Zatwierdz();
            } else {
                ds.ExecSql();
            }
            return true;
        });
    }

    // The filtered list into Kwerenda(); optionally a text list (keys
    // attached) and an object list.
    bool PobierzListe(TDataManager *ABaza, const F *AFiltr, TListaTekstow *ALista = nullptr,
                      QList<R> *AListaObiektow = nullptr)
    {
        if (!ABaza || !AFiltr || !ABaza->Polaczenie().isOpen())
            return false;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        return mapujBlad(m_opis.BladListy, [&] {
            TWarunkiListy dodatkowe;
            if (m_opis.WarunkiDodatkowe)
                m_opis.WarunkiDodatkowe(*AFiltr, dodatkowe);
            const QString sql = m_opis.SelectListy() + m_opis.WarunekKlucza() + Warunki(*AFiltr, true)
                                + dodatkowe.Tekst() + m_opis.Porzadek;
            ds.ZapytanieSQL(sql, false, &m_kwerenda);
            UstawParametryFiltru(m_kwerenda.params(), *AFiltr, true);
            dodatkowe.UstawParametry(m_kwerenda.params());
            m_kwerenda.open();
            const fbdb::Dataset &d = m_kwerenda.data();
            if (ALista) {
                ALista->clear();
                if (m_opis.NieWybrano)
                    ALista->Dodaj(TListaTekstow::NieWybrano, 0);
            }
            if (AListaObiektow) {
                AListaObiektow->clear();
                if (m_opis.ObiektZastepczy)
                    AListaObiektow->append(*m_opis.ObiektZastepczy);
            }
            if (ALista || AListaObiektow) {
                const Kolumny k = indeksy(d);
                for (int r = 0; r < d.recordCount(); ++r) {
                    R obiekt;
                    Wypelnij(d, r, k, obiekt);
                    if (ALista)
                        ALista->Dodaj(m_opis.Tekst ? m_opis.Tekst(obiekt) : QString(), obiekt.*m_opis.Id);
                    if (AListaObiektow)
                        AListaObiektow->append(std::move(obiekt));
                }
            }
            return true;
        });
    }

    // One record: with AWarunek as the whole condition, else the key
    // condition and "=" for every set filter property. Fills AObiekt only
    // when exactly one row matches.
    bool PobierzWybrany(TDataManager *ABaza, const F *AFiltr, const QString &AWarunek, R *AObiekt)
    {
        if (!ABaza || !AFiltr || !AObiekt || !ABaza->Polaczenie().isOpen())
            return false;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        return mapujBlad(m_opis.BladPobierz, [&] {
            const QString warunek = AWarunek.isEmpty() ? m_opis.WarunekKlucza() + Warunki(*AFiltr, false) : AWarunek;
            ds.ZapytanieSQL(m_opis.Select() + warunek);
            UstawParametryFiltru(ds.Parametry(), *AFiltr, false);
            ds.Open();
            const fbdb::Dataset &d = ds.Kwerenda().data();
            if (d.recordCount() != 1)
                return false;
            Wypelnij(d, 0, indeksy(d), *AObiekt);
            return true;
        });
    }

    bool PrzepiszObiekt(const R *AObiektZrodlowy, R *AObiektDocelowy) const
    {
        if (!AObiektZrodlowy || !AObiektDocelowy)
            return false;
        *AObiektDocelowy = *AObiektZrodlowy;
        return true;
    }

    // The conditions of the set filter properties, key first, in column order.
    QString Warunki(const F &AFiltr, bool lista) const
    {
        QString w;
        if (m_opis.FiltrId && (!lista || m_opis.ListaWgId))
            w += TSQLHelper::ParamString(AFiltr.*m_opis.FiltrId,
                                         QStringLiteral(" AND %1 = :%1").arg(m_opis.Klucz));
        for (const auto &k : m_opis.Kolumny) {
            if (!k.PoleFiltru)
                continue;
            const bool like = lista && k.Porownanie == TPorownanie::Like;
            w += TSQLHelper::ParamString(AFiltr.*k.PoleFiltru, like ? QStringLiteral(" AND %1 LIKE :%1").arg(k.Nazwa)
                                                                    : QStringLiteral(" AND %1 = :%1").arg(k.Nazwa));
        }
        return w;
    }

    // Combo box items: each record's text with its key, in list order.
    void WyswietlComboBox(const QList<R> &ALista, TListaTekstow &AComboBox) const
    {
        AComboBox.clear();
        for (const R &r : ALista)
            AComboBox.Dodaj(m_opis.Tekst ? m_opis.Tekst(r) : QString(), r.*m_opis.Id);
    }
    // Index in ALista (the combo box's items) of the record with key AId; -1 when none.
    int DajIndexListy(int AId, const QList<R> &ALista) const
    {
        for (qsizetype i = 0; i < ALista.size(); ++i)
            if (ALista[i].*m_opis.Id == AId)
                return int(i);
        return -1;
    }

    // Runs `f`; a database error becomes the register's generic text; the
    // runner's own texts pass unchanged.
    template<class Fn>
    static auto mapujBlad(const QString &tekst, Fn &&f) -> decltype(f())
    {
        try {
            return f();
        } catch (const fbdb::DatabaseError &e) {
            throw TBlad(tekst, e.message(), e.code());
        }
    }

    // What an update compares besides the key, so that it writes only a row
    // still as it was read: the modification stamp (the stored one may be
    // finer than the millisecond it was read at) and, where named, one more
    // whole-number column.
    struct TStanWczytany
    {
        QString KolumnaStempla;
        QDateTime Stempel;
        QString KolumnaLiczby; // empty: none
        int Liczba = 0;
    };

    // Updates every written column of the record, but only while its row is
    // as AStan says it was read. A row another station changed (or is
    // changing: its lock wins) raises AZmieniony, a removed row
    // BladBrakRekordu; nothing is written then.
    bool AktualizujWczytany(TDataManager *ABaza, const R *AObiekt, const TStanWczytany &AStan, const QString &AZmieniony)
    {
        if (!ABaza || !AObiekt || !ABaza->Polaczenie().isOpen())
            return false;
        TDsManager ds(ABaza->Polaczenie());
        ds.KomunikatBledu = m_opis.KomunikatBledu;
        return mapujBlad(m_opis.BladAktualizuj, [&] {
            QStringList przypisania;
            for (const auto &k : m_opis.Kolumny)
                if (k.Zapisywana)
                    przypisania << k.Nazwa + QStringLiteral(" = :") + k.Nazwa;
            QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3 AND %4 >= :wczytany_od AND %4 < :wczytany_do")
                              .arg(m_opis.Tabela, przypisania.join(u','), m_opis.Klucz, AStan.KolumnaStempla);
            if (!AStan.KolumnaLiczby.isEmpty())
                sql += QStringLiteral(" AND %1 = :wczytana_liczba").arg(AStan.KolumnaLiczby);
            ds.ZapytanieSQL(sql);
            fbdb::Statement &p = ds.Parametry();
            UstawParametry(p, *AObiekt);
            p.setInt(m_opis.Klucz, AObiekt->*m_opis.Id);
            p.setDateTime(u"wczytany_od", AStan.Stempel);
            p.setDateTime(u"wczytany_do", AStan.Stempel.addMSecs(1));
            if (!AStan.KolumnaLiczby.isEmpty())
                p.setInt(u"wczytana_liczba", AStan.Liczba);
            try {
                ds.ExecSql();
            } catch (const TBlad &e) {
                const long kod = e.Kod();
                if (kod == fbdb::codes::LockConflict || kod == fbdb::codes::Deadlock || kod == fbdb::codes::UpdateConflict)
                    throw TBlad(AZmieniony, e.Przyczyna(), e.Kod());
                throw;
            }
            if (p.affectedRows() == 0) {
                TDsManager odczyt(ABaza->Polaczenie());
                odczyt.ZapytanieSQL(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :%2").arg(m_opis.Tabela, m_opis.Klucz));
                odczyt.Parametry().setInt(m_opis.Klucz, AObiekt->*m_opis.Id);
                odczyt.Open();
                throw TBlad(odczyt.Kwerenda().data().isEmpty() ? TKontroler::BladBrakRekordu : AZmieniony);
            }
            return true;
        });
    }

protected:
    using Kolumny = std::vector<int>;

    // The record's properties as the statement's parameters.
    void UstawParametry(fbdb::Statement &s, const R &o) const
    {
        for (const auto &k : m_opis.Kolumny) {
            if (!k.Zapisywana)
                continue;
            std::visit([&](auto pole) { ustaw(s, k.Nazwa, o.*pole); }, k.PoleRekordu);
        }
    }

    // Every filter parameter the statement names, as text.
    void UstawParametryFiltru(fbdb::Statement &s, const F &f, bool lista) const
    {
        if (m_opis.FiltrId && (!lista || m_opis.ListaWgId) && s.hasParam(m_opis.Klucz))
            s.setText(m_opis.Klucz, f.*m_opis.FiltrId);
        for (const auto &k : m_opis.Kolumny) {
            if (!k.PoleFiltru || !s.hasParam(k.Nazwa))
                continue;
            const QString &v = f.*k.PoleFiltru;
            const bool like = lista && k.Porownanie == TPorownanie::Like;
            s.setText(k.Nazwa, like ? u'%' + v + u'%' : v);
        }
    }

    Kolumny indeksy(const fbdb::Dataset &d) const
    {
        Kolumny k;
        k.push_back(d.fieldIndex(m_opis.Klucz));
        for (const auto &kol : m_opis.Kolumny)
            k.push_back(d.fieldIndex(kol.Nazwa));
        return k;
    }

    // The record from one row; columns the SELECT lacks keep their defaults.
    void Wypelnij(const fbdb::Dataset &d, int r, const Kolumny &k, R &o) const
    {
        if (k[0] >= 0)
            o.*m_opis.Id = d.asInt(r, k[0]);
        for (qsizetype i = 0; i < m_opis.Kolumny.size(); ++i) {
            const int f = k[size_t(i) + 1];
            if (f < 0)
                continue;
            std::visit([&](auto pole) { czytaj(d, r, f, o.*pole); }, m_opis.Kolumny[i].PoleRekordu);
        }
    }

private:
    static void ustaw(fbdb::Statement &s, const QString &n, const QString &v) { s.setText(n, v); }
    static void ustaw(fbdb::Statement &s, const QString &n, int v) { s.setInt(n, v); }
    static void ustaw(fbdb::Statement &s, const QString &n, Money v) { s.setMoney(n, v); }
    static void ustaw(fbdb::Statement &s, const QString &n, const QDateTime &v) { s.setDateTime(n, v); }
    static void ustaw(fbdb::Statement &s, const QString &n, const QDate &v) { s.setDate(n, v); }
    static void czytaj(const fbdb::Dataset &d, int r, int f, QString &v) { v = d.asString(r, f); }
    static void czytaj(const fbdb::Dataset &d, int r, int f, int &v) { v = d.asInt(r, f); }
    static void czytaj(const fbdb::Dataset &d, int r, int f, Money &v) { v = d.asMoney(r, f); }
    static void czytaj(const fbdb::Dataset &d, int r, int f, QDateTime &v) { v = d.asDateTime(r, f); }
    static void czytaj(const fbdb::Dataset &d, int r, int f, QDate &v) { v = d.asDate(r, f); }

    Opis m_opis;
    fbdb::Query m_kwerenda;
};
