/*
 * Holds the fixed definitions of the program's tables and creates whatever of each is missing on a
 * live connection. UtworzWszystkieTabele walks the list in order and calls UtworzTabele for each
 * table. UtworzTabele first calls UtworzSamaTabele for the table with its keys, then adds a lost
 * primary key, then the generator, and last the before-insert trigger. Every existence check goes
 * through istnieje, which reads the engine's rdb$ system tables in a short read transaction. Every
 * DDL goes through wykonajDdl, which accepts a failure only when the object is found afterwards.
 * Apart from the static list, the only shared state is the connection the caller passes in.
 */
#include "core/USchematBazy.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// UtworzWszystkieTabele creates the tables in the order of this list, and Tabela returns the first
// entry whose name matches. Each entry gives the name, the upgrade step, the key column and its
// index, an optional unique column and its index, and a CREATE TABLE text. That text lists columns
// only and must end with ')', because UtworzSamaTabele replaces that bracket with the key clauses.
// Only samochod has a unique column (sam_nr_rejestracyjny).
const QList<TDefinicjaTabeli> tabele = {
    {u"wersjabazy"_s, 1, u"wer_id"_s, u"IDX_WER_ID"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE wersjabazy (wer_id INTEGER NOT NULL, wer_numer_aktualny INTEGER NOT NULL, wer_numer"
         "_dopuszczalny INTEGER, wer_flaga INTEGER NOT NULL)")},
    {u"kontrahent"_s, 2, u"firma_id"_s, u"IDX_kontrahent_firma_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE kontrahent (firma_id INTEGER NOT NULL, firma_aktywna INTEGER NOT NULL, firma_skrot "
         "VARCHAR(40) NOT NULL, firma_nazwa VARCHAR(250) NOT NULL, firma_kraj_id INTEGER NOT NULL, firma_m"
         "iejscowosc VARCHAR(150) NOT NULL, firma_adres VARCHAR(150) NOT NULL, firma_kod_pocztowy VARCHAR("
         "10) NOT NULL, firma_miejscowosc_koresp VARCHAR(150) NOT NULL, firma_adres_koresp VARCHAR(150) NO"
         "T NULL, firma_kod_pocztowy_koresp VARCHAR(10) NOT NULL, firma_telefon1 VARCHAR(40) NOT NULL, fir"
         "ma_telefon2 VARCHAR(40) NOT NULL, firma_email VARCHAR(150) NOT NULL, firma_firma_id INTEGER NOT "
         "NULL, firma_bank1 VARCHAR(100) NOT NULL, firma_konto1 VARCHAR(100) NOT NULL, firma_bank2 VARCHAR"
         "(100) NOT NULL, firma_konto2 VARCHAR(40) NOT NULL, firma_konto_domyslne INTEGER NOT NULL, firma_"
         "grupa INTEGER NOT NULL, firma_rodzaj INTEGER NOT NULL, firma_flaga INTEGER NOT NULL, firma_katal"
         "og_importu VARCHAR(200) NOT NULL, firma_www VARCHAR(100) NOT NULL, firma_profil_fb VARCHAR(100) "
         "NOT NULL, firma_notatka VARCHAR(300) NOT NULL, firma_platnik_vat INTEGER NOT NULL, firma_imie_na"
         "zwisko_osoba1 VARCHAR(150) NOT NULL, firma_telefon_osoba1 VARCHAR(150) NOT NULL, firma_email_oso"
         "ba1 VARCHAR(150) NOT NULL, firma_imie_nazwisko_osoba2 VARCHAR(150) NOT NULL, firma_telefon_osoba"
         "2 VARCHAR(150) NOT NULL, firma_email_osoba2 VARCHAR(150) NOT NULL, firma_znacznik INTEGER NOT NU"
         "LL, firma_domyslna INTEGER NOT NULL, firma_data_utworzenia TIMESTAMP NOT NULL, firma_data_modyfi"
         "kacji TIMESTAMP NOT NULL, firma_utworzyl VARCHAR(40) NOT NULL, firma_regon VARCHAR(20) NOT NULL,"
         " firma_pesel VARCHAR(20) NOT NULL, firma_nip VARCHAR(20) NOT NULL)")},
    {u"pracownik"_s, 3, u"prac_id"_s, u"IDX_prac_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE pracownik (prac_id INTEGER NOT NULL, prac_skrot VARCHAR(40) NOT NULL, prac_imie VAR"
         "CHAR(100) NOT NULL, prac_imie2 VARCHAR(100) NOT NULL, prac_nazwisko VARCHAR(150) NOT NULL, prac_"
         "miejscowosc VARCHAR(100) NOT NULL, prac_kod_pocztowy VARCHAR(20) NOT NULL, prac_adres VARCHAR(15"
         "0) NOT NULL, prac_status INTEGER NOT NULL, prac_stan_id INTEGER NOT NULL, prac_firma_id INTEGER "
         "NOT NULL, prac_bank1 VARCHAR(100) NOT NULL, prac_konto1 VARCHAR(100) NOT NULL, prac_bank2 VARCHA"
         "R(100) NOT NULL, prac_konto2 VARCHAR(40) NOT NULL, prac_konto_domyslne INTEGER NOT NULL, prac_gr"
         "upa INTEGER NOT NULL, prac_telefon1 VARCHAR(50) NOT NULL, prac_telefon2 VARCHAR(50) NOT NULL, pr"
         "ac_email VARCHAR(150) NOT NULL, prac_uzyt_id INTEGER NOT NULL, prac_znacznik INTEGER NOT NULL, p"
         "rac_katalog_importu VARCHAR(200) NOT NULL, prac_sam_id INTEGER NOT NULL, prac_www VARCHAR(100) N"
         "OT NULL, prac_profil_fb VARCHAR(100) NOT NULL, prac_notatka VARCHAR(300) NOT NULL, prac_data_utw"
         "orzenia TIMESTAMP NOT NULL, prac_data_modyfikacji TIMESTAMP NOT NULL, prac_utworzyl VARCHAR(40) "
         "NOT NULL, prac_zmodyfikowal VARCHAR(40) NOT NULL)")},
    {u"firma"_s, 4, u"firma_id"_s, u"IDX_firma_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE firma (firma_id INTEGER NOT NULL, firma_aktywna INTEGER NOT NULL, firma_skrot VARCH"
         "AR(40) NOT NULL, firma_nazwa VARCHAR(250) NOT NULL, firma_kraj_id INTEGER NOT NULL, firma_miejsc"
         "owosc VARCHAR(150) NOT NULL, firma_adres VARCHAR(150) NOT NULL, firma_kod_pocztowy VARCHAR(10) N"
         "OT NULL, firma_miejscowosc_koresp VARCHAR(150) NOT NULL, firma_adres_koresp VARCHAR(150) NOT NUL"
         "L, firma_kod_pocztowy_koresp VARCHAR(10) NOT NULL, firma_telefon1 VARCHAR(40) NOT NULL, firma_te"
         "lefon2 VARCHAR(40) NOT NULL, firma_email VARCHAR(150) NOT NULL, firma_firma_id INTEGER NOT NULL,"
         " firma_bank1 VARCHAR(100) NOT NULL, firma_konto1 VARCHAR(100) NOT NULL, firma_bank2 VARCHAR(100)"
         " NOT NULL, firma_konto2 VARCHAR(40) NOT NULL, firma_konto_domyslne INTEGER NOT NULL, firma_grupa"
         " INTEGER NOT NULL, firma_rodzaj INTEGER NOT NULL, firma_flaga INTEGER NOT NULL, firma_katalog_im"
         "portu VARCHAR(200) NOT NULL, firma_www VARCHAR(100) NOT NULL, firma_profil_fb VARCHAR(100) NOT N"
         "ULL, firma_notatka VARCHAR(300) NOT NULL, firma_platnik_vat INTEGER NOT NULL, firma_imie_nazwisk"
         "o_osoba1 VARCHAR(150) NOT NULL, firma_telefon_osoba1 VARCHAR(150) NOT NULL, firma_email_osoba1 V"
         "ARCHAR(150) NOT NULL, firma_imie_nazwisko_osoba2 VARCHAR(150) NOT NULL, firma_telefon_osoba2 VAR"
         "CHAR(150) NOT NULL, firma_email_osoba2 VARCHAR(150) NOT NULL, firma_znacznik INTEGER NOT NULL, f"
         "irma_domyslna INTEGER NOT NULL, firma_data_utworzenia TIMESTAMP NOT NULL, firma_data_modyfikacji"
         " TIMESTAMP NOT NULL, firma_utworzyl VARCHAR(40) NOT NULL, firma_regon VARCHAR(20) NOT NULL, firm"
         "a_pesel VARCHAR(20) NOT NULL, firma_nip VARCHAR(20) NOT NULL)")},
    {u"trasa"_s, 5, u"trasa_id"_s, u"IDX_trasa_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE trasa (trasa_id INTEGER NOT NULL, trasa_opis VARCHAR(300) NOT NULL, trasa_skad VARC"
         "HAR(300) NOT NULL, trasa_dokad VARCHAR(300) NOT NULL, trasa_kilometry DECIMAL(18,4) NOT NULL, tr"
         "asa_rodzaj INTEGER NOT NULL, trasa_flaga INTEGER NOT NULL, trasa_grupa INTEGER NOT NULL, trasa_a"
         "ktywny INTEGER NOT NULL, trasa_notatka VARCHAR(300) NOT NULL, trasa_ulubiony INTEGER NOT NULL, t"
         "rasa_firma_id INTEGER NOT NULL)")},
    {u"celwyjazdu"_s, 6, u"celwyjazdu_id"_s, u"IDX_celwyjazdu_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE celwyjazdu (celwyjazdu_id INTEGER NOT NULL, celwyjazdu_opis VARCHAR(200) NOT NULL, "
         "celwyjazdu_flaga INTEGER NOT NULL, celwyjazdu_rodzaj INTEGER NOT NULL, celwyjazdu_grupa INTEGER "
         "NOT NULL, celwyjazdu_aktywny INTEGER NOT NULL, celwyjazdu_ulubiony INTEGER NOT NULL, celwyjazdu_"
         "firma_id INTEGER NOT NULL)")},
    {u"kilometrowka"_s, 7, u"km_id"_s, u"IDX_km_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE kilometrowka (km_id INTEGER NOT NULL, km_firma_id INTEGER NOT NULL, km_pracownik_id"
         " INTEGER NOT NULL, km_pojazd_id INTEGER NOT NULL, km_data_wyjazdu TIMESTAMP NOT NULL, km_trasa_i"
         "d INTEGER NOT NULL, km_okres_id INTEGER NOT NULL, km_trasa_skad VARCHAR(300) NOT NULL, km_trasa_"
         "dokad VARCHAR(300) NOT NULL, km_trasa_opis VARCHAR(300) NOT NULL, km_trasa_key VARCHAR(100) NOT "
         "NULL, km_cel_wyjazdu_id INTEGER NOT NULL, km_cel_wyjazdu_opis VARCHAR(300) NOT NULL, km_cel_wyja"
         "zdu_key VARCHAR(100) NOT NULL, km_trasa_kilometry DECIMAL(18,4) NOT NULL, km_trasa_stawka DECIMA"
         "L(18,4) NOT NULL, km_trasa_wartosc DECIMAL(18,4) NOT NULL, km_notatka VARCHAR(200) NOT NULL, km_"
         "data_utworzenia TIMESTAMP NOT NULL, km_data_modyfikacji TIMESTAMP NOT NULL, km_utworzyl VARCHAR("
         "40) NOT NULL, km_modyfikowal VARCHAR(40) NOT NULL, km_znacznik INTEGER NOT NULL, km_trasa_liczni"
         "k_start DECIMAL(18,4) NOT NULL, km_trasa_licznik_stop DECIMAL(18,4) NOT NULL)")},
    {u"samochod"_s, 8, u"sam_id"_s, u"IDX_sam_id"_s, u"sam_nr_rejestracyjny"_s, u"IDX_sam_nr_rejestracyjny"_s,
     QStringLiteral(
         "CREATE TABLE samochod (sam_id INTEGER NOT NULL, sam_marka VARCHAR(100) NOT NULL, sam_model VARCH"
         "AR(100) NOT NULL, sam_pojemnosc INTEGER NOT NULL, sam_nr_rejestracyjny VARCHAR(50) NOT NULL, sam"
         "_data_ubezpieczenia TIMESTAMP NOT NULL, sam_data_przegladu TIMESTAMP NOT NULL, sam_data_utworzen"
         "ia TIMESTAMP NOT NULL, sam_data_modyfikacji TIMESTAMP NOT NULL, sam_utworzyl VARCHAR(40) NOT NUL"
         "L, sam_modyfikowal VARCHAR(40) NOT NULL, sam_firma_id INTEGER NOT NULL, sam_grupa INTEGER NOT NU"
         "LL, sam_rodzaj INTEGER NOT NULL, sam_flaga INTEGER NOT NULL, sam_aktywny INTEGER NOT NULL, sam_s"
         "krot VARCHAR(100) NOT NULL, sam_rodzaj_stawki INTEGER NOT NULL, sam_rok_produkcji INTEGER NOT NU"
         "LL, sam_data_nabycia_pojazdu TIMESTAMP NOT NULL, sam_data_pierwszego_wydatku TIMESTAMP NOT NULL,"
         " sam_data_zmiany_wyk TIMESTAMP NOT NULL, sam_zmiana_wyk INTEGER NOT NULL, sam_prac_id INTEGER NO"
         "T NULL, sam_licznik_start INTEGER NOT NULL, sam_licznik_koniec INTEGER NOT NULL, sam_zakonczono_"
         "ewidencje INTEGER NOT NULL, sam_data_start TIMESTAMP NOT NULL, sam_data_stop TIMESTAMP NOT NULL,"
         " sam_odliczenie_paliwo DECIMAL(18,4) NOT NULL, sam_odliczenie_inne DECIMAL(18,4) NOT NULL)")},
    {u"rachunek"_s, 9, u"rach_id"_s, u"IDX_rach_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE rachunek (rach_id INTEGER NOT NULL, rach_firma_id INTEGER NOT NULL, rach_pracownik_"
         "id INTEGER NOT NULL, rach_pojazd_id INTEGER NOT NULL, rach_numer_rachunku VARCHAR(100) NOT NULL,"
         " rach_opis_rachunku VARCHAR(250) NOT NULL, rach_data_rachunku TIMESTAMP NOT NULL, rach_data_utwo"
         "rzenia TIMESTAMP NOT NULL, rach_data_modyfikacji TIMESTAMP NOT NULL, rach_utworzyl VARCHAR(50) N"
         "OT NULL, rach_modyfikowal VARCHAR(50) NOT NULL, rach_waluta_kod VARCHAR(5) NOT NULL, rach_waluta"
         "_tabela VARCHAR(50) NOT NULL, rach_waluta_data TIMESTAMP NOT NULL, rach_waluta_kurs DECIMAL(18,4"
         ") NOT NULL, rach_ilosc DECIMAL(18,4) NOT NULL, rach_cena_netto DECIMAL(18,4) NOT NULL, rach_cena"
         "_brutto DECIMAL(18,4) NOT NULL, rach_wartosc_vat DECIMAL(18,4) NOT NULL, rach_cena_netto_waluta "
         "DECIMAL(18,4) NOT NULL, rach_kwota_rachunku DECIMAL(18,4) NOT NULL, rach_kwota_rachunku_pln DECI"
         "MAL(18,4) NOT NULL, rach_okres_id INTEGER NOT NULL, rach_rodzaj INTEGER NOT NULL, rach_stawka_va"
         "t_wartosc DECIMAL(18,4) NOT NULL, rach_stawka_vat_nazwa VARCHAR(20) NOT NULL, rach_stawka_vat_id"
         " INTEGER NOT NULL, rach_stan_licznika INTEGER NOT NULL, rach_kontrahent_id INTEGER NOT NULL, rac"
         "h_jednostka_miary_id INTEGER NOT NULL, rach_rodzaj_netto_brutto INTEGER NOT NULL, rach_jednostka"
         "_miary VARCHAR(20) NOT NULL, rach_procent_odliczenia DECIMAL(18,4) NOT NULL, rach_wartosc_brutto"
         " DECIMAL(18,4) NOT NULL)")},
    {u"uzytkownik"_s, 10, u"uz_id"_s, u"IDX_uz_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE uzytkownik (uz_id INTEGER NOT NULL, uz_login VARCHAR(40) NOT NULL, uz_imie VARCHAR("
         "100) NOT NULL, uz_nazwisko VARCHAR(100) NOT NULL, uz_email VARCHAR(100) NOT NULL, uz_haslo VARCH"
         "AR(250) NOT NULL, uz_aktywny INTEGER NOT NULL, uz_pracownik_id INTEGER NOT NULL, uz_zapas1 VARCH"
         "AR(50) NOT NULL, uz_zapas2 INTEGER NOT NULL)")},
    {u"slownik"_s, 11, u"sl_id"_s, u"IDX_sl_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE slownik (sl_id INTEGER NOT NULL, sl_rodzaj INTEGER NOT NULL, sl_wartosc VARCHAR(100"
         ") NOT NULL, sl_firma_id INTEGER NOT NULL, sl_aktywny INTEGER NOT NULL)")},
    {u"znacznik"_s, 13, u"znacz_id"_s, u"IDX_znacz_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE znacznik (znacz_id INTEGER NOT NULL, znacz_nr_znacznika INTEGER NOT NULL, znacz_opi"
         "s_znacznika VARCHAR(50) NOT NULL, znacz_kategoria INTEGER NOT NULL, znacz_zapas1 INTEGER NOT NUL"
         "L, znacz_zapas2 INTEGER NOT NULL)")},
    {u"okres"_s, 14, u"okres_id"_s, u"IDX_okres_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE okres (okres_id INTEGER NOT NULL, okres_nazwa VARCHAR(50) NOT NULL, okres_opis VARC"
         "HAR(100) NOT NULL, okres_data_od TIMESTAMP NOT NULL, okres_data_do TIMESTAMP NOT NULL, okres_fir"
         "ma_id INTEGER NOT NULL, okres_aktywny INTEGER NOT NULL, okres_rok INTEGER NOT NULL, okres_miesia"
         "c INTEGER NOT NULL)")},
    {u"ustawienia"_s, 15, u"ustaw_id"_s, u"IDX_ustaw_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE ustawienia (ustaw_id INTEGER NOT NULL, ustaw_nazwa_skorki_baza VARCHAR(100) NOT NUL"
         "L, ustaw_nazwa_skorki VARCHAR(100) NOT NULL, ustaw_id_uzytkownika_skorki INTEGER NOT NULL, ustaw"
         "_stawka_samochod_do900 DECIMAL(18,4) NOT NULL, ustaw_stawka_samochod_od900 DECIMAL(18,4) NOT NUL"
         "L, ustaw_stawka_motocykl DECIMAL(18,4) NOT NULL, ustaw_stawka_motorower DECIMAL(18,4) NOT NULL, "
         "ustaw_firma_id INTEGER NOT NULL, ustaw_aktywny INTEGER NOT NULL, ustaw_id_tekstowy VARCHAR(30) N"
         "OT NULL)")},
    {u"stawkavat"_s, 16, u"vat_id"_s, u"IDX_vat_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE stawkavat (vat_id INTEGER NOT NULL, vat_wartosc DECIMAL(18,4) NOT NULL, vat_nazwa V"
         "ARCHAR(20) NOT NULL, vat_opis VARCHAR(50) NOT NULL, vat_data_od TIMESTAMP NOT NULL, vat_data_do "
         "TIMESTAMP NOT NULL, vat_aktywna INTEGER NOT NULL)")},
    {u"ewidencjapit"_s, 18, u"ewid_id"_s, u"IDX_ewid_id"_s, QString(), QString(),
     QStringLiteral(
         "CREATE TABLE ewidencjapit (ewid_id INTEGER NOT NULL, ewid_firma_id INTEGER NOT NULL, ewid_pojazd"
         "_id INTEGER NOT NULL, ewid_okr_id INTEGER NOT NULL, ewid_limit_za_okr DECIMAL(18,4) NOT NULL, ew"
         "id_limit_za_okr_poprz DECIMAL(18,4) NOT NULL, ewid_limit_biez_rok DECIMAL(18,4) NOT NULL, ewid_r"
         "ach_za_okr DECIMAL(18,4) NOT NULL, ewid_rach_okr_poprz DECIMAL(18,4) NOT NULL, ewid_rach_biez_ro"
         "k DECIMAL(18,4) NOT NULL, ewid_wyd_ujete_okr_poprz DECIMAL(18,4) NOT NULL, ewid_wyd_ujete_biez_r"
         "ok DECIMAL(18,4) NOT NULL, ewid_wyd_do_ujecia DECIMAL(18,4) NOT NULL, ewid_wyd_ujeto DECIMAL(18,"
         "4) NOT NULL, ewid_status INTEGER NOT NULL, ewid_utworzyl VARCHAR(40) NOT NULL, ewid_modyfilowal "
         "VARCHAR(40) NOT NULL, ewid_data_utworzenia TIMESTAMP NOT NULL, ewid_data_modyfikacji TIMESTAMP N"
         "OT NULL, ewid_znacznik INTEGER NOT NULL, ewid_opis VARCHAR(100) NOT NULL, ewid_zapas1 INTEGER NO"
         "T NULL, ewid_zapas2 DECIMAL(18,4) NOT NULL, ewid_nazwa VARCHAR(50) NOT NULL)")},
};

