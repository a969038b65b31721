/*
 * Draws the program's 16 × 16 picture lists with QPainter at run time and keeps each list from its
 * first request until the application object ends. Each public accessor goes through cached(),
 * which calls one of the make functions only when its slot in the shared Lists is empty. It counts
 * that drawing and, on the first drawing for an application object, registers dropLists as a Qt
 * post routine. The make functions append one pixmap per index in order, so a picture's place in a
 * list is its index. Every picture goes through draw(), which hands a transparent pixmap to a
 * painting function.
 */
#include "platform/widgets/ProgramPictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Width and height of every picture in pixels; all drawing coordinates below are laid out for this
// size.
constexpr int Side = 16;

// The pixmap is cleared to transparent first so that whatever the painting function leaves blank
// shows the menu or button behind it. Antialiasing smooths the fractional coordinates the drawings
// use.
QPixmap draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// A picture of the style in force, or our own drawing when the style has none.
QPixmap standardOr(QStyle::StandardPixmap which, const std::function<void(QPainter &)> &paint)
{
    // The icon is asked for at the picture size; a style without such an icon gives a null pixmap,
    // and then the fallback drawing is used instead.
    const QIcon icon = QApplication::style()->standardIcon(which);
    const QPixmap pixmap = icon.pixmap(QSize(Side, Side));
    return pixmap.isNull() ? draw(paint) : pixmap;
}

// Round caps and joins keep short strokes and corners soft at this small size; a drawing that
// passes no width gets 1.2.
QPen pen(const QColor &color, qreal width = 1.2)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- side menu ---------------------------------------------------------------

void speedometer(QPainter &p) // the mileage log
{
    p.setPen(pen(QColor(40, 70, 140), 1.4));
    p.setBrush(QColor(232, 238, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(pen(QColor(40, 70, 140), 1.0));
    // Five scale marks, 60 degrees apart from 210 down to -30 degrees; i = 2 gives 90 degrees, a
    // mark straight above the centre. The sine is subtracted because y grows downwards on the
    // pixmap, and each mark runs from radius 4.3 to 5.6, inside the rim of radius 6.5.
    for (int i = 0; i <= 4; ++i) {
        const double a = (210.0 - i * 60.0) * M_PI / 180.0;
        p.drawLine(QPointF(8 + 4.3 * std::cos(a), 8 - 4.3 * std::sin(a)),
                   QPointF(8 + 5.6 * std::cos(a), 8 - 5.6 * std::sin(a)));
    }
    p.setPen(pen(QColor(210, 30, 30), 1.6));
    p.drawLine(QPointF(8, 8), QPointF(11.5, 4.5));
    // The hub is drawn last so that it covers where the needle starts.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
}

void gear(QPainter &p) // settings
{
    QPainterPath body;
    body.addEllipse(QPointF(8, 8), 5, 5);
    // Eight teeth, one every 45 degrees. Each is a rectangle from 7.5 to 4.5 above the origin,
    // turned and moved to the centre. It reaches into the body of radius 5, so the union makes one
    // outline.
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.3, -7.5, 2.6, 3));
        body = body.united(QTransform().translate(8, 8).rotate(i * 45.0).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2, 2);
    p.setPen(pen(QColor(70, 70, 80), 0.8));
    p.setBrush(QColor(150, 150, 165));
    // Subtracting the hole leaves it transparent rather than painted over.
    p.drawPath(body.subtracted(hole));
}

void person(QPainter &p) // employees
{
    p.setPen(pen(QColor(30, 60, 120), 0.8));
    p.setBrush(QColor(70, 120, 200));
    // Qt measures chord angles in sixteenths of a degree, so 0 to 180 × 16 is the upper half of a
    // circle whose lower half lies below the pixmap: the shoulders.
    p.drawChord(QRectF(2.5, 9.5, 11, 11), 0, 180 * 16);
    p.setPen(pen(QColor(150, 100, 60), 0.8));
    p.setBrush(QColor(245, 205, 165));
    p.drawEllipse(QPointF(8, 5.5), 3.2, 3.2);
}

