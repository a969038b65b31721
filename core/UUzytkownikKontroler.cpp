/*
 * Wraps the generic user register with password handling. Two descriptions of the same table
 * differ only in whether uz_haslo is written, so an update without a pending password leaves the
 * stored one alone. New passwords are trimmed, upper-cased for a-z and hashed into libsodium's
 * Argon2id string form. Login accepts either such a hash or the older digit-encoded form, and
 * replaces an old-form password with a hash after it matches.
 */
#include "core/UUzytkownikKontroler.h"
#include "core/UTransakcjaZapisu.h"
#include "core/UTekstHelper.h"

#include "platform/db/Transaction.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

using Opis = TOpisRejestru<TUzytkownik, TFiltrUzytkownik>;

// The user register; `zapisHasla` says whether uz_haslo is among the written columns.
Opis opisUzytkownika(bool zapisHasla)
{
    using U = TUzytkownik;
    using F = TFiltrUzytkownik;
    Opis o;
    o.Tabela = u"uzytkownik"_s;
    o.Klucz = u"uz_id"_s;
    o.Id = &U::Id;
    o.FiltrId = &F::Id;
    o.Kolumny = {
        {u"uz_login"_s, &U::Login, &F::Login, TPorownanie::Like},
        {u"uz_imie"_s, &U::Imie, &F::Imie, TPorownanie::Like},
        {u"uz_nazwisko"_s, &U::Nazwisko, &F::Nazwisko, TPorownanie::Like},
        {u"uz_email"_s, &U::Email, &F::Email, TPorownanie::Like},
        {u"uz_haslo"_s, &U::HasloZapisane, &F::Haslo, TPorownanie::Like, zapisHasla},
        {u"uz_aktywny"_s, &U::Aktywny, &F::Aktywny, TPorownanie::Like},
        {u"uz_pracownik_id"_s, &U::PracownikId, &F::PracownikId, TPorownanie::Like},
        {u"uz_zapas1"_s, &U::Zapas1, &F::Zapas1, TPorownanie::Like},
        {u"uz_zapas2"_s, &U::Zapas2, &F::Zapas2, TPorownanie::Like},
    };
    o.KomunikatBledu = TUzytkownikKontroler::KomunikatBledu;
    o.Tekst = [](const U &u) { return u.Login; };
    o.NieWybrano = true;
    return o;
}

// The scrambler's generator: a 32-bit linear congruential state; a draw
// below n is the high half of n × state after the state advanced.
class TLosowanie
{
public:
    explicit TLosowanie(quint32 ziarno) : m_stan(ziarno) {}
    // The multiplication wraps modulo 2^32 as unsigned arithmetic, and the high half is always
    // below n: with n 255 and an advanced state of 2^31 the draw is 127.
    quint32 Losuj(quint32 n)
    {
        m_stan = m_stan * 134775813u + 1u;
        return quint32((quint64(n) * m_stan) >> 32);
    }

private:
    quint32 m_stan;
};

constexpr quint32 ZiarnoSzyfru = 5817206;

void przygotujSodium()
{
    // sodium_init runs once, through the static's initialisation; a failure is kept and raises
    // TBlad again on every later call.
    static const int wynik = sodium_init();
    if (wynik < 0)
        throw TBlad(u"Nie udało się przygotować biblioteki haseł."_s);
}

} // namespace

TUzytkownikKontroler::TUzytkownikKontroler() : m_rejestr(opisUzytkownika(true)), m_bezHasla(opisUzytkownika(false)) {}

int TUzytkownikKontroler::Dodaj(TDataManager *ABaza, TUzytkownik *AUzytkownik)
{
    if (!ABaza || !AUzytkownik || !ABaza->Polaczenie().isOpen())
        return 0;
    // The hash goes into a copy, so the caller's object changes only after the insert returned; if
    // the insert throws, the plain password stays pending in AUzytkownik.
    TUzytkownik zapis = *AUzytkownik;
    // An absent pending password is hashed as an empty one, so every new user gets a stored hash.
    zapis.HasloZapisane = HashujHaslo(AUzytkownik->Haslo.value_or(QString()));
    const int id = m_rejestr.Dodaj(ABaza, &zapis);
    AUzytkownik->Id = id;
    AUzytkownik->HasloZapisane = zapis.HasloZapisane;
    AUzytkownik->Haslo.reset();
    return id;
}

bool TUzytkownikKontroler::Aktualizuj(TDataManager *ABaza, TUzytkownik *AUzytkownik)
{
    if (!ABaza || !AUzytkownik || !ABaza->Polaczenie().isOpen())
        return false;
    // With no pending password the description without uz_haslo is used, and the stored hash is
    // untouched.
    if (!AUzytkownik->Haslo)
        return m_bezHasla.Aktualizuj(ABaza, AUzytkownik);
    TUzytkownik zapis = *AUzytkownik;
    zapis.HasloZapisane = HashujHaslo(*AUzytkownik->Haslo);
    const bool wynik = m_rejestr.Aktualizuj(ABaza, &zapis);
    AUzytkownik->HasloZapisane = zapis.HasloZapisane;
    AUzytkownik->Haslo.reset();
    return wynik;
}

