// Quit chosen in the File menu and answered YES, then SIGTERM or SIGINT while Quit's own HPA-off
// frames go out: the signal joins the close under way. One close: one set of off frames, one
// save, one end.
#include "common/AwaitedRun.h"
#include "common/MenuClick.h"
#include "common/OffAtDialog.h"
#include "common/ProgramFixture.h"
#include "core/link/CommandCodes.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/AppExit.h"
#include "core/util/SignalCloser.h"
#include "engine/RunWait.h"
#include "platform/Clock.h"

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
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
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
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
}

namespace {

class CloseAfterTheStepBeneath : public ProgramFixture<> {
protected:
    CloseAfterTheStepBeneath() : ProgramFixture(5) {}

    // The RF run's task in the middle of a step that takes `stepMs` (not at one of its step
    // waits: a redraw, a decoding, no stop shortens it), then the step's own frame (ALC off),
    // awaited as the run's step waits are.
    static coro::Task<> slowStep(qint64 stepMs)
    {
        co_await clk::after(stepMs);
        co_await engine::stepWait(seriallink::exchangeUnread(seriallink::Request::byte(rfcmd::Alc, 0, 0)));
    }
};

} // namespace

// A signal's close while the RF run's task is in the middle of a step: the close begins once the
// step has reached its next wait, however long the step takes, so that its HPA-off pairs come
// after the step's frame and never between the run's frames. Before: the close waited for the
// step one second at most, then sent its pairs ahead of the step's frame.
TEST_F(CloseAfterTheStepBeneath, ItsPairsComeAfterTheStepsFrame)
{
    frmMDI::Start();
    settle(5);
    ASSERT_TRUE(frame());
    for (const qint64 stepMs : {300, 1500, 4000}) {
        SCOPED_TRACE(testing::Message() << "a step of " << stepMs << " ms");
        exitCodes.clear();
        appexit::resetClose();
        leaving::end();
        const std::size_t from = unit.log().size();
        run::owner().runRf(slowStep(stepMs));
        ASSERT_TRUE(run::owner().rfTaskOn());
        frmMDI::closeUnattended();  // what SIGTERM and SIGINT run
        ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
        // The frames from the step's on (the main field screen's RSSI polls before it left out).
        std::vector<int> commands;
        for (std::size_t i = from; i < unit.log().size(); ++i) {
            const int command = unit.log()[i].bytes[3];
            if (command != 0x09 || !commands.empty())
                commands.push_back(command);
        }
        EXPECT_EQ(commands, (std::vector<int>{0x0C, 0x02, 0x05, 0x02, 0x05}));
        EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
        run::owner().endRfTask();
    }
}
