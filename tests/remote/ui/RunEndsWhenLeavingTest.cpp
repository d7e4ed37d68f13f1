// Every kind of run ends with its amplifiers off when the program leaves: a band-change restart
// or a close by SIGTERM decided while the run is on. The program in-process against the simulated
// unit: a real client over a socket starts the runs it can start (time mode, frequency mode,
// sweep, aging), real clicks start the fault-location screens' runs (distance, VSWR) and the
// equipment manager's self-test. The close comes as the program's action on SIGTERM; the restart
// as the main field screen's band check asks for it (the screen change that would bring the band
// check is refused or locked while a run is on). Both HPA-off frames reach the unit after the
// decision and before the restarted program asks the unit its band, or before the program ends.
#include "RemoteProgramFixture.h"
#include "core/state/Hooks.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmEQPmanager.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Kind { Time, Frequency, Sweep, Aging, Distance, Vswr, SelfTest };
enum class Leave { Restart, Close };

struct LeaveCase {
    std::string what;
    Kind kind;
    Leave leave;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

// The client's commands that start a run, each answered "1"; empty for the runs of the screens.
QList<QByteArray> clientStart(Kind kind)
{
    switch (kind) {
    case Kind::Time:
        return {"SET SCR 1", "SET MOD 1", "SET RF ON"};
    case Kind::Frequency:
        return {"SET SCR 1", "SET MOD 0", "SET RF ON"};
    case Kind::Sweep:
        return {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET RF ON"};
    case Kind::Aging:
        return {"SET SCR 1", "SET AGING ON"};
    default:
        return {};
    }
}

// A frame of the unit's log: command, index, first data byte.
bool isFrame(const RfUnitSim::Received& r, int command, int index, int data)
{
    const std::vector<uint8_t>& b = r.bytes;
    return r.wellFormed && b.size() > 5 && b[3] == command && (index < 0 || b[4] == index) &&
           (data < 0 || b[5] == data);
}

class RunEndsWhenLeaving : public RemoteProgramFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    RunEndsWhenLeaving() : RemoteProgramFixture(13) {}

    void SetUp() override
    {
        RemoteProgramFixture::SetUp();
        testsupport::writeAll(box.file("Cable.dat"), "Flex141\t0.85\t0.0721\r\n");
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            framesAtExit = unit.log().size();
        });
        frmMDI::Start();
        settle(5);
    }

    // The position of the first frame of `command` from `from` on; the log's size when none.
    std::size_t firstFrame(int command, std::size_t from) const
    {
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (isFrame(log[i], command, -1, -1))
                return i;
        return log.size();
    }

    // Each HPA as the frames [from, to) of the log left it: on, off, or -1 when none came.
    std::array<int, 2> hpaFrames(std::size_t from, std::size_t to) const
    {
        std::array<int, 2> hpa{-1, -1};
        const auto log = unit.log();
        for (std::size_t i = from; i < std::min(to, log.size()); ++i)
            for (int k = 1; k <= 2; ++k)
                if (isFrame(log[i], 0x02, k, -1))
                    hpa[std::size_t(k - 1)] = log[i].bytes[5];
        return hpa;
    }

    // The run is on: its carriers are (the VSWR line monitor's one carrier; the self-test: it
    // waits for the unit's report).
    bool runOn(Kind kind) const
    {
        if (kind == Kind::SelfTest)
            return G.Self_Test_Busy == 1;
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] && (s.hpaOn[2] || kind == Kind::Vswr);
    }

    // The screen shown as its menu or the field screen's button shows it, and its run started by
    // a real click; the run runs inside the click.
    void clickStart(Kind kind)
    {
        switch (kind) {
        case Kind::Distance:
            hook::call(hooks().showDistance);
            settle(1);
            click(forms::get<frmDist>()->CWBtstart);
            break;
        case Kind::Vswr:
            hook::call(hooks().showVswrMonitor);
            settle(1);
            click(forms::get<frmPFD_VSWR>()->CWBtstart);
            break;
        case Kind::SelfTest:
            hooks().showEquipmentManager(1);
            settle(1);
            click(forms::get<frmEQPmanager>()->CWbtnselftest);
            break;
        default:
            break;
        }
    }

    std::vector<int> exitCodes;
    std::size_t framesAtExit = 0;
};

} // namespace

