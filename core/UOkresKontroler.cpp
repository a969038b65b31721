/*
 * Describes table okres for the generic register controller: columns, key, error texts and the
 * list text. On top of that it adds year lists, activity changes and the generation of monthly
 * periods. generuj reads the (year, month) pairs a firm already has while it holds a transaction
 * that reserves the table. It may deactivate years that left the active window, adds every missing
 * month through NowyOkres and Dodaj, and commits. Any failure is rethrown as BladGenerowania. The
 * static combo-box and index helpers all work on one shared list, so a found index is also the
 * combo item's index.
 */
#include "core/UOkresKontroler.h"

#include "core/UTransakcjaZapisu.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using O = TOkres;
using Filtr = TFiltrOkres;
constexpr TPorownanie Like = TPorownanie::Like;

// Years within this distance of the current one are generated active.
constexpr int LataAktywne = 2;

TOpisRejestru<TOkres, TFiltrOkres> opisOkresu()
{
    TOpisRejestru<TOkres, TFiltrOkres> o;
    o.Tabela = TOkresKontroler::Tabela;
    o.Klucz = u"okres_id"_s;
    o.Id = &O::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry ties a table column to a record member, a filter member and a comparison; only
    // the firm key uses equality.
    o.Kolumny = {
        {u"okres_nazwa"_s, &O::Nazwa, &Filtr::Nazwa, Like},
        {u"okres_opis"_s, &O::Opis, &Filtr::Opis, Like},
        {u"okres_data_od"_s, &O::DataOd, &Filtr::DataOd, Like},
        {u"okres_data_do"_s, &O::DataDo, &Filtr::DataDo, Like},
        {u"okres_firma_id"_s, &O::FirmaId, &Filtr::FirmaId, TPorownanie::Rowne},
        {u"okres_aktywny"_s, &O::Aktywny, &Filtr::Aktywny, Like},
        {u"okres_rok"_s, &O::Rok, &Filtr::Rok, Like},
        {u"okres_miesiac"_s, &O::Miesiac, &Filtr::Miesiac, Like},
    };
    o.KomunikatBledu = TOkresKontroler::KomunikatDuplikatu;
    o.UstawBledy(TKontroler::BladDodawania);
    o.Tekst = [](const TOkres &p) { return p.Nazwa; };
    return o;
}

} // namespace

TOkresKontroler::TOkresKontroler() : TKontrolerRejestru(opisOkresu()) {}

bool TOkresKontroler::PobierzListeLat(TDataManager *ABaza, const TFiltrOkres *AFiltr, TListaTekstow *ALista,
                                      QList<TOkres> *AListaObiektow)
{
    if (!ABaza || !AFiltr || !ABaza->Polaczenie().isOpen())
        return false;
    TDsManager ds(ABaza->Polaczenie());
    ds.KomunikatBledu = KomunikatDuplikatu;
    try {
        // GROUP BY gives each year once, and okres_id <> 0 leaves out the row with key 0; the
        // hasParam checks below set values only for the clauses present in the SQL.
        const QString sql = u"SELECT okres_rok FROM okres WHERE okres_id <> 0 "_s +
                            TSQLHelper::ParamString(AFiltr->FirmaId, u" AND okres_firma_id = :okres_firma_id"_s) +
                            TSQLHelper::ParamString(AFiltr->Aktywny, u" AND okres_aktywny = :okres_aktywny"_s) +
                            u" GROUP BY okres_rok"_s;
        // The controller's own query holds the result, so it stays readable after this returns.
        fbdb::Query &q = Kwerenda();
        ds.ZapytanieSQL(sql, false, &q);
        if (q.params().hasParam(u"okres_firma_id"))
            q.params().setText(u"okres_firma_id", AFiltr->FirmaId);
        if (q.params().hasParam(u"okres_aktywny"))
            q.params().setText(u"okres_aktywny", AFiltr->Aktywny);
        q.open();
        // The lists are cleared only after open succeeds, so a failing query leaves them as they
        // were.
        if (ALista)
            ALista->clear();
        if (AListaObiektow)
            AListaObiektow->clear();
        const fbdb::Dataset &d = q.data();
        for (int r = 0; r < d.recordCount(); ++r) {
            const int rok = d.asInt(r, 0);
            if (ALista)
                ALista->Dodaj(QString::number(rok), rok);
            if (AListaObiektow) {
                TOkres o;
                o.Rok = rok;
                AListaObiektow->append(o);
            }
        }
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(OpisRejestru().BladListy, e.message(), e.code());
    }
    return true;
}

