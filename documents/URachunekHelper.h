#pragma once

#include "platform/money/Money.h"

#include <QString>

// The amounts of one bill as an invoice has them: unit prices with four
// decimals, the bill's net, VAT and gross amounts to the grosz.
struct TKwotyRachunku
{
    Money CenaNetto;
    Money CenaBrutto;
    Money WartoscNetto;
    Money WartoscVat;
    Money WartoscBrutto;
};

// The arithmetic of a bill that the bill dialog applies while the user
// types, and the one definition of its amounts that every place showing or
// summing a bill keeps to. Stateless and exact: nothing passes through
// floating point, and every rounding is stated (halves away from zero, as
// invoices round). A rate is a fraction (0.23); a rate of 0 or below, or no
// rate, means no VAT. A result beyond the range of an amount raises a TBlad
// with BladKwoty.
class TRachunekHelper
{
public:
    TRachunekHelper() = delete;

    // From the net unit price c: net = q × c and VAT = net × r, each rounded
    // once to the grosz; gross = net + VAT; the gross unit price c × (1 + r)
    // to four decimals. 79.42 × 4.32 at 0.23: net 343.09, VAT 78.91, gross 422.00.
    static TKwotyRachunku OdCenyNetto(Money AIlosc, Money ACenaNetto, Money AStawka);
    // From the gross unit price c: gross = q × c and VAT = gross × r / (1 + r),
    // each rounded once to the grosz; net = gross − VAT; the net unit price
    // c / (1 + r) to four decimals. 5.00 at 0.23: VAT 0.93, net 4.07.
    static TKwotyRachunku OdCenyBrutto(Money AIlosc, Money ACenaBrutto, Money AStawka);

    // Net amount of a bill: gross − VAT.
    static Money WartoscNetto(Money AWartoscBrutto, Money AWartoscVat);
    // Deductible VAT: VAT × share (0.5 for 50 %), rounded to the grosz.
    static Money VatDoOdliczenia(Money AWartoscVat, Money AUdzial);
    // The bill's cost for the PIT statement: gross − deductible VAT.
    static Money KosztPit(Money AWartoscBrutto, Money AWartoscVat, Money AUdzial);

    // The share stored for a whole percentage: 50 → 0.5; 0 or below → 0.
    // Above 100 is refused: TBlad BladProcentuOdliczenia.
    static Money UdzialOdliczenia(qint64 AProcent);
    // The whole percentage shown for a share: 0.5 → 50 (halves away from zero).
    static qint64 ProcentOdliczenia(Money AUdzial);

    // The largest quantity, unit price and amount a bill takes, of either
    // sign: 999 999 999,99; and the largest odometer reading, 99 999 999.
    static constexpr Money MaksKwota = Money::fromRaw(99'999'999'999 * (Money::One / 100));
    static constexpr qint64 MaksStanLicznika = 99'999'999;
    static bool KwotaWZakresie(Money AKwota) { return AKwota >= -MaksKwota && AKwota <= MaksKwota; }

    static inline const QString BladKwoty =
        QStringLiteral("Kwota rachunku jest zbyt duża. Sprawdź ilość i cenę.");
    static inline const QString BladProcentuOdliczenia =
        QStringLiteral("Procent odliczenia VAT nie może być większy niż 100.");
};
