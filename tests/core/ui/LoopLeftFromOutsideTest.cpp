// The application's event loop left from outside the program, as the session manager's end of
// the session quits it, with the program idle and with RF on (the analyzer screen's RF button
// pressed): the program still closes as a signal closes it, both HPA-off pairs out, the
// configuration saved, exit code 0, and does not end with an amplifier on.
#include "app/ProgramLoop.h"
#include "common/AwaitedRun.h"
#include "common/OffAtDialog.h"
#include "common/ProgramFixture.h"
#include "core/state/RunOwner.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QFile>
#include <QTest>

namespace {

class LoopLeftFromOutside : public ProgramFixture<>, public ::testing::WithParamInterface<bool> {
protected:
    LoopLeftFromOutside() : ProgramFixture(5) {}
};

} // namespace

TEST_P(LoopLeftFromOutside, TheProgramStillClosesWithBothHpaOffPairs)
{
    const bool rfOn = GetParam();
    frmMDI::Start();
    settle(5);
    ASSERT_TRUE(frame());
    if (rfOn) {
        CWButton& analyzerButton = forms::get<frmMainTop>()->CWbtnselect(1);
        QTest::mouseClick(&analyzerButton, Qt::LeftButton, {}, analyzerButton.rect().center());
        settle(2);
        ASSERT_EQ(forms::activeForm(), forms::get<frmMain>()) << "the analyzer screen did not open";
        CWButton* rf = forms::get<frmMain>()->CWbtngen;
        QTest::mouseClick(rf, Qt::LeftButton, {}, rf->rect().center());
        ASSERT_TRUE(testsupport::advanceUntil(
            [this] { return unit.state().hpaOn[1] && unit.state().hpaOn[2]; }, 20000))
            << "RF did not come on";
    }
    QFile::remove(box.file("KTRN.CFG"));  // what is there after the close is the save
    unit.clearLog();

    // The first loop is left at once, as a quit from outside leaves it; the loop run again goes on
    // to the program's end (on the tests' clock).
    int loops = 0;
    const int code = program::runToTheEnd([&] {
        if (++loops == 1)
            return 0;
        return testsupport::untilProgramEnds(exitCodes) ? exitCodes.front() : -1;
    });

    EXPECT_EQ(loops, 2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // With RF on the run's own off order first (its HPA-off and path-off frames per carrier),
    // then the close's pairs.
    std::vector<std::pair<int, int>> offs = testsupport::kBothHpasOff;
    if (rfOn)
        offs.insert(offs.end(), testsupport::kBothHpasOff.begin(), testsupport::kBothHpasOff.end());
    EXPECT_EQ(testsupport::hpaOffFrames(unit), offs);
    EXPECT_FALSE(unit.state().hpaOn[1] || unit.state().hpaOn[2]) << "an amplifier on at the end";
    EXPECT_FALSE(run::owner().runOn());
    EXPECT_TRUE(QFile::exists(box.file("KTRN.CFG"))) << "the configuration was not saved";
}

INSTANTIATE_TEST_SUITE_P(Program, LoopLeftFromOutside, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RfOn" : "Idle");
                         });
