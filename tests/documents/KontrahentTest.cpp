#include "tests/documents/RachunekFixture.h"

#include "core/UWersjaBazyHelper.h"

using namespace Qt::StringLiterals;

namespace {

class Kontrahenci : public RachunekTestBase
{
protected:
    bool istnieje(int id) { return ile(u"SELECT COUNT(*) FROM kontrahent WHERE firma_id = %1"_s.arg(id)) == 1; }
    int kontrahentRachunku(int id)
    {
        return ile(u"SELECT rach_kontrahent_id FROM rachunek WHERE rach_id = %1"_s.arg(id));
    }
    TKontrahentKontroler kth;
};

TEST_F(Kontrahenci, AContractorThatBillsNameIsNotDeleted)
{
    const int orlen = kontrahent(u"Orlen"_s);
    const int bp = kontrahent(u"BP"_s);
    TRachunek r = rachunek(pojazd(u"KR 1"_s), QDate(2018, 3, 1), u"FV 1"_s);
    r.KontrahentId = orlen;
    ASSERT_TRUE(rach.Aktualizuj(&baza, &r));

    EXPECT_EQ(trs::test::errorText([&] { kth.Usun(&baza, orlen); }), TKontroler::BladUsuwania.toStdString());
    EXPECT_TRUE(istnieje(orlen));
    EXPECT_EQ(kontrahentRachunku(r.Id), orlen);

    // The bill names another contractor now: the first is free, the second used.
    r.KontrahentId = bp;
    ASSERT_TRUE(rach.Aktualizuj(&baza, &r));
    EXPECT_EQ(trs::test::errorText([&] { kth.Usun(&baza, bp); }), TKontroler::BladUsuwania.toStdString());
    EXPECT_TRUE(kth.Usun(&baza, orlen));
    EXPECT_FALSE(istnieje(orlen));

    // Once the bill is gone, so may be its contractor.
    ASSERT_TRUE(rach.Usun(&baza, r.Id));
    EXPECT_TRUE(kth.Usun(&baza, bp));
    EXPECT_FALSE(istnieje(bp));

    // A bill cannot name a contractor that is not there; 0 names none.
    r.Id = 0;
    r.KontrahentId = bp;
    EXPECT_THROW(rach.Dodaj(&baza, &r), TBlad);
    r.KontrahentId = 0;
    EXPECT_GT(rach.Dodaj(&baza, &r), 0);
}

// Bills stored before the link existed get it when the keys are made again;
// a bill naming a contractor that is gone does not stop that.
TEST_F(Kontrahenci, BillsStoredBeforeTheLinkGetItAtTheUpgrade)
{
    wykonaj(u"DROP TRIGGER AIUD_RACHUNEK_KONTRAHENT"_s);
    wykonaj(u"DROP TABLE powiazanie_kontrahent"_s);
    const int orlen = kontrahent(u"Orlen"_s);
    const int sam = pojazd(u"KR 1"_s);
    for (int id : {orlen, orlen + 100})
        trs::test::insertRow(c(), u"rachunek"_s, {{u"rach_pojazd_id"_s, sam}, {u"rach_kontrahent_id"_s, id}});

    wykonaj(u"UPDATE wersjabazy SET wer_numer_aktualny = 19"_s);
    ASSERT_EQ(trs::test::errorText([&] { TWersjaBazyHelper().SprawdzWersjeBazy(&baza); }), std::string());
    EXPECT_EQ(TWersjaBazyHelper::OdczytajWersje(&baza), TWersjaBazyHelper::WersjaProgramu);

    EXPECT_EQ(trs::test::errorText([&] { kth.Usun(&baza, orlen); }), TKontroler::BladUsuwania.toStdString());
    EXPECT_EQ(ile(u"SELECT COUNT(*) FROM rachunek WHERE rach_kontrahent_id = %1"_s.arg(orlen + 100)), 1);
}

// Firm 1's list never shows firm 11's contractors; text lists start with "Nie wybrano".
TEST_F(Kontrahenci, ListsHoldTheContractorsOfTheirFirmOnly)
{
    const int inna = QString::number(firma).prepend(u'1').toInt();
    const int nasz = kontrahent(u"Orlen"_s);
    const int cudzy = kontrahent(u"BP"_s, inna);
    ASSERT_EQ(kth.OpisRejestru().FiltrFirmaId, &TFiltrFirma::FirmaId); // the windows' filter

    for (const auto &[f, id, nazwa] : {std::tuple{firma, nasz, u"Orlen"_s}, std::tuple{inna, cudzy, u"BP"_s}}) {
        TFiltrFirma filtr;
        filtr.Rodzaj = u"1"_s;
        filtr.FirmaId = QString::number(f);
        TListaTekstow teksty;
        QList<TFirma> obiekty;
        ASSERT_TRUE(kth.PobierzListe(&baza, &filtr, &teksty, &obiekty));
        ASSERT_EQ(obiekty.size(), 1) << f;
        EXPECT_EQ(obiekty.front().Id, id);
        EXPECT_EQ(teksty.Teksty(), (QStringList{TListaTekstow::NieWybrano, nazwa}));
        EXPECT_EQ(teksty.front().Id, 0);
    }

    // A firm without contractors still offers "Nie wybrano".
    TFiltrFirma pusty;
    pusty.Rodzaj = u"1"_s;
    pusty.FirmaId = u"999"_s;
    TListaTekstow teksty;
    ASSERT_TRUE(kth.PobierzListe(&baza, &pusty, &teksty));
    EXPECT_EQ(teksty.Teksty(), QStringList{TListaTekstow::NieWybrano});
}

} // namespace
