#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "core/UUzytkownikModel.h"

// What a login attempt came to, and the text the login dialog shows for it
// (empty after a successful login).
struct TWynikLogowania
{
    enum class Rodzaj {
        Zalogowano,
        ZleHasloLubLogin,     // wrong password, or a login that matches no user typed with a password
        BrakUzytkownika,      // a login that matches no user, typed with an empty password
        NieaktywnyUzytkownik, // the password is right but the user is switched off
        BladBazy,             // the user could not be checked; nothing was decided
    };
    Rodzaj Wynik = Rodzaj::BladBazy;
    QString Komunikat;

    bool Zalogowano() const { return Wynik == Rodzaj::Zalogowano; }
};

// The users of the program (table uzytkownik) and the login check.
//
// Passwords are stored as Argon2id hashes (libsodium's crypto_pwhash_str) of
// the password normalised as the login compares it: without leading and
// trailing characters of codes 0 to 32, letters a-z upper-cased. A value in
// the older scrambled form (anything that does not start with "$argon2id$",
// the empty text included) is still accepted by the login, and a successful
// check replaces it by a hash at once. Nothing here writes uz_haslo with
// anything but a hash made here, and no password is ever logged.
//
// Writes run through the statement runner, so they join the connection's
// shared transaction when one is set; `Usun` runs in the connection's default
// transaction (or the shared one) without the runner's translation of key
// violations.
class TUzytkownikKontroler : public TKontroler
{
public:
    using Rejestr = TKontrolerRejestru<TUzytkownik, TFiltrUzytkownik>;
    using Rekord = TUzytkownik;
    using Filtr = TFiltrUzytkownik;
    using Opis = Rejestr::Opis;

    TUzytkownikKontroler();

    // Inserts the user with the hash of `Haslo` (of the empty text when it is
    // not set); stores the new key and the hash in the object, clears `Haslo`
    // and returns the key. 0 when the object is missing or the connection closed.
    int Dodaj(TDataManager *ABaza, TUzytkownik *AUzytkownik);
    // Updates every column of the user. The password changes only when
    // `Haslo` is set (then it is hashed, stored in the object and cleared);
    // otherwise uz_haslo is left as it is in the database. An update that
    // finds no row is an error.
    bool Aktualizuj(TDataManager *ABaza, TUzytkownik *AUzytkownik);
    // Deletes the user; nothing for a key of 0 or less. A refused delete
    // reports "Wystąpił błąd podczas usuwania wartości : .".
    bool Usun(TDataManager *ABaza, int AId);
    // The filtered list (LIKE on every set filter text but `Id`) into
    // Kwerenda(); ALista gets "Nie wybrano" (0), then each login with its key.
    bool PobierzListe(TDataManager *ABaza, const TFiltrUzytkownik *AFiltr, TListaTekstow *ALista = nullptr);
    // One user by "=" on every set filter text, or by AWarunek as the whole
    // condition; fills the object (and clears its `Haslo`) only when exactly
    // one row matches. Database errors are raised.
    bool PobierzWybrany(TDataManager *ABaza, const TFiltrUzytkownik *AFiltr, const QString &AWarunek,
                        TUzytkownik *AUzytkownik);
    // The list's grid columns: login, first name, surname, e-mail.
    TUkladGrida UstawGrida() const;
    // The list query the grid shows.
    fbdb::Query &Kwerenda() { return m_rejestr.Kwerenda(); }
    const Opis &OpisRejestru() const { return m_rejestr.OpisRejestru(); }

    // The login check of the login dialog: finds the user by the trimmed
    // login (exact "=" on uz_login) and compares the typed password by the
    // login's rules. On success fills AUzytkownik with the user as stored.
    // A stored value in the old scrambled form that matches is replaced by
    // its hash. Never throws: a database fault is answered as BladBazy.
    TWynikLogowania SprawdzLogowanie(TDataManager *ABaza, const QString &ALogin, const QString &AHaslo,
                                     TUzytkownik *AUzytkownik);

    // The password as the login compares it: trimmed of codes 0 to 32, a-z upper-cased.
    static QString NormalizujHaslo(const QString &AHaslo);
    // An Argon2id hash of the normalised password ("$argon2id$..."); a new salt every time.
    static QString HashujHaslo(const QString &AHaslo);
    // Whether a stored value is a hash rather than the old scrambled form.
    static bool CzyHash(const QString &AZapisane);
    // Whether the typed password matches the stored value (hash or old form)
    // by the login's rules. Throws TBlad when the stored value cannot be read.
    static bool ZgodneHaslo(const QString &AZapisane, const QString &AWpisane);

    // The old reversible scrambling, kept only to read values stored by it.
    // Each UTF-16 unit is XOR-ed with a draw below 255 of a linear
    // congruential generator seeded with 5817206 and written as decimal
    // digits closed by "s". A blank text scrambles to the empty text.
    static QString Szyfruj(const QString &ATekst);
    // The reverse of Szyfruj; a last group without its "s" is dropped. Throws
    // TBlad for a group too large for a 32-bit integer.
    static QString Deszyfruj(const QString &ATekst);

    static inline const QString KomunikatBledu = QStringLiteral("Login użytkownika musi byc unikalny");
    static inline const QString PrefiksHasha = QStringLiteral("$argon2id$");

    static inline const QString KomunikatZleHaslo = QStringLiteral("Złe hasło lub login");
    static inline const QString KomunikatBrakUzytkownika = QStringLiteral("Nie ma uzytkownika od takim loginie");
    static inline const QString KomunikatNieaktywny =
        QStringLiteral("Użytkownik jest nieaktywny i nie może się zalogować.");
    static inline const QString KomunikatBladBazy =
        QStringLiteral("Nie udało się sprawdzić użytkownika z powodu błędu bazy danych.");
    static inline const QString KomunikatBladHasla = QStringLiteral("Nie można odczytać zapisanego hasła.");

private:
    // Replaces the stored old form by the hash, only while it is still there.
    void ZamienNaHash(TDataManager *ABaza, TUzytkownik &AUzytkownik, const QString &AWpisane);

    Rejestr m_rejestr;   // writes uz_haslo (always with a hash made here)
    Rejestr m_bezHasla;  // the same register without uz_haslo among the written columns
};
