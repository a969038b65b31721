// Loaded into the real program with LD_PRELOAD by the program's own tests: it
// does at the start what a user would, then says so on stdout.
//  1. The login dialog: prints "logowanie", then logs in with the name it
//     proposes and an empty password (Admin of a new database). With
//     TRS_STEROWANIE_LOGOWANIE=czekaj it leaves the dialog open instead, with
//     TRS_STEROWANIE_LOGOWANIE=anuluj it presses "Anuluj".
//  2. The main window, once its event loop runs: prints "glowne", opens the
//     mileage list and presses its "Dodaj".
//  3. The entry dialog: types a description and prints "gotowe". The program
//     now has a list window open and a modal dialog holding unsaved input.
// A message box on the way is printed ("komunikat: " and its text) and closed.
// With TRS_STEROWANIE_PRACA=1 it also prints what shows the program at work:
// the start window each time it is shown ("okno startowe: " and its text);
// at each creation of a database's draft (the moment a creation or an
// upgrade works on the database, the event loop standing still) the start
// window's text, whether that text was painted, and the cursor ("praca: ");
// and the cursor after each of the lines above ("kursor: ").
// With TRS_STEROWANIE_SYGNALY=1 it prints, after "logowanie", the files
// (program or library) whose functions handle SIGINT and SIGTERM then
// ("sygnaly: <SIGINT's> <SIGTERM's>"). With TRS_STEROWANIE_SYGNAL_PRZY_STARCIE
// set to a signal's number it raises that signal while the application
// object is being made.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

bool pokazujPrace()
{
    static const bool tak = qgetenv("TRS_STEROWANIE_PRACA") == "1";
    return tak;
}

// The start window while it is shown, else null.
QWidget *oknoStartowe()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("OknoStartowe") && w->isVisible())
            return w;
    return nullptr;
}

void wypiszKursor()
{
    const QCursor *k = QGuiApplication::overrideCursor();
    std::printf("kursor: %s\n", !k ? "zwykły" : k->shape() == Qt::WaitCursor ? "oczekiwanie" : "inny");
    std::fflush(stdout);
}

// The file holding the function that handles `sygnal` now, by its name.
QByteArray wlascicielObslugi(int sygnal)
{
    struct sigaction a = {};
    ::sigaction(sygnal, nullptr, &a);
    if (a.sa_handler == SIG_DFL || a.sa_handler == SIG_IGN)
        return a.sa_handler == SIG_DFL ? "domyslna" : "ignorowany";
    Dl_info info = {};
    const void *funkcja = (a.sa_flags & SA_SIGINFO) ? reinterpret_cast<const void *>(a.sa_sigaction)
                                                    : reinterpret_cast<const void *>(a.sa_handler);
    if (!::dladdr(funkcja, &info) || !info.dli_fname)
        return "nieznany";
    return QFileInfo(QFile::decodeName(info.dli_fname)).fileName().toUtf8();
}

// The text the start window's line had when it was last painted.
QString &namalowanyTekst()
{
    static QString t;
    return t;
}

