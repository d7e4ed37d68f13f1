// The run's state is the only gate, on the user's road: the program in-process against the
// simulated unit on the virtual clock, a real client over a socket, real clicks on the screens.
// A start meets a run that still stops (a sweep that finishes its cycle, an aging run that sends
// its off frames, a run that ends on a fault of its own): the start waits until the last off
// frame is out, no loop goes on stepping after its run has ended, and every reply comes in step
// with what the unit does.
#include "RunOfKind.h"
#include "core/ui/frmMDI.h"
#include "screens/ui/frmMain.h"

namespace {

class RunStateGate : public RunOfKindFixture {
protected:
    RunStateGate() : RunOfKindFixture(64) {}

    // The unit's frames from `from` on: the first HPA-on frame comes only after both HPA-off
    // frames (the last run's carriers are off before the next run switches any on). True when no
    // HPA-on frame came.
    bool offBeforeOn(std::size_t from) const
    {
        bool off[2] = {false, false};
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (!log[i].wellFormed || b.size() <= 5 || b[3] != 0x02 || (b[4] != 1 && b[4] != 2))
                continue;
            if (b[5] == 0)
                off[b[4] - 1] = true;
            else
                return off[0] && off[1];
        }
        return true;
    }
    // HPA-on frames (data 1) from `from` on.
    int hpaOnFrames(std::size_t from) const
    {
        int n = 0;
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == 0x02 && b[5] == 1)
                ++n;
        }
        return n;
    }
    // An HPA-off frame (data 0) from `from` on.
    bool hpaOffFrom(std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == 0x02 && b[5] == 0)
                return true;
        }
        return false;
    }

    // No run's loop steps the unit any more: no measure, detector or carrier frame for 3 s of
    // program time. Sets `quiet`.
    script::Task noLoopSteps(bool& quiet)
    {
        const int steps = stepFrames();
        co_await script::pause(3000);
        quiet = stepFrames() == steps;
    }

    // A client connects and reads the greeting.
    static script::Task greet(AsyncClient& c, quint16 port)
    {
        c.drop();
        c.connectTo(port);
        const bool greeted = co_await script::until{[&c] { return c.hasLine(); }, 10000};
        CO_ASSERT(greeted, "no greeting");
        CO_ASSERT(c.take() == "Connection Complete.", "the greeting");
        co_await script::until{[&c] { return c.hasLine(); }, 5000};
        CO_ASSERT(c.take() == "Welcome DOV Irederev.", "the greeting's second line");
    }

};

} // namespace

// A sweep started with a click on the analyzer screen's RF switch; a client connects (which
// asks the sweep to stop: it ends at its cycle's end) and at once sends SET RF ON. Its run starts
// once the sweep's off frames are out, one carriers-on sequence; after SET RF OFF no loop steps
// the unit, and GET RF says off. Continuous and single sweep alike.
TEST_F(RunStateGate, AClientsStartDuringATouchedSweepsStopWaitsForItsOffFrames)
{
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single sweep" : "continuous sweep");
        auto test = [&]() -> script::Task {
            frmMainTop* field = forms::get<frmMainTop>();
            frmMain* analyzer = forms::get<frmMain>();
            if (G.Analyzer_On != 1)
                clickLater(&field->CWbtnselect(1));  // ANALYZER
            co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
            CO_ASSERT(G.Analyzer_On == 1, "the analyzer screen did not come");
            clickLater(&analyzer->CWbtnmode(2));
            co_await script::until{[analyzer] { return analyzer->CWbtnmode(2).Value(); }, 10000};
            if (analyzer->CWbtnswpsingle->Value() != single)
                clickLater(analyzer->CWbtnswpsingle);
            co_await script::until{[analyzer, single] { return analyzer->CWbtnswpsingle->Value() == single; }, 10000};
            CO_ASSERT(analyzer->CWbtnswpsingle->Value() == single, "the sweep's kind");
            clickLater(analyzer->CWbtngen);
            const int steps = stepFrames();
            const bool sweeping = co_await script::until{
                [this, steps] { return carriersOn(RunKind::ContinuousSweep) && stepFrames() >= steps + 3; }, 30000};
            CO_ASSERT(sweeping, "the touched sweep did not measure");

            const std::size_t from = frames();
            co_await greet(client, port);
            if (::testing::Test::HasFailure())
                co_return;
            const QByteArray on = co_await client.ask("SET RF ON", 120000);
            EXPECT_EQ(on, "1");
            EXPECT_TRUE(offBeforeOn(from)) << "the client's run switched an amplifier on before the sweep's off frames";
            co_await script::pause(4000);
            EXPECT_EQ(hpaOnFrames(from), 2) << "one carriers-on sequence for the client's run";

            co_await expectReply(client, "SET RF OFF", "1", 120000);
            const bool off = co_await script::until{[this] { return carriersOff(); }, 60000};
            EXPECT_TRUE(off) << "the amplifiers stayed on";
            bool quiet = false;
            co_await noLoopSteps(quiet);
            EXPECT_TRUE(quiet) << "a sweep loop goes on stepping the unit after SET RF OFF";
            // A single sweep that ended its cycle sends a second "1" 1.5 s after its end.
            client.drop();
            co_await expectReply(client, "GET RF", "0");
            client.close();
            co_await noLoopSteps(quiet);
            EXPECT_TRUE(quiet) << "a sweep loop steps the unit after the client left";
            EXPECT_TRUE(carriersOff());
            // The single sweep's late "1" to the client of the last SET RF ON has nobody to go to.
            co_await script::pause(2000);
        };
        play(test(), 600000);
        if (HasFailure())
            return;
    }
}

