#pragma once
// The splash program's pictures, drawn here: the logo (824 x 162, 24 bits per pixel) and the
// program icon (16 x 16 to 256 x 256). The mark is a two-tone spectrum: two carriers and the
// intermodulation products that fall off on either side of them.
#include <QIcon>
#include <QImage>

class LumvaneArt {
public:
    static constexpr int kLogoWidth = 824;
    static constexpr int kLogoHeight = 162;

    static QImage logoImage();
    static QIcon programIcon();
    // The mark alone on a transparent square of the given size.
    static QImage markImage(int size);

private:
    static void drawMark(class QPainter& p, const QRectF& box);
};
