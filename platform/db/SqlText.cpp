/*
 * Scans SQL text while leaving string literals, quoted names, q'…' literals and comments
 * untouched. skippable measures such spans, and both public functions copy them verbatim.
 * translateNamedParameters tracks the last two words to recognise pattern operators. splitScript
 * tracks the first words and the BEGIN/END depth to decide where a statement ends.
 */
#include "platform/db/SqlText.h"

#include <QRegularExpression>

namespace fbdb {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// q'{…}' closes with }; any other delimiter closes with itself, as in q'!…!'.
QChar closingQuote(QChar open)
{
    switch (open.unicode()) {
    case '(': return u')';
    case '[': return u']';
    case '{': return u'}';
    case '<': return u'>';
    default: return open;
    }
}

// Length of the literal, quoted name or comment starting at `i`, or 0 when
// none starts there. Unterminated ones run to the end of the text.
qsizetype skippable(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // For 'it''s' the doubled quote is stepped over, and the literal's length is 7.
                if (j + 1 < n && s[j + 1] == c) { // doubled quote inside
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    // The q must start a word, so a name ending in q directly before a quote is not taken for a q
    // literal.
    if ((c == u'q' || c == u'Q') && i + 2 < n && s[i + 1] == u'\'' && (i == 0 || !isNameChar(s[i - 1]))) {
        const QChar close = closingQuote(s[i + 2]);
        // For q'{a}' at i = 0, s[2] is '{' and close is '}'; the match at j = 4 gives a length of
        // 6.
        for (qsizetype j = i + 3; j + 1 < n; ++j)
            if (s[j] == close && s[j + 1] == u'\'')
                return j + 2 - i;
        return n - i;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        const qsizetype e = s.indexOf(u'\n', i);
        return (e < 0 ? n : e + 1) - i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
        return (e < 0 ? n : e + 2) - i;
    }
    return 0;
}

} // namespace

TranslatedSql translateNamedParameters(const QString &sql)
{
    TranslatedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    QString lastWord, wordBefore; // the two words before the current position
    while (i < n) {
        if (const qsizetype len = skippable(sql, i)) {
            out.sql += QStringView(sql).mid(i, len);
            if (sql[i] != u'-' && sql[i] != u'/')
                lastWord.clear();
            i += len;
            continue;
        }
        const QChar c = sql[i];
        // Only a letter or "_" may follow the colon, so text such as ":1" is copied unchanged.
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Names are upper-cased, so :id and :ID bind the same parameter.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            // A pattern takes the type of the text it is matched against, so a
            // pattern longer than that column would be refused: give it room.
            const bool pattern = lastWord == u"LIKE" || lastWord == u"CONTAINING"
                                 || (lastWord == u"WITH" && wordBefore == u"STARTING")
                                 || (lastWord == u"TO" && wordBefore == u"SIMILAR");
            out.sql += pattern ? QStringLiteral("CAST(? AS VARCHAR(8191))") : QStringLiteral("?");
            // The parameter itself does not count as a word for the next one.
            lastWord.clear();
            i = j;
            continue;
        }
        if (isNameChar(c) && (i == 0 || !isNameChar(sql[i - 1]))) {
            qsizetype j = i;
            while (j < n && isNameChar(sql[j]))
                ++j;
            wordBefore = lastWord;
            lastWord = sql.mid(i, j - i).toUpper();
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // Punctuation breaks the word pair, so "LIKE (:p)" gets a plain "?"; spaces between words
        // keep it.
        if (!c.isSpace())
            lastWord.clear();
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList splitScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    QString term = QStringLiteral(";");
    QString current;
    bool hasCode = false;   // anything but blanks and comments
    QStringList words;      // first words of the statement, upper-cased
    int depth = 0;          // BEGIN/CASE ... END nesting
    bool sawBody = false;   // a BEGIN was seen
    bool sawAs = false;     // the module header reached AS

    auto isModule = [&] {
        // Judged from the first four words collected in words.
        if (words.size() >= 2 && words[0] == u"EXECUTE" && words[1] == u"BLOCK")
            return true;
        if (words.isEmpty() || !(words[0] == u"CREATE" || words[0] == u"ALTER" || words[0] == u"RECREATE"))
            return false;
        qsizetype k = 1;
        // For CREATE OR ALTER PROCEDURE, the object kind is the fourth word.
        if (words.size() > 2 && words[1] == u"OR" && words[2] == u"ALTER")
            k = 3;
        if (k >= words.size())
            return false;
        const QString &w = words[k];
        return w == u"PROCEDURE" || w == u"TRIGGER" || w == u"FUNCTION" || w == u"PACKAGE";
    };
    auto finish = [&] {
        if (hasCode) {
            // "SET TERM ^ ;" reaches here as "SET TERM ^ ", so term becomes "^"; that command is
            // not returned.
            const auto m = setTerm.match(current);
            if (m.hasMatch())
                term = m.captured(1);
            else
                result << current.trimmed();
        }
        current.clear();
        hasCode = false;
        words.clear();
        depth = 0;
        sawBody = sawAs = false;
    };

    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype len = skippable(script, i)) {
            const QChar c = script[i];
            if (c != u'-' && c != u'/')
                hasCode = true;
            current += QStringView(script).mid(i, len);
            i += len;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(term, Qt::CaseInsensitive)) {
            bool ends = true;
            if (term == u";" && isModule())
                ends = sawBody ? depth == 0 : !sawAs;
            if (ends) {
                i += term.size();
                finish();
                continue;
            }
        }
        const QChar c = script[i];
        if (isNameChar(c) && (i == 0 || !isNameChar(script[i - 1]))) {
            qsizetype j = i;
            while (j < n && isNameChar(script[j]))
                ++j;
            const QString w = script.mid(i, j - i).toUpper();
            // Four words are enough to recognise CREATE OR ALTER PROCEDURE.
            if (words.size() < 4)
                words << w;
            if (w == u"AS")
                sawAs = true;
            else if (w == u"BEGIN") {
                ++depth;
                sawBody = true;
            } else if (w == u"CASE" && sawBody)
                ++depth;
            else if (w == u"END" && depth > 0)
                --depth;
            current += QStringView(script).mid(i, j - i);
            hasCode = true;
            i = j;
            continue;
        }
        if (!c.isSpace())
            hasCode = true;
        current += c;
        ++i;
    }
    // Adds a last statement that has no terminator.
    finish();
    return result;
}

} // namespace fbdb
