/*
 * Maps the firm table's firma_ columns to TFirma and TFiltrFirma members. Updates go through a
 * second description that leaves firma_domyslna unwritten, so the default flag changes only
 * through UstawDomyslna. Zapisz stores a firm, and for an own firm its missing periods, in one
 * write transaction. Usun refuses a firm any listed register still refers to. UstawDomyslna keeps
 * at most one firm flagged, and the two grid layouts share their firm columns.
 */
#include "core/UFirmaKontroler.h"

#include "core/UOkresKontroler.h"
#include "core/UTransakcjaZapisu.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using F = TFirma;
using Filtr = TFiltrFirma;
// Like is used for text columns; Rowne is used for the key-like firma_firma_id and firma_rodzaj.
constexpr TPorownanie Like = TPorownanie::Like;
constexpr TPorownanie Rowne = TPorownanie::Rowne;

} // namespace

namespace {

// The firm's description without the default flag among the written columns.
TFirmaKontroler::Opis bezFlagiDomyslnej(TFirmaKontroler::Opis o)
{
    // Without this, editing a firm would write back its in-memory flag and could undo
    // UstawDomyslna.
    for (auto &k : o.Kolumny)
        if (k.Nazwa == u"firma_domyslna")
            k.Zapisywana = false;
    return o;
}

// The registers that keep an own firm's key, with their firm column.
struct TRejestrFirmy
{
    const char *Tabela;
    const char *Kolumna;
};
// Usun checks exactly these registers, so a new register that stores a firm key needs an entry
// here or its rows will not block a deletion.
constexpr TRejestrFirmy RejestryFirmy[] = {
    {"pracownik", "prac_firma_id"},    {"samochod", "sam_firma_id"},     {"trasa", "trasa_firma_id"},
    {"celwyjazdu", "celwyjazdu_firma_id"}, {"kontrahent", "firma_firma_id"}, {"kilometrowka", "km_firma_id"},
    {"rachunek", "rach_firma_id"},     {"ewidencjapit", "ewid_firma_id"},
};

} // namespace

TFirmaKontroler::TFirmaKontroler()
    : TKontrolerRejestru(OpisFirmy(Tabela)), m_aktualizacja(bezFlagiDomyslnej(OpisFirmy(Tabela)))
{
}

void TFirmaKontroler::Zapisz(TDataManager *ABaza, TFirma &AFirma, bool AWlasna)
{
    // Without a database or an open connection, nothing is saved and no error is raised.
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return;
    // For an own firm, the period table is reserved with the firm table until the commit.
    TTransakcjaZapisu t(ABaza->Polaczenie(), TTransakcjaZapisu::Rodzaj::Wlasna,
                        AWlasna ? QStringList{TOkresKontroler::Tabela} : QStringList{});
    // The work is done on a copy, and AFirma takes it only after the commit, so a failed save
    // leaves the caller's record as it was (a new one keeps Id 0).
    TFirma f = AFirma;
    const bool nowa = f.Id == 0;
    if (nowa) {
        // A key of 0 or less counts as a failed insert.
        if (Dodaj(ABaza, &f) <= 0)
            throw TBlad(TKontroler::BladDodawania);
    } else {
        Aktualizuj(ABaza, &f);
    }
    if (AWlasna) {
        TOkresKontroler okresy;
        // A new firm has no periods by definition; a stored one is counted by its key inside this
        // transaction.
        bool brakOkresow = nowa;
        if (!nowa) {
            TFiltrOkres filtr;
            filtr.FirmaId = QString::number(f.Id);
            okresy.PobierzListeLat(ABaza, &filtr); // read in this transaction
            brakOkresow = okresy.Kwerenda().data().recordCount() == 0;
        }
        if (brakOkresow)
            okresy.GenerujOkresyDlaFirmy(ABaza, f.Id);
    }
    t.Zatwierdz();
    AFirma = f;
}

bool TFirmaKontroler::Aktualizuj(TDataManager *ABaza, const TFirma *AFirma)
{
    // Writes through the description without firma_domyslna.
    return m_aktualizacja.Aktualizuj(ABaza, AFirma);
}

