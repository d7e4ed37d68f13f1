// The run's owner: how a run is ended from outside its screen, against two RF switches that
// behave as the screens' do (the main field screen's hands the switch to the analyzer screen's,
// and the analyzer screen's handler takes the program's change); the state it announces through a
// run's start and stop, and the leaving state. And the check of a required hook.
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "common/StandInAging.h"
#include "common/TestSupport.h"
#include "platform/Clock.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A stand-in fault-location measurement: its carriers on after 50 ms, then steps of 10 ms until
// a stop reaches it.
coro::Task<> carriersOnUntilStopped()
{
    co_await clk::after(50);
    run::owner().carriersOn();
    while (!run::owner().workStopAsked())
        co_await clk::after(10);
}

// A stand-in RF run's task: its carriers on after 50 ms, then steps of 10 ms while its switch is
// on; `ended` once it has ended by itself.
coro::Task<> rfTaskWhileOn(bool* ended)
{
    co_await clk::after(50);
    run::owner().carriersOn();
    while (run::owner().analyzerRfOn())
        co_await clk::after(10);
    *ended = true;
}

// A stand-in analyzer RF switch, the active screen's: `work` runs with each change of its value.
void installRfSwitch(bool& rf, std::function<void(bool)> work)
{
    run::Switches s;
    s.analyzer.show = [&rf](bool v) { rf = v; };
    s.analyzer.work = std::move(work);
    run::owner().setSwitches(std::move(s));
    run::owner().setAnalyzerActive(true);
}

struct RunOwner : ::testing::Test {
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    testsupport::Sandbox box;

    // The analyzer screen's RF switch and the main field screen's part of RF on and off; each
    // records its off work. The field screen's RF state is the owner's: on through a start.
    void installButtons(bool fieldOn, bool analyzerOn)
    {
        run::owner().reset();
        run::Switches s;
        s.analyzer.show = [this](bool on) { analyzer = on; };
        s.analyzer.work = [this](bool on) {
            if (!on)
                switches << "analyzer";
        };
        s.field = [this](bool on) {
            if (!on)
                switches << "field";
        };
        run::owner().setSwitches(std::move(s));
        // On as a touch of either screen starts it; the analyzer screen's switch touched off
        // alone leaves the field screen's RF state on.
        // A touch has changed the switch before it asks the owner.
        analyzer = false;
        if (fieldOn) {
            run::owner().start(run::Kind::Measure, run::Who::FieldTouch);
        } else if (analyzerOn) {
            analyzer = true;
            run::owner().start(run::Kind::Measure, run::Who::AnalyzerTouch);
        }
        if (fieldOn && !analyzerOn) {
            analyzer = false;
            run::owner().stop(run::Why::AnalyzerTouch);
        }
        switches.clear();
    }

    bool field = false;
    bool analyzer = false;
    QStringList switches;
};

} // namespace

