#pragma once
// One client's command stream: received bytes are cut into lines and queued; the lines run one
// at a time from the event loop, the next once the previous reply is written. Replies and the
// deferred "1"s of an RF run go only to the client that sent the command; a client that has gone
// gets nothing more, and the next one starts with an empty buffer. A long list of rows goes out
// in pieces from the event loop, each when the client's send buffer has room, so the loop (and
// a measurement running in it) carries on during the transfer.
#include "remote/LineSplitter.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace remote {

class RemoteTarget;

// A line's turn is an event the dispatcher receives: the event loop calls the dispatcher's event
// handler, which serves the line there.
class Dispatcher : public QObject {
public:
    using Sink = std::function<void(const QByteArray&)>;
    // The bytes given to the sink and not yet sent on.
    using Backlog = std::function<qint64()>;
    // Lines waiting beyond this leave further input with the socket.
    static constexpr int kMaxQueued = 64;
    // A row transfer adds a piece while the backlog is below this.
    static constexpr qint64 kSendAheadBytes = 1024 * 1024;
    // One piece of a row transfer: about this many bytes, or what this many ms make.
    static constexpr qsizetype kPieceBytes = 64 * 1024;
    static constexpr int kPieceMs = 4;

    explicit Dispatcher(RemoteTarget& target);
    ~Dispatcher();

    // A new client whose replies go to `sink`; an earlier one is closed first. Without a backlog
    // the sink takes every piece at once.
    void open(Sink sink, Backlog backlog = nullptr);
    // The sink has sent bytes on: a row transfer waiting for room goes on.
    void written();
    // The client is gone: its queued lines and every reply still owed to it are dropped.
    void close();
    bool connected() const { return bool(m_cur); }

    // Bytes received from the client.
    void receive(const QByteArray& bytes);
    // True while the queue has room for more input.
    bool wantsInput() const;
    // Called (from the event loop) when the queue has room again.
    std::function<void()> onInputWanted;

    // Bytes straight to the client (a file transfer).
    void send(const QByteArray& bytes);
    // Lines in one write, each ending in CR LF: the greeting's two lines reach the client
    // together, so a client that reads the first never waits for the second.
    void sendLines(const QStringList& lines);

    // hooks().finishRfOn: the run's loop started; "1" to the client whose SET RF ON runs, which
    // then takes its next command (inside the run).
    void Finish_RF_On();
    // The run's carriers are off (or the owner idle again): the closing "1" of the SET RF ON run
    // that answered its start goes out now, whatever still waits on top of the run's loop (a
    // question for the operator), and answers a SET RF OFF that waits for it; no command waits
    // behind a run that has ended. A run the close ended sends it only to a SET RF OFF that
    // waits for it.
    void Finish_RF_Off();
    // The run's owner is idle again: the SET RF ON whose run ended before its first "1" gets
    // its "0" (its text in GET MSG); the run is over for the dispatcher.
    void rfRunOver();
    // The run's owner changed its state: a line that waited for a run starting or stopping to
    // settle is served now.
    void ownerChanged();
    // Timer_rf_on: the "1" after a single sweep ended, to the client of the last SET RF ON.
    void Timer_rf_on();
    // The capture transfer was written (or none was made): the next command may start.
    void captureDone();
    // A capture that never reports back holds the commands this long at most (ms).
    void setCaptureLimitMs(int ms) { m_captureLimitMs = ms; }

    // Nothing queued, nothing running or waited for.
    bool idle() const;

protected:
    // A line's turn (schedule posts it): the session's next line is served, unless something
    // still holds the session.
    bool event(QEvent* e) override;

private:
    struct Session;
    struct Run;
    struct Transfer;
    class Io;
    class LineTurn;
    void schedule(const std::shared_ptr<Session>& s);
    void queuePiece(const std::shared_ptr<Session>& s);
    void sendPiece(const std::shared_ptr<Session>& s);
    static void write(Session& s, const QByteArray& bytes);

    RemoteTarget& m_target;
    std::shared_ptr<Session> m_cur;
    std::weak_ptr<Session> m_rfOwner;  // client of the last SET RF ON
    std::shared_ptr<Run> m_run;        // the SET RF ON whose run is on
    std::unique_ptr<QObject> m_ctx;    // queued calls die with the dispatcher
    int m_captureLimitMs = 10000;
};

} // namespace remote
