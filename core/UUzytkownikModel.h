#pragma once

#include <QString>
#include <optional>

// A user of the program (table uzytkownik).
//
// No readable password is ever kept with a loaded user: `HasloZapisane` is
// what column uz_haslo holds (an Argon2id hash; in an older database the
// reversible scrambled form, which the next successful login replaces) and
// the controller never writes it back. `Haslo` is set only when the password
// is to change: `Dodaj` and `Aktualizuj` hash it, store the hash in
// `HasloZapisane` and clear it. A new user without `Haslo` gets the empty
// password.
struct TUzytkownik
{
    int Id = 0;
    QString Login;
    QString Imie;
    QString Nazwisko;
    QString Email;
    std::optional<QString> Haslo; // a new password as typed; none: the stored one stays
    QString HasloZapisane;        // uz_haslo as read from the database
    int Aktywny = 1;
    int PracownikId = 0;          // the linked employee, 0 for none
    QString Zapas1;
    int Zapas2 = 0;
};

// Conditions of the user lists and look-ups; an empty text sets none.
// `Haslo` compares with the stored form of the password.
struct TFiltrUzytkownik
{
    QString Id;
    QString Login;
    QString Imie;
    QString Nazwisko;
    QString Email;
    QString Haslo;
    QString Aktywny;
    QString PracownikId;
    QString Zapas1;
    QString Zapas2;
};
