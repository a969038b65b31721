// A test process of the fixtures' own, which the tests of the fixtures start, kill and run as another user.
//   trs_test_proces folder   prints "folder <its temporary folder>", with a file and a database in it
//                            which it holds open (the database engine loaded, as in a test), then
//                            "folder <a folder others may reach>", with a file in it, and waits for a
//                            line on its input; then prints "koniec" and ends with 0. Before, it
//                            prints "flagi 1" when it made files of each folder immutable and
//                            append-only (chattr +i, +a), as a test of root's may leave them, else
//                            "flagi 0"
//   trs_test_proces szablon  takes a copy of a template database of its build tree (made when missing)
//                            and prints "kopia <path>"; ends with 0, or prints the error and ends with 1

#include "platform/db/FbApi.h"
#include "tests/fixtures/Files.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    const std::string tryb = argc == 2 ? argv[1] : "";
    try {
        if (tryb == "folder") {
            const QString folder = trs::test::tempRoot();
            QFile plik(folder + QStringLiteral("/plik"));
            if (!plik.open(QIODevice::WriteOnly) || plik.write(QByteArray(4096, 'x')) != 4096)
                throw std::runtime_error("cannot write " + plik.fileName().toStdString());
            plik.close();
            const auto baza = trs::test::embeddedSettings(folder + QStringLiteral("/baza.fdb"));
            fbdb::Connection::createDatabase(baza);
            fbdb::Connection polaczenie;
            polaczenie.open(baza);
            const QString dostepny = trs::test::reachableTempDir(QStringLiteral("dostepny"));
            QFile plikDostepny(dostepny + QStringLiteral("/plik"));
            if (!plikDostepny.open(QIODevice::WriteOnly) || plikDostepny.write("x") != 1)
                throw std::runtime_error("cannot write " + plikDostepny.fileName().toStdString());
            plikDostepny.close();
            bool flagi = true;
            for (const QString &f : {folder, dostepny}) {
                const QString dopisywany = f + QStringLiteral("/dopisywany");
                flagi = QDir().mkdir(dopisywany) && QFile(dopisywany + QStringLiteral("/plik")).open(QIODevice::WriteOnly)
                        && QFile(f + QStringLiteral("/niezmienny")).open(QIODevice::WriteOnly)
                        && trs::test::setImmutable(f + QStringLiteral("/niezmienny"), true)
                        && trs::test::setAppendOnly(dopisywany + QStringLiteral("/plik"), true)
                        && trs::test::setAppendOnly(dopisywany, true) && flagi;
            }
            std::printf("flagi %d\nfolder %s\nfolder %s\n", flagi ? 1 : 0, qPrintable(folder), qPrintable(dostepny));
            std::fflush(stdout);
            std::string linia;
            std::getline(std::cin, linia);
            std::printf("koniec\n");
            std::fflush(stdout);
            polaczenie.close();
            fbdb::FbApi::shutdownAll();
            return 0;
        }
        if (tryb == "szablon") {
            trs::test::DatabaseTemplate szablon(QStringLiteral("proba"));
            std::printf("kopia %s\n", qPrintable(szablon.copy()));
            fbdb::FbApi::shutdownAll();
            return 0;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s folder|szablon\n", argv[0]);
    return 2;
}
