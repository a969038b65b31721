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

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Sterowanie : public QObject
{
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isWindow())
            return false;
        const QByteArray klasa = w->metaObject()->className();
        QPointer<QWidget> okno(w);
        if (klasa == "TLogowanieForm") {
            std::printf("logowanie\n");
            std::fflush(stdout);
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
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(zainstaluj)
