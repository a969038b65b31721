#pragma once

#include <QWidget>

class QLabel;

// The window that shows from the program's first moment that it works: the
// program's banner and a line saying what it does, over every other window,
// with the wait cursor while it is shown. It stands at the start until the
// program's first window (the login, a message) is shown, and again while
// the database is made or upgraded (TDataManager::UstawPokazPracy), when
// the event loop stands still: it is painted before the work begins.
class TOknoStartowe : public QWidget
{
public:
    TOknoStartowe();
    ~TOknoStartowe() override; // gives the cursor back

    // Shows `ATekst`, painted before it returns, and the wait cursor. User
    // input and the program's signals wait meanwhile, as they do during the
    // work that follows.
    void Pokaz(const QString &ATekst);
    // Hides the window and gives the cursor back.
    void Ukryj();

    static inline const QString TekstUruchamiania = QStringLiteral("Uruchamianie programu…");
    // Below the text of work on the database.
    static inline const QString UwagaPracy =
        QStringLiteral("Proszę czekać – to może potrwać do kilku minut.");

protected:
    bool eventFilter(QObject *AObiekt, QEvent *AZdarzenie) override;

private:
    QLabel *m_tekst;
    QLabel *m_uwaga;
    bool m_kursor = false; // the wait cursor is this window's
};
