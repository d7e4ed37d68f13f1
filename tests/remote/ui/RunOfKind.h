#pragma once
// A run of each kind started on the user's road, in-process on the virtual clock, with a real
// client over a socket: a client's commands start the time and frequency runs, the sweeps and
// the aging runs; real clicks start the distance and VSWR measurements, and the client connects
// once they run. Between the program and the unit a stand-in serial adapter that can be pulled
// out and put back.
//
// The program's runs run inside the call that started them, so a test written as one sequence
// of steps would wait behind them. A test here is a script: a coroutine that sends its commands
// and waits for what it expects (a reply, the unit's amplifiers, a frame), resumed by a program
// timer from whichever event pass the program is in. Its waits are counted in program time.
// With PIM_TRACE_CLIENT set, every line the client receives and every answer it waited for go to
// standard error with the program time.
#include "RemoteProgramFixture.h"
#include "common/StandInAdapter.h"
#include "core/state/Hooks.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <coroutine>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// ---- The stand-in adapter ----

// The program's port to the unit: a serial adapter the test pulls out and puts back.
using AdapterPort = StandInAdapter;

// ---- Scripts ----

namespace script {

struct Promise;
class Task;
using Handle = std::coroutine_handle<Promise>;

// The script step that waits now (the innermost of the scripts that await one another).
inline Handle& current()
{
    static Handle h;
    return h;
}

struct Promise {
    std::function<bool()> until;  // what the step waits for
    qint64 deadline = 0;          // program time at which it stops waiting
    Handle parent;                // the script that awaits this one

    struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept
        {
            const Handle p = h.promise().parent;
            current() = p;
            if (p)
                return p;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    Task get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
};

// A script, or a part of one that another awaits (co_await part(...)).
class Task {
public:
    using promise_type = Promise;
    explicit Task(Handle h) : m_h(h) {}
    Task(Task&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task& operator=(Task&&) = delete;
    ~Task()
    {
        if (m_h)
            m_h.destroy();
    }
    bool done() const { return !m_h || m_h.done(); }
    Handle handle() const { return m_h; }

    auto operator co_await() && noexcept
    {
        struct Awaiter {
            Handle child;
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept
            {
                child.promise().parent = parent;
                current() = child;
                return child;
            }
            void await_resume() noexcept {}
        };
        return Awaiter{m_h};
    }

private:
    Handle m_h;
};

inline Task Promise::get_return_object() { return Task(Handle::from_promise(*this)); }

// co_await until(condition, ms): goes on once the condition holds or `ms` of program time have
// passed; gives whether the condition holds.
struct until {
    std::function<bool()> condition;
    qint64 ms;
    bool await_ready() { return condition(); }
    void await_suspend(Handle h)
    {
        h.promise().until = condition;
        h.promise().deadline = clk::elapsedMs() + ms;
    }
    bool await_resume() { return condition(); }
};

// co_await pause(ms): `ms` of program time, every event served meanwhile.
inline until pause(qint64 ms) { return until{[] { return false; }, ms}; }

// Runs the script to its end: a program timer resumes it from whatever event pass the program
// is in once what it waits for has come. False when it did not end within `limitMs` of program
// time.
inline bool drive(Task& top, qint64 limitMs)
{
    PTimer tick;
    tick.setInterval(10);
    tick.onTimer = [&top] {
        const Handle h = current();
        if (top.done() || !h || !h.promise().until)
            return;
        Promise& p = h.promise();
        if (p.until() || clk::elapsedMs() >= p.deadline) {
            p.until = nullptr;
            h.resume();
        }
    };
    current() = top.handle();
    top.handle().resume();
    tick.setEnabled(true);
    const qint64 end = clk::elapsedMs() + limitMs;
    while (!top.done() && clk::elapsedMs() < end)
        clk::advance(50);
    tick.setEnabled(false);
    current() = {};
    return top.done();
}

} // namespace script

// Runs a test's script to its end; a failure when it did not end (a hang) within `limitMs` of
// program time.
inline void play(script::Task script, qint64 limitMs)
{
    EXPECT_TRUE(script::drive(script, limitMs)) << "the script did not end (a hang)";
}

// A failed check that ends the script (gtest's ASSERT_* return, which a coroutine may not).
#define CO_ASSERT(condition, message)                                   \
    if (!(condition)) {                                                 \
        ADD_FAILURE() << #condition << ": " << message;                 \
        co_return;                                                      \
    }

// ---- The client ----

// A client of the remote port on the program's own event loop: it sends a line and takes the
// replies as they come.
class AsyncClient {
public:
    AsyncClient() : m_socket(std::make_unique<QTcpSocket>())
    {
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] {
            m_in += m_socket->readAll();
            for (qsizetype at = m_in.indexOf("\r\n"); at >= 0; at = m_in.indexOf("\r\n")) {
                m_lines.push_back(m_in.left(at));
                if (qEnvironmentVariableIsSet("PIM_TRACE_CLIENT"))
                    std::cerr << clk::elapsedMs() << " <- " << m_lines.back().constData() << "\n";
                m_in.remove(0, at + 2);
            }
        });
    }
    void connectTo(quint16 port) { m_socket->connectToHost(QHostAddress::LocalHost, port); }
    void close() { m_socket->abort(); }
    // The socket gone before the program's state is cleared.
    void reset() { m_socket.reset(); }
    bool connected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& line)
    {
        m_socket->write(line + "\r\n");
        m_socket->flush();
    }
    bool hasLine() const { return !m_lines.empty(); }
    QByteArray take()
    {
        if (m_lines.empty())
            return {};
        QByteArray line = m_lines.front();
        m_lines.erase(m_lines.begin());
        return line;
    }
    // Replies that came unasked, dropped.
    void drop() { m_lines.clear(); }

    // co_await client.ask(line): the line sent, its reply ("" when none came within `ms` of
    // program time).
    struct Ask {
        AsyncClient& c;
        QByteArray line;
        qint64 ms;
        bool await_ready()
        {
            c.send(line);
            return false;
        }
        void await_suspend(script::Handle h)
        {
            h.promise().until = [this] { return c.hasLine(); };
            h.promise().deadline = clk::elapsedMs() + ms;
        }
        QByteArray await_resume()
        {
            QByteArray reply = c.take();
            if (qEnvironmentVariableIsSet("PIM_TRACE_CLIENT"))
                std::cerr << clk::elapsedMs() << " " << line.constData() << " -> " << reply.constData() << "\n";
            return reply;
        }
    };
    Ask ask(const QByteArray& line, qint64 ms = 10000) { return Ask{*this, line, ms}; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_in;
    std::vector<QByteArray> m_lines;
};

