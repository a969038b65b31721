#pragma once

// The program's version, major.minor.release.build, from the build (the
// VERSION of the top-level CMake project).
#ifndef TRS_WERSJA
#error "TRS_WERSJA is set by the build"
#endif
inline constexpr char WersjaProgramu[] = TRS_WERSJA;
