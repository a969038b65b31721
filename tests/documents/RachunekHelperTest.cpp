/*
 * Tests the bill amount helpers without a database. OdCenyNetto and OdCenyBrutto turn quantity,
 * unit price and VAT rate into both unit prices and the net, VAT and gross values. A table covers
 * rounding, zero and absent rates, large values and negative corrections, and a separate test
 * checks that an overflowing product fails with BladKwoty. The deduction helpers derive net,
 * deductible VAT and PIT cost from gross, VAT and the deductible share, and UdzialOdliczenia and
 * ProcentOdliczenia convert between a whole percent and that share.
 */
#include "documents/URachunekHelper.h"

#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

Money kw(const char *tekst)
{
    // The parse result is dereferenced unchecked, so every literal passed must be a valid amount.
    return *Money::parse(QString::fromUtf8(tekst));
}

// Selects which helper a row goes through: a typed net unit price or a typed gross one.
enum class Droga { OdNetto, OdBrutto };

// Each road of a bill: what the user types (quantity, the unit price of the
// road, the rate; none for no rate) and what the invoice shows.
TEST(RachunekKwoty, EachRoadRoundsEveryAmountOnceAsAnInvoiceDoes)
{
    struct Przypadek
    {
        Droga droga;
        const char *ilosc, *cena, *stawka;
        const char *cenaNetto, *cenaBrutto, *netto, *vat, *brutto;
    };
    // Worked example: 3 × 12.34 gross at 0.23 gives gross 37.02, net 37.02 / 1.23 = 30.0975 →
    // 30.10, and VAT 37.02 − 30.10 = 6.92. The net unit price 10.0325 keeps four decimals.
    const Przypadek przypadki[] = {
        {Droga::OdNetto, "2", "10.00", "0.23", "10", "12.30", "20.00", "4.60", "24.60"},
        {Droga::OdBrutto, "1", "100.00", "0.23", "81.3008", "100", "81.30", "18.70", "100.00"},
        {Droga::OdBrutto, "3", "12.34", "0.23", "10.0325", "12.34", "30.10", "6.92", "37.02"},
        {Droga::OdNetto, "3", "10.03", "0.23", "10.03", "12.3369", "30.09", "6.92", "37.01"},
        // VAT from the rounded net: 78.9107, where gross − net each rounded would give 78.92.
        {Droga::OdNetto, "79.42", "4.32", "0.23", "4.32", "5.3136", "343.09", "78.91", "422.00"},
        {Droga::OdBrutto, "75.83", "7.60", "0.23", "6.1789", "7.60", "468.54", "107.77", "576.31"},
        // 0.934959…: the VAT rounds once, not through 0.9350.
        {Droga::OdBrutto, "1", "5.00", "0.23", "4.065", "5", "4.07", "0.93", "5.00"},
        {Droga::OdNetto, "1", "10.00", "0", "10", "10", "10.00", "0", "10.00"},
        {Droga::OdBrutto, "1", "10.00", "0", "10", "10", "10.00", "0", "10.00"},
        {Droga::OdNetto, "2.5", "4.01", nullptr, "4.01", "4.01", "10.03", "0", "10.03"},
        {Droga::OdBrutto, "2.5", "4.01", nullptr, "4.01", "4.01", "10.03", "0", "10.03"},
        {Droga::OdBrutto, "1", "3000.00", "0.23", "2439.0244", "3000", "2439.02", "560.98", "3000.00"},
        // Beyond the old 2,147.48 limit of a net unit price worked out from a gross one.
        {Droga::OdBrutto, "2", "6150.00", "0.23", "5000", "6150", "10000.00", "2300.00", "12300.00"},
        {Droga::OdBrutto, "1", "5.00", "0.08", "4.6296", "5", "4.63", "0.37", "5.00"},
        // A correction rounds the same way below zero.
        {Droga::OdNetto, "-79.42", "4.32", "0.23", "4.32", "5.3136", "-343.09", "-78.91", "-422.00"},
        {Droga::OdBrutto, "-1", "5.00", "0.23", "4.065", "5", "-4.07", "-0.93", "-5.00"},
    };
    for (const Przypadek &p : przypadki) {
        // A null rate becomes a default Money. Those rows expect VAT 0 and gross equal to net.
        const Money stawka = p.stawka ? kw(p.stawka) : Money();
        const TKwotyRachunku k = p.droga == Droga::OdNetto
                                     ? TRachunekHelper::OdCenyNetto(kw(p.ilosc), kw(p.cena), stawka)
                                     : TRachunekHelper::OdCenyBrutto(kw(p.ilosc), kw(p.cena), stawka);
        SCOPED_TRACE(testing::Message() << p.ilosc << " × " << p.cena << (p.droga == Droga::OdNetto ? " net" : " gross")
                                        << " at " << (p.stawka ? p.stawka : "no rate"));
        EXPECT_EQ(k.CenaNetto, kw(p.cenaNetto));
        EXPECT_EQ(k.CenaBrutto, kw(p.cenaBrutto));
        EXPECT_EQ(k.WartoscNetto, kw(p.netto));
        EXPECT_EQ(k.WartoscVat, kw(p.vat));
        EXPECT_EQ(k.WartoscBrutto, kw(p.brutto));
        // Every row must satisfy net + VAT = gross exactly after rounding.
        EXPECT_EQ(k.WartoscNetto + k.WartoscVat, k.WartoscBrutto);
    }
}

