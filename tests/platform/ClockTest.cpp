#include "common/TestSupport.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(VirtualClock, TimersFireInDueOrderAndWaitsAdvanceTime)
{
    testsupport::Sandbox box;
    PTimer fast, slow;
    QStringList order;
    fast.onTimer = [&] { order << QString("f%1").arg(clk::elapsedMs()); };
    slow.onTimer = [&] { order << QString("s%1").arg(clk::elapsedMs()); };
    fast.setInterval(300);
    slow.setInterval(700);
    clk::waitWithEvents(1000);
    EXPECT_EQ(order, QStringList({"f300", "f600", "s700", "f900"}));
    EXPECT_DOUBLE_EQ(clk::Timer(), 10 * 3600 + 1.0);
}

TEST(VirtualClock, SleepWithoutEventsFiresNothingAndDisabledTimerStops)
{
    testsupport::Sandbox box;
    PTimer t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(100);
    clk::sleepNoEvents(1000);
    EXPECT_EQ(ticks, 0);
    clk::Do_Events();  // a late timer fires once, not once per missed interval
    EXPECT_EQ(ticks, 1);
    t.setEnabled(false);
    clk::advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualClock, HandlerThatWaitsDoesNotReenterItsOwnTimer)
{
    testsupport::Sandbox box;
    PTimer t;
    int depth = 0, maxDepth = 0, ticks = 0;
    t.onTimer = [&] {
        ++depth;
        ++ticks;
        maxDepth = std::max(maxDepth, depth);
        clk::waitWithEvents(250);
        --depth;
    };
    t.setInterval(100);
    clk::advance(1000);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(ticks, 4);  // at 100, 350, 600 and 850 ms: each tick waits 250 ms
}
