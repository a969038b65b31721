#pragma once

#include <QString>

// The program's own text comparisons. Where letter case is ignored (passwords
// at login, the "Admin" protection, the duplicate check) only the letters a to
// z are upper-cased; every other character, Polish letters included, compares
// exactly.
class TTekstHelper
{
public:
    TTekstHelper() = delete;

    // The text without its leading and trailing characters of codes 0 to 32
    // (blanks, tabs, line ends and the other control characters).
    static QString Przytnij(const QString &ATekst);
    // The text with a-z replaced by A-Z and nothing else changed.
    static QString WielkieAZ(const QString &ATekst);
    // Equal once both sides are upper-cased for a-z only.
    static bool RowneBezWielkosciAZ(const QString &A, const QString &B) { return WielkieAZ(A) == WielkieAZ(B); }
};