// ---- The kinds of run ----

enum class RunKind { Time, Frequency, ContinuousSweep, SingleSweep, AgingAnalyzer, AgingField, Distance, Vswr };

inline const char* kindName(RunKind k)
{
    switch (k) {
    case RunKind::Time:
        return "Time";
    case RunKind::Frequency:
        return "Frequency";
    case RunKind::ContinuousSweep:
        return "ContinuousSweep";
    case RunKind::SingleSweep:
        return "SingleSweep";
    case RunKind::AgingAnalyzer:
        return "AgingAnalyzer";
    case RunKind::AgingField:
        return "AgingField";
    case RunKind::Distance:
        return "Distance";
    case RunKind::Vswr:
        return "Vswr";
    }
    return "?";
}

inline const RunKind kEveryKind[] = {RunKind::Time,          RunKind::Frequency,  RunKind::ContinuousSweep,
                                     RunKind::SingleSweep,   RunKind::AgingAnalyzer, RunKind::AgingField,
                                     RunKind::Distance,      RunKind::Vswr};

inline bool isRf(RunKind k)
{
    return k == RunKind::Time || k == RunKind::Frequency || k == RunKind::ContinuousSweep || k == RunKind::SingleSweep;
}
inline bool isAging(RunKind k) { return k == RunKind::AgingAnalyzer || k == RunKind::AgingField; }
inline bool isSweep(RunKind k) { return k == RunKind::ContinuousSweep || k == RunKind::SingleSweep; }
inline bool isFault(RunKind k) { return k == RunKind::Distance || k == RunKind::Vswr; }

// The program, a client, and a run of one kind on the user's road.
class RunOfKindFixture : public RemoteProgramFixtureOn<AdapterPort> {
protected:
    explicit RunOfKindFixture(int seed) : RemoteProgramFixtureOn<AdapterPort>(seed) {}

