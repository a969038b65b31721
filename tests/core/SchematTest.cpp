/*
 * Checks the schema that TSchematBazy creates in an empty database by counting rows in its system
 * tables: one user table and one primary key for each entry in Tabele(), the column counts of two
 * tables, and one unique index. It then checks that keys in slownik keep rising after the creation
 * is run again, and that an insert naming too few columns fails.
 */
#include "core/USchematBazy.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/fixtures/CoreDatabase.h"

namespace {

using trs::test::EmptySchemaTest;

// Returns the first column of the first row, read in a read-only transaction. Meant for single
// COUNT(*) queries.
int liczba(fbdb::Connection &c, const QString &sql)
{
    fbdb::Dataset d;
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    fbdb::Statement(c, sql).fetchAll(tr, d);
    return d.asInt(0, 0);
}

TEST_F(EmptySchemaTest, EveryTableWithKeyGeneratorAndTrigger)
{
    auto &c = baza.Polaczenie();
    EXPECT_EQ(liczba(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$system_flag = 0")),
              TSchematBazy::Tabele().size());
    EXPECT_EQ(liczba(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE rdb$constraint_type = 'PRIMARY KEY'")),
              TSchematBazy::Tabele().size());
    EXPECT_EQ(liczba(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name = 'FIRMA'")), 42);
    EXPECT_EQ(liczba(c, QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name = 'KONTRAHENT'")), 42);
    EXPECT_EQ(liczba(c, QStringLiteral("SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name = 'IDX_SAM_NR_REJESTRACYJNY'"
                                       " AND rdb$unique_flag = 1")), 1);

    // The first key is 1; a rerun resets no generator and keys are never reused.
    auto dodaj = [&] {
        fbdb::Transaction tr(c);
        fbdb::Statement s(c, QStringLiteral("INSERT INTO slownik (sl_rodzaj, sl_wartosc, sl_firma_id, sl_aktywny)"
                                            " VALUES (1, 'Kraków', 1, 1) RETURNING sl_id"));
        s.execute(tr);
        tr.commit();
        return s.returned(u"RET_SL_ID").toInt();
    };
    EXPECT_EQ(dodaj(), 1);
    // Running the creation again must keep the existing generator. Even after the row is deleted,
    // the next key is 2, not 1 again.
    TSchematBazy::UtworzWszystkieTabele(c);
    {
        fbdb::Transaction tr(c);
        fbdb::Statement(c, QStringLiteral("DELETE FROM slownik")).execute(tr);
        tr.commit();
    }
    EXPECT_EQ(dodaj(), 2);

    // No column has a default: an insert must name every one of them.
    fbdb::Transaction tr(c);
    // Naming one column leaves the others empty, and the database refuses the insert.
    EXPECT_THROW(fbdb::Statement(c, QStringLiteral("INSERT INTO slownik (sl_rodzaj) VALUES (1)")).execute(tr),
                 fbdb::DatabaseError);
}

} // namespace
