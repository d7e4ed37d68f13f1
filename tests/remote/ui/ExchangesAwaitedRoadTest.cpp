// While the unit takes its time to reply, the program answers: a client's lines and the
// operator's touches are served during a run's exchange with the unit, not after it. On the
// user's road: the program in-process against the simulated unit slowed to a second a reply
// (program time), a real client over a socket, real clicks. "During the exchange" is read off the
// unit: no further frame has reached it since the one whose reply was awaited when the line was
// sent or the touch came.
#include "RunOfKind.h"
#include "core/link/SerialLink.h"
#include "core/state/RunOwner.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <string>

namespace {

constexpr int kSlowReplyMs = 1000;

class ExchangesAwaited : public RunOfKindFixture {
protected:
    ExchangesAwaited() : RunOfKindFixture(78) {}

    // An exchange with the unit under way whose frame went out from now on (its reply as slow as
    // the unit is now), the program in the event loop meanwhile; a failure when none is seen
    // within the limit (an exchange that waits for its reply in place is never seen from the
    // event loop).
    script::Task untilAnExchangeWaits()
    {
        const std::size_t from = frames();
        const bool waits = co_await script::until{
            [this, from] { return frames() > from && seriallink::exchangeActive(); }, 20000};
        CO_ASSERT(waits, "no exchange with the unit was seen waiting for its reply from the event loop");
    }

    // `lines` sent in one write while an exchange waits for its slow reply: each is answered
    // (one reply a line, none empty), and all of them before any further frame reaches the unit.
    script::Task linesAnsweredWithinTheExchange(const std::vector<QByteArray>& lines)
    {
        co_await untilAnExchangeWaits();
        if (::testing::Test::HasFailure())
            co_return;
        const std::size_t framesAtSend = frames();
        client.drop();
        QByteArray write;
        for (const QByteArray& line : lines)
            write += (write.isEmpty() ? "" : "\r\n") + line;
        client.send(write);
        std::vector<QByteArray> got;
        co_await takeLines(client, static_cast<int>(lines.size()), got, 10000);
        const std::size_t framesAtReply = frames();
        CO_ASSERT(got.size() == lines.size(), got.size() << " of " << lines.size() << " lines answered");
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_FALSE(got[i].isEmpty()) << lines[i].constData();
        EXPECT_EQ(framesAtReply, framesAtSend)
            << "the lines waited for the unit's exchange: " << framesAtReply - framesAtSend
            << " frame(s) reached the unit before the last reply";
    }
};

// Twelve lines in one write, as a script sends them.
std::vector<QByteArray> twelveLines()
{
    return {"GET RF", "GET F1", "GET F2", "GET L1", "GET L2", "GET MODE",
            "GET SCREEN", "GET BW", "GET STATUS", "GET ERR", "*IDN?", "GET ALC"};
}

class LineDuringAnExchange : public ExchangesAwaited, public ::testing::WithParamInterface<RunKind> {};

} // namespace

// A client's run of each kind that talks to the unit while it runs; the unit slows to a second a
// reply. *IDN? sent while one of the run's exchanges waits for its reply is answered before the
// run's next frame. Before: the exchange waited for its reply in place, and a line waited for it
// (and for the step after it).
TEST_P(LineDuringAnExchange, IsAnsweredBeforeTheRunsNextFrame)
{
    const RunKind k = GetParam();
    auto test = [&]() -> script::Task {
        co_await startRun(k);
        if (::testing::Test::HasFailure())
            co_return;
        unit.setReplyDelayMs(kSlowReplyMs);
        std::vector<QByteArray> idn;
        idn.push_back("*IDN?");
        for (int i = 0; i < 3; ++i) {
            co_await linesAnsweredWithinTheExchange(idn);
            if (::testing::Test::HasFailure())
                co_return;
        }
        unit.setReplyDelayMs(0);
        co_await endRun();
    };
    play(test(), 600000);
}

INSTANTIATE_TEST_SUITE_P(EveryKindThatTalksToTheUnit, LineDuringAnExchange,
                         ::testing::Values(RunKind::Time, RunKind::Frequency, RunKind::ContinuousSweep,
                                           RunKind::SingleSweep, RunKind::Distance, RunKind::Vswr),
                         [](const ::testing::TestParamInfo<RunKind>& i) { return std::string(kindName(i.param)); });

