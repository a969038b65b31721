#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class TMainForm;

// SIGTERM (a user's kill, the end of a desktop session) and SIGINT (Ctrl+C in
// the terminal) end the program as closing its main window does: open menus
// and dialogs are cancelled, the innermost first, so nothing half entered is
// saved; the child windows close as each does by itself (their grid layouts
// saved); then the main window closes, the event loop ends with status 0 and
// main() goes on as after a close (the database closed, the engine shut down).
//
// The signal handler only writes to a pipe; the work runs in the event loop.
// The database client library is kept from these signals (its own shutdown
// on them is refused), so the connections stay usable until the program
// closes them itself. While the
// program waits on the database the event loop stands still; a second signal
// then ends the process at once with the signal's default action. One signal
// that came while the login waited so ends the program once the login is
// over, before the main window runs (main() asks Konczy()).
// One instance, made right after the application object; the signals are
// caught from the first moment of main() (PrzechwytujSygnaly).
class TZakonczenieNaSygnal : public QObject
{
public:
    // Catches SIGTERM and SIGINT from now on, before the application object
    // exists (making it takes a while: the display, fonts, translations): a
    // signal meanwhile waits for the event loop like any other. Idempotent.
    static void PrzechwytujSygnaly();
    TZakonczenieNaSygnal();
    ~TZakonczenieNaSygnal() override;

    // The window whose closing ends the run.
    void UstawOknoGlowne(TMainForm *AOkno) { m_okno = AOkno; }
    // True once a signal asked the program to end, also one that came while
    // no event loop turned (the start waiting on the database) and that the
    // loop has not taken yet.
    bool Konczy();

private:
    void Sygnal();
    // Empties the pipe; true when it held a request.
    static bool OdbierzSygnal();
    // One round: cancels the innermost open menu or dialog and comes back
    // once its own event loop has returned; with none left, closes the main
    // window (which closes its child windows first) and ends the event loop.
    void Zakoncz();

    QSocketNotifier *m_powiadamiacz = nullptr;
    QPointer<TMainForm> m_okno;
    bool m_konczy = false;
    int m_rundy = 0;
};
