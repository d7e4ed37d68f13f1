// Every moment a run can be held in while it is not simply on, on the user's road: a run of each
// kind started by the client (a distance or VSWR measurement by a click on its screen's Start,
// with the client connected), held in its start, in the stop its client asked or in the end it
// came to by itself (a fault, its time) by a slowed unit (each reply 200 ms late), meets a
// request: a client's line, the client's loss, the adapter pulled out and
// put back, a touch on the run's switch. Whatever the request, the client's lines are answered
// in step (the run's own reply, the request's, then the identity asked after it), GET RF agrees
// with the amplifiers once the run has settled, no amplifier is switched on while a stop's off
// frames go out (never two runs), and once every run is ended no loop steps the unit and the
// run's owner is idle.
#include "RunOfKind.h"
#include "core/state/RunOwner.h"
#include "screens/ui/frmMain.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// Held in its start, in the stop the client's stop line asked, or in the end it came to by
// itself (an RF run on the unit's ALC error, an aging run at its one minute).
enum class Phase { Starting, Stopping, Ending };

const char* phaseName(Phase p)
{
    switch (p) {
    case Phase::Starting:
        return "Starting";
    case Phase::Stopping:
        return "Stopping";
    case Phase::Ending:
        return "Ending";
    }
    return "?";
}

// The kinds of run a client starts, with their set-up lines, start and stop lines, and the
// switch a touch would use. A fault-location measurement is started by a click on its screen's
// Start (`start`, the screen shown by `show`) and held only in its start: the client has no line
// that stops it, and it ends by itself without a stopping phase.
struct Kind {
    const char* name;
    std::vector<QByteArray> setup;
    QByteArray startLine;
    QByteArray stopLine;
    bool aging;
    CWButton* (*touched)();
    void (*show)() = nullptr;
    CWButton* (*start)() = nullptr;
};

CWButton* analyzerRf() { return forms::get<frmMain>()->CWbtngen; }
CWButton* analyzerAging() { return forms::get<frmMain>()->CWBtAging; }
CWButton* fieldAging() { return forms::get<frmMainTop>()->CWBtAging; }
CWButton* fieldRf() { return forms::get<frmMainTop>()->CWbtnRF; }
// The distance screen as the main field screen's button shows it (that button wants a chosen
// site first); the VSWR line monitor by that screen's button.
void showDistance() { hook::call(hooks().showDistance); }
void showVswr()
{
    CWButton* b = forms::get<frmMainTop>()->CWButton2;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}
CWButton* distanceStart() { return forms::get<frmDist>()->CWBtstart; }
CWButton* distanceStop() { return forms::get<frmDist>()->CWBtstop; }
CWButton* vswrStart() { return forms::get<frmPFD_VSWR>()->CWBtstart; }
CWButton* vswrStop() { return forms::get<frmPFD_VSWR>()->CWBtstop; }