// A client's continuous sweep; the client sends SET RF OFF and leaves at once; a second client
// connects while the sweep finishes its cycle. Its GET RF tells the truth of the amplifiers, its
// SET RF ON starts only after the first sweep's off frames, and after its SET RF OFF nothing
// steps the unit any more (the first sweep does not take up its cycle again).
TEST_F(RunStateGate, TheNextClientAfterASweepsRfOffFindsTheSweepEnded)
{
    auto test = [&]() -> script::Task {
        co_await startRun(RunKind::ContinuousSweep);
        if (::testing::Test::HasFailure())
            co_return;
        const std::size_t from = frames();
        client.send("SET RF OFF");
        client.close();

        AsyncClient next;
        co_await greet(next, port);
        if (::testing::Test::HasFailure())
            co_return;
        const QByteArray rf = co_await next.ask("GET RF", 120000);
        EXPECT_TRUE((rf == "0" && carriersOff()) || (rf == "1" && !carriersOff()))
            << "GET RF answered " << rf.constData() << " with the amplifiers " << (carriersOff() ? "off" : "on");
        co_await expectReply(next, "SET RF ON", "1", 120000);
        EXPECT_TRUE(offBeforeOn(from)) << "the second client's run came on before the sweep's off frames";
        co_await expectReply(next, "SET RF OFF", "1", 120000);
        const bool off = co_await script::until{[this] { return carriersOff(); }, 60000};
        EXPECT_TRUE(off);
        bool quiet = false;
        co_await noLoopSteps(quiet);
        EXPECT_TRUE(quiet) << "the first sweep took up its cycle again";
        co_await expectReply(next, "SET F1 2120", "1");
        next.close();
        next.reset();
    };
    play(test(), 600000);
}

// A client's aging run of one minute ends by its time; at the unit's first HPA-off frame the
// client asks for a new aging run. It starts once the ended run's off frames are out: its "1"
// means both amplifiers on, and they stay on (no off frame of the old run comes after); the
// program's run and the unit agree until the client ends it.
TEST_F(RunStateGate, AnAgingStartDuringTheLastAgingRunsOffFramesWaitsForThem)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        const std::vector<QByteArray> aging{"SET ATIME 1", "SET SCR 1", "SET MOD 0", "SET AGING ON"};
        co_await commands(aging);
        if (::testing::Test::HasFailure())
            co_return;
        const std::size_t from = frames();
        const bool ending = co_await script::until{[this, from] { return hpaOffFrom(from); }, 180000};
        CO_ASSERT(ending, "the aging run did not end by its time");
        co_await expectReply(client, "SET AGING ON", "1", 60000);
        EXPECT_TRUE(offBeforeOn(from)) << "the new aging run came on before the last one's off frames";
        EXPECT_TRUE(carriersOn(RunKind::AgingAnalyzer)) << "\"1\" with the amplifiers off";
        co_await script::pause(4000);
        EXPECT_TRUE(carriersOn(RunKind::AgingAnalyzer)) << "the ended run's off frames switched the new run's carriers off";
        co_await expectReply(client, "SET F1 2120", "0");
        co_await expectReply(client, "SET AGING OFF", "1", 60000);
        EXPECT_TRUE(carriersOff());
        co_await expectReply(client, "SET F1 2120", "1");
    };
    play(test(), 600000);
}

