#pragma once

#include <QApplication>

// The program's application object: an exception that reaches the event
// loop is shown in a message box and the program goes on.
class TAplikacja : public QApplication
{
public:
    TAplikacja(int &argc, char **argv);
    bool notify(QObject *odbiorca, QEvent *zdarzenie) override;

    // Qt's own dialogs speak Polish (Tak/Nie, print preview).
    void ZaladujTlumaczenia();
    // The text shown for an exception that reached the event loop.
    static void PokazBlad(const QString &tekst);
};
