// The program closed while the unit takes half a second to reply: during an operator's run by the
// window system's close message to the main window, and by Quit chosen in the File menu and
// answered YES (the menu takes no Quit during a run, which locks it). The window goes on answering while the close's own HPA-off pairs go out: each of
// their exchanges waits for its reply off the call stack, and a call posted to the window and a
// program timer's tick are served before any further frame reaches the unit. The frames keep
// their order (the run's off order, then both pairs), and the program ends within the close's
// 15 s with both amplifiers off. The program in-process against the simulated unit on the virtual
// clock, the run started by a real click. Before: the close sent its pairs with waits that held
// the event loop until the last reply.
#include "RunOfKind.h"
#include "common/MenuClick.h"
#include "common/OffAtDialog.h"
#include "core/link/SerialLink.h"
#include "core/util/AppExit.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QWindow>

#include <ostream>
#include <string>

namespace {

// Half a second a reply: the run's off order ends within the close's reply deadline, so the
// close's pairs still wait for their replies (past it they are written without waiting).
constexpr int kSlowReplyMs = 500;
constexpr qint64 kClosePromiseMs = 15000;

struct CloseCase {
    const char* name;
    bool quit;  // Quit in the File menu, else the window system's close message
    bool run;   // during the analyzer's run, started by a click of its RF switch
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseServed : public RunOfKindFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    CloseServed() : RunOfKindFixture(86) {}

    void SetUp() override
    {
        RunOfKindFixture::SetUp();
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            exitAt = clk::elapsedMs();
        });
    }

    // The first frame from `from` on that carries carrier 2's path off: the run's off order ends
    // with it, and the close's own pairs follow it.
    std::size_t afterRunOffOrder(std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].wellFormed && log[i].bytes.size() > 5 && log[i].bytes[3] == 0x05 && log[i].bytes[4] == 2)
                return i + 1;
        return 0;
    }

    script::Task startTheRun()
    {
        clickLater(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
        const bool shown = co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
        CO_ASSERT(shown, "the analyzer screen did not come");
        clickLater(forms::get<frmMain>()->CWbtngen);
        const bool measuring = co_await script::until{
            [this] { return carriersOn(RunKind::Frequency) && stepFrames() >= 3; }, 30000};
        CO_ASSERT(measuring, "the run did not measure");
    }

    script::Task closeOnASlowUnit(const CloseCase& c)
    {
        if (c.run)
            co_await startTheRun();
        if (HasFailure())
            co_return;
        unit.setReplyDelayMs(kSlowReplyMs);
        co_await script::pause(1500);

        closeAt = clk::elapsedMs();
        atClose = frames();
        if (c.quit) {
            box.responder.queue(Answer::Yes);
            testsupport::chooseMenu(forms::get<frmMDI>()->menuBar(), forms::get<frmMDI>()->mnuquit);
        } else {
            QCoreApplication::postEvent(forms::get<frmMDI>()->windowHandle(), new QCloseEvent);
        }
        const bool runOff =
            !c.run || co_await script::until{[this] { return afterRunOffOrder(atClose) > 0; }, 20000};
        CO_ASSERT(runOff, "the run's off order did not go out");
        const std::size_t pairsFrom = c.run ? afterRunOffOrder(atClose) : atClose;
        // Every frame of the close's pairs, each while its reply is awaited.
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t seen = pairsFrom + 1 + i;
            const bool waits = co_await script::until{
                [this, seen] { return !exitCodes.empty() || (frames() >= seen && seriallink::exchangeActive()); },
                20000};
            CO_ASSERT(waits && exitCodes.empty(),
                      "no exchange of the close's pairs was seen waiting for its reply from the event loop");
            co_await expectWindowServed();
        }
        co_await script::until{[this] { return !exitCodes.empty(); }, kClosePromiseMs + 5000};
    }

    std::vector<int> exitCodes;
    qint64 exitAt = -1;
    qint64 closeAt = -1;
    std::size_t atClose = 0;
};

} // namespace

TEST_P(CloseServed, WhileTheClosesPairsGoOut)
{
    const CloseCase& c = GetParam();
    play(closeOnASlowUnit(c), 120000);
    ASSERT_EQ(exitCodes, std::vector<int>{0}) << "the program did not end once";
    EXPECT_LE(exitAt - closeAt, kClosePromiseMs) << "the close took " << exitAt - closeAt << " ms";
    EXPECT_TRUE(carriersOff()) << "an amplifier left on";
    // The run's off order, then the close's own HPA-off pairs.
    const std::vector<std::pair<int, int>> off = testsupport::hpaOffFrames(unit, atClose);
    ASSERT_EQ(off.size(), c.run ? 8u : 4u) << "the close's HPA-off pairs did not follow the run's off order";
    EXPECT_EQ(std::vector(off.end() - 4, off.end()), testsupport::kBothHpasOff);
    if (c.run) {
        EXPECT_EQ(std::vector(off.begin(), off.begin() + 4), testsupport::kBothHpasOff);
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseServed,
                         ::testing::Values(CloseCase{"WindowCloseDuringARun", false, true},
                                           CloseCase{"QuitWithRfOff", true, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });
