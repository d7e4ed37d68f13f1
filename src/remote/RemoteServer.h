#pragma once
// The remote-control server: a TCP listener that serves one client at a time. The listener stays
// open for as long as the program runs, so no other program can take the port while a client is
// held; a further client that comes meanwhile is accepted and closed at once, without a greeting.
// Every accepted client is greeted; the first one of a remote session switches RF off and turns
// the remote display on. A lost client is noticed at once from the socket's own signals, by a
// one-second poll and when the next client comes; it switches RF off and ends the remote display.
// The server is not part of any window, so a screen's restart never deletes it mid-command.
// Clients are served only while the program's start-up is over (setServing) and it is not
// leaving for a restart: a client that connects before waits in the listener, unanswered, and is
// greeted once the start-up is over (the unit's band known, the main field screen's idle state
// sent, a restart the start-up decided done).
#include "platform/Clock.h"
#include "remote/Dispatcher.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;
enum class RemoteEnd : short;  // core/state/Hooks.h

namespace remote {

class RemoteTarget;

class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 3100;

    explicit RemoteServer(RemoteTarget& target, QObject* parent = nullptr);
    ~RemoteServer() override;

    // The port of PIM.ini [Remote] Port, 3100 when missing or not a port number.
    static quint16 configuredPort();
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }

    // Listens on the port (no-op while already listening); false on failure, which standard error
    // hears of once for each port that fails.
    bool listen();
    bool isListening() const { return m_server.isListening(); }
    // The start-up is over (true: clients that wait are taken now) or begins again (false).
    void setServing(bool on);
    // The connected client, or null.
    QTcpSocket* client() const;

    // Drops the client (if any); the listener stays. Remote_Mode and the display are endRemote's.
    void closeAndListen();
    // Ends remote control, the one road out of it (hooks().remoteEnd; the poll of a lost client;
    // a client that comes after a lost one): a run the client left on as `how` says, remote
    // display off, Remote_Mode 0, the client dropped, the port still listening.
    void endRemote(RemoteEnd how);
    // Timer_remote's tick: ends remote control when the client has gone. Never re-entered.
    void pollLostClient();

    Dispatcher& dispatcher() { return m_dispatch; }
    // Stops listening and drops the client (program end, tests).
    void shutdown();

private:
    void onNewConnection();
    void accept(QTcpSocket* s);
    void pump();
    void dropClient();

    RemoteTarget& m_target;
    Dispatcher m_dispatch;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    PTimer m_poll;
    quint16 m_port = kDefaultPort;
    quint16 m_refusedPort = 0;  // the port whose failure standard error was told of
    bool m_inPoll = false;
    // An acceptance or an end of remote control is under way (its RF off can wait in an event
    // pass): clients that come meanwhile wait in the listener and are taken when it is over.
    bool m_busy = false;
    bool m_ending = false;
    bool m_serving = true;  // the start-up is over (setServing); a server of its own serves
};

} // namespace remote
