/*
 * Serves the rows of an fbdb::Query's dataset as a table whose columns come from a GridLayout,
 * with a leading row-number column when the layout asks for one (m_offset). resolveFields maps
 * each model column to a dataset field in m_fields. Sorting and filtering are pushed into the
 * dataset: applyOrder sets sort keys, and applyFilter sets a row predicate over case-folded shown
 * texts cached per column in m_shownTexts. computeTotals then sums the shown rows into the texts
 * of the header's totals line. Where these steps run together their order is fields, order,
 * filter, totals, since each reads what the one before it set.
 */
#include "platform/grid/GridModel.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/GridFormat.h"
#include "platform/widgets/ImageList.h"

#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

using fbdb::Dataset;
using fbdb::FieldKind;

namespace {
// Whole numbers beyond this do not fit an amount; they show unformatted.
constexpr qint64 MaxAmountUnits = 900'000'000'000'000;

// These kinds are read as whole numbers by asInt64 for value texts and formats.
bool isWhole(FieldKind k) { return k == FieldKind::Integer || k == FieldKind::Boolean; }

// Folds the case of the `n` units at `p` in place, each as QString's
// toCaseFolded folds it (worked out once per letter); false, with the text
// left partly folded, when a unit folds to several or is half of a pair.
bool foldCase(QChar *p, qsizetype n)
{
    // A table by UTF-16 unit, filled as letters are met; index 0 is never used, since units below
    // 0x80 are folded directly.
    static std::vector<char16_t> fold(0x10000, 0); // 0: not worked out yet
    constexpr char16_t Several = 0xFFFF;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        // Below 0x80 only A–Z change.
        if (c < 0x80) {
            p[i] = QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
            continue;
        }
        // A unit equal to the marker could not be told from it in the table, so it is refused
        // together with the surrogates.
        if (QChar::isSurrogate(c) || c == Several)
            return false;
        if (!fold[c]) {
            const QString f = QString(QChar(c)).toCaseFolded();
            // A letter such as ß, which folds to "ss", is marked Several and makes the caller fold
            // the whole text another way.
            fold[c] = f.size() == 1 ? f[0].unicode() : Several;
        }
        if (fold[c] == Several)
            return false;
        p[i] = QChar(fold[c]);
    }
    return true;
}
} // namespace

// The shown texts of one column for every fetched row, case-folded, one
// after another; a row's text is found by its place in the fetched order.
struct GridModel::ShownTexts
{
    QString chars;
    std::vector<qsizetype> start;
    std::vector<int> length;
    // The row is the position in the fetched order, as given by the dataset's sourceRow, not the
    // shown row.
    QStringView at(int row) const { return QStringView(chars).sliced(start[size_t(row)], length[size_t(row)]); }
};

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel()
{
    // The query keeps no order from a grid that is gone.
    if (m_query)
        m_query->setUserOrder(QString());
}

void GridModel::setQuery(fbdb::Query *query)
{
    // Setting the same query again causes no reset.
    if (query == m_query)
        return;
    beginResetModel();
    if (m_query) {
        disconnect(m_query, nullptr, this, nullptr);
        // The old query drops this grid's order.
        m_query->setUserOrder(QString());
    }
    m_query = query;
    if (m_query) {
        m_query->setUserOrder(orderText()); // the query reads its rows in this order
        connect(m_query, &fbdb::Query::aboutToChange, this, &GridModel::queryAboutToChange);
        connect(m_query, &fbdb::Query::opened, this, &GridModel::queryChanged);
        connect(m_query, &fbdb::Query::closed, this, &GridModel::queryChanged);
        // When the query is destroyed first, the model resets with no query, so dataset() is null
        // and every field index is −1.
        connect(m_query, &QObject::destroyed, this, [this] {
            m_query = nullptr; // only its QObject part is left
            beginResetModel();
            m_shownTexts.clear();
            resolveFields();
            computeTotals();
            endResetModel();
        });
    }
    // The cached texts belong to the old rows. Fields are resolved before order and filter, which
    // read m_fields, and totals come last because they sum the filtered rows.
    m_shownTexts.clear();
    resolveFields();
    if (dataset()) {
        applyOrder(false);
        applyFilter(false);
    }
    computeTotals();
    endResetModel();
}

