#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UListaTekstow.h"
#include "mileage/USamochodKontroler.h"

#include <optional>

class NullableSpinBox;
class QGroupBox;

// The dialog of one vehicle ("Pojazd"). The make, the engine capacity (a
// whole number above 0) and a registration number no other vehicle holds
// are required. The odometer readings and the year of manufacture may be
// left empty (stored as 0); a text in them that is no whole number within
// their range is refused, as is a VAT deduction share that is not a whole
// percentage from 0 to 100. Every such message refuses the save.
class TSamochodForm : public TEdycjaRejestruForm<TSamochodKontroler>
{
    Q_OBJECT
public:
    // ARekord: the vehicle to edit; none adds a new one.
    TSamochodForm(TDataManager *ABaza, const TSamochod *ARekord, QWidget *parent = nullptr);

    // The vehicle as saved (with its key after an insert).
    const TSamochod &Samochod() const { return Rekord(); }

    // Fills the driver box with the working firm's employees ("Nie wybrano"
    // first) and chooses the one with the key APracId (none when it is not listed).
    void WypelnijPracownikow(int APracId);
    // "...": the employee list as a picker; the chosen employee becomes the driver.
    void PokazOsoby();
    // The end-of-log readings are open while "Zakończono prowadzenie ewidencji" is ticked.
    void UstawWidocznoscKontrolek();

    QLineEdit *EditSkrot;
    QComboBox *ComboBoxRodzajStawki;
    QLineEdit *EditMarka;
    QLineEdit *EditModel;
    QLineEdit *EditNrRejestracyjny;
    QLineEdit *EditPojemnosc;
    QCheckBox *CheckBoxAktywny;
    QComboBox *ComboBoxPracownik;
    QPushButton *ButtonPokazOsoby;
    NullableSpinBox *EditOdliczeniePaliwo;
    NullableSpinBox *EditOdliczenieInne;
    NullableSpinBox *EditLicznikStart;
    QDateEdit *DateTimePickerDataStart;
    QCheckBox *CheckBoxZakonczonoEwidencje;
    QGroupBox *GroupBoxLicznikKoniec;
    NullableSpinBox *EditLicznikStop;
    QDateEdit *DateTimePickerDataStop;
    NullableSpinBox *EditRokProdukcji;
    QDateEdit *DateTimePickerDataNabyciaPojazdu;
    QDateEdit *DateTimePickerDataPierwszegoWydatku;
    QDateEdit *DateTimePickerDataZmianyWyk;
    QDateEdit *DateTimePickerDataUbezpieczenia;
    QDateEdit *DateTimePickerDataPrzegladu;

    static constexpr int MaksLicznik = 4000000;
    static constexpr int MaksRokProdukcji = 2100;

    static inline const QString KomunikatBrakMarki = QStringLiteral("Marka pojazdu musi zostać podana");
    static inline const QString KomunikatBrakPojemnosci = QStringLiteral("Pojemność silnika musi zostać podana");
    static inline const QString KomunikatPojemnosc =
        QStringLiteral("Pojemność silnika musi być liczbą całkowitą (w cm3)");
    static inline const QString KomunikatBrakNumeru = QStringLiteral("Nr rejestracyjny musi zostać podany");
    static inline const QString KomunikatLicznikStart =
        QStringLiteral("Stan licznika na początku ewidencji musi być liczbą całkowitą od 0 do 4000000");
    static inline const QString KomunikatLicznikKoniec =
        QStringLiteral("Stan licznika na końcu ewidencji musi być liczbą całkowitą od 0 do 4000000");
    static inline const QString KomunikatRokProdukcji =
        QStringLiteral("Rok produkcji musi być liczbą całkowitą od 0 do 2100");
    static inline const QString KomunikatOdliczeniePaliwo =
        QStringLiteral("Procent odliczenia VAT za paliwo musi być liczbą całkowitą od 0 do 100");
    static inline const QString KomunikatOdliczenieInne =
        QStringLiteral("Procent odliczenia VAT inne niż paliwo musi być liczbą całkowitą od 0 do 100");

    // The whole number a field's text holds within [AMin, AMax]; an empty
    // text is 0 when APustyZero. Nothing for any other text.
    static std::optional<int> Liczba(const QString &ATekst, int AMin, int AMax, bool APustyZero);

protected:
    void PrzepiszWlasne(TSamochod &s) override;
};
