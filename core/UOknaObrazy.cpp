/*
 * Draws the program's pictures in code at any requested size, so no image files are needed: each
 * function paints on a fresh pixmap with its own painter and scales every coordinate by the size
 * it was given.
 */
#include "core/UOknaObrazy.h"

#include <QPainter>
#include <QPainterPath>

namespace TOknaObrazy {

QPixmap ObrazProgramu(int r)
{
    QPixmap p(r, r);
    // Filled transparent so the corners outside the circle stay see-through; Baner covers its
    // whole area with the gradient instead and skips this.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A road running into the distance under a speedometer arc.
    g.setBrush(QColor(50, 110, 180));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QRectF(0, 0, r, r));
    QPainterPath droga;
    droga.moveTo(r * 0.42, r * 0.35);
    droga.lineTo(r * 0.58, r * 0.35);
    droga.lineTo(r * 0.85, r * 0.92);
    droga.lineTo(r * 0.15, r * 0.92);
    droga.closeSubpath();
    g.setBrush(QColor(60, 60, 66));
    g.drawPath(droga);
    // Pen widths grow with the size but never drop below 1 pixel (1.5 for the arc), so a 16-pixel
    // icon still shows its lines.
    g.setPen(QPen(Qt::white, std::max(1.0, r / 32.0), Qt::DashLine));
    g.drawLine(QPointF(r * 0.5, r * 0.38), QPointF(r * 0.5, r * 0.9));
    g.setPen(QPen(QColor(255, 200, 40), std::max(1.5, r / 16.0)));
    g.setBrush(Qt::NoBrush);
    // Qt's angles are in sixteenths of a degree: the arc starts at 20° and sweeps 140°
    // counterclockwise, ending at 160°.
    g.drawArc(QRectF(r * 0.2, r * 0.1, r * 0.6, r * 0.5), 20 * 16, 140 * 16);
    return p;
}

QPixmap Hamburger(int r, const QColor &kolor)
{
    QPixmap p(r, r);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kolor, std::max(2.0, r / 8.0), Qt::SolidLine, Qt::RoundCap));
    for (double y : {0.25, 0.5, 0.75})
        g.drawLine(QPointF(r * 0.15, r * y), QPointF(r * 0.85, r * y));
    return p;
}

QPixmap Baner(int szerokosc, int wysokosc)
{
    QPixmap p(szerokosc, wysokosc);
    QPainter g(&p);
    QLinearGradient tlo(0, 0, szerokosc, wysokosc);
    tlo.setColorAt(0, QColor(32, 46, 72));
    tlo.setColorAt(1, QColor(60, 96, 140));
    g.fillRect(p.rect(), tlo);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(255, 255, 255, 60), 6, Qt::DashLine));
    g.drawLine(0, wysokosc - 30, szerokosc, wysokosc - 50);
    QFont f(QStringLiteral("Arial Black"), 26, QFont::Bold);
    g.setFont(f);
    g.setPen(Qt::white);
    // The text rectangle is inset 24 pixels from the left and shortened by 20 at the bottom, so
    // the vertically centred name sits 10 pixels above the middle.
    g.drawText(p.rect().adjusted(24, 0, 0, -20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Trasomat 2018"));
    return p;
}

} // namespace TOknaObrazy
