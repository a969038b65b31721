/*
 * Builds the edit dialog of one trip purpose and shows the record in it. A single tab holds the
 * text field and the active check box, and goes into the base dialog's Pola area. Both widgets are
 * then bound to the record's fields before the record is shown.
 */
#include "mileage/UCelWyjazduForm.h"

#include <QFormLayout>
#include <QTabWidget>

TCelWyjazduForm::TCelWyjazduForm(TDataManager *ABaza, const TCelWyjazdu *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Cel wyjazdu"));
    resize(379, 242);
    PageControlGlowny = new QTabWidget(this);
    PageControlGlowny->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *zakladka = new QWidget(PageControlGlowny);
    auto *f = new QFormLayout(zakladka);
    EditOpis = new QLineEdit(zakladka);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), zakladka);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    // Tab moves from the text field past the check box, which is reached only by mouse.
    CheckBoxAktywny->setFocusPolicy(Qt::NoFocus);
    f->addRow(QStringLiteral("Opis"), EditOpis);
    f->addRow(QString(), CheckBoxAktywny);
    PageControlGlowny->addTab(zakladka, QStringLiteral("Cel wyjazdu"));
    Pola->addWidget(PageControlGlowny);

    using C = TCelWyjazdu;
    // Opis is bound with 200 and the BrakOpisu message, and Aktywny to the check box; these
    // bindings exist before Wyswietl, which fills the widgets from them.
    PolaRekordu.Tekst(EditOpis, &C::Opis, 200, {BrakOpisu}).Znacznik(CheckBoxAktywny, &C::Aktywny);
    // A new purpose shows its defaults here, Aktywny 1.
    Wyswietl();
    EditOpis->setFocus();
}
