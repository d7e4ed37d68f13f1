// Quit chosen in the File menu and answered YES, then SIGTERM or SIGINT while Quit's own HPA-off
// frames go out: the signal joins the close under way. One close: one set of off frames, one
// save, one end.
#include "common/MenuClick.h"
#include "common/OffAtDialog.h"
#include "common/ProgramFixture.h"
#include "core/state/Globals.h"
#include "core/util/SignalCloser.h"

#include <csignal>
#include <memory>
#include <string>

namespace {

class QuitThenASignal : public ProgramFixture<>, public ::testing::WithParamInterface<int> {
protected:
    QuitThenASignal() : ProgramFixture(5) {}
};

} // namespace

TEST_P(QuitThenASignal, IsOneCloseWithOneSetOfOffFrames)
{
    const std::unique_ptr<SignalCloser> closer(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    ASSERT_TRUE(closer);
    frmMDI::Start();
    settle(5);
    ASSERT_TRUE(frame());
    const std::size_t from = unit.log().size();

    // The signal comes once Quit's first HPA-off frame has gone out, during the 0.3 s after it.
    bool raised = false;
    PTimer watch;
    watch.setInterval(10);
    watch.onTimer = [&] {
        if (!raised && !testsupport::hpaOffFrames(unit, from).empty()) {
            raised = true;
            ::raise(GetParam());
        }
    };
    watch.setEnabled(true);
    box.responder.queue(Answer::Yes);
    testsupport::chooseMenu(frame()->menuBar(), frame()->mnuquit);
    watch.setEnabled(false);

    ASSERT_TRUE(raised) << "Quit sent no HPA-off frame";
    ASSERT_GE(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Close KTRN Rudodiru ?");
    EXPECT_EQ(exitCodes, std::vector<int>{0}) << "more than one close";
    EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitThenASignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "Term" : "Int");
                         });

namespace {

class CloseBeforeTheFieldScreensActivation : public ProgramFixture<> {
protected:
    CloseBeforeTheFieldScreensActivation() : ProgramFixture(5) {}
};

} // namespace

// A signal's close that comes while the main field screen's activation still waits in the queue
// (the start-up just over, a loaded machine): the activation, served inside the close's waits,
// sends nothing; the unit gets the close's one set of HPA-off frames, not the activation's idle
// state on top of them.
TEST_F(CloseBeforeTheFieldScreensActivation, SendsOneSetOfOffFrames)
{
    frmMDI::Start();
    ASSERT_TRUE(frame());
    const std::size_t from = unit.log().size();
    frmMDI::closeUnattended();  // what SIGTERM and SIGINT run
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
}
