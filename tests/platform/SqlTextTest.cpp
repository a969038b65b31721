/*
 * Tests two helpers over SQL text. translateNamedParameters replaces :name markers with ? and
 * returns the names uppercased, one per occurrence, in order. splitScript cuts a script into
 * statements without their terminators. Colons and semicolons inside quoted strings, double-quoted
 * identifiers, q'{…}' literals and comments are left alone by both.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using fbdb::splitScript;
using fbdb::translateNamedParameters;

// A repeated name is listed each time it occurs, so every ? has its name. A LIKE, NOT LIKE or
// STARTING WITH operand becomes CAST(? AS VARCHAR(8191)). Names may hold _ and $, and the colon in
// '10:20' is ignored.
TEST(NamedParameters, TranslatesOutsideLiteralsAndComments)
{
    struct Case
    {
        const char *sql;
        const char *translated;
        QStringList names;
    };
    const Case cases[] = {
        {"SELECT * FROM t WHERE a = :a AND b = :B", "SELECT * FROM t WHERE a = ? AND b = ?", {"A", "B"}},
        {"UPDATE t SET x = :x WHERE x <> :X OR y = :x", "UPDATE t SET x = ? WHERE x <> ? OR y = ?", {"X", "X", "X"}},
        {"SELECT ':nie' FROM t WHERE a = :tak", "SELECT ':nie' FROM t WHERE a = ?", {"TAK"}},
        {"SELECT 'it''s :x' FROM t WHERE a=:a", "SELECT 'it''s :x' FROM t WHERE a=?", {"A"}},
        {"SELECT \"kol:umna\" FROM t -- :komentarz\nWHERE a=:a_1", "SELECT \"kol:umna\" FROM t -- :komentarz\nWHERE a=?", {"A_1"}},
        {"SELECT /* :x */ 1 FROM t WHERE d = :d$", "SELECT /* :x */ 1 FROM t WHERE d = ?", {"D$"}},
        {"SELECT q'{a :b}' FROM t WHERE c=:c", "SELECT q'{a :b}' FROM t WHERE c=?", {"C"}},
        {"SELECT 1 FROM t WHERE a LIKE :a OR b NOT LIKE :b OR c STARTING WITH :c OR d = :d",
         "SELECT 1 FROM t WHERE a LIKE CAST(? AS VARCHAR(8191)) OR b NOT LIKE CAST(? AS VARCHAR(8191))"
         " OR c STARTING WITH CAST(? AS VARCHAR(8191)) OR d = ?",
         {"A", "B", "C", "D"}},
        {"SELECT CAST(x AS TIME) FROM t WHERE '10:20' = :t", "SELECT CAST(x AS TIME) FROM t WHERE '10:20' = ?", {"T"}},
    };
    for (const Case &c : cases) {
        const auto t = translateNamedParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.sql, QString::fromUtf8(c.translated)) << c.sql;
        EXPECT_EQ(t.names, c.names) << c.sql;
    }
}

// SET TERM changes the terminator for the trigger and back again, and the SET TERM lines do not
// appear among the seven pieces. The procedure keeps its inner semicolons, even the one after
// DECLARE VARIABLE, and CASE…END does not close its body early. The EXECUTE BLOCK body also stays
// whole.
TEST(ScriptSplitting, TerminatorsBodiesAndComments)
{
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE a (x VARCHAR(10) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO a VALUES ('x;y');\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER a_bi FOR a BEFORE INSERT AS BEGIN NEW.x = 'a'; END^\n"
        "SET TERM ; ^\n"
        "CREATE OR ALTER PROCEDURE p RETURNS (r INTEGER) AS\n"
        "DECLARE VARIABLE v INTEGER;\n"
        "BEGIN v = CASE WHEN 1=1 THEN 1 ELSE 0 END; IF (v = 1) THEN BEGIN r = 1; END SUSPEND; END;\n"
        "EXECUTE BLOCK AS BEGIN INSERT INTO a VALUES ('b'); END;\n"
        "ALTER TRIGGER a_bi INACTIVE;\n"
        "COMMIT;");
    const QStringList s = splitScript(script);
    // Joining the pieces with | lines shows where the cuts fell when the count is wrong.
    ASSERT_EQ(s.size(), 7) << s.join(QStringLiteral("\n|\n")).toStdString();
    EXPECT_TRUE(s[0].endsWith(QStringLiteral("DEFAULT ';')")));
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("VALUES ('x;y')")));
    EXPECT_TRUE(s[2].startsWith(QStringLiteral("CREATE TRIGGER")) && s[2].endsWith(QStringLiteral("END")));
    EXPECT_TRUE(s[3].startsWith(QStringLiteral("CREATE OR ALTER PROCEDURE")) && s[3].endsWith(QStringLiteral("SUSPEND; END")));
    EXPECT_TRUE(s[4].startsWith(QStringLiteral("EXECUTE BLOCK")) && s[4].endsWith(QStringLiteral("END")));
    EXPECT_EQ(s[5], QStringLiteral("ALTER TRIGGER a_bi INACTIVE"));
    EXPECT_EQ(s[6], QStringLiteral("COMMIT"));
}

TEST(ScriptSplitting, EmptyAndCommentOnlyPiecesAreDropped)
{
    // Blank pieces and comment-only pieces are dropped, while a final statement with no terminator
    // is still returned.
    EXPECT_TRUE(splitScript(QStringLiteral(" ; -- x\n ; /* y */")).isEmpty());
    EXPECT_EQ(splitScript(QStringLiteral("SELECT 1 FROM rdb$database")).size(), 1);
}
