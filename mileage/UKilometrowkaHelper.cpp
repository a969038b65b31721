/*
 * Does the trip arithmetic on exact fixed-point amounts and matches a typed purpose against the
 * purpose combo's items. The three money methods are independent: each turns an overflow of the
 * amount range into a TBlad carrying its own Polish message. UstawCelWyjazdu writes its result
 * straight into the trip it is given.
 */
#include "mileage/UKilometrowkaHelper.h"

#include "core/UBlad.h"

#include <limits>
#include <stdexcept>

Money TKilometrowkaHelper::ObliczWartosc(Money AKilometry, Money AStawka)
{
    // Both have four decimals, so the exact product has eight; to two
    // decimals it is divided by 10^6, rounding once.
    const __int128 iloczyn = static_cast<__int128>(AKilometry.raw()) * AStawka.raw();
    const __int128 grosze = Money::divRound(iloczyn, 1000000, Money::Rounding::HalfAwayFromZero);
    // The rounded count of hundredths goes back to the four-decimal raw scale. For 25 km at
    // 0.5214: 250000 × 5214 = 1303500000, which divided by 10^6 is 1303.5 and rounds to 1304;
    // times 100 that is raw 130400, or 13.04.
    const __int128 surowa = grosze * 100;
    if (surowa > std::numeric_limits<std::int64_t>::max() || surowa < std::numeric_limits<std::int64_t>::min())
        throw TBlad(BladWartosci);
    return Money::fromRaw(static_cast<std::int64_t>(surowa));
}

Money TKilometrowkaHelper::ObliczKilometry(Money ALicznikStart, Money ALicznikStop)
{
    // An overflow_error thrown by the Money subtraction becomes a TBlad with the kilometre
    // message, so the dialog shows a readable text.
    try {
        return ALicznikStop - ALicznikStart;
    } catch (const std::overflow_error &) {
        throw TBlad(BladKilometrow);
    }
}

Money TKilometrowkaHelper::ObliczLicznikStop(Money ALicznikStart, Money AKilometry)
{
    try {
        return ALicznikStart + AKilometry;
    } catch (const std::overflow_error &) {
        throw TBlad(BladLicznika);
    }
}

void TKilometrowkaHelper::UstawCelWyjazdu(TKilometrowka &AKilometrowka, const QString &ATekst,
                                          const TListaTekstow &APozycje)
{
    const QString tekst = ATekst.trimmed();
    // The first matching item wins, and a linked item clears any text typed earlier, so an entry
    // never holds both a key and its own text.
    for (const TElementListy &e : APozycje)
        if (e.Tekst.trimmed().compare(tekst, Qt::CaseInsensitive) == 0) {
            AKilometrowka.CelWyjazduId = e.Id;
            AKilometrowka.CelWyjazduOpis.clear();
            return;
        }
    // No item matched, so the trimmed text is kept as the trip's own purpose, linked to no item.
    AKilometrowka.CelWyjazduId = 0;
    AKilometrowka.CelWyjazduOpis = tekst;
}