// A client's run ends because the unit reports an ALC error. Lines sent at the unit's first
// HPA-off frame are answered after the run's closing "1", against the ended run: SET RF OFF "1",
// GET RF "0" with the amplifiers off, the identity. A SET RF ON sent there starts its run after
// the last off frame, and its "1" is its own: the next SET RF OFF and *IDN? get one reply each.
// Time and frequency mode on the analyzer screen, and the main field screen's run.
TEST_F(RunStateGate, RepliesStayInStepAroundARunThatEndsOnItsOwnFault)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> setup;
    };
    const Case cases[] = {
        {"time", {"SET SCR 1", "SET MOD 1"}},
        {"frequency", {"SET SCR 1", "SET MOD 0"}},
        {"main field screen", {"SET SCR 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool restart : {false, true}) {
            SCOPED_TRACE(restart ? "SET RF ON at the first off frame" : "SET RF OFF, GET RF, *IDN? at the first off frame");
            auto test = [&]() -> script::Task {
                if (!client.connected())
                    co_await connect();
                if (::testing::Test::HasFailure())
                    co_return;
                co_await commands(k.setup);
                const std::vector<QByteArray> on{"SET RF ON"};
                co_await commands(on);
                if (::testing::Test::HasFailure())
                    co_return;
                const std::size_t from = frames();
                unit.setAlcError(true);
                const bool ending = co_await script::until{[this, from] { return hpaOffFrom(from); }, 60000};
                CO_ASSERT(ending, "the ALC error did not end the run");
                std::vector<QByteArray> got;
                if (!restart) {
                    client.send("SET RF OFF\r\nGET RF\r\n*IDN?");
                    co_await takeLines(client, 4, got);
                    CO_ASSERT(got.size() == 4, "replies missing: " << got.size());
                    EXPECT_EQ(got[0], "1") << "the run's closing 1";
                    EXPECT_EQ(got[1], "1") << "SET RF OFF";
                    EXPECT_EQ(got[2], "0") << "GET RF";
                    EXPECT_TRUE(got[3].endsWith("S/N:12345678")) << got[3].constData();
                    EXPECT_TRUE(carriersOff());
                    unit.setAlcError(false);
                    co_return;
                }
                unit.setAlcError(false);
                client.send("SET RF ON");
                co_await takeLines(client, 2, got);
                CO_ASSERT(got.size() == 2, "replies missing: " << got.size());
                EXPECT_EQ(got[0], "1") << "the run's closing 1";
                EXPECT_EQ(got[1], "1") << "SET RF ON";
                EXPECT_TRUE(offBeforeOn(from)) << "the new run came on before the ended run's off frames";
                EXPECT_FALSE(carriersOff()) << "SET RF ON answered with the amplifiers off";
                got.clear();
                client.send("SET RF OFF\r\n*IDN?");
                co_await takeLines(client, 2, got);
                CO_ASSERT(got.size() == 2, "replies missing: " << got.size());
                EXPECT_EQ(got[0], "1");
                EXPECT_TRUE(got[1].endsWith("S/N:12345678")) << got[1].constData();
                EXPECT_TRUE(carriersOff());
                co_await script::pause(1000);
                EXPECT_FALSE(client.hasLine()) << "a reply out of step: " << client.take().constData();
            };
            play(test(), 600000);
            if (HasFailure())
                return;
        }
    }
}

// The main field screen's run ends on the unit's ALC error: the client's closing "1", both
// amplifiers off, and from then on GET RF "0" and the carriers may be set again (no switch left
// showing RF on).
TEST_F(RunStateGate, AFieldRunEndedByAFaultLeavesNoSwitchOn)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        const std::vector<QByteArray> fieldRun{"SET SCR 0", "SET RF ON"};
        co_await commands(fieldRun);
        if (::testing::Test::HasFailure())
            co_return;
        unit.setAlcError(true);
        const bool closing = co_await script::until{[this] { return client.hasLine(); }, 60000};
        CO_ASSERT(closing, "no closing 1");
        EXPECT_EQ(client.take(), "1");
        unit.setAlcError(false);
        EXPECT_TRUE(carriersOff());
        co_await script::pause(5000);
        co_await expectReply(client, "GET RF", "0");
        co_await expectReply(client, "SET F1 2120", "1");
        co_await expectReply(client, "GET MSG", "ERROR! ALC Not Available!");
    };
    play(test(), 600000);
}