TFirmaKontroler::Opis TFirmaKontroler::OpisFirmy(const QString &ATabela)
{
    Opis o;
    o.Tabela = ATabela;
    o.Klucz = u"firma_id"_s;
    o.Id = &F::Id;
    o.FiltrId = &Filtr::Id;
    // Each entry gives the column, the record member, the filter member and the filter comparison.
    o.Kolumny = {
        {u"firma_aktywna"_s, &F::Aktywna, &Filtr::Aktywna, Like},
        {u"firma_skrot"_s, &F::Skrot, &Filtr::Skrot, Like},
        {u"firma_nazwa"_s, &F::Nazwa, &Filtr::Nazwa, Like},
        {u"firma_kraj_id"_s, &F::KrajId, &Filtr::KrajId, Like},
        {u"firma_miejscowosc"_s, &F::Miejscowosc, &Filtr::Miejscowosc, Like},
        {u"firma_adres"_s, &F::Adres, &Filtr::Adres, Like},
        {u"firma_kod_pocztowy"_s, &F::KodPocztowy, &Filtr::KodPocztowy, Like},
        {u"firma_miejscowosc_koresp"_s, &F::MiejscowoscKoresp, &Filtr::MiejscowoscKoresp, Like},
        {u"firma_adres_koresp"_s, &F::AdresKoresp, &Filtr::AdresKoresp, Like},
        {u"firma_kod_pocztowy_koresp"_s, &F::KodPocztowyKoresp, &Filtr::KodPocztowyKoresp, Like},
        {u"firma_telefon1"_s, &F::Telefon1, &Filtr::Telefon1, Like},
        {u"firma_telefon2"_s, &F::Telefon2, &Filtr::Telefon2, Like},
        {u"firma_email"_s, &F::Email, &Filtr::Email, Like},
        {u"firma_firma_id"_s, &F::FirmaId, &Filtr::FirmaId, Rowne},
        {u"firma_bank1"_s, &F::Bank1, &Filtr::Bank1, Like},
        {u"firma_konto1"_s, &F::Konto1, &Filtr::Konto1, Like},
        {u"firma_bank2"_s, &F::Bank2, &Filtr::Bank2, Like},
        {u"firma_konto2"_s, &F::Konto2, &Filtr::Konto2, Like},
        {u"firma_konto_domyslne"_s, &F::KontoDomyslne, &Filtr::KontoDomyslne, Like},
        {u"firma_grupa"_s, &F::Grupa, &Filtr::Grupa, Like},
        {u"firma_rodzaj"_s, &F::Rodzaj, &Filtr::Rodzaj, Rowne},
        {u"firma_flaga"_s, &F::Flaga, &Filtr::Flaga, Like},
        {u"firma_katalog_importu"_s, &F::KatalogImportu, &Filtr::KatalogImportu, Like},
        {u"firma_www"_s, &F::Www, &Filtr::Www, Like},
        {u"firma_profil_fb"_s, &F::ProfilFb, &Filtr::ProfilFb, Like},
        {u"firma_notatka"_s, &F::Notatka, &Filtr::Notatka, Like},
        {u"firma_platnik_vat"_s, &F::PlatnikVat, &Filtr::PlatnikVat, Like},
        {u"firma_imie_nazwisko_osoba1"_s, &F::ImieNazwiskoOsoba1, &Filtr::ImieNazwiskoOsoba1, Like},
        {u"firma_telefon_osoba1"_s, &F::TelefonOsoba1, &Filtr::TelefonOsoba1, Like},
        {u"firma_email_osoba1"_s, &F::EmailOsoba1, &Filtr::EmailOsoba1, Like},
        {u"firma_imie_nazwisko_osoba2"_s, &F::ImieNazwiskoOsoba2, &Filtr::ImieNazwiskoOsoba2, Like},
        {u"firma_telefon_osoba2"_s, &F::TelefonOsoba2, &Filtr::TelefonOsoba2, Like},
        {u"firma_email_osoba2"_s, &F::EmailOsoba2, &Filtr::EmailOsoba2, Like},
        {u"firma_znacznik"_s, &F::Znacznik, &Filtr::Znacznik, Like},
        {u"firma_domyslna"_s, &F::Domyslna, &Filtr::Domyslna, Like},
        {u"firma_data_utworzenia"_s, &F::DataUtworzenia, &Filtr::DataUtworzenia, Like},
        {u"firma_data_modyfikacji"_s, &F::DataModyfikacji, &Filtr::DataModyfikacji, Like},
        {u"firma_utworzyl"_s, &F::Utworzyl, &Filtr::Utworzyl, Like},
        {u"firma_regon"_s, &F::Regon, &Filtr::Regon, Like},
        {u"firma_pesel"_s, &F::Pesel, &Filtr::Pesel, Like},
        {u"firma_nip"_s, &F::Nip, &Filtr::Nip, Like},
    };
    o.KomunikatBledu = KomunikatDuplikatu;
    o.BladDodaj = TKontroler::BladDodawania;
    o.BladAktualizuj = TKontroler::BladEdycji;
    o.BladUsun = TKontroler::BladUsuwania;
    o.BladPobierz = TKontroler::BladEdycjiDanych;
    o.BladListy = TKontroler::BladEdycjiDanych;
    // A firm is shown by its full name.
    o.Tekst = [](const TFirma &f) { return f.Nazwa; };
    o.NieWybrano = true;
    return o;
}

