#include "app/FormWiring.h"
#include "common/StandInRf.h"
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ReverseAlarmTest : ::testing::Test {
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        forms::get<frmMDI>();
        analyzer = forms::get<frmMain>();
        field = forms::get<frmMainTop>();
        // The RF switch stands for a running measurement here: its work and the screens' part
        // of RF on and off stay out.
        testsupport::rfWorkStandsAside();
        run::Switches s = run::owner().switches();
        s.field = nullptr;
        run::owner().setSwitches(std::move(s));
        clk::advance(100);
        box.responder.seen.clear();  // whatever loading the screens asked is not under test here
    }
    void TearDown() override { forms::unloadAll(); }
    // The measurement step reports once a second, as a running measurement does.
    void reportFor(int seconds, short on)
    {
        for (int i = 0; i < seconds; ++i) {
            Reverse_Timer_Set(on);
            clk::advance(1000);
        }
    }
    testsupport::Sandbox box;
    frmMain* analyzer = nullptr;
    frmMainTop* field = nullptr;
};

} // namespace

TEST_F(ReverseAlarmTest, ReportInFiveSecondsThenClearGivesNoAlarm)
{
    analyzer->CWbtngen->setValue(true);
    reportFor(5, 1);
    EXPECT_EQ(G.Reverse_Count, 5);
    Reverse_Timer_Set(0);
    EXPECT_EQ(G.Reverse_Count, 0);
    EXPECT_EQ(G.Reverse_Tripped, 0);
    EXPECT_TRUE(analyzer->CWbtngen->Value());
    EXPECT_TRUE(analyzer->lbl_Reverse->isHidden());
    EXPECT_TRUE(field->lbl_Reverse->isHidden());
    clk::advance(5000);
    EXPECT_TRUE(box.responder.messageTexts().isEmpty());
}

TEST_F(ReverseAlarmTest, PersistingReportTripsOnTheSixthTickAndSwitchesBothScreensOff)
{
    run::owner().start(run::Kind::Measure, run::Who::FieldTouch);
    ASSERT_TRUE(analyzer->CWbtngen->Value());
    QList<bool> labelSeen;
    Reverse_Timer_Set(1);
    for (int ms = 100; ms <= 5900; ms += 100) {
        clk::advance(100);
        if (ms % 700 == 0)
            labelSeen << !analyzer->lbl_Reverse->isHidden();
        if (ms % 1000 == 0)
            Reverse_Timer_Set(1);  // does not reset the running count
    }
    EXPECT_EQ(labelSeen, QList<bool>({true, false, true, false, true, false, true, false}));
    EXPECT_EQ(G.Reverse_Tripped, 0);
    EXPECT_EQ(G.Reverse_Count, 5);
    clk::advance(100);  // 6.0 s: the sixth tick
    EXPECT_EQ(G.Reverse_Tripped, 1);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(box.responder.messageTexts(),
              QStringList({"Detect HPA Reverse Alarm!\r\nRF output power is automatically turned off."}));
    EXPECT_EQ(box.responder.seen.last().style, 16);
    EXPECT_EQ(box.responder.seen.last().title, "Reverse Alarm!");
    clk::advance(3000);  // timers stopped, labels stay hidden
    EXPECT_TRUE(analyzer->lbl_Reverse->isHidden());
    EXPECT_TRUE(field->lbl_Reverse->isHidden());
    EXPECT_EQ(G.Reverse_Count, 0);
}

// Under remote control the alarm meets the main field screen's RF state still on after the
// analyzer screen's alone stopped the run (an ALC or temperature stop): it goes off, and the
// operator's next touch of RF still asks about remote control.
TEST_F(ReverseAlarmTest, AlarmUnderRemoteControlEndsTheFieldScreensRfAndTheNextTouchIsAsked)
{
    run::owner().start(run::Kind::Measure, run::Who::FieldTouch);
    analyzer->CWbtngen->setValue(false);
    G.Remote_Mode = 1;
    reportFor(6, 1);
    ASSERT_EQ(G.Reverse_Tripped, 1);
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_FALSE(analyzer->CWbtngen->Value());

    box.responder.seen.clear();
    box.responder.queue("7");
    QTest::mouseClick(field->CWbtnRF, Qt::LeftButton, {}, field->CWbtnRF->rect().center());
    EXPECT_EQ(box.responder.messageTexts(), QStringList({"Now Remote Control\r\nExit?"}));
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(G.Remote_Mode, 1);
}

TEST_F(ReverseAlarmTest, RemoteExitAskLeavesRemoteOnlyOnYes)
{
    G.Remote_Mode = 1;
    box.responder.queue(Answer::No);
    Remote_Exit_Ask();
    EXPECT_EQ(G.Remote_Mode, 1);
    EXPECT_EQ(G.Local_Msg, 0);
    box.responder.queue(Answer::Yes);
    Remote_Exit_Ask();
    EXPECT_EQ(G.Remote_Mode, 0);
    EXPECT_EQ(box.responder.messageTexts(),
              QStringList({"Now Remote Control\r\nExit?", "Now Remote Control\r\nExit?"}));
}
