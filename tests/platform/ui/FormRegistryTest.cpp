#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"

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
