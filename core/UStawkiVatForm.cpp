/*
 * Builds the list window of VAT rates on the generic register list. It hides the quick-filter
 * widgets and holds the top panel's height with a fixed spacer. Pokaz opens the window as a child
 * window of the main window.
 */
#include "core/UStawkiVatForm.h"
#include "core/UMainForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// QPointer becomes null by itself once the widget it points to is destroyed.
QPointer<QWidget> StawkiVatForm;

TStawkiVatForm::TStawkiVatForm(TDataManager *ABaza, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Stawki VAT"));
    resize(936, 505);
    for (QWidget *w : std::initializer_list<QWidget *>{EditFiltruj, ComboBoxFiltruj, ButtonWyczysc})
        w->hide();
    // A fixed 65-pixel spacer keeps the top panel's height while the filter widgets are hidden.
    PanelGorny->addSpacerItem(new QSpacerItem(0, 65, QSizePolicy::Minimum, QSizePolicy::Fixed));
    BezSkrotow();
    UstawInterfejs();
}

// AOwner is not used: the window is made without a parent and handed to MainForm->DodajOkno, and
// the StawkiVatForm global is not set here.
TStawkiVatForm *TStawkiVatForm::Pokaz(QWidget *)
{
    auto *okno = new TStawkiVatForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}