void target(QPainter &p) // trip purposes
{
    const QColor red(210, 35, 35);
    p.setPen(Qt::NoPen);
    // Rings of radius 7, 5.2, 3.4 and 1.6, alternating red and white; each smaller disc is drawn
    // over the larger one before it.
    for (int ring = 0; ring < 4; ++ring) {
        p.setBrush(ring % 2 == 0 ? red : QColor(Qt::white));
        const qreal r = 7 - ring * 1.8;
        p.drawEllipse(QPointF(8, 8), r, r);
    }
    p.setPen(pen(QColor(120, 20, 20), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 7, 7);
}

void document(QPainter &p)
{
    QPainterPath sheet;
    // The cut top-right corner, from (10.5, 0.5) to (13.5, 3.5), is the folded edge. Coordinates
    // on half pixels make the 1-pixel outline fall on whole pixels.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(pen(QColor(110, 110, 110), 1.0));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
}

void statement(QPainter &p) // the PIT and VAT statements
{
    // Starts from the blank sheet and adds three bars of heights 5, 8 and 10 that all end at y =
    // 14.
    document(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 60));
    p.drawRect(QRectF(4, 9, 2, 5));
    p.setBrush(QColor(50, 100, 200));
    p.drawRect(QRectF(7, 6, 2, 8));
    p.setBrush(QColor(230, 140, 30));
    p.drawRect(QRectF(10, 4, 2, 10));
}

void car(QPainter &p) // vehicles
{
    QPainterPath cabin;
    cabin.moveTo(4, 7.5);
    cabin.lineTo(5.5, 3.5);
    cabin.lineTo(10.5, 3.5);
    cabin.lineTo(12.5, 7.5);
    cabin.closeSubpath();
    p.setPen(pen(QColor(120, 20, 20), 0.8));
    p.setBrush(QColor(170, 210, 240));
    p.drawPath(cabin);
    // The body is drawn after the cabin and covers the cabin's lower edge; the wheels come last
    // and overlap the body.
    p.setBrush(QColor(210, 40, 40));
    p.drawRoundedRect(QRectF(0.5, 7.5, 15, 4.5), 1.5, 1.5);
    p.setPen(pen(QColor(20, 20, 20), 0.8));
    p.setBrush(QColor(50, 50, 50));
    p.drawEllipse(QPointF(4.3, 12.3), 2, 2);
    p.drawEllipse(QPointF(11.7, 12.3), 2, 2);
}

void route(QPainter &p) // routes
{
    QPainterPath road;
    road.moveTo(3, 13);
    // One S-shaped bend from (3, 13) at the bottom left to (13, 3) at the top right; the two dots
    // mark its ends.
    road.cubicTo(14, 13, 2, 3, 13, 3);
    p.setPen(QPen(QColor(120, 90, 50), 1.8, Qt::DashLine, Qt::RoundCap));
    p.drawPath(road);
    p.setPen(pen(QColor(20, 80, 20), 0.8));
    p.setBrush(QColor(60, 180, 60));
    p.drawEllipse(QPointF(3, 13), 2.2, 2.2);
    p.setPen(pen(QColor(120, 20, 20), 0.8));
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(13, 3), 2.2, 2.2);
}

void calendar(QPainter &p) // settlement periods
{
    p.setPen(pen(QColor(100, 100, 100), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setBrush(QColor(120, 120, 120));
    // A 3 × 4 grid of day cells. The last column starts at 3 + 3 × 2.8 = 11.4 and the last row at
    // 7.3 + 2 × 2.3 = 11.9, both inside the frame that ends at 14.5.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(3 + col * 2.8, 7.3 + row * 2.3, 1.6, 1.4));
    p.setPen(pen(QColor(60, 60, 60), 1.2));
    p.drawLine(QPointF(5, 1), QPointF(5, 4));
    p.drawLine(QPointF(11, 1), QPointF(11, 4));
}

void receipt(QPainter &p) // bills
{
    QPainterPath paper;
    paper.moveTo(3, 0.5);
    paper.lineTo(13, 0.5);
    paper.lineTo(13, 15);
    // Five teeth along the bottom edge, walking leftwards: i = 0 adds (12, 13.5) and (11, 15), and
    // i = 4 adds (4, 13.5) and (3, 15).
    for (int i = 0; i < 5; ++i) {
        paper.lineTo(12 - i * 2, 13.5);
        paper.lineTo(11 - i * 2, 15);
    }
    paper.lineTo(3, 15);
    paper.closeSubpath();
    p.setPen(pen(QColor(120, 110, 80), 0.9));
    p.setBrush(QColor(255, 252, 225));
    p.drawPath(paper);
    p.setPen(pen(QColor(140, 140, 140), 1.0));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(5, 3.5 + i * 2.5), QPointF(11, 3.5 + i * 2.5));
    // A shorter green line below the three grey ones.
    p.setPen(pen(QColor(30, 120, 30), 1.4));
    p.drawLine(QPointF(8, 11), QPointF(11, 11));
}

// --- controls -----------------------------------------------------------------

void plus(QPainter &p)
{
    p.setPen(pen(QColor(20, 110, 30), 0.8));
    p.setBrush(QColor(50, 170, 60));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(pen(Qt::white, 2.2));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
}

void pencil(QPainter &p)
{
    QPainterPath body;
    body.moveTo(11.5, 1.5);
    body.lineTo(14.5, 4.5);
    body.lineTo(5, 14);
    body.lineTo(2, 11);
    body.closeSubpath();
    p.setPen(pen(QColor(120, 90, 10), 0.8));
    p.setBrush(QColor(245, 190, 40));
    p.drawPath(body);
    QPainterPath tip;
    tip.moveTo(2, 11);
    tip.lineTo(5, 14);
    tip.lineTo(1, 15);
    tip.closeSubpath();
    p.setBrush(QColor(60, 60, 60));
    p.drawPath(tip);
}

void redCross(QPainter &p)
{
    p.setPen(pen(QColor(140, 20, 20), 0.8));
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(pen(Qt::white, 2.0));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

void magnifier(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 2.4));
    // The handle is drawn before the lens so that the lens covers its inner end.
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(pen(QColor(50, 80, 130), 1.5));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
}

