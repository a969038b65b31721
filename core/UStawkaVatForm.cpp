/*
 * Builds the edit dialog of one VAT rate: a tab widget with a basic page (name, description,
 * value, active) and an extra page (the two validity dates), placed in the base class's Pola
 * layout. The widgets are then bound through PolaRekordu to the TStawkaVat members, with a
 * required name and a range check on the value. Wyswietl runs only after every binding is in
 * place.
 */
#include "core/UStawkaVatForm.h"

#include <QFormLayout>
#include <QTabWidget>

TStawkaVatForm::TStawkaVatForm(TDataManager *ABaza, const TStawkaVat *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Stawka VAT"));
    resize(393, 289);
    BezSkrotow(); // "Zapisz" saves; no key does
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    EditNazwa = new QLineEdit(podstawowe);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    EditOpis = new QLineEdit(podstawowe);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    EditWartosc = new MoneyEdit(podstawowe);
    EditWartosc->setObjectName(QStringLiteral("EditWartosc"));
    EditWartosc->setDecimals(4); // 0,0550: a rate keeps every digit it is stored with
    CheckBoxAktywny = new QCheckBox(podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    // The check box takes no keyboard focus, so Tab skips it.
    CheckBoxAktywny->setFocusPolicy(Qt::NoFocus);
    f1->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f1->addRow(QStringLiteral("Opis"), EditOpis);
    f1->addRow(QStringLiteral("Wartość"), EditWartosc);
    f1->addRow(QStringLiteral("Aktywna"), CheckBoxAktywny);
    auto *dodatkowe = new QWidget(zakladki);
    auto *f2 = new QFormLayout(dodatkowe);
    DateTimePickerDataOd = new QDateEdit(dodatkowe);
    DateTimePickerDataOd->setObjectName(QStringLiteral("DateTimePickerDataOd"));
    DateTimePickerDataDo = new QDateEdit(dodatkowe);
    DateTimePickerDataDo->setObjectName(QStringLiteral("DateTimePickerDataDo"));
    f2->addRow(QStringLiteral("Data Od"), DateTimePickerDataOd);
    f2->addRow(QStringLiteral("Data Do"), DateTimePickerDataDo);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    zakladki->addTab(dodatkowe, QStringLiteral("Dodatkowe"));
    Pola->addWidget(zakladki);

    using S = TStawkaVat;
    // The lengths 20 and 50 equal the widths of vat_nazwa VARCHAR(20) and vat_opis VARCHAR(50);
    // only the name carries a message of its own.
    PolaRekordu.Tekst(EditNazwa, &S::Nazwa, 20, {QStringLiteral("Nazwa stawki musi być podana")})
        .Tekst(EditOpis, &S::Opis, 50)
        .Kwota(EditWartosc, &S::Wartosc)
        .Kontrola([this](const auto &AKomunikat) {
            // The value must lie in [0, 1): 0 and 0,23 pass, while 1,00 and -0,01 are refused with
            // the message asking for a fraction.
            const Money w = EditWartosc->value();
            if (w < Money() || w >= Money::fromInt(1))
                AKomunikat(QStringLiteral("Wartość stawki musi być ułamkiem od 0 do 1 (np. 0,23 dla 23%)"), true);
        })
        .Znacznik(CheckBoxAktywny, &S::Aktywna)
        .Data(DateTimePickerDataOd, &S::DataOd)
        .Data(DateTimePickerDataDo, &S::DataDo);
    // Called after all bindings, so every bound widget is filled from the record being edited.
    Wyswietl();
    EditNazwa->setFocus();
}
