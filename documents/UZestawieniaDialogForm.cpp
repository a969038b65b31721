/*
 * Builds and runs the statement parameters dialog. The constructor lays out one tab with the
 * read-only period and vehicle edits and the driver combo, then the buttons and a status bar. The
 * first show fills them from the header set with UstawZestawienieNaglowek, and Drukuj closes the
 * dialog as accepted only while WybranyPracownik finds a driver. The header must be set before the
 * dialog is first shown, since it is read only then.
 */
#include "documents/UZestawieniaDialogForm.h"

#include "core/UDataWspolne.h"
#include "core/UKontrolki.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestru.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

TZestawieniaDialogForm::TZestawieniaDialogForm(TDataManager *ABaza, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_baza(ABaza)
{
    setWindowTitle(Tytul);
    setModal(true);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *strona = new QWidget(PageControl);
    auto *pola = new QFormLayout(strona);
    EditOkres = new QLineEdit(strona);
    EditOkres->setObjectName(QStringLiteral("EditOkres"));
    EditOkres->setReadOnly(true);
    EditPojazd = new QLineEdit(strona);
    EditPojazd->setObjectName(QStringLiteral("EditPojazd"));
    EditPojazd->setReadOnly(true);
    ComboBoxPracownik = new QComboBox(strona);
    ComboBoxPracownik->setObjectName(QStringLiteral("ComboBoxPracownik"));
    for (QWidget *w : {static_cast<QWidget *>(EditOkres), static_cast<QWidget *>(EditPojazd),
                       static_cast<QWidget *>(ComboBoxPracownik)})
        w->setMinimumWidth(280);
    pola->addRow(QStringLiteral("Okres"), EditOkres);
    pola->addRow(QStringLiteral("Pojazd"), EditPojazd);
    pola->addRow(QStringLiteral("Osoba kierująca"), ComboBoxPracownik);
    PageControl->addTab(strona, QStringLiteral("Zestawienie"));

    ButtonDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    ButtonDrukuj->setObjectName(QStringLiteral("ButtonDrukuj"));
    // Drukuj is the default button and Anuluj never becomes one on focus, so Enter prints even
    // while Anuluj has focus.
    ButtonDrukuj->setDefault(true);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    ButtonAnuluj->setObjectName(QStringLiteral("ButtonAnuluj"));
    ButtonAnuluj->setAutoDefault(false);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonDrukuj);
    przyciski->addWidget(ButtonAnuluj);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(PageControl);
    uklad->addLayout(przyciski);
    uklad->addWidget(StatusBar);
    uklad->setContentsMargins(8, 8, 8, 0);

    setTabOrder(ComboBoxPracownik, ButtonDrukuj);
    setTabOrder(ButtonDrukuj, ButtonAnuluj);

    connect(ButtonDrukuj, &QPushButton::clicked, this, &TZestawieniaDialogForm::ButtonDrukujClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TZestawieniaDialogForm::showEvent(QShowEvent *e)
{
    // Filling, sizing and centring happen on the first show only, so showing the dialog again
    // keeps the user's choice and position.
    if (!m_pokazany) {
        m_pokazany = true;
        Bezpiecznie(this, [this] { UstawDaneNaglowka(); });
        // Sized after the edits are filled, so the width fits the header's texts.
        adjustSize();
        // Centred on its owner.
        if (QWidget *w = parentWidget()) {
            const QPoint srodek = w->mapToGlobal(w->rect().center());
            // For an owner centred at (800, 450) and a 400×200 dialog, the top-left corner goes to
            // (600, 350).
            move(srodek - QPoint(width() / 2, height() / 2));
        }
        ComboBoxPracownik->setFocus();
    }
    QDialog::showEvent(e);
}

void TZestawieniaDialogForm::UstawDaneNaglowka()
{
    // Without a header the edits and the combo stay empty, and Drukuj then warns for lack of a
    // driver.
    if (!FZestawienieNaglowek)
        return;
    const TZestawienieNaglowek &n = *FZestawienieNaglowek;
    EditOkres->setText(n.Okres.Nazwa);
    EditPojazd->setText(n.Pojazd.Marka + u' ' + n.Pojazd.Model + u' ' + n.Pojazd.NrRejestracyjny);

    TFiltrPracownik filtr;
    filtr.FirmaId = TekstIdFirmy();
    // The list is emptied first, so a failed read leaves no employees and WybranyPracownik answers
    // nullptr.
    FListaPracownikow.clear();
    FPracownikKontroler.PobierzListe(m_baza, &filtr, nullptr, &FListaPracownikow);
    TListaTekstow pozycje;
    FPracownikKontroler.WyswietlComboBoxPracownik(FListaPracownikow, pozycje);
    // Combo positions are read as indexes into FListaPracownikow, so the items must keep the
    // list's order.
    WypelnijCombo(ComboBoxPracownik, pozycje, false);
    // Signals stay blocked until the function returns, so preselecting the vehicle's driver fires
    // no index-change handler.
    const QSignalBlocker blokada(ComboBoxPracownik);
    ComboBoxPracownik->setCurrentIndex(FPracownikKontroler.DajIndexListyPracownik(n.Pojazd.PracId, FListaPracownikow));
}

const TPracownik *TZestawieniaDialogForm::WybranyPracownik() const
{
    const int i = ComboBoxPracownik->currentIndex();
    // An empty combo gives -1, and that or an index past the list answers nullptr.
    return i >= 0 && i < FListaPracownikow.size() ? &FListaPracownikow[i] : nullptr;
}

void TZestawieniaDialogForm::ButtonDrukujClick()
{
    if (!WybranyPracownik()) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakPracownika);
        ComboBoxPracownik->setFocus();
        return;
    }
    // Accepted only with a driver chosen, so after Accepted the caller can rely on
    // WybranyPracownik.
    accept();
}