bool TUzytkownikKontroler::Usun(TDataManager *ABaza, int AId)
{
    if (!ABaza || AId <= 0 || !ABaza->Polaczenie().isOpen())
        return false;
    TDsManager ds(ABaza->Polaczenie());
    ds.KomunikatBledu = KomunikatBledu;
    ds.ZapytanieSQL(u" DELETE FROM uzytkownik  WHERE   uz_id = :uz_id"_s);
    ds.Parametry().setInt(u"uz_id", AId);
    try {
        // Joins a shared transaction if one is set. Otherwise it commits here, and when execute
        // throws, the destructor rolls back before the error becomes TBlad.
        TTransakcjaZapisu t(ABaza->Polaczenie());
        ds.Kwerenda().execute(t.Transakcja());
        t.Zatwierdz();
        return true;
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(BladUsuwania, e.message(), e.code());
    }
}

bool TUzytkownikKontroler::PobierzListe(TDataManager *ABaza, const TFiltrUzytkownik *AFiltr, TListaTekstow *ALista)
{
    return m_rejestr.PobierzListe(ABaza, AFiltr, ALista);
}

bool TUzytkownikKontroler::PobierzWybrany(TDataManager *ABaza, const TFiltrUzytkownik *AFiltr, const QString &AWarunek,
                                          TUzytkownik *AUzytkownik)
{
    if (!m_rejestr.PobierzWybrany(ABaza, AFiltr, AWarunek, AUzytkownik))
        return false;
    // The pending password is cleared on every load, so a loaded user is saved without writing
    // uz_haslo until a new one is set.
    AUzytkownik->Haslo.reset();
    return true;
}

TUkladGrida TUzytkownikKontroler::UstawGrida() const
{
    TUkladGrida g;
    g.Kolumny = {
        TKolumnaGrida::Nowa(u"uz_login"_s, u"Login"_s, 40),
        TKolumnaGrida::Nowa(u"uz_imie"_s, u"Imie"_s, 100),
        TKolumnaGrida::Nowa(u"uz_nazwisko"_s, u"Nazwisko"_s, 100),
        TKolumnaGrida::Nowa(u"uz_email"_s, u"Email"_s, 100),
    };
    return g;
}

TWynikLogowania TUzytkownikKontroler::SprawdzLogowanie(TDataManager *ABaza, const QString &ALogin,
                                                       const QString &AHaslo, TUzytkownik *AUzytkownik)
{
    using R = TWynikLogowania::Rodzaj;
    auto blad = [](const QString &szczegol) {
        return TWynikLogowania{R::BladBazy, szczegol.isEmpty() ? KomunikatBladBazy : KomunikatBladBazy + u'\n' + szczegol};
    };
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return blad(TDataManager::KomunikatBrakPolaczenia);
    try {
        TFiltrUzytkownik filtr;
        // The typed login is trimmed before the look-up, so blanks typed around it do not matter.
        filtr.Login = TTekstHelper::Przytnij(ALogin);
        TUzytkownik uzytkownik;
        // With no user found, a typed password that trims to empty gives BrakUzytkownika; any
        // other gives the same answer as a real mismatch.
        if (!PobierzWybrany(ABaza, &filtr, QString(), &uzytkownik)) {
            // Nobody to compare with: the typed password meets an empty one.
            if (NormalizujHaslo(AHaslo).isEmpty())
                return {R::BrakUzytkownika, KomunikatBrakUzytkownika};
            return {R::ZleHasloLubLogin, KomunikatZleHaslo};
        }
        // The password is checked before the active flag, so NieaktywnyUzytkownik is returned only
        // for a correct password.
        if (!ZgodneHaslo(uzytkownik.HasloZapisane, AHaslo))
            return {R::ZleHasloLubLogin, KomunikatZleHaslo};
        // The upgrade runs only after a match and uses the typed text. The local copy takes the
        // hash only when the update hit a row, and that copy is what the caller receives.
        if (!CzyHash(uzytkownik.HasloZapisane))
            ZamienNaHash(ABaza, uzytkownik, AHaslo);
        if (uzytkownik.Aktywny == 0)
            return {R::NieaktywnyUzytkownik, KomunikatNieaktywny};
        if (AUzytkownik)
            *AUzytkownik = uzytkownik;
        return {R::Zalogowano, QString()};
    } catch (const TBlad &e) {
        return blad(e.Tekst());
    } catch (const std::exception &e) {
        return blad(QString::fromUtf8(e.what()));
    }
}