// One value from the system tables: whether a row answers the question.
bool istnieje(fbdb::Connection &c, const QString &sql, const QString &nazwa)
{
    fbdb::Dataset d;
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    fbdb::Statement s(c, sql);
    // Unquoted names are stored upper-case in the system tables, so the name is upper-cased before
    // the comparison: "stawkavat" is looked up as "STAWKAVAT", and a name that is already
    // upper-case is unchanged.
    s.setText(u"nazwa", nazwa.toUpper());
    // All matching rows are fetched, but only their count is used, so one match or several both
    // give true.
    s.fetchAll(tr, d);
    tr.commit();
    // Zero rows means the object is absent; the selected value itself is never read.
    return d.recordCount() > 0;
}

// Sequences made by CREATE SEQUENCE are listed in rdb$generators, so this finds the names that
// Generator() builds.
bool istniejeGenerator(fbdb::Connection &c, const QString &n)
{
    return istnieje(c, u"SELECT 1 FROM rdb$generators WHERE rdb$generator_name = :nazwa"_s, n);
}

// The trigger is looked up by name only, so a trigger with that name but a different body counts
// as present.
bool istniejeWyzwalacz(fbdb::Connection &c, const QString &n)
{
    return istnieje(c, u"SELECT 1 FROM rdb$triggers WHERE rdb$trigger_name = :nazwa"_s, n);
}

