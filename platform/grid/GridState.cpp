// Saving and restoring the user's arrangement of a DataGrid's columns.
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
// The row-number column has no field; it is saved under this name.
const QString RowNumbersKey = QStringLiteral("#");
constexpr int MaxWidth = 10000;

QString columnKey(const GridModel &model, int logical)
{
    return model.isRowNumberColumn(logical) ? RowNumbersKey : model.fieldOf(logical);
}
} // namespace

QByteArray DataGrid::saveState() const
{
    QJsonArray columns;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        QJsonObject c{{QStringLiteral("field"), columnKey(*m_model, logical)},
                      {QStringLiteral("visible"), !m_header->isSectionHidden(logical)}};
        // Only a width the user set is kept; the others follow the rows when
        // the window opens again. A hidden column keeps the width it had.
        if (!m_header->isSectionHidden(logical) && m_userWidths.contains(logical))
            c.insert(QStringLiteral("width"), m_header->sectionSize(logical));
        columns.append(c);
    }
    const QJsonObject state{{QStringLiteral("columns"), columns}, {QStringLiteral("order"), orderText()}};
    return QJsonDocument(state).toJson();
}

bool DataGrid::restoreState(const QByteArray &state)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(state, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    const QJsonValue columns = root.value(QStringLiteral("columns"));
    const QJsonValue order = root.value(QStringLiteral("order"));
    if (!columns.isArray() || !(order.isString() || order.isUndefined()))
        return false;

    // Columns found in the state come first, in its order; the others follow as they were.
    std::vector<bool> placed(size_t(m_header->count()), false);
    int position = 0;
    for (const QJsonValue &value : columns.toArray()) {
        const QJsonObject c = value.toObject();
        const QString key = c.value(QStringLiteral("field")).toString();
        int logical = -1;
        for (int l = 0; l < m_header->count() && logical < 0; ++l)
            if (!placed[size_t(l)] && !key.isEmpty() && columnKey(*m_model, l).compare(key, Qt::CaseInsensitive) == 0)
                logical = l;
        if (logical < 0)
            continue;
        placed[size_t(logical)] = true;
        m_header->moveSection(m_header->visualIndex(logical), position++);
        const int width = c.value(QStringLiteral("width")).toInt(-1);
        if (width > 0 && width <= MaxWidth) {
            m_header->resizeSection(logical, width);
            m_userWidths.insert(logical);
        }
        const QJsonValue visible = c.value(QStringLiteral("visible"));
        if (visible.isBool())
            m_header->setSectionHidden(logical, !visible.toBool());
    }
    if (order.isString())
        setOrderText(order.toString());
    return true;
}

bool DataGrid::saveLayout(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The text must be in the file before it takes the name: commit() gives
    // the name also when the write failed as the buffer was flushed (a full
    // disk), which would leave an empty layout in place of the one there.
    const QByteArray state = saveState();
    if (file.write(state) != state.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DataGrid::loadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return restoreState(file.readAll());
}
