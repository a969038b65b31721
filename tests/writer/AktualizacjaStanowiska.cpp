// One station's connect to a database through the loopback server: opens the
// connection, prints "gotowy", waits for a line on its input and then brings
// the schema up to date as a login does. Prints "wersja <n>" and ends with 0,
// or prints the error and ends with 1. Two of these started together are the
// two-station upgrade test. The station's lock time-out and how long it waits
// for another station's step (both in seconds) may be shortened.
//   trs_test_aktualizacja <database> [<lock time-out> <wait limit>]

#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UWersjaBazyHelper.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <database> [<lock time-out> <wait limit>]\n", argv[0]);
        return 2;
    }
    try {
        TDataManager baza;
        TWersjaBazyHelper wersja;
        if (argc == 4) {
            baza.Polaczenie().setLockTimeoutSeconds(std::atoi(argv[2]));
            wersja.CzasOczekiwania = std::atoi(argv[3]);
        }
        baza.Polaczenie().open(trs::test::serverSettings(QString::fromLocal8Bit(argv[1])));
        std::printf("gotowy\n");
        std::fflush(stdout);
        std::string linia;
        std::getline(std::cin, linia);
        wersja.SprawdzWersjeBazy(&baza);
        std::printf("wersja %d\n", TWersjaBazyHelper::OdczytajWersje(&baza));
        std::fflush(stdout);
        return 0;
    } catch (const TBlad &e) {
        std::fprintf(stderr, "%s\n%s\n", e.Tekst().toUtf8().constData(), e.Przyczyna().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
