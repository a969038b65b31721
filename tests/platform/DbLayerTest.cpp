#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace fbdb;

namespace {

trs::test::DatabaseTemplate &dbTemplate()
{
    static trs::test::DatabaseTemplate t(QStringLiteral("db"), [](Connection &c) {
        ScriptRunner(c).run(QStringLiteral(
            "CREATE TABLE osoba (id INTEGER NOT NULL PRIMARY KEY, nazwa VARCHAR(20) NOT NULL UNIQUE,"
            " kwota DECIMAL(18,4), kiedy TIMESTAMP, dzien DATE, opis BLOB SUB_TYPE TEXT, stala CHAR(5));"
            "CREATE GENERATOR gen_osoba_id;"
            "SET TERM ^ ;"
            "CREATE TRIGGER osoba_bi FOR osoba ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
            "  IF (NEW.id IS NULL OR NEW.id = 0) THEN NEW.id = GEN_ID(gen_osoba_id, 1); END^"
            "SET TERM ; ^"
            "CREATE TABLE wpis (id INTEGER NOT NULL PRIMARY KEY, osoba_id INTEGER REFERENCES osoba(id));"));
    });
    return t;
}

class DbLayer : public ::testing::Test
{
protected:
    void SetUp() override { conn.open(trs::test::embeddedSettings(dbTemplate().copy())); }
    Connection conn;

    int insert(const QString &name, Money amount = Money())
    {
        Transaction tr(conn);
        Statement s(conn, QStringLiteral("INSERT INTO osoba (nazwa, kwota) VALUES (:nazwa, :kwota) RETURNING id"));
        s.setText(u"nazwa", name);
        s.setMoney(u"kwota", amount);
        s.execute(tr);
        tr.commit();
        return s.returned(u"RET_ID").toInt();
    }
    Dataset query(const QString &sql)
    {
        Dataset ds;
        Transaction tr(conn, Transaction::Mode::Read);
        Statement(conn, sql).fetchAll(tr, ds);
        return ds;
    }
};

TEST_F(DbLayer, InsertReturningAndFetch)
{
    const int a = insert(QStringLiteral("Żółć"), Money::fromRaw(12345678));
    const int b = insert(QStringLiteral("b"));
    EXPECT_EQ(b, a + 1);
    Dataset ds = query(QStringLiteral("SELECT id, nazwa, kwota FROM osoba ORDER BY id"));
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.asString(0, u"NAZWA"), QStringLiteral("Żółć"));
    EXPECT_EQ(ds.asMoney(0, u"kwota"), Money::fromRaw(12345678));
}

} // namespace
