// Screen changes and Connection Check while the unit takes a second to reply: the program
// in-process against the simulated unit on the in-memory port, on the real clock, started at the
// line's pace; then every reply comes a second late. A timer of 10 ms runs on the event loop
// throughout; each benchmark makes one change from the idle main field screen (or, for the field
// screen and Connection Check, from the analyzer screen) and counts, until the change's last
// frame has had its reply:
// - longest_stall_ms: the longest time the event loop did not turn (the timer's longest gap);
// - stalls_over_300ms: how many gaps were longer than 0.3 s;
// - done_ms: from the change's start to its end (the change's own frames are the same with every
//   build; one that waits for replies in place may also let a read of the field screen's RSSI in).
// The close, by the main window's close, from the idle main field screen and during a time run on
// the analyzer screen (switched on by its buttons while the unit still replies at once), each on a
// program of its own: the same counters until the program has ended (its end recorded, the
// process goes on), `close_ms` its whole duration (the close promises 15 s) and `amps_off` 1 when
// the unit has both amplifiers off at the end. At a second a reply the run's off order outlasts
// the close's reply deadline, past which the close's HPA-off frames are written without waiting
// for their replies; at half a second a reply they still wait for them.
// The goal: no stall over 0.3 s.
#include "BenchSupport.h"
#include "InProcessProgram.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSlowReplyMs = 1000;

// The event loop's turns: a 10 ms timer's gaps.
struct Stalls {
    QTimer tick;
    QElapsedTimer since;
    qint64 longest = 0;
    int over300 = 0;

    Stalls()
    {
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [this] {
            const qint64 gap = since.restart();
            longest = std::max(longest, gap);
            if (gap > 300)
                ++over300;
        });
    }
    void start()
    {
        longest = 0;
        over300 = 0;
        since.start();
        tick.start();
    }
    void stop() { tick.stop(); }
};

using inprocess::serveUntil;

struct Program : inprocess::Program {
    Program() : inprocess::Program(3)
    {
        start();
        unit.setReplyDelayMs(kSlowReplyMs);
    }

    frmMainTop* field() { return forms::get<frmMainTop>(); }
    frmMain* analyzer() { return forms::get<frmMain>(); }
    frmMDI* frame() { return forms::get<frmMDI>(); }

    // The field screen's activation is over: its last frames (both levels) have had their replies.
    bool fieldIdle(int levelsBefore)
    {
        return unit.countOf(0x03) >= levelsBefore + 2 && inprocess::linkIdle();
    }

    // Back on the idle main field screen (not measured).
    void toField()
    {
        const int levels = unit.countOf(0x03);
        QTimer::singleShot(0, [this] {
            if (Form* f = forms::activeForm(); f && f != field())
                f->Hide();
            hooks().showFieldScreen();
        });
        serveUntil([this, levels] { return fieldIdle(levels); }, 30000);
        serveUntil({}, 1500);
    }
    void toAnalyzer()
    {
        QTimer::singleShot(0, [this] { field()->CWbtnselect(1).tap(); });
        serveUntil({}, 1500);
    }
};

// Started by the first benchmark, ended before the application object.
std::unique_ptr<Program>& programSlot()
{
    static std::unique_ptr<Program> p;
    return p;
}

Program& program()
{
    if (!programSlot())
        programSlot() = std::make_unique<Program>();
    return *programSlot();
}

enum Change { Field, Analyzer, Vswr, Distance, ConnectionCheck };

