#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QUrl;
class QWidget;

// The message boxes of the windows. Every window shows its messages through
// these, so that a test can answer them without a box on the screen.
namespace TKomunikat {

enum class Rodzaj { Informacja, Ostrzezenie, Blad, Pytanie };

// Shows `tekst` under `tytul`; for a question returns true on "Tak".
bool Pokaz(QWidget *rodzic, Rodzaj rodzaj, const QString &tytul, const QString &tekst);

inline void Informacja(QWidget *r, const QString &tekst) { Pokaz(r, Rodzaj::Informacja, QStringLiteral("Trasomat"), tekst); }
inline void Ostrzezenie(QWidget *r, const QString &tytul, const QString &tekst) { Pokaz(r, Rodzaj::Ostrzezenie, tytul, tekst); }
inline void Blad(QWidget *r, const QString &tytul, const QString &tekst) { Pokaz(r, Rodzaj::Blad, tytul, tekst); }
inline bool Pytanie(QWidget *r, const QString &tekst, const QString &tytul = QStringLiteral("Pytanie"))
{
    return Pokaz(r, Rodzaj::Pytanie, tytul, tekst);
}

// Opens the address in the user's web browser; when none can open it (no
// browser, no desktop to ask), says so in a message that gives the address.
void OtworzAdres(QWidget *rodzic, const QUrl &adres);

// A test's stand-in for the boxes: gets what would be shown and answers.
using Odpowiadacz = std::function<bool(Rodzaj, const QString &tytul, const QString &tekst)>;
void UstawOdpowiadacza(Odpowiadacz f);

} // namespace TKomunikat
