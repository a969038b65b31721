#include "core/UGlobalnyHelper.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// The real program (TRS_PROGRAM) at its start, driven by the library
// TRS_STEROWANIE loaded into it (tests/driver), which prints and closes any
// message box.

namespace {

// A first start whose sql.ini is a folder: it cannot be read, and the program
// stops with a message naming it and the reason, instead of starting as a new
// single-station installation with an empty database of its own.
TEST(Start, AnUnreadableSqlIniStopsTheStartAndCreatesNoDatabase)
{
    const QString wspolny = trs::test::newTempDir(QStringLiteral("appdata"));
    const QString dane = wspolny + QStringLiteral("/Tervik/Trasomat/");
    ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(dane + QStringLiteral("tmp")));
    ASSERT_TRUE(QDir().mkdir(dane + QStringLiteral("sql.ini")));
    TGlobalnyHelper::WriteAllIniFilePath(dane + QStringLiteral("ust_trasomat.ini"), QStringLiteral("internet"),
                                         QStringLiteral("serwer_aktualizacji"), QString());

    QProcess program;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    srodowisko.insert(QStringLiteral("TRASOMAT_COMMON_APPDATA"), wspolny);
    srodowisko.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TRS_STEROWANIE));
    program.setProcessEnvironment(srodowisko);
    program.start(QStringLiteral(TRS_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();

    // Until it ends, or reaches the list of a login that must not happen.
    QByteArray wyjscie;
    const QDeadlineTimer limit(180000);
    while (program.state() == QProcess::Running && !wyjscie.contains("gotowe\n") && !limit.hasExpired()) {
        program.waitForReadyRead(1000);
        wyjscie += program.readAllStandardOutput();
    }
    const bool zakonczony = program.state() == QProcess::NotRunning || program.waitForFinished(1000);
    if (!zakonczony) {
        program.kill();
        program.waitForFinished(30000);
    }
    wyjscie += program.readAllStandardOutput();
    EXPECT_TRUE(zakonczony) << wyjscie.toStdString() << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(wyjscie.toStdString(),
              QStringLiteral("komunikat: Nie można odczytać pliku %1sql.ini z ustawieniami połączenia z bazą danych: "
                             "to katalog, a nie plik.\n")
                  .arg(dane)
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(dane + QStringLiteral("data/TRSDB.GDB")));
}

} // namespace
