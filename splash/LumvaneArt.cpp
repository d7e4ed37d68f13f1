/*
 * Draws the splash pictures with QPainter at run time, so no image files are loaded. Everything in
 * the mark is a fraction of its box width, which lets one routine serve both the icon sizes and
 * the logo. Lettering is turned into outline paths first, because the layout needs exact measured
 * widths to centre the logo and to match its two text lines.
 */
#include "splash/LumvaneArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QColor kNavy(0x0E, 0x2F, 0x52);
const QColor kNavyLight(0x1F, 0x5C, 0x99);
const QColor kAmber(0xF2, 0xA9, 0x3B);
const QColor kGrey(0x5B, 0x6B, 0x7C);

// A line of text as a path whose capital letters are capHeight pixels tall, its top-left at 0,0.
QPainterPath textPath(const QString& text, QFont font, qreal capHeight)
{
    // The outline is taken at a large fixed size and then scaled; this size cancels out of the
    // result.
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF caps = [&] {
        QPainterPath h;
        h.addText(0, 0, font, "H");
        return h.boundingRect();
    }();
    // The height of an H sets the scale: if it measures 144 and capHeight is 72, the scale is 0.5.
    const qreal scale = capHeight / caps.height();
    QTransform t;
    t.scale(scale, scale);
    // QTransform applies the later call to the points first, so this shift is in unscaled units.
    // Swapping the two calls would misplace the text.
    t.translate(-path.boundingRect().left(), -caps.top());
    return t.map(path);
}

// Shrinks a path evenly to maxWidth and never enlarges it; an empty path returns early, which
// avoids dividing by zero.
QPainterPath fitWidth(const QPainterPath& path, qreal maxWidth)
{
    const qreal w = path.boundingRect().width();
    if (w <= maxWidth || w <= 0)
        return path;
    QTransform t;
    t.scale(maxWidth / w, maxWidth / w);
    return t.map(path);
}

QFont baseFont(QFont::Weight weight, qreal letterSpacingPercent)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    f.setWeight(weight);
    f.setLetterSpacing(QFont::PercentageSpacing, letterSpacingPercent);
    return f;
}

} // namespace

void LumvaneArt::drawMark(QPainter& p, const QRectF& box)
{
    // Only the width is used for proportions, so the box is expected to be square.
    const qreal s = box.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(box.topLeft(), box.bottomLeft());
    bg.setColorAt(0, kNavyLight);
    bg.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(box, s * 0.2, s * 0.2);

    // Small icons keep the carriers and the third-order products only.
    const bool small = s < 32;
    // d is the distance between bar centres and w the bar width. At s = 16 they are 3.2 and 2.08;
    // at s = 140 they are 14 and 8.68.
    const qreal d = small ? s * 0.2 : s * 0.1;
    const qreal w = small ? s * 0.13 : s * 0.062;
    const int pairs = small ? 2 : 4;
    const qreal heights[] = {1.0, 0.58, 0.34, 0.18};
    const qreal baseY = box.top() + s * (small ? 0.82 : 0.80);
    const qreal topY = box.top() + s * (small ? 0.18 : 0.16);
    const qreal cx = box.center().x();

    if (!small) {
        QColor line(255, 255, 255, 110);
        p.setBrush(line);
        const qreal lw = std::max<qreal>(1, s * 0.015);
        p.drawRect(QRectF(box.left() + s * 0.12, baseY, s * 0.76, lw));
    }
    for (int k = 0; k < pairs; ++k) {
        p.setBrush(k == 0 ? QColor(Qt::white) : kAmber);
        const qreal h = (baseY - topY) * heights[k];
        for (int side : {-1, 1}) {
            // Bars sit at odd multiples of d / 2 from the centre: for d = 14, the pairs are
            // centred 7, 21, 35 and 49 to each side.
            const qreal x = cx + side * (k + 0.5) * d - w / 2;
            p.drawRoundedRect(QRectF(x, baseY - h, w, h), w * 0.35, w * 0.35);
        }
    }
    p.restore();
}

QImage LumvaneArt::markImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawMark(p, QRectF(0, 0, size, size));
    return img;
}

QIcon LumvaneArt::programIcon()
{
    QIcon icon;
    // Sizes 16 and 24 get the reduced drawing; from 32 up the full one is used.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(markImage(size)));
    return icon;
}

QImage LumvaneArt::logoImage()
{
    QImage img(kLogoWidth, kLogoHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The lockup, centred: the mark, then the company name over a short amber rule and the
    // product line, which is set as wide as the name.
    const qreal markSize = 140;
    const qreal gapAfterMark = 30;
    // The name may take at most 824 - 140 - 30 - 8 = 646 pixels, which leaves a margin of 4 on
    // each side at the widest.
    const QPainterPath name =
        fitWidth(textPath("CORVALEN", baseFont(QFont::Black, 108), 72), kLogoWidth - markSize - gapAfterMark - 8);
    const qreal nameWidth = name.boundingRect().width();
    // Rounded to a whole pixel so that the offsets built on it stay whole too.
    const qreal markLeft = std::round((kLogoWidth - markSize - gapAfterMark - nameWidth) / 2);
    const qreal markTop = (kLogoHeight - markSize) / 2;
    const qreal left = markLeft + markSize + gapAfterMark;
    drawMark(p, QRectF(markLeft, markTop, markSize, markSize));

    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawPath(name.translated(left, markTop + 5));

    p.setBrush(kAmber);
    p.drawRect(QRectF(left + 2, markTop + 91, 64, 5));

    const QPainterPath product = textPath("DOV IREDEREV", baseFont(QFont::Bold, 110), 19);
    const QPainterPath kind = textPath("PORTABLE PIM ANALYZER", baseFont(QFont::Normal, 112), 19);
    const qreal gap = 16;
    const qreal lineWidth = product.boundingRect().width() + gap + kind.boundingRect().width();
    const qreal scale = std::min<qreal>(1.25, (nameWidth - 2) / lineWidth);
    QTransform t;
    // Subtracting the scaled cap height keeps the foot of the capitals 6 pixels above the mark's
    // bottom edge, whatever the scale.
    t.translate(left + 2, markTop + markSize - 6 - 19 * scale);
    t.scale(scale, scale);
    p.setBrush(kNavy);
    p.drawPath(t.map(product));
    p.setBrush(kGrey);
    // The offset is in unscaled units, since t scales it together with the letters.
    p.drawPath(t.map(kind.translated(product.boundingRect().width() + gap, 0)));
    p.end();

    return img.convertToFormat(QImage::Format_RGB888);
}
