/*
 * The own-firm list window, built on the register list form with the register controller and the
 * firm dialog. The constructor adds a "Ustaw domyślną" action with a matching button, and
 * UstawFiltr limits the list to one kind of firm. The first Pokaz opens a child window of the main
 * window and records it in FirmyForm; the second shows a modal picker and returns what Wybierz
 * returns. Deletion is checked twice through PowodOdmowy: MoznaUsunacWybrane checks the grid rows
 * before anything is removed, and MoznaUsunac checks each key against a freshly read record.
 */
#include "core/UFirmyForm.h"
#include "core/UDataWspolne.h"
#include "core/UFirmaForm.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOkresyForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

QPointer<QWidget> FirmyForm;

TFirmyForm::TFirmyForm(TDataManager *ABaza, int ARodzaj, QWidget *parent) : TListaRejestruForm(ABaza, parent)
{
    // Kept as text because UstawFiltr copies it into the filter's Rodzaj and NowyDialog passes it
    // to each firm dialog.
    RodzajFirma = QString::number(ARodzaj);
    resize(936, 505);

    ActionUstawDomyslna = new QAction(QStringLiteral("Ustaw domyślną"), this);
    ActionUstawDomyslna->setObjectName(QStringLiteral("ActionUstawDomyslna"));
    connect(ActionUstawDomyslna, &QAction::triggered, this, &TFirmyForm::UstawDomyslna);
    ButtonUstawDomyslna = new QPushButton(ActionUstawDomyslna->text(), this);
    ButtonUstawDomyslna->setObjectName(QStringLiteral("ButtonUstawDomyslna"));
    ButtonUstawDomyslna->setAutoDefault(false);
    // The button only triggers the action, so a click and the action both end in the one
    // UstawDomyslna slot.
    connect(ButtonUstawDomyslna, &QPushButton::clicked, ActionUstawDomyslna, &QAction::trigger);
    // Index 0 places the button first in the lower panel.
    PanelDolny->insertWidget(0, ButtonUstawDomyslna);

    UstawInterfejs();
}

QList<QPair<QString, QString>> TFirmyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg.Nazwy"), QStringLiteral("firma_nazwa")},
            {QStringLiteral("Wg.Nipu"), QStringLiteral("firma_nip")}};
}

TFirmyForm *TFirmyForm::Pokaz(QWidget *, int ARodzaj, const QString &ATytul)
{
    // The wait cursor lasts until this scope ends, which is after the window has been built and
    // added.
    const WaitCursor czekaj; // while the window is made
    auto *okno = new TFirmyForm(MainForm->Baza(), ARodzaj);
    okno->setWindowTitle(ATytul);
    MainForm->DodajOkno(okno);
    FirmyForm = okno;
    return okno;
}

int TFirmyForm::Pokaz(TFirma &AObiekt, int ARodzaj, const QString &ATytul)
{
    // The picker lives on the stack with the main window as its parent, so it is destroyed when
    // Pokaz returns.
    TFirmyForm okno(MainForm->Baza(), ARodzaj, MainForm);
    okno.setWindowTitle(ATytul);
    return okno.Wybierz(AObiekt);
}

QString TFirmyForm::PowodOdmowy(int AKlucz, int ADomyslna) const
{
    // DataWspolne may be null, and then only the default flag can block a deletion.
    if (DataWspolne && AKlucz == DataWspolne->Firma().Id)
        return FirmaWUzyciu;
    if (ADomyslna != 0)
        return FirmaDomyslna;
    return QString();
}

bool TFirmyForm::MoznaUsunacWybrane(const QList<QVariant> &AKlucze)
{
    const int wszystkie = Kwerenda().data().totalRecordCount();
    // With 3 firms, selecting all 3 is refused, as is deleting the only firm, so at least one firm
    // always remains.
    if (wszystkie == 1 || AKlucze.size() >= wszystkie) {
        TKomunikat::Informacja(this, JednaFirma);
        return false;
    }
    const GridModel *model = Grid->gridModel();
    // Reads the key and the default flag from the grid's selected rows rather than from AKlucze;
    // the first reason found stops the whole deletion.
    for (int w : Grid->selectedRows()) {
        const QString powod = PowodOdmowy(model->value(w, QStringLiteral("firma_id")).toInt(),
                                          model->value(w, QStringLiteral("firma_domyslna")).toInt());
        if (!powod.isEmpty()) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), powod);
            return false;
        }
    }
    return true;
}

bool TFirmyForm::MoznaUsunac(int AKlucz)
{
    // Another station may have made this firm the default since the list was read.
    TFirma firma;
    if (!PobierzRekord(AKlucz, firma))
        return false; // already gone
    const QString powod = PowodOdmowy(AKlucz, firma.Domyslna);
    // Throwing stops the deletion with the reason as its message; returning false only skips a
    // record that is already gone.
    if (!powod.isEmpty())
        throw TBlad(powod);
    return true;
}

void TFirmyForm::UstawDomyslna()
{
    if (!Kwerenda().isActive())
        return;
    if (!TKomunikat::Pytanie(this, QStringLiteral("Czy na pewno chcesz ustawić firmę domyślną ?")))
        return;
    // With no current row the key is 0, so no call is made, but the list is still refreshed.
    const int klucz = Grid->currentRow() >= 0 ? BiezacyKlucz() : 0;
    if (klucz > 0)
        Bezpiecznie(this, [&] { m_kontroler.UstawDomyslna(m_baza, klucz, 1); });
    Odswiez();
}
