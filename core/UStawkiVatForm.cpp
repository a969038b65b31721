#include "core/UStawkiVatForm.h"
#include "core/UMainForm.h"
#include "core/UStawkaVatForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QPointer<QWidget> StawkiVatForm;

TStawkiVatForm::TStawkiVatForm(TDataManager *ABaza, QWidget *parent) : TListaForm(parent), m_baza(ABaza)
{
    setWindowTitle(QStringLiteral("Stawki VAT"));
    resize(936, 505);
    // No quick filter here: the top panel stays empty. The list has no keys
    // of its own and does nothing on a double click.
    for (QWidget *w : std::initializer_list<QWidget *>{EditFiltruj, ComboBoxFiltruj, ButtonWyczysc})
        w->hide();
    PanelGorny->addSpacerItem(new QSpacerItem(0, 65, QSizePolicy::Minimum, QSizePolicy::Fixed));
    BezSkrotow();
    UstawInterfejs();
}

TStawkiVatForm *TStawkiVatForm::Pokaz(QWidget *)
{
    auto *okno = new TStawkiVatForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

void TStawkiVatForm::PobierzListe()
{
    const TFiltrStawkaVat filtr;
    m_kontroler.PobierzListe(m_baza, &filtr);
}

int TStawkiVatForm::DodajRekord()
{
    TStawkaVatForm dialog(m_baza, nullptr, this);
    return dialog.exec() == QDialog::Accepted ? dialog.StawkaVat().Id : 0;
}

bool TStawkiVatForm::EdytujRekord(int AKlucz)
{
    TStawkaVatKontroler kontroler;
    TFiltrStawkaVat filtr;
    filtr.Id = QString::number(AKlucz);
    TStawkaVat stawka;
    if (!kontroler.PobierzWybrany(m_baza, &filtr, QString(), &stawka))
        return false; // removed meanwhile: never opened as a new rate
    TStawkaVatForm dialog(m_baza, &stawka, this);
    dialog.exec();
    return true;
}

void TStawkiVatForm::UsunRekord(int AKlucz)
{
    TStawkaVatKontroler().Usun(m_baza, AKlucz);
}
