// How a run is ended from outside its screen (runend::switchRfOff), against two RF buttons that
// behave as the screens' do: the main field screen's hands the switch to the analyzer screen's,
// and the analyzer screen's handler takes the remote token. And the check of a required hook.
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/state/RunEnd.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct RunEnd : ::testing::Test {
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    // The two buttons; each handler records itself, the analyzer screen's with the token it found.
    void installButtons(bool fieldOn, bool analyzerOn)
    {
        field = fieldOn;
        analyzer = analyzerOn;
        Hooks& h = hooks();
        h.fieldRfButtonOn = [this] { return field; };
        h.analyzerRfButtonOn = [this] { return analyzer; };
        h.fieldRfButtonOff = [this] {
            if (!field)
                return;
            field = false;
            switches << "field";
            analyzerOff();
        };
        h.rfButtonOff = [this] { analyzerOff(); };
    }
    void analyzerOff()
    {
        if (!analyzer)
            return;
        analyzer = false;
        switches << QString("analyzer, token %1").arg(G.Remote_Btn_Token);
        G.Remote_Btn_Token = 0;
    }

    bool field = false;
    bool analyzer = false;
    QStringList switches;
};

} // namespace

TEST_F(RunEnd, TheActiveScreensButtonEndsARunAndNoTokenIsLeftBehind)
{
    struct Case {
        const char* what;
        short rfOn, analyzerScreen, remote;
        bool field, analyzer;
        QStringList switches;
    };
    const QStringList fieldFirst{"field", "analyzer, token 1"};
    const Case cases[] = {
        {"run on the main field screen", 1, 0, 1, true, true, fieldFirst},
        {"run on the main field screen, no client", 1, 0, 0, true, true, {"field", "analyzer, token 0"}},
        {"run on the analyzer screen", 1, 1, 1, false, true, {"analyzer, token 1"}},
        {"field screen active, its button already off", 1, 0, 1, false, true, {"analyzer, token 1"}},
        {"a sweep still ending: both buttons off", 1, 1, 1, false, false, {}},
        {"the field screen's off preparation: both buttons off", 1, 0, 1, false, false, {}},
        {"no run: a start still preparing", 0, 0, 1, true, true, fieldFirst},
        {"no run: the field screen's left on by the analyzer screen's stop", 0, 0, 1, true, false, {"field"}},
        {"no run, no button on", 0, 1, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switches.clear();
        G.Rf_On = c.rfOn;
        G.Analyzer_On = c.analyzerScreen;
        G.Remote_Mode = c.remote;
        G.Remote_Btn_Token = 0;
        installButtons(c.field, c.analyzer);
        runend::switchRfOff();
        EXPECT_EQ(switches, c.switches);
        EXPECT_FALSE(field);
        EXPECT_FALSE(analyzer);
        EXPECT_EQ(G.Remote_Btn_Token, 0);
    }
}

TEST_F(RunEnd, AnUnsetRequiredHookStopsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hooks().showFieldScreen = [] {};
    hook::require(hooks().showFieldScreen, "showFieldScreen");  // set: nothing happens
    hooks().showFieldScreen = nullptr;
    EXPECT_DEATH(hook::require(hooks().showFieldScreen, "showFieldScreen"),
                 "PIM: the hook showFieldScreen is not set");
}
