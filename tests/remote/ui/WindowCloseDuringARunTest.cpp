// The main window closed by the window manager (the title bar's X; Alt+F4 where the window
// manager takes it) during an operator's run on a slowed unit, the operator then away from the
// screen: nobody answers a dialog. The run is started by real clicks on either measurement screen;
// the close comes as the window system's close message to the main window, delivered from the
// event loop to the handler the title bar's X reaches; the signals are raised as the system raises
// them (the program's own action on SIGTERM is installed). The program in-process against the
// simulated unit on the virtual clock.
//
// The close's reply deadline cuts a late reply of the run's off order, which the link reports as
// a time-out. Whatever the close meets, it ends within 15 s of program time with both amplifiers
// off and its own HPA-off pairs after the run's off order; a SIGTERM during the close joins it and
// a second one ends its waits, so the program ends within the reply under way. Before: the
// time-out's message waited for a person inside the close, the program never ended, and neither
// signal changed that.
#include "RunOfKind.h"
#include "common/OffAtDialog.h"
#include "core/ui/frmmsg.h"
#include "core/util/AppExit.h"
#include "core/util/SignalCloser.h"
#include "platform/Dialogs.h"
#include "screens/ui/frmMain.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QWindow>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct WindowCloseCase {
    const char* name;
    bool analyzer;    // the run on the analyzer screen (its RF switch), else on the main field screen
    int replyMs;      // the unit's pace from before the close on
    bool twoSignals;  // two SIGTERMs once the run's off order has gone out
};

void PrintTo(const WindowCloseCase& c, std::ostream* os) { *os << c.name; }

// The promise of every close: the program has ended within this much program time.
constexpr qint64 kClosePromiseMs = 15000;

class WindowCloseDuringARun : public RunOfKindFixture, public ::testing::WithParamInterface<WindowCloseCase> {
protected:
    WindowCloseDuringARun() : RunOfKindFixture(83) {}

    void SetUp() override
    {
        // One carrier on the band's default carriers, with one site.
        testsupport::writeAll(cardb::filePath(), "car\tCarA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                                 "site\tNorth\tfa\tsa\tu\tA1_N1\t\t\t\t\r\n");
        RunOfKindFixture::SetUp();
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            exitAt = clk::elapsedMs();
        });
        closer.reset(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    }

    void TearDown() override
    {
        closer.reset();
        RunOfKindFixture::TearDown();
    }

    // The message dialog, while it is open on the screen.
    static frmmsg* openDialog()
    {
        return forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen() ? forms::get<frmmsg>() : nullptr;
    }

