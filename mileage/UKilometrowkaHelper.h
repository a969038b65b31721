#pragma once

#include "core/UListaTekstow.h"
#include "mileage/UKilometrowkaModel.h"
#include "platform/money/Money.h"

#include <QString>

// The arithmetic and the rules of one trip that the entry dialog applies
// while the user types: kilometres from the odometer readings and back,
// the value from kilometres and rate, the purpose from the typed text.
// Stateless; amounts never pass through floating point. A result beyond
// the range of an amount raises a TBlad with a Polish text.
class TKilometrowkaHelper
{
public:
    TKilometrowkaHelper() = delete;

    // Kilometres × rate, exact, rounded once to two decimals, halves away
    // from zero: 25 km at 0.5214 → 13.04, 120 km at 0.8358 → 100.30.
    static Money ObliczWartosc(Money AKilometry, Money AStawka);
    // Stop − start (negative when the stop is below the start).
    static Money ObliczKilometry(Money ALicznikStart, Money ALicznikStop);
    // Start + kilometres.
    static Money ObliczLicznikStop(Money ALicznikStart, Money AKilometry);

    // The purpose of the entry from the purpose combo's text and items
    // (keys attached, "Nie wybrano" with key 0 among them): a text equal to
    // an item's, trimmed and in any letter case, takes that item's key and
    // no text of its own; any other text is kept, trimmed, as the entry's
    // own text with key 0; an empty text leaves both empty.
    static void UstawCelWyjazdu(TKilometrowka &AKilometrowka, const QString &ATekst, const TListaTekstow &APozycje);

    static inline const QString BladWartosci =
        QStringLiteral("Wartość przejazdu jest zbyt duża. Sprawdź ilość kilometrów i stawkę.");
    static inline const QString BladKilometrow =
        QStringLiteral("Ilość kilometrów jest zbyt duża. Sprawdź stany licznika.");
    static inline const QString BladLicznika =
        QStringLiteral("Stan licznika jest zbyt duży. Sprawdź ilość kilometrów.");
};
