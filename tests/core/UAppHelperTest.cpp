/*
 * Tests TAppHelper's path helpers with the common data folder redirected, through an environment
 * variable, to a fresh temporary folder; the variable is put back after each test. The tests cover
 * the data paths and the creation of their folders; paths under the program folder, which need the
 * QCoreApplication made by the test environment; grid settings file names that stay inside tmp for
 * any login; deletion of grid files, ignoring case; file removal; the backup name; and the combo
 * index lookup.
 */
#include "core/UAppHelper.h"
#include "core/UListaTekstow.h"
#include "core/UUstawieniaSql.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Points the common application-data folder at a fresh temporary folder.
class AppHelper : public testing::Test
{
protected:
    // Records whether the variable was set and what it held, so TearDown can restore it exactly or
    // unset it.
    void SetUp() override
    {
        m_hadOld = qEnvironmentVariableIsSet("TRASOMAT_COMMON_APPDATA");
        m_old = qgetenv("TRASOMAT_COMMON_APPDATA");
        m_root = trs::test::newTempDir(QStringLiteral("appdata"));
        // The value is given a trailing slash, yet GetCommonAppDataPath returns m_root without
        // one, as DataPaths expects.
        qputenv("TRASOMAT_COMMON_APPDATA", (m_root + u'/').toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_hadOld)
            qputenv("TRASOMAT_COMMON_APPDATA", m_old);
        else
            qunsetenv("TRASOMAT_COMMON_APPDATA");
    }

    // A failed ASSERT here only ends this helper, not the test.
    static void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    QString m_root;

private:
    bool m_hadOld = false;
    QByteArray m_old;
};

TEST_F(AppHelper, DataPaths)
{
    const QString data = m_root + QStringLiteral("/Tervik/Trasomat/");
    EXPECT_EQ(TAppHelper::GetCommonAppDataPath(), m_root);
    EXPECT_EQ(TAppHelper::DajSciezkeDanychProgramu(), data);
    EXPECT_EQ(TAppHelper::DajSciezkeUstawien(), data + QStringLiteral("ust_trasomat.ini"));
    EXPECT_EQ(TAppHelper::DajSciezkeUstawienSql(), data + QStringLiteral("sql.ini"));
    EXPECT_EQ(TAppHelper::DajSciezkeBazyDanych(), data + QStringLiteral("data/TRSDB.GDB"));
    EXPECT_EQ(TAppHelper::DajSciezkeTmp(), data + QStringLiteral("tmp/"));

    // Every station's folders: no data/ (a workstation keeps no database).
    TAppHelper::UtworzKatalogiStacji();
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("tmp")).isDir());
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("data")));
    // A station that makes its database.
    TAppHelper::UtworzKatalogiDanych();
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("data")).isDir());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("tmp")).isDir());
}

TEST_F(AppHelper, ProgramPaths)
{
    const QString program = QCoreApplication::applicationDirPath() + u'/';
    ASSERT_NE(program, QStringLiteral("/")) << "needs the QCoreApplication of the test environment";
    EXPECT_EQ(TAppHelper::DajSciezkeProgramu(), program);
    EXPECT_EQ(TAppHelper::DajSciezkeRaportow(QStringLiteral("a.fr3")), program + QStringLiteral("rpt/a.fr3"));
    EXPECT_EQ(TAppHelper::DajSciezkeSkrtyptu(QStringLiteral("keys_start.sql")),
              program + QStringLiteral("sql/keys_start.sql"));

    TUstawieniaSql ustawienia;
    // Server kinds "0" and "2" give the client library in the program folder. Kind "1" gives the
    // one under dll/32.
    for (const char *rodzaj : {"0", "2"}) {
        ustawienia.RodzajSerwera = QString::fromLatin1(rodzaj);
        EXPECT_EQ(TAppHelper::DajSciezkeKlientaBazy(ustawienia), program + QStringLiteral("libfbclient.so"));
    }
    ustawienia.RodzajSerwera = QStringLiteral("1");
    EXPECT_EQ(TAppHelper::DajSciezkeKlientaBazy(ustawienia), program + QStringLiteral("dll/32/libfbclient.so"));
}

