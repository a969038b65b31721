/*
 * Holds a fetched result set in memory and presents it through an optional sorted and filtered
 * view. setup turns the statement's metadata into one FieldInfo and one Column per field;
 * appendRow then decodes each fetched message buffer into one qint64 per cell, stored row after
 * row with a parallel null flag. Texts and blobs are appended to the single byte buffer m_strings,
 * and their cell holds a reference of offset and length. The as*, value and displayText readers
 * convert a cell by its field's kind. setSort, setFilter and setRowFilter rebuild m_view through
 * sortedRows and applyFilter; while the view is active, a reader's row is a position in it, and
 * raw maps that position to the stored row.
 */
#include "platform/db/Dataset.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbTypes.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <firebird/Interface.h>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace fbdb {

using namespace Firebird;

namespace {
// A text reference keeps the offset into m_strings above the low 24 bits and the length in them,
// so one value holds at most 16,777,215 bytes; offset 100 and length 5 give 100 << 24 | 5 =
// 1677721605.
constexpr int LenBits = 24;
constexpr qint64 LenMask = (qint64(1) << LenBits) - 1;
// CHAR and VARCHAR columns in this character set (OCTETS) are kept as bytes (Blob kind), so they
// are shown as hex, not decoded as UTF-8.
constexpr unsigned CharsetOctets = 1;

// 10 to the power n by repeated multiplication, used to apply a field's scale: 2 gives 100, and 0
// or less gives 1.
qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

// Also drops the sort, both filters and the cached order, so a following setup starts without a
// view.
void Dataset::clear()
{
    m_fields.clear();
    m_columns.clear();
    m_cells.clear();
    m_nulls.clear();
    m_strings.clear();
    m_rows = 0;
    m_sort.clear();
    m_sortsRun = 0;
    m_filterField = -1;
    m_filterText.clear();
    m_rowFilter = nullptr;
    m_view.clear();
    m_sorted.clear();
    m_viewActive = false;
}

void Dataset::setup(IMessageMetadata *meta, ThrowStatusWrapper *st)
{
    // Any earlier result goes first. If an unsupported type throws below, the fields read before
    // it stay.
    clear();
    const unsigned n = meta->getCount(st);
    m_fields.reserve(n);
    m_columns.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        FieldInfo f;
        Column c;
        // The lowest bit of a Firebird SQL type only marks the column nullable, so it is cleared
        // before the type is compared.
        c.type = meta->getType(st, i) & ~1u;
        c.offset = meta->getOffset(st, i);
        c.nullOffset = meta->getNullOffset(st, i);
        c.length = meta->getLength(st, i);
        const char *alias = meta->getAlias(st, i);
        // The alias is preferred; an absent or empty alias falls back to the field's own name.
        f.name = QString::fromUtf8(alias && *alias ? alias : meta->getField(st, i));
        const int scale = meta->getScale(st, i);
        switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // A negative scale is stored as a positive count of decimals: NUMERIC(15,2) reports -2
            // and becomes Scaled with scale 2, while scale 0 gives Integer.
            f.kind = scale < 0 ? FieldKind::Scaled : FieldKind::Integer;
            f.scale = -scale;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            f.kind = FieldKind::Double;
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            f.kind = meta->getCharSet(st, i) == CharsetOctets ? FieldKind::Blob : FieldKind::Text;
            break;
        case SQL_TIMESTAMP: f.kind = FieldKind::Timestamp; break;
        case SQL_TYPE_DATE: f.kind = FieldKind::Date; break;
        case SQL_TYPE_TIME: f.kind = FieldKind::Time; break;
        case SQL_BOOLEAN: f.kind = FieldKind::Boolean; break;
        case SQL_BLOB:
            f.kind = FieldKind::Blob;
            // Sub-type 1 is a text blob, read as text; any other sub-type stays raw bytes.
            f.textBlob = meta->getSubType(st, i) == 1;
            if (f.textBlob)
                f.kind = FieldKind::Text;
            break;
        default:
            throw UsageError(QStringLiteral("Nieobsługiwany typ kolumny %1 (%2).").arg(f.name).arg(c.type));
        }
        m_fields.push_back(f);
        m_columns.push_back(c);
    }
}

// Only a capacity hint: cells and nulls are sized for `rows` rows of the current width, and the
// text buffer only ever grows.
void Dataset::reserve(int rows, qsizetype textBytes)
{
    m_cells.reserve(size_t(rows) * m_fields.size());
    m_nulls.reserve(size_t(rows) * m_fields.size());
    if (textBytes > m_strings.capacity())
        m_strings.reserve(textBytes);
}

