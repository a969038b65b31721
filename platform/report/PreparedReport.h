#pragma once

#include "platform/report/ReportTable.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QRectF>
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
// many rows as fit above the page footer, right under the last row the data
// footer (when it does not fit there, the last row goes with it to the next
// page), and after them the summary, on a page of its own when it does not
// fit. A row that does not fit on an otherwise empty page is placed anyway
// and cut at the page's foot. The objects of the page header and footer
// marked "with rows" are left out on a page that holds no rows.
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

    // How the objects of a band move in a row: a wrapped text that needs more
    // room than its object grows at the object's foot; what stands below
    // that foot, across the width of the block that holds the text (the
    // smallest object around it, or the text alone), moves down as much, and
    // what spans the foot there (the block's frame) stretches. An object
    // moves as the block that holds it, so a frame and what it holds move
    // together. What reaches the band's foot stretches with the band, which
    // grows by the largest growth.
    struct Growth
    {
        struct Step
        {
            double left, right, foot, shift; // mm from the band's top-left corner
        };
        std::vector<Step> steps;
        double height = 0; // mm, the band's own height
        double band = 0;   // mm the band grows

        // How far a point y mm down, over the width [left, right], moves by
        // the texts above it (its band's foot aside).
        double at(double y, double left, double right) const;
        // Where that point stands in the grown band.
        double moved(double y, double left, double right) const;
        // An object's rectangle in the grown band; it moves as its block does.
        QRectF moved(const QRectF &rect, std::pair<double, double> block) const;
    };
    // The width of the block that holds an object: the smallest text object
    // around it (a frame), or the object's own.
    static std::pair<double, double> blockOf(const ReportBand &band, const ReportObject &object);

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
