#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "core/UUstawieniaModel.h"

// The settings register (table ustawienia). Dodaj, Aktualizuj and
// PobierzWybrany report a database error with "Wystąpił błąd podczas
// dodawania/edycji/usuwania wartości : ."; the list reads with LIKE and its
// text list carries each row's text key. Writes join the connection's shared
// transaction when one is set.
class TUstawieniaKontroler : public TKontrolerRejestru<TUstawienia, TFiltrUstawienia>
{
public:
    TUstawieniaKontroler();

    // The settings row in use, found by its text key alone; false (the object
    // untouched) when there is no such row or more than one.
    bool PobierzUstawieniaProgramu(TDataManager *ABaza, TUstawienia *AUstawienia);

    // "Lp" and one column per field, titled with the property's name.
    TUkladGrida UstawGrida() const;

    static inline const QString IdUstawienProgramu = QStringLiteral("USTAWIENIAPROGRAMU");
};