const Kind kKinds[] = {
    {"Time", {"SET SCR 1", "SET MOD 1"}, "SET RF ON", "SET RF OFF", false, analyzerRf},
    {"Frequency", {"SET SCR 1", "SET MOD 0"}, "SET RF ON", "SET RF OFF", false, analyzerRf},
    {"ContinuousSweep", {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET STM CON"}, "SET RF ON", "SET RF OFF", false,
     analyzerRf},
    {"SingleSweep", {"SET SCR 1", "SET MOD 2", "SET SWP SIN", "SET STM 180"}, "SET RF ON", "SET RF OFF", false,
     analyzerRf},
    {"Field", {"SET SCR 0"}, "SET RF ON", "SET RF OFF", false, fieldRf},
    {"AgingAnalyzer", {"SET ATIME 0", "SET SCR 1", "SET MOD 0"}, "SET AGING ON", "SET AGING OFF", true, analyzerAging},
    {"AgingField", {"SET ATIME 0", "SET SCR 0"}, "SET AGING ON", "SET AGING OFF", true, fieldAging},
    {"Distance", {}, "", "", false, distanceStop, showDistance, distanceStart},
    {"Vswr", {}, "", "", false, vswrStop, showVswr, vswrStart},
};

enum class Via { Line, ClientLost, AdapterPulled, Touch };

struct Request {
    const char* name;
    Via via;
    QByteArray line;
};

const Request kRequests[] = {
    {"RfOn", Via::Line, "SET RF ON"},
    {"RfOff", Via::Line, "SET RF OFF"},
    {"AgingOn", Via::Line, "SET AGING ON"},
    {"AgingOff", Via::Line, "SET AGING OFF"},
    {"ScreenField", Via::Line, "SET SCR 0"},
    {"ScreenAnalyzer", Via::Line, "SET SCR 1"},
    {"ModeFrequency", Via::Line, "SET MOD 0"},
    {"ModeSweep", Via::Line, "SET MOD 2"},
    {"Reset", Via::Line, "*RST"},
    {"GetRf", Via::Line, "GET RF"},
    {"ClientLost", Via::ClientLost, ""},
    {"AdapterPulled", Via::AdapterPulled, ""},
    {"Touch", Via::Touch, ""},
};

struct Moment {
    const Kind* kind;
    Phase phase;
    const Request* request;
};

std::string momentName(const Moment& m)
{
    return std::string(m.kind->name) + "_" + phaseName(m.phase) + "_" + m.request->name;
}

void PrintTo(const Moment& m, std::ostream* os) { *os << momentName(m); }

constexpr int kSlowReplyMs = 200;

class RunMoments : public RunOfKindFixture, public ::testing::WithParamInterface<Moment> {
protected:
    RunMoments() : RunOfKindFixture(65) {}

    // An HPA-on frame after an HPA-off frame before both amplifiers are off: a start inside a
    // stop (two runs). The frames from `from` on, both amplifiers on or off as `on` says then.
    bool startInsideAStop(std::size_t from, bool on) const
    {
        bool hpa[2] = {on, on};
        bool stopping = false;
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (!log[i].wellFormed || b.size() <= 5 || b[3] != 0x02 || (b[4] != 1 && b[4] != 2))
                continue;
            const bool turnOn = b[5] == 1;
            if (turnOn && stopping)
                return true;
            if (!turnOn)
                stopping = true;
            hpa[b[4] - 1] = turnOn;
            if (!hpa[0] && !hpa[1])
                stopping = false;
        }
        return false;
    }
    // The frames of a loop's steps. On the main field screen its RSSI poll measures once a second
    // with no run on: there only the frames a loop sends besides the measure frames count.
    int loopFrames() const
    {
        return G.Analyzer_On == 1 ? stepFrames() : stepFrames() - unit.countOf(0x09);
    }

    // The run's start line sent with the unit slowed; `held` once the owner says it is starting
    // and its first frames went out.
    script::Task holdStart(const Kind& k, bool& held)
    {
        unit.setReplyDelayMs(kSlowReplyMs);
        const std::size_t from = frames();
        if (k.start)
            clickLater(k.start());
        else
            client.send(k.startLine);
        held = co_await script::until{
            [this, from] { return run::owner().state() == run::State::Starting && frames() > from + 2; }, 30000};
    }

    // The run started and on; its stop line sent with the unit slowed; `held` once the owner says
    // it is stopping.
    script::Task holdStop(const Kind& k, bool& held)
    {
        const std::vector<QByteArray> start{k.startLine};
        co_await commands(start);
        if (HasFailure())
            co_return;
        const bool on = co_await script::until{[this] { return hpaOn(1) && hpaOn(2); }, 30000};
        CO_ASSERT(on, "the run did not come on");
        unit.setReplyDelayMs(kSlowReplyMs);
        client.send(k.stopLine);
        held = co_await script::until{[] { return run::owner().state() == run::State::Stopping; }, 30000};
    }

    // The run started and on, then ending by itself with the unit slowed: an RF run on the
    // unit's ALC error, an aging run of one minute at its time; `held` once the owner says it is
    // stopping (the ALC error is cleared then: a run started afterwards measures).
    script::Task holdEnd(const Kind& k, bool& held)
    {
        const std::vector<QByteArray> start{"SET ATIME 1", k.startLine};
        co_await commands(start);
        if (HasFailure())
            co_return;
        const bool on = co_await script::until{[this] { return hpaOn(1) && hpaOn(2); }, 30000};
        CO_ASSERT(on, "the run did not come on");
        unit.setReplyDelayMs(kSlowReplyMs);
        if (!k.aging)
            unit.setAlcError(true);
        held = co_await script::until{[] { return run::owner().state() == run::State::Stopping; }, 180000};
        unit.setAlcError(false);
    }

    script::Task check(const Moment& m)
    {
        const Kind& k = *m.kind;
        const Request& r = *m.request;
        std::vector<QByteArray> got;
        // A fault-location screen is shown before the client connects: during remote control
        // the operator's touch of the main field screen's button asks to leave it first.
        if (k.show) {
            QTimer::singleShot(0, forms::get<frmMainTop>(), k.show);
            co_await script::pause(1000);
            CO_ASSERT(k.start()->isVisible(), "the measurement's screen did not show");
        }
        co_await connect();
        co_await commands(k.setup);
        if (HasFailure())
            co_return;
        const std::size_t caseStart = frames();

        // The moment: the run held in its start, or on and then held in its stop.
        bool held = false;
        if (m.phase == Phase::Starting)
            co_await holdStart(k, held);
        else if (m.phase == Phase::Stopping)
            co_await holdStop(k, held);
        else
            co_await holdEnd(k, held);
        if (HasFailure())
            co_return;
        CO_ASSERT(held, "the run was not held: " << phaseName(m.phase));
        // The run's own line: its start's reply, its stop's reply, or the closing "1" of an RF
        // run that ended by itself (an aging run's end sends none, a click's start none).
        const int ownLines = (m.phase == Phase::Ending && k.aging) || k.start ? 0 : 1;

        // The request, inside the moment.
        if (r.via == Via::Line) {
            client.send(r.line + "\r\n*IDN?");
            co_await takeLines(client, ownLines + 2, got, 120000);
            CO_ASSERT(int(got.size()) == ownLines + 2, "lines missing (a hang): " << got.size());
            if (ownLines == 1) {
                EXPECT_TRUE(got[0] == "1" || got[0] == "0") << "the run's own reply: " << got[0].constData();
            }
            EXPECT_TRUE(got[ownLines] == "1" || got[ownLines] == "0") << "the request's reply: " << got[ownLines].constData();
            EXPECT_TRUE(got[ownLines + 1].endsWith("S/N:12345678")) << "the identity in its place: " << got[ownLines + 1].constData();
        } else if (r.via == Via::ClientLost) {
            client.close();
        } else if (r.via == Via::AdapterPulled) {
            adapter().pull();
            co_await script::pause(2000);
            adapter().putBack();
        } else {
            clickLater(k.touched());
        }
        unit.setReplyDelayMs(0);

        // The run settles: on or off, nothing of it unwinding.
        const bool settled = co_await script::until{[] {
            const run::State s = run::owner().state();
            return s != run::State::Starting && s != run::State::Stopping;
        }, 120000};
        CO_ASSERT(settled, "the run never settled");
        co_await script::pause(1000);
        if (!client.connected()) {
            co_await connect();
            if (HasFailure())
                co_return;
        }
        client.drop();
        const QByteArray rf = co_await client.ask("GET RF", 30000);
        const bool rfRun = run::owner().runOn() && (run::owner().runKind() == run::Kind::Measure || run::owner().runKind() == run::Kind::Sweep);
        EXPECT_EQ(rf, rfRun ? "1" : "0") << "GET RF against the run's owner";
        if (rf == "1") {
            EXPECT_TRUE(hpaOn(1) && hpaOn(2)) << "GET RF 1 with an amplifier off";
        }
        if (rf == "0" && !run::owner().runOn()) {
            EXPECT_TRUE(carriersOff()) << "no run on with an amplifier on";
        }

        // Every run ended by the client; then nothing steps the unit and the owner is idle.
        if (rf == "1")
            co_await expectReply(client, "SET RF OFF", "1", 120000);
        if (run::owner().runOf(run::Kind::Aging))
            co_await expectReply(client, "SET AGING OFF", "1", 60000);
        // A fault-location measurement still on: its Stop, as the operator ends it.
        if (k.start && run::owner().runOn())
            clickLater(k.touched());
        const bool off = co_await script::until{[this] { return carriersOff() && run::owner().state() == run::State::Idle; }, 60000};
        EXPECT_TRUE(off) << "a run or an amplifier left on";
        const int steps = loopFrames();
        co_await script::pause(3000);
        EXPECT_EQ(loopFrames(), steps) << "a loop goes on stepping the unit";
        EXPECT_FALSE(startInsideAStop(caseStart, false)) << "an amplifier switched on inside a stop: two runs";
        client.drop();
        const QByteArray idn = co_await client.ask("*IDN?", 30000);
        EXPECT_TRUE(idn.endsWith("S/N:12345678")) << "the port answers in step: " << idn.constData();
    }
};

} // namespace

TEST_P(RunMoments, TheRequestIsAnsweredInStepAndNoRunStartsInsideAnother)
{
    play(check(GetParam()), 600000);
}

std::vector<Moment> moments()
{
    std::vector<Moment> out;
    for (const Kind& k : kKinds)
        for (const Phase p : {Phase::Starting, Phase::Stopping, Phase::Ending})
            for (const Request& r : kRequests)
                if (!k.start || p == Phase::Starting)
                    out.push_back({&k, p, &r});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Held, RunMoments, ::testing::ValuesIn(moments()),
                         [](const ::testing::TestParamInfo<Moment>& i) { return momentName(i.param); });
