// A run that is an awaited sequence, widget-free: the owner starts it and the start returns at
// the sequence's first wait; the sequence resumes from the event loop on the program clock; the
// owner's state follows the run's own steps (starting until its carriers are on, stopping from
// the stop that reaches it, idle at its end), never the calls that happen to be under way; what
// waits for the run to be on or off runs then. A sequence destroyed while it waits is never
// resumed.
#include "common/TestSupport.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "platform/Clock.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Counts in `n` once `ms` have passed. (A coroutine lambda's captures live in the lambda, which
// is gone once the start has returned: what a sequence keeps is passed as parameters.)
coro::Task<> countAfter(int& n, qint64 ms)
{
    co_await clk::after(ms);
    ++n;
}

struct RunSequence : ::testing::Test {
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    testsupport::Sandbox box;
    QStringList steps;

    // A stand-in measurement: its carriers come on after 200 ms, then 100 ms steps until a stop
    // reaches it, then 30 ms of closing frames.
    coro::Task<> measurement()
    {
        steps << QString("start %1").arg(clk::elapsedMs());
        co_await delayMs(200);
        run::owner().carriersOn();
        steps << QString("on %1").arg(clk::elapsedMs());
        while (!run::owner().workStopAsked())
            co_await clk::after(100);
        co_await delayMs(30);
        steps << QString("off %1").arg(clk::elapsedMs());
    }
};

} // namespace

TEST_F(RunSequence, StateFollowsTheRunsOwnSteps)
{
    run::Owner& owner = run::owner();
    std::vector<run::State> seen;
    owner.watch([&](run::State s) { seen.push_back(s); });

    ASSERT_TRUE(owner.startSequence(run::Kind::Distance, run::Who::FaultTouch, [this] { return measurement(); }));
    // The start has returned at the first wait: no time passed, the run starts.
    EXPECT_EQ(clk::elapsedMs(), 0);
    EXPECT_EQ(steps, QStringList{"start 0"});
    EXPECT_EQ(owner.state(), run::State::Starting);
    EXPECT_TRUE(owner.settling());
    EXPECT_TRUE(owner.runOf(run::Kind::Distance));

    // Nothing else starts meanwhile, of any kind, nor a second sequence.
    EXPECT_FALSE(owner.start(run::Kind::Aging, run::Who::Remote));
    EXPECT_FALSE(owner.startSequence(run::Kind::SelfTest, run::Who::Program, [this] { return measurement(); }));

    // What waits for the run to be on or off runs once its carriers are on.
    bool settled = false;
    owner.whenSettled([&] { settled = true; });
    EXPECT_FALSE(settled);
    clk::advance(250);
    EXPECT_EQ(owner.state(), run::State::Running);
    EXPECT_FALSE(owner.settling());
    EXPECT_TRUE(settled);

    // A stop that does not concern the run leaves it running.
    owner.stop(run::Why::AgingEnd);
    EXPECT_EQ(owner.state(), run::State::Running);

    // Its screen's stop: stopping until the sequence has sent its closing frames, then idle.
    owner.stop(run::Why::FaultTouch);
    EXPECT_EQ(owner.state(), run::State::Stopping);
    EXPECT_TRUE(owner.settling());
    clk::advance(60);
    EXPECT_EQ(owner.state(), run::State::Stopping);
    clk::advance(100);
    EXPECT_EQ(owner.state(), run::State::Idle);
    EXPECT_FALSE(owner.runOn());
    EXPECT_EQ(steps, (QStringList{"start 0", "on 200", "off 330"}));
    EXPECT_EQ(seen, (std::vector<run::State>{run::State::Starting, run::State::Running, run::State::Stopping,
                                             run::State::Idle}));

    // The next run may start.
    EXPECT_TRUE(owner.startSequence(run::Kind::Vswr, run::Who::FaultTouch, [this] { return measurement(); }));
}

TEST_F(RunSequence, AStopDuringTheStartKeepsItStoppingAndTheSelfTestRunsAtOnce)
{
    run::Owner& owner = run::owner();
    ASSERT_TRUE(owner.startSequence(run::Kind::Vswr, run::Who::FaultTouch, [this] { return measurement(); }));
    owner.stop(run::Why::Link);
    EXPECT_EQ(owner.state(), run::State::Stopping);
    clk::advance(210);
    // The carriers came on after the stop: the run stays stopping until its end.
    EXPECT_EQ(steps, (QStringList{"start 0", "on 200"}));
    EXPECT_EQ(owner.state(), run::State::Stopping);
    clk::advance(100);
    EXPECT_EQ(owner.state(), run::State::Idle);

    int ended = 0;
    ASSERT_TRUE(owner.startSequence(run::Kind::SelfTest, run::Who::Program, [&] { return countAfter(ended, 50); }));
    EXPECT_EQ(owner.state(), run::State::Running);
    EXPECT_FALSE(owner.settling());
    clk::advance(60);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(owner.state(), run::State::Idle);
}

TEST_F(RunSequence, ASequenceEndedWithoutAWaitLeavesTheOwnerIdle)
{
    run::Owner& owner = run::owner();
    ASSERT_TRUE(owner.startSequence(run::Kind::SelfTest, run::Who::Program, []() -> coro::Task<> { co_return; }));
    EXPECT_EQ(owner.state(), run::State::Idle);
    EXPECT_FALSE(owner.runOn());
}

TEST_F(RunSequence, ADestroyedSequenceIsNeverResumed)
{
    int resumed = 0;
    {
        coro::Started s(countAfter(resumed, 100), [] {});
        s.start();
    }
    clk::advance(500);
    EXPECT_EQ(resumed, 0);

    // The owner's reset (a test's teardown, the program's state cleared) drops the one it holds.
    ASSERT_TRUE(run::owner().startSequence(run::Kind::Distance, run::Who::FaultTouch,
                                           [&] { return countAfter(resumed, 100); }));
    resetProgramState();
    clk::advance(500);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(run::owner().state(), run::State::Idle);
}
