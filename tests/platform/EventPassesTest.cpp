// What waits for handlers that wait in an event pass of their own: a call posted to run where no
// handler waits, and an object deleted only after them, for every kind of wait.
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/EventPasses.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Wait {
    const char* name;
    std::function<void()> wait;
};

// Every way a handler waits with events, once and with a second handler waiting inside.
std::vector<Wait> waits()
{
    return {
        {"Do_Events", [] { clk::Do_Events(); }},
        {"waitWithEvents", [] { clk::waitWithEvents(50); }},
        {"waitForEvent", [] { clk::waitForEvent(50); }},
        {"advance", [] { clk::advance(50); }},
        {"a wait inside a handler's wait",
         [] {
             QTimer::singleShot(0, QCoreApplication::instance(), [] { clk::waitWithEvents(20); });
             clk::waitWithEvents(50);
         }},
    };
}

} // namespace

// A handler posts a call to run where no handler waits, then waits: the call runs once the
// handler has returned, in the same pass of the test's own that ran the handler.
TEST(EventPasses, AnOutermostCallRunsOnlyAfterTheWaitingHandlerReturns)
{
    for (const Wait& w : waits()) {
        SCOPED_TRACE(w.name);
        testsupport::Sandbox box;
        QObject context;
        QStringList order;
        QTimer::singleShot(0, &context, [&] {
            order << "handler";
            passes::postOutermost(&context, [&] { order << "call"; });
            w.wait();
            clk::Do_Events();
            order << "handler returns";
        });
        clk::advance(1000);
        EXPECT_EQ(order, QStringList({"handler", "handler returns", "call"}));
        EXPECT_EQ(passes::handlersWaiting(), 0);
    }
}

// Posted where no handler waits, the call runs at once in the next pass; with its context gone
// it never runs.
TEST(EventPasses, AnOutermostCallWithNoHandlerWaitingRunsInTheNextPassAndDiesWithItsContext)
{
    testsupport::Sandbox box;
    int runs = 0;
    QObject context;
    passes::postOutermost(&context, [&] { ++runs; });
    clk::Do_Events();
    EXPECT_EQ(runs, 1);

    auto* gone = new QObject;
    passes::postOutermost(gone, [&] { ++runs; });
    delete gone;
    clk::advance(100);
    EXPECT_EQ(runs, 1);
}

// An object deleted by a handler that runs inside another handler's wait lives on until that
// other handler has returned.
TEST(EventPasses, AnObjectIsDeletedOnlyAfterTheHandlersWaitingBeneath)
{
    for (const Wait& w : waits()) {
        SCOPED_TRACE(w.name);
        testsupport::Sandbox box;
        QPointer<QObject> object = new QObject;
        bool aliveAfterWait = false;
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            QTimer::singleShot(0, QCoreApplication::instance(), [&] { passes::deleteAfterHandlers(object); });
            w.wait();
            clk::Do_Events();
            aliveAfterWait = !object.isNull();
        });
        clk::advance(1000);
        EXPECT_TRUE(aliveAfterWait);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(object.isNull());
    }
}
