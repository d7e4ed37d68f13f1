#include "core/ui/Capture.h"

#include "core/util/FrameLayout.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

QImage captureMain(framelayout::CaptureArea area)
{
    QWidget* w = G.Main_hWnd.data();
    // The rectangles are measured on the main window's size (W and H of the frame in twips).
    const QWidget* frame = forms::loaded<frmMDI>() ? forms::get<frmMDI>() : w;
    if (!w || !frame)
        return {};
    const QRect r = framelayout::captureRect(area, framelayout::wideLayout(G.Doc_Folder),
                                             frame->width() * 15, frame->height() * 15);
    return Capture_Window(w, 0, r.left(), r.top(), r.width(), r.height());
}

} // namespace

QImage Capture_Window(QWidget* window, short client, int left, int top, int width, int height)
{
    if (!window || width <= 0 || height <= 0)
        return {};
    QWidget* source = window;
    if (client != 0)
        if (auto* mw = qobject_cast<QMainWindow*>(window); mw && mw->centralWidget())
            source = mw->centralWidget();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect wanted(left, top, width, height);
    const QRect part = wanted.intersected(source->rect());
    if (!part.isEmpty()) {
        const QPixmap shot = source->grab(part);
        QPainter p(&image);
        p.drawPixmap(QRect(part.topLeft() - wanted.topLeft(), part.size()), shot);
    }
    return image;
}

QImage Capture_Screen() { return captureMain(framelayout::CaptureArea::Screen); }
// The analyzer screen is laid out for the screen it runs on, so the picture follows its graph
// area, taken from the main window that holds the screen (whichever window is in front); the
// fixed rectangle serves only when no analyzer screen shows a graph.
QImage Capture_Graph()
{
    const QRect area = hook::read(hooks().analyzerGraphArea, QRect());
    QWidget* w = forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr;
    if (!w || area.isEmpty())
        return captureMain(framelayout::CaptureArea::Graph);
    const QRect r = area.translated(-w->mapToGlobal(QPoint(0, 0)));
    return Capture_Window(w, 0, r.left(), r.top(), r.width(), r.height());
}

QImage Capture_VSWR() { return captureMain(framelayout::CaptureArea::Vswr); }

namespace capture {

QWidget* foregroundWindow()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    // No window of the program is in front (another program has the focus): the main window.
    if (forms::loaded<frmMDI>())
        return forms::get<frmMDI>();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmMDI*>(w) && w->isVisible())
            return w;
    return nullptr;
}

QString defaultName(const QString& siteTitle, const QDateTime& now)
{
    return siteTitle + "_" + now.toString("yyyy-MM-dd") + "_" + now.toString("HH") + "." +
           now.toString("mm") + "." + now.toString("ss");
}

QString jpegPathFor(const QString& chosen)
{
    QString path = chosen;
    path.replace('\\', '/');
    const int cut = path.lastIndexOf('/');
    const QString folder = path.left(cut + 1);
    QString name = path.mid(cut + 1);
    name.remove(' ');
    name = name.trimmed();
    QString base = folder + name;
    if (!base.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        base += ".jpg";
    return base;
}

QString bmpPathFor(const QString& path)
{
    if (path.endsWith(QLatin1String(".bmp")) || path.endsWith(QLatin1String(".BMP")))
        return path;
    return path + ".bmp";
}

} // namespace capture