void TUzytkownikKontroler::ZamienNaHash(TDataManager *ABaza, TUzytkownik &AUzytkownik, const QString &AWpisane)
{
    const QString hash = HashujHaslo(AWpisane);
    TDsManager ds(ABaza->Polaczenie());
    ds.KomunikatBledu = KomunikatBledu;
    // Matching on the old stored value as well as the key makes the update conditional on nobody
    // having changed it.
    ds.ZapytanieSQL(u"UPDATE uzytkownik SET uz_haslo = :uz_haslo WHERE uz_id = :uz_id AND uz_haslo = :uz_haslo_stare"_s);
    ds.Parametry().setText(u"uz_haslo", hash);
    ds.Parametry().setInt(u"uz_id", AUzytkownik.Id);
    ds.Parametry().setText(u"uz_haslo_stare", AUzytkownik.HasloZapisane);
    ds.ExecSql();
    // Another station may have set a new password meanwhile; that one stays.
    if (ds.Parametry().affectedRows() > 0)
        AUzytkownik.HasloZapisane = hash;
}

QString TUzytkownikKontroler::NormalizujHaslo(const QString &AHaslo)
{
    // Trims first, then upper-cases a to z: "  abc " and "ABC" both become "ABC".
    return TTekstHelper::WielkieAZ(TTekstHelper::Przytnij(AHaslo));
}

QString TUzytkownikKontroler::HashujHaslo(const QString &AHaslo)
{
    przygotujSodium();
    QByteArray haslo = NormalizujHaslo(AHaslo).toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int wynik = crypto_pwhash_str_alg(hash, haslo.constData(), quint64(haslo.size()),
                                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                            crypto_pwhash_ALG_ARGON2ID13);
    // The plain UTF-8 bytes are wiped before the result is checked, so they are cleared when
    // hashing fails as well.
    sodium_memzero(haslo.data(), size_t(haslo.size()));
    if (wynik != 0)
        throw TBlad(u"Nie udało się zabezpieczyć hasła (za mało pamięci)."_s);
    return QString::fromLatin1(hash);
}

bool TUzytkownikKontroler::CzyHash(const QString &AZapisane)
{
    return AZapisane.startsWith(PrefiksHasha);
}

bool TUzytkownikKontroler::ZgodneHaslo(const QString &AZapisane, const QString &AWpisane)
{
    // Anything that does not start with PrefiksHasha, an empty stored value included, is taken as
    // the old form. An empty stored value decodes to an empty text and matches any typed password
    // that trims to empty.
    if (!CzyHash(AZapisane))
        // The old form: the stored password upper-cased for a-z, not trimmed.
        return TTekstHelper::WielkieAZ(Deszyfruj(AZapisane)) == NormalizujHaslo(AWpisane);
    przygotujSodium();
    const QByteArray hash = AZapisane.toLatin1();
    QByteArray haslo = NormalizujHaslo(AWpisane).toUtf8();
    const bool zgodne = crypto_pwhash_str_verify(hash.constData(), haslo.constData(), quint64(haslo.size())) == 0;
    sodium_memzero(haslo.data(), size_t(haslo.size()));
    return zgodne;
}

QString TUzytkownikKontroler::Szyfruj(const QString &ATekst)
{
    if (TTekstHelper::Przytnij(ATekst).isEmpty())
        return QString();
    TLosowanie los(ZiarnoSzyfru);
    QString wynik;
    // Each UTF-16 unit is XORed with the next draw below 255 and written in decimal followed by
    // 's'. The fixed seed makes the same text always encode the same way: 'A' (65) with a draw of
    // 3 gives 66, written "66s".
    for (const QChar c : ATekst) {
        const quint32 jednostka = c.unicode() ^ los.Losuj(255);
        wynik += QString::number(jednostka) + u's';
    }
    return wynik;
}

QString TUzytkownikKontroler::Deszyfruj(const QString &ATekst)
{
    QString posredni;
    QString cyfry;
    for (const QChar c : ATekst) {
        // Digits collect until any non-digit ends the number. The separator's letter is not
        // checked, and digits after the last separator are dropped.
        if (c >= u'0' && c <= u'9') {
            cyfry += c;
            continue;
        }
        if (cyfry.isEmpty())
            continue;
        bool ok = false;
        const int wartosc = cyfry.toInt(&ok);
        if (!ok)
            throw TBlad(KomunikatBladHasla);
        // Only the low 16 bits are kept, so each number yields exactly one UTF-16 unit.
        posredni += QChar(char16_t(wartosc & 0xFFFF));
        cyfry.clear();
    }
    if (TTekstHelper::Przytnij(posredni).isEmpty())
        return QString();
    // A fresh generator with the same seed replays Szyfruj's draws in the same order, so the
    // second XOR restores each unit.
    TLosowanie los(ZiarnoSzyfru);
    for (QChar &c : posredni)
        c = QChar(char16_t(c.unicode() ^ los.Losuj(255)));
    return posredni;
}
