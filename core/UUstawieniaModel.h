#pragma once

#include "platform/money/Money.h"

#include <QString>

// The program's settings row of table ustawienia: the four per-kilometre
// rates of the mileage log and the chosen visual style. The row in use is
// the one whose IdTekstowy is "USTAWIENIAPROGRAMU".
struct TUstawienia
{
    int Id = 0;
    QString NazwaSkorkiBaza;
    QString NazwaSkorki;
    int IdUzytkownikaSkorki = 0;
    Money StawkaSamochodDo900; // passenger cars up to 900 cm3, per km
    Money StawkaSamochodOd900; // passenger cars over 900 cm3
    Money StawkaMotocykl;
    Money StawkaMotorower;
    int FirmaId = 0;
    int Aktywny = 1;
    QString IdTekstowy;
};

// Conditions of the settings look-ups; an empty text sets none.
struct TFiltrUstawienia
{
    QString Id;
    QString NazwaSkorkiBaza;
    QString NazwaSkorki;
    QString IdUzytkownikaSkorki;
    QString StawkaSamochodDo900;
    QString StawkaSamochodOd900;
    QString StawkaMotocykl;
    QString StawkaMotorower;
    QString FirmaId;
    QString Aktywny;
    QString IdTekstowy;
};
