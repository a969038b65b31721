#pragma once

#include "platform/db/Dataset.h"
#include "platform/grid/GridModel.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <cstdlib>
#include <vector>

namespace bench {

// One column's raw values, copied out of the rows once, as a program
// without the grid would hold them: a text's stored UTF-8, a timestamp's
// date and time, an amount's ten-thousandths.
struct RawColumn
{
    fbdb::FieldKind kind = fbdb::FieldKind::Text;
    std::vector<QByteArray> texts;
    std::vector<QDate> dates;
    std::vector<QTime> times;
    std::vector<qint64> amounts;
};

// The values of field `f` of the rows in the order they are shown.
inline RawColumn rawColumn(const fbdb::Dataset &d, int f)
{
    using fbdb::FieldKind;
    RawColumn raw;
    raw.kind = d.fieldInfo(f).kind;
    const std::vector<QByteArrayView> stored = d.storedTexts(f);
    for (int r = 0; r < d.recordCount(); ++r)
        switch (raw.kind) {
        case FieldKind::Text: raw.texts.push_back(stored[size_t(d.sourceRow(r))].toByteArray()); break;
        case FieldKind::Timestamp: {
            const QDateTime t = d.asDateTime(r, f);
            raw.dates.push_back(t.date());
            raw.times.push_back(t.time());
            break;
        }
        case FieldKind::Scaled: raw.amounts.push_back(d.asMoney(r, f).raw()); break;
        default: break;
        }
    return raw;
}

// Every row's text as the grid shows it, made from the raw values with the
// plain Qt calls: a text decoded, a date "yyyy-MM-dd" and its time
// "HH:mm:ss" unless it is midnight, an amount to the grosz with its
// thousands apart, "1 234,50" (Qt's Polish locale puts a no-break space
// between them, the grid a plain one).
inline QStringList bareTexts(const RawColumn &raw)
{
    using fbdb::FieldKind;
    QStringList texts;
    switch (raw.kind) {
    case FieldKind::Text:
        texts.reserve(qsizetype(raw.texts.size()));
        for (const QByteArray &t : raw.texts)
            texts << QString::fromUtf8(t);
        break;
    case FieldKind::Timestamp:
        texts.reserve(qsizetype(raw.dates.size()));
        for (size_t r = 0; r < raw.dates.size(); ++r)
            texts << (raw.times[r] == QTime(0, 0)
                          ? raw.dates[r].toString(u"yyyy-MM-dd")
                          : raw.dates[r].toString(u"yyyy-MM-dd") + u' ' + raw.times[r].toString(u"HH:mm:ss"));
        break;
    case FieldKind::Scaled:
        texts.reserve(qsizetype(raw.amounts.size()));
        for (const qint64 v : raw.amounts) {
            const qint64 grosze = (v < 0 ? v - 50 : v + 50) / 100;
            QString whole = QString::number(std::abs(grosze / 100));
            for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
                whole.insert(at, u' ');
            const QString text = whole + u',' + QString::number(std::abs(grosze % 100)).rightJustified(2, u'0');
            texts << (grosze < 0 ? u'-' + text : text);
        }
        break;
    default: break;
    }
    return texts;
}

// How many of the texts hold the needle, case ignored.
inline int plainContains(const QStringList &texts, const QString &needle)
{
    int left = 0;
    for (const QString &t : texts)
        left += t.contains(needle, Qt::CaseInsensitive);
    return left;
}

// Whether the texts are those the grid shows in `column`, row by row.
inline bool sameAsGrid(const QStringList &texts, const GridModel &m, int column)
{
    if (column < 0 || texts.size() != m.rowCount())
        return false;
    for (int r = 0; r < m.rowCount(); ++r)
        if (texts[r] != m.data(m.index(r, column)).toString())
            return false;
    return true;
}

} // namespace bench
