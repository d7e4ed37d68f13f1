#include "remote/Dispatcher.h"

#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "platform/TextFile.h"
#include "remote/RemoteCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace remote {

// A list of rows on its way to the client, then its closing line. What else is written to the
// client meanwhile (a run's deferred "1") follows the closing line, as it would have followed a
// reply sent at once.
struct Dispatcher::Transfer {
    RowSnapshot rows;
    qsizetype next = 0;  // the first row not sent yet
    QByteArray closing;
    QByteArray after;
    bool queued = false;  // a piece is queued in the event loop
};

struct Dispatcher::Session {
    Sink sink;
    Backlog backlog;
    LineSplitter split;
    bool closed = false;
    bool running = false;       // a command runs and its reply is not written yet
    bool waitCapture = false;   // the reply is a capture transfer still to come
    bool waitSettled = false;   // the reply comes once the run is on or off
    Run* waitRun = nullptr;     // SET RF OFF: the reply is this run's closing "1"
    bool scheduled = false;
    std::unique_ptr<Transfer> transfer;  // rows still being sent
    bool blocked() const { return closed || running || waitCapture || waitSettled || waitRun || transfer; }
};

// The SET RF ON command while its run lasts (one at a time: a run starts only with none on).
struct Dispatcher::Run {
    std::weak_ptr<Session> owner;
    bool awaited = false;      // the command's setter returned: its reply comes from the run
    bool firstSent = false;    // Finish_RF_On answered
    bool closingSent = false;  // Finish_RF_Off answered
    QString failed;            // GET MSG's text when the run ends before its first "1"
};

// The command's side of one line: replies to its own client, waits through the dispatcher.
class Dispatcher::Io : public CommandIo {
public:
    Io(Dispatcher& d, std::shared_ptr<Session> s) : m_d(d), m_s(std::move(s)) {}

    void reply(const QString& text) override { write(*m_s, textfile::toCp1252(text) + "\r\n"); }
    void rfRunStarting() override
    {
        m_run = std::make_shared<Run>();
        m_run->owner = m_s;
        m_d.m_run = m_run;
        m_d.m_rfOwner = m_s;
    }
    void awaitRunStart(const QString& failed) override
    {
        m_run->failed = failed;
        m_run->awaited = true;
        // Its first "1" (which lets the next command start) or its "0" comes from the run.
        if (m_run->firstSent || (m_d.m_run == m_run && (m_d.m_target.runOn() || run::owner().settling()))) {
            m_released = true;
            return;
        }
        // The run is over already: refused, or ended inside the setter's call.
        if (m_d.m_run == m_run)
            m_d.m_run = nullptr;
        G.Remote_Err = failed;
        reply(QStringLiteral("0"));
    }
    bool awaitRunEnd() override
    {
        Run* r = m_d.m_run.get();
        if (!r || r->owner.lock() != m_s)
            return false;
        // Its closing "1" went out as the carriers went off: that was the answer, and nothing
        // waits for the run's loop to unwind.
        if (!r->closingSent)
            m_s->waitRun = r;
        return true;
    }
    bool awaitRunClosing() override
    {
        Run* r = m_d.m_run.get();
        if (!r || !r->firstSent || r->closingSent || r->owner.lock() != m_s)
            return false;
        m_s->waitRun = r;
        return true;
    }
    void awaitCapture() override
    {
        m_s->waitCapture = true;
        std::weak_ptr<Session> w = m_s;
        Dispatcher* d = &m_d;
        QTimer::singleShot(m_d.m_captureLimitMs, m_d.m_ctx.get(), [d, w] {
            if (auto s = w.lock(); s && s->waitCapture) {
                s->waitCapture = false;
                d->schedule(s);
            }
        });
    }
    void replyOnceSettled(const std::function<QString()>& text,
                          const std::function<bool()>& last) override
    {
        if (!run::owner().settling()) {
            reply(text());
            if (last && last())
                endSession();
            return;
        }
        m_s->waitSettled = true;
        std::weak_ptr<Session> w = m_s;
        Dispatcher* d = &m_d;
        const QPointer<QObject> alive = m_d.m_ctx.get();
        run::owner().whenSettled([alive, d, w, text, last] {
            const std::shared_ptr<Session> s = w.lock();
            if (!alive || !s)
                return;
            s->waitSettled = false;
            d->write(*s, textfile::toCp1252(text()) + "\r\n");
            if (last && last()) {
                s->split.clear();
                s->closed = true;
                return;
            }
            d->schedule(s);
        });
    }
    void endSession() override
    {
        m_s->split.clear();
        m_s->closed = true;
    }
    void replyRows(const RowSnapshot& rows, const QString& closing) override
    {
        auto x = std::make_unique<Transfer>();
        x->rows = rows;
        x->closing = textfile::toCp1252(closing) + "\r\n";
        m_s->transfer = std::move(x);
        m_d.queuePiece(m_s);
    }
    // The run's first "1" or its failure lets the next command start.
    bool released() const { return m_released; }

private:
    Dispatcher& m_d;
    std::shared_ptr<Session> m_s;
    std::shared_ptr<Run> m_run;
    bool m_released = false;
};

