#pragma once
// One line of text in a font larger than the glyph pictures Qt keeps (64 pixels): Qt fills such
// glyphs from their outlines at every paint, which made the main field screen's 160-pixel read-out
// cost most of a measurement step. LargeText keeps a picture of each character in the label's
// font and colour, made once from the outline, and draws the line from them where Qt would have
// placed it.
#include <QChar>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

class LargeText {
public:
    // Text this way of drawing suits: a single line in a font above Qt's glyph-picture size
    // that fits `width` without wrapping.
    static bool suits(const QFont& font, const QString& text, int width);

    // Draws `text` in `rect` with Qt's alignment flags, as QPainter::drawText(rect, flags, text)
    // places one line.
    void draw(QPainter& p, const QRect& rect, Qt::Alignment align, const QString& text, const QFont& font,
              const QColor& color);

private:
    const QImage& glyph(QChar c);

    QString m_fontKey;
    QRgb m_color = 0;
    QFont m_font;
    QHash<QChar, QImage> m_glyphs;
    int m_pad = 0;
};
