#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "mileage/UPracownikModel.h"

// The register of employees, table pracownik, records of a firm. Lists
// compare every set filter text with "=" and ignore the filter's Id; text
// lists start with "Nie wybrano" (key 0), then "first name, blank, surname"
// with the employee's key; object lists have no placeholder. The runner's
// duplicate text is "Kod użytkownika musi być unikalny"; a database error
// of an insert, update, delete or single read becomes the family's text, of
// a list "Nastąpił błąd edycji danych". An employee that mileage entries,
// bills or users still name cannot be deleted (the runner's message for a
// referenced object).
class TPracownikKontroler : public TKontrolerRejestru<TPracownik, TFiltrPracownik>
{
public:
    TPracownikKontroler();

    void WyswietlComboBoxPracownik(const QList<TPracownik> &ALista, TListaTekstow &AComboBox) const
    {
        WyswietlComboBox(ALista, AComboBox);
    }
    int DajIndexListyPracownik(int AId, const QList<TPracownik> &ALista) const { return DajIndexListy(AId, ALista); }

    static TUkladGrida UstawGrida();

    // "Imie Nazwisko", the employee's text in lists and combo boxes.
    static QString Tekst(const TPracownik &APracownik) { return APracownik.Imie + u' ' + APracownik.Nazwisko; }

    static inline const QString Tabela = QStringLiteral("pracownik");
    static inline const QString KomunikatDuplikatu = QStringLiteral("Kod użytkownika musi być unikalny");
};
