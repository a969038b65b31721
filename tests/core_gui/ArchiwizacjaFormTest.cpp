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
    QSignalSpy koniec(&okno, &TArchiwizacjaForm::Zakonczono);
    QStringList pliki;
    QDateTime pierwszyZapis;
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(okno.ButtonArchiwizuj, Qt::LeftButton);
        ASSERT_TRUE(koniec.wait(60000));
        ASSERT_TRUE(koniec.takeFirst().front().toBool()) << komunikaty.join(u'|').toStdString();
        pliki << QFileInfo(okno.LabelNazwaArchiwum->text()).fileName() + QStringLiteral(".archiw");
        if (i == 0)
            pierwszyZapis = QFileInfo(katalog + u'/' + pliki.front()).lastModified();
    }
    const QString pierwszy = pliki.front();
    EXPECT_NE(pliki[0].toStdString(), pliki[1].toStdString());
    pliki.sort();
    EXPECT_EQ(QDir(katalog).entryList(QDir::Files, QDir::Name).join(u' ').toStdString(), pliki.join(u' ').toStdString());
    EXPECT_EQ(QFileInfo(katalog + u'/' + pierwszy).lastModified(), pierwszyZapis);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
}

} // namespace