Dispatcher::Dispatcher(RemoteTarget& target) : m_target(target), m_ctx(std::make_unique<QObject>()) {}

Dispatcher::~Dispatcher() { close(); }

void Dispatcher::open(Sink sink, Backlog backlog)
{
    close();
    m_cur = std::make_shared<Session>();
    m_cur->sink = std::move(sink);
    m_cur->backlog = std::move(backlog);
}

void Dispatcher::close()
{
    if (!m_cur)
        return;
    m_cur->closed = true;
    m_cur->sink = nullptr;
    m_cur->backlog = nullptr;
    m_cur->transfer.reset();
    m_cur->split.clear();
    m_cur.reset();
}

void Dispatcher::write(Session& s, const QByteArray& bytes)
{
    if (s.transfer)
        s.transfer->after += bytes;
    else if (!s.closed && s.sink)
        s.sink(bytes);
}

void Dispatcher::written()
{
    if (m_cur && m_cur->transfer)
        queuePiece(m_cur);
}

void Dispatcher::queuePiece(const std::shared_ptr<Session>& s)
{
    if (s->transfer->queued)
        return;
    s->transfer->queued = true;
    std::weak_ptr<Session> w = s;
    QMetaObject::invokeMethod(
        m_ctx.get(),
        [this, w] {
            if (auto s = w.lock(); s && s->transfer) {
                s->transfer->queued = false;
                sendPiece(s);
            }
        },
        Qt::QueuedConnection);
}

// One piece of the rows. The next one is queued behind whatever else the event loop has to do,
// or, with the client's send buffer full, waits until the sink has sent bytes on.
void Dispatcher::sendPiece(const std::shared_ptr<Session>& s)
{
    if (s->closed)
        return;
    if (s->backlog && s->backlog() >= kSendAheadBytes)
        return;
    Transfer& x = *s->transfer;
    QByteArray piece;
    piece.reserve(kPieceBytes + 256);
    QElapsedTimer took;
    took.start();
    while (x.next < x.rows.count && piece.size() < kPieceBytes && !took.hasExpired(kPieceMs)) {
        piece += textfile::toCp1252(x.rows.row(x.next++));
        piece += "\r\n";
    }
    if (x.next < x.rows.count) {
        s->sink(piece);
        if (!s->closed && s->transfer)
            queuePiece(s);
        return;
    }
    piece += x.closing + x.after;
    s->transfer.reset();
    s->sink(piece);
    if (!s->closed && s->split.hasLine())
        schedule(s);
}

void Dispatcher::send(const QByteArray& bytes)
{
    if (m_cur)
        write(*m_cur, bytes);
}

void Dispatcher::sendLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += textfile::toCp1252(line) + "\r\n";
    send(bytes);
}

void Dispatcher::receive(const QByteArray& bytes)
{
    if (!m_cur)
        return;
    m_cur->split.append(bytes);
    schedule(m_cur);
}

bool Dispatcher::wantsInput() const { return m_cur && m_cur->split.queued() < kMaxQueued; }

bool Dispatcher::idle() const
{
    return !m_cur || (!m_cur->blocked() && !m_cur->split.hasLine());
}

// The turn of a session's next line, posted to the dispatcher; a session gone by then has none.
class Dispatcher::LineTurn : public QEvent {
public:
    explicit LineTurn(std::weak_ptr<Session> s) : QEvent(type()), session(std::move(s)) {}
    static QEvent::Type type()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    const std::weak_ptr<Session> session;
};

void Dispatcher::schedule(const std::shared_ptr<Session>& s)
{
    if (s->scheduled || s->closed)
        return;
    s->scheduled = true;
    QCoreApplication::postEvent(this, new LineTurn(s));
}