// Only the presence of some PRIMARY KEY constraint on the table is tested. Its columns and the
// table's unique key are not checked, so a table that has a primary key but no unique key is taken
// as complete.
bool maKluczGlowny(fbdb::Connection &c, const QString &tabela)
{
    return istnieje(c,
                    u"SELECT 1 FROM rdb$relation_constraints WHERE rdb$relation_name = :nazwa"
                    " AND rdb$constraint_type = 'PRIMARY KEY'"_s,
                    tabela);
}

// Runs one DDL statement, in `tr` when given, else in a transaction of its
// own. When it fails, the object may have been created meanwhile by another
// station: `jest` says whether it is there now, and only then the failure is
// forgotten.
template<class Jest>
void wykonajDdl(fbdb::Connection &c, const QString &ddl, Jest &&jest, fbdb::Transaction *tr = nullptr)
{
    c.clearStatementCache();
    try {
        // When a transaction is given, the statement joins it and is not committed here, so other
        // connections see the object only once the caller commits.
        if (tr) {
            fbdb::Statement(c, ddl).execute(*tr);
        } else {
            // Without a given transaction, each DDL commits at once, so one object stands even if
            // a later step of UtworzTabele fails.
            fbdb::Transaction wlasna(c);
            fbdb::Statement(c, ddl).execute(wlasna);
            wlasna.commit();
        }
    } catch (const fbdb::DatabaseError &) {
        // After the failure, jest runs its own read query. If two stations both issue CREATE
        // SEQUENCE for one name, the one that fails finds the other's generator, and its error is
        // dropped; if the object is still absent, the original error is rethrown.
        if (!jest())
            throw;
    }
}

