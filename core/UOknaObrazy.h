#pragma once

#include <QPixmap>

// The program's own pictures: its emblem and the side menu's toggle.
namespace TOknaObrazy {
QPixmap ObrazProgramu(int rozmiar);
QPixmap Hamburger(int rozmiar);
} // namespace TOknaObrazy
