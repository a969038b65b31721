/*
 * A Qt dialog for running one database backup into a chosen folder. The constructor builds the
 * widgets and wires their signals. showEvent loads the folder and the zip choice from the
 * "archiwizacja" section of the settings file, and done writes them back. The name label is both
 * display and input: ZmianaKatalogu fills it with a proposed name, and WykonajArchiwizacje passes
 * that text through WolnaNazwa before starting m_archiwizator. Between the start and the
 * archiver's Zakonczono, the button is disabled and a busy override cursor is set; the Zakonczono
 * slot undoes both and re-emits the outcome.
 */
#include "core/UArchiwizacjaForm.h"
#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOknaKomunikaty.h"
#include "core/UUstawieniaSql.h"

#include "platform/widgets/LedDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Sekcja = QStringLiteral("archiwizacja");
}

TArchiwizacjaForm::TArchiwizacjaForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Archiwizacja"));
    auto *uklad = new QVBoxLayout(this);
    auto *labelKatalog = new QLabel(QStringLiteral("Katalog archiwizacji"), this);
    labelKatalog->setObjectName(QStringLiteral("LabelKatalog"));
    uklad->addWidget(labelKatalog);
    auto *wiersz = new QHBoxLayout;
    EditArchiwizacja = new QLineEdit(this);
    EditArchiwizacja->setObjectName(QStringLiteral("EditArchiwizacja"));
    EditArchiwizacja->setMaxLength(600);
    EditArchiwizacja->setMinimumWidth(380);
    auto *wybierz = new QToolButton(this);
    wybierz->setText(QStringLiteral("…"));
    // The picker opens at the typed folder, or at the desktop when the field is blank. A cancelled
    // picker returns an empty string, which leaves the field as it was.
    connect(wybierz, &QToolButton::clicked, this, [this] {
        const QString start = EditArchiwizacja->text().trimmed().isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                  : EditArchiwizacja->text().trimmed();
        const QString katalog = QFileDialog::getExistingDirectory(this, QStringLiteral("Katalog archiwizacji"), start);
        if (!katalog.isEmpty())
            EditArchiwizacja->setText(katalog);
    });
    wiersz->addWidget(EditArchiwizacja);
    wiersz->addWidget(wybierz);
    uklad->addLayout(wiersz);
    CheckBoxPakuj = new QCheckBox(QStringLiteral("Spakuj archiwum ZIPem"), this);
    CheckBoxPakuj->setObjectName(QStringLiteral("CheckBoxPakuj"));
    uklad->addWidget(CheckBoxPakuj);
    LabelNazwaArchiwum = new QLabel(QStringLiteral("Nazwa archiwum"), this);
    LabelNazwaArchiwum->setObjectName(QStringLiteral("LabelNazwaArchiwum"));
    QFont f = LabelNazwaArchiwum->font();
    f.setBold(true);
    f.setPixelSize(13);
    LabelNazwaArchiwum->setFont(f);
    uklad->addWidget(LabelNazwaArchiwum);
    LedDisplayPostep = new LedDisplay(this);
    LedDisplayPostep->setObjectName(QStringLiteral("LedDisplayPostep"));
    LedDisplayPostep->setMinimumHeight(40);
    uklad->addWidget(LedDisplayPostep);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    ButtonArchiwizuj = new QPushButton(QStringLiteral("Archiwizuj"), this);
    ButtonArchiwizuj->setObjectName(QStringLiteral("ButtonArchiwizuj"));
    ButtonWyjdz = new QPushButton(QStringLiteral("Zamknij"), this);
    ButtonWyjdz->setObjectName(QStringLiteral("ButtonWyjdz"));
    przyciski->addWidget(ButtonArchiwizuj);
    przyciski->addWidget(ButtonWyjdz);
    uklad->addLayout(przyciski);

    // Every change of the folder text refreshes the label, so the label holds the name the next
    // run starts from.
    connect(EditArchiwizacja, &QLineEdit::textChanged, this, &TArchiwizacjaForm::ZmianaKatalogu);
    // A folder of only spaces counts as none and stops the run with a message.
    connect(ButtonArchiwizuj, &QPushButton::clicked, this, [this] {
        if (EditArchiwizacja->text().trimmed().isEmpty())
            TKomunikat::Informacja(this, BrakKatalogu);
        else
            WykonajArchiwizacje();
    });
    connect(ButtonWyjdz, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_archiwizator, &TArchiwizator::Postep, LedDisplayPostep, &LedDisplay::setText);
    // Undoes what WykonajArchiwizacje set on a successful start: one restoreOverrideCursor matches
    // its one setOverrideCursor, and the button becomes usable again. The reason argument is
    // ignored here. A message box appears on failure, or on success only when the message is not
    // empty (the server kept the file out of reach).
    connect(&m_archiwizator, &TArchiwizator::Zakonczono, this, [this](bool ok, const QString &komunikat, const QString &) {
        LedDisplayPostep->setText(TArchiwizator::LedKoniec);
        QApplication::restoreOverrideCursor();
        ButtonArchiwizuj->setEnabled(true);
        if (!ok || !komunikat.isEmpty())
            TKomunikat::Informacja(this, komunikat);
        emit Zakonczono(ok);
    });
}

void TArchiwizacjaForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const QString plik = TAppHelper::DajSciezkeUstawien();
    EditArchiwizacja->setText(TGlobalnyHelper::ReadAllIniFilePath(plik, Sekcja, QStringLiteral("sciezka"), QString()));
    bool liczba = false;
    // With a stored "0" or " 0 " (trimmed), toInt gives 0 and the box is cleared. A missing key
    // falls back to "1", which ticks the box.
    const int zipuj = TGlobalnyHelper::ReadAllIniFilePath(plik, Sekcja, QStringLiteral("zipuj"), QStringLiteral("1")).trimmed().toInt(&liczba);
    // A value that is not a number leaves the option on, as the default is.
    CheckBoxPakuj->setChecked(!liczba || zipuj != 0);
    // setText emits textChanged only when the text really changes, so the label is refreshed here
    // explicitly either way.
    ZmianaKatalogu();
}

void TArchiwizacjaForm::ZmianaKatalogu()
{
    const QString katalog = TGlobalnyHelper::ZakonczKatalog(EditArchiwizacja->text());
    LabelNazwaArchiwum->setText(katalog + TAppHelper::GenerujNazwePlikuArchiwizacji());
}

void TArchiwizacjaForm::WykonajArchiwizacje()
{
    if (m_archiwizator.Trwa())
        return; // one backup at a time
    // The backup settings are built from a TUstawieniaSql made for this run, not for the dialog's
    // lifetime.
    const TUstawieniaSql ustawienia;
    // Another run of this window gets a name of its own, shown in the label.
    const QString nazwa = TArchiwizator::WolnaNazwa(LabelNazwaArchiwum->text(), EditArchiwizacja->text(), m_uzyte,
                                                    QDateTime::currentDateTime());
    // The label is updated before the start, so it names the files this run writes.
    LabelNazwaArchiwum->setText(nazwa);
    const fbdb::BackupSettings s = TArchiwizator::UstawieniaKopii(ustawienia, nazwa + QStringLiteral(".archiw"));
    // A refused start leaves the button, the cursor and m_uzyte untouched, so the Zakonczono slot
    // has nothing to undo.
    if (!m_archiwizator.Uruchom(s, CheckBoxPakuj->isChecked(), nazwa))
        return;
    // The name is recorded only after the start. WolnaNazwa then avoids it on a later run even if
    // no file of that name exists on disk yet.
    m_uzyte << nazwa;
    // A second click would only meet the busy service.
    ButtonArchiwizuj->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

// Saves the settings on every way the dialog closes, because accept, reject and the close button
// all end here.
void TArchiwizacjaForm::done(int r)
{
    const QString plik = TAppHelper::DajSciezkeUstawien();
    try {
        TGlobalnyHelper::WriteAllIniFilePath(plik, Sekcja, QStringLiteral("sciezka"), EditArchiwizacja->text());
        TGlobalnyHelper::WriteAllIniFilePath(plik, Sekcja, QStringLiteral("zipuj"),
                                             CheckBoxPakuj->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const std::exception &) {
        // The choices are remembered when the file can be written.
    }
    // The base done is called after saving, whether or not the write succeeded.
    QDialog::done(r);
}
