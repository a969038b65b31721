#include "core/UFirmyForm.h"
#include "core/UDataWspolne.h"
#include "core/UFirmaForm.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOkresyForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

QPointer<QWidget> FirmyForm;

namespace {

// The hourglass while a window is made.
struct Klepsydra
{
    Klepsydra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra &) = delete;
    Klepsydra &operator=(const Klepsydra &) = delete;
};

} // namespace

TFirmyForm::TFirmyForm(TDataManager *ABaza, int ARodzaj, QWidget *parent) : TListaForm(parent), m_baza(ABaza)
{
    RodzajFirma = QString::number(ARodzaj);
    resize(936, 505);

    ActionUstawDomyslna = new QAction(QStringLiteral("Ustaw domyślną"), this);
    ActionUstawDomyslna->setObjectName(QStringLiteral("ActionUstawDomyslna"));
    connect(ActionUstawDomyslna, &QAction::triggered, this, &TFirmyForm::UstawDomyslna);
    ButtonUstawDomyslna = new QPushButton(ActionUstawDomyslna->text(), this);
    ButtonUstawDomyslna->setObjectName(QStringLiteral("ButtonUstawDomyslna"));
    ButtonUstawDomyslna->setAutoDefault(false);
    connect(ButtonUstawDomyslna, &QPushButton::clicked, ActionUstawDomyslna, &QAction::trigger);
    PanelDolny->insertWidget(0, ButtonUstawDomyslna);

    // Deleting first checks what may not go.
    ButtonUsun->disconnect(this);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFirmyForm::UsunFirmy);

    UstawInterfejs();
    const QSignalBlocker blokada(ComboBoxFiltruj);
    ComboBoxFiltruj->clear();
    ComboBoxFiltruj->addItem(QStringLiteral("Wg.Nazwy"), QStringLiteral("firma_nazwa"));
    ComboBoxFiltruj->addItem(QStringLiteral("Wg.Nipu"), QStringLiteral("firma_nip"));
}

TFirmyForm *TFirmyForm::Pokaz(QWidget *, int ARodzaj, const QString &ATytul)
{
    const Klepsydra klepsydra;
    auto *okno = new TFirmyForm(MainForm->Baza(), ARodzaj);
    okno->setWindowTitle(ATytul);
    MainForm->DodajOkno(okno);
    FirmyForm = okno;
    return okno;
}

int TFirmyForm::Pokaz(TFirma &AObiekt, int ARodzaj, const QString &ATytul)
{
    TFirmyForm okno(MainForm->Baza(), ARodzaj, MainForm);
    okno.setWindowTitle(ATytul);
    okno.UstawTrybWyboru(true);
    const int wynik = okno.exec();
    if (wynik == QDialog::Accepted)
        TFirmaKontroler().PrzepiszObiekt(&okno.Wybrana(), &AObiekt);
    return wynik;
}

void TFirmyForm::accept()
{
    if (!TrybWyboru())
        return; // "Użyj" means nothing in the list window
    const int klucz = Grid->currentRow() >= 0 ? BiezacyKlucz() : 0;
    if (klucz <= 0) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), BrakWyboru);
        return;
    }
    TFiltrFirma filtr;
    filtr.Id = QString::number(klucz);
    TFirma firma;
    bool jest = false;
    if (!Bezpiecznie(this, [&] { jest = m_kontroler.PobierzWybrany(m_baza, &filtr, QString(), &firma); }))
        return;
    if (!jest) {
        TKomunikat::Informacja(this, RekordUsuniety);
        Odswiez();
        return;
    }
    m_wybrana = firma;
    QDialog::accept();
}

void TFirmyForm::PobierzListe()
{
    TFiltrFirma filtr;
    filtr.Rodzaj = RodzajFirma;
    m_kontroler.PobierzListe(m_baza, &filtr);
}

int TFirmyForm::DodajRekord()
{
    TFirmaForm dialog(m_baza, nullptr, RodzajFirma, this);
    return dialog.exec() == QDialog::Accepted ? dialog.Firma().Id : 0;
}

bool TFirmyForm::EdytujRekord(int AKlucz)
{
    TFiltrFirma filtr;
    filtr.Id = QString::number(AKlucz);
    TFirma firma;
    if (!m_kontroler.PobierzWybrany(m_baza, &filtr, QString(), &firma))
        return false; // removed meanwhile: never opened as a new firm
    TFirmaForm dialog(m_baza, &firma, RodzajFirma, this);
    dialog.exec();
    return true;
}

void TFirmyForm::UsunRekord(int AKlucz)
{
    m_kontroler.Usun(m_baza, AKlucz);
}

QString TFirmyForm::PowodOdmowy(int AKlucz, int ADomyslna) const
{
    if (DataWspolne && AKlucz == DataWspolne->Firma().Id)
        return FirmaWUzyciu;
    if (ADomyslna != 0)
        return FirmaDomyslna;
    return QString();
}

void TFirmyForm::UsunFirmy()
{
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0)
        return;
    const int wszystkie = Kwerenda().data().totalRecordCount();
    const QList<int> wiersze = Grid->selectedRows();
    if (wszystkie == 1 || (!wiersze.isEmpty() && wiersze.size() >= wszystkie)) {
        TKomunikat::Informacja(this, JednaFirma);
        return;
    }
    const GridModel *model = Grid->gridModel();
    for (int w : wiersze) {
        const QString powod = PowodOdmowy(model->value(w, QStringLiteral("firma_id")).toInt(),
                                          model->value(w, QStringLiteral("firma_domyslna")).toInt());
        if (!powod.isEmpty()) {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), powod);
            return;
        }
    }
    Usun(); // the question, then each selected firm
}

bool TFirmyForm::MoznaUsunac(int AKlucz)
{
    // Another station may have made this firm the default since the list was read.
    TFiltrFirma filtr;
    filtr.Id = QString::number(AKlucz);
    TFirma firma;
    if (!m_kontroler.PobierzWybrany(m_baza, &filtr, QString(), &firma))
        return false; // already gone
    const QString powod = PowodOdmowy(AKlucz, firma.Domyslna);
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
    const int klucz = Grid->currentRow() >= 0 ? BiezacyKlucz() : 0;
    if (klucz > 0)
        Bezpiecznie(this, [&] { m_kontroler.UstawDomyslna(m_baza, klucz, 1); });
    Odswiez();
}

void TFirmyForm::keyPressEvent(QKeyEvent *e)
{
    const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_Delete && mod == Qt::ControlModifier) {
        if (ButtonUsun->isVisible() && ButtonUsun->isEnabled())
            UsunFirmy();
        e->accept();
        return;
    }
    TListaForm::keyPressEvent(e);
}

namespace TOknaRejestrow {

void PodlaczOkresyIFirmy(TMainForm &AOkno)
{
    TMainForm *okno = &AOkno;
    okno->UstawAkcje(QStringLiteral("ActionPokazOkresy"),
                     [okno] { okno->PokazJedno(OkresyForm, [okno] { return TOkresyForm::Pokaz(okno); }); });
    okno->UstawAkcje(QStringLiteral("ActionPokazFirmyWlasne"),
                     [okno] { TFirmyForm::Pokaz(okno, 0, QStringLiteral("Firmy własne")); });
    okno->UstawWyborFirmy(
        [](TFirma &AFirma) { return TFirmyForm::Pokaz(AFirma, 0, QStringLiteral("Nasze firmy")) == QDialog::Accepted; });
}

} // namespace TOknaRejestrow