// "PRIMARY KEY (k) USING INDEX i[, <prefix>UNIQUE (u) USING INDEX j]": the
// table's keys as CREATE TABLE (prefix "") or ALTER TABLE (prefix "ADD ") names them.
QString klucze(const TDefinicjaTabeli &t, const QString &przedrostek)
{
    // For samochod with prefix "" this gives "PRIMARY KEY (sam_id) USING INDEX IDX_sam_id, UNIQUE
    // (sam_nr_rejestracyjny) USING INDEX IDX_sam_nr_rejestracyjny". With "ADD " each of the two
    // clauses starts with ADD, as ALTER TABLE needs when it adds two constraints in one statement.
    QString k = przedrostek + u"PRIMARY KEY (%1) USING INDEX %2"_s.arg(t.Klucz, t.IndeksKlucza);
    // An empty unique column means the table has no unique key, so only the primary key clause is
    // returned.
    if (!t.KolumnaUnikalna.isEmpty())
        k += u", "_s + przedrostek + u"UNIQUE (%1) USING INDEX %2"_s.arg(t.KolumnaUnikalna, t.IndeksUnikalny);
    return k;
}

} // namespace

// Returns the static list itself, which lives as long as the program; callers see the tables in
// creation order.
const QList<TDefinicjaTabeli> &TSchematBazy::Tabele()
{
    return tabele;
}

