#include "documents/URachunekHelper.h"

#include "core/UBlad.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

constexpr auto Pol = Money::Rounding::HalfAwayFromZero;
constexpr std::int64_t Grosz = Money::One / 100; // 0.01 as a raw amount

// A raw count of ten-thousandths as an amount; beyond the range, the bill's text.
Money kwota(__int128 surowa)
{
    if (surowa > std::numeric_limits<std::int64_t>::max() || surowa < std::numeric_limits<std::int64_t>::min())
        throw TBlad(TRachunekHelper::BladKwoty);
    return Money::fromRaw(static_cast<std::int64_t>(surowa));
}

// a × b rounded once to the grosz. Both have four decimals, so the exact
// product has eight and a grosz is 10^6 of its units.
Money iloczynDoGrosza(Money a, Money b)
{
    const __int128 grosze = Money::divRound(static_cast<__int128>(a.raw()) * b.raw(), 1000000, Pol);
    return kwota(grosze * Grosz);
}

Money suma(Money a, Money b)
{
    try {
        return a + b;
    } catch (const std::overflow_error &) {
        throw TBlad(TRachunekHelper::BladKwoty);
    }
}

Money roznica(Money a, Money b)
{
    try {
        return a - b;
    } catch (const std::overflow_error &) {
        throw TBlad(TRachunekHelper::BladKwoty);
    }
}

// The rate in force: none for a rate of 0 or below.
std::int64_t stawka(Money r)
{
    return r.raw() > 0 ? r.raw() : 0;
}

} // namespace

TKwotyRachunku TRachunekHelper::OdCenyNetto(Money AIlosc, Money ACenaNetto, Money AStawka)
{
    const std::int64_t r = stawka(AStawka);
    TKwotyRachunku k;
    k.CenaNetto = ACenaNetto;
    k.CenaBrutto = kwota(Money::divRound(static_cast<__int128>(ACenaNetto.raw()) * (Money::One + r), Money::One, Pol));
    k.WartoscNetto = iloczynDoGrosza(AIlosc, ACenaNetto);
    k.WartoscVat = iloczynDoGrosza(k.WartoscNetto, Money::fromRaw(r));
    k.WartoscBrutto = suma(k.WartoscNetto, k.WartoscVat);
    return k;
}

TKwotyRachunku TRachunekHelper::OdCenyBrutto(Money AIlosc, Money ACenaBrutto, Money AStawka)
{
    const std::int64_t r = stawka(AStawka);
    TKwotyRachunku k;
    k.CenaBrutto = ACenaBrutto;
    k.CenaNetto = kwota(Money::divRound(static_cast<__int128>(ACenaBrutto.raw()) * Money::One, Money::One + r, Pol));
    k.WartoscBrutto = iloczynDoGrosza(AIlosc, ACenaBrutto);
    // gross × r / (1 + r) in raw units is gross.raw × r.raw / (One + r.raw);
    // a grosz is 100 of them.
    const __int128 grosze = Money::divRound(static_cast<__int128>(k.WartoscBrutto.raw()) * r,
                                            static_cast<__int128>(Money::One + r) * Grosz, Pol);
    k.WartoscVat = kwota(grosze * Grosz);
    k.WartoscNetto = roznica(k.WartoscBrutto, k.WartoscVat);
    return k;
}

Money TRachunekHelper::WartoscNetto(Money AWartoscBrutto, Money AWartoscVat)
{
    return roznica(AWartoscBrutto, AWartoscVat);
}

Money TRachunekHelper::VatDoOdliczenia(Money AWartoscVat, Money AUdzial)
{
    return iloczynDoGrosza(AWartoscVat, AUdzial);
}

Money TRachunekHelper::KosztPit(Money AWartoscBrutto, Money AWartoscVat, Money AUdzial)
{
    return roznica(AWartoscBrutto, VatDoOdliczenia(AWartoscVat, AUdzial));
}

Money TRachunekHelper::UdzialOdliczenia(qint64 AProcent)
{
    if (AProcent > 100)
        throw TBlad(BladProcentuOdliczenia);
    return AProcent <= 0 ? Money() : Money::fromRaw(AProcent * (Money::One / 100));
}

qint64 TRachunekHelper::ProcentOdliczenia(Money AUdzial)
{
    // A share has four decimals; a whole percent is 100 of its units.
    return static_cast<qint64>(Money::divRound(AUdzial.raw(), Money::One / 100, Pol));
}
