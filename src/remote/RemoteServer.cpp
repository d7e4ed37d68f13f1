#include "remote/RemoteServer.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/ReadIni.h"
#include "platform/VbNum.h"
#include "remote/RemoteTarget.h"

#include <QTcpSocket>

#include <poll.h>

#include <cstdio>

namespace remote {

namespace {

// True when the client's connection has ended, also when the socket has not read its end yet: the
// end and the next client can come in one event pass, the listener's turn first. A peer that has
// closed or reset its side counts as gone, as it does for the socket once it reads that.
bool connectionEnded(const QTcpSocket& s)
{
    if (s.state() != QAbstractSocket::ConnectedState)
        return true;
    pollfd p{};
    p.fd = int(s.socketDescriptor());
    p.events = POLLRDHUP;
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

RemoteServer::RemoteServer(RemoteTarget& target, QObject* parent)
    : QObject(parent), m_target(target), m_dispatch(target), m_poll(this)
{
    m_server.setMaxPendingConnections(1);
    connect(&m_server, &QTcpServer::newConnection, this, &RemoteServer::onNewConnection);
    m_poll.setInterval(1000);
    m_poll.setEnabled(false);
    m_poll.onTimer = [this] { pollLostClient(); };
    m_dispatch.onInputWanted = [this] { pump(); };
}

RemoteServer::~RemoteServer() { shutdown(); }

quint16 RemoteServer::configuredPort()
{
    const QString text = vb::Trim(Read_Ini("Remote", "Port", "3100"));
    bool ok = false;
    const uint port = text.toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : kDefaultPort;
}

bool RemoteServer::listen()
{
    if (m_server.isListening())
        return true;
    if (m_server.listen(QHostAddress::Any, m_port)) {
        m_refusedPort = 0;
        return true;
    }
    // Nothing on the screens shows that no client can come: whoever started the program reads
    // it on standard error, once for a port, with the INI key that chooses another.
    if (m_refusedPort != m_port) {
        m_refusedPort = m_port;
        const QString ini = G.Ini_Path.isEmpty() ? QStringLiteral("PIM.ini") : G.Ini_Path;
        std::fprintf(stderr,
                     "PIM: Remote control is off: port %u ([Remote] Port in %s) could not be opened: %s\n",
                     unsigned(m_port), qPrintable(ini), qPrintable(m_server.errorString()));
        std::fflush(stderr);
    }
    return false;
}

QTcpSocket* RemoteServer::client() const { return m_client.data(); }

void RemoteServer::setServing(bool on)
{
    m_serving = on;
    if (on && m_server.hasPendingConnections())
        onNewConnection();
}

void RemoteServer::onNewConnection()
{
    // Before the start-up is over, and from a restart's decision to the end of its start-up, a
    // client waits in the listener: its commands would meet a unit whose band is not known yet
    // or a program about to restart.
    if (m_busy || !m_serving || (leaving::active() && !leaving::closing()))
        return;
    m_busy = true;
    while (QTcpSocket* next = m_server.nextPendingConnection()) {
        QPointer<QTcpSocket> s(next);
        // A client that left while it waited is not greeted.
        if (connectionEnded(*s)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        if (m_client && !connectionEnded(*m_client)) {
            // One client at a time: a further one is closed at once, unanswered. The listener
            // stays, so the port stays this program's.
            s->abort();
            s->deleteLater();
            continue;
        }
        // The held client has gone though its socket has not told yet: it ends as a lost one.
        if (m_client)
            endRemote(RemoteEnd::ClientLost);
        if (s)
            accept(s);
    }
    m_busy = false;
}

void RemoteServer::accept(QTcpSocket* s)
{
    dropClient();
    m_client = s;
    s->setReadBufferSize(64 * 1024);
    // Each reply goes out at once: the client waits for it before its next command.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QPointer<QTcpSocket> ps(s);
    m_dispatch.open(
        [ps](const QByteArray& bytes) {
            // Out at once, not at the event loop's next pass: with RF on that comes only
            // after the next exchange with the unit.
            if (ps && ps->state() == QAbstractSocket::ConnectedState && ps->write(bytes) > 0)
                ps->flush();
        },
        [ps] { return ps ? ps->bytesToWrite() : qint64(0); });
    connect(s, &QTcpSocket::readyRead, this, &RemoteServer::pump);
    connect(s, &QTcpSocket::bytesWritten, this, [this] { m_dispatch.written(); });
    // Noticed from the event loop, never inside the socket's own signal.
    connect(s, &QTcpSocket::disconnected, this, &RemoteServer::pollLostClient, Qt::QueuedConnection);
    connect(s, &QTcpSocket::errorOccurred, this, [this] { pollLostClient(); }, Qt::QueuedConnection);
    if (G.Remote_Mode == 0) {
        // The connection arrives as a local user's action: RF off. No click is made: a press
        // at the pointer would work whatever control lies under it.
        m_target.stopRfRun();
        m_target.remoteDisplay(true);
        run::owner().setClientInControl(true);
    }
    m_poll.setEnabled(true);
    m_dispatch.sendLines({QStringLiteral("Connection Complete."), QStringLiteral("Welcome DOV Irederev.")});
    pump();
}

// Received bytes go to the line queue while it has room; the rest waits in the socket.
void RemoteServer::pump()
{
    while (m_client && m_dispatch.wantsInput() && m_client->bytesAvailable() > 0)
        m_dispatch.receive(m_client->read(4096));
}

void RemoteServer::dropClient()
{
    m_dispatch.close();
    if (QTcpSocket* s = m_client.data()) {
        m_client = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void RemoteServer::closeAndListen()
{
    dropClient();
    m_poll.setEnabled(false);
    listen();
}

void RemoteServer::endRemote(RemoteEnd how)
{
    // Never re-entered: its RF off can wait in an event pass, where the poll or the held client's
    // own signals ask again.
    if (m_ending)
        return;
    m_ending = true;
    const bool outer = !m_busy;
    m_busy = true;
    // The end-remote button ends the run while the session is still open.
    if (how == RemoteEnd::EndButton)
        m_target.switchRfOff();
    m_dispatch.close();
    if (G.Remote_Mode == 1) {
        // The RF run the client left ends; an aging run ends by its own limit, and a distance or
        // VSWR measurement, started on its screen, by its own end, not with the client.
        if (how == RemoteEnd::ClientLost)
            m_target.stopRfRun();
        m_target.remoteDisplay(false);
        run::owner().setClientInControl(false);
    }
    closeAndListen();
    m_ending = false;
    if (outer) {
        m_busy = false;
        // A client that came during the end waited in the listener: it is taken now.
        if (m_server.hasPendingConnections())
            onNewConnection();
    }
}

void RemoteServer::pollLostClient()
{
    if (m_inPoll)
        return;
    m_inPoll = true;
    const bool gone = !m_client || m_client->state() != QAbstractSocket::ConnectedState;
    if (gone && (G.Remote_Mode == 1 || m_client))
        endRemote(RemoteEnd::ClientLost);
    m_inPoll = false;
}

void RemoteServer::shutdown()
{
    m_poll.setEnabled(false);
    dropClient();
    m_server.close();
}

} // namespace remote
