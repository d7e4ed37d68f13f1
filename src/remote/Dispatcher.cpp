#include "remote/Dispatcher.h"

#include "platform/TextFile.h"
#include "remote/RemoteCommands.h"

#include <QMetaObject>
#include <QTimer>

namespace remote {

struct Dispatcher::Session {
    Sink sink;
    LineSplitter split;
    bool closed = false;
    bool running = false;       // a command runs and its reply is not written yet
    bool waitCapture = false;   // the reply is a capture transfer still to come
    Run* waitRun = nullptr;     // SET RF OFF: the reply is this run's closing "1"
    bool scheduled = false;
    bool blocked() const { return closed || running || waitCapture || waitRun; }
};

// One SET RF ON command while its run lasts.
struct Dispatcher::Run {
    std::weak_ptr<Session> owner;
    bool firstSent = false;   // Finish_RF_On answered
    Run* outer = nullptr;
};

// The command's side of one line: replies to its own client, waits through the dispatcher.
class Dispatcher::Io : public CommandIo {
public:
    Io(Dispatcher& d, std::shared_ptr<Session> s) : m_d(d), m_s(std::move(s)) {}

    void reply(const QString& text) override { write(*m_s, textfile::toCp1252(text) + "\r\n"); }
    void rfRunStarting() override
    {
        m_run.owner = m_s;
        m_run.outer = m_d.m_run;
        m_d.m_run = &m_run;
        m_d.m_rfOwner = m_s;
        m_inRun = true;
    }
    bool rfRunEnded() override
    {
        if (m_inRun) {
            // Runs end innermost first; unlink this one wherever it is.
            for (Run** p = &m_d.m_run; *p; p = &(*p)->outer)
                if (*p == &m_run) {
                    *p = m_run.outer;
                    break;
                }
            m_inRun = false;
        }
        if (m_s->waitRun == &m_run)
            m_s->waitRun = nullptr;
        return m_run.firstSent;
    }
    bool awaitRunEnd() override
    {
        Run* r = m_d.m_run;
        if (!r || r->owner.lock() != m_s)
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
    // Finish_RF_On already let the next command start.
    bool released() const { return m_run.firstSent; }

private:
    Dispatcher& m_d;
    std::shared_ptr<Session> m_s;
    Run m_run;
    bool m_inRun = false;
};

Dispatcher::Dispatcher(RemoteTarget& target) : m_target(target), m_ctx(std::make_unique<QObject>()) {}

Dispatcher::~Dispatcher() { close(); }

void Dispatcher::open(Sink sink)
{
    close();
    m_cur = std::make_shared<Session>();
    m_cur->sink = std::move(sink);
}

void Dispatcher::close()
{
    if (!m_cur)
        return;
    m_cur->closed = true;
    m_cur->sink = nullptr;
    m_cur->split.clear();
    m_cur.reset();
}

void Dispatcher::write(Session& s, const QByteArray& bytes)
{
    if (!s.closed && s.sink)
        s.sink(bytes);
}

void Dispatcher::send(const QByteArray& bytes)
{
    if (m_cur)
        write(*m_cur, bytes);
}

void Dispatcher::sendLine(const QString& text) { send(textfile::toCp1252(text) + "\r\n"); }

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

void Dispatcher::schedule(const std::shared_ptr<Session>& s)
{
    if (s->scheduled || s->closed)
        return;
    s->scheduled = true;
    std::weak_ptr<Session> w = s;
    QMetaObject::invokeMethod(
        m_ctx.get(),
        [this, w] {
            if (auto s = w.lock()) {
                s->scheduled = false;
                dispatch(s);
            }
        },
        Qt::QueuedConnection);
}

void Dispatcher::dispatch(const std::shared_ptr<Session>& s)
{
    if (s->blocked())
        return;
    Line line;
    if (!s->split.next(line))
        return;
    if (onInputWanted && s->split.queued() == kMaxQueued - 1)
        QMetaObject::invokeMethod(m_ctx.get(), [this] { if (onInputWanted) onInputWanted(); },
                                  Qt::QueuedConnection);
    s->running = true;
    Io io(*this, s);
    if (line.overlong)
        io.reply(QStringLiteral("Unknown Command."));
    else
        runLine(textfile::fromCp1252(line.bytes), m_target, io);
    if (!io.released())
        s->running = false;
    if (!s->closed && s->split.hasLine())
        schedule(s);
}

void Dispatcher::Finish_RF_On()
{
    Run* r = m_run;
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
