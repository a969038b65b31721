/*
 * Runs the login dialog: a banner, the login and password fields, and the "Wejdź" and "Anuluj"
 * buttons. Each time the dialog is shown, it fills the login from the settings INI and puts the
 * focus on the password. keyPressEvent maps Enter, Ctrl+Enter and Escape. Zaloguj connects to the
 * database and sets the database and default firm in DataWspolne before it checks the credentials.
 * On success it hands the user over, fills the firm's periods, accepts the dialog and shows the
 * parent window. Every close, accepted or not, goes through done, which stores the typed login.
 */
#include "core/ULogowanieForm.h"
#include "core/UAppHelper.h"
#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaObrazy.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString SekcjaFormatek = QStringLiteral("formatki");
const QString KluczLoginu = QStringLiteral("logowanieuser");
} // namespace

TLogowanieForm::TLogowanieForm(TDataManager *ABaza, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_baza(ABaza)
{
    setWindowTitle(QStringLiteral("Trasomat"));
    // The width of 569 matches the banner requested below.
    setFixedSize(569, 340);
    auto *uklad = new QVBoxLayout(this);
    // Zero side and top margins let the banner reach the dialog's edges.
    uklad->setContentsMargins(0, 0, 0, 12);
    auto *obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("Image1"));
    obraz->setPixmap(TOknaObrazy::Baner(569, 150));
    uklad->addWidget(obraz);

    auto *pola = new QVBoxLayout;
    pola->setContentsMargins(60, 8, 60, 0);
    EditNazwaUzytkownika = new QLineEdit(this);
    EditNazwaUzytkownika->setObjectName(QStringLiteral("EditNazwaUzytkownika"));
    EditNazwaUzytkownika->setPlaceholderText(QStringLiteral("Wpisz login"));
    EditNazwaUzytkownika->setToolTip(QStringLiteral("Wpisz login"));
    EditNazwaUzytkownika->setMaxLength(40);
    EditHaslo = new QLineEdit(this);
    EditHaslo->setObjectName(QStringLiteral("EditHaslo"));
    EditHaslo->setPlaceholderText(QStringLiteral("Wpisz hasło"));
    EditHaslo->setToolTip(QStringLiteral("Wpisz hasło"));
    EditHaslo->setEchoMode(QLineEdit::Password);
    auto *uwaga = new QLabel(QStringLiteral("Po zainstalowaniu użytkownik Admin ma puste hasło"), this);
    uwaga->setObjectName(QStringLiteral("txtPoZainstalowaniu"));
    uwaga->setStyleSheet(QStringLiteral("color: gray; font-style: italic;"));
    pola->addWidget(EditNazwaUzytkownika);
    pola->addWidget(EditHaslo);
    pola->addWidget(uwaga);
    uklad->addLayout(pola);
    uklad->addStretch();

    auto *przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(60, 0, 60, 0);
    ButtonLoguj = new QPushButton(QStringLiteral("Wejdź"), this);
    ButtonLoguj->setObjectName(QStringLiteral("ButtonLoguj"));
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    ButtonAnuluj->setObjectName(QStringLiteral("ButtonAnuluj"));
    for (QPushButton *b : {ButtonLoguj, ButtonAnuluj}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // With auto-default off, no button takes Enter, so keyPressEvent alone decides what Enter
        // does.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);

    connect(ButtonLoguj, &QPushButton::clicked, this, &TLogowanieForm::Zaloguj);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TLogowanieForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // This runs on every show, after the base handler, so the field is refilled from the INI and
    // replaces whatever was typed earlier; "Admin" is used when the key is missing.
    EditNazwaUzytkownika->setText(TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawien(), SekcjaFormatek,
                                                                      KluczLoginu, QStringLiteral("Admin")));
    EditHaslo->setFocus();
}

void TLogowanieForm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter logs in from any field. A plain Enter logs in from the password and moves from
    // the login to the password.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        Zaloguj();
    } else if (enter && EditHaslo->hasFocus()) {
        Zaloguj();
    } else if (enter && EditNazwaUzytkownika->hasFocus()) {
        EditHaslo->setFocus();
    } else if (e->key() == Qt::Key_Escape) {
        reject();
    } else {
        // Other keys go to QDialog and return here, so accept() below marks only the keys handled
        // above.
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TLogowanieForm::Zaloguj()
{
    if (!m_baza)
        return;
    // A failed connection shows a warning and leaves the dialog open for another try.
    if (!m_baza->PolaczZBaza()) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Ostrzeżenie"), BladPolaczenia);
        return;
    }
    // These are set before the credential check and stay set when it fails; the next attempt sets
    // them again.
    DataWspolne->UstawBaze(m_baza);
    DataWspolne->UstawFirmeDomyslna();

    // The user stays owned here until it is moved to DataWspolne; a failed check frees it.
    auto uzytkownik = std::make_unique<TUzytkownik>();
    const TWynikLogowania wynik =
        m_kontroler.SprawdzLogowanie(m_baza, EditNazwaUzytkownika->text().trimmed(), EditHaslo->text(), uzytkownik.get());
    if (!wynik.Zalogowano()) {
        // A database failure shows as an error; any other refusal shows as information, and the
        // dialog stays open.
        if (wynik.Wynik == TWynikLogowania::Rodzaj::BladBazy)
            TKomunikat::Blad(this, QStringLiteral("Trasomat"), wynik.Komunikat);
        else
            TKomunikat::Informacja(this, wynik.Komunikat);
        return;
    }
    DataWspolne->UstawZalogowanego(std::move(uzytkownik));
    // The working firm has the periods of this year and the next. Without
    // them the user can still work in the periods already there.
    try {
        DataWspolne->UzupelnijOkresyFirmy();
    } catch (const TBlad &e) {
        // The reason follows the message on its own line when there is one.
        TKomunikat::Blad(this, QStringLiteral("Trasomat"),
                         e.Przyczyna().isEmpty() ? e.Tekst() : e.Tekst() + u'\n' + e.Przyczyna());
    }
    // accept() goes through done(), which stores the login, before the parent window is shown.
    accept();
    if (parentWidget())
        parentWidget()->show();
}

void TLogowanieForm::done(int r)
{
    // Whatever the outcome, the next start proposes the login typed now.
    try {
        // The login is stored trimmed, before the base class closes the dialog.
        TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawien(), SekcjaFormatek, KluczLoginu,
                                             EditNazwaUzytkownika->text().trimmed());
    } catch (const std::exception &) {
        // A login that cannot be remembered does not stop the program.
    }
    QDialog::done(r);
}
