#pragma once

#include "platform/report/ReportTable.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QPainter;

// A report laid out in pages: which bands stand where on which page, with the
// sums of each page and of the whole report. It refers to the template, the
// data and the memo texts it was made from; they must outlive it unchanged.
//
// Page order: on page 1 the title, then on every page the page header, the
// column header above the rows (on page 1 also when there are no rows), as
// many rows as fit above the page footer, and after the last row the summary,
// on a page of its own when it does not fit. A row that does not fit on an
// otherwise empty page is placed anyway and cut at the page's foot.
class PreparedReport
{
public:
    // Lengths of the painter: hundredths of a millimetre.
    static constexpr double UnitsPerMm = 100;

    struct PlacedBand
    {
        const ReportBand *band = nullptr;
        double top = 0;    // mm below the top margin
        double height = 0; // mm, the band's height grown by its wrapped texts
        int row = -1;      // the data row of a data band
    };

    // Throws ReportError when the data band's dataset is not bound (`data` is
    // null) or a field it names is not in the dataset, or a summed field holds
    // no number. `memos` are keyed by the lower-cased name.
    PreparedReport(const ReportTemplate &reportTemplate, const ReportTable *data,
                   const QHash<QString, QString> &memos);

    int pageCount() const { return int(m_pages.size()); }
    const std::vector<PlacedBand> &bands(int page) const { return m_pages.at(page).bands; }
    // The rows [first, first + count) printed on a page.
    int firstRow(int page) const { return m_pages.at(page).firstRow; }
    int rowCount(int page) const { return m_pages.at(page).rowCount; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    // What a text object prints in a row (-1 outside the data band) on a page.
    QString text(const ReportObject &object, int row, int page) const;
    const QFont &font(const ReportObject &object) const { return m_fonts.at(object.id); }

    // Paints one page (0-based); the painter's unit is a hundredth of a
    // millimetre and its origin the paper's top-left corner.
    void paintPage(QPainter &painter, int page) const;

private:
    struct Page
    {
        std::vector<PlacedBand> bands;
        int firstRow = 0;
        int rowCount = 0;
        std::vector<QVariant> sums; // by sum slot
    };

    // How far the points of a band move down in a row: a wrapped text that
    // needs more room than its object grows at the object's foot, and
    // everything at or below that foot moves down with it, so an object that
    // starts above the foot and ends below it (a frame, a cell beside it)
    // stretches, and one that starts below it moves.
    struct Growth
    {
        std::vector<std::pair<double, double>> steps; // {foot (mm from the band's top), shift (mm)}
        double at(double y) const;
    };

    void bind();
    void layOut();
    void sum();
    Growth growthOf(const ReportBand &band, int row) const;
    double heightOf(const ReportBand &band, int row) const;
    QVariant value(const ReportObject &object, int row, int page) const;

    const ReportTemplate &m_template;
    const ReportTable *m_data;
    const QHash<QString, QString> &m_memos;
    std::vector<QFont> m_fonts;        // by object id
    std::vector<int> m_fieldIndex;     // by object id: the dataset's field, or -1
    std::vector<int> m_sumSlot;        // by object id: the slot of a sum, or -1
    std::vector<int> m_summedFields;   // by slot: the field summed
    std::vector<QVariant> m_totals;    // by slot
    std::vector<Page> m_pages;
};