fbdb::Query *GridModel::query() const
{
    return m_query;
}

const Dataset *GridModel::dataset() const
{
    // Null when there is no query or it is not open; the model then has no rows and no field
    // indexes.
    return m_query && m_query->isActive() ? &m_query->data() : nullptr;
}

void GridModel::queryAboutToChange()
{
    // A second aboutToChange before the query opens again would begin a second reset; the flag
    // keeps it to one.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
    m_shownTexts.clear();
}

void GridModel::queryChanged()
{
    // When the query opens or closes without an aboutToChange before it, the reset begins here.
    if (!m_resetting)
        beginResetModel();
    m_shownTexts.clear(); // the rows are new
    resolveFields();
    if (dataset()) {
        applyOrder(false);
        applyFilter(false);
    }
    computeTotals();
    m_resetting = false;
    endResetModel();
}

void GridModel::setGridLayout(const GridLayout &layout)
{
    beginResetModel();
    m_layout = layout;
    // The row-number column shifts every layout column one place to the right.
    m_offset = layout.rowNumbers ? 1 : 0;
    // One empty filter per column; the header learns of it through columnFiltersReset after the
    // reset, when the new column count is in place.
    m_columnFilters = QStringList(columnCount(), QString());
    m_shownTexts.clear();
    resolveFields();
    if (dataset()) // the quick filter may look at another column now
        applyFilter(true);
    computeTotals();
    endResetModel();
    emit columnFiltersReset();
}

