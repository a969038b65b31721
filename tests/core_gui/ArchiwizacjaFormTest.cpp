#include "tests/core_gui/ShellFixture.h"

#include "core/UArchiwizacjaForm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using ArchiwizacjaOkno = trs::test::ShellTest;

// A second "Archiwizuj" in the same window writes a backup of its own, under
// the name its label then shows; the first backup stays as it was.
TEST_F(ArchiwizacjaOkno, ASecondRunInTheSameWindowKeepsTheFirstBackup)
{
    const QString katalog = trs::test::newTempDir(QStringLiteral("kopie"));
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
    pliki.sort();
    EXPECT_EQ(QDir(katalog).entryList(QDir::Files, QDir::Name).join(u' ').toStdString(), pliki.join(u' ').toStdString());
    EXPECT_EQ(QFileInfo(katalog + u'/' + pierwszy).lastModified(), pierwszyZapis);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
}

} // namespace