    // The operator's run: the analyzer screen's RF switch, or the main field screen's RF.
    script::Task touchRfOn(bool analyzer)
    {
        if (analyzer) {
            clickLater(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
            const bool shown = co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
            CO_ASSERT(shown, "the analyzer screen did not come");
            clickLater(forms::get<frmMain>()->CWbtngen);
        } else {
            co_await chooseCarrierAndSite();
            CO_ASSERT(forms::get<frmMainTop>()->CWbtnRF->isEnabled(), "no carrier and site chosen");
            clickLater(forms::get<frmMainTop>()->CWbtnRF);
        }
        const int steps = stepFrames();
        const bool measuring = co_await script::until{
            [this, steps] { return carriersOn(RunKind::Frequency) && stepFrames() >= steps + 3; }, 30000};
        CO_ASSERT(measuring, "the touched run did not measure");
    }

    // A touch, then a moment for what it does.
    script::Task touch(QWidget* w)
    {
        clickLater(w);
        co_await script::pause(1000);
    }

    // The main field screen's RF wants a chosen site: CARRIER, its row, Back; SITE, its row, Back.
    script::Task chooseCarrierAndSite()
    {
        frmMainTop* field = forms::get<frmMainTop>();
        co_await touch(&field->CWbtnselect(0));
        FrmSelect* list = forms::get<FrmSelect>();
        CO_ASSERT(list->isVisible(), "the carrier list did not come");
        co_await touch(&list->txt_name(0));
        co_await touch(list->CWbtnclose);
        co_await touch(&field->CWbtnselect(4));
        CO_ASSERT(list->isVisible(), "the site list did not come");
        co_await touch(&list->txt_site(0));
        co_await touch(list->CWbtnclose);
        CO_ASSERT(field->isVisible(), "the main field screen did not come back");
    }

    // The window system's close message to the main window, served from the event loop.
    void windowManagerClose()
    {
        closeAt = clk::elapsedMs();
        framesAtClose = frames();
        QCoreApplication::postEvent(frame()->windowHandle(), new QCloseEvent);
    }

    // The run's off order has ended at the unit: its last frame, carrier 2's path off.
    bool offOrderOut() const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = framesAtClose; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == 0x05 && b[4] == 2 && b[5] == 1)
                return true;
        }
        return false;
    }

    script::Task closeDuringTheRun(const WindowCloseCase& c)
    {
        co_await touchRfOn(c.analyzer);
        if (HasFailure())
            co_return;
        unit.setReplyDelayMs(c.replyMs);
        co_await script::pause(2500);
        // From here on nobody answers a dialog.
        dialogs::clearResponder();
        windowManagerClose();
        if (c.twoSignals) {
            const bool out = co_await script::until{[this] { return offOrderOut() || !exitCodes.empty(); }, 30000};
            CO_ASSERT(out, "the run's off order did not go out");
            secondSignalAt = clk::elapsedMs();
            if (exitCodes.empty()) {
                ::raise(SIGTERM);
                co_await script::pause(100);
                secondSignalAt = clk::elapsedMs();
                framesAtSecondSignal = frames();
                ::raise(SIGTERM);
            }
        }
        co_await script::until{[this] { return !exitCodes.empty(); }, kClosePromiseMs + 5000};
        // The operator comes back to a program that has not ended: a message that held the close
        // is answered, so that the test ends.
        if (frmmsg* d = openDialog()) {
            ADD_FAILURE() << "the close waited for a person: \"" << d->lbl_msgvalue->text().toStdString() << "\"";
            d->cmd_ok->click();
        }
    }

    std::unique_ptr<SignalCloser> closer;
    std::vector<int> exitCodes;
    qint64 exitAt = -1;
    qint64 closeAt = -1;
    qint64 secondSignalAt = -1;
    std::size_t framesAtClose = 0;
    std::size_t framesAtSecondSignal = 0;
};

} // namespace

TEST_P(WindowCloseDuringARun, EndsInTimeWithBothAmplifiersOff)
{
    const WindowCloseCase& c = GetParam();
    play(closeDuringTheRun(c), 120000);
    ASSERT_FALSE(exitCodes.empty()) << "the program did not end";
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_LE(exitAt - closeAt, kClosePromiseMs) << "the close took " << exitAt - closeAt << " ms";
    EXPECT_TRUE(carriersOff()) << "an amplifier left on";
    // The run's off order, then the close's own HPA-off pairs.
    const std::vector<std::pair<int, int>> off = testsupport::hpaOffFrames(unit, framesAtClose);
    ASSERT_GE(off.size(), 8u) << "the close's HPA-off pairs did not follow the run's off order";
    EXPECT_EQ(std::vector(off.end() - 4, off.end()), testsupport::kBothHpasOff);
    if (c.twoSignals) {
        ASSERT_GE(secondSignalAt, 0);
        // After the second signal only the reply under way is waited for.
        EXPECT_LE(exitAt - secondSignalAt, c.replyMs + 1000)
            << "the close went on " << exitAt - secondSignalAt << " ms after the second signal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowCloseDuringARun,
    ::testing::Values(WindowCloseCase{"Analyzer1200", true, 1200, false},
                      WindowCloseCase{"Analyzer2400", true, 2400, false},
                      WindowCloseCase{"Field1200", false, 1200, false},
                      WindowCloseCase{"Field2400", false, 2400, false},
                      WindowCloseCase{"Analyzer1200TwoSignals", true, 1200, true},
                      WindowCloseCase{"Field2400TwoSignals", false, 2400, true}),
    [](const ::testing::TestParamInfo<WindowCloseCase>& i) { return std::string(i.param.name); });