// Fields with `added` set have no place in the fetched buffer: appendRow stores them as null, and
// setText fills them later. Cells are laid out row after row at a stride of the field count, so
// adding a field after a row would misplace every stored cell.
void Dataset::addTextFields(const QStringList &names)
{
    if (m_rows > 0)
        throw UsageError(QStringLiteral("Pola dodaje się przed pierwszym wierszem."));
    for (const QString &name : names) {
        FieldInfo f;
        f.name = name.toUpper();
        f.kind = FieldKind::Text;
        Column c;
        c.added = true;
        m_fields.push_back(f);
        m_columns.push_back(c);
    }
}

// Appends the bytes to the shared buffer and returns the reference that setText takes.
qint64 Dataset::storeText(QByteArrayView utf8)
{
    if (utf8.size() > LenMask)
        throw UsageError(QStringLiteral("Wartość jest zbyt duża."));
    const qint64 ref = (qint64(m_strings.size()) << LenBits) | utf8.size();
    m_strings.append(utf8);
    return ref;
}

// `sourceRow` is a stored row, not a view position. The answer is -1 for null, else the packed
// offset and length.
qint64 Dataset::textRef(int sourceRow, int f) const
{
    if (sourceRow < 0 || sourceRow >= m_rows || f < 0 || f >= fieldCount()
        || (m_fields[size_t(f)].kind != FieldKind::Text && m_fields[size_t(f)].kind != FieldKind::Blob))
        throw UsageError(QStringLiteral("Odczyt nieistniejącego pola."));
    const size_t c = size_t(sourceRow) * m_fields.size() + size_t(f);
    return m_nulls[c] ? -1 : m_cells[c];
}

// A negative reference makes the cell null. Dropping the cached order makes the next rebuildView
// sort again instead of reusing it.
void Dataset::setText(int sourceRow, int f, qint64 ref)
{
    if (sourceRow < 0 || sourceRow >= m_rows || f < 0 || f >= fieldCount()
        || m_fields[size_t(f)].kind != FieldKind::Text)
        throw UsageError(QStringLiteral("Zapis nieistniejącego pola."));
    const size_t c = size_t(sourceRow) * m_fields.size() + size_t(f);
    m_nulls[c] = ref < 0;
    m_cells[c] = ref < 0 ? 0 : ref;
    m_sorted.clear(); // an order over this field no longer holds
}

