// The run's owner as a table, widget-free: each state it can be in (idle, a run starting, running,
// stopping, the program leaving) meets each request (a start of each kind, a stop, something that
// waits until no run starts or stops), and the table says what follows: whether a start is taken,
// the state right after the request, and whether what waited ran at once. The run is a stand-in RF
// run: one task the owner holds, as the analyzer screen's switch hands it over, whose steps
// resume from the event loop; the request is asked at the step of the case's state, as a
// client's line or a clock served between a run's steps is.
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "common/StandInAging.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using run::State;

// A fault-location measurement that ends at once.
coro::Task<> noWait() { co_return; }

enum class At { Idle, Starting, Running, Stopping, Leaving };
enum class Request { StartSweep, StartAging, StartDistance, StopRemote, WhenSettled };

struct Case {
    At at;
    Request request;
    bool taken;         // a start: taken; a stop or a wait: the request did its work at once
    State stateAfter;   // the owner's state right after the request returned
};

const char* name(At a)
{
    switch (a) {
    case At::Idle: return "idle";
    case At::Starting: return "starting";
    case At::Running: return "running";
    case At::Stopping: return "stopping";
    case At::Leaving: return "leaving";
    }
    return "?";
}
const char* name(Request r)
{
    switch (r) {
    case Request::StartSweep: return "start sweep";
    case Request::StartAging: return "start aging";
    case Request::StartDistance: return "start distance";
    case Request::StopRemote: return "stop (remote)";
    case Request::WhenSettled: return "when settled";
    }
    return "?";
}

// A request in a starting, running or stopping run: a start of another kind is refused, a stop
// ends the run, what waits for the run to be on or off waits while it starts or stops. An RF start
// returns once its run is under way: starting until its carriers are on.
const Case kCases[] = {
    {At::Idle, Request::StartSweep, true, State::Starting},
    {At::Idle, Request::StartAging, true, State::Running},
    {At::Idle, Request::StartDistance, true, State::Idle},
    {At::Idle, Request::StopRemote, true, State::Idle},
    {At::Idle, Request::WhenSettled, true, State::Idle},
    {At::Starting, Request::StartSweep, false, State::Starting},
    {At::Starting, Request::StartAging, false, State::Starting},
    {At::Starting, Request::StartDistance, false, State::Starting},
    {At::Starting, Request::StopRemote, true, State::Stopping},
    {At::Starting, Request::WhenSettled, false, State::Starting},
    {At::Running, Request::StartSweep, false, State::Running},
    {At::Running, Request::StartAging, false, State::Running},
    {At::Running, Request::StartDistance, false, State::Running},
    {At::Running, Request::StopRemote, true, State::Stopping},
    {At::Running, Request::WhenSettled, true, State::Running},
    {At::Stopping, Request::StartSweep, false, State::Stopping},
    {At::Stopping, Request::StartAging, false, State::Stopping},
    {At::Stopping, Request::StartDistance, false, State::Stopping},
    {At::Stopping, Request::StopRemote, true, State::Stopping},
    {At::Stopping, Request::WhenSettled, false, State::Stopping},
    {At::Leaving, Request::StartSweep, false, State::Leaving},
    {At::Leaving, Request::StartAging, false, State::Leaving},
    {At::Leaving, Request::StartDistance, false, State::Leaving},
    {At::Leaving, Request::StopRemote, true, State::Leaving},
    {At::Leaving, Request::WhenSettled, true, State::Leaving},
};

class RunOwnerTable : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        resetProgramState();
        G.Analyzer_On = 1;
        run::Switches s;
        s.analyzer.show = [this](bool on) { rf = on; };
        s.analyzer.work = [this](bool on) {
            run::Owner& o = run::owner();
            if (on) {
                o.runRf(rfRun());
            } else if (o.rfTaskOn()) {
                // The run's task takes the stop as its next step.
                o.askRfOff();
            } else {
                o.runRf(offOnly());
            }
        };
        run::owner().setSwitches(std::move(s));
    }
    void TearDown() override { resetProgramState(); }

    // The RF start (its checks, the carriers on), then the run's loop until a stop, then its off
    // pass; each a step of its own.
    coro::Task<> rfRun()
    {
        co_await clk::after(0);
        hold(At::Starting);
        if (!run::owner().rfOffAsked()) {
            run::owner().carriersOn();
            co_await clk::after(0);
            hold(At::Running);
            while (!run::owner().rfOffAsked())
                co_await clk::after(10);
        }
        coro::Task<> off = offPass();
        co_await off;
    }
    coro::Task<> offOnly()
    {
        coro::Task<> off = offPass();
        co_await off;
    }
    // The off sequence, then the carriers are off.
    coro::Task<> offPass()
    {
        run::owner().takeRfOff();
        co_await clk::after(0);
        hold(At::Stopping);
        run::owner().carriersOff();
    }

    // The request of the case, asked once the run is at the case's state.
    void hold(At at)
    {
        if (at != GetParam().at || asked)
            return;
        ask();
    }
    void ask()
    {
        asked = true;
        run::Owner& o = run::owner();
        switch (GetParam().request) {
        case Request::StartSweep:
            did = o.start(run::Kind::Sweep, run::Who::Remote);
            break;
        case Request::StartAging:
            did = testsupport::startAging();
            break;
        case Request::StartDistance:
            did = o.startSequence(run::Kind::Distance, run::Who::FaultTouch, [] { return noWait(); });
            break;
        case Request::StopRemote: {
            // Taken: the RF state went off (the switch shows it off once the off order has ended).
            const bool before = o.analyzerRfOn();
            o.stop(run::Why::Remote);
            did = before ? !o.analyzerRfOn() : true;
            break;
        }
        case Request::WhenSettled:
            o.whenSettled([this] { ++settledRuns; });
            did = settledRuns == 1;
            break;
        }
        stateAfter = o.state();
    }

    bool rf = false;
    bool asked = false;
    bool did = false;
    int settledRuns = 0;
    State stateAfter = State::Idle;
};

} // namespace

TEST_P(RunOwnerTable, AnswersTheRequestAsTheStateDecides)
{
    const Case& c = GetParam();
    run::Owner& o = run::owner();
    switch (c.at) {
    case At::Idle:
        ask();
        break;
    case At::Starting:
    case At::Running:
    case At::Stopping:
        // The run goes on, program time moving, until it has come to the case's state; a
        // stopping run is one the client stopped once it ran.
        o.start(run::Kind::Measure, run::Who::Remote);
        for (int i = 0; i < 100 && !asked; ++i) {
            if (c.at == At::Stopping && o.state() == State::Running)
                o.stop(run::Why::Remote);
            clk::advance(10);
        }
        break;
    case At::Leaving:
        leaving::begin(leaving::Why::Restart);
        ask();
        o.stop(run::Why::Restart);
        leaving::end();
        break;
    }
    ASSERT_TRUE(asked) << "the run never came to the case's state";
    EXPECT_EQ(did, c.taken);
    EXPECT_EQ(int(stateAfter), int(c.stateAfter));
    // Whatever the request, the run ends: nothing on, the owner idle, and what waited for the run
    // to be on or off has run, once.
    o.stop(run::Why::Close);
    o.stop(run::Why::AgingEnd);
    clk::advance(100);
    EXPECT_FALSE(rf);
    EXPECT_FALSE(o.sequenceOn());
    EXPECT_EQ(o.state(), State::Idle);
    EXPECT_FALSE(o.settling());
    if (c.request == Request::WhenSettled) {
        EXPECT_EQ(settledRuns, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Owner, RunOwnerTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = std::string(name(info.param.at)) + "_" + name(info.param.request);
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});
