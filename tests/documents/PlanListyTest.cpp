#include "documents/URachunekKontroler.h"
#include "mileage/UKilometrowkaKontroler.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

#include <gtest/gtest.h>

namespace {

using trs::test::UpgradedDatabaseTest;

// What the trip and bill lists choose besides the working firm: a period or
// a range of dates, and optionally a vehicle, a driver or (trips) a tag.
struct Wariant
{
    const char *opis;
    bool wgDaty;
    bool pojazd, pracownik, znacznik;
};
const Wariant Warianty[] = {
    {"period", false, false, false, false},
    {"period, vehicle", false, true, false, false},
    {"period, driver", false, false, true, false},
    {"period, vehicle and driver", false, true, true, false},
    {"period, tag", false, false, false, true},
    {"dates", true, false, false, false},
    {"dates, vehicle", true, true, false, false},
    {"dates, driver", true, false, true, false},
    {"dates, vehicle and driver", true, true, true, false},
    {"dates, tag", true, false, false, true},
};

// Fills a list filter as the list windows do.
template<class Filtr>
void ustaw(const Wariant &w, Filtr &f, QDateTime Filtr::*od, QDateTime Filtr::*do_)
{
    f.FirmaId = QStringLiteral("1");
    if (w.wgDaty) {
        f.*od = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        f.*do_ = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    } else {
        f.OkresId = QStringLiteral("7");
    }
    if (w.pojazd)
        f.PojazdId = QStringLiteral("2");
    if (w.pracownik)
        f.PracownikId = QStringLiteral("3");
}

// The plan the engine makes for the SELECT the controller has just run.
template<class Kontroler>
QString plan(Kontroler &k, TDataManager &baza)
{
    fbdb::Transaction tr(baza.Polaczenie(), fbdb::Transaction::Mode::Read);
    return k.Kwerenda().params().plan(tr);
}

// The list SELECTs of trips and bills find a firm's rows of a period or of a
// range of dates through the index of that mode, never by reading the whole table.
TEST_F(UpgradedDatabaseTest, TheTripAndBillListsReadThroughAnIndex)
{
    for (const Wariant &w : Warianty) {
        SCOPED_TRACE(w.opis);
        TKilometrowkaKontroler km;
        TFiltrKilometrowka fk;
        ustaw(w, fk, &TFiltrKilometrowka::DataWyjazduOd, &TFiltrKilometrowka::DataWyjazduDo);
        if (w.znacznik)
            fk.Znacznik = QStringLiteral("4");
        ASSERT_TRUE(km.PobierzListe(&baza, &fk));
        const QString planKm = plan(km, baza);
        EXPECT_FALSE(planKm.contains(QStringLiteral("KM NATURAL"))) << planKm.toStdString();
        EXPECT_TRUE(planKm.contains(w.wgDaty ? QStringLiteral("IDX_KM_FIRMA_DATA") : QStringLiteral("IDX_KM_FIRMA_OKRES")))
            << planKm.toStdString();

        if (w.znacznik)
            continue; // bills have no tags
        TRachunekKontroler rach;
        TFiltrRachunek fr;
        ustaw(w, fr, &TFiltrRachunek::DataRachunkuOd, &TFiltrRachunek::DataRachunkuDo);
        ASSERT_TRUE(rach.PobierzListe(&baza, &fr));
        const QString planRach = plan(rach, baza);
        EXPECT_FALSE(planRach.contains(QStringLiteral("RACH NATURAL"))) << planRach.toStdString();
        EXPECT_TRUE(planRach.contains(w.wgDaty ? QStringLiteral("IDX_RACH_FIRMA_DATA") : QStringLiteral("IDX_RACH_FIRMA_OKRES")))
            << planRach.toStdString();
    }
}

} // namespace