void Dataset::appendRow(const unsigned char *buf, IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st)
{
    // Packs the current end of m_strings as the offset, so the reference stays valid as later
    // values are appended after it.
    auto addBytes = [this](const char *p, qsizetype len) {
        if (len > LenMask)
            throw UsageError(QStringLiteral("Wartość jest zbyt duża."));
        const qint64 ref = (qint64(m_strings.size()) << LenBits) | len;
        m_strings.append(p, len);
        return ref;
    };
    const size_t n = m_columns.size();
    for (size_t i = 0; i < n; ++i) {
        const Column &c = m_columns[i];
        // Added fields are always null here; a fetched field is null when its 16-bit indicator is
        // non-zero.
        const bool null = c.added || *reinterpret_cast<const short *>(buf + c.nullOffset) != 0;
        m_nulls.push_back(null);
        if (null) {
            m_cells.push_back(0);
            continue;
        }
        const unsigned char *p = buf + c.offset;
        qint64 v = 0;
        switch (c.type) {
        case SQL_SHORT: v = *reinterpret_cast<const qint16 *>(p); break;
        case SQL_LONG: v = *reinterpret_cast<const qint32 *>(p); break;
        case SQL_INT64: v = *reinterpret_cast<const qint64 *>(p); break;
        case SQL_FLOAT: {
            const double d = *reinterpret_cast<const float *>(p);
            // A float is widened to double and its bits are stored, so Double fields need one read
            // path (memcpy back in asDouble).
            std::memcpy(&v, &d, sizeof v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: std::memcpy(&v, p, sizeof v); break;
        case SQL_TEXT: {
            qsizetype len = c.length;
            // CHAR values come padded with spaces to the column length: "ab  " of length 4 is
            // stored as 2 bytes.
            while (len > 0 && p[len - 1] == ' ')
                --len;
            v = addBytes(reinterpret_cast<const char *>(p), len);
            break;
        }
        case SQL_VARYING: {
            // A VARCHAR starts with its 16-bit length, and its bytes follow.
            const auto len = *reinterpret_cast<const quint16 *>(p);
            v = addBytes(reinterpret_cast<const char *>(p + 2), len);
            break;
        }
        case SQL_TIMESTAMP: {
            const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
            // Date in the high 32 bits and time in the low 32, the split that asDateTime and
            // sortedRows undo.
            v = (qint64(ts->timestamp_date) << 32) | quint32(ts->timestamp_time);
            break;
        }
        case SQL_TYPE_DATE: v = *reinterpret_cast<const ISC_DATE *>(p); break;
        case SQL_TYPE_TIME: v = *reinterpret_cast<const ISC_TIME *>(p); break;
        case SQL_BOOLEAN: v = *p ? 1 : 0; break;
        case SQL_BLOB: {
            ISC_QUAD id = *reinterpret_cast<const ISC_QUAD *>(p);
            // The whole blob is read now in 32 KiB segments, since the row keeps no handle to it;
            // the loop ends at the first answer that is neither a full nor a partial segment.
            IBlob *blob = att->openBlob(st, tra, &id, 0, nullptr);
            QByteArray data;
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    data.append(chunk, got);
                else
                    break;
            }
            blob->close(st);
            v = addBytes(data.constData(), data.size());
            break;
        }
        }
        m_cells.push_back(v);
    }
    ++m_rows;
    // A new row invalidates the cached order. An active view gets the row at its end as it stands,
    // neither sorted nor filtered.
    m_sorted.clear();
    if (m_viewActive)
        m_view.push_back(m_rows - 1);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f.name;
    return names;
}

// Linear search, case-insensitive; the first field of that name wins, and -1 when there is none.
int Dataset::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (QStringView(m_fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// As fieldIndex, but a missing name throws UsageError naming it.
int Dataset::field(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("Brak pola %1 w wyniku zapytania.").arg(name));
    return i;
}

// Checks the row against the view and maps a view position to a stored row; with no active view
// the two are the same.
int Dataset::raw(int row) const
{
    if (row < 0 || row >= recordCount())
        throw UsageError(QStringLiteral("Wiersz %1 poza wynikiem zapytania.").arg(row));
    return m_viewActive ? m_view[size_t(row)] : row;
}

bool Dataset::isNull(int row, int f) const
{
    return m_nulls[size_t(cell(row, f))];
}

// Indexed by stored row, not by view position; a null or non-text field gives an empty view. The
// views point into m_strings, so a later append that grows the buffer can leave them dangling.
std::vector<QByteArrayView> Dataset::storedTexts(int f) const
{
    if (f < 0 || f >= fieldCount())
        throw UsageError(QStringLiteral("Odczyt nieistniejącego pola."));
    const FieldKind k = m_fields[size_t(f)].kind;
    std::vector<QByteArrayView> texts(static_cast<size_t>(m_rows));
    if (k != FieldKind::Text && k != FieldKind::Blob)
        return texts;
    const size_t width = m_fields.size();
    for (size_t r = 0, c = size_t(f); r < size_t(m_rows); ++r, c += width)
        if (!m_nulls[c])
            texts[r] = QByteArrayView(m_strings.constData() + (m_cells[c] >> LenBits), m_cells[c] & LenMask);
    return texts;
}

// `c` is a cell index, not a row; the cell must hold a text or blob reference.
QString Dataset::textAt(qsizetype c) const
{
    const qint64 ref = m_cells[size_t(c)];
    return QString::fromUtf8(m_strings.constData() + (ref >> LenBits), ref & LenMask);
}

// Null reads as 0. A Scaled value is truncated toward zero (1234 at scale 2 gives 12, and -1299
// gives -12), as is a double. A text that does not parse gives 0.
qint64 Dataset::asInt64(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return 0;
    const FieldInfo &fi = m_fields[size_t(f)];
    switch (fi.kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean: return m_cells[size_t(c)];
    case FieldKind::Scaled: return m_cells[size_t(c)] / pow10(fi.scale);
    case FieldKind::Double: return qint64(asDouble(row, f));
    case FieldKind::Text: return textAt(c).trimmed().toLongLong();
    default: throw UsageError(QStringLiteral("Pole %1 nie jest liczbą.").arg(fi.name));
    }
}

// Null gives a default Money; a Scaled cell keeps its decimals, and a text must parse as an amount
// or UsageError is thrown.
Money Dataset::asMoney(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return Money();
    const FieldInfo &fi = m_fields[size_t(f)];
    switch (fi.kind) {
    case FieldKind::Integer: return Money::fromInt(m_cells[size_t(c)]);
    case FieldKind::Scaled: return Money::fromScaled(m_cells[size_t(c)], fi.scale);
    case FieldKind::Text: {
        const auto m = Money::parse(textAt(c));
        if (!m)
            throw UsageError(QStringLiteral("Pole %1 nie jest kwotą.").arg(fi.name));
        return *m;
    }
    default: throw UsageError(QStringLiteral("Pole %1 nie jest kwotą.").arg(fi.name));
    }
}

// A Scaled cell is divided by its power of ten (1234 at scale 2 gives 12.34); a text that does not
// parse gives 0.
double Dataset::asDouble(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return 0;
    const FieldInfo &fi = m_fields[size_t(f)];
    switch (fi.kind) {
    case FieldKind::Double: {
        double d;
        std::memcpy(&d, &m_cells[size_t(c)], sizeof d);
        return d;
    }
    case FieldKind::Integer: return double(m_cells[size_t(c)]);
    case FieldKind::Scaled: return double(m_cells[size_t(c)]) / double(pow10(fi.scale));
    case FieldKind::Text: return textAt(c).toDouble();
    default: throw UsageError(QStringLiteral("Pole %1 nie jest liczbą.").arg(fi.name));
    }
}

// Integer, Boolean, and Scaled fields of at most Money::Scale decimals add their stored numbers in
// 128 bits, so the total is checked for the 64-bit range only once, at the end: 150 and 275 at
// scale 2 sum to 425, made 4.25. Other kinds go through asMoney row by row.
Money Dataset::sum(int f) const
{
    const FieldInfo &fi = m_fields.at(size_t(f));
    const bool whole = fi.kind == FieldKind::Integer || fi.kind == FieldKind::Boolean;
    const int n = recordCount();
    if (!whole && !(fi.kind == FieldKind::Scaled && fi.scale <= Money::Scale)) {
        Money total; // each value converted as asMoney does
        for (int r = 0; r < n; ++r)
            total += asMoney(r, f);
        return total;
    }
    // The stored numbers added up at once, then made an amount.
    __int128 total = 0;
    const size_t width = m_fields.size();
    for (int r = 0; r < n; ++r) {
        // Walks the view directly, so a filter limits what is summed.
        const size_t c = size_t(m_viewActive ? m_view[size_t(r)] : r) * width + size_t(f);
        if (!m_nulls[c])
            total += m_cells[c];
    }
    if (total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min())
        throw std::overflow_error("sum out of range");
    return whole ? Money::fromInt(qint64(total)) : Money::fromScaled(qint64(total), fi.scale);
}

// A Date gives a moment at midnight; a Time field has no date and throws, like any other kind.
QDateTime Dataset::asDateTime(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return {};
    const qint64 v = m_cells[size_t(c)];
    switch (m_fields[size_t(f)].kind) {
    case FieldKind::Timestamp:
        return QDateTime(iscToDate(ISC_DATE(v >> 32)), iscToTime(ISC_TIME(v & 0xffffffff)));
    case FieldKind::Date: return QDateTime(iscToDate(ISC_DATE(v)), QTime(0, 0));
    default: throw UsageError(QStringLiteral("Pole %1 nie jest datą.").arg(m_fields[size_t(f)].name));
    }
}

QDate Dataset::asDate(int row, int f) const
{
    return asDateTime(row, f).date();
}

bool Dataset::asBool(int row, int f) const
{
    return asInt64(row, f) != 0;
}

// Text and blob cells give their stored bytes unchanged; other kinds give the UTF-8 of asString.
QByteArray Dataset::asBytes(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return {};
    const FieldKind k = m_fields[size_t(f)].kind;
    if (k != FieldKind::Text && k != FieldKind::Blob)
        return asString(row, f).toUtf8();
    const qint64 ref = m_cells[size_t(c)];
    return QByteArray(m_strings.constData() + (ref >> LenBits), ref & LenMask);
}

// The plain, locale-free text of a value: blobs as hex, doubles with 17 significant digits so that
// the text reads back as the same double, and booleans as "1" or "0".
QString Dataset::asString(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return {};
    const FieldInfo &fi = m_fields[size_t(f)];
    switch (fi.kind) {
    case FieldKind::Text: return textAt(c);
    case FieldKind::Blob: return QString::fromLatin1(asBytes(row, f).toHex());
    case FieldKind::Integer: return QString::number(m_cells[size_t(c)]);
    case FieldKind::Scaled: return asMoney(row, f).toPlainString();
    case FieldKind::Double: return QString::number(asDouble(row, f), 'g', 17);
    case FieldKind::Boolean: return m_cells[size_t(c)] ? QStringLiteral("1") : QStringLiteral("0");
    case FieldKind::Date: return asDate(row, f).toString(QStringLiteral("yyyy-MM-dd"));
    case FieldKind::Time: return iscToTime(ISC_TIME(m_cells[size_t(c)])).toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Timestamp: return asDateTime(row, f).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

// Scaled values come as Money, and Time fields as QTime.
QVariant Dataset::value(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return {};
    switch (m_fields[size_t(f)].kind) {
    case FieldKind::Integer: return QVariant::fromValue(m_cells[size_t(c)]);
    case FieldKind::Scaled: return QVariant::fromValue(asMoney(row, f));
    case FieldKind::Double: return asDouble(row, f);
    case FieldKind::Text: return textAt(c);
    case FieldKind::Blob: return asBytes(row, f);
    case FieldKind::Timestamp: return asDateTime(row, f);
    case FieldKind::Date: return asDate(row, f);
    case FieldKind::Time: return iscToTime(ISC_TIME(m_cells[size_t(c)]));
    case FieldKind::Boolean: return m_cells[size_t(c)] != 0;
    }
    return {};
}

namespace {
// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" written digit by digit: filters
// write the text of every row, and a QDateTime costs a time-zone look-up.
QString momentText(const QDate &date, const QTime *time)
{
    // Years outside 1 to 9999 do not fit four digits and fall back to Qt's formatting.
    if (date.year() < 1 || date.year() > 9999)
        return time ? QDateTime(date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : date.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[19];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    if (!time)
        return QString(reinterpret_cast<const QChar *>(text), 10);
    text[10] = u' ';
    put(11, time->hour(), 2);
    text[13] = u':';
    put(14, time->minute(), 2);
    text[16] = u':';
    put(17, time->second(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 19);
}
} // namespace

// The text a filter matches and a user sees: amounts with at most two decimals, and a timestamp at
// midnight as its date alone.
QString Dataset::displayText(int row, int f) const
{
    const qsizetype c = cell(row, f);
    if (m_nulls[size_t(c)])
        return {};
    const qint64 v = m_cells[size_t(c)];
    switch (m_fields[size_t(f)].kind) {
    case FieldKind::Scaled: return asMoney(row, f).toDisplayString(std::min(2, m_fields[size_t(f)].scale));
    case FieldKind::Timestamp: {
        const QTime time = iscToTime(ISC_TIME(v & 0xffffffff));
        return momentText(iscToDate(ISC_DATE(v >> 32)), time == QTime(0, 0) ? nullptr : &time);
    }
    case FieldKind::Date: return momentText(iscToDate(ISC_DATE(v)), nullptr);
    default: return asString(row, f);
    }
}

// Every key is checked before anything changes, so a bad key leaves the old sort in place;
// dropping the cached order forces a new sort.
void Dataset::setSort(const std::vector<SortKey> &keys)
{
    for (const auto &k : keys)
        if (k.field < 0 || k.field >= fieldCount())
            throw UsageError(QStringLiteral("Sortowanie po nieistniejącym polu."));
    m_sort = keys;
    m_sorted.clear();
    rebuildView();
}

// Keys are separated by semicolons, each a field name with an optional second word: "NAME; TOTAL
// desc" sorts by NAME ascending, then by TOTAL descending. Any second word other than DESC means
// ascending, and an unknown name throws.
void Dataset::setSort(const QString &orderText)
{
    std::vector<SortKey> keys;
    for (const QString &part : orderText.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        SortKey k;
        k.field = field(words[0]);
        k.descending = words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0;
        keys.push_back(k);
    }
    setSort(keys);
}

// Empty text, or a negative field, removes the filter. Setting the filter already in place returns
// at once, without rebuilding the view.
void Dataset::setFilter(int f, const QString &text)
{
    if (f >= fieldCount())
        throw UsageError(QStringLiteral("Filtr na nieistniejącym polu."));
    const int field = text.isEmpty() ? -1 : f;
    if (field == m_filterField && (field < 0 || text == m_filterText))
        return;
    m_filterField = field;
    m_filterText = field < 0 ? QString() : text;
    rebuildView();
}

// Clearing an absent filter is a no-op; any other call rebuilds, since two functions cannot be
// compared.
void Dataset::setRowFilter(RowFilter keep)
{
    if (!keep && !m_rowFilter)
        return;
    m_rowFilter = std::move(keep);
    rebuildView();
}

namespace {

// Orders a key column's distinct values and gives each value its rank:
// equal values (by `compare`) share a rank. `distinct` are the values, the
// result is their ranks in the same places.
template<class Compare>
std::vector<qint64> ranks(size_t distinct, Compare compare)
{
    // Ties are broken by index so the order is fully determined. Each value then takes the
    // position of the first of its equals, so ranks can have gaps: "b", "a", "b" rank 1, 0, 1, and
    // "a", "a", "b" rank 0, 0, 2.
    std::vector<int> byValue(distinct);
    std::iota(byValue.begin(), byValue.end(), 0);
    std::sort(byValue.begin(), byValue.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return c < 0 || (c == 0 && a < b);
    });
    std::vector<qint64> rank(distinct);
    for (size_t i = 0; i < distinct; ++i)
        rank[size_t(byValue[i])] =
            i > 0 && compare(byValue[i - 1], byValue[i]) == 0 ? rank[size_t(byValue[i - 1])] : qint64(i);
    return rank;
}

// Sorts `a` stably by the bits [lowBit, lowBit + bits) of key(e), a digit
// of up to 11 bits at a time from the lowest (values spanning 22 bits take
// two passes); the digits are counted in one pass, and a digit that every
// element shares moves nothing. `other` is room for the moves.
template<class T, class Key>
void radixSort(std::vector<T> &a, std::vector<T> &other, Key key, int lowBit, int bits)
{
    if (bits <= 0)
        return;
    constexpr int MaxDigitBits = 11;
    // The bits are split into equal digits of at most 11: 22 bits give 2 passes of 11 bits (2048
    // buckets), and 12 bits give 2 passes of 6.
    const int passes = (bits + MaxDigitBits - 1) / MaxDigitBits;
    const int digitBits = (bits + passes - 1) / passes;
    const size_t buckets = size_t(1) << digitBits;
    const quint64 mask = buckets - 1;
    std::vector<size_t> counts(size_t(passes) * buckets, 0);
    if (passes == 1) {
        for (const T &e : a)
            ++counts[(key(e) >> lowBit) & mask];
    } else if (passes == 2) {
        for (const T &e : a) {
            const quint64 k = key(e) >> lowBit;
            ++counts[k & mask];
            ++counts[buckets + ((k >> digitBits) & mask)];
        }
    } else {
        for (const T &e : a) {
            const quint64 k = key(e) >> lowBit;
            for (int p = 0; p < passes; ++p)
                ++counts[size_t(p) * buckets + ((k >> (digitBits * p)) & mask)];
        }
    }
    other.resize(a.size());
    for (int p = 0; p < passes; ++p) {
        size_t *const start = counts.data() + size_t(p) * buckets;
        if (*std::max_element(start, start + buckets) == a.size())
            continue; // every element has the same digit here
        size_t sum = 0;
        for (size_t b = 0; b < buckets; ++b)
            sum += std::exchange(start[b], sum);
        const int shift = lowBit + digitBits * p;
        T *const out = other.data();
        for (const T &e : a)
            out[start[(key(e) >> shift) & mask]++] = e;
        // After the swap `a` holds this pass's result, and `other` becomes room for the next pass.
        a.swap(other);
    }
}

} // namespace

// Each key's column is copied out as one unsigned code per row that orders
// as the key asks (DESC reversed) in as few bits as its values span: numbers
// and moments by their encoding, texts and bytes by the rank of their
// distinct values (so a collation key is made once per distinct text). The
// rows are sorted stably by each key, the last first, with a radix sort over
// the code's bits, and the key's nulls are then moved first (last when
// descending). Ties keep the fetched order.
std::vector<int> Dataset::sortedRows() const
{
    const size_t n = size_t(m_rows), width = m_fields.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    bool fetchedOrder = true; // order[i] == i
    // The bits that a row number needs: 1000 rows give bit_width(999) = 10.
    const int rowBits = std::bit_width(n > 0 ? n - 1 : 0);
    const quint64 rowMask = (quint64(1) << rowBits) - 1;
    constexpr quint64 Sign = quint64(1) << 63;
    std::vector<quint64> code(n), spare;
    std::vector<char> null;
    std::vector<std::pair<quint64, int>> pairs, otherPairs;
    const qint64 *const cells = m_cells.data();
    // The rows lie far apart: each read of a row's value waits for memory
    // unless it is asked for well ahead.
    const size_t ahead = 24 * width, cellCount = m_cells.size();
    for (auto k = m_sort.rbegin(); k != m_sort.rend(); ++k) {
        const size_t f = size_t(k->field);
        const FieldKind kind = m_fields[f].kind;
        const bool descending = k->descending;
        const bool text = kind == FieldKind::Text || kind == FieldKind::Blob;
        // XOR with Sign turns a signed value into an unsigned one of the same order (-1 becomes
        // 0x7FFF…, 0 becomes 0x8000…). XOR with ~Sign inverts every other bit as well, which
        // reverses that order for DESC.
        const quint64 flip = descending ? ~Sign : Sign; // to unsigned, reversed for DESC
        bool hasNull = false;
        null.clear();
        quint64 lo = ~quint64(0), hi = 0;
        // The stored value of every row (an order-keeping number for a
        // double); other than a text's, already as the unsigned code.
        for (size_t r = 0, c = f; r < n; ++r, c += width) {
            if (c + ahead < cellCount)
                __builtin_prefetch(cells + c + ahead);
            if (m_nulls[c]) {
                if (!hasNull)
                    null.assign(n, 0);
                null[r] = 1;
                hasNull = true;
                // A null's code is a placeholder; its place comes from the partition below.
                code[r] = 0;
                continue;
            }
            quint64 v = quint64(cells[c]);
            if (kind == FieldKind::Double) {
                double d;
                std::memcpy(&d, &v, sizeof d);
                if (d == 0)
                    d = 0; // -0 and 0 are equal
                std::memcpy(&v, &d, sizeof v);
                // A negative double has all its bits inverted, so that a larger magnitude comes
                // lower; a positive one gets the sign bit set. The XOR after that makes the result
                // order as a signed integer, as the other kinds' values do, before the flip: -2.0
                // comes below -1.0, which comes below 1.0.
                v = (v & Sign) ? ~v : v | Sign; // negative numbers reversed, below the positive ones
                v ^= Sign;
            }
            if (!text) {
                v ^= flip;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            code[r] = v;
        }
        if (text) {
            // Each distinct byte string gets an id, and the row's code is replaced by that id, so
            // that a collation key is made once per distinct value.
            std::unordered_map<std::string_view, int> ids;
            std::vector<std::string_view> distinct;
            for (size_t r = 0; r < n; ++r) {
                if (hasNull && null[r])
                    continue;
                const qint64 ref = qint64(code[r]);
                const std::string_view bytes(m_strings.constData() + (ref >> LenBits), size_t(ref & LenMask));
                const auto [it, added] = ids.try_emplace(bytes, int(distinct.size()));
                if (added)
                    distinct.push_back(bytes);
                code[r] = quint64(it->second);
            }
            std::vector<qint64> rank;
            if (kind == FieldKind::Text) {
                // Text orders by Polish collation, case-insensitively; blobs (the else branch) by
                // their bytes.
                QCollator coll{QLocale(QLocale::Polish, QLocale::Poland)};
                coll.setCaseSensitivity(Qt::CaseInsensitive);
                coll.setNumericMode(false);
                std::vector<QCollatorSortKey> collation;
                collation.reserve(distinct.size());
                for (const std::string_view &d : distinct)
                    collation.push_back(coll.sortKey(QString::fromUtf8(d.data(), qsizetype(d.size()))));
                rank = ranks(distinct.size(), [&](int a, int b) { return collation[size_t(a)].compare(collation[size_t(b)]); });
            } else {
                rank = ranks(distinct.size(), [&](int a, int b) { return distinct[size_t(a)].compare(distinct[size_t(b)]); });
            }
            for (size_t r = 0; r < n; ++r) {
                if (hasNull && null[r])
                    continue;
                const quint64 u = quint64(rank[size_t(code[r])]) ^ flip;
                code[r] = u;
                lo = std::min(lo, u);
                hi = std::max(hi, u);
            }
        }
        // Counted from the least value; a null's code is left out of the
        // order here (its place is set below).
        const int bits = lo <= hi ? std::bit_width(hi - lo) : 0;
        // When the code and the row number fit in 64 bits together, a single number carries both,
        // and only its upper bits are sorted: 1000 rows take 10 bits, so code 3 for row 7 becomes
        // 3 << 10 | 7 = 3079. The sort is stable and starts from the current order, so ties keep
        // the order of the keys sorted before.
        if (bits > 0 && bits + rowBits <= 64) {
            // The code above the row number, sorted as one number.
            if (fetchedOrder) {
                // While the order is still the fetched one, the row number is the index, so the
                // current order need not be read.
                for (size_t r = 0; r < n; ++r)
                    code[r] = ((hasNull && null[r] ? 0 : code[r] - lo) << rowBits) | r;
            } else {
                spare.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    const size_t r = size_t(order[i]);
                    spare[i] = ((hasNull && null[r] ? 0 : code[r] - lo) << rowBits) | r;
                }
                code.swap(spare);
            }
            radixSort(code, spare, [](quint64 e) { return e; }, rowBits, bits);
            for (size_t i = 0; i < n; ++i)
                order[i] = int(code[i] & rowMask);
            fetchedOrder = false;
        } else if (bits > 0) {
            pairs.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const size_t r = size_t(order[i]);
                pairs[i] = {hasNull && null[r] ? 0 : code[r] - lo, int(r)};
            }
            radixSort(pairs, otherPairs, [](const std::pair<quint64, int> &e) { return e.first; }, 0, bits);
            for (size_t i = 0; i < n; ++i)
                order[i] = pairs[i].second;
            fetchedOrder = false;
        }
        if (hasNull) {
            // The predicate is true for nulls when ascending and for non-nulls when descending, so
            // nulls end up first or last while each group keeps its order.
            std::stable_partition(order.begin(), order.end(),
                                  [&](int r) { return (null[size_t(r)] != 0) != descending; });
            fetchedOrder = false;
        }
    }
    return order;
}

void Dataset::rebuildView()
{
    m_viewActive = false;
    m_view.clear();
    // With no sort and no filter the view stays inactive, and readers use stored rows directly.
    if (m_sort.empty() && m_filterField < 0 && !m_rowFilter)
        return;
    // The sorted order is kept while only the filter changes: typing in a
    // quick filter does not sort again.
    if (!m_sort.empty() && m_sorted.size() == size_t(m_rows)) {
        applyFilter(m_sorted);
        return;
    }
    if (!m_sort.empty()) {
        m_sorted = sortedRows();
        ++m_sortsRun;
        applyFilter(m_sorted);
        return;
    }
    std::vector<int> order(static_cast<size_t>(m_rows));
    std::iota(order.begin(), order.end(), 0);
    applyFilter(order);
}

void Dataset::applyFilter(const std::vector<int> &order)
{
    // Set before the loop, with m_view equal to the order, so that displayText's view position i
    // reads the stored row m_view[i].
    m_viewActive = true; // display texts below are read through raw row numbers
    if (m_filterField < 0 && !m_rowFilter) {
        m_view = order;
        return;
    }
    std::vector<int> kept;
    m_view.assign(order.begin(), order.end());
    for (size_t i = 0; i < m_view.size(); ++i) {
        const int raw = m_view[i];
        // A row is kept when its display text contains the filter text in any case, and the row
        // filter, given its stored row, accepts it.
        if ((m_filterField < 0 || displayText(int(i), m_filterField).contains(m_filterText, Qt::CaseInsensitive))
            && (!m_rowFilter || m_rowFilter(raw)))
            kept.push_back(raw);
    }
    m_view = std::move(kept);
}

// Maps stored rows to view positions, with -1 for a row that does not exist or that the filter
// hides.
std::vector<int> Dataset::shownRows(const std::vector<int> &sourceRows) const
{
    std::vector<int> rows(sourceRows.size(), -1);
    const auto exists = [this](int source) { return source >= 0 && source < m_rows; };
    if (!m_viewActive) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (exists(sourceRows[i]))
                rows[i] = sourceRows[i];
        return rows;
    }
    // A few rows (the current one, a selection's ends) are looked for in
    // the view; many through the view turned inside out.
    constexpr size_t FewRows = 4;
    // Up to four rows are each searched for in the view. More rows build an inverse table of one
    // entry per stored row.
    if (rows.size() <= FewRows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!exists(sourceRows[i]))
                continue;
            const auto it = std::find(m_view.begin(), m_view.end(), sourceRows[i]);
            if (it != m_view.end())
                rows[i] = int(it - m_view.begin());
        }
        return rows;
    }
    std::vector<int> shownAt(static_cast<size_t>(m_rows), -1);
    for (size_t r = 0; r < m_view.size(); ++r)
        shownAt[size_t(m_view[r])] = int(r);
    for (size_t i = 0; i < rows.size(); ++i)
        if (exists(sourceRows[i]))
            rows[i] = shownAt[size_t(sourceRows[i])];
    return rows;
}

// Answers the view position of the first match, or -1. A null key matches the first null cell.
// Integer keys compare as 64-bit numbers (a key that does not convert counts as 0), Scaled fields
// need a key convertible to Money, and any other kind compares as a QVariant.
int Dataset::locate(int f, const QVariant &key) const
{
    if (f < 0 || f >= fieldCount())
        throw UsageError(QStringLiteral("Wyszukiwanie po nieistniejącym polu."));
    const int n = recordCount();
    const FieldKind k = m_fields[size_t(f)].kind;
    for (int r = 0; r < n; ++r) {
        if (isNull(r, f)) {
            if (key.isNull())
                return r;
            continue;
        }
        switch (k) {
        case FieldKind::Integer:
            if (asInt64(r, f) == key.toLongLong())
                return r;
            break;
        case FieldKind::Scaled:
            if (key.canConvert<Money>() && asMoney(r, f) == key.value<Money>())
                return r;
            break;
        default:
            if (value(r, f) == key)
                return r;
        }
    }
    return -1;
}

} // namespace fbdb