void BM_ScreenChangeWithTheUnitASecondAReply(benchmark::State& state)
{
    Program& p = program();
    const auto change = static_cast<Change>(state.range(0));
    if (change == Field || change == ConnectionCheck)
        p.toAnalyzer();
    Stalls stalls;
    qint64 doneMs = 0;
    for (auto _ : state) {
        const int levels = p.unit.countOf(0x03);
        const int paths = p.unit.countOf(0x05);
        const int queries = p.unit.countOf(0x00);
        std::function<void()> make;
        std::function<bool()> done;
        switch (change) {
        case Field:
            make = [&p] {
                p.analyzer()->Hide();
                hooks().showFieldScreen();
            };
            done = [&p, levels] { return p.fieldIdle(levels); };
            break;
        case Analyzer:
            make = [&p] { p.field()->CWbtnselect(1).tap(); };
            done = [&p] { return forms::activeForm() == p.analyzer(); };
            break;
        case Vswr:
            make = [] { hook::call(hooks().showVswrMonitor); };
            done = [&p, paths] {
                return p.unit.countOf(0x05) >= paths + 2 && inprocess::linkIdle();
            };
            break;
        case Distance:
            make = [] { hook::call(hooks().showDistance); };
            done = [] { return forms::activeForm() && forms::activeForm()->objectName() == "frmDist"; };
            break;
        case ConnectionCheck:
            make = [&p] { p.frame()->mnuconnection->trigger(); };
            done = [&p, queries] {
                return p.unit.countOf(0x00) > queries && inprocess::linkIdle();
            };
            break;
        }
        stalls.start();
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(0, make);
        const bool ended = serveUntil(done, 30000);
        doneMs = t.elapsed();
        serveUntil({}, 500);
        stalls.stop();
        if (!ended)
            state.SkipWithError("the change did not end within 30 s");
    }
    state.counters["longest_stall_ms"] = double(stalls.longest);
    state.counters["stalls_over_300ms"] = stalls.over300;
    state.counters["done_ms"] = double(doneMs);
    // Back on the idle main field screen for the next change.
    if (change == Vswr || change == Distance || change == Analyzer)
        p.toField();
    serveUntil({}, 1500);
}
BENCHMARK(BM_ScreenChangeWithTheUnitASecondAReply)
    ->ArgName("change")->Arg(Field)->Arg(Analyzer)->Arg(Vswr)->Arg(Distance)->Arg(ConnectionCheck)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

enum CloseFrom { IdleField, TimeRun };

// The analyzer screen in time mode and its RF switched on by their buttons; whether the run
// measures (both amplifiers on, its measure frames going out).
bool startTimeRun(Program& p)
{
    QTimer::singleShot(0, [&p] { p.field()->CWbtnselect(1).tap(); });
    if (!serveUntil([&p] { return forms::activeForm() == p.analyzer(); }, 10000))
        return false;
    serveUntil({}, 500);
    QTimer::singleShot(0, [&p] { p.analyzer()->CWbtnmode(1).tap(); });
    if (!serveUntil([&p] { return p.analyzer()->CWbtnmode(1).Value(); }, 5000))
        return false;
    const int measures = p.unit.countOf(0x09) + p.unit.countOf(0x11);
    QTimer::singleShot(0, [&p] { p.analyzer()->CWbtngen->tap(); });
    return serveUntil(
        [&p, measures] {
            const RfUnitSim::State s = p.unit.state();
            return s.hpaOn[1] && s.hpaOn[2] && p.unit.countOf(0x09) + p.unit.countOf(0x11) >= measures + 3;
        },
        30000);
}

void BM_CloseWithTheUnitSlowToReply(benchmark::State& state)
{
    // The screen changes' program goes: each close ends a program of its own.
    programSlot().reset();
    const auto from = static_cast<CloseFrom>(state.range(0));
    const auto replyMs = static_cast<int>(state.range(1));
    Stalls stalls;
    qint64 closeMs = 0;
    bool ampsOff = false;
    for (auto _ : state) {
        state.PauseTiming();
        // The program's end as the close reaches it, ms from the close's start.
        QElapsedTimer t;
        std::vector<qint64> endedAt;
        resetProgramState();
        Program p;
        bool on = true;
        if (from == TimeRun) {
            p.unit.setReplyDelayMs(0);
            on = startTimeRun(p);
        }
        p.unit.setReplyDelayMs(replyMs);
        // A slow reply under way when the close comes.
        serveUntil({}, 1500);
        appexit::setHook([&t, &endedAt](int) { endedAt.push_back(t.elapsed()); });
        state.ResumeTiming();
        if (!on) {
            state.SkipWithError("the time run did not come on");
            continue;
        }
        stalls.start();
        t.start();
        QTimer::singleShot(0, [&p] { p.frame()->close(); });
        const bool ended = serveUntil([&endedAt] { return !endedAt.empty(); }, 30000);
        stalls.stop();
        closeMs = ended ? endedAt.front() : t.elapsed();
        const RfUnitSim::State s = p.unit.state();
        ampsOff = !s.hpaOn[1] && !s.hpaOn[2];
        if (!ended)
            state.SkipWithError("the program did not end within 30 s");
    }
    state.counters["longest_stall_ms"] = double(stalls.longest);
    state.counters["stalls_over_300ms"] = stalls.over300;
    state.counters["close_ms"] = double(closeMs);
    state.counters["amps_off"] = ampsOff ? 1 : 0;
}
BENCHMARK(BM_CloseWithTheUnitSlowToReply)
    ->ArgNames({"from", "reply_ms"})
    ->Args({IdleField, kSlowReplyMs})->Args({TimeRun, kSlowReplyMs})->Args({TimeRun, kSlowReplyMs / 2})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = benchsupport::runBenchmarks(argc, argv);
    programSlot().reset();
    return rc;
}