// Twelve lines in one write during a slow time run and a slow frequency run: all twelve are
// answered within the exchange under way. Then SET RF OFF ends the run with its "1". Before: one
// line was answered per measurement step.
TEST_F(ExchangesAwaited, TwelveLinesInOneWriteAreAnsweredWithinOneExchange)
{
    for (const RunKind k : {RunKind::Time, RunKind::Frequency}) {
        SCOPED_TRACE(kindName(k));
        auto test = [&]() -> script::Task {
            co_await startRun(k);
            if (::testing::Test::HasFailure())
                co_return;
            unit.setReplyDelayMs(kSlowReplyMs);
            co_await linesAnsweredWithinTheExchange(twelveLines());
            const QByteArray off = co_await client.ask("SET RF OFF", 60000);
            EXPECT_EQ(off, "1");
            EXPECT_TRUE(carriersOff()) << "SET RF OFF answered with an amplifier on";
            unit.setReplyDelayMs(0);
            client.close();
            co_await script::pause(1000);
        };
        play(test(), 600000);
        if (HasFailure())
            return;
    }
}

// The idle main field screen reads the RSSI every second; with the unit slow, a client's lines
// are answered while that read waits for its reply.
TEST_F(ExchangesAwaited, TheIdleFieldScreensRssiReadDoesNotHoldALine)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        std::vector<QByteArray> field;
        field.push_back("SET SCR 0");
        co_await commands(field);
        unit.setReplyDelayMs(kSlowReplyMs);
        std::vector<QByteArray> lines;
        lines.push_back("*IDN?");
        lines.push_back("GET RF");
        co_await linesAnsweredWithinTheExchange(lines);
        unit.setReplyDelayMs(0);
    };
    play(test(), 600000);
}

// The operator's touch of the analyzer screen's RF switch during a slow local run: it is served
// (the run's owner is stopping) while the run's exchange still waits for its reply, and the run
// then ends with both amplifiers off; the switch shows the run on until then, and off after.
// Before: the touch waited for the exchange.
TEST_F(ExchangesAwaited, ATouchDuringASlowRunIsServedWithinTheExchange)
{
    frmMain* analyzer = forms::get<frmMain>();
    auto test = [&]() -> script::Task {
        clickLater(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
        co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
        CO_ASSERT(G.Analyzer_On == 1, "the analyzer screen did not come");
        clickLater(&analyzer->CWbtnmode(1));  // time mode
        co_await script::until{[analyzer] { return analyzer->CWbtnmode(1).Value(); }, 10000};
        clickLater(analyzer->CWbtngen);
        const int steps = stepFrames();
        const bool measuring = co_await script::until{
            [this, steps] { return carriersOn(RunKind::Time) && stepFrames() >= steps + 3; }, 30000};
        CO_ASSERT(measuring, "the touched run did not measure");
        unit.setReplyDelayMs(kSlowReplyMs);
        co_await untilAnExchangeWaits();
        if (::testing::Test::HasFailure())
            co_return;
        const std::size_t framesAtTouch = frames();
        clickLater(analyzer->CWbtngen);
        const bool served = co_await script::until{
            [] { return run::owner().state() == run::State::Stopping; }, 10000};
        EXPECT_TRUE(served) << "the touch was not served";
        EXPECT_EQ(frames(), framesAtTouch) << "the touch waited for the unit's exchange";
        EXPECT_TRUE(analyzer->CWbtngen->Value()) << "the switch showed off with the amplifiers on";
        const bool off = co_await script::until{[this] { return carriersOff(); }, 60000};
        EXPECT_TRUE(off) << "the run did not end with both amplifiers off";
        const bool shownOff = co_await script::until{[analyzer] { return !analyzer->CWbtngen->Value(); }, 10000};
        EXPECT_TRUE(shownOff) << "the switch still shows on after the run";
        unit.setReplyDelayMs(0);
    };
    play(test(), 600000);
}
