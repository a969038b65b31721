#include "app/UZakonczenieNaSygnal.h"

#include "core/UMainForm.h"

#include "platform/db/FbApi.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The pipe from the signal handler to the event loop; it stays open for the
// whole process, as a handler may still run while the program ends.
int rura[2] = {-1, -1};

// Async-signal-safe: one byte into a non-blocking pipe (a full pipe already holds a request).
void powiadom()
{
    const int zachowany = errno;
    const char bajt = 1;
    [[maybe_unused]] const ssize_t n = ::write(rura[1], &bajt, 1);
    errno = zachowany;
}

// The signals received so far, counted in the handler itself (the client
// library's shutdown callback passes the first one on too).
std::atomic<int> sygnaly{0};
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

// The first signal asks the event loop to end the program. A second one
// comes when the first has not ended it (the program waits on the
// database and the loop stands still): it ends the process at once with
// the signal's default action, as a kill does; the database rolls back
// what was not committed. Async-signal-safe; it works the same when the
// client library's handler, which keeps this one in its chain, runs it.
void obsluzSygnal(int numer)
{
    if (sygnaly.fetch_add(1) == 0) {
        powiadom();
        return;
    }
    struct sigaction domyslna = {};
    domyslna.sa_handler = SIG_DFL;
    sigemptyset(&domyslna.sa_mask);
    ::sigaction(numer, &domyslna, nullptr);
    // A handler runs with its signal blocked; unblocked, the signal raised
    // below takes effect before raise() returns.
    sigset_t zestaw;
    sigemptyset(&zestaw);
    sigaddset(&zestaw, numer);
    ::pthread_sigmask(SIG_UNBLOCK, &zestaw, nullptr);
    ::raise(numer);
}

// Rounds after which the run ends even if a window will not close.
constexpr int MaksRund = 100;

} // namespace

void TZakonczenieNaSygnal::PrzechwytujSygnaly()
{
    if (rura[0] >= 0)
        return;
    if (::pipe2(rura, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Nie można przygotować obsługi sygnałów zakończenia programu.");
    struct sigaction akcja = {};
    akcja.sa_handler = obsluzSygnal;
    sigemptyset(&akcja.sa_mask);
    akcja.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &akcja, nullptr);
    sigaction(SIGINT, &akcja, nullptr);
}

TZakonczenieNaSygnal::TZakonczenieNaSygnal()
{
    PrzechwytujSygnaly();
    // A signal taken before is in the pipe already: the loop takes it.
    m_powiadamiacz = new QSocketNotifier(rura[0], QSocketNotifier::Read, this);
    connect(m_powiadamiacz, &QSocketNotifier::activated, this, &TZakonczenieNaSygnal::Sygnal);
    // The client library catches both signals too once it is used; it is
    // kept from them (and what it would do on its own is refused).
    fbdb::FbApi::refuseShutdownOnSignal(powiadom);
}

TZakonczenieNaSygnal::~TZakonczenieNaSygnal()
{
    // From here on a first signal only reaches the pipe, which nobody reads:
    // the program is ending already.
    delete m_powiadamiacz;
    m_powiadamiacz = nullptr;
}

bool TZakonczenieNaSygnal::OdbierzSygnal()
{
    char bufor[64];
    bool odebrany = false;
    while (::read(rura[0], bufor, sizeof bufor) > 0)
        odebrany = true;
    return odebrany;
}

bool TZakonczenieNaSygnal::Konczy()
{
    if (OdbierzSygnal())
        m_konczy = true;
    return m_konczy;
}

void TZakonczenieNaSygnal::Sygnal()
{
    OdbierzSygnal();
    if (m_konczy)
        return;
    m_konczy = true;
    Zakoncz();
}

void TZakonczenieNaSygnal::Zakoncz()
{
    if (++m_rundy <= MaksRund) {
        QWidget *otwarte = QApplication::activePopupWidget();
        if (!otwarte)
            otwarte = QApplication::activeModalWidget();
        // The next round runs once the loop below the cancelled window's exec() turns again.
        const auto nastepnaRunda = [this] { QTimer::singleShot(0, this, &TZakonczenieNaSygnal::Zakoncz); };
        if (otwarte) {
            nastepnaRunda();
            if (auto *dialog = qobject_cast<QDialog *>(otwarte))
                dialog->reject();
            else
                otwarte->close();
            return;
        }
        // As by the user: the main window closes its child windows first; a
        // question one of them asks is cancelled by the next round.
        if (m_okno && m_okno->isVisible()) {
            nastepnaRunda();
            m_okno->close();
            return;
        }
    }
    QCoreApplication::exit(0);
}
