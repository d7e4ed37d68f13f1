// Alt+F4 held on a measurement screen (its key down came, its key up has not: a person holding
// it, or a key up that went to another window) while a client switches RF: the change only
// switches both amplifiers off, and the client is answered. A start is refused ("0", its reason in
// GET ERR) with both HPA-off pairs sent and no amplifier on; a stop ends the run ("1") with both
// amplifiers off and nothing but the HPA-off pairs sent. Either way the run's owner is idle, the
// client's later lines are answered, and once the keys are up the next run runs.
#include "RunOfKind.h"
#include "core/state/RunOwner.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QTest>
#include <QWindow>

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

namespace {

// ---- A run's stop with the keys held, for every kind a client or the window stops ----

// A run's stop while Alt+F4 is held: the client's stop line (or the analyzer screen's RF switch)
// is answered at once with both amplifiers off, an RF run's (a sweep's too: no cycle is finished)
// with nothing but the HPA-off pairs; the program answers on, with the keys held and after they
// came up, and the next run of the kind runs.
struct HeldStopCase {
    const char* name;
    RunKind kind;
    bool window;  // the analyzer screen's RF switch stops it, else the client's stop line
};

void PrintTo(const HeldStopCase& c, std::ostream* os) { *os << c.name; }

class AltF4HeldAtAStop : public RunOfKindFixture, public ::testing::WithParamInterface<HeldStopCase> {
protected:
    AltF4HeldAtAStop() : RunOfKindFixture(49) {}

    // The keys go to a control of the screen the run is on, as to the control with the focus.
    QWidget* keyTarget() const
    {
        if (kind == RunKind::AgingField)
            return forms::get<frmMainTop>()->CWBtAging;
        return forms::get<frmMain>()->CWeditref;
    }

    // The stop's frames, from its first HPA-off frame after `from` on, that switch the unit's
    // carriers (HPA, path, ALC, sound, level) or step the run (a carrier's frequency, a measure
    // frame), as command and data byte. Frames of the step under way when the keys went down may
    // come before it.
    std::vector<std::pair<int, int>> stopFramesFrom(std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        std::vector<std::pair<int, int>> out;
        bool stopping = false;
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (!log[i].wellFormed || b.size() <= 5)
                continue;
            stopping = stopping || (b[3] == 0x02 && b[5] == 0);
            const bool switching =
                b[3] == 0x02 || b[3] == 0x05 || b[3] == 0x0C || b[3] == 0x71 || b[3] == 0x03;
            const bool step = b[3] == 0x01 || b[3] == 0x09 || b[3] == 0x11;
            if (stopping && (switching || step))
                out.emplace_back(b[3], b[5]);
        }
        return out;
    }

    script::Task check()
    {
        const HeldStopCase& c = GetParam();
        if (c.window) {
            // The client sets the sweep up and leaves; the operator's touch starts it.
            kind = c.kind;
            co_await connect();
            const std::vector<QByteArray> setup = {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET STM CON"};
            co_await commands(setup);
            if (HasFailure())
                co_return;
            client.close();
            co_await script::pause(500);
            clickLater(forms::get<frmMain>()->CWbtngen);
            const bool on = co_await script::until{[this] { return carriersOn(kind); }, 10000};
            CO_ASSERT(on, "the touch did not start the sweep");
        } else {
            co_await startRun(c.kind);
            if (HasFailure())
                co_return;
        }
        co_await script::pause(1500);
        client.drop();
        const std::size_t from = frames();
        QTest::keyPress(keyTarget(), Qt::Key_F4, Qt::AltModifier);
        CO_ASSERT(G.Alt_F4_Held == -1, "the key down was not taken");

        if (c.window) {
            clickLater(forms::get<frmMain>()->CWbtngen);
        } else {
            const QByteArray stop(isAging(c.kind) ? "SET AGING OFF" : "SET RF OFF");
            const QByteArray reply = co_await client.ask(stop, 10000);
            EXPECT_EQ(reply, "1") << "the stop with the keys held";
        }
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(off) << "an amplifier is on";
        const bool idle = co_await script::until{[] { return run::owner().state() == run::State::Idle; }, 10000};
        EXPECT_TRUE(idle) << "the run's owner";
        if (isRf(c.kind)) {
            const std::vector<std::pair<int, int>> pairs = {{0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}};
            EXPECT_EQ(stopFramesFrom(from), pairs) << "an RF run's stop with the keys held: its HPA-off pairs alone";
        }

        // The program answers, with the keys held and after they came up.
        if (c.window)
            co_await connect();
        const QByteArray rf = co_await client.ask("GET RF");
        EXPECT_EQ(rf, "0") << "the run's state while the keys are held";
        QTest::keyRelease(keyTarget(), Qt::Key_F4, Qt::AltModifier);
        EXPECT_EQ(G.Alt_F4_Held, 0);
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();

        // The next run of the kind runs and ends (the client connects again for it).
        client.close();
        co_await script::pause(500);
        co_await startRun(c.kind);
        if (HasFailure())
            co_return;
        co_await endRun();
    }
};

} // namespace

TEST_P(AltF4HeldAtAStop, EndsTheRunAtOnceAndTheProgramAnswers) { play(check(), 180000); }