class Sterowanie : public QObject
{
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("LabelPraca"))
            if (auto *l = qobject_cast<QLabel *>(o))
                namalowanyTekst() = l->text();
        if (e->type() != QEvent::Show)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isWindow())
            return false;
        const QByteArray klasa = w->metaObject()->className();
        if (w->objectName() == QLatin1String("OknoStartowe")) {
            if (pokazujPrace()) {
                const auto *l = w->findChild<QLabel *>(QStringLiteral("LabelPraca"));
                std::printf("okno startowe: %s\n", l ? l->text().toUtf8().constData() : "");
                std::fflush(stdout);
            }
            return false;
        }
        QPointer<QWidget> okno(w);
        if (klasa == "TLogowanieForm") {
            std::printf("logowanie\n");
            std::fflush(stdout);
            if (pokazujPrace())
                wypiszKursor();
            if (qgetenv("TRS_STEROWANIE_SYGNALY") == "1") {
                std::printf("sygnaly: %s %s\n", wlascicielObslugi(SIGINT).constData(), wlascicielObslugi(SIGTERM).constData());
                std::fflush(stdout);
            }
            const QByteArray logowanie = qgetenv("TRS_STEROWANIE_LOGOWANIE");
            if (logowanie == "czekaj")
                return false;
            const QString przycisk = logowanie == "anuluj" ? QStringLiteral("ButtonAnuluj") : QStringLiteral("ButtonLoguj");
            pozniej([okno, przycisk] {
                if (auto *b = okno ? okno->findChild<QAbstractButton *>(przycisk) : nullptr)
                    b->click();
            });
        } else if (w->objectName() == QLatin1String("MainForm") && !m_glowne) {
            m_glowne = true;
            pozniej([okno] {
                if (!okno)
                    return;
                std::printf("glowne\n");
                std::fflush(stdout);
                if (pokazujPrace())
                    wypiszKursor();
                if (auto *a = okno->findChild<QAction *>(QStringLiteral("ActionPokazKilometrowka")))
                    a->trigger();
                if (auto *b = okno->findChild<QAbstractButton *>(QStringLiteral("ButtonDodaj")))
                    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            });
        } else if (auto *pudelko = qobject_cast<QMessageBox *>(w)) {
            QPointer<QMessageBox> p(pudelko);
            pozniej([p] {
                if (!p)
                    return;
                std::printf("komunikat: %s\n", p->text().toUtf8().constData());
                std::fflush(stdout);
                if (pokazujPrace())
                    wypiszKursor();
                p->reject();
            });
        } else if (klasa == "TKilometrowkaForm" && !m_dialog) {
            m_dialog = true;
            pozniej([okno] {
                if (auto *pole = okno ? okno->findChild<QLineEdit *>(QStringLiteral("EditOpis")) : nullptr)
                    pole->setText(QStringLiteral("Niezapisany opis"));
                std::printf("gotowe\n");
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    template<class F>
    void pozniej(F f)
    {
        QTimer::singleShot(0, this, f);
    }
    bool m_glowne = false;
    bool m_dialog = false;
};

void zainstaluj()
{
    qApp->installEventFilter(new Sterowanie);
    // A signal while the application object is made (before the program's
    // own handler could be installed after it).
    if (const int sygnal = qEnvironmentVariableIntValue("TRS_STEROWANIE_SYGNAL_PRZY_STARCIE"))
        ::raise(sygnal);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(zainstaluj)

// Every folder the program makes; the draft of a database
// ("TRSDB.GDB.<pid>.<random>.tmp") made on the user-interface thread is the
// moment a creation or an upgrade works.
extern "C" int mkdir(const char *sciezka, mode_t tryb)
{
    using Mkdir = int (*)(const char *, mode_t);
    static const auto prawdziwy = reinterpret_cast<Mkdir>(::dlsym(RTLD_NEXT, "mkdir"));
    const int wynik = prawdziwy(sciezka, tryb);
    const QCoreApplication *app = QCoreApplication::instance();
    if (!pokazujPrace() || !app || QThread::currentThread() != app->thread())
        return wynik;
    static const QRegularExpression szkic(QStringLiteral("\\.GDB\\.[0-9]+\\.[0-9a-f]{8}\\.tmp$"));
    if (!szkic.match(QFile::decodeName(sciezka)).hasMatch())
        return wynik;
    const int blad = errno;
    const QWidget *okno = oknoStartowe();
    const auto *l = okno ? okno->findChild<QLabel *>(QStringLiteral("LabelPraca")) : nullptr;
    const QString tekst = l ? l->text() : QStringLiteral("(brak okna)");
    std::printf("praca: %s (%s), ", tekst.toUtf8().constData(),
                l && namalowanyTekst() == tekst ? "namalowane" : "nienamalowane");
    wypiszKursor();
    errno = blad;
    return wynik;
}
