// A distance-to-PIM or VSWR measurement started on its screen by the operator's clicks, a client
// connected; the serial adapter is pulled out 2 s later and put back 5 s after that. The
// measurement ends on the lost link, the off frames it could not send are owed and reach the unit
// within a few seconds of the adapter's return with no command from anyone, the time-out is one
// message; the client's SET RF OFF and SET SCR 0 meanwhile never answer "1" while a run is on.
#include "RemoteProgramFixture.h"
#include "common/StandInAdapter.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <ostream>
#include <vector>

namespace {

struct FaultRun {
    const char* what;
    bool vswr;  // the VSWR line monitor (amplifier 1), else the distance screen (both)
};

void PrintTo(const FaultRun& c, std::ostream* os) { *os << c.what; }

class AdapterPulledDuringFaultRun : public RemoteProgramFixtureOn<StandInAdapter>,
                                    public ::testing::WithParamInterface<FaultRun> {
protected:
    AdapterPulledDuringFaultRun() : RemoteProgramFixtureOn(19) {}

    void SetUp() override
    {
        RemoteProgramFixtureOn::SetUp();
        startWithACable();
    }

    // The measurement's amplifiers are on: both for the distance, amplifier 1 for VSWR.
    bool transmitting() const
    {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] && (s.hpaOn[2] || GetParam().vswr);
    }
    // The program's port to the unit, through the stand-in adapter.
    StandInAdapter& adapter() { return ProgramFixture<StandInAdapter>::port; }

    bool anyHpaOn() const
    {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] || s.hpaOn[2];
    }
};

struct Reply {
    QByteArray command;
    QByteArray line;
    bool runOn = false;   // a run was on when the reply came
    bool unitOn = false;  // an amplifier of the unit was on then
};

} // namespace

TEST_P(AdapterPulledDuringFaultRun, OwedOffFramesReachTheUnitOnItsReturn)
{
    const FaultRun& c = GetParam();
    CWButton* start = showFaultScreen(c.vswr).first;
    ASSERT_TRUE(start->isVisible()) << "the measurement's screen did not show";
    // From the event loop, as a touch comes: the measurement runs inside the click.
    QTimer::singleShot(0, start, [start] { click(start); });

    enum class Step { Starting, Greeting, Running, Pulled, Asking, Out, Back, Returned, Done } step = Step::Starting;
    qint64 pullAt = 0, putBackAt = 0, backAt = 0;
    bool onWhenEnded = false;  // the unit still transmitted when the measurement had ended
    std::vector<Reply> replies;
    QList<QByteArray> asks;  // what the client asks while the adapter is out, one after the other
    QTcpSocket client;
    auto ask = [&](const QByteArray& command) {
        replies.push_back({command, {}, false, false});
        client.write(command + "\r\n");
    };

    onLines(client, [&](const QByteArray& line) {
        if (step == Step::Greeting && line.startsWith("Welcome")) {
            step = Step::Running;
            pullAt = clk::elapsedMs() + 2000;
            return;
        }
        if (replies.empty() || !replies.back().line.isEmpty())
            return;  // no command waits for this line
        replies.back().line = line;
        replies.back().runOn = run::owner().runOn();
        replies.back().unitOn = anyHpaOn();
        // GET MSG's text has two lines.
        if (replies.back().command == "GET MSG" && line != "0") {
            replies.push_back({"GET MSG (second line)", {}, false, false});
            return;
        }
        if (step == Step::Asking && !asks.isEmpty())
            ask(asks.takeFirst());
        else if (step == Step::Asking)
            step = Step::Out;
        else if (step == Step::Returned)
            step = Step::Done;
    });
    // On the program's clock: the pull, the return and the off frames' time are program time.
    PTimer watch;
    watch.onTimer = [&] {
        const qint64 now = clk::elapsedMs();
        switch (step) {
        case Step::Starting:
            if (transmitting()) {
                step = Step::Greeting;
                client.connectToHost(QHostAddress::LocalHost, port);
                // The measurement waits in this pass of its own until the client is greeted, as
                // on a machine slower than the client: it cannot end first.
                QElapsedTimer held;
                held.start();
                while (step == Step::Greeting && held.elapsed() < 60000)
                    passEvents();
            }
            break;
        case Step::Running:
            if (now >= pullAt) {
                adapter().pull();
                step = Step::Pulled;
            }
            break;
        case Step::Pulled:
            if (!run::owner().runOn()) {
                onWhenEnded = anyHpaOn();
                step = Step::Asking;
                asks = {"GET RF", "SET SCR 0", "GET MSG"};
                ask("SET RF OFF");
            }
            break;
        case Step::Out:
            if (now >= pullAt + 7000) {
                putBackAt = now;
                adapter().putBack();
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (!anyHpaOn()) {
                backAt = now;
                step = Step::Returned;
                ask("SET SCR 0");
            } else if (now - putBackAt > 30000) {
                step = Step::Done;  // the off frames never came
            }
            break;
        default:
            break;
        }
    };
    watch.setInterval(20);

    QElapsedTimer t;
    t.start();
    while (step != Step::Done && t.elapsed() < 180000)
        clk::advance(50);
    settle(2);

    ASSERT_GE(int(step), int(Step::Out)) << "the measurement did not start, or did not end on the lost link";
    EXPECT_TRUE(onWhenEnded) << "the stand-in adapter let off frames through while it was out";
    EXPECT_FALSE(anyHpaOn()) << "an amplifier still on at the end";
    ASSERT_GT(backAt, 0) << "the owed off frames did not reach the unit within 30 s of the adapter's return";
    EXPECT_LE(backAt - putBackAt, 3000) << "the owed off frames came late";
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.command.toStdString());
        if ((r.command == "SET RF OFF" || r.command == "SET SCR 0") && r.line == "1") {
            EXPECT_FALSE(r.runOn && r.unitOn) << "\"1\" while a run was on and the unit transmitted";
        }
    }
    ASSERT_EQ(replies.size(), 6u) << "not every command was answered";
    EXPECT_TRUE(replies[0].unitOn && replies[2].unitOn) << "the commands were not asked while the adapter was out";
    EXPECT_EQ(replies[1].line, "0") << "GET RF: the RF switch is off";
    EXPECT_EQ(replies[3].line, "RS-232C communication error");
    EXPECT_TRUE(replies[4].line.startsWith("Response timeout (")) << replies[4].line.toStdString();
    EXPECT_EQ(replies[5].line, "1") << "SET SCR 0 once the adapter is back";
    EXPECT_FALSE(run::owner().runOn());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdapterPulledDuringFaultRun,
                         ::testing::Values(FaultRun{"Distance", false}, FaultRun{"Vswr", true}),
                         [](const ::testing::TestParamInfo<FaultRun>& i) { return std::string(i.param.what); });
