/*
 * Turns a report template's XML into a ReportTemplate in one forward pass of a QXmlStreamReader:
 * the root's title and font first, then at most one page element and any number of bands, each
 * band's objects in document order. Every check throws ReportError through fail(), naming the
 * source and the reader's current line, so the first problem ends the load and no partial template
 * is returned. Fonts cascade: the report font starts from DejaVu Sans, each band starts from the
 * report font, and each object starts from its band's font. Objects are numbered in reading order
 * across all bands, and that count becomes objectCount.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

struct BandName
{
    const char *name;
    BandKind kind;
};
// Matched exactly against a band's kind attribute, so case counts: "Data" is an unknown kind.
constexpr BandName BandNames[] = {
    {"title", BandKind::Title},           {"page-header", BandKind::PageHeader},
    {"column-header", BandKind::ColumnHeader}, {"data", BandKind::Data},
    {"data-footer", BandKind::DataFooter}, {"page-footer", BandKind::PageFooter},
    {"summary", BandKind::Summary},
};

struct ObjectName
{
    const char *name;
    ObjectKind kind;
};
// Matched exactly against an object's element name; anything not listed here fails as an unknown
// object.
constexpr ObjectName ObjectNames[] = {
    {"text", ObjectKind::Text},           {"memo", ObjectKind::Memo},
    {"field", ObjectKind::Field},         {"line-number", ObjectKind::LineNumber},
    {"page-number", ObjectKind::PageNumber}, {"page-sum", ObjectKind::PageSum},
    {"total", ObjectKind::Total},         {"line", ObjectKind::Line},
};

// Accepted on the root, on every band and on every text object, since each level may override the
// font it inherits.
const QStringList FontAttributes = {QStringLiteral("font-family"), QStringLiteral("font-size"),
                                    QStringLiteral("bold")};

class Parser
{
public:
    Parser(const QByteArray &xml, const QString &source) : m_xml(xml), m_source(source) {}

    ReportTemplate run()
    {
        m_t.source = m_source;
        // The title and font are read while the reader still stands on <report>: attributes belong
        // to the current element, and nextChild below moves the reader away.
        if (!nextElement() || m_xml.name() != u"report")
            fail(QStringLiteral("brak elementu <report>"));
        allow({QStringLiteral("title")}, FontAttributes);
        m_t.title = text("title");
        m_t.font.family = QStringLiteral("DejaVu Sans");
        m_t.font = font(m_t.font);
        bool pageSeen = false;
        while (nextChild()) {
            // A second <page> does not match this branch and fails as an unexpected element.
            if (m_xml.name() == u"page" && !pageSeen) {
                pageSeen = true;
                readPage();
            } else if (m_xml.name() == u"band") {
                readBand();
            } else {
                fail(QStringLiteral("nieoczekiwany element <%1>").arg(m_xml.name()));
            }
        }
        // Reading on past the root's end tag lets any reader error in what follows it reach
        // hasError below.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            fail(m_xml.errorString());
        // Line objects take ids too, so ids run from 0 to objectCount - 1.
        m_t.objectCount = m_nextId;
        return std::move(m_t);
    }

private:
    // [[noreturn]] lets callers such as flag and nextChild end after a fail call without a return
    // value.
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Szablon raportu %1, wiersz %2: %3.")
                              .arg(m_source)
                              .arg(m_xml.lineNumber())
                              .arg(what));
    }

    // The next start element at any depth; false at the end of the document.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // The next child element of the current one; false at its end tag.
    bool nextChild()
    {
        // Text between elements may only be whitespace; comments and other tokens fall to default
        // and are skipped. The loop ends only on Invalid, a reader error or an unexpected end,
        // reported below.
        while (m_xml.readNext() != QXmlStreamReader::Invalid) {
            switch (m_xml.tokenType()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    fail(QStringLiteral("tekst poza obiektem"));
                break;
            default:
                break;
            }
        }
        fail(m_xml.errorString());
    }

    void allow(QStringList names, const QStringList &more = {}) const
    {
        names += more;
        // Attribute names are compared exactly, so "Width" is unknown; required attributes are
        // checked later by text().
        for (const QXmlStreamAttribute &a : m_xml.attributes())
            if (!names.contains(a.name().toString()))
                fail(QStringLiteral("nieznany atrybut %1 elementu <%2>").arg(a.name(), m_xml.name()));
    }

    QString text(const char *name, bool required = false) const
    {
        const QString key = QString::fromLatin1(name);
        // An absent attribute gives a null QString, and callers test isNull to keep their
        // defaults.
        if (!m_xml.attributes().hasAttribute(key)) {
            if (required)
                fail(QStringLiteral("element <%1> wymaga atrybutu %2").arg(m_xml.name(), key));
            return QString();
        }
        return m_xml.attributes().value(key).toString();
    }

    double number(const char *name, double fallback, bool required = false) const
    {
        const QString value = text(name, required);
        if (value.isNull())
            return fallback;
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (!ok || d < -10000 || d > 10000)
            fail(QStringLiteral("atrybut %1=\"%2\" nie jest liczbą").arg(QString::fromLatin1(name), value));
        return d;
    }

    bool flag(const char *name, bool fallback) const
    {
        const QString value = text(name);
        if (value.isNull())
            return fallback;
        // Only the exact words count: "True" or "1" fail.
        if (value == u"true")
            return true;
        if (value == u"false")
            return false;
        fail(QStringLiteral("atrybut %1 przyjmuje true albo false").arg(QString::fromLatin1(name)));
    }

    ReportFont font(ReportFont f) const
    {
        if (const QString family = text("font-family"); !family.isNull())
            f.family = family;
        // An absent font-size keeps the inherited size; a zero or negative one fails.
        f.size = number("font-size", f.size);
        if (f.size <= 0)
            fail(QStringLiteral("rozmiar czcionki musi być dodatni"));
        f.bold = flag("bold", f.bold);
        return f;
    }

    void readPage()
    {
        allow({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("left"),
               QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")});
        ReportPageSetup &p = m_t.page;
        if (const QString size = text("size"); !size.isNull()) {
            bool found = false;
            // Every Qt page size is tried and its key compared without regard to case, so
            // size="a4" selects A4.
            for (int id = 0; id <= QPageSize::LastPageSize && !found; ++id) {
                const QPageSize candidate(static_cast<QPageSize::PageSizeId>(id));
                if (candidate.key().compare(size, Qt::CaseInsensitive) == 0) {
                    p.pageSize = candidate;
                    found = true;
                }
            }
            if (!found)
                fail(QStringLiteral("nieznany rozmiar strony %1").arg(size));
        }
        const QString orientation = text("orientation");
        // An absent orientation resets to portrait rather than keeping the setup's earlier value.
        if (orientation == u"landscape")
            p.orientation = QPageLayout::Landscape;
        else if (orientation.isNull() || orientation == u"portrait")
            p.orientation = QPageLayout::Portrait;
        else
            fail(QStringLiteral("orientacja strony to portrait albo landscape"));
        // An absent margin keeps its default of 10 mm: A4 landscape then leaves 297 - 20 by 210 -
        // 20, 277 × 190 mm inside.
        p.margins = QMarginsF(number("left", p.margins.left()), number("top", p.margins.top()),
                              number("right", p.margins.right()), number("bottom", p.margins.bottom()));
        const QSizeF content = p.contentSize();
        if (content.width() <= 0 || content.height() <= 0)
            fail(QStringLiteral("marginesy nie zostawiają miejsca na stronie"));
        // A false return also consumes </page>, leaving the reader ready for the next sibling.
        if (nextChild())
            fail(QStringLiteral("element <page> nie ma elementów"));
    }

    void readBand()
    {
        allow({QStringLiteral("kind"), QStringLiteral("height"), QStringLiteral("dataset")}, FontAttributes);
        ReportBand band;
        const QString kind = text("kind", true);
        bool known = false;
        for (const BandName &b : BandNames) {
            if (kind == QLatin1String(b.name)) {
                band.kind = b.kind;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("nieznany rodzaj pasma %1").arg(kind));
        // Only bands already read are searched, which is enough to reject a second band of any
        // kind.
        if (m_t.band(band.kind))
            fail(QStringLiteral("pasmo %1 występuje drugi raz").arg(kind));
        // Height is required; zero is allowed.
        band.height = number("height", 0, true);
        if (band.height < 0)
            fail(QStringLiteral("wysokość pasma nie może być ujemna"));
        if (band.kind == BandKind::Data)
            band.dataset = text("dataset", true);
        else if (!text("dataset").isNull())
            fail(QStringLiteral("zbiór danych wiąże tylko pasmo data"));
        // Each band starts from the report font, not from the band before it.
        const ReportFont bandFont = font(m_t.font);
        // Each readObject consumes its object's end tag, so nextChild returns false at </band>.
        while (nextChild())
            band.objects.push_back(readObject(band, bandFont));
        m_t.bands.push_back(std::move(band));
    }

    ReportObject readObject(const ReportBand &band, const ReportFont &bandFont)
    {
        ReportObject o;
        bool known = false;
        for (const ObjectName &n : ObjectNames) {
            if (m_xml.name() == QLatin1String(n.name)) {
                o.kind = n.kind;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("nieznany obiekt <%1>").arg(m_xml.name()));
        // The id is taken before the remaining checks; a later failure throws, so no gap survives.
        o.id = m_nextId++;
        // A line takes only its four required coordinates and a width: no font, text attributes or
        // content.
        if (o.kind == ObjectKind::Line) {
            allow({QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                   QStringLiteral("width")});
            o.line = QLineF(number("x1", 0, true), number("y1", 0, true), number("x2", 0, true),
                            number("y2", 0, true));
            o.lineWidth = number("width", o.lineWidth);
            if (nextChild())
                fail(QStringLiteral("element <line> nie ma elementów"));
            return o;
        }
        QStringList names = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                             QStringLiteral("height"), QStringLiteral("align"), QStringLiteral("valign"),
                             QStringLiteral("wrap"), QStringLiteral("frame"), QStringLiteral("frame-width"),
                             QStringLiteral("padding"), QStringLiteral("format"), QStringLiteral("decimals"),
                             QStringLiteral("empty"), QStringLiteral("pattern")};
        // The extra attributes depend on the kind and the band, so, for example, with-rows on an
        // object in the data band fails as unknown.
        if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Field)
            names << QStringLiteral("name");
        if (o.kind == ObjectKind::PageSum || o.kind == ObjectKind::Total)
            names << QStringLiteral("field");
        if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter)
            names << QStringLiteral("with-rows");
        allow(names, FontAttributes);

        // All four are required, and a zero or negative width or height fails.
        o.rect = QRectF(number("x", 0, true), number("y", 0, true), number("width", 0, true),
                        number("height", 0, true));
        if (o.rect.width() <= 0 || o.rect.height() <= 0)
            fail(QStringLiteral("obiekt musi mieć dodatnią szerokość i wysokość"));
        o.font = font(bandFont);
        o.alignment = alignment();
        o.wrap = flag("wrap", false);
        o.withRows = flag("with-rows", false);
        o.frame = frame();
        o.frameWidth = number("frame-width", o.frameWidth);
        readPadding(o);
        o.pattern = text("pattern");
        // Only a present attribute sets emptyText; absent leaves the optional unset.
        if (const QString empty = text("empty"); !empty.isNull())
            o.emptyText = empty;
        readFormat(o);

        if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Field) {
            o.name = text("name", true);
            if (o.name.isEmpty())
                fail(QStringLiteral("pusta nazwa obiektu"));
        }
        if (o.kind == ObjectKind::PageSum || o.kind == ObjectKind::Total)
            o.name = text("field", true);
        // This placement check runs after the attributes, so an attribute error on the same
        // element is reported first.
        if ((o.kind == ObjectKind::Field || o.kind == ObjectKind::LineNumber) && band.kind != BandKind::Data)
            fail(QStringLiteral("obiekt <%1> może stać tylko w paśmie data").arg(m_xml.name()));
        if (o.kind == ObjectKind::Memo) {
            // Memo names must be unique across the template regardless of case: m_t.memo searches
            // the finished bands, memoInBand the band still being built, which is not yet in
            // m_t.bands.
            if (m_t.memo(o.name) || memoInBand(band, o.name))
                fail(QStringLiteral("obiekt %1 występuje drugi raz").arg(o.name));
        }

        const QString element = m_xml.name().toString();
        // Reads up to the object's end tag; a child element inside an object raises a reader
        // error, caught just below.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            fail(m_xml.errorString());
        // Text and memo content is kept as written, untrimmed; other objects may hold only
        // whitespace.
        if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Memo)
            o.text = content;
        else if (!content.trimmed().isEmpty())
            fail(QStringLiteral("element <%1> nie ma treści").arg(element));
        return o;
    }

    static bool memoInBand(const ReportBand &band, const QString &name)
    {
        for (const ReportObject &o : band.objects)
            if (o.kind == ObjectKind::Memo && o.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    Qt::Alignment alignment() const
    {
        // Defaults are left and top: align="center" valign="bottom" gives AlignHCenter |
        // AlignBottom.
        Qt::Alignment a;
        const QString h = text("align");
        if (h.isNull() || h == u"left")
            a |= Qt::AlignLeft;
        else if (h == u"center")
            a |= Qt::AlignHCenter;
        else if (h == u"right")
            a |= Qt::AlignRight;
        else
            fail(QStringLiteral("align przyjmuje left, center albo right"));
        const QString v = text("valign");
        if (v.isNull() || v == u"top")
            a |= Qt::AlignTop;
        else if (v == u"middle")
            a |= Qt::AlignVCenter;
        else if (v == u"bottom")
            a |= Qt::AlignBottom;
        else
            fail(QStringLiteral("valign przyjmuje top, middle albo bottom"));
        return a;
    }

    Qt::Edges frame() const
    {
        const QString value = text("frame");
        // "all" works only on its own: "all top" fails because "all" is no side.
        if (value == u"all")
            return Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        Qt::Edges edges;
        // Sides are separated by whitespace or commas, so "left, right" gives LeftEdge |
        // RightEdge; an absent attribute splits into nothing and gives no edges, and a repeated
        // side adds nothing.
        for (const QString &side : value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            if (side == u"left")
                edges |= Qt::LeftEdge;
            else if (side == u"top")
                edges |= Qt::TopEdge;
            else if (side == u"right")
                edges |= Qt::RightEdge;
            else if (side == u"bottom")
                edges |= Qt::BottomEdge;
            else
                fail(QStringLiteral("nieznana krawędź ramki %1").arg(side));
        }
        return edges;
    }

    void readPadding(ReportObject &o) const
    {
        const QString value = text("padding");
        if (value.isNull())
            return;
        // Split on spaces only: "1 0.5" sets 1 across and 0.5 down, "1" sets 1 both ways, while
        // "1,0.5", an empty value or three numbers fail.
        const QStringList parts = value.split(u' ', Qt::SkipEmptyParts);
        // okX is false for a wrong count, so parts[0] is read only when there are one or two
        // parts.
        bool okX = parts.size() == 1 || parts.size() == 2, okY = true;
        const double x = okX ? parts[0].toDouble(&okX) : 0;
        const double y = parts.size() == 2 ? parts[1].toDouble(&okY) : x;
        if (!okX || !okY || x < 0 || y < 0)
            fail(QStringLiteral("padding przyjmuje jedną albo dwie liczby nieujemne"));
        o.paddingX = x;
        o.paddingY = y;
    }

    void readFormat(ReportObject &o) const
    {
        const QString format = text("format");
        // The absence of decimals is checked apart from the format, so decimals on amount,
        // integer, date, text or no format fails below.
        const bool hasDecimals = !text("decimals").isNull();
        if (format.isNull() || format == u"text") {
            o.format = ValueFormat::Plain;
        } else if (format == u"amount") {
            o.format = ValueFormat::Number;
            o.decimals = 2;
        } else if (format == u"integer") {
            o.format = ValueFormat::Number;
            o.decimals = 0;
        } else if (format == u"number") {
            o.format = ValueFormat::Number;
            // Read twice so the int cast can be compared with the double: decimals="2.5" gives 2,
            // which differs from 2.5 and fails; absent decimals give 2.
            o.decimals = int(number("decimals", 2));
            if (o.decimals < 0 || o.decimals > 4 || o.decimals != number("decimals", 2))
                fail(QStringLiteral("decimals przyjmuje liczbę od 0 do 4"));
        } else if (format == u"date") {
            o.format = ValueFormat::Date;
        } else {
            fail(QStringLiteral("nieznany format %1").arg(format));
        }
        if (hasDecimals && format != u"number")
            fail(QStringLiteral("decimals wymaga format=\"number\""));
    }

    // Reads from the byte array given to the constructor; attributes, name and line number always
    // refer to its current token.
    QXmlStreamReader m_xml;
    QString m_source;
    ReportTemplate m_t;
    int m_nextId = 0;
};

} // namespace

QSizeF ReportPageSetup::paperSize() const
{
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4 becomes 297 × 210 mm.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QSizeF ReportPageSetup::contentSize() const
{
    const QSizeF paper = paperSize();
    // May be zero or negative for wide margins; readPage rejects that case.
    return QSizeF(paper.width() - margins.left() - margins.right(),
                  paper.height() - margins.top() - margins.bottom());
}

ReportTemplate ReportTemplate::load(const QString &fileName)
{
    QFile file(fileName);
    // The file name serves as the source named in every parse message.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Nie można otworzyć szablonu raportu %1: %2.")
                              .arg(fileName, file.errorString()));
    return parse(file.readAll(), fileName);
}

ReportTemplate ReportTemplate::parse(const QByteArray &xml, const QString &source)
{
    return Parser(xml, source).run();
}

const ReportBand *ReportTemplate::band(BandKind kind) const
{
    // Returns the first band of that kind, the only one since the parser rejects duplicates; the
    // pointer stays valid only while bands is unchanged.
    for (const ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const ReportObject *ReportTemplate::memo(const QString &name) const
{
    // Searches every band in order, matching only memo objects.
    for (const ReportBand &b : bands)
        for (const ReportObject &o : b.objects)
            if (o.kind == ObjectKind::Memo && o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}
