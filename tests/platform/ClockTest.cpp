#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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
    bool inner = false, later = false;
    qint64 shortestInner = std::numeric_limits<qint64>::max();
    qint64 handlerEnd = -1;
    // A handler that waits longer than the wait it runs in: the outer wait ends with it. It waits
    // until both events below have come (one wait unless the machine stalls past them), each of
    // its waits timed from its own start.
    QTimer::singleShot(5, [&] {
        seen << "handler+";
        QTimer::singleShot(10, [&] {
            seen << "inner event";
            inner = true;
        });
        do {
            const qint64 t = clk::elapsedMs();
            clk::waitWithEvents(80);
            shortestInner = std::min(shortestInner, clk::elapsedMs() - t);
        } while (!inner || !later);
        handlerEnd = clk::elapsedMs();
        seen << "handler-";
    });
    QTimer::singleShot(40, [&] {
        seen << "later event";
        later = true;
    });
    const qint64 t0 = clk::elapsedMs();
    clk::waitWithEvents(20);
    const qint64 outerEnd = clk::elapsedMs();
    seen << "outer end";
    // Each wait lasts its own time at least, from its own start: the handler's 80 ms, and the
    // outer 20 ms, which the handler's wait carries on to the handler's end. (The handler starts
    // 5 ms after its timer was set, which is before t0: how far after t0 is the machine's.)
    EXPECT_GE(shortestInner, 80);
    EXPECT_GE(outerEnd - t0, 20);
    EXPECT_GE(outerEnd, handlerEnd);
    // Both events are served inside the handler's wait; which comes first is the clock's.
    ASSERT_EQ(seen.size(), 5) << seen.join(", ").toStdString();
    EXPECT_EQ(seen.front(), "handler+");
    EXPECT_EQ(QStringList(seen.mid(1, 2)).count("inner event"), 1);
    EXPECT_EQ(QStringList(seen.mid(1, 2)).count("later event"), 1);
    EXPECT_EQ(seen.mid(3), QStringList({"handler-", "outer end"}));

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

// ---- awaited waits ----

namespace {

coro::Task<> stepsOf(QStringList& out, qint64 ms, int n)
{
    for (int i = 0; i < n; ++i) {
        co_await clk::after(ms);
        out << QString("s%1").arg(clk::elapsedMs());
    }
}

} // namespace

TEST(AwaitedWait, ResumesFromTheLoopAtItsTimeAmongTheTimers)
{
    testsupport::Sandbox box;
    QStringList order;
    PTimer t;
    t.onTimer = [&] { order << QString("t%1").arg(clk::elapsedMs()); };
    t.setInterval(250);
    bool ended = false;
    coro::Started run(stepsOf(order, 100, 3), [&] { ended = true; });
    run.start();
    // The start returned at the first wait, with no time passed.
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(ended);
    clk::advance(400);
    EXPECT_EQ(order, QStringList({"s100", "s200", "t250", "s300"}));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(run.finished());
}

TEST(AwaitedWait, ANextPassWaitResumesAtTheNextEventPass)
{
    testsupport::Sandbox box;
    QStringList order;
    coro::Started run(stepsOf(order, 0, 2), [] {});
    run.start();
    EXPECT_TRUE(order.isEmpty());
    clk::Do_Events();
    EXPECT_EQ(order.size(), 2);  // the second pass's call was posted in the first and runs in it
    EXPECT_TRUE(run.finished());
}
