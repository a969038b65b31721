/*
 * Builds the report dialog. One of two setters fills the list and fixes the kind, and the buttons,
 * a double click and F8/F9 all lead to WykonajRaport. Each run fills a fresh Report through
 * TRaportyHelper from the header set beforehand. It then previews the report or sends it through a
 * print dialog to a printer that is made once and kept. Failures leave the run inside Bezpiecznie
 * as TBlad with the "Wystąpił błąd" text.
 */
#include "documents/UDrukujForm.h"

#include "core/UBlad.h"
#include "core/UOknaRejestru.h"
#include "documents/URaportyHelper.h"

#include "platform/report/PdfLocation.h"
#include "platform/report/Report.h"
#include "platform/widgets/ParentOwned.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtDebug>

using namespace Qt::StringLiterals;

TDrukujForm::TDrukujForm(TDataManager *ABaza, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_baza(ABaza)
{
    setObjectName(u"DrukujForm"_s);
    setModal(true);

    auto *tytul = new QLabel(u"Raporty"_s, this);
    tytul->setObjectName(u"LabelRaporty"_s);
    QFont f = tytul->font();
    f.setBold(true);
    tytul->setFont(f);
    ListBoxRaport = new QListWidget(this);
    ListBoxRaport->setObjectName(u"ListBoxRaport"_s);

    auto przycisk = [this](const QString &tekst, const QString &nazwa) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(nazwa);
        // No button becomes the dialog's default when it takes focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(150);
        return b;
    };
    ButtonDrukuj = przycisk(u"Drukuj [F9]"_s, u"ButtonDrukuj"_s);
    ButtonPodglad = przycisk(u"Podgląd [F8]"_s, u"ButtonPodglad"_s);
    ButtonWyjdz = przycisk(u"Anuluj"_s, u"ButtonWyjdz"_s);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(u"StatusBar"_s);
    StatusBar->setSizeGripEnabled(false);

    auto *siatka = new QGridLayout;
    siatka->addWidget(tytul, 0, 0);
    siatka->addWidget(ListBoxRaport, 1, 0, 4, 1);
    siatka->addWidget(ButtonDrukuj, 1, 1);
    siatka->addWidget(ButtonPodglad, 2, 1);
    // Row 3 takes the spare height, which pushes "Anuluj" down to the list's bottom row.
    siatka->setRowStretch(3, 1);
    siatka->addWidget(ButtonWyjdz, 4, 1);
    siatka->setColumnStretch(0, 1);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 0);
    uklad->addLayout(siatka);
    uklad->addWidget(StatusBar);
    setFixedSize(696, 299);

    connect(ButtonDrukuj, &QPushButton::clicked, this, [this] { WykonajRaport(false); }); // ButtonDrukujClick
    connect(ButtonPodglad, &QPushButton::clicked, this, [this] { WykonajRaport(true); }); // ButtonPodgladClick
    connect(ButtonWyjdz, &QPushButton::clicked, this, &QDialog::reject);                 // ButtonWyjdzClick
    connect(ListBoxRaport, &QListWidget::itemDoubleClicked, this, [this] { WykonajRaport(true); });
}

TDrukujForm::~TDrukujForm() = default;

void TDrukujForm::SetRaportKilometrowka()
{
    setWindowTitle(u"Raport Kilometrówka"_s);
    ListBoxRaport->clear();
    ListBoxRaport->addItem(u"Raport kilometrówka"_s);
    ListBoxRaport->setCurrentRow(0);
    FRodzajRaportu = RaportKilometrowka;
}

void TDrukujForm::SetRaportEwidencjaPit()
{
    setWindowTitle(u"Raport ewidencja PIT"_s);
    ListBoxRaport->clear();
    ListBoxRaport->addItems({u"Ewidencja przebiegu pojazdu"_s, u"Zestawienie wydatków"_s});
    ListBoxRaport->setCurrentRow(0);
    FRodzajRaportu = RaportyPit;
}

QPrinter &TDrukujForm::Drukarka()
{
    // The printer is made on first use and kept, so what the user picks in the print dialog
    // carries over to the next run in this dialog.
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_drukarka;
}

bool TDrukujForm::Wypelnij(Report &ARaport)
{
    // A missing header throws, while an unknown kind or row returns false and the run quietly does
    // nothing.
    if (!FZestawienieNaglowek)
        throw TBlad(BladRaportu, u"brak nagłówka zestawienia"_s);
    TRaportyHelper helper;
    helper.KatalogSzablonow = KatalogSzablonow;
    const TZestawienieNaglowek &n = *FZestawienieNaglowek;
    // Kind 0 row 0 is the VAT log, kind 1 row 0 the PIT log, kind 1 row 1 the expense statement;
    // row -1 (nothing selected) picks none.
    const int pozycja = ListBoxRaport->currentRow();
    if (FRodzajRaportu == RaportKilometrowka && pozycja == 0)
        return helper.RaportKilometrowkaVAT(&ARaport, n, m_baza, IBCQueryVatKilometrowka);
    if (FRodzajRaportu == RaportyPit && pozycja == 0)
        return helper.RaportKilometrowkaPit(&ARaport, n, m_baza, IBCQueryPitKilometrowka);
    if (FRodzajRaportu == RaportyPit && pozycja == 1)
        return helper.RaportEwidencjaPit(&ARaport, n, m_baza, IBCQueryPitZestawienieWydatkow);
    return false;
}

void TDrukujForm::WykonajRaport(bool APodglad)
{
    Bezpiecznie(this, [&] {
        try {
            Report raport;
            if (!Wypelnij(raport))
                return;
            // The report is prepared before either branch, so the preview shows the laid-out
            // report and pageCount has a value for the dialog's page range.
            raport.prepare();
            if (APodglad) {
                raport.preview(this);
                return;
            }
            QPrinter &drukarka = Drukarka();
            // The file proposal is put on the printer before the dialog is built from it.
            PdfLocation::propose(drukarka, raport.reportTemplate().title);
            const ParentOwned<QPrintDialog> dialog(&drukarka, this);
            dialog->setOption(QAbstractPrintDialog::PrintToFile);
            PdfLocation::askAboutTheFileWritten(*dialog);
            dialog->setMinMax(1, raport.pageCount());
            if (dialog->exec() == QDialog::Accepted)
                raport.print(drukarka);
        } catch (const std::exception &e) {
            // The engine's message is logged, then rethrown as a TBlad carrying BladRaportu with
            // that message as its cause.
            qWarning().noquote() << "Raport nie został wykonany:" << QString::fromUtf8(e.what());
            throw TBlad(BladRaportu, QString::fromUtf8(e.what()));
        }
    });
}

void TDrukujForm::keyPressEvent(QKeyEvent *e)
{
    // Only unmodified F8 (preview) and F9 (print) are taken here; every other key, Esc included,
    // goes to QDialog.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_F8 || e->key() == Qt::Key_F9)) {
        WykonajRaport(e->key() == Qt::Key_F8);
        return;
    }
    QDialog::keyPressEvent(e);
}
