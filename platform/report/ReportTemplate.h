#pragma once

// Report templates: one XML file (UTF-8) per report. Lengths are millimetres
// with a dot before the decimals, font sizes are points. Unknown elements or
// attributes, a malformed number and a misplaced object are load errors that
// name the file and the line.
//
//   <report title="Ewidencja przebiegu pojazdu" font-family="DejaVu Sans" font-size="8">
//     <page size="A4" orientation="landscape" left="10" top="10" right="10" bottom="10"/>
//     <band kind="title" height="30">           once, at the top of the first page
//     <band kind="page-header" height="8">      at the top of every page (below the title on page 1)
//     <band kind="column-header" height="10">   above the rows of every page that has rows
//     <band kind="data" dataset="Name" height="5">  once per row of the dataset bound as Name
//     <band kind="data-footer" height="6">      once, right under the last row (the totals)
//     <band kind="page-footer" height="8">      at the foot of every page
//     <band kind="summary" height="20">         once, after the last row and the data footer
//   </report>
//
// Each kind of band appears at most once. A band holds objects placed by x, y,
// width and height within the page's margins, measured from the band's top:
//
//   <text>Lp.</text>                    fixed text
//   <memo name="MemoFirmaNazwa"/>       text the program sets by name; the content is its default
//   <field name="KM_DATA_WYJAZDU"/>     a field of the current row (data band only)
//   <line-number/>                      1, 2, 3… over the whole report (data band only)
//   <page-number pattern="strona %1 z %2"/>   %1 the page, %2 the page count
//   <page-sum field="KM_TRASA_KILOMETRY"/>    the field summed over the rows of this page
//   <total field="KM_TRASA_KILOMETRY"/>       the field summed over all rows
//   <line x1="0" y1="0" x2="277" y2="0" width="0.3"/>
//
// Attributes of the text objects (the report's and a band's font attributes
// apply to the objects within; DejaVu Sans 8 pt unless they say otherwise):
//   align="left|center|right" valign="top|middle|bottom"   (left, top)
//   font-family, font-size, bold="true|false"
//   wrap="true"        word wrap; the object grows to fit its text, what lies
//                      below its foot within its block (the smallest object around
//                      it) moves down as much, what spans that foot (the block's
//                      frame) stretches, and the band grows with it, stretching
//                      what reaches the band's foot (cells, vertical lines).
//                      Without wrap a text wider than its object prints smaller.
//   frame="all" or any of "left top right bottom"; frame-width (0.2)
//   padding="1 0.5"    between the text and the object's edges: across, or across and down
//   format="amount"    two decimals, "1 234,56"    format="integer"  "12 345"
//   format="number" decimals="4"                   format="date"     "yyyy-MM-dd"
//   empty="-"          shown instead of a null, empty or zero value
//   pattern="Suma strony: %1"   the value placed in a text
//   with-rows="true"   page header and footer only: printed only on a page
//                      that holds rows (a page sum and its label)
// Without a format amounts show as "1 234,56", dates as "yyyy-MM-dd" and other
// values as they are.

#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

enum class BandKind { Title, PageHeader, ColumnHeader, Data, DataFooter, PageFooter, Summary };
enum class ObjectKind { Text, Memo, Field, LineNumber, PageNumber, PageSum, Total, Line };
enum class ValueFormat { Plain, Number, Date };

struct ReportFont
{
    QString family;
    double size = 8; // points
    bool bold = false;
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    int id = 0;           // position among all objects of the template
    QRectF rect;          // mm from the band's top-left corner
    QLineF line;          // Line: mm from the band's top-left corner
    double lineWidth = 0.2;
    QString name;         // Memo: the memo's name; Field, PageSum, Total: the field
    QString text;         // Text: the text; Memo: its default text
    QString pattern;      // "%1" stands for the value; empty: the value alone
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    Qt::Edges frame;
    double frameWidth = 0.2;
    double paddingX = 1;  // mm left and right of the text
    double paddingY = 0.5; // mm above and below it
    ValueFormat format = ValueFormat::Plain;
    int decimals = 2;     // Number
    std::optional<QString> emptyText;
    bool withRows = false; // printed only on a page that holds rows

    bool isText() const { return kind != ObjectKind::Line; }
};

struct ReportBand
{
    BandKind kind = BandKind::Title;
    double height = 0; // mm; wrapped text may make a printed band taller
    QString dataset;   // Data: the dataset's name
    std::vector<ReportObject> objects;
};

struct ReportPageSetup
{
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm

    QSizeF paperSize() const;   // mm, turned by the orientation
    QSizeF contentSize() const; // mm, inside the margins
};

class ReportTemplate
{
public:
    // Reads a template file; throws ReportError when it is missing or not valid.
    static ReportTemplate load(const QString &fileName);
    // The same from text; `source` names it in the messages.
    static ReportTemplate parse(const QByteArray &xml, const QString &source);

    QString source;
    QString title;
    ReportPageSetup page;
    ReportFont font;
    std::vector<ReportBand> bands;
    int objectCount = 0;

    const ReportBand *band(BandKind kind) const;
    // The memo of that name (compared without regard to case), or null.
    const ReportObject *memo(const QString &name) const;
};