// A linear search that ignores case, so "STAWKAVAT" finds stawkavat; the first equal name wins.
const TDefinicjaTabeli &TSchematBazy::Tabela(const QString &nazwa)
{
    for (const auto &t : tabele)
        if (t.Nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return t;
    // An unknown name throws std::invalid_argument instead of returning any entry.
    throw std::invalid_argument("unknown table");
}

bool TSchematBazy::IstniejeTabela(fbdb::Connection &c, const QString &nazwa)
{
    // The name's case does not matter, since istnieje upper-cases it before comparing with
    // rdb$relation_name.
    return istnieje(c, u"SELECT 1 FROM rdb$relations WHERE rdb$relation_name = :nazwa"_s, nazwa);
}

void TSchematBazy::UtworzSamaTabele(fbdb::Connection &c, const TDefinicjaTabeli &t)
{
    // An existing table is left as it is, even if its columns differ from Ddl; this method never
    // makes the generator or the trigger.
    if (IstniejeTabela(c, t.Nazwa))
        return;
    // The column list's closing bracket gives way to the keys.
    Q_ASSERT(t.Ddl.endsWith(u')'));
    // For slownik, the text "... sl_aktywny INTEGER NOT NULL)" loses its last ')' and becomes "...
    // sl_aktywny INTEGER NOT NULL, PRIMARY KEY (sl_id) USING INDEX IDX_sl_id)". It runs in a
    // transaction of its own, and a failure is ignored only if the table now exists.
    wykonajDdl(c, t.Ddl.chopped(1) + u", "_s + klucze(t, QString()) + u')', [&] { return IstniejeTabela(c, t.Nazwa); });
}

// The steps run in a fixed order: table, missing primary key, generator, trigger. The trigger's
// body names the generator, so the generator is made before it. Only the ALTER TABLE step uses
// ARezerwacja; the generator and the trigger each commit in a transaction of their own.
void TSchematBazy::UtworzTabele(fbdb::Connection &c, const TDefinicjaTabeli &t, fbdb::Transaction *ARezerwacja)
{
    UtworzSamaTabele(c, t);
    // A table made by UtworzSamaTabele already has its key, so this ALTER runs only for a table
    // found without one; its recheck also sees the key only after the caller's transaction
    // commits.
    if (!maKluczGlowny(c, t.Nazwa))
        wykonajDdl(c, u"ALTER TABLE %1 "_s.arg(t.Nazwa) + klucze(t, u"ADD "_s), [&] { return maKluczGlowny(c, t.Nazwa); },
                   ARezerwacja);
    // For kilometrowka with key km_id, the name is KILOMETROWKA_KM_ID_GEN; Generator() upper-cases
    // the name, so it is not upper-cased again below.
    const QString generator = t.Generator();
    if (!istniejeGenerator(c, generator))
        // A new generator starts at 0; an existing one keeps its value.
        wykonajDdl(c, u"CREATE SEQUENCE %1 START WITH 0"_s.arg(generator), [&] { return istniejeGenerator(c, generator); });
    // For that table the trigger is BI_KILOMETROWKA_KM_ID. It draws a key only when the inserted
    // row's key is NULL, so a row inserted with an explicit id keeps that id and leaves the
    // generator where it was.
    const QString wyzwalacz = t.Wyzwalacz();
    if (!istniejeWyzwalacz(c, wyzwalacz))
        wykonajDdl(c,
                   u"CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
                   " IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1); END"_s.arg(wyzwalacz, t.Nazwa.toUpper(), t.Klucz.toUpper(), generator),
                   [&] { return istniejeWyzwalacz(c, wyzwalacz); });
}

// Runs UtworzTabele for each table in list order, without a reserving transaction. An exception
// stops the loop, leaving the earlier tables made and the later ones not.
void TSchematBazy::UtworzWszystkieTabele(fbdb::Connection &c)
{
    for (const auto &t : tabele)
        UtworzTabele(c, t);
}
