/*
 * Trims by code value and upper-cases a to z only, so the results never depend on locale or
 * Unicode case tables.
 */
#include "core/UTekstHelper.h"

QString TTekstHelper::Przytnij(const QString &ATekst)
{
    qsizetype poczatek = 0;
    qsizetype koniec = ATekst.size();
    while (poczatek < koniec && ATekst.at(poczatek).unicode() <= 32)
        ++poczatek;
    // Stops at poczatek, so a text made only of blanks gives an empty result rather than a
    // negative length.
    while (koniec > poczatek && ATekst.at(koniec - 1).unicode() <= 32)
        --koniec;
    return ATekst.mid(poczatek, koniec - poczatek);
}

QString TTekstHelper::WielkieAZ(const QString &ATekst)
{
    QString wynik = ATekst;
    for (QChar &c : wynik)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return wynik;
}
