#pragma once
// The main window's fixed place on the 1024 x 600 screen and the screen-capture rectangles.
// The older Windows layout ("My Documents") draws a frame of its own size; the newer one is
// wider and starts left of the screen so its thick border falls outside, and the captures skip
// that border. A frame whose border is drawn outside the window's own area by the window
// manager (Linux) takes the first layout whatever the documents folder is called.
#include <QRect>
#include <QString>

namespace framelayout {

// True for the wide layout: the window's own area includes a thick border.
bool wideLayout(const QString& docFolder);
// The frame's left, top, width and height in twips.
QRect frameTwips(bool wide);
// The same in pixels (15 twips to a pixel, to the nearest whole pixel).
QRect framePixels(bool wide);

enum class CaptureArea { Screen, Graph, Vswr };
// The rectangle a capture copies, in pixels of the captured window; W and H are the main
// window's width and height in twips.
QRect captureRect(CaptureArea area, bool wide, int widthTwips, int heightTwips);

} // namespace framelayout