void GridModel::setImageList(int id, const ImageList *images)
{
    // Only the decoration of the cells is announced as changed.
    m_images.insert(id, images);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

void GridModel::resolveFields()
{
    const Dataset *ds = dataset();
    // Indexed by model column, with −1 for the row-number column, for fields the dataset lacks,
    // and for all columns when no query is open.
    m_fields.assign(size_t(columnCount()), -1);
    for (int c = m_offset; c < columnCount(); ++c)
        m_fields[size_t(c)] = ds ? ds->fieldIndex(columnAt(c).field) : -1;
}

const GridColumn *GridModel::layoutColumn(int column) const
{
    if (column < m_offset || column >= columnCount())
        return nullptr;
    return &columnAt(column);
}

QString GridModel::fieldOf(int column) const
{
    const GridColumn *c = layoutColumn(column);
    return c ? c->field : QString();
}

int GridModel::columnOfField(const QString &field) const
{
    // Field names match without regard to case, and the first matching column wins.
    for (int c = m_offset; c < columnCount(); ++c)
        if (columnAt(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant GridModel::value(int row, const QString &field) const
{
    const Dataset *ds = dataset();
    // The row is a shown row, after sorting and filtering.
    if (!ds || row < 0 || row >= ds->recordCount())
        return {};
    const int f = ds->fieldIndex(field);
    return f < 0 ? QVariant() : ds->value(row, f);
}

int GridModel::findRow(const QString &field, const QVariant &key) const
{
    const Dataset *ds = dataset();
    if (!ds)
        return -1;
    const int f = ds->fieldIndex(field);
    return f < 0 ? -1 : ds->locate(f, key);
}

int GridModel::sourceRow(int row) const
{
    const Dataset *ds = dataset();
    // Maps a shown row to its place in the fetched order, or gives −1 when the row is out of
    // range.
    return ds && row >= 0 && row < ds->recordCount() ? ds->sourceRow(row) : -1;
}

// --- order and filter ---

QList<GridModel::SortField> GridModel::parseOrder(const QString &text)
{
    QList<SortField> order;
    // "NAZWA DESC; ID" gives NAZWA descending, then ID ascending; any second word but DESC means
    // ascending, and words after it are ignored.
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        order.append({words[0], words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0});
    }
    return order;
}

QString GridModel::orderText() const
{
    // The inverse of parseOrder: NAZWA descending, then ID, gives "NAZWA DESC;ID".
    QStringList parts;
    for (const SortField &s : m_order)
        parts << (s.descending ? s.field + QStringLiteral(" DESC") : s.field);
    return parts.join(u';');
}

void GridModel::setOrderText(const QString &text)
{
    setOrder(parseOrder(text));
}

void GridModel::setOrder(const QList<SortField> &order)
{
    m_order = order;
    if (m_query) // its next reads take this order at once
        m_query->setUserOrder(orderText());
    // dataset() gives a const dataset, and sorting needs a writable one.
    Dataset *ds = m_query && m_query->isActive() ? &m_query->data() : nullptr;
    if (!ds) // applied when the query opens
        return;
    // The layout signal goes out before the persistent indexes are read and moved.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes (current row, selection) follow their rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sources;
    sources.reserve(size_t(before.size()));
    // Each persistent index is remembered by its place in the fetched order, which sorting does
    // not change.
    for (const QModelIndex &i : before)
        sources.push_back(i.isValid() ? ds->sourceRow(i.row()) : -1);
    applyOrder(true);
    // The same rows are found again among the shown ones; a row no longer shown gives −1, and its
    // index becomes invalid.
    const std::vector<int> shownAt = ds->shownRows(sources);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = shownAt[size_t(i)];
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::applyOrder(bool replacing)
{
    // Callers run this only while the query is open.
    Dataset &ds = m_query->data();
    std::vector<fbdb::SortKey> keys;
    for (const SortField &s : m_order) {
        const int f = ds.fieldIndex(s.field);
        // Sort fields the dataset lacks are dropped.
        if (f >= 0)
            keys.push_back({f, s.descending});
    }
    if (m_order.isEmpty() && !replacing)
        return; // the query keeps an order it was given
    const auto &current = ds.sort();
    const bool same = std::equal(keys.begin(), keys.end(), current.begin(), current.end(),
                                 [](const fbdb::SortKey &a, const fbdb::SortKey &b) {
                                     return a.field == b.field && a.descending == b.descending;
                                 });
    // Sorting again by the keys already in force is skipped; an empty key list while replacing
    // drops an earlier sort.
    if (!same)
        ds.setSort(keys);
}

void GridModel::setFilter(const QString &field, const QString &text)
{
    const Dataset *ds = dataset();
    // Only a non-empty filter on an open query is checked. With no open query the field is
    // accepted, and applyFilter later passes over it if the rows lack it.
    if (ds && !text.isEmpty() && ds->fieldIndex(field) < 0)
        throw fbdb::UsageError(QStringLiteral("Filtr na nieistniejącym polu %1.").arg(field));
    m_filterField = field;
    m_filterText = text;
    refilter();
}

void GridModel::setColumnFilter(int column, const QString &text)
{
    if (!layoutColumn(column) || column >= m_columnFilters.size())
        return;
    // Texts are compared trimmed, as applyFilter trims them: changing "abc" to "abc " stores the
    // text but costs no pass over the rows.
    const bool same = m_columnFilters[column].trimmed() == text.trimmed();
    m_columnFilters[column] = text;
    if (!same)
        refilter();
}

QString GridModel::columnFilter(int column) const
{
    return m_columnFilters.value(column);
}

void GridModel::clearFilters()
{
    const bool rowSet = std::any_of(m_columnFilters.cbegin(), m_columnFilters.cend(),
                                    [](const QString &t) { return !t.isEmpty(); });
    // When no filter is set, no reset is made.
    if (!rowSet && m_filterText.isEmpty())
        return;
    m_columnFilters = QStringList(columnCount(), QString());
    m_filterText.clear();
    refilter();
    // The header clears its fields only when one of them held text.
    if (rowSet)
        emit columnFiltersReset();
}

void GridModel::refilter()
{
    // A full reset, since the count of rows changes; the totals follow the shown rows.
    beginResetModel();
    if (dataset())
        applyFilter(true);
    computeTotals();
    endResetModel();
}

void GridModel::applyFilter(bool replacing)
{
    Dataset &ds = m_query->data();
    struct Condition
    {
        int key; // see buildShownTexts
        QString text;
    };
    std::vector<Condition> conditions;
    if (const QString quick = m_filterText.trimmed(); !quick.isEmpty()) {
        // A field the rows lack filters nothing.
        const int column = columnOfField(m_filterField);
        // A field shown by a column is filtered by that column's shown text and shares its cache.
        // A field without a column gets the key −1 − f, so field 3 gives −4.
        const int f = ds.fieldIndex(m_filterField);
        if (f >= 0)
            conditions.push_back({column >= 0 ? column : -1 - f, quick});
    }
    // Every condition must hold, and each is a substring test on case-folded text.
    for (int c = m_offset; c < m_columnFilters.size(); ++c)
        if (const QString t = m_columnFilters[c].trimmed(); !t.isEmpty())
            conditions.push_back({c, t});
    // A query read anew has no filter: only a filter to set costs a pass over the rows.
    if (conditions.empty()) {
        if (replacing) {
            ds.setRowFilter({});
            ds.clearFilter();
        }
        return;
    }
    ds.clearFilter(); // the dataset's own text filter gives way to the model's
    // Cached texts are kept until the rows or the layout change, so typing more into a filter
    // reuses them.
    const bool missing = std::any_of(conditions.begin(), conditions.end(),
                                     [this](const Condition &c) { return !m_shownTexts.count(c.key); });
    if (missing) {
        ds.setRowFilter({}); // the texts are read from every row
        for (const Condition &c : conditions)
            if (!m_shownTexts.count(c.key))
                m_shownTexts[c.key] = buildShownTexts(ds, c.key);
    }
    // The predicate holds the texts by shared pointer, so clearing the cache does not free texts
    // it still tests.
    std::vector<std::pair<std::shared_ptr<const ShownTexts>, QString>> tests;
    tests.reserve(conditions.size());
    for (const Condition &c : conditions)
        tests.emplace_back(m_shownTexts[c.key], c.text.toCaseFolded());
    ds.setRowFilter([tests = std::move(tests)](int row) {
        for (const auto &[texts, needle] : tests)
            if (!texts->at(row).contains(needle))
                return false;
        return true;
    });
}

std::shared_ptr<const GridModel::ShownTexts> GridModel::buildShownTexts(const Dataset &ds, int key) const
{
    auto texts = std::make_shared<ShownTexts>();
    // Both vectors cover every fetched row, filtered or not, by its place in the fetched order; a
    // row that is not reached keeps an empty text.
    const int total = ds.totalRecordCount();
    texts->start.assign(size_t(total), 0);
    texts->length.assign(size_t(total), 0);
    // The key is decoded as applyFilter set it.
    const int field = key >= 0 ? m_fields[size_t(key)] : -1 - key;
    // A text shown as stored: its bytes are decoded straight into one
    // buffer and the buffer is folded at once.
    if (field >= 0 && ds.fieldInfo(field).kind == FieldKind::Text
        && (key < 0 || columnAt(key).valueTexts.isEmpty())) {
        const std::vector<QByteArrayView> stored = ds.storedTexts(field);
        qsizetype bytes = 0;
        for (const QByteArrayView &b : stored)
            bytes += b.size();
        QString chars(bytes, Qt::Uninitialized); // UTF-16 never takes more units than UTF-8 bytes
        // Each row is decoded on its own, with no state carried over from the row before, and a
        // leading byte order mark stays a character.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar *const begin = chars.data();
        QChar *out = begin;
        bool folded = true;
        for (int r = 0; r < total; ++r) {
            QChar *const from = out;
            const QByteArrayView text = stored[size_t(r)];
            // Rows of ASCII only are copied and lowercased in one step.
            if (std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; })) {
                for (const char c : text)
                    *out++ = QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
            } else {
                out = utf8.appendToBuffer(out, text);
                // foldCase runs first, so every row is folded as far as it goes even after an
                // earlier row has failed.
                folded = foldCase(from, out - from) && folded;
            }
            texts->start[size_t(r)] = from - begin;
            texts->length[size_t(r)] = int(out - from);
        }
        chars.truncate(out - begin);
        if (folded) {
            texts->chars = std::move(chars);
            return texts;
        }
        const qsizetype units = chars.size();
        // When folding the whole buffer keeps its count of units, the recorded starts and lengths
        // are used as they are.
        texts->chars = std::move(chars).toCaseFolded();
        if (texts->chars.size() == units)
            return texts;
        texts->chars.clear(); // a letter folded to several: row by row below
    }
    // Each shown row's text is taken as displayText gives it, with value texts and formats, and is
    // folded on its own.
    const int rows = ds.recordCount();
    for (int r = 0; r < rows; ++r) {
        const QString text = (key >= 0 ? displayText(ds, r, key) : ds.displayText(r, field)).toCaseFolded();
        const size_t raw = size_t(ds.sourceRow(r));
        texts->start[raw] = texts->chars.size();
        texts->length[raw] = int(text.size());
        texts->chars += text;
    }
    return texts;
}

// --- totals ---

bool GridModel::hasTotals() const
{
    // hasTotals and hasGroups read only the layout, so the header keeps its lines when there are
    // no rows.
    for (const GridColumn &c : m_layout.columns)
        if (c.total)
            return true;
    return false;
}

bool GridModel::hasGroups() const
{
    for (const GridColumn &c : m_layout.columns)
        if (!c.group.isEmpty())
            return true;
    return false;
}

QString GridModel::totalText(int column) const
{
    return column >= 0 && column < m_totals.size() ? m_totals[column] : QString();
}

void GridModel::computeTotals()
{
    // One text per model column, left empty where the column has no total.
    m_totals = QStringList(columnCount(), QString());
    const Dataset *ds = dataset();
    for (int c = m_offset; c < columnCount(); ++c) {
        const GridColumn &col = columnAt(c);
        if (!col.total)
            continue;
        const int f = m_fields[size_t(c)];
        // f is −1 whenever no dataset is open, as resolveFields sets it, so ds is read only for a
        // field; a column without a field counts as Integer with no rows.
        const FieldKind kind = f >= 0 ? ds->fieldInfo(f).kind : FieldKind::Integer;
        const int rows = f >= 0 ? ds->recordCount() : 0; // no rows, no field: the total is zero
        try {
            if (kind == FieldKind::Double) {
                double sum = 0;
                for (int r = 0; r < rows; ++r)
                    sum += ds->asDouble(r, f);
                // An empty total format gives the plain text, a format with % gives the
                // printf-like text, and any other format is used as a display format.
                m_totals[c] = col.totalFormat.isEmpty() ? GridFormat::plain(sum)
                              : col.totalFormat.contains(u'%') ? GridFormat::printfLike(sum, col.totalFormat)
                                                                : GridFormat::number(sum, col.totalFormat);
                continue;
            }
            // Text and other kinds get no total.
            if (kind != FieldKind::Integer && kind != FieldKind::Scaled)
                continue;
            const Money sum = rows > 0 ? ds->sum(f) : Money();
            // An Integer column without a format shows whole units, so a sum of 1234 gives "1234".
            if (col.totalFormat.isEmpty())
                m_totals[c] = kind == FieldKind::Scaled ? GridFormat::amount(sum) : QString::number(sum.raw() / Money::One);
            else if (col.totalFormat.contains(u'%'))
                m_totals[c] = GridFormat::printfLike(sum, col.totalFormat);
            else
                m_totals[c] = GridFormat::number(sum, col.totalFormat);
        } catch (const std::overflow_error &) {
            // A sum or a text whose work throws overflow_error shows as ###.
            m_totals[c] = QStringLiteral("###");
        }
    }
}

// --- cells ---

int GridModel::rowCount(const QModelIndex &parent) const
{
    const Dataset *ds = dataset();
    // Counts the shown rows, after the dataset's filter.
    return parent.isValid() || !ds ? 0 : ds->recordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_layout.columns.size()) + m_offset;
}

QString GridModel::displayText(const Dataset &ds, int row, int column) const
{
    const int f = m_fields[size_t(column)];
    if (f < 0 || ds.isNull(row, f))
        return QString();
    const GridColumn &col = columnAt(column);
    const FieldKind kind = ds.fieldInfo(f).kind;
    // A whole number, or a text that parses as one after trimming, is shown by its value text, so
    // "  2 " gives the text for 2. A value outside int's range, or one without a text, falls
    // through to the usual formatting.
    if (!col.valueTexts.isEmpty() && (isWhole(kind) || kind == FieldKind::Text)) {
        bool whole = true;
        const qint64 v = isWhole(kind) ? ds.asInt64(row, f) : ds.asString(row, f).trimmed().toLongLong(&whole);
        const auto it = col.valueTexts.constFind(int(v));
        if (whole && v == qint64(int(v)) && it != col.valueTexts.cend())
            return *it;
    }
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean: {
        const qint64 v = ds.asInt64(row, f);
        // Past MaxAmountUnits the value is not made a Money and shows plain, as it also does
        // without a format.
        if (col.format.isEmpty() || v > MaxAmountUnits || v < -MaxAmountUnits)
            return QString::number(v);
        return GridFormat::number(Money::fromInt(v), col.format);
    }
    case FieldKind::Scaled:
        // A Scaled value without a format takes the dataset's own text.
        return col.format.isEmpty() ? ds.displayText(row, f) : GridFormat::number(ds.asMoney(row, f), col.format);
    case FieldKind::Double:
        return GridFormat::number(ds.asDouble(row, f), col.format);
    default:
        return ds.displayText(row, f);
    }
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const Dataset *ds = dataset();
    if (!ds || !index.isValid() || index.row() >= ds->recordCount() || index.column() >= columnCount())
        return {};
    const int row = index.row(), column = index.column();
    // Row numbers count the shown rows from 1, so they change after each sort and filter.
    if (isRowNumberColumn(column)) {
        if (role == Qt::DisplayRole)
            return QString::number(row + 1);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    const GridColumn &col = columnAt(column);
    switch (role) {
    case Qt::DisplayRole: {
        // A column drawn by a registered image list shows only the picture.
        if (col.imageList >= 0 && m_images.value(col.imageList))
            return {};
        return displayText(*ds, row, column);
    }
    case Qt::EditRole:
        return col.editable ? displayText(*ds, row, column) : QVariant();
    case Qt::TextAlignmentRole:
        return int(col.alignment);
    case Qt::DecorationRole: {
        const ImageList *images = col.imageList >= 0 ? m_images.value(col.imageList) : nullptr;
        const int f = m_fields[size_t(column)];
        if (!images || f < 0 || ds->isNull(row, f))
            return {};
        // The field's value is the image's index, and an index outside the list shows nothing.
        const qint64 i = ds->asInt64(row, f);
        return i >= 0 && i < images->count() ? QVariant(images->pixmap(int(i))) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const GridColumn *col = layoutColumn(section);
    switch (role) {
    case Qt::DisplayRole:
        // The row-number column is titled "Lp".
        return col ? col->title : QStringLiteral("Lp");
    case Qt::ToolTipRole:
        return col && !col->titleHint.isEmpty() ? QVariant(col->titleHint) : QVariant();
    case Qt::TextAlignmentRole:
        return int(col ? col->titleAlignment : Qt::AlignLeft | Qt::AlignVCenter);
    case GroupRole:
        return col ? col->group : QString();
    case TotalRole:
        return totalText(section);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn *col = layoutColumn(index.column());
    if (col && col->editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const GridColumn *col = index.isValid() ? layoutColumn(index.column()) : nullptr;
    // The dataset is not written here: the owner gets the value through cellEdited, and true is
    // returned at once.
    if (role != Qt::EditRole || !col || !col->editable || index.row() >= rowCount())
        return false;
    emit cellEdited(index.row(), col->field, value);
    return true;
}