TEST_F(AppHelper, GridFileStaysInTmp)
{
    const QString tmp = TAppHelper::DajSciezkeTmp();
    // The name is login, form and grid joined by underscores, with ".tmp". Non-ASCII letters and a
    // single dot stay as they are.
    EXPECT_EQ(TAppHelper::GridFile(QStringLiteral("Admin"), QStringLiteral("TKilometrowkiForm"), QStringLiteral("Grid")),
              tmp + QStringLiteral("Admin_TKilometrowkiForm_Grid.tmp"));
    EXPECT_EQ(TAppHelper::GridFile(QStringLiteral("Łukasz.K"), QStringLiteral("F"), QStringLiteral("G")),
              tmp + QStringLiteral("Łukasz.K_F_G.tmp"));

    const QString hostile[] = {
        QStringLiteral("../../etc/x"), QStringLiteral(".."), QStringLiteral("..\\..\\x"), QStringLiteral("/etc/passwd"),
        QStringLiteral("a\nb"), QString::fromUtf16(u"a\0b", 3), QStringLiteral("...."),
    };
    // Each value goes into each of the three positions in turn. The file must start with tmp and
    // have no separator, "..", NUL or newline in its name, and cleanPath must not move it out of
    // tmp.
    for (const QString &login : hostile) {
        SCOPED_TRACE(login.toStdString());
        for (int part = 0; part < 3; ++part) {
            QString p[3] = {QStringLiteral("L"), QStringLiteral("F"), QStringLiteral("G")};
            p[part] = login;
            const QString file = TAppHelper::GridFile(p[0], p[1], p[2]);
            ASSERT_TRUE(file.startsWith(tmp));
            const QString name = file.mid(tmp.size());
            EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))
                         || name.contains(QChar(0)) || name.contains(u'\n'))
                << name.toStdString();
            EXPECT_EQ(QDir::cleanPath(file).section(u'/', 0, -2) + u'/', tmp);
        }
    }
}

TEST_F(AppHelper, KasujPlikUstawienGridaIgnoresCase)
{
    const QString tmp = TAppHelper::DajSciezkeTmp();
    // Returns true even when the tmp folder does not exist yet.
    EXPECT_TRUE(TAppHelper::KasujPlikUstawienGrida(QStringLiteral("X"))); // no tmp folder yet

    TAppHelper::UtworzKatalogiDanych();
    const QString gone[] = {QStringLiteral("Admin_TKilometrowkiForm_Grid.tmp"),
                            QStringLiteral("jan_tkilometrowkiform_grid.tmp"), QStringLiteral(".x_TKilometrowkiForm_G.tmp")};
    const QString kept[] = {QStringLiteral("Admin_TRachunkiForm_Grid.tmp"), QStringLiteral("TKilometrowkiForm_dir")};
    for (const QString &f : gone)
        touch(tmp + f);
    touch(tmp + kept[0]);
    QDir().mkpath(tmp + kept[1]);

    // An empty pattern returns true and deletes nothing.
    EXPECT_TRUE(TAppHelper::KasujPlikUstawienGrida(QString()));
    EXPECT_TRUE(QFile::exists(tmp + gone[0])) << "an empty pattern deletes nothing";

    // Files whose names contain the pattern in any case are deleted. A file for another form
    // stays, and so does a folder whose name holds the pattern.
    EXPECT_TRUE(TAppHelper::KasujPlikUstawienGrida(QStringLiteral("TKILOMETROWKIFORM")));
    for (const QString &f : gone)
        EXPECT_FALSE(QFile::exists(tmp + f)) << f.toStdString();
    for (const QString &f : kept)
        EXPECT_TRUE(QFileInfo::exists(tmp + f)) << f.toStdString();
}

TEST_F(AppHelper, UsunPlik)
{
    const QString file = m_root + QStringLiteral("/a.zip");
    touch(file);
    EXPECT_TRUE(TAppHelper::UsunPlik(file));
    EXPECT_FALSE(QFile::exists(file));
    // Removing a file that is already gone still returns true.
    EXPECT_TRUE(TAppHelper::UsunPlik(file));
}

TEST(AppHelperNoFolder, BackupNameAndComboIndex)
{
    // The name is date and time as yyyyMMdd_HHmmss. Without an argument it uses the current time,
    // so only the shape is checked.
    EXPECT_EQ(TAppHelper::GenerujNazwePlikuArchiwizacji(QDateTime(QDate(2019, 1, 3), QTime(9, 5, 7))),
              QStringLiteral("20190103_090507"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$"))
                    .match(TAppHelper::GenerujNazwePlikuArchiwizacji())
                    .hasMatch());

    TListaTekstow lista;
    lista.Dodaj(TListaTekstow::NieWybrano, 0);
    lista.Dodaj(QStringLiteral("A"), 5);
    lista.Dodaj(QStringLiteral("B"), 7);
    lista.Dodaj(QStringLiteral("C"), 5);
    // Returns the first position holding the key: 5 gives 1, not 3. A missing key gives -1.
    EXPECT_EQ(TAppHelper::UstawIndexComboBoxId(lista, 0), 0);
    EXPECT_EQ(TAppHelper::UstawIndexComboBoxId(lista, 5), 1);
    EXPECT_EQ(TAppHelper::UstawIndexComboBoxId(lista, 9), -1);
}

} // namespace
