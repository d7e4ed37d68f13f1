// The self test during an aging run, on the user's road: the aging run started on the main field
// screen by a click of its aging button, then System Management, SELF TEST and SELFTEST clicked.
// An aging run has no measurement step that would serve a held request: the report is read at
// once (the status request twice), the labels fill, and the aging run goes on with both
// amplifiers on until its button ends it. With the serial adapter pulled out the request finds a
// broken link, which ends the aging run; its off frames are owed and reach the unit once the
// adapter is back.
#include "common/MenuClick.h"
#include "common/ProgramFixture.h"
#include "common/StandInAdapter.h"
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbLabel.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QTest>

namespace {

class SelfTestDuringAging : public ProgramFixture<StandInAdapter> {
protected:
    SelfTestDuringAging() : ProgramFixture(23) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        frmMDI::Start();
        settle(5);
        // The settings screen's aging function is on: the main field screen shows its aging button.
        forms::get<frmsysinfo>()->CWBtAging2->setValue(true);
        // A carrier and its site chosen in the select list: the field screen's run buttons work
        // once it shows again (from the analyzer screen).
        G.Car_List = {{"car", "Carrier", " 2112.0", " 43", " 2122.0", " 43", " 2102.0", "True", "C1", "0", ""}};
        G.Car_Index = 1;
        G.Car_Site_List = {{"site", "Seoul Tower", "Feed 12", "Alpha", "Kim", "C1_S1", "", "", "", "", ""}};
        G.Site_Index = 1;
        frmMainTop* field = forms::get<frmMainTop>();
        click(&field->CWbtnselect(1));  // ANALYZER
        settle(1);
        click(forms::get<frmMain>()->CWbtnreturn);
        settle(1);
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // The aging run started by a click of the main field screen's aging button, the self-test
    // face of the equipment manager shown from the System Management menu.
    frmEQPmanager* agingThenSelfTestFace()
    {
        frmMainTop* field = forms::get<frmMainTop>();
        EXPECT_TRUE(field->isVisible());
        EXPECT_TRUE(field->CWBtAging->isVisible() && field->CWBtAging->isEnabled());
        click(field->CWBtAging);
        settle(2);
        EXPECT_TRUE(run::owner().runOf(run::Kind::Aging)) << "the aging run did not start";
        EXPECT_TRUE(bothHpaOn());
        testsupport::chooseMenu(frame()->menuBar(), frame()->mnuselftest);
        settle(1);
        frmEQPmanager* eqp = forms::get<frmEQPmanager>();
        EXPECT_TRUE(eqp->CWbtnselftest->isVisible()) << "the self-test face did not show";
        return eqp;
    }

    bool bothHpaOn() const
    {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] && s.hpaOn[2];
    }
};

} // namespace

TEST_F(SelfTestDuringAging, ReadsTheReportAtOnceAndTheRunGoesOn)
{
    frmEQPmanager* eqp = agingThenSelfTestFace();
    ASSERT_FALSE(HasFailure());
    unit.clearLog();
    for (int k : {0, 1, 4, 6})
        eqp->lblrequest(k).setCaption("");
    click(eqp->CWbtnselftest);
    settle(2);

    EXPECT_EQ(unit.countOf(0x0B), 2) << "the status report asked for twice";
    EXPECT_EQ(G.Self_Test_Busy, 0) << "the request was left waiting";
    // The amplifiers' outputs (live during the aging run), a temperature, a PASS/FAIL row.
    for (int k : {0, 1, 4, 6}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(eqp->lblrequest(k).Caption().isEmpty()) << "label not filled";
    }
    EXPECT_NE(eqp->lblrequest(0).Caption(), "OFF") << "the aging run's amplifier shows as off";
    EXPECT_TRUE(run::owner().runOf(run::Kind::Aging)) << "the aging run ended";
    EXPECT_TRUE(bothHpaOn()) << "an amplifier went off under the aging run";
    EXPECT_EQ(unit.countOf(0x02), 0) << "an HPA frame under the aging run";

    // The manager closed, the aging run ends with its own button, its off frames out.
    click(eqp->CWbtnclose);
    settle(1);
    frmMainTop* field = forms::get<frmMainTop>();
    ASSERT_TRUE(field->CWBtAging->isVisible());
    click(field->CWBtAging);
    settle(2);
    EXPECT_FALSE(run::owner().runOn());
    const RfUnitSim::State s = unit.state();
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]);
}

TEST_F(SelfTestDuringAging, ABrokenLinkEndsTheAgingRunAndItsOffFramesGoOutOnTheAdaptersReturn)
{
    frmEQPmanager* eqp = agingThenSelfTestFace();
    ASSERT_FALSE(HasFailure());
    port.pull();
    box.responder.seen.clear();
    click(eqp->CWbtnselftest);
    settle(2);
    EXPECT_FALSE(run::owner().runOn()) << "the aging run goes on over a broken link";
    EXPECT_FALSE(forms::get<frmMainTop>()->CWBtAging->Value());
    EXPECT_TRUE(bothHpaOn()) << "off frames reached the unit without its adapter";
    EXPECT_EQ(box.responder.messageTexts().count("RS-232C communication error\r\nResponse timeout (0B)"), 1)
        << box.responder.messageTexts().join(" | ").toStdString();

    port.putBack();
    settle(3);
    const RfUnitSim::State s = unit.state();
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]) << "the owed off frames did not reach the unit";
}