TEST_P(RunEndsWhenLeaving, BothHpaOffFramesBeforeTheNewStartUpOrTheEnd)
{
    const LeaveCase& c = GetParam();
    box.responder.install();  // every message is answered as the operator would

    // Once the run is on (a client's start has answered its "1"), the program leaves from
    // inside it.
    bool started = false;
    std::size_t framesAtLeave = 0;
    bool left = false;
    // A timer of the event loop: the measurement loops serve events in every step, but a step
    // whose reply is there at once moves no program time on.
    QTimer trigger;
    auto leave = [&] {
        left = true;
        trigger.stop();
        framesAtLeave = unit.log().size();
        if (c.leave == Leave::Close) {
            // What the program does on SIGTERM (main installs it as the signal's action). The
            // signal itself would count as a second one from the second close of this process
            // on, and a second signal hurries the close.
            frmMDI::closeUnattended();
        } else {
            // What the main field screen's band check asks for when the unit reports another band.
            forms::get<frmMainTop>()->requestRestart();
        }
    };
    trigger.setInterval(10);
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        if (!left && started && runOn(c.kind))
            leave();
    });
    trigger.start();
    // The self-test's exchanges may be over within one pass of events: the program leaves as
    // the test shows its first result, while it still runs.
    if (c.kind == Kind::SelfTest) {
        const std::function<void(int, const QString&)> shown = hooks().selfTestResult;
        hooks().selfTestResult = [&, shown](int element, const QString& text) {
            if (!left)
                leave();
            if (shown)
                shown(element, text);
        };
    }

    // The client's commands, each after the "1" to the one before.
    QTcpSocket client;
    QList<QByteArray> lines = clientStart(c.kind);
    QByteArray in;
    bool refused = false;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] {
        in += client.readAll();
        while (in.contains("\r\n")) {
            const QByteArray line = in.left(in.indexOf("\r\n"));
            in.remove(0, line.size() + 2);
            if (line.startsWith("Welcome") || line == "1") {
                started = lines.isEmpty();
                if (!started)
                    client.write(lines.takeFirst() + "\r\n");
            } else if (!line.startsWith("Connection") && !left) {
                refused = true;
            }
        }
    });
    if (!lines.isEmpty()) {
        client.connectToHost(QHostAddress::LocalHost, port);
    } else {
        // From the event loop, as a touch comes: the run's waits are then a handler's.
        started = true;
        QTimer::singleShot(0, forms::get<frmMainTop>(), [this, &c] { clickStart(c.kind); });
    }

    // Until the restarted program has asked the unit its band, or the program has ended.
    QElapsedTimer t;
    t.start();
    auto over = [&] {
        if (c.leave == Leave::Close)
            return !exitCodes.empty();
        return left && firstFrame(0x00, framesAtLeave) < unit.log().size();
    };
    while (!over() && !refused && t.elapsed() < 120000)
        clk::advance(50);
    settle(3);
    ASSERT_FALSE(refused) << "the client's start was refused";
    ASSERT_TRUE(left) << "the run never came on";
    ASSERT_TRUE(over()) << (c.leave == Leave::Close ? "the program did not end" : "no restart");

    const std::size_t end = c.leave == Leave::Close ? framesAtExit : firstFrame(0x00, framesAtLeave);
    EXPECT_EQ(hpaFrames(framesAtLeave, end), (std::array<int, 2>{0, 0}))
        << (c.leave == Leave::Close ? "HPA-off frames before the end" : "HPA-off frames before the new start-up's band query");
    if (c.leave == Leave::Close) {
        EXPECT_EQ(exitCodes, std::vector<int>{0});
    } else {
        const RfUnitSim::State s = unit.state();
        EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]) << "an amplifier on after the restart";
    }
}

// Every kind of run with each way of leaving.
std::vector<LeaveCase> leaveCases()
{
    const std::pair<Kind, const char*> kinds[] = {{Kind::Time, "Time"},         {Kind::Frequency, "Frequency"},
                                                  {Kind::Sweep, "Sweep"},       {Kind::Aging, "Aging"},
                                                  {Kind::Distance, "Distance"}, {Kind::Vswr, "Vswr"},
                                                  {Kind::SelfTest, "SelfTest"}};
    std::vector<LeaveCase> out;
    for (const auto& [kind, name] : kinds) {
        out.push_back({std::string(name) + "_Restart", kind, Leave::Restart});
        out.push_back({std::string(name) + "_Close", kind, Leave::Close});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Runs, RunEndsWhenLeaving, ::testing::ValuesIn(leaveCases()),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) { return i.param.what; });