// A stop from outside the screens (a client's, a broken link's, the alarm's) ends the RF of the
// active screen, the analyzer screen's switch before the main field screen's part, and with no run
// on whatever RF state is still on; the owner runs the work itself, with no handler between.
TEST_F(RunOwner, AStopFromOutsideEndsTheActiveScreensRf)
{
    struct Case {
        const char* what;
        short rfOn, analyzerScreen;
        bool field, analyzer;
        QStringList switches;
    };
    const QStringList both{"analyzer", "field"};
    const Case cases[] = {
        {"run on the main field screen", 1, 0, true, true, both},
        {"run on the analyzer screen", 1, 1, false, true, {"analyzer"}},
        {"field screen active, its RF already off", 1, 0, false, true, {"analyzer"}},
        {"a sweep still ending: both off", 1, 1, false, false, {}},
        {"the field screen's off preparation: both off", 1, 0, false, false, {}},
        {"no run: a start still preparing", 0, 0, true, true, both},
        {"no run: the field screen's left on by the analyzer screen's stop", 0, 0, true, false, {"field"}},
        {"no run, no RF on", 0, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G.Rf_On = 0;
        G.Analyzer_On = c.analyzerScreen;
        installButtons(c.field, c.analyzer);
        G.Rf_On = c.rfOn;
        run::owner().stop(run::Why::Remote);
        EXPECT_EQ(switches, c.switches);
        EXPECT_FALSE(run::owner().fieldRfOn());
        EXPECT_FALSE(run::owner().analyzerRfOn());
        EXPECT_FALSE(analyzer);
    }
}

TEST_F(RunOwner, AnUnsetRequiredHookStopsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hooks().showFieldScreen = [] {};
    hook::require(hooks().showFieldScreen, "showFieldScreen");  // set: nothing happens
    hooks().showFieldScreen = nullptr;
    EXPECT_DEATH(hook::require(hooks().showFieldScreen, "showFieldScreen"),
                 "PIM: the hook showFieldScreen is not set");
}

// The state a run goes through as the owner and the run's own steps announce it, for a run that
// starts and is stopped, a start that is abandoned (its switch goes off again inside the start),
// and a restart or close being decided meanwhile (leaving holds until the program stays).
TEST_F(RunOwner, AnnouncesTheRunsStateAndHoldsLeaving)
{
    using run::State;
    QStringList seen;
    const auto name = [](State s) {
        switch (s) {
        case State::Idle: return "idle";
        case State::Starting: return "starting";
        case State::Running: return "running";
        case State::Stopping: return "stopping";
        case State::Leaving: return "leaving";
        }
        return "?";
    };
    run::owner().watch([&](State s) { seen << name(s); });
    bool on = false;
    bool abandon = false;
    run::Switches s;
    s.analyzer.show = [&](bool v) { on = v; };
    s.analyzer.work = [&](bool v) {
        if (v && abandon)
            run::owner().stop(run::Why::Error);
        else if (v)
            run::owner().carriersOn();
        else
            run::owner().carriersOff();
    };
    run::owner().setSwitches(s);
    G.Analyzer_On = 1;

    run::owner().start(run::Kind::Measure, run::Who::Remote);
    EXPECT_EQ(run::owner().state(), State::Running);
    run::owner().start(run::Kind::Measure, run::Who::Remote);  // on already: nothing switches
    run::owner().stop(run::Why::Remote);
    EXPECT_EQ(seen, (QStringList{"starting", "running", "stopping", "idle"}));

    seen.clear();
    abandon = true;
    run::owner().start(run::Kind::Sweep, run::Who::Program);
    EXPECT_EQ(run::owner().runKind(), run::Kind::Sweep);
    EXPECT_EQ(seen, (QStringList{"starting", "stopping", "idle"}));
    EXPECT_FALSE(on);

    seen.clear();
    abandon = false;
    // The program's leaving (a restart, the close) is the owner's state while it lasts, and
    // nothing starts meanwhile.
    leaving::begin(leaving::Why::Restart);
    run::owner().start(run::Kind::Measure, run::Who::Remote);
    EXPECT_FALSE(on) << "nothing starts while the program leaves";
    EXPECT_EQ(run::owner().state(), State::Leaving);
    leaving::end();
    EXPECT_EQ(run::owner().state(), State::Idle);
    run::owner().start(run::Kind::Measure, run::Who::Remote);
    EXPECT_TRUE(on);
    {
        const leaving::CloseScope closing;
        EXPECT_EQ(run::owner().state(), State::Leaving);
        run::owner().stop(run::Why::Close);
    }
    EXPECT_FALSE(on);
    EXPECT_EQ(seen, (QStringList{"leaving", "idle", "starting", "running", "leaving", "idle"}));

    // A fault-location measurement is an awaited sequence, starting until it says its carriers
    // are on; its Stop is a request it takes at its next step.
    seen.clear();
    bool stopRequested = false;
    ASSERT_TRUE(run::owner().startSequence(run::Kind::Distance, run::Who::FaultTouch,
                                           [] { return carriersOnUntilStopped(); }));
    EXPECT_EQ(run::owner().state(), State::Starting);
    EXPECT_TRUE(run::owner().settling()) << "a client's line waits for the carriers";
    clk::advance(100);
    EXPECT_EQ(run::owner().state(), State::Running);
    run::owner().stop(run::Why::FaultTouch, [&] { stopRequested = true; });
    EXPECT_EQ(run::owner().state(), State::Stopping) << "the measurement still ends its pass";
    clk::advance(100);
    EXPECT_TRUE(stopRequested);
    EXPECT_EQ(run::owner().runKind(), run::Kind::Distance);
    EXPECT_EQ(seen, (QStringList{"starting", "running", "stopping", "idle"}));
}

// Every kind of run is the owner's: a restart and the close end whichever is on (an aging run
// through its buttons, the analyzer screen's first, as its sequence goes on; a measurement passed
// as work through its stop request); an RF start over an aging run ends the aging run before its own switch goes on;
// a run of another kind refuses a start.
TEST_F(RunOwner, KnowsEveryKindOfRunAndEndsItAtARestartOrTheClose)
{
    QStringList log;
    bool rf = false;
    run::Switches s;
    s.analyzer.show = [&](bool v) { rf = v; };
    s.analyzer.work = [&](bool v) { log << (v ? "rf on" : "rf off"); };
    run::owner().setSwitches(s);
    G.Analyzer_On = 1;

    for (const run::Why why : {run::Why::Restart, run::Why::Close}) {
        SCOPED_TRACE(why == run::Why::Restart ? "restart" : "close");
        log.clear();
        EXPECT_TRUE(testsupport::startAging(&log));
        EXPECT_TRUE(run::owner().runOn());
        run::owner().startSequence(run::Kind::Distance, run::Who::FaultTouch, [&] {
            log << "distance";
            return carriersOnUntilStopped();
        });
        run::owner().stop(why);
        // The aging run's sequence takes the stop as it goes on; the caller awaits its end.
        clk::advance(100);
        EXPECT_EQ(log, (QStringList{"aging on", "aging off"})) << "no distance run over the aging run";
        EXPECT_FALSE(run::owner().runOn());

        log.clear();
        run::owner().startSequence(run::Kind::Vswr, run::Who::FaultTouch, [&] {
            log << "vswr";
            return carriersOnUntilStopped();
        });
        run::owner().start(run::Kind::Measure, run::Who::Remote);
        run::owner().startSequence(run::Kind::SelfTest, run::Who::Program, [&] {
            log << "self-test";
            return carriersOnUntilStopped();
        });
        EXPECT_TRUE(run::owner().runOn());
        EXPECT_FALSE(run::owner().workStopAsked());
        run::owner().stop(why);
        if (run::owner().workStopAsked())
            log << "stop asked";
        clk::advance(100);
        EXPECT_EQ(log, (QStringList{"vswr", "stop asked"})) << "nothing else starts during the measurement";
        EXPECT_FALSE(run::owner().workStopAsked()) << "the request ends with its run";
        EXPECT_FALSE(run::owner().runOn());
    }

    // The hand-over: the aging run's stop, then the RF start.
    log.clear();
    testsupport::startAging(&log);
    run::owner().start(run::Kind::Measure, run::Who::Remote);
    EXPECT_EQ(log, (QStringList{"aging on", "aging off", "rf on"}));
    // An aging run is refused while RF is on.
    EXPECT_FALSE(testsupport::startAging(&log));
    EXPECT_FALSE(run::owner().agingOn());
    run::owner().stop(run::Why::Restart);
    EXPECT_FALSE(rf);
}

// The RF switch's work hands its run's task to the owner: the start returns at the task's first
// wait; the state is starting until the carriers are on and stopping from the stop until the task
// has ended, and what waits for it is served then; the error handler's turn comes once the task
// is gone; the screen's unload ends a task without resuming it.
TEST_F(RunOwner, TheRfRunsTaskIsTheOwnersFromItsStartToItsEnd)
{
    using run::State;
    run::Owner& o = run::owner();
    QStringList seen;
    o.watch([&](State s) { seen << (s == State::Idle ? "idle" : s == State::Starting ? "starting"
                                    : s == State::Running ? "running" : s == State::Stopping ? "stopping" : "leaving"); });
    bool rf = false;
    bool ended = false;
    bool after = false;
    bool goneAtAfter = false;
    installRfSwitch(rf, [&](bool v) {
        if (v)
            o.runRf(rfTaskWhileOn(&ended), [&] {
                after = true;
                goneAtAfter = !o.rfTaskOn();
            });
    });

    ASSERT_TRUE(o.start(run::Kind::Measure, run::Who::Remote));
    EXPECT_TRUE(o.rfTaskOn()) << "the start returned at the task's first wait";
    EXPECT_EQ(o.state(), State::Starting);
    EXPECT_TRUE(o.settling());
    int served = 0;
    o.whenSettled([&] { ++served; });
    EXPECT_EQ(served, 0) << "a line waits for the carriers";
    EXPECT_FALSE(o.start(run::Kind::Measure, run::Who::Remote)) << "no start inside a start";
    clk::advance(100);
    EXPECT_EQ(o.state(), State::Running);
    EXPECT_EQ(served, 1);

    o.stop(run::Why::Remote);
    EXPECT_FALSE(o.analyzerRfOn());
    EXPECT_TRUE(rf) << "the switch shows the run on until its task has ended";
    EXPECT_TRUE(o.rfTaskOn());
    EXPECT_EQ(o.state(), State::Stopping) << "the task ends at its next step";
    o.whenSettled([&] { ++served; });
    EXPECT_EQ(served, 1);
    clk::advance(100);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(after);
    EXPECT_TRUE(goneAtAfter);
    EXPECT_EQ(o.state(), State::Idle);
    EXPECT_EQ(served, 2);
    EXPECT_EQ(seen, (QStringList{"starting", "running", "stopping", "idle"}));

    // The screen's unload: the task goes, never resumed, its end's handler not called.
    ended = after = false;
    ASSERT_TRUE(o.start(run::Kind::Measure, run::Who::Remote));
    clk::advance(100);
    o.endRfTask();
    EXPECT_FALSE(o.rfTaskOn());
    clk::advance(100);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(after);
    o.stop(run::Why::Remote);
    EXPECT_EQ(o.state(), State::Idle);
}

namespace {

// A stand-in RF run's task that takes a stop as a request: its carriers on after 50 ms, steps of
// 10 ms until the request, then an off pass of two frames 300 ms apart.
coro::Task<> rfTaskTakingTheStop(QStringList* log)
{
    co_await clk::after(50);
    run::owner().carriersOn();
    while (!run::owner().rfOffAsked())
        co_await clk::after(10);
    run::owner().takeRfOff();
    *log << "HPA 1 off";
    co_await clk::after(300);
    *log << "HPA 2 off";
}

// What a restart or the close sends after the runs' end (its HPA-off pairs): awaited as theirs.
coro::Task<> framesAfterTheRunsEnd(QStringList* log)
{
    coro::Task<> ended = run::owner().runsEnded();
    co_await ended;
    *log << "after the runs";
}

} // namespace

// A restart or the close asks the RF run's task to stop and returns at once, nothing of the off
// pass inside the call; what awaits the runs' end goes on once the task has sent its off frames
// and ended, so the frames it sends next come after them. With no run on it goes on at once.
TEST_F(RunOwner, ARestartOrTheCloseGoesOnOnceTheRfTaskHasTakenItsStop)
{
    for (const run::Why why : {run::Why::Restart, run::Why::Close}) {
        SCOPED_TRACE(static_cast<int>(why));
        resetProgramState();
        run::Owner& o = run::owner();
        bool rf = false;
        QStringList log;
        installRfSwitch(rf, [&](bool v) {
            if (v)
                o.runRf(rfTaskTakingTheStop(&log));
            else if (o.rfTaskOn())
                o.askRfOff();
        });

        ASSERT_TRUE(o.start(run::Kind::Measure, run::Who::Remote));
        clk::advance(100);
        ASSERT_EQ(o.state(), run::State::Running);
        o.stop(why);
        EXPECT_TRUE(log.isEmpty());
        coro::Started after(framesAfterTheRunsEnd(&log), [] {});
        after.start();
        clk::advance(1000);
        EXPECT_TRUE(after.finished());
        EXPECT_EQ(log, (QStringList{"HPA 1 off", "HPA 2 off", "after the runs"}));
        EXPECT_FALSE(o.rfTaskOn());
        EXPECT_EQ(o.state(), run::State::Idle);

        log.clear();
        coro::Started nothingOn(framesAfterTheRunsEnd(&log), [] {});
        nothingOn.start();
        EXPECT_TRUE(nothingOn.finished());
        EXPECT_EQ(log, QStringList{"after the runs"});
    }
}