void funnelCleared(QPainter &p)
{
    QPainterPath funnel;
    funnel.moveTo(0.5, 1.5);
    funnel.lineTo(12.5, 1.5);
    funnel.lineTo(8, 7);
    funnel.lineTo(8, 13);
    funnel.lineTo(5, 11);
    funnel.lineTo(5, 7);
    funnel.closeSubpath();
    p.setPen(pen(QColor(40, 70, 140), 0.9));
    p.setBrush(QColor(110, 160, 230));
    p.drawPath(funnel);
    // The two strokes of the cross at the bottom right mark the filter as cleared.
    p.setPen(pen(QColor(210, 30, 30), 1.8));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 10), QPointF(10, 14.5));
}

void tag(QPainter &p)
{
    QPainterPath shape;
    shape.moveTo(1.5, 5);
    shape.lineTo(5, 1.5);
    shape.lineTo(14.5, 1.5);
    shape.lineTo(14.5, 14.5);
    shape.lineTo(5, 14.5);
    shape.lineTo(1.5, 11);
    shape.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(5.5, 8), 1.5, 1.5);
    p.setPen(pen(QColor(150, 80, 10), 0.9));
    p.setBrush(QColor(250, 160, 40));
    // The hole is cut before the transform so it turns with the tag. The translations on both
    // sides make the 30-degree turn happen about the centre (8, 8) instead of the corner.
    p.drawPath(QTransform().translate(8, 8).rotate(-30).translate(-8, -8).map(shape.subtracted(hole)));
}

void printer(QPainter &p)
{
    p.setPen(pen(QColor(90, 90, 90), 0.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    // The small green dot on the printer body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(12.3, 7.5), 0.9, 0.9);
}

void threeLines(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 2.0));
    // Lines at y = 4, 8 and 12.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(2.5, 4 + i * 4), QPointF(13.5, 4 + i * 4));
}

// A glyph of its own for an index without artwork: a shape and a colour
// that follow from the index, so that no two indexes look alike.
void generic(QPainter &p, int index)
{
    // Because 47 and 360 share no factor, the hue repeats only after 360 indexes, and the shape
    // follows index % 4. Index 9, for instance, gives hue 423 % 360 = 63 and, as 9 % 4 = 1, a
    // rounded square.
    const QColor fill = QColor::fromHsv((index * 47) % 360, 150, 215);
    p.setPen(pen(fill.darker(160), 1.0));
    p.setBrush(fill);
    switch (index % 4) {
    case 0:
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        break;
    case 1:
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2.5, 2.5);
        break;
    case 2:
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)}));
        break;
    default:
        p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        break;
    }
}

