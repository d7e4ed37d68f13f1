// A distance-to-PIM or VSWR measurement started by the operator's click on its screen's Start
// while a client is connected, the unit answering every frame 500 ms late. The client sends its
// lines while the measurement's carriers come on (in the wait after the first path-on frame): the
// run is starting, so the lines wait and are served once its carriers are on (after the distance
// measurement's second HPA-on frame, the VSWR line monitor's one), each answered in its place. A
// Stop clicked during the start ends the measurement there; the lines are then served once it is
// over, with the amplifiers off.
#include "RemoteProgramFixture.h"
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

#include <array>
#include <ostream>
#include <vector>

namespace {

struct StartCase {
    const char* what;
    bool vswr;  // the VSWR line monitor (amplifier 1), else the distance screen (both)
    bool stop;  // Stop clicked in the same wait, after the lines were sent
    QList<QByteArray> lines;
    QList<QByteArray> replies;  // what each line is answered ("" for the identity)
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

// The lines, and their answers while the measurement runs.
const QList<QByteArray> kLines{"*IDN?", "GET RF", "SET SCR 0", "GET ERR"};
const QList<QByteArray> kWhileOn{"", "0", "0", "RF Signal is not Off State."};
// The lines a stopped measurement meets (a screen change would be taken once it is over).
const QList<QByteArray> kStopLines{"*IDN?", "GET RF", "*IDN?"};
const QList<QByteArray> kAfterStop{"", "0", ""};

class LinesDuringTheCarriersOn : public RemoteProgramFixture, public ::testing::WithParamInterface<StartCase> {
protected:
    LinesDuringTheCarriersOn() : RemoteProgramFixture(23) {}

    // The unit's amplifiers 1 and 2.
    std::array<bool, 2> amplifiers() const
    {
        const RfUnitSim::State s = unit.state();
        return {s.hpaOn[1], s.hpaOn[2]};
    }
    // A frame of `command` with first data byte `data` and index `index` from `from` on.
    bool came(int command, int index, int data, std::size_t from) const
    {
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == command && b[4] == index && b[5] == data)
                return true;
        }
        return false;
    }
};

struct Reply {
    QByteArray line;
    bool carriersOn = false;  // the measurement's amplifiers were on at the unit then
    bool anyHpaOn = false;
    bool measuring = false;  // the owner had the measurement on
};

} // namespace

TEST_P(LinesDuringTheCarriersOn, WaitUntilTheCarriersAreOnAndAreAnsweredInPlace)
{
    const StartCase& c = GetParam();
    const run::Kind kind = c.vswr ? run::Kind::Vswr : run::Kind::Distance;
    startWithACable();
    const auto [start, stop] = showFaultScreen(c.vswr);
    ASSERT_TRUE(start->isVisible()) << "the measurement's screen did not show";

    QTcpSocket client;
    bool greeted = false;
    std::vector<Reply> replies;
    onLines(client, [&](const QByteArray& line) {
        if (!greeted) {
            greeted = line.startsWith("Welcome");
            return;
        }
        // The measurement's carriers: both amplifiers for the distance, amplifier 1 for VSWR.
        const std::array<bool, 2> on = amplifiers();
        replies.push_back({line, on[0] && (on[1] || c.vswr), on[0] || on[1], run::owner().runOf(kind)});
    });
    client.connectToHost(QHostAddress::LocalHost, port);
    for (QElapsedTimer t; !greeted && (!t.isValid() || t.elapsed() < 30000);) {
        if (!t.isValid())
            t.start();
        clk::advance(50);
    }
    ASSERT_TRUE(greeted) << "the client was not greeted";

    unit.setReplyDelayMs(500);
    const std::size_t from = unit.log().size();
    bool sent = false;
    // On the program's clock: it fires in the measurement's first wait, after path 1's on frame.
    PTimer watch;
    watch.onTimer = [&] {
        if (sent || !came(0x05, 1, 0, from))
            return;
        sent = true;
        EXPECT_FALSE(came(0x02, 1, 1, from)) << "the lines were sent after the first HPA-on frame";
        QByteArray bytes;
        for (const QByteArray& line : c.lines)
            bytes += line + "\r\n";
        client.write(bytes);
        client.flush();
        if (c.stop)
            click(stop);
    };
    watch.setInterval(10);
    // From the event loop, as a touch comes: the measurement runs inside the click.
    QTimer::singleShot(0, start, [start] { click(start); });

    QElapsedTimer t;
    t.start();
    while ((replies.size() < std::size_t(c.lines.size()) || run::owner().runOn()) && t.elapsed() < 180000) {
        clk::advance(50);
        // The replies are in: the rest of the measurement need not wait for the unit.
        if (replies.size() == std::size_t(c.lines.size()))
            unit.setReplyDelayMs(0);
    }
    watch.setEnabled(false);
    settle(1);

    ASSERT_TRUE(sent) << "the measurement sent no path-on frame";
    ASSERT_EQ(replies.size(), std::size_t(c.lines.size())) << "not every line was answered";
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE(c.lines[i].toStdString());
        const Reply& r = replies[std::size_t(i)];
        if (c.replies[i].isEmpty()) {
            EXPECT_TRUE(r.line.endsWith("S/N:12345678")) << r.line.toStdString();
        } else {
            EXPECT_EQ(r.line, c.replies[i]);
        }
        if (c.stop) {
            EXPECT_FALSE(r.anyHpaOn) << "answered before the stopped measurement switched its carriers off";
            EXPECT_FALSE(r.measuring) << "answered before the stopped measurement was over";
        } else {
            EXPECT_TRUE(r.carriersOn) << "answered before the measurement's carriers were on";
            EXPECT_TRUE(r.measuring) << "answered after the measurement";
        }
    }
    EXPECT_FALSE(run::owner().runOn());
    EXPECT_EQ(run::owner().state(), run::State::Idle);
    EXPECT_EQ(amplifiers(), (std::array<bool, 2>{false, false})) << "an amplifier still on at the end";
}

INSTANTIATE_TEST_SUITE_P(Screens, LinesDuringTheCarriersOn,
                         ::testing::Values(StartCase{"Distance", false, false, kLines, kWhileOn},
                                           StartCase{"Vswr", true, false, kLines, kWhileOn},
                                           StartCase{"DistanceStopped", false, true, kStopLines, kAfterStop},
                                           StartCase{"VswrStopped", true, true, kStopLines, kAfterStop}),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.what); });
