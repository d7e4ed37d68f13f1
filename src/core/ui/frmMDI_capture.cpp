// Screen capture: the Screen Capture & Print menu, the capture timer and sending a file to the
// remote client.
#include "core/ui/frmMDI.h"

#include "core/ui/Capture.h"
#include "core/util/Folders.h"
#include "core/state/Hooks.h"
#include "core/state/Globals.h"
#include "core/util/TextRoutines.h"
#include "platform/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "platform/Paths.h"

#include <QFile>
#include <QImage>
#include <QTcpSocket>

namespace {

QString documentsPath(const QString& below) { return paths::join(paths::documentsDir(), below); }

} // namespace

void frmMDI::mnuprint_Click()
{
    G.Main_hWnd = capture::foregroundWindow();
    Make_Path(documentsPath("PIM/Screen Capture"));
    if (G.Analyzer_On == 1) {
        if (hooks().showPrintForm)
            hooks().showPrintForm();
    } else {
        Timer_capture->setEnabled(true);
    }
}

void frmMDI::Timer_capture_Timer()
{
    G.Main_hWnd = capture::foregroundWindow();
    const QImage picture = Capture_Screen();
    if (G.Remote_Mode != 1)
        saveLocalCapture(picture);
    else
        saveRemoteCapture(picture);
    Timer_capture->setEnabled(false);
}

void frmMDI::saveLocalCapture(const QImage& image)
{
    const QString folder = documentsPath("Zelvo_Log");
    Make_Path(folder);
    const QString name = capture::defaultName(G.Site_Title, clk::Now());
    const QString chosen =
        dialogs::getSaveFileName(this, "Save As", folder, "JPEG File (*.jpg)", name);
    if (chosen.isEmpty())
        return;
    image.save(capture::jpegPathFor(chosen), "JPG", 100);
}

void frmMDI::saveRemoteCapture(const QImage& image)
{
    const QString bmp = capture::bmpPathFor(G.Remote_Capture_Path);
    if (const auto native = folders::nativePath(bmp))
        image.save(*native, "BMP");
    QTcpSocket* client = hooks().remoteClient ? hooks().remoteClient() : nullptr;
    const QString tempBmp = paths::inProgramDir("temp.bmp");
    if (Capture_Send_Mode == 1) {
        SendData(tempBmp, client);
        QFile::remove(tempBmp);
    } else if (Capture_Send_Mode == 2) {
        const QString tempPng = paths::inProgramDir("temp.png");
        QImage(tempBmp, "BMP").save(tempPng, "PNG");
        SendData(tempPng, client);
        QFile::remove(tempBmp);
        QFile::remove(tempPng);
    }
}

void frmMDI::SendData(const QString& path, QTcpSocket* socket)
{
    if (!socket)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        socket->write("Send Error\r\n");
        return;
    }
    const QByteArray bytes = f.readAll();
    socket->write(Hex_Str(static_cast<double>(bytes.size()), 8).toLatin1());
    clk::Do_Events();
    socket->write(bytes);
    clk::Do_Events();
}
