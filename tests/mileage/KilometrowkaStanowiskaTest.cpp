// Two stations on one database: an entry loaded by one and changed, tagged
// or deleted by the other meanwhile is never overwritten.
#include "tests/mileage/KilometrowkaFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Both stations in this process on the embedded engine, or both through
// the loopback server (the parameter).
class KilometrowkaStanowiska : public KilometrowkaTestBase, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        KilometrowkaTestBase::SetUp();
        fbdb::ConnectionSettings s = baza.Polaczenie().settings();
        if (GetParam()) {
            TRS_REQUIRE_SERVER();
            s = trs::test::serverSettings(s.database);
            baza.Polaczenie().close();
            baza.Polaczenie().open(s);
        }
        druga.Polaczenie().open(s);
        sam = pojazd(u"KR 40210"_s);
        prac = pracownik(u"Jan"_s, u"Kowalski"_s);
        sty = okres(2018, 1);
    }

    // This station's edit of a loaded entry, stamped now.
    static void zmien(TKilometrowka &k, const QString &opis)
    {
        k.TrasaOpis = opis;
        k.DataModyfikacji = QDateTime::currentDateTime();
        k.Modyfikowal = u"Stanowisko"_s;
    }

    TDataManager druga; // the other station
    TKilometrowkaKontroler kmDrugiej;
    int sam = 0, prac = 0, sty = 0;
};

TEST_P(KilometrowkaStanowiska, AnUpdateWritesOnlyARowStillAsLoaded)
{
    struct Przypadek
    {
        const char *opis;
        std::function<void(int id)> drugaStacja;
        QString blad;              // empty: the save goes through
        const char *zapisanyOpis;  // the route description stored afterwards; null: no row
        int zapisanyZnacznik;
    };
    // The other station's edit, stamped `ms` after the stamp both read.
    const auto edycjaDrugiej = [&](qint64 ms) {
        return [this, ms](int id) {
            TKilometrowka k = wczytaj(id, &kmDrugiej, &druga);
            k.TrasaOpis = u"zmiana drugiej"_s;
            k.DataModyfikacji = k.DataModyfikacji.addMSecs(ms);
            ASSERT_TRUE(kmDrugiej.Aktualizuj(&druga, &k));
        };
    };
    const Przypadek przypadki[] = {
        {"nobody else touched it", [](int) {}, QString(), "moja zmiana", 0},
        {"the other station edited it", edycjaDrugiej(60000), TKilometrowkaKontroler::BladZmienionyRekord,
         "zmiana drugiej", 0},
        // Its stamp half a second after the one read here: a match within a
        // second would take it for the row as read.
        {"the other station edited it half a second after our read", edycjaDrugiej(500),
         TKilometrowkaKontroler::BladZmienionyRekord, "zmiana drugiej", 0},
        {"the other station tagged it", [&](int id) { ASSERT_TRUE(kmDrugiej.AktualizujZnacznik(&druga, 4, id)); },
         TKilometrowkaKontroler::BladZmienionyRekord, "przed zmianą", 4},
        {"the other station deleted it", [&](int id) { ASSERT_TRUE(kmDrugiej.Usun(&druga, id)); },
         TKontroler::BladBrakRekordu, nullptr, 0},
    };
    for (const Przypadek &p : przypadki) {
        const int id = wpis(sam, prac, sty, QDate(2018, 1, 10), 40210, 40245, u"przed zmianą"_s).Id;
        TKilometrowka moja = wczytaj(id);
        p.drugaStacja(id);
        zmien(moja, u"moja zmiana"_s);
        EXPECT_EQ(trs::test::errorText([&] { km.Aktualizuj(&baza, &moja); }), p.blad.toStdString()) << p.opis;

        if (!p.zapisanyOpis) {
            EXPECT_FALSE(istnieje(id)) << p.opis << ": the save added the entry again";
            continue;
        }
        const TKilometrowka zapisana = wczytaj(id);
        EXPECT_EQ(zapisana.TrasaOpis.toStdString(), p.zapisanyOpis) << p.opis;
        EXPECT_EQ(zapisana.Znacznik, p.zapisanyZnacznik) << p.opis;
    }
}

