/*
 * Paints an icon on a transparent pixmap: first a disc in the colour of the index, then the mark
 * over it.
 */
#include "core/ui/MsgIcons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap Msg_Icon(int index)
{
    const int n = 64;  // drawn at twice the size, shown at 32 x 32 on ordinary screens
    QPixmap pm(n, n);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor disc;
    switch (index) {
    case 1: disc = QColor(0xF2, 0xC1, 0x1D); break;
    case 2: disc = QColor(0x8A, 0x90, 0x99); break;
    case 3: disc = QColor(0x2E, 0xA0, 0x4A); break;
    // Any index other than 1 to 3 gets the red disc here and the cross in the last branch below.
    default: disc = QColor(0xD3, 0x2F, 0x2F); break;
    }
    p.setPen(QPen(disc.darker(130), 2));
    p.setBrush(disc);
    p.drawEllipse(QRectF(2, 2, n - 4, n - 4));
    QPen mark(index == 1 ? QColor(0x30, 0x30, 0x30) : Qt::white, 7, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    if (index == 1) {
        p.drawLine(QPointF(32, 14), QPointF(32, 38));
        // A single point drawn with the round 7-wide pen comes out as a dot.
        p.drawPoint(QPointF(32, 49));
    } else if (index == 2) {
        QPainterPath q;
        q.moveTo(22, 24);
        q.cubicTo(22, 10, 44, 10, 43, 24);
        q.cubicTo(42, 32, 32, 31, 32, 40);
        p.drawPath(q);
        p.drawPoint(QPointF(32, 50));
    } else if (index == 3) {
        p.drawPolyline(QPolygonF({QPointF(18, 33), QPointF(28, 43), QPointF(47, 21)}));
    } else {
        p.drawLine(QPointF(21, 21), QPointF(43, 43));
        p.drawLine(QPointF(43, 21), QPointF(21, 43));
    }
    p.end();
    // Set after painting, so the coordinates above count real pixels; 64 of them at ratio 2 show
    // as 32.
    pm.setDevicePixelRatio(2.0);
    return pm;
}
