// Every road that ends a run from outside, with each kind of run on, on the user's road: the
// unit reporting another band and the client's change to the main field screen (refused during
// the run; the restart once the run is over), the close by SIGTERM and by Quit's YES, the serial
// adapter pulled out and put back, and the client's connection lost. Where the road ends the run,
// both HPA-off frames reach the unit (a lost link's once the adapter is back); where it does not,
// the run goes on; the program never hangs, and no amplifier is on at the end.
#include "RunOfKind.h"
#include "common/MenuClick.h"
#include "core/util/SignalCloser.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace {

enum class Road { BandChange, Signal, Quit, LostLink, LostClient };

const char* roadName(Road r)
{
    switch (r) {
    case Road::BandChange:
        return "BandChange";
    case Road::Signal:
        return "Signal";
    case Road::Quit:
        return "Quit";
    case Road::LostLink:
        return "LostLink";
    case Road::LostClient:
        return "LostClient";
    }
    return "?";
}

struct RoadCase {
    RunKind kind;
    Road road;
};

std::string caseName(const RoadCase& c) { return std::string(kindName(c.kind)) + "_" + roadName(c.road); }

void PrintTo(const RoadCase& c, std::ostream* os) { *os << caseName(c); }

class RunEndsFromOutside : public RunOfKindFixture, public ::testing::WithParamInterface<RoadCase> {
protected:
    RunEndsFromOutside() : RunOfKindFixture(23) {}

