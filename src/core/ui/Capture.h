#pragma once
// Screen capture: copying a rectangle of a window into a picture, the three fixed rectangles
// the capture timer, the print form and the VSWR report use, and the file names of captures.
#include <QDateTime>
#include <QImage>
#include <QString>

class QWidget;

// Copies the rectangle (pixels) of the window into a picture of exactly width x height; client
// non-zero: the rectangle is taken from the window's client area (below its menu bar), zero:
// from the whole window. Parts outside the window stay black. A null picture without a window.
QImage Capture_Window(QWidget* window, short client, int left, int top, int width, int height);

// Capture_Window of G.Main_hWnd (whole window) with the rectangle of its kind: the whole
// frame, the analyzer screen's graph area (where the screen shows it), the VSWR line monitor's
// graph area.
QImage Capture_Screen();
QImage Capture_Graph();
QImage Capture_VSWR();

namespace capture {

// The foreground window: the active top-level window, else the main window.
QWidget* foregroundWindow();

// The save dialog's proposed name: Site_Title, "_", date and time as yyyy-mm-dd_hh.nn.ss.
QString defaultName(const QString& siteTitle, const QDateTime& now);
// The JPEG file for the name chosen in the save dialog: every space removed from the file
// name (not the folder), trimmed, and ".jpg" added unless the name already ends in it.
QString jpegPathFor(const QString& chosen);
// A remote capture's BMP file: ".bmp" added unless the path ends in ".bmp" or ".BMP".
QString bmpPathFor(const QString& path);

} // namespace capture