bool TOkresKontroler::UstawAktywny(TDataManager *ABaza, int AId, int AStatus)
{
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return false;
    try {
        TTransakcjaZapisu t(ABaza->Polaczenie());
        TDsManager ds(ABaza->Polaczenie());
        // With AId at or below 0 the condition covers every period of every firm; the row with key
        // 0 is always skipped.
        QString sql = u"UPDATE okres SET okres_aktywny = :okres_aktywny WHERE okres_id <> 0"_s;
        if (AId > 0)
            sql += u" AND okres_id = :okres_id"_s;
        ds.ZapytanieSQL(sql);
        ds.Parametry().setInt(u"okres_aktywny", AStatus);
        if (AId > 0)
            ds.Parametry().setInt(u"okres_id", AId);
        ds.Kwerenda().execute(t.Transakcja());
        t.Zatwierdz();
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(TKontroler::BladEdycji, e.message(), e.code());
    }
    return true;
}

bool TOkresKontroler::UstawAktywne(TDataManager *ABaza, const QList<int> &AId, int AStatus)
{
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return false;
    // The outer transaction lets each UstawAktywny join it, so the changes commit together. Keys
    // at or below 0 are skipped, since UstawAktywny would treat them as every period.
    TTransakcjaZapisu t(ABaza->Polaczenie());
    for (int id : AId)
        if (id > 0)
            UstawAktywny(ABaza, id, AStatus);
    t.Zatwierdz();
    return true;
}

TOkres TOkresKontroler::NowyOkres(int ARok, int AMiesiac, int AFirmaId, const QDate &ADzis)
{
    // E.g. 2019, month 10 gives DataOd 2019-10-01 and DataDo 2019-10-31, both at 00:00.
    const QDate pierwszy(ARok, AMiesiac, 1);
    TOkres o;
    o.DataOd = QDateTime(pierwszy, QTime(0, 0));
    o.DataDo = QDateTime(QDate(ARok, AMiesiac, TGlobalnyHelper::DecodeOstatniDzienMiesiaca(pierwszy)), QTime(0, 0));
    o.Nazwa = TGlobalnyHelper::DekodeOkresRzymski(AMiesiac, ARok);
    o.Opis = TGlobalnyHelper::DekodeOkresArabski(AMiesiac, ARok);
    // E.g. today in 2024: 2022 gives abs(-2) = 2 and is active, while 2021 gives 3 and is not.
    o.Aktywny = std::abs(ARok - ADzis.year()) <= LataAktywne ? 1 : 0;
    o.Rok = ARok;
    o.Miesiac = AMiesiac;
    o.FirmaId = AFirmaId;
    return o;
}

bool TOkresKontroler::GenerujOkresyDlaFirmy(TDataManager *ABaza, int AFirmaId, const QDate &ADzis)
{
    // E.g. today in 2024 covers 2010 to 2025, at most 192 months.
    return generuj(ABaza, AFirmaId, PierwszyRok, ADzis.year() + 1, ADzis, true);
}

bool TOkresKontroler::GenerujOkresyDlaRoku(TDataManager *ABaza, int ARok, int AFirmaId, const QDate &ADzis)
{
    return generuj(ABaza, AFirmaId, ARok, ARok, ADzis, false);
}

