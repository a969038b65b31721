#pragma once

#include <QColor>
#include <QPixmap>

// The program's own pictures: its emblem and the side menu's toggle.
namespace TOknaObrazy {
QPixmap ObrazProgramu(int rozmiar);
// The program's name on a road at dusk: the banner of the login and of the start window.
QPixmap Baner(int szerokosc, int wysokosc);
// Three lines in `kolor`, on a transparent ground.
QPixmap Hamburger(int rozmiar, const QColor &kolor);
} // namespace TOknaObrazy