TEST(RachunekKwoty, AnAmountBeyondTheRangeIsSaidInPolish)
{
    // Any price this large times a quantity of 1000 cannot fit in 64 bits, so both helpers must
    // fail with BladKwoty's text.
    const Money duza = Money::fromRaw(std::numeric_limits<std::int64_t>::max() / 2);
    // Both helpers share one signature, so they can sit in one initializer list.
    for (const auto &oblicz : {TRachunekHelper::OdCenyNetto, TRachunekHelper::OdCenyBrutto})
        EXPECT_EQ(trs::test::errorText([&] { oblicz(kw("1000"), duza, kw("0.23")); }),
                  TRachunekHelper::BladKwoty.toStdString());
}

// Net = gross − VAT; deductible VAT = VAT × share to the grosz; PIT cost = gross − deductible VAT.
TEST(RachunekOdliczenie, DeductibleVatAndPitCostFollowTheShare)
{
    struct Przypadek
    {
        const char *brutto, *vat, *udzial;
        const char *netto, *doOdliczenia, *kosztPit;
    };
    // Worked example: gross 5.00, VAT 0.93 and share 0.5 give net 4.07, deductible 0.465 → 0.47
    // and PIT cost 5.00 − 0.47 = 4.53.
    const Przypadek przypadki[] = {
        {"24.60", "4.60", "0", "20.00", "0", "24.60"},
        {"24.60", "4.60", "0.5", "20.00", "2.30", "22.30"},
        {"24.60", "4.60", "1", "20.00", "4.60", "20.00"},
        {"5.00", "0.93", "0.5", "4.07", "0.47", "4.53"},   // 0.465: the half grosz goes up
        {"-5.00", "-0.93", "0.5", "-4.07", "-0.47", "-4.53"}, // and away from zero below it
        {"422.00", "78.91", "0.5", "343.09", "39.46", "382.54"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.brutto << " gross, VAT " << p.vat << ", share " << p.udzial);
        EXPECT_EQ(TRachunekHelper::WartoscNetto(kw(p.brutto), kw(p.vat)), kw(p.netto));
        EXPECT_EQ(TRachunekHelper::VatDoOdliczenia(kw(p.vat), kw(p.udzial)), kw(p.doOdliczenia));
        EXPECT_EQ(TRachunekHelper::KosztPit(kw(p.brutto), kw(p.vat), kw(p.udzial)), kw(p.kosztPit));
    }
}

TEST(RachunekOdliczenie, AShareAboveAHundredPercentIsRefusedZeroOrBelowIsStoredAsZero)
{
    // 100 maps to share 1 and 1 to 0.01, while 0 and negative percents give 0. Only a value above
    // 100, such as 101, fails.
    const std::pair<qint64, const char *> przypadki[] = {{100, "1"}, {50, "0.5"}, {1, "0.01"}, {0, "0"}, {-20, "0"}};
    for (const auto &[procent, udzial] : przypadki)
        EXPECT_EQ(TRachunekHelper::UdzialOdliczenia(procent), kw(udzial)) << procent;
    EXPECT_EQ(trs::test::errorText([] { TRachunekHelper::UdzialOdliczenia(101); }),
              TRachunekHelper::BladProcentuOdliczenia.toStdString());

    EXPECT_EQ(TRachunekHelper::ProcentOdliczenia(kw("0.5")), 50);
    EXPECT_EQ(TRachunekHelper::ProcentOdliczenia(kw("1")), 100);
    // 0.755 is 75.5 percent, and the half goes up to 76.
    EXPECT_EQ(TRachunekHelper::ProcentOdliczenia(kw("0.755")), 76);
}

} // namespace