bool TOkresKontroler::generuj(TDataManager *ABaza, int AFirmaId, int AOdRoku, int ADoRoku, const QDate &ADzis,
                              bool APrzesunOkno)
{
    if (!ABaza || AFirmaId <= 0 || !ABaza->Polaczenie().isOpen())
        return false;
    try {
        // The table stays reserved until the commit, so that two stations
        // cannot both find a month missing and both add it.
        TTransakcjaZapisu t(ABaza->Polaczenie(), TTransakcjaZapisu::Rodzaj::Wlasna, {Tabela});
        TDsManager ds(ABaza->Polaczenie());
        ds.ZapytanieSQL(u"SELECT okres_rok, okres_miesiac FROM okres WHERE okres_firma_id = :okres_firma_id"_s);
        ds.Parametry().setInt(u"okres_firma_id", AFirmaId);
        ds.Open();
        // Key year*100+month, e.g. 2019 and 10 give 201910; months 1 to 12 keep the keys distinct.
        QSet<int> sa;
        int ostatniRok = 0;
        const fbdb::Dataset &d = ds.Kwerenda().data();
        for (int r = 0; r < d.recordCount(); ++r) {
            sa.insert(d.asInt(r, 0) * 100 + d.asInt(r, 1));
            ostatniRok = std::max(ostatniRok, d.asInt(r, 0));
        }

        // The periods reach the year after the one they were last brought up
        // to date in; the years that have left the window since then go inactive.
        const int poprzedni = ostatniRok - 1;
        const int dzis = ADzis.year();
        // An empty set means a new firm, with nothing to deactivate.
        if (APrzesunOkno && !sa.isEmpty() && poprzedni < dzis) {
            TDsManager zmiana(ABaza->Polaczenie());
            zmiana.ZapytanieSQL(u"UPDATE okres SET okres_aktywny = 0 WHERE okres_firma_id = :okres_firma_id"
                                " AND okres_rok BETWEEN :od AND :do AND okres_aktywny <> 0"_s);
            zmiana.Parametry().setInt(u"okres_firma_id", AFirmaId);
            zmiana.Parametry().setInt(u"od", poprzedni - LataAktywne);
            zmiana.Parametry().setInt(u"do", std::min(poprzedni + LataAktywne, dzis - LataAktywne - 1));
            zmiana.ExecSql();
        }

        for (int rok = AOdRoku; rok <= ADoRoku; ++rok)
            for (int m = 1; m <= 12; ++m) {
                // Existing months are skipped, so their flags and data stay as they were.
                if (sa.contains(rok * 100 + m))
                    continue;
                TOkres o = NowyOkres(rok, m, AFirmaId, ADzis);
                // A key at or below 0 counts as failure; throwing skips the commit, so no month of
                // this run stays.
                if (Dodaj(ABaza, &o) <= 0)
                    throw TBlad(BladGenerowania);
            }
        t.Zatwierdz();
    } catch (const TBlad &e) {
        // The cause of an inner TBlad is kept (its text when it has none), rewrapped under
        // BladGenerowania.
        throw TBlad(BladGenerowania, e.Przyczyna().isEmpty() ? e.Tekst() : e.Przyczyna(), e.Kod());
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(BladGenerowania, e.message(), e.code());
    } catch (const std::exception &e) {
        throw TBlad(BladGenerowania, QString::fromUtf8(e.what()));
    }
    return true;
}

void TOkresKontroler::WyswietlComboBoxOkresow(const QList<TOkres> &ALista, TListaTekstow &AComboBox)
{
    AComboBox.clear();
    for (const TOkres &o : ALista)
        AComboBox.Dodaj(o.Nazwa, o.Id);
}

void TOkresKontroler::WyswietlComboBoxRok(const QList<TOkres> &ALista, TListaTekstow &AComboBox)
{
    AComboBox.clear();
    for (const TOkres &o : ALista)
        AComboBox.Dodaj(QString::number(o.Rok), o.Rok);
}

int TOkresKontroler::DajIndexListyOkresu(const QDate &AData, const QList<TOkres> &ALista)
{
    for (qsizetype i = 0; i < ALista.size(); ++i)
        if (ALista[i].Rok == AData.year() && ALista[i].Miesiac == AData.month())
            return int(i);
    // 0 selects the first item even when nothing matches.
    return 0;
}

int TOkresKontroler::DajIndexListyOkresuRok(const QDate &AData, const QList<TOkres> &ALista)
{
    for (qsizetype i = 0; i < ALista.size(); ++i)
        if (ALista[i].Rok == AData.year())
            return int(i);
    return -1;
}

int TOkresKontroler::DajIndexListyOkresu(int AId, const QList<TOkres> &ALista)
{
    for (qsizetype i = 0; i < ALista.size(); ++i)
        if (ALista[i].Id == AId)
            return int(i);
    return -1;
}

TUkladGrida TOkresKontroler::UstawGrida()
{
    TKolumnaGrida aktywny = TKolumnaGrida::Nowa(u"okres_aktywny"_s, u"A"_s, 30);
    aktywny.ListaObrazkow = TKolumnaGrida::Obrazki::Aktywny2;
    TKolumnaGrida id = TKolumnaGrida::Nowa(u"okres_id"_s, u"Id"_s, 30);
    // Hidden, but still part of the layout, so the key column stays in the grid.
    id.Widoczna = false;
    TUkladGrida u;
    u.NumerWiersza = true;
    u.Kolumny = {
        aktywny,
        id,
        TKolumnaGrida::Nowa(u"okres_nazwa"_s, u"Nazwa"_s, 50),
        TKolumnaGrida::Nowa(u"okres_opis"_s, u"Opis"_s, 100),
        TKolumnaGrida::Nowa(u"okres_data_od"_s, u"DataOd"_s, 30),
        TKolumnaGrida::Nowa(u"okres_data_do"_s, u"DataDo"_s, 30),
    };
    return u;
}