// A line that meets a run starting or stopping waits until the run is on or off (ownerChanged
// schedules it then): every line is served against a settled state, none inside a run's start or
// stop, and the closing "1" of a run that ends comes before any later line's reply. One that
// meets a screen's activation talking to the unit waits for its end the same way.
bool Dispatcher::event(QEvent* e)
{
    if (e->type() != LineTurn::type())
        return QObject::event(e);
    const std::shared_ptr<Session> s = static_cast<LineTurn*>(e)->session.lock();
    if (!s)
        return true;
    s->scheduled = false;
    if (s->blocked())
        return true;
    if (run::owner().settling()) {
        if (run::owner().screenChanging()) {
            std::weak_ptr<Session> w = s;
            const QPointer<QObject> alive = m_ctx.get();
            run::owner().whenSettled([this, alive, w] {
                if (const std::shared_ptr<Session> waiting = w.lock(); alive && waiting && !waiting->closed)
                    schedule(waiting);
            });
        }
        return true;
    }
    Line line;
    if (!s->split.next(line))
        return true;
    if (onInputWanted && s->split.queued() == kMaxQueued - 1)
        QMetaObject::invokeMethod(m_ctx.get(), [this] { if (onInputWanted) onInputWanted(); },
                                  Qt::QueuedConnection);
    s->running = true;
    Io io(*this, s);
    if (line.overlong) {
        io.reply(QStringLiteral("Unknown Command."));
    } else {
        // The interpreter the line's first word names runs from this handler itself.
        const Command c = commandOf(textfile::fromCp1252(line.bytes));
        c.interpreter(c.words, m_target, io);
    }
    if (!io.released())
        s->running = false;
    if (!s->closed && s->split.hasLine())
        schedule(s);
    return true;
}

void Dispatcher::Finish_RF_On()
{
    Run* r = m_run.get();
    if (!r || r->firstSent)
        return;
    r->firstSent = true;
    auto s = r->owner.lock();
    if (!s || s->closed)
        return;
    write(*s, "1\r\n");
    s->running = false;
    schedule(s);
}

void Dispatcher::Finish_RF_Off()
{
    // The run's carriers are off: the run a SET RF ON started is over, whatever its loop still
    // unwinds. If it answered its start it gets its closing "1" now, which is also the answer of
    // a SET RF OFF waiting for it; nothing of the client waits behind a run that has ended.
    if (Run* r = m_run.get(); r && r->firstSent && !r->closingSent) {
        r->closingSent = true;
        auto s = r->owner.lock();
        const bool asked = s && s->waitRun == r;
        if (asked)
            s->waitRun = nullptr;
        // A run the close ended, not the client: its "1" goes only to a SET RF OFF that waits for
        // it. Unasked, a client that reads reply by reply would take it for the answer to its
        // next line, as the close serves the client's lines while the off frames go out.
        if (s && !s->closed && (asked || !leaving::closing())) {
            write(*s, "1\r\n");
            schedule(s);
        }
    }
    if (m_cur && m_cur->waitRun) {
        m_cur->waitRun = nullptr;
        write(*m_cur, "1\r\n");
        schedule(m_cur);
    }
}

void Dispatcher::rfRunOver()
{
    // A run whose setter has not returned yet is still the command's (its start announces the
    // state it leaves): the command's own call decides.
    if (!m_run || !m_run->awaited)
        return;
    const std::shared_ptr<Run> r = std::exchange(m_run, nullptr);
    const std::shared_ptr<Session> s = r->owner.lock();
    if (!s || s->closed)
        return;
    if (s->waitRun == r.get())
        s->waitRun = nullptr;
    if (r->firstSent)
        return;
    // The run ended before its measurement started: RF did not come on.
    G.Remote_Err = r->failed;
    write(*s, "0\r\n");
    s->running = false;
    schedule(s);
}

void Dispatcher::ownerChanged()
{
    if (m_cur && !m_cur->closed && m_cur->split.hasLine())
        schedule(m_cur);
}

void Dispatcher::Timer_rf_on()
{
    if (auto s = m_rfOwner.lock())
        write(*s, "1\r\n");
}

void Dispatcher::captureDone()
{
    if (!m_cur || !m_cur->waitCapture)
        return;
    m_cur->waitCapture = false;
    schedule(m_cur);
}

} // namespace remote