    void SetUp() override
    {
        RunOfKindFixture::SetUp();
        closer.reset(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    }
    void TearDown() override
    {
        closer.reset();
        RunOfKindFixture::TearDown();
    }

    // The unit reports GSM; the client's change to the main field screen is refused while the
    // run is on and asks the unit nothing; the run goes on. Once it is over, the same change
    // finds the other band and restarts the program, which then answers for GSM.
    script::Task bandChange()
    {
        unit.setBandCode(3);
        const std::size_t from = frames();
        const QByteArray refused = co_await client.ask("SET SCR 0");
        EXPECT_EQ(refused, "0") << "a screen change during the run";
        const QByteArray reason = co_await client.ask("GET ERR");
        EXPECT_EQ(reason, "RF Signal is not Off State.");
        EXPECT_FALSE(came(0x00, from)) << "the unit was asked its band during the run";
        bool goesOn = false;
        co_await watchRun(goesOn);
        EXPECT_TRUE(goesOn) << "the run did not go on";
        co_await endRun();
        CO_ASSERT(carriersOff(), "the run did not end");
        const QByteArray shown = co_await client.ask("SET SCR 0");
        EXPECT_EQ(shown, "1") << "the screen change once the run is over";
        const bool closed = co_await script::until{[this] { return !client.connected(); }, 30000};
        CO_ASSERT(closed, "no restart");
        co_await connect();
        const QByteArray info = co_await client.ask("GET INFO");
        EXPECT_EQ(info, "10.2Inch, V2.2.3, GSM");
    }

    // The close of a signal or of Quit's YES: both HPA-off frames before the program ends. Quit is
    // offered only where the screens leave it (not during an RF or aging run).
    script::Task close(Road road)
    {
        const std::size_t from = frames();
        if (road == Road::Signal) {
            ::raise(SIGTERM);
        } else {
            // The menu opened while a client is in control asks whether to leave remote
            // control, YES; the menu opened again, Quit asks whether to close, YES.
            box.responder.queue(Answer::Yes);
            box.responder.queue(Answer::Yes);
            frmMDI* mdi = frame();
            auto quit = [mdi] { testsupport::chooseMenu(mdi->menuBar(), mdi->mnuquit); };
            QTimer::singleShot(0, mdi, quit);
            const bool left = co_await script::until{[this] { return box.responder.seen.size() >= 1; }, 10000};
            CO_ASSERT(left, "opening the menu did not ask whether to leave remote control");
            // The menu the question left open closes with Escape first.
            if (QWidget* open = QApplication::activePopupWidget())
                QTest::keyClick(open, Qt::Key_Escape);
            co_await script::pause(100);
            // The screens lock Quit during an RF or aging run: the run goes on.
            EXPECT_EQ(mdi->mnuquit->isEnabled(), isFault(kind)) << "Quit offered during the run";
            if (!mdi->mnuquit->isEnabled()) {
                bool goesOn = false;
                co_await watchRun(goesOn);
                EXPECT_TRUE(goesOn) << "the run did not go on";
                // Remote control was left: the client connects again to end the run.
                client.close();
                co_await connect();
                co_await endRun();
                co_return;
            }
            // The click that opened the menu may have reached Quit in the menu the question left
            // open, and Quit's question has had its YES: the close is under way, the menu bar
            // takes no further touch. Else Quit is chosen again.
            if (box.responder.seen.size() < 2)
                QTimer::singleShot(0, mdi, quit);
        }
        const bool ended = co_await script::until{[this] { return !exitCodes.empty(); }, 30000};
        CO_ASSERT(ended, "the program did not end; questions: " << box.responder.messageTexts().join(" | ").toStdString());
        EXPECT_EQ(exitCodes, std::vector<int>{0});
        EXPECT_TRUE(bothHpaOffFrom(from)) << "both HPA-off frames before the end";
    }

    // The adapter pulled out during the run and put back: the run ends (an aging run, which
    // talks to the unit only at its start and stop, when the client ends it), its off frames
    // owed; they reach the unit once the adapter is back.
    script::Task lostLink()
    {
        const std::size_t from = frames();
        adapter().pull();
        if (isRf(kind)) {
            // The client's run ended: its "1" comes unasked.
            const bool told = co_await script::until{[this] { return client.hasLine(); }, 30000};
            EXPECT_TRUE(told) << "the client was not told that the run ended";
            EXPECT_EQ(client.take(), "1");
        } else if (isAging(kind)) {
            co_await script::pause(2000);
            const QByteArray off = co_await client.ask("SET AGING OFF");
            EXPECT_EQ(off, "1");
        } else {
            QWidget* start = kind == RunKind::Distance ? static_cast<QWidget*>(forms::get<frmDist>()->CWBtstart)
                                                       : forms::get<frmPFD_VSWR>()->CWBtstart;
            const bool ended = co_await script::until{[start] { return start->isEnabled(); }, 60000};
            EXPECT_TRUE(ended) << "the measurement did not end on the lost link";
        }
        EXPECT_FALSE(carriersOff()) << "the unit was reached with the adapter out";
        adapter().putBack();
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(off) << "the owed off frames did not reach the unit once the adapter was back";
        EXPECT_TRUE(bothHpaOffFrom(from)) << "both HPA-off frames once the adapter was back";
        client.drop();
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();
    }

    // The client's connection lost: the RF run it started ends with its off frames; an aging
    // run and a fault-location measurement go on (to their own end).
    script::Task lostClient()
    {
        const std::size_t from = frames();
        client.close();
        if (isRf(kind)) {
            const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
            EXPECT_TRUE(off) << "the client's RF run did not end";
            EXPECT_TRUE(bothHpaOffFrom(from)) << "both HPA-off frames";
            co_return;
        }
        bool goesOn = false;
        co_await watchRun(goesOn);
        EXPECT_TRUE(goesOn) << "the run did not go on without its client";
        co_await connect();
        co_await endRun();
    }

    script::Task check(const RoadCase& c)
    {
        co_await startRun(c.kind);
        if (HasFailure())
            co_return;
        client.drop();
        switch (c.road) {
        case Road::BandChange:
            co_await bandChange();
            break;
        case Road::Signal:
        case Road::Quit:
            co_await close(c.road);
            break;
        case Road::LostLink:
            co_await lostLink();
            break;
        case Road::LostClient:
            co_await lostClient();
            break;
        }
        if (carriersOff())
            co_return;
        ADD_FAILURE() << "an amplifier on at the end";
        // A run the road left on ends here, so that the test ends.
        if (!client.connected())
            co_await connect();
        co_await endRun();
    }

    std::unique_ptr<SignalCloser> closer;
};

} // namespace

TEST_P(RunEndsFromOutside, EndsItWithBothHpaOffFramesOrLetsItGoOn)
{
    play(check(GetParam()), 600000);
}

std::vector<RoadCase> roadCases()
{
    std::vector<RoadCase> out;
    for (RunKind k : kEveryKind)
        for (Road r : {Road::BandChange, Road::Signal, Road::Quit, Road::LostLink, Road::LostClient})
            out.push_back({k, r});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Runs, RunEndsFromOutside, ::testing::ValuesIn(roadCases()),
                         [](const ::testing::TestParamInfo<RoadCase>& i) {
                             return caseName(i.param);
                         });
