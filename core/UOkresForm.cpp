/*
 * Builds the period dialog on the generic register edit form. It has one tab with read-only name
 * and description lines, disabled date edits and the active check box, placed in the base's Pola
 * layout. PolaRekordu binds each widget to a TOkres member, with text length limits and a message
 * for the name. Wyswietl then fills the widgets from the record. PrzepiszWlasne gives a new period
 * the selected firm's key before it is stored.
 */
#include "core/UOkresForm.h"
#include "core/UDataWspolne.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>

TOkresForm::TOkresForm(TDataManager *ABaza, const TOkres *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Okres"));
    resize(393, 246);
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *podstawowe = new QWidget(zakladki);
    auto *f = new QFormLayout(podstawowe);
    EditNazwa = new QLineEdit(podstawowe);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    // Read-only rather than disabled, so the text can still be selected and copied.
    EditNazwa->setReadOnly(true);
    EditOpis = new QLineEdit(podstawowe);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    EditOpis->setReadOnly(true);
    DateTimePickerDataOd = new QDateEdit(podstawowe);
    DateTimePickerDataOd->setObjectName(QStringLiteral("DateTimePickerDataOd"));
    DateTimePickerDataDo = new QDateEdit(podstawowe);
    DateTimePickerDataDo->setObjectName(QStringLiteral("DateTimePickerDataDo"));
    // Disabled, so the dates the generation set cannot be changed here.
    DateTimePickerDataOd->setEnabled(false);
    DateTimePickerDataDo->setEnabled(false);
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    f->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f->addRow(QStringLiteral("Opis"), EditOpis);
    f->addRow(QStringLiteral("Data od"), DateTimePickerDataOd);
    f->addRow(QStringLiteral("Data do"), DateTimePickerDataDo);
    f->addRow(QString(), CheckBoxAktywny);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    Pola->addWidget(zakladki);

    using O = TOkres;
    // The numbers are the text length limits (50 for the name, 100 for the description); the list
    // after the name holds its check message.
    PolaRekordu.Tekst(EditNazwa, &O::Nazwa, 50, {QStringLiteral("Nazwa okresu musi być podana")})
        .Tekst(EditOpis, &O::Opis, 100)
        .Data(DateTimePickerDataOd, &O::DataOd)
        .Data(DateTimePickerDataDo, &O::DataDo)
        .Znacznik(CheckBoxAktywny, &O::Aktywny);
    // Must come after the binding, so Wyswietl has the bound widgets to fill from the record.
    Wyswietl();
    EditNazwa->setFocus();
}

void TOkresForm::PrzepiszWlasne(TOkres &AOkres)
{
    // A stored period stays with its own firm; a new one belongs to the selected firm.
    if (AOkres.Id == 0)
        AOkres.FirmaId = IdFirmy();
}
