#include "tests/core_gui/ShellFixture.h"

#include "core/UArchiwizacjaForm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using ArchiwizacjaOkno = trs::test::ShellTest;

// A second "Archiwizuj" in the same window writes a backup of its own, under
// the name its label then shows; the first backup stays as it was. The window
// remembers the names it used: a server writes the backup on its own disk,
// where this station may not see it, so the first backup's name is not free
// when its file cannot be seen (here it is moved away between the runs).
TEST_F(ArchiwizacjaOkno, ASecondRunInTheSameWindowKeepsTheFirstBackup)
{
    for (const bool pierwszyZnika : {false, true}) {
        SCOPED_TRACE(pierwszyZnika ? "the first backup out of sight" : "the first backup in the folder");
        const QString katalog = trs::test::newTempDir(QStringLiteral("kopie"));
        const QString gdzieIndziej = trs::test::newTempDir(QStringLiteral("serwer"));
        TArchiwizacjaForm okno;
        okno.show();
        okno.EditArchiwizacja->setText(katalog);
        okno.CheckBoxPakuj->setChecked(false);
        QStringList pliki;
        QList<bool> wyniki;
        QDateTime pierwszyZapis;
        // The second click comes at once, from the first run's end, as a quick user's would.
        QObject::connect(&okno, &TArchiwizacjaForm::Zakonczono, &okno, [&](bool ok) {
            wyniki << ok;
            pliki << QFileInfo(okno.LabelNazwaArchiwum->text()).fileName() + QStringLiteral(".archiw");
            if (wyniki.size() == 1) {
                pierwszyZapis = QFileInfo(katalog + u'/' + pliki.front()).lastModified();
                if (pierwszyZnika) {
                    EXPECT_TRUE(QFile::rename(katalog + u'/' + pliki.front(), gdzieIndziej + u'/' + pliki.front()));
                }
                QTest::mouseClick(okno.ButtonArchiwizuj, Qt::LeftButton);
            }
        });
        QTest::mouseClick(okno.ButtonArchiwizuj, Qt::LeftButton);
        // A click that starts no run leaves the button enabled: no need to wait for a second end then.
        (void)QTest::qWaitFor(
            [&] { return wyniki.size() == 2 || (wyniki.size() == 1 && okno.ButtonArchiwizuj->isEnabled()); }, 60000);
        ASSERT_EQ(wyniki.size(), 2) << "the second click started no run";
        EXPECT_EQ(wyniki, (QList<bool>{true, true})) << komunikaty.join(u'|').toStdString();
        const QString pierwszy = pliki.front();
        EXPECT_NE(pliki[0].toStdString(), pliki[1].toStdString());
        if (pierwszyZnika)
            pliki.removeFirst();
        pliki.sort();
        EXPECT_EQ(QDir(katalog).entryList(QDir::Files, QDir::Name).join(u' ').toStdString(),
                  pliki.join(u' ').toStdString());
        EXPECT_EQ(QFileInfo((pierwszyZnika ? gdzieIndziej : katalog) + u'/' + pierwszy).lastModified(), pierwszyZapis);
    }
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
}

} // namespace
