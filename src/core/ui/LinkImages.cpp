#include "core/ui/LinkImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A plug (left) and a socket (right); joined and green when the link works, apart with a red
// cross between them when it failed.
void drawLink(QPainter& p, int s, bool ok)
{
    const double u = s / 18.0;
    const QColor body = ok ? QColor(0, 150, 60) : QColor(120, 120, 120);
    p.setPen(QPen(body.darker(140), 1.0 * u));
    p.setBrush(body);
    const double gap = ok ? 0.0 : 4.0 * u;
    const double mid = s / 2.0;
    // Plug: body with two pins pointing right.
    const QRectF plug(1 * u, mid - 4 * u, 6 * u - gap / 2, 8 * u);
    p.drawRoundedRect(plug, 1.5 * u, 1.5 * u);
    p.drawRect(QRectF(plug.right(), mid - 3 * u, 2.5 * u, 1.5 * u));
    p.drawRect(QRectF(plug.right(), mid + 1.5 * u, 2.5 * u, 1.5 * u));
    // Socket: body open to the left.
    const QRectF socket(s - 7 * u + gap / 2, mid - 4.5 * u, 6 * u - gap / 2, 9 * u);
    p.drawRoundedRect(socket, 1.5 * u, 1.5 * u);
    // Cables.
    p.setPen(QPen(body.darker(140), 1.5 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, mid), QPointF(plug.left(), mid));
    p.drawLine(QPointF(socket.right(), mid), QPointF(s, mid));
    if (!ok) {
        p.setPen(QPen(QColor(220, 0, 0), 2.0 * u, Qt::SolidLine, Qt::RoundCap));
        const double c = mid, r = 3.5 * u;
        p.drawLine(QPointF(c - r, c - r), QPointF(c + r, c + r));
        p.drawLine(QPointF(c - r, c + r), QPointF(c + r, c - r));
    }
}

} // namespace

namespace linkimages {

QPixmap image(int index, int size)
{
    if (index != kFailed && index != kOk)
        return {};
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawLink(p, size, index == kOk);
    return pm;
}

} // namespace linkimages
