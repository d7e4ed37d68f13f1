#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList g_events;
QString g_openerValue;  // set by the opener right after Show(), read by Form_Activate

class TestScreen : public Form {
public:
    bool isMdiChild() const override { return true; }
    void Form_Load() override { g_events << "Load"; }
    void Form_Activate() override { g_events << "Activate:" + g_openerValue; }
    void Form_Unload(int&) override { g_events << "Unload"; }
};

class OtherScreen : public Form {
public:
    bool isMdiChild() const override { return true; }
    void Form_Activate() override { g_events << "Other"; }
};

} // namespace

TEST(FormRegistry, OneInstanceLoadedOnFirstUseActivatedAfterTheOpenerReturns)
{
    testsupport::Sandbox box;
    g_events.clear();
    TestScreen* a = forms::get<TestScreen>();
    EXPECT_EQ(forms::get<TestScreen>(), a);
    EXPECT_EQ(g_events, QStringList({"Load"}));

    a->Show();
    g_openerValue = "set after Show";
    EXPECT_EQ(g_events, QStringList({"Load"}));  // not yet: the opener is still running
    clk::Do_Events();
    EXPECT_EQ(g_events, QStringList({"Load", "Activate:set after Show"}));

    a->Show();  // already the active screen: no second activation
    clk::Do_Events();
    forms::get<OtherScreen>()->Show();
    a->Show();
    clk::Do_Events();
    EXPECT_EQ(g_events.mid(2), QStringList({"Activate:set after Show"}));

    forms::unload<TestScreen>();
    EXPECT_FALSE(forms::loaded<TestScreen>());
    EXPECT_EQ(g_events.last(), "Unload");
    forms::get<TestScreen>();  // a new instance loads again
    EXPECT_EQ(g_events.last(), "Load");
    forms::unloadAll();
    EXPECT_FALSE(forms::loaded<TestScreen>());
    EXPECT_FALSE(forms::loaded<OtherScreen>());
}

namespace {

// A screen whose activation waits in an event pass, during which something unloads it.
class WaitingScreen : public Form {
public:
    bool isMdiChild() const override { return true; }
    void Form_Activate() override
    {
        QPointer<WaitingScreen> self(this);
        PTimer* tick = ticker;
        QTimer::singleShot(0, QCoreApplication::instance(), [] { forms::unload<WaitingScreen>(); });
        clk::Do_Events();
        clk::waitWithEvents(100);
        clk::Do_Events();
        g_events << (self ? "alive after its wait" : "deleted under its handler");
        if (self)
            g_events << (tick->Enabled() ? "its timer runs" : "its timer stopped");
    }
    PTimer* ticker = new PTimer(this);
};

} // namespace

// A screen unloaded while its own handler waits is out of the registry at once, its timers
// stopped, and deleted only once that handler has returned.
TEST(FormRegistry, AScreenUnloadedUnderItsWaitingHandlerIsDeletedAfterIt)
{
    testsupport::Sandbox box;
    g_events.clear();
    QPointer<WaitingScreen> screen = forms::get<WaitingScreen>();
    screen->ticker->setInterval(10);
    screen->Show();
    clk::advance(1000);
    EXPECT_EQ(g_events.join(", ").toStdString(), "alive after its wait, its timer stopped");
    EXPECT_FALSE(forms::loaded<WaitingScreen>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    forms::unloadAll();
}
