// Screen capture: the Screen Capture & Print menu, the capture timer and sending a file to the
// remote client.
#include "core/ui/frmMDI.h"

#include "core/ui/Capture.h"
#include "core/util/Folders.h"
#include "core/util/StaleTemporaries.h"
#include "core/state/Hooks.h"
#include "core/state/Globals.h"
#include "core/util/TextRoutines.h"
#include "platform/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <filesystem>

namespace {

QString documentsPath(const QString& below) { return paths::join(paths::documentsDir(), below); }

// Saves the picture through a temporary file in the same folder renamed over the name: a link
// of that name is replaced, never followed.
void saveReplacing(const QImage& image, const QString& path, const char* format)
{
    const QFileInfo target(path);
    QTemporaryFile tmp(target.absolutePath() + "/" + tempfiles::kCapturePrefix + "XXXXXX");
    tmp.setAutoRemove(true);
    if (!tmp.open() || !image.save(&tmp, format) || !tmp.flush())
        return;
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (!ec)
        tmp.setAutoRemove(false);
}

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

void frmMDI::startClientCapture(QTcpSocket* client)
{
    m_clientCaptures.push_back({Capture_Send_Mode, G.Remote_Capture_Path, client, client != nullptr});
    // One pending already: this one waits its turn, and the timer is not started over.
    if (m_clientCaptures.size() == 1)
        Timer_capture->setEnabled(true);
}

bool frmMDI::captureClientGone(const ClientCapture& c) const
{
    if (G.Remote_Mode != 1)
        return true;
    if (!c.hadSocket)
        return false;
    QTcpSocket* client = c.client.data();
    return !client || client->state() != QAbstractSocket::ConnectedState ||
           client != hook::read(hooks().remoteClient, static_cast<QTcpSocket*>(nullptr));
}

void frmMDI::Timer_capture_Timer()
{
    // The client's captures are taken one a tick, in the order asked; never the local save
    // dialog for one of them: the client that asked is served, or the capture dropped.
    const bool forClient = !m_clientCaptures.empty();
    while (!m_clientCaptures.empty() && captureClientGone(m_clientCaptures.front()))
        m_clientCaptures.pop_front();
    if (forClient && m_clientCaptures.empty()) {
        Timer_capture->setEnabled(false);
        return;
    }
    if (forClient) {
        Capture_Send_Mode = m_clientCaptures.front().kind;
        G.Remote_Capture_Path = m_clientCaptures.front().path;
        m_clientCaptures.pop_front();
    }
    G.Main_hWnd = capture::foregroundWindow();
    const QImage picture = Capture_Screen();
    if (G.Remote_Mode != 1)
        saveLocalCapture(picture);
    else
        saveRemoteCapture(picture);
    // The next capture asked meanwhile gets a tick of its own.
    Timer_capture->setEnabled(false);
    if (!m_clientCaptures.empty())
        Timer_capture->setEnabled(true);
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
    if (const auto native = folders::nativePath(bmp)) {
        Make_Path(QFileInfo(*native).absolutePath());
        saveReplacing(image, *native, "BMP");
    }
    QTcpSocket* client = hooks().remoteClient ? hooks().remoteClient() : nullptr;
    const QString tempBmp = paths::inProgramDir("temp.bmp");
    if (Capture_Send_Mode == CaptureKind::SendBmp) {
        SendData(tempBmp, client);
        QFile::remove(tempBmp);
    } else if (Capture_Send_Mode == CaptureKind::SendPng) {
        const QString tempPng = paths::inProgramDir("temp.png");
        saveReplacing(QImage(tempBmp, "BMP"), tempPng, "PNG");
        SendData(tempPng, client);
        QFile::remove(tempBmp);
        QFile::remove(tempPng);
    }
    // A transfer ends the wait of the client's next command; a capture only saved holds none.
    if (Capture_Send_Mode != CaptureKind::SaveOnly)
        hook::call(hooks().remoteCaptureDone);
}

void frmMDI::SendData(const QString& path, QTcpSocket* socket)
{
    if (!socket)
        return;
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (bytes.isEmpty()) {
        socket->write("Send Error\r\n");
        return;
    }
    socket->write(Hex_Str(static_cast<double>(bytes.size()), 8).toLatin1());
    clk::Do_Events();
    socket->write(bytes);
    clk::Do_Events();
}
