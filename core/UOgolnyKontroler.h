#pragma once

#include "core/UKontroler.h"

#include <QString>

class TDataManager;

// The question of the unique-record check: is there another row of `Tabela`
// holding the same value (or pair of values)? Names come from the caller's
// constants; values are bound as parameters.
struct TFiltrUnikalnyRekord
{
    QString Tabela;             // "UZYTKOWNIK"
    QString NazwaPolaId;        // key column, "UZ_ID"
    QString WartoscPolaId;      // key of the record being edited as decimal text, "0" for a new one; required
    QString NazwaPolaFirmaId;   // firm column; used only when WartoscPolaFirmaId is set
    QString WartoscPolaFirmaId; // the firm's key as decimal text; empty: the whole table
    QString NazwaPola1;         // first compared column
    QString WartoscPola1;       // its value; empty sets no condition
    QString NazwaPola2;         // second compared column
    QString WartoscPola2;       // its value; empty sets no condition
    bool BezOdstepow = false;   // compare both sides without leading and trailing blanks
    int IloscRekordow = 0;      // result: the number of other matching rows
};

// Checks that belong to no single register.
class TOgolnyKontroler : public TKontroler
{
public:
    // Counts the rows other than the edited record (and, when the firm is
    // given, of that firm) whose compared columns equal the given values,
    // ignoring the case of letters, Polish ones included ("a" equals "A",
    // "ł" equals "Ł", "ą" is not "a"; trailing blanks do not count, as in
    // every SQL comparison).
    // Stores the count in IloscRekordow and returns it; a count above 0 means
    // a duplicate. 0 without asking when the manager or the filter is missing
    // or the connection is closed.
    // Throws TBlad "Nastąpił błąd edycji danych" for a database error (an
    // unknown table or column, a key that is not a number) and for a table
    // or column name that is not a plain identifier.
    int SprawdzUnikalnyRekord(TDataManager *ABaza, TFiltrUnikalnyRekord *AFiltr);
};
