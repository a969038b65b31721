#pragma once

// The program's version, major.minor.release.build; keep it equal to the
// VERSION of the top-level CMake project.
inline constexpr char WersjaProgramu[] = "2018.1.0.3";