ImageList makeApplicationPictures()
{
    ImageList list;
    // Every index from 0 to ApplicationPictureCount - 1 gets a picture, appended in order so that
    // its position equals its index; the named indexes get their own drawing.
    for (int i = 0; i < ApplicationPictureCount; ++i) {
        using namespace ApplicationPicture;
        switch (i) {
        case Mileage: list.append(draw(speedometer)); break;
        case Settings: list.append(draw(gear)); break;
        case Employees: list.append(draw(person)); break;
        case TripPurposes: list.append(draw(target)); break;
        case Statements: list.append(draw(statement)); break;
        case Vehicles: list.append(draw(car)); break;
        case Routes: list.append(draw(route)); break;
        case Periods: list.append(draw(calendar)); break;
        case Bills: list.append(draw(receipt)); break;
        case Add: list.append(draw(plus)); break;
        case Edit: list.append(draw(pencil)); break;
        // Delete and Close take the style's trash and close icons when it has them, and the red
        // cross otherwise.
        case Delete: list.append(standardOr(QStyle::SP_TrashIcon, redCross)); break;
        case Search: list.append(draw(magnifier)); break;
        case Close: list.append(standardOr(QStyle::SP_DialogCloseButton, redCross)); break;
        case ClearFilter: list.append(draw(funnelCleared)); break;
        case Tags: list.append(draw(tag)); break;
        case Print: list.append(draw(printer)); break;
        case MenuToggle: list.append(draw(threeLines)); break;
        default: list.append(draw([i](QPainter &p) { generic(p, i); })); break;
        }
    }
    return list;
}

ImageList makeTagPictures()
{
    ImageList list;
    // Drawing nothing still yields a transparent picture, so index 0 keeps its place and tag n
    // stays at index n.
    list.append(draw([](QPainter &) {})); // no tag
    for (int number = 1; number < TagPictureCount; ++number) {
        list.append(draw([number](QPainter &p) {
            // Hues spread evenly round the circle, computed as (number - 1) × 360 / 20 in whole
            // numbers: tag 1 gets 0, tag 2 gets 18 and tag 20 gets 342.
            const QColor fill = QColor::fromHsv((number - 1) * 360 / (TagPictureCount - 1), 200, 185);
            p.setPen(pen(fill.darker(150), 1.0));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
            QFont font = QApplication::font();
            font.setBold(true);
            // Two-digit numbers get the smaller size so they fit inside the 16-pixel badge.
            font.setPixelSize(number < 10 ? 11 : 9);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, Side, Side), Qt::AlignCenter, QString::number(number));
        }));
    }
    return list;
}

ImageList makeActiveFlagPictures()
{
    ImageList list;
    const auto box = [](QPainter &p) {
        p.setPen(pen(QColor(120, 120, 120), 1.0));
        p.setBrush(QColor(245, 245, 245));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    };
    list.append(draw(box));
    // The tick picture paints the same box first. Capturing box by reference holds because draw()
    // runs the painting function before box goes out of scope.
    list.append(draw([&box](QPainter &p) {
        box(p);
        p.setPen(pen(QColor(20, 150, 40), 2.2));
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    }));
    return list;
}

// Pixmaps must go before the window system does: the lists are dropped when
// the application object ends and drawn again for a later one.
struct Lists
{
    // An empty pointer means the list has not been drawn for the present application object.
    std::unique_ptr<ImageList> application;
    std::unique_ptr<ImageList> tags;
    std::unique_ptr<ImageList> activeFlags;
    // Keeps dropLists from being registered more than once per application object.
    bool dropScheduled = false;
};

// Counts every drawing of a list in the process; dropping the lists does not reset it.
int drawnLists = 0;

Lists &lists()
{
    // Built on the first call and shared by all accessors.
    static Lists instance;
    return instance;
}

void dropLists()
{
    // Replacing the whole struct frees all three lists and clears dropScheduled, so a list drawn
    // for a later application object registers the drop again.
    lists() = Lists();
}

const ImageList &cached(std::unique_ptr<ImageList> &slot, ImageList (*make)())
{
    // Draws only when the slot is empty; later calls return the kept list until dropLists empties
    // it.
    if (!slot) {
        slot = std::make_unique<ImageList>(make());
        ++drawnLists;
        if (!lists().dropScheduled) {
            // qAddPostRoutine runs dropLists when the QCoreApplication object is destroyed.
            qAddPostRoutine(dropLists);
            lists().dropScheduled = true;
        }
    }
    return *slot;
}

} // namespace

const ImageList &applicationPictures()
{
    // Each accessor hands its own slot and make function to cached(). The reference it returns
    // stays valid only until the lists are dropped with the application object.
    return cached(lists().application, makeApplicationPictures);
}

const ImageList &numberedTagPictures()
{
    return cached(lists().tags, makeTagPictures);
}

const ImageList &activeFlagPictures()
{
    return cached(lists().activeFlags, makeActiveFlagPictures);
}

int programPictureListsDrawn()
{
    return drawnLists;
}
