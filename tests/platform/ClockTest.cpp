#include "common/TestSupport.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>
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

// ---- waits on the real clock ----

TEST(RealClockWait, SleepsUntilTheNextEventAndHandlesItThere)
{
    testsupport::Sandbox box(false);
    QStringList seen;
    QTimer::singleShot(20, [&] {
        seen << "timer";
        QMetaObject::invokeMethod(qApp, [&] { seen << "posted"; }, Qt::QueuedConnection);
    });
    testsupport::WakeCounter counter;
    const qint64 t0 = clk::elapsedMs();
    clk::waitWithEvents(300);
    seen << "end";
    EXPECT_GE(clk::elapsedMs() - t0, 300);
    EXPECT_EQ(seen, QStringList({"timer", "posted", "end"}));
    // A wake-up for the timer, the posted call and the end: not one per millisecond.
    EXPECT_LT(counter.wakes, 30);
}

TEST(RealClockWait, NestedWaitsRunInOrderAndEachEndsAfterItsOwnTime)
{
    testsupport::Sandbox box(false);
    QStringList seen;
    qint64 innerTook = 0;
    // A handler that waits longer than the wait it runs in: the outer wait ends with it.
    QTimer::singleShot(5, [&] {
        seen << "handler+";
        QTimer::singleShot(10, [&] { seen << "inner event"; });
        const qint64 t = clk::elapsedMs();
        clk::waitWithEvents(80);
        innerTook = clk::elapsedMs() - t;
        seen << "handler-";
    });
    QTimer::singleShot(40, [&] { seen << "later event"; });
    const qint64 t0 = clk::elapsedMs();
    clk::waitWithEvents(20);
    seen << "outer end";
    EXPECT_GE(innerTook, 80);
    EXPECT_GE(clk::elapsedMs() - t0, 85);
    EXPECT_EQ(seen, QStringList({"handler+", "inner event", "later event", "handler-", "outer end"}));

    // A zero wait runs what is queued, once, and returns.
    int queued = 0;
    QMetaObject::invokeMethod(qApp, [&] { ++queued; }, Qt::QueuedConnection);
    clk::waitWithEvents(0);
    EXPECT_EQ(queued, 1);
}

// The local time follows the system's zone without asking for it at every call: a change of zone
// (or of summer time) shows from the next second on.
TEST(RealClockNow, TheLocalTimeFollowsAZoneChangeFromTheNextSecond)
{
    testsupport::Sandbox box(false);
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    auto nextSecond = [] {
        const qint64 s = QDateTime::currentMSecsSinceEpoch() / 1000;
        while (QDateTime::currentMSecsSinceEpoch() / 1000 == s) {
        }
    };
    for (const auto& [zone, offset] : {std::pair{"UTC0", 0}, std::pair{"IST-5:30", 19800},
                                       std::pair{"EST5EDT,M3.2.0,M11.1.0", -1}}) {
        qputenv("TZ", zone);
        nextSecond();
        const QDateTime now = clk::Now();
        const QDateTime system = QDateTime::currentDateTime();
        EXPECT_EQ(now.offsetFromUtc(), offset >= 0 ? offset : system.offsetFromUtc()) << zone;
        EXPECT_LE(std::abs(now.msecsTo(system)), 1000) << zone;
        // The wall time (what rows and the time axis read), not only the instant.
        const int apart = std::abs(now.time().msecsSinceStartOfDay() - system.time().msecsSinceStartOfDay());
        EXPECT_LE(std::min(apart, 86400000 - apart), 1000) << zone;
    }
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
}