bool TFirmaKontroler::Usun(TDataManager *ABaza, int AId)
{
    // Without a database, a positive key or an open connection, the result is false and nothing is
    // raised.
    if (!ABaza || AId <= 0 || !ABaza->Polaczenie().isOpen())
        return false;
    QStringList tabele, warunki;
    // Each register gives one EXISTS term; the first is "EXISTS(SELECT 1 FROM pracownik WHERE
    // prac_firma_id = :firma_id)".
    for (const TRejestrFirmy &r : RejestryFirmy) {
        tabele << QString::fromLatin1(r.Tabela);
        warunki << u"EXISTS(SELECT 1 FROM %1 WHERE %2 = :firma_id)"_s.arg(QString::fromLatin1(r.Tabela),
                                                                        QString::fromLatin1(r.Kolumna));
    }
    try {
        // Reserved until the commit: a row added for the firm by another
        // station either is there for the check or waits for the deletion.
        TTransakcjaZapisu t(ABaza->Polaczenie(), TTransakcjaZapisu::Rodzaj::Wlasna, tabele);
        TDsManager sprawdz(ABaza->Polaczenie());
        // rdb$database has a single row, so the query returns one row when any term holds and none
        // otherwise.
        sprawdz.ZapytanieSQL(u"SELECT 1 FROM rdb$database WHERE "_s + warunki.join(u" OR "_s));
        sprawdz.Parametry().setInt(u"firma_id", AId);
        sprawdz.Open();
        if (sprawdz.Kwerenda().data().recordCount() > 0)
            throw TBlad(FirmaMaDane);
        TDsManager ds(ABaza->Polaczenie());
        ds.ZapytanieSQL(u"DELETE FROM %1 WHERE firma_id = :firma_id"_s.arg(OpisRejestru().Tabela));
        ds.Parametry().setInt(u"firma_id", AId);
        // Runs in the reserving transaction, so the check and the deletion commit together.
        ds.Kwerenda().execute(t.Transakcja());
        t.Zatwierdz();
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(OpisRejestru().BladUsun, e.message(), e.code());
    }
    return true;
}