INSTANTIATE_TEST_SUITE_P(Kinds, AltF4HeldAtAStop,
                         ::testing::Values(HeldStopCase{"ContinuousSweep", RunKind::ContinuousSweep, false},
                                           HeldStopCase{"ContinuousSweepWindow", RunKind::ContinuousSweep, true},
                                           HeldStopCase{"SingleSweep", RunKind::SingleSweep, false},
                                           HeldStopCase{"Time", RunKind::Time, false},
                                           HeldStopCase{"AgingAnalyzer", RunKind::AgingAnalyzer, false},
                                           HeldStopCase{"AgingField", RunKind::AgingField, false}),
                         [](const ::testing::TestParamInfo<HeldStopCase>& i) { return std::string(i.param.name); });

namespace {

// ---- The main field screen after a start refused with the keys held ----

// A carrier and its site, so that the main field screen's RF button can start a run.
const QByteArray kCarrierAndSite = "car\tCarA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                   "site\tNorth\tfa\tsa\tu\tA1_N1\t\t\t\t\r\n";

// The keys come as the window system gives them: to the main window, whose widget with the focus
// has them, the focus where the operator's last touch left it (a button of the field screen that
// a start disables, which then hands the focus on). A start with the keys held is refused (the
// client's and the RF button's), and once they came up the screen's next start runs, the
// client's and the button's alike.
class AltF4HeldOnTheFieldScreen : public RunOfKindFixture {
protected:
    AltF4HeldOnTheFieldScreen() : RunOfKindFixture(50) {}

    static frmMainTop* field() { return forms::get<frmMainTop>(); }
    static QWindow* window() { return forms::frmMDI_()->windowHandle(); }
    static void altF4Down() { QTest::keyPress(window(), Qt::Key_F4, Qt::AltModifier); }
    static void altF4Up() { QTest::keyRelease(window(), Qt::Key_F4, Qt::AltModifier); }

    // A touch and a moment for what it opens.
    script::Task touch(QWidget* w)
    {
        clickLater(w);
        co_await script::pause(500);
    }

    // CARRIER, its row, Back; SITE, its row, Back.
    script::Task chooseCarrierAndSite()
    {
        testsupport::writeAll(cardb::filePath(), kCarrierAndSite);
        co_await touch(&field()->CWbtnselect(0));
        co_await touch(&forms::get<FrmSelect>()->txt_name(0));
        co_await touch(forms::get<FrmSelect>()->CWbtnclose);
        co_await touch(&field()->CWbtnselect(4));
        co_await touch(&forms::get<FrmSelect>()->txt_site(0));
        co_await touch(forms::get<FrmSelect>()->CWbtnclose);
        // The screen's activation brings the unit to its idle state before a run may start.
        co_await script::until{[] { return !field()->activationUnderWay(); }, 10000};
    }

    // The field screen's RF button touched: the carriers on (or off) as `on` says.
    script::Task touchRf(bool on)
    {
        clickLater(field()->CWbtnRF);
        const bool done =
            co_await script::until{[this, on] { return on ? carriersOn(RunKind::Frequency) : carriersOff(); }, 10000};
        EXPECT_TRUE(done) << "the RF button's touch did not switch the carriers " << (on ? "on" : "off");
        const run::State settled = on ? run::State::Running : run::State::Idle;
        co_await script::until{[settled] { return run::owner().state() == settled; }, 10000};
        co_await script::pause(500);
    }

    script::Task check()
    {
        co_await chooseCarrierAndSite();
        CO_ASSERT(field()->isVisible() && field()->CWbtnRF->isEnabled(), "a carrier and a site are chosen");
        // A run by touch.
        co_await touchRf(true);
        co_await touchRf(false);
        if (HasFailure())
            co_return;
        // The operator's last touch left the focus on CARRIER (a touch gives the screen's buttons
        // the focus; the test platform's clicks give none).
        field()->CWbtnselect(0).setFocus(Qt::MouseFocusReason);

        // The client's start with the keys held: refused, only the HPA-off pairs.
        co_await connect();
        if (HasFailure())
            co_return;
        altF4Down();
        CO_ASSERT(G.Alt_F4_Held == -1, "the key down was not taken");
        co_await expectReply(client, "SET RF ON", "0", 30000);
        co_await expectReply(client, "GET ERR", "RF On Failed.");
        EXPECT_TRUE(carriersOff());
        co_await script::pause(1000);
        altF4Up();
        EXPECT_EQ(G.Alt_F4_Held, 0) << "the key up after the refusal";

        // The client's next start runs.
        co_await expectReply(client, "SET RF ON", "1", 30000);
        const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
        EXPECT_TRUE(on) << "the client's start after the keys came up";
        co_await expectReply(client, "SET RF OFF", "1", 30000);
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(off);
        client.close();
        co_await script::pause(1000);

        // The button's start with the keys held: refused; once they came up, the next runs.
        altF4Down();
        const std::size_t from = frames();
        clickLater(field()->CWbtnRF);
        const bool refused = co_await script::until{[this, from] { return bothHpaOffFrom(from); }, 10000};
        EXPECT_TRUE(refused && carriersOff()) << "the button's start with the keys held";
        co_await script::pause(1000);
        altF4Up();
        EXPECT_EQ(G.Alt_F4_Held, 0) << "the key up after the button's refusal";
        co_await touchRf(true);
        co_await touchRf(false);
    }
};

} // namespace

TEST_F(AltF4HeldOnTheFieldScreen, TheNextStartRunsOnceTheKeysCameUp) { play(check(), 180000); }
