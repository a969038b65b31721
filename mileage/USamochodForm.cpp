/*
 * Builds the vehicle dialog on TEdycjaRejestruForm and moves data between its fields and a
 * TSamochod. The constructor lays out three tabs, fills the driver box, binds fields to record
 * properties or checks through the PolaRekordu chain, shows the record, and then loads by hand the
 * numeric fields that the chain only checks. Liczba is the one parser shared by those checks and
 * by PrzepiszWlasne, which turns the same texts back into the record's numbers.
 * RozwijanieNaKlawisz and PokazOsoby make the driver easier to pick, and UstawWidocznoscKontrolek
 * keeps the end-of-log readings tied to their tick box.
 */
#include "mileage/USamochodForm.h"

#include "core/UDataWspolne.h"
#include "core/UKontrolki.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/UWyborPojazduHelper.h"

#include "platform/widgets/NullableSpinBox.h"
#include "platform/widgets/ParentOwned.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <limits>

namespace {

// A spinner that accepts 0..maks. It is used for VAT shares (100), odometer readings (MaksLicznik)
// and the year (MaksRokProdukcji).
NullableSpinBox *nowaLiczba(QWidget *rodzic, const char *nazwa, int maks)
{
    auto *s = NowaKontrolka<NullableSpinBox>(rodzic, nazwa);
    s->setRange(0, maks);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // as wide as its largest number
    return s;
}

// A drop-down list that opens as the user types: the first letter opens it
// and goes on to the list, which finds the item by what is typed.
class RozwijanieNaKlawisz : public QObject
{
public:
    // The filter is created as a child of the combo, so the combo deletes it. That is why the bare
    // new in the constructor needs no owner.
    explicit RozwijanieNaKlawisz(QComboBox *combo) : QObject(combo), m_combo(combo) { combo->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Acts only on key presses while the list is closed. Once the list is open, keys go to the
        // view itself, so returning false lets them pass untouched.
        if (o != m_combo || e->type() != QEvent::KeyPress || m_combo->view()->isVisible())
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Leaves non-printing keys, blanks and Ctrl, Alt or Meta combinations to the combo, so
        // navigation and shortcuts keep their usual effect.
        if (k->text().isEmpty() || !k->text().at(0).isPrint() || k->text().at(0).isSpace()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        m_combo->showPopup();
        // The opened view would not see the key that opened it. A copy with the same key,
        // modifiers and text is sent to the view so the first letter already searches the list.
        // Returning true keeps the combo from also acting on it.
        QKeyEvent kopia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(m_combo->view(), &kopia);
        return true;
    }

private:
    QComboBox *m_combo;
};

// A share (0.5) as the whole percent the spinner shows (50), ties to even.
int procent(Money AUdzial)
{
    // The raw value is divided by the raw value of 1%. A share of 0.125 gives 12.5, rounded to 12;
    // a share of 0.135 gives 13.5, rounded to 14.
    return int(Money::divRound(AUdzial.raw(), Money::One / 100, Money::Rounding::HalfEven));
}

} // namespace

TSamochodForm::TSamochodForm(TDataManager *ABaza, const TSamochod *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Pojazd"));
    auto *zakladki = NowaKontrolka<QTabWidget>(this, "PageControlGlowny");

    // Podstawowe
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    EditSkrot = NowaKontrolka<QLineEdit>(podstawowe, "EditSkrot");
    ComboBoxRodzajStawki = NowaKontrolka<QComboBox>(podstawowe, "ComboBoxRodzajStawki");
    ComboBoxRodzajStawki->addItem(QStringLiteral("Samochód"), int(TSamochod::Samochod));
    ComboBoxRodzajStawki->addItem(QStringLiteral("Motocykl"), int(TSamochod::Motocykl));
    ComboBoxRodzajStawki->addItem(QStringLiteral("Motorower"), int(TSamochod::Motorower));
    EditMarka = NowaKontrolka<QLineEdit>(podstawowe, "EditMarka");
    EditModel = NowaKontrolka<QLineEdit>(podstawowe, "EditModel");
    EditNrRejestracyjny = NowaKontrolka<QLineEdit>(podstawowe, "EditNrRejestracyjny");
    EditPojemnosc = NowaKontrolka<QLineEdit>(podstawowe, "EditPojemnosc");
    // The validator only limits typing to digits. setText further down bypasses it, so the
    // capacity check must still handle signs and negative values.
    EditPojemnosc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditPojemnosc));
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    ComboBoxPracownik = NowaKontrolka<QComboBox>(podstawowe, "ComboBoxPracownik");
    ComboBoxPracownik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Owned by the combo (see its constructor), so the returned pointer is not kept.
    new RozwijanieNaKlawisz(ComboBoxPracownik);
    ButtonPokazOsoby = PrzyciskWyboru(podstawowe, "ButtonPokazOsoby");
    auto *kierowca = new QHBoxLayout;
    kierowca->addWidget(ComboBoxPracownik, 1);
    kierowca->addWidget(ButtonPokazOsoby);
    auto *odliczenie = new QGroupBox(QStringLiteral("Procent odliczenia podatku VAT"), podstawowe);
    auto *fo = new QFormLayout(odliczenie);
    EditOdliczeniePaliwo = nowaLiczba(odliczenie, "EditOdliczeniePaliwo", 100);
    EditOdliczenieInne = nowaLiczba(odliczenie, "EditOdliczenieInne", 100);
    fo->addRow(QStringLiteral("Za paliwo"), EditOdliczeniePaliwo);
    fo->addRow(QStringLiteral("Inne niż paliwo"), EditOdliczenieInne);
    f1->addRow(QStringLiteral("Skrót"), EditSkrot);
    f1->addRow(QStringLiteral("Rodzaj pojazdu"), ComboBoxRodzajStawki);
    f1->addRow(QStringLiteral("Marka"), EditMarka);
    f1->addRow(QStringLiteral("Model"), EditModel);
    f1->addRow(QStringLiteral("Nr. Rejestracyjny"), EditNrRejestracyjny);
    f1->addRow(QStringLiteral("Pojemność w cm3"), EditPojemnosc);
    f1->addRow(QString(), CheckBoxAktywny);
    f1->addRow(QStringLiteral("Osoba kierująca"), kierowca);
    f1->addRow(odliczenie);

    // Dodatkowe
    auto *dodatkowe = new QWidget(zakladki);
    auto *f2 = new QFormLayout(dodatkowe);
    auto *poczatek = new QGroupBox(QStringLiteral("Stan licznika - początek prowadzenia ewidencji"), dodatkowe);
    auto *up = new QHBoxLayout(poczatek);
    EditLicznikStart = nowaLiczba(poczatek, "EditLicznikStart", MaksLicznik);
    DateTimePickerDataStart = NowaKontrolka<QDateEdit>(poczatek, "DateTimePickerDataStart");
    up->addWidget(EditLicznikStart);
    up->addWidget(DateTimePickerDataStart);
    up->addStretch();
    CheckBoxZakonczonoEwidencje = new QCheckBox(QStringLiteral("Zakończono prowadzenie ewidencji"), dodatkowe);
    CheckBoxZakonczonoEwidencje->setObjectName(QStringLiteral("CheckBoxZakonczonoEwidencje"));
    GroupBoxLicznikKoniec = new QGroupBox(QStringLiteral("Stan licznika - koniec prowadzenia ewidencji"), dodatkowe);
    GroupBoxLicznikKoniec->setObjectName(QStringLiteral("GroupBoxLicznikKoniec"));
    auto *uk = new QHBoxLayout(GroupBoxLicznikKoniec);
    EditLicznikStop = nowaLiczba(GroupBoxLicznikKoniec, "EditLicznikStop", MaksLicznik);
    DateTimePickerDataStop = NowaKontrolka<QDateEdit>(GroupBoxLicznikKoniec, "DateTimePickerDataStop");
    uk->addWidget(EditLicznikStop);
    uk->addWidget(DateTimePickerDataStop);
    uk->addStretch();
    EditRokProdukcji = nowaLiczba(dodatkowe, "EditRokProdukcji", MaksRokProdukcji);
    DateTimePickerDataNabyciaPojazdu = NowaKontrolka<QDateEdit>(dodatkowe, "DateTimePickerDataNabyciaPojazdu");
    DateTimePickerDataPierwszegoWydatku = NowaKontrolka<QDateEdit>(dodatkowe, "DateTimePickerDataPierwszegoWydatku");
    DateTimePickerDataZmianyWyk = NowaKontrolka<QDateEdit>(dodatkowe, "DateTimePickerDataZmianyWyk");
    f2->addRow(poczatek);
    f2->addRow(CheckBoxZakonczonoEwidencje);
    f2->addRow(GroupBoxLicznikKoniec);
    f2->addRow(QStringLiteral("Rok produkcji"), EditRokProdukcji);
    f2->addRow(QStringLiteral("Data nabycia pojazdu"), DateTimePickerDataNabyciaPojazdu);
    f2->addRow(QStringLiteral("Data poniesienia pierwszego wydatku"), DateTimePickerDataPierwszegoWydatku);
    f2->addRow(QStringLiteral("Data zmiany wykorzystania"), DateTimePickerDataZmianyWyk);

    // Terminy
    auto *terminy = new QWidget(zakladki);
    auto *f3 = new QFormLayout(terminy);
    DateTimePickerDataUbezpieczenia = NowaKontrolka<QDateEdit>(terminy, "DateTimePickerDataUbezpieczenia");
    DateTimePickerDataPrzegladu = NowaKontrolka<QDateEdit>(terminy, "DateTimePickerDataPrzegladu");
    f3->addRow(QStringLiteral("Termin ubezpieczenia"), DateTimePickerDataUbezpieczenia);
    f3->addRow(QStringLiteral("Termin przeglądu"), DateTimePickerDataPrzegladu);

    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    zakladki->addTab(dodatkowe, QStringLiteral("Dodatkowe"));
    zakladki->addTab(terminy, QStringLiteral("Terminy"));
    // Every tab's title in sight, the fields wide enough for their texts.
    zakladki->setMinimumWidth(std::max(460, zakladki->tabBar()->sizeHint().width() + 16));
    Pola->addWidget(zakladki);

    // Each setTabOrder links an item to the one after it, so Tab follows this list.
    // CheckBoxAktywny is absent because it takes focus only by click.
    const QList<QWidget *> kolejnosc{EditSkrot, ComboBoxRodzajStawki, EditMarka, EditModel, EditNrRejestracyjny,
                                     EditPojemnosc, ComboBoxPracownik, ButtonPokazOsoby, EditOdliczeniePaliwo,
                                     EditOdliczenieInne};
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(ButtonPokazOsoby, &QPushButton::clicked, this, &TSamochodForm::PokazOsoby);
    // clicked fires only on user clicks, not when Wyswietl sets the box. This is why the
    // constructor also calls UstawWidocznoscKontrolek after showing the record.
    connect(CheckBoxZakonczonoEwidencje, &QCheckBox::clicked, this, &TSamochodForm::UstawWidocznoscKontrolek);

    // A check that reads a spin field's text: a message when it holds no
    // whole number within its range.
    auto zakres = [](NullableSpinBox *AEdit, bool APustyZero, const QString &AKomunikat) {
        // APustyZero is false for the shares, so an empty share is refused. It is true for
        // readings and the year, where empty means 0. Example: "4000001" in a reading exceeds
        // MaksLicznik and gives the message.
        return [=](const auto &k) {
            if (!Liczba(AEdit->text(), AEdit->minimum(), AEdit->maximum(), APustyZero))
                k(AKomunikat, true);
        };
    };
    using S = TSamochod;
    // Fills the driver box and selects the record's driver before the fields are bound and shown.
    // This way the box already holds the items the Wybor binding below selects from.
    WypelnijPracownikow(m_rekord.PracId);
    PolaRekordu.Tekst(EditSkrot, &S::Skrot, 100)
        .Wybor(ComboBoxRodzajStawki, &S::RodzajStawki)
        .Tekst(EditMarka, &S::Marka, 100, {KomunikatBrakMarki})
        .Tekst(EditModel, &S::Model, 100)
        .Kontrola([this](const auto &k) {
            // Accepts any int and reads empty as 0, so one value separates the two messages. "" or
            // "0" gives 0 and KomunikatBrakPojemnosci. "-5" gives KomunikatPojemnosc.
            // "99999999999" does not fit an int, becomes nothing, and also gives
            // KomunikatPojemnosc.
            const QString tekst = EditPojemnosc->text().trimmed();
            const std::optional<int> p =
                Liczba(tekst, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true);
            if (p == 0)
                k(KomunikatBrakPojemnosci, true);
            else if (!p || *p < 0)
                k(KomunikatPojemnosc, true);
        })
        .Tekst(EditNrRejestracyjny, &S::NrRejestracyjny, 50, {KomunikatBrakNumeru})
        .Kontrola([this](const auto &k) {
            // A temporary vehicle carrying only the key and the typed number. The key keeps the
            // edited vehicle out of its own count: editing key 7 with its unchanged number counts
            // 0. A new vehicle has key 0.
            TSamochod s;
            s.Id = m_rekord.Id;
            s.NrRejestracyjny = EditNrRejestracyjny->text();
            if (m_kontroler.SprawdzNrRejestracyjny(m_baza, s) > 0)
                k(TSamochodKontroler::KomunikatNrIstnieje, true);
        })
        .Znacznik(CheckBoxAktywny, &S::Aktywny)
        .Wybor(ComboBoxPracownik, &S::PracId)
        .Kontrola(zakres(EditOdliczeniePaliwo, false, KomunikatOdliczeniePaliwo))
        .Kontrola(zakres(EditOdliczenieInne, false, KomunikatOdliczenieInne))
        .Kontrola(zakres(EditLicznikStart, true, KomunikatLicznikStart))
        .Data(DateTimePickerDataStart, &S::DataStart)
        .Znacznik(CheckBoxZakonczonoEwidencje, &S::ZakonczonoEwidencje)
        .Kontrola(zakres(EditLicznikStop, true, KomunikatLicznikKoniec))
        .Data(DateTimePickerDataStop, &S::DataStop)
        .Kontrola(zakres(EditRokProdukcji, true, KomunikatRokProdukcji))
        .Data(DateTimePickerDataNabyciaPojazdu, &S::DataNabyciaPojazdu)
        .Data(DateTimePickerDataPierwszegoWydatku, &S::DataPierwszegoWydatku)
        .Data(DateTimePickerDataZmianyWyk, &S::DataZmianyWyk)
        .Data(DateTimePickerDataUbezpieczenia, &S::DataUbezpieczenia)
        .Data(DateTimePickerDataPrzegladu, &S::DataPrzegladu);
    // Wyswietl shows the bound properties. The numeric fields below are only checked by the chain,
    // so their values are put in by hand.
    Wyswietl();
    EditPojemnosc->setText(QString::number(m_rekord.Pojemnosc));
    // The stored shares are fractions; the spinners show whole percents, so 0.5 shows as 50.
    EditOdliczeniePaliwo->setValue(procent(m_rekord.OdliczeniePaliwo));
    EditOdliczenieInne->setValue(procent(m_rekord.OdliczenieInne));
    EditLicznikStart->setValue(m_rekord.LicznikStart);
    EditLicznikStop->setValue(m_rekord.LicznikKoniec);
    EditRokProdukcji->setValue(m_rekord.RokProdukcji);
    // Enables or disables the end group to match the flag Wyswietl just showed, since no click
    // signal fired.
    UstawWidocznoscKontrolek();
    zakladki->setCurrentIndex(0);
    EditSkrot->setFocus();
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Trims first, then requires digits with an optional sign. Example: " +42 " gives 42, while "4 2",
// "1e3" and "4.0" give nothing. With APustyZero an empty text gives 0, otherwise nothing.
std::optional<int> TSamochodForm::Liczba(const QString &ATekst, int AMin, int AMax, bool APustyZero)
{
    const QString t = ATekst.trimmed();
    if (t.isEmpty())
        return APustyZero ? std::optional<int>(0) : std::nullopt;
    // Digits with an optional sign: no decimals, no blanks between digits.
    static const QRegularExpression calkowita(QStringLiteral("^[+-]?[0-9]+$"));
    if (!calkowita.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // ok is false when the digits do not fit an int. This and the range check both give nothing.
    const int v = t.toInt(&ok);
    if (!ok || v < AMin || v > AMax)
        return std::nullopt;
    return v;
}

void TSamochodForm::WypelnijPracownikow(int APracId)
{
    TWyborPojazduHelper::WczytajPracownikow(m_baza, ComboBoxPracownik, false);
    WybierzKlucz(ComboBoxPracownik, APracId);
}

void TSamochodForm::PokazOsoby()
{
    // Reloads the whole box instead of selecting in the current items. The chosen key is then
    // found even for an employee stored after the box was filled.
    const ParentOwned<TPracownicyForm> okno(m_baza, this);
    TPracownik wybrany;
    if (okno->Wybierz(wybrany) == QDialog::Accepted)
        Bezpiecznie(this, [&] { WypelnijPracownikow(wybrany.Id); });
}

void TSamochodForm::UstawWidocznoscKontrolek()
{
    GroupBoxLicznikKoniec->setEnabled(CheckBoxZakonczonoEwidencje->isChecked());
}

// Mirrors the checks: readings and year use the same limits and empty-as-0, so an unchecked bad
// text would still give 0.
void TSamochodForm::PrzepiszWlasne(TSamochod &s)
{
    // The checks have passed: every text below holds its number.
    s.Pojemnosc = EditPojemnosc->text().trimmed().toInt();
    s.LicznikStart = Liczba(EditLicznikStart->text(), 0, MaksLicznik, true).value_or(0);
    s.LicznikKoniec = Liczba(EditLicznikStop->text(), 0, MaksLicznik, true).value_or(0);
    s.RokProdukcji = Liczba(EditRokProdukcji->text(), 0, MaksRokProdukcji, true).value_or(0);
    // Turns a whole percent back into a share through the raw value of 1%: 50 gives 0.5, undoing
    // procent.
    s.OdliczeniePaliwo = Money::fromRaw(qint64(Liczba(EditOdliczeniePaliwo->text(), 0, 100, false).value_or(0)) * (Money::One / 100));
    s.OdliczenieInne = Money::fromRaw(qint64(Liczba(EditOdliczenieInne->text(), 0, 100, false).value_or(0)) * (Money::One / 100));
    // A driver the box does not list (removed meanwhile) is no driver.
    if (ComboBoxPracownik->currentIndex() < 0)
        s.PracId = 0;
}