bool TFirmaKontroler::UstawDomyslna(TDataManager *ABaza, int AId, int AStatus)
{
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return false;
    // A nonzero status without a firm key is rejected before any database work.
    if (AStatus != 0 && AId <= 0)
        throw std::invalid_argument("UstawDomyslna: only one firm can be made the default");
    const QString &tabela = OpisRejestru().Tabela;
    try {
        TTransakcjaZapisu t(ABaza->Polaczenie());
        TDsManager ds(ABaza->Polaczenie());
        if (AStatus == 0) {
            // With status 0, the flag is cleared: for every firm when AId is 0 or less, and for
            // that firm alone otherwise. Either way the row with key 0 is never touched.
            QString sql = u"UPDATE %1 SET firma_domyslna = 0 WHERE firma_id <> 0"_s.arg(tabela);
            if (AId > 0)
                sql += u" AND firma_id = :firma_id"_s;
            ds.ZapytanieSQL(sql);
            if (AId > 0)
                ds.Parametry().setInt(u"firma_id", AId);
            ds.Kwerenda().execute(t.Transakcja());
        } else {
            // The chosen firm is flagged first, so a missing key raises BladBrakRekordu before any
            // other firm loses its flag.
            ds.ZapytanieSQL(u"UPDATE %1 SET firma_domyslna = :firma_domyslna WHERE firma_id = :firma_id"_s.arg(tabela));
            ds.Parametry().setInt(u"firma_domyslna", AStatus);
            ds.Parametry().setInt(u"firma_id", AId);
            ds.Kwerenda().execute(t.Transakcja());
            if (ds.Parametry().affectedRows() == 0)
                throw TBlad(TKontroler::BladBrakRekordu);
            TDsManager inne(ABaza->Polaczenie());
            // Clears the flag on every other row, the key-0 row included, so after the commit AId
            // is the only firm whose flag is nonzero.
            inne.ZapytanieSQL(u"UPDATE %1 SET firma_domyslna = 0 WHERE firma_id <> :firma_id AND firma_domyslna <> 0"_s
                                  .arg(tabela));
            inne.Parametry().setInt(u"firma_id", AId);
            inne.Kwerenda().execute(t.Transakcja());
        }
        t.Zatwierdz();
    } catch (const fbdb::DatabaseError &e) {
        // Only database errors become BladEdycji; BladBrakRekordu passes through as raised.
        throw TBlad(TKontroler::BladEdycji, e.message(), e.code());
    }
    return true;
}

bool TFirmaKontroler::UstawFirmeDomyslna(TDataManager *ABaza, TFirma *AFirma)
{
    TFiltrFirma filtr;
    filtr.Domyslna = u"1"_s;
    // A fresh controller is used, so the static call needs no instance of its own.
    TFirmaKontroler k;
    return k.PobierzWybrany(ABaza, &filtr, QString(), AFirma);
}

namespace {

// The columns both firm lists share; the short name's width differs.
QList<TKolumnaGrida> kolumnyFirmy(int szerokoscSkrotu)
{
    // Each entry gives the column, its caption and its width.
    return {
        TKolumnaGrida::Nowa(u"firma_skrot"_s, u"Skrot"_s, szerokoscSkrotu),
        TKolumnaGrida::Nowa(u"firma_nazwa"_s, u"Nazwa"_s, 250),
        TKolumnaGrida::Nowa(u"firma_miejscowosc"_s, u"Miejscowosc"_s, 150),
        TKolumnaGrida::Nowa(u"firma_adres"_s, u"Adres"_s, 150),
        TKolumnaGrida::Nowa(u"firma_kod_pocztowy"_s, u"Kod Pocztowy"_s, 10),
        TKolumnaGrida::Nowa(u"firma_telefon1"_s, u"Telefon1"_s, 40),
        TKolumnaGrida::Nowa(u"firma_email"_s, u"Email"_s, 150),
        TKolumnaGrida::Nowa(u"firma_nip"_s, u"Nip"_s, 20),
    };
}

} // namespace

TUkladGrida TFirmaKontroler::UstawGrida()
{
    TKolumnaGrida domyslna = TKolumnaGrida::Nowa(u"firma_domyslna"_s, u"Domyslna"_s, 80);
    // Flag 0 shows as NIE and 1 as TAK.
    domyslna.TekstyWartosci = {{0, u"NIE"_s}, {1, u"TAK"_s}};
    TUkladGrida u;
    // In the own firm list, the default flag comes first, and the short name is 80 wide.
    u.Kolumny = QList<TKolumnaGrida>{domyslna} + kolumnyFirmy(80);
    return u;
}

TUkladGrida TFirmaKontroler::UstawGridaKontrahenci()
{
    TUkladGrida u;
    // The contractor list has no default column, and its short name is only 40 wide.
    u.Kolumny = kolumnyFirmy(40);
    return u;
}
