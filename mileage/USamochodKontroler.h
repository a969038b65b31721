#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "mileage/USamochodModel.h"

// The register of vehicles, table samochod, records of a firm. Every
// database error of its own reads and writes becomes "Nastąpił błąd edycji
// danych" (the runner's texts pass unchanged). Lists compare every set
// filter text with "=" and ignore the filter's Id; the list query also has
// the computed column sam_nazwa (make, blank, model) for the short grid.
// Text lists start with "Nie wybrano" (key 0), object lists with the
// "Nie wybrano" vehicle (Id 0); every vehicle read, in a list or alone,
// carries its default driver when PracId names one that exists.
//
// Registration numbers are stored without leading and trailing blanks and
// are unique over every firm's vehicles, ignoring letter case: a number
// another vehicle holds is refused with "Pojazd o tym numerze
// rejestracyjnym już istnieje", never with a raw key violation. A vehicle
// that mileage entries, bills or PIT rows still name cannot be deleted (the
// runner's message for a referenced object).
class TSamochodKontroler : public TKontrolerRejestru<TSamochod, TFiltrSamochod>
{
public:
    TSamochodKontroler();

    // The number is trimmed (also in the object) before it is written; a
    // number another vehicle holds (SprawdzNrRejestracyjny) raises
    // KomunikatNrIstnieje and nothing is written.
    int Dodaj(TDataManager *ABaza, TSamochod *ASamochod);
    bool Aktualizuj(TDataManager *ABaza, TSamochod *ASamochod);

    bool PobierzListe(TDataManager *ABaza, const TFiltrSamochod *AFiltr, TListaTekstow *ALista = nullptr,
                      QList<TSamochod> *AListaObiektow = nullptr);
    bool PobierzWybrany(TDataManager *ABaza, const TFiltrSamochod *AFiltr, const QString &AWarunek,
                        TSamochod *ASamochod);
    // Copies every property but the default driver, which the target keeps.
    bool PrzepiszObiekt(const TSamochod *AObiektZrodlowy, TSamochod *AObiektDocelowy) const;

    // The number of other vehicles, of any firm, whose registration number
    // equals ASamochod's, both trimmed and ignoring letter case (the vehicle
    // itself does not count). Above 0: the dialog says KomunikatNrIstnieje.
    int SprawdzNrRejestracyjny(TDataManager *ABaza, const TSamochod &ASamochod) const;

    void WyswietlComboBoxSamochodow(const QList<TSamochod> &ALista, TListaTekstow &AComboBox) const
    {
        WyswietlComboBox(ALista, AComboBox);
    }
    int DajIndexListySamochodow(int AId, const QList<TSamochod> &ALista) const { return DajIndexListy(AId, ALista); }
    int DajIndexListySamochod(int AId, const QList<TSamochod> &ALista) const { return DajIndexListy(AId, ALista); }

    // The list window's columns.
    static TUkladGrida UstawGrida();
    // Name and registration number under the group "Pojazd" (the statement window).
    static TUkladGrida UstawGridaSkroconego();

    // "Marka Model NrRejestracyjny ", the vehicle's text in lists and combo boxes.
    static QString Tekst(const TSamochod &ASamochod);

    static inline const QString Tabela = QStringLiteral("samochod");
    static inline const QString KomunikatNrIstnieje = QStringLiteral("Pojazd o tym numerze rejestracyjnym już istnieje");

private:
    // Trims the number; throws KomunikatNrIstnieje when another vehicle holds it.
    void PrzygotujNumer(TDataManager *ABaza, TSamochod *ASamochod) const;
    // Reads the default driver of the vehicle into its Pracownik.
    void PobierzPracownika(TDataManager *ABaza, TSamochod &ASamochod) const;
};
