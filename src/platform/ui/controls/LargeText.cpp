/*
 * Draws a line of large text from cached pictures, one per character. The caller asks suits()
 * first, since draw() does not check its text. draw() renews the cache when font or colour
 * changes, then places what glyph() returns.
 */
#include "platform/ui/controls/LargeText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <cmath>

namespace {

constexpr int kQtGlyphPictureLimitPx = 64;

} // namespace

bool LargeText::suits(const QFont& font, const QString& text, int width)
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || QFontInfo(font).pixelSize() <= kQtGlyphPictureLimitPx)
        return false;
    // Characters are drawn one QChar at a time, so surrogate pairs and combining marks, which need
    // their neighbours, are refused.
    for (const QChar c : text)
        if (c.isSurrogate() || c.isMark() || c.unicode() < 0x20)
            return false;
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

// The reference points into the hash and may not outlive the next insertion; draw() uses it at
// once.
const QImage& LargeText::glyph(QChar c)
{
    auto it = m_glyphs.constFind(c);
    if (it != m_glyphs.constEnd())
        return *it;
    const QFontMetricsF fm(m_font);
    // The padding goes on all four sides: at 160 pixels m_pad is 160 / 4 + 2 = 42, so the picture
    // is 84 wider and taller than the bare cell.
    const QSize size(int(std::ceil(fm.horizontalAdvance(c))) + 2 * m_pad,
                     int(std::ceil(fm.ascent() + fm.descent())) + 2 * m_pad);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(m_font);
    p.setPen(QColor::fromRgba(m_color));
    p.drawText(QPointF(m_pad, m_pad + fm.ascent()), QString(c));
    p.end();
    return *m_glyphs.insert(c, img);
}

void LargeText::draw(QPainter& p, const QRect& rect, Qt::Alignment align, const QString& text, const QFont& font,
                     const QColor& color)
{
    // The pictures hold one font and one colour, alpha included.
    if (font.key() != m_fontKey || color.rgba() != m_color) {
        m_glyphs.clear();
        m_fontKey = font.key();
        m_font = font;
        m_color = color.rgba();
        m_pad = QFontInfo(font).pixelSize() / 4 + 2;  // room for what a glyph draws beyond its advance
    }
    const QFontMetricsF fm(font);
    const qreal width = fm.horizontalAdvance(text);
    const qreal height = fm.ascent() + fm.descent();
    qreal x = rect.x();
    if (align & Qt::AlignRight)
        x += rect.width() - width;
    else if (align & Qt::AlignHCenter)
        x += (rect.width() - width) / 2;
    qreal y = rect.y();
    if (align & Qt::AlignBottom)
        y += rect.height() - height;
    else if (align & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Measured from the start of the line and rounded only once per character, so rounding
        // errors do not add up.
        const qreal at = x + fm.horizontalAdvance(text.left(i));
        // Going back by m_pad puts the character's origin, not the picture's corner, at the
        // computed place.
        p.drawImage(QPoint(int(std::lround(at)) - m_pad, int(std::lround(y)) - m_pad), glyph(text[i]));
    }
}
