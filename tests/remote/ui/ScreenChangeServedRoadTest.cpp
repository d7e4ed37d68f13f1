// While the unit takes a second to reply, the window is served during a screen change and during
// Connection Check: the main field screen's activation (a client's SET SCR 0 from the analyzer
// screen), the VSWR screen's activation (the field screen's button) and Connection Check (its
// menu item) wait for each reply off the call stack. On the user's road: the program in-process
// against the simulated unit slowed to a second a reply (program time), a real client over a
// socket, real clicks. "Served during the exchange" is read off the unit: no further frame has
// reached it since the one whose reply was awaited when the event was posted or the line sent.
#include "RunOfKind.h"
#include "common/MenuClick.h"
#include "core/link/SerialLink.h"
#include "core/state/RunOwner.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QLabel>
#include <QMenuBar>

namespace {

constexpr int kSlowReplyMs = 1000;

// The frames of the main field screen's activation: both band queries, the band select, then
// the idle state (sound off, bandwidth, start, both HPA-off pairs, both levels).
const std::vector<int> kFieldActivation{0x00, 0x00, 0x0E, 0x71, 0x08, 0x07, 0x02, 0x05, 0x02, 0x05, 0x03, 0x03};
// The VSWR screen's: per carrier its level, HPA off, path off.
const std::vector<int> kVswrActivation{0x03, 0x02, 0x05, 0x03, 0x02, 0x05};

class ScreenChangeServed : public RunOfKindFixture {
protected:
    ScreenChangeServed() : RunOfKindFixture(84) {}

    // The commands the unit received from `from` on, the RSSI poll's left out.
    std::vector<int> commandsFrom(std::size_t from) const
    {
        std::vector<int> out;
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].bytes[3] != 0x09)
                out.push_back(log[i].bytes[3]);
        return out;
    }

    // Waits for `n` of the change's exchanges in turn (counted from `from`); at each, once its frame
    // is out and its reply awaited, the window gets a posted call and a program timer's tick, both
    // served before any further frame reaches the unit. A failure when an exchange is not seen
    // waiting from the event loop (one that waits for its reply in place never is).
    script::Task windowServedDuringExchanges(std::size_t from, int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::size_t seen = frames();
            // The exchange of the change's own frame: the main field screen's RSSI poll comes
            // only after its activation.
            const bool waits = co_await script::until{
                [this, seen] {
                    return frames() > seen && seriallink::exchangeActive() && unit.log().back().bytes[3] != 0x09;
                },
                20000};
            CO_ASSERT(waits, "no exchange of the change was seen waiting for its reply from the event loop ("
                                 << frames() - from << " frames sent)");
            co_await expectWindowServed();
        }
    }
};

} // namespace

// A client's SET SCR 0 from the analyzer screen with the unit a second a reply: the window is
// served while each of the activation's first exchanges waits for its reply; the frames at the
// unit are the activation's, in their order; the client's "1" comes once the last of them has its
// reply. Before: each exchange waited for its reply in place, the window with it.
TEST_F(ScreenChangeServed, ASetScr0FromTheAnalyzerScreen)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        std::vector<QByteArray> analyzer;
        analyzer.push_back("SET SCR 1");
        co_await commands(analyzer);
        if (::testing::Test::HasFailure())
            co_return;
        co_await script::pause(1000);
        unit.setReplyDelayMs(kSlowReplyMs);
        const std::size_t from = frames();
        client.drop();
        client.send("SET SCR 0");
        co_await windowServedDuringExchanges(from, 3);
        if (::testing::Test::HasFailure())
            co_return;
        EXPECT_FALSE(client.hasLine()) << "SET SCR 0 answered before the activation ended";
        const bool answered = co_await script::until{[this] { return client.hasLine(); }, 60000};
        CO_ASSERT(answered, "SET SCR 0 was not answered");
        std::vector<QByteArray> reply;
        co_await takeLines(client, 1, reply, 1000);
        EXPECT_EQ(reply, std::vector<QByteArray>{"1"});
        EXPECT_EQ(commandsFrom(from), kFieldActivation) << "the frames at the unit changed";
        EXPECT_TRUE(carriersOff());
        unit.setReplyDelayMs(0);
    };
    play(test(), 600000);
}

// The VSWR screen by the main field screen's button with the unit a second a reply: the window is
// served while the activation's exchanges wait, its frames are those of before, and a Start
// pressed meanwhile starts no measurement on the half-activated screen.
TEST_F(ScreenChangeServed, TheVswrScreensActivation)
{
    auto test = [&]() -> script::Task {
        co_await script::pause(1000);
        unit.setReplyDelayMs(kSlowReplyMs);
        const std::size_t from = frames();
        clickLater(forms::get<frmMainTop>()->CWButton2);
        co_await windowServedDuringExchanges(from, 2);
        if (::testing::Test::HasFailure())
            co_return;
        clickLater(forms::get<frmPFD_VSWR>()->CWBtstart);
        co_await script::pause(200);
        EXPECT_FALSE(run::owner().runOn()) << "a measurement started during the screen's activation";
        const bool idle = co_await script::until{
            [this, from] { return commandsFrom(from).size() >= kVswrActivation.size() && !seriallink::linkBusy(); },
            60000};
        CO_ASSERT(idle, "the VSWR screen's activation did not end");
        co_await script::pause(500);
        EXPECT_EQ(commandsFrom(from), kVswrActivation) << "the frames at the unit changed";
        EXPECT_TRUE(carriersOff());
        unit.setReplyDelayMs(0);
    };
    play(test(), 600000);
}

// Connection Check from its menu on the analyzer screen with the unit a second a reply: while its
// band query waits for the reply, the window is served and a client that connects gets its
// greeting and the answer to *IDN?; the check then shows the unit's calibration date.
TEST_F(ScreenChangeServed, ConnectionCheckFromItsMenu)
{
    auto test = [&]() -> script::Task {
        clickLater(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
        co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
        CO_ASSERT(G.Analyzer_On == 1, "the analyzer screen did not come");
        co_await script::pause(1000);
        frmMDI* mdi = forms::get<frmMDI>();
        CO_ASSERT(mdi->mnuconnection->isEnabled(), "Connection Check is not enabled");
        mdi->panel(1)->clear();
        unit.setReplyDelayMs(kSlowReplyMs);
        const std::size_t from = frames();
        QTimer::singleShot(0, mdi, [mdi] { testsupport::chooseMenu(mdi->menuBar(), mdi->mnuconnection); });
        co_await windowServedDuringExchanges(from, 1);
        if (::testing::Test::HasFailure())
            co_return;
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        const QByteArray idn = co_await client.ask("*IDN?", 2000);
        EXPECT_FALSE(idn.isEmpty()) << "*IDN? was not answered";
        EXPECT_EQ(frames(), from + 1) << "*IDN? waited for the unit's exchange";
        const bool checked = co_await script::until{[mdi] { return !mdi->panel(1)->text().isEmpty(); }, 10000};
        EXPECT_TRUE(checked) << "the check did not show the calibration date";
        EXPECT_EQ(commandsFrom(from), std::vector<int>{0x00});
        unit.setReplyDelayMs(0);
    };
    play(test(), 600000);
}
