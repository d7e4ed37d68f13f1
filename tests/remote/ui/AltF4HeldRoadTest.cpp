// Alt+F4 held on a measurement screen (its key down came, its key up has not: a person holding
// it, or a key up that went to another window) while a client switches RF: the change only
// switches both amplifiers off, and the client is answered. A start is refused ("0", its reason in
// GET ERR) with both HPA-off pairs sent and no amplifier on; a stop ends the run ("1") with both
// amplifiers off and nothing but the HPA-off pairs sent. Either way the run's owner is idle, the
// client's later lines are answered, and once the keys are up the next run runs.
#include "RunOfKind.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct HeldCase {
    const char* name;
    bool field;  // the main field screen in use, else the analyzer screen
    bool stop;   // the keys held during a run (the client's stop), else before its start
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class AltF4Held : public RunOfKindFixture, public ::testing::WithParamInterface<HeldCase> {
protected:
    AltF4Held() : RunOfKindFixture(47) {}

    // Where the keys go: a control of the screen in use (the screen sees its controls' keys).
    QWidget* keyTarget() const
    {
        if (GetParam().field)
            return forms::get<frmMainTop>()->CWbtnRF;
        return forms::get<frmMain>()->CWeditref;
    }
    void altF4Down() { QTest::keyPress(keyTarget(), Qt::Key_F4, Qt::AltModifier); }
    void altF4Up() { QTest::keyRelease(keyTarget(), Qt::Key_F4, Qt::AltModifier); }

    // The frames that switch the unit's carriers (HPA, path, ALC, sound, level) from `from` on,
    // as command and data byte.
    std::vector<std::pair<int, int>> switchingFrom(std::size_t from) const
    {
        std::vector<std::pair<int, int>> out;
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            const bool switching = b.size() > 5 && (b[3] == 0x02 || b[3] == 0x05 || b[3] == 0x0C ||
                                                    b[3] == 0x71 || b[3] == 0x03);
            if (log[i].wellFormed && switching)
                out.emplace_back(b[3], b[5]);
        }
        return out;
    }

    // Only the HPA-off pairs: per amplifier HPA off, then its path off.
    static std::vector<std::pair<int, int>> hpaOffPairs() { return {{0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}}; }

    script::Task check()
    {
        const HeldCase& c = GetParam();
        co_await connect();
        if (HasFailure())
            co_return;
        std::vector<QByteArray> screen;
        screen = {"SET SCR 1", "SET MOD 0"};
        if (c.field)
            screen.push_back("SET SCR 0");
        co_await commands(screen);
        if (HasFailure())
            co_return;

        if (c.stop) {
            co_await expectReply(client, "SET RF ON", "1", 30000);
            const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
            CO_ASSERT(on, "the run did not switch its carriers on");
            co_await script::pause(1000);
        }
        client.drop();
        const std::size_t from = frames();
        altF4Down();
        CO_ASSERT(G.Alt_F4_Held == -1, "the key down was not taken");

        // The change of the RF state, answered while the keys are held.
        const QByteArray reply = co_await client.ask(c.stop ? "SET RF OFF" : "SET RF ON", 30000);
        EXPECT_EQ(reply, c.stop ? "1" : "0") << "the client's RF change";
        if (!c.stop) {
            const QByteArray err = co_await client.ask("GET ERR");
            EXPECT_EQ(err, "RF On Failed.") << "the refusal's reason";
        }
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(off) << "an amplifier is on";
        EXPECT_EQ(switchingFrom(from), hpaOffPairs()) << "the frames while the keys were held";
        EXPECT_EQ(run::owner().state(), run::State::Idle) << "the run's owner";
        EXPECT_FALSE(run::owner().runOn());

        // Later lines are answered, with the keys held and after they came up.
        const QByteArray rf = co_await client.ask("GET RF");
        EXPECT_EQ(rf, "0") << "GET RF while the keys are held";
        altF4Up();
        EXPECT_EQ(G.Alt_F4_Held, 0);
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();

        // The next run runs and ends as ever.
        co_await expectReply(client, "SET RF ON", "1", 30000);
        const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
        EXPECT_TRUE(on) << "the next run did not switch its carriers on";
        co_await expectReply(client, "SET RF OFF", "1", 30000);
        const bool ended = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(ended) << "the next run did not end";
    }
};

} // namespace

TEST_P(AltF4Held, RfChangeOnlySwitchesTheAmplifiersOffAndIsAnswered) { play(check(), 120000); }

INSTANTIATE_TEST_SUITE_P(Screens, AltF4Held,
                         ::testing::Values(HeldCase{"AnalyzerStart", false, false},
                                           HeldCase{"AnalyzerStop", false, true},
                                           HeldCase{"FieldStart", true, false},
                                           HeldCase{"FieldStop", true, true}),
                         [](const ::testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.name); });
