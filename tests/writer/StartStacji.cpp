// One start of a single-station installation as the program makes it, for
// the tests that kill it: the first start's creation of the database
// (where sql.ini says so), then the login's connect, which brings the
// schema to the program's version. The data folders come from
// TRASOMAT_COMMON_APPDATA. Prints "wersja <n>" and ends with 0, or prints
// the reason on standard error and ends with 1; with PunktyZabicia loaded it
// prints "punkty <k>" too, the kill points it passed.
//   trs_test_start

#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UWersjaBazyHelper.h"
#include "platform/db/FbApi.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 1;
    TDataManager::UstawPowiadomienie([](const QString &t) { std::fprintf(stderr, "%s\n", t.toUtf8().constData()); });
    try {
        TDataManager baza;
        baza.SprawdzUtworzBazeDanych();
        if (baza.PolaczZBaza()) {
            std::printf("wersja %d\n", TWersjaBazyHelper::OdczytajWersje(&baza));
            baza.RozlaczZBaza();
            status = 0;
        }
    } catch (const TBlad &e) {
        std::fprintf(stderr, "%s\n%s\n", e.Tekst().toUtf8().constData(), e.Przyczyna().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    fbdb::FbApi::shutdownAll();
    using Licznik = long (*)();
    if (const auto punkty = reinterpret_cast<Licznik>(::dlsym(RTLD_DEFAULT, "trsPunktyZabicia")))
        std::printf("punkty %ld\n", punkty());
    std::fflush(stdout);
    return status;
}