    void SetUp() override
    {
        RemoteProgramFixtureOn<AdapterPort>::SetUp();
        testsupport::writeAll(box.file("Cable.dat"), "Flex141\t0.85\t0.0721\r\n");
        // The unit's replies take the line's time, so that program time moves on in every step
        // of a run, as it does with a real unit: the script's timer comes in every step.
        unit.setLinePace(true);
        box.responder.install();  // every message is answered as the operator would
        frmMDI::Start();
        settle(5);
        // No limit on the RF-on time: the run ends when the test ends it.
        G.Rf_On_Time = 9;
    }

    void TearDown() override
    {
        client.reset();
        RemoteProgramFixtureOn<AdapterPort>::TearDown();
    }

    AdapterPort& adapter() { return ProgramFixture<AdapterPort>::port; }

    // Both amplifiers as the unit has them (the VSWR line monitor runs on carrier 1 alone).
    bool hpaOn(int k) const { return unit.state().hpaOn[std::size_t(k)]; }
    bool carriersOn(RunKind k) const { return hpaOn(1) && (hpaOn(2) || k == RunKind::Vswr); }
    bool carriersOff() const { return !hpaOn(1) && !hpaOn(2); }
    std::size_t frames() const { return unit.log().size(); }
    // The frames of a run's steps: the measure frames of either receive band, the detector
    // readings of the fault-location measurements, their carriers' frequencies.
    int stepFrames() const
    {
        return unit.countOf(0x09) + unit.countOf(0x11) + unit.countOf(0x50) + unit.countOf(0x01);
    }
    // Both HPA-off frames (data 0) from `from` on.
    bool bothHpaOffFrom(std::size_t from) const
    {
        bool off[2] = {false, false};
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == 0x02 && (b[4] == 1 || b[4] == 2) && b[5] == 0)
                off[b[4] - 1] = true;
        }
        return off[0] && off[1];
    }
    // A frame of `command` from `from` on.
    bool came(int command, std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].wellFormed && log[i].bytes.size() > 3 && log[i].bytes[3] == command)
                return true;
        return false;
    }

    // A click from the event loop, as a touch comes: what it starts runs inside it, not inside
    // the script's step.
    static void clickLater(QWidget* w)
    {
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, w, [p] {
            if (p)
                click(p);
        });
    }

    // The window is served now, while an exchange waits for its reply: a call posted to the main
    // window and two ticks of a program timer run before any further frame reaches the unit (an
    // exchange that waits for its reply in place holds both until it has ended).
    script::Task expectWindowServed()
    {
        const std::size_t atPost = frames();
        bool posted = false;
        int ticks = 0;
        QTimer::singleShot(0, forms::get<frmMDI>(), [&posted] { posted = true; });
        PTimer timer;
        timer.onTimer = [&ticks] { ++ticks; };
        timer.setInterval(50);
        timer.setEnabled(true);
        const bool served = co_await script::until{[&] { return posted && ticks >= 2; }, 5000};
        timer.setEnabled(false);
        EXPECT_TRUE(served) << "the window was not served";
        EXPECT_EQ(frames(), atPost) << "the window waited for the unit's exchange";
    }

    // The client connects and reads the greeting.
    script::Task connect()
    {
        client.drop();
        client.connectTo(port);
        const bool greeted = co_await script::until{[this] { return client.hasLine(); }, 10000};
        CO_ASSERT(greeted, "no greeting");
        CO_ASSERT(client.take() == "Connection Complete.", "the greeting");
        co_await script::until{[this] { return client.hasLine(); }, 5000};
        CO_ASSERT(client.take() == "Welcome DOV Irederev.", "the greeting's second line");
    }

    // The client's line, answered `want` (a failure naming the line and what it got otherwise).
    static script::Task expectReply(AsyncClient& c, const char* line, const char* want, qint64 ms = 10000)
    {
        const QByteArray reply = co_await c.ask(QByteArray(line), ms);
        EXPECT_EQ(reply, QByteArray(want)) << line;
    }

    // The next `n` lines the client receives, into `out` (fewer when one does not come within
    // `ms` of program time).
    static script::Task takeLines(AsyncClient& c, int n, std::vector<QByteArray>& out, qint64 ms = 60000)
    {
        for (int i = 0; i < n; ++i) {
            const bool came = co_await script::until{[&c] { return c.hasLine(); }, ms};
            if (!came)
                co_return;
            out.push_back(c.take());
        }
    }

    // The client's commands, each answered "1".
    script::Task commands(std::vector<QByteArray> lines)
    {
        for (const QByteArray& line : lines) {
            const QByteArray reply = co_await client.ask(line, 30000);
            CO_ASSERT(reply == "1", line.constData() << " answered \"" << reply.constData() << "\"");
        }
    }

    // A run of kind `k` on, and the client connected: started by the client's commands, or by a
    // click on its screen's Start; then the client connects. Ends the script's part with a failure when the run did not come on.
    script::Task startRun(RunKind k)
    {
        kind = k;
        if (isFault(k)) {
            // The VSWR line monitor by the main field screen's button; the distance screen as
            // that screen's button shows it (the button asks for a chosen site first).
            if (k == RunKind::Vswr)
                clickLater(forms::get<frmMainTop>()->CWButton2);
            else
                QTimer::singleShot(0, forms::get<frmMainTop>(), [] { hook::call(hooks().showDistance); });
            co_await script::pause(1000);
            QWidget* start = k == RunKind::Distance ? static_cast<QWidget*>(forms::get<frmDist>()->CWBtstart)
                                                    : forms::get<frmPFD_VSWR>()->CWBtstart;
            CO_ASSERT(start->isVisible(), "the measurement's screen did not show");
            clickLater(start);
            const bool on = co_await script::until{[this, k] { return carriersOn(k); }, 30000};
            CO_ASSERT(on, "the measurement did not switch its carriers on");
            co_await connect();
            co_return;
        }
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        std::vector<QByteArray> lines;
        switch (k) {
        case RunKind::Time:
            lines = {"SET SCR 1", "SET MOD 1", "SET RF ON"};
            break;
        case RunKind::Frequency:
            lines = {"SET SCR 1", "SET MOD 0", "SET RF ON"};
            break;
        case RunKind::ContinuousSweep:
            lines = {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET STM CON", "SET RF ON"};
            break;
        case RunKind::SingleSweep:
            lines = {"SET SCR 1", "SET MOD 2", "SET SWP SIN", "SET STM 180", "SET RF ON"};
            break;
        case RunKind::AgingAnalyzer:
            lines = {"SET ATIME 0", "SET SCR 1", "SET MOD 0", "SET AGING ON"};
            break;
        case RunKind::AgingField:
            lines = {"SET ATIME 0", "SET SCR 0", "SET AGING ON"};
            break;
        default:
            break;
        }
        co_await commands(lines);
        if (::testing::Test::HasFailure())
            co_return;
        const bool on = co_await script::until{[this, k] { return carriersOn(k); }, 10000};
        CO_ASSERT(on, "the run did not switch its carriers on");
    }

    // Whether the run goes on: an RF run or a fault-location measurement keeps sending its steps'
    // frames with its carriers on; an aging run keeps its carriers on for two seconds, no HPA-off
    // frame sent. Sets `goesOn`.
    script::Task watchRun(bool& goesOn)
    {
        goesOn = false;
        const std::size_t from = frames();
        if (isAging(kind)) {
            co_await script::pause(2000);
            goesOn = carriersOn(kind) && !came(0x02, from);
            co_return;
        }
        const int steps = stepFrames();
        const bool stepped = co_await script::until{[this, steps] { return stepFrames() >= steps + 3; }, 5000};
        goesOn = stepped && carriersOn(kind) && !bothHpaOffFrom(from);
    }

    // The run ended as the client ends it: an RF run by RF OFF, an aging run by AGING OFF; a
    // fault-location measurement runs to its own end (its Stop, a touch, would ask whether to
    // leave remote control first). Whatever it is, with its carriers off.
    script::Task endRun()
    {
        if (carriersOff())
            co_return;
        client.drop();
        QByteArray ended = "1";
        if (isRf(kind))
            ended = co_await client.ask("SET RF OFF");
        else if (isAging(kind))
            ended = co_await client.ask("SET AGING OFF");
        EXPECT_EQ(ended, "1");
        const bool off = co_await script::until{[this] { return carriersOff(); }, 120000};
        EXPECT_TRUE(off) << "the run did not end";
        // What the run's end sent unasked is not the next command's answer.
        co_await script::pause(500);
        client.drop();
    }

    AsyncClient client;
    RunKind kind = RunKind::Time;
};
