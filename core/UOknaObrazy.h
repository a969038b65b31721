#pragma once

#include <QColor>
#include <QPixmap>

// The program's own pictures: its emblem and the side menu's toggle.
namespace TOknaObrazy {
QPixmap ObrazProgramu(int rozmiar);
// Three lines in `kolor`, on a transparent ground.
QPixmap Hamburger(int rozmiar, const QColor &kolor);
} // namespace TOknaObrazy