TEST_P(KilometrowkaStanowiska, ASavedEntrySavesAgainAndAFinerStoredStampStillMatches)
{
    const int id = wpis(sam, prac, sty, QDate(2018, 1, 10), 40210, 40245).Id;
    // A stamp with a fraction finer than a millisecond, as another program may store it.
    {
        fbdb::Transaction tr(baza.Polaczenie());
        fbdb::Statement s(baza.Polaczenie(), u"UPDATE kilometrowka SET km_data_modyfikacji ="
                                             " TIMESTAMP '2018-01-10 10:00:00.1234' WHERE km_id = :id"_s);
        s.setInt(u"id", id);
        s.execute(tr);
        tr.commit();
    }
    TKilometrowka k = wczytaj(id);
    zmien(k, u"pierwsza"_s);
    ASSERT_TRUE(km.Aktualizuj(&baza, &k));
    zmien(k, u"druga"_s);
    k.DataModyfikacji = k.DataModyfikacji.addMSecs(5);
    ASSERT_TRUE(km.Aktualizuj(&baza, &k));
    EXPECT_EQ(wczytaj(id).TrasaOpis, u"druga"_s);

    // The other station, holding the first version, is refused.
    TKilometrowka stara = wczytaj(id, &kmDrugiej, &druga);
    zmien(k, u"trzecia"_s);
    k.DataModyfikacji = k.DataModyfikacji.addSecs(1);
    ASSERT_TRUE(km.Aktualizuj(&baza, &k));
    zmien(stara, u"nadpisanie"_s);
    EXPECT_EQ(trs::test::errorText([&] { kmDrugiej.Aktualizuj(&druga, &stara); }),
              TKilometrowkaKontroler::BladZmienionyRekord.toStdString());
    EXPECT_EQ(wczytaj(id).TrasaOpis, u"trzecia"_s);
}

TEST_P(KilometrowkaStanowiska, TaggingChangesOnlyTheTagOneRowAtATime)
{
    QList<int> klucze;
    for (int i = 0; i < 4; ++i)
        klucze << wpis(sam, prac, sty, QDate(2018, 1, 10 + i), 40210 + 10 * i, 40220 + 10 * i,
                       QString::number(i)).Id;
    const TKilometrowka przed = wczytaj(klucze[0]);

    ASSERT_TRUE(km.AktualizujZnacznik(&baza, 7, klucze[0]));
    TKilometrowka po = wczytaj(klucze[0]);
    EXPECT_EQ(po.Znacznik, 7);
    po.Znacznik = przed.Znacznik;
    po.WczytanyZnacznik = przed.WczytanyZnacznik;
    // Everything else, the modification stamp included, as it was.
    EXPECT_EQ(po.DataModyfikacji, przed.DataModyfikacji);
    EXPECT_EQ(po.Modyfikowal, przed.Modyfikowal);
    EXPECT_EQ(po.TrasaOpis, przed.TrasaOpis);
    EXPECT_EQ(po.TrasaLicznikStop, przed.TrasaLicznikStop);
    ASSERT_TRUE(km.AktualizujZnacznik(&baza, 0, klucze[0])); // "Brak"
    EXPECT_EQ(wczytaj(klucze[0]).Znacznik, 0);

    // A row deleted by the other station stops the run there; the rows
    // before it stay tagged, each committed on its own.
    ASSERT_TRUE(kmDrugiej.Usun(&druga, klucze[2]));
    EXPECT_EQ(trs::test::errorText([&] { km.AktualizujZnaczniki(&baza, 5, klucze); }),
              TKontroler::BladBrakRekordu.toStdString());
    EXPECT_EQ(wczytaj(klucze[0]).Znacznik, 5);
    EXPECT_EQ(wczytaj(klucze[1]).Znacznik, 5);
    EXPECT_EQ(wczytaj(klucze[3]).Znacznik, 0);
    EXPECT_EQ(km.AktualizujZnaczniki(&baza, 0, {klucze[0], klucze[1], klucze[3]}), 3);
    for (int id : {klucze[0], klucze[1], klucze[3]})
        EXPECT_EQ(wczytaj(id).Znacznik, 0);
}

INSTANTIATE_TEST_SUITE_P(, KilometrowkaStanowiska, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Serwer" : "Wbudowana"; });

} // namespace
