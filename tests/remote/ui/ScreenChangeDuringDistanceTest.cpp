// A distance-to-PIM measurement started on its screen by the operator's clicks; a client connects
// and the unit now reports another band (GSM). The client's screen changes during the measurement
// are refused ("0", the reason in GET ERR): the main field screen's activation would ask the unit
// its band under the running carriers. The measurement goes on to its result; after it the
// client's SET SCR 0 is taken, its band check finds GSM and the program starts again on it, and
// no amplifier comes on the old band's carriers.
#include "RemoteProgramFixture.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "faultloc/ui/frmDist.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbLabel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

namespace {

class ScreenChangeDuringDistance : public RemoteProgramFixture {
protected:
    ScreenChangeDuringDistance() : RemoteProgramFixture(17) {}

    void SetUp() override
    {
        RemoteProgramFixture::SetUp();
        startWithACable();
    }

    // The first frame of `command` (with HPA-on data 1 for 0x02) from `from` on; the log's size
    // when none.
    std::size_t firstFrame(int command, int data, std::size_t from) const
    {
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == command && (data < 0 || b[5] == data))
                return i;
        }
        return log.size();
    }
};

struct Reply {
    QByteArray line;
    bool measuring = false;  // the distance measurement was on when the reply came
};

} // namespace

TEST_F(ScreenChangeDuringDistance, IsRefusedAndTheBandChangeRestartsAfterTheMeasurement)
{
    // The screen shown as the main field screen's button and the Tool menu show it.
    hook::call(hooks().showDistance);
    settle(1);
    QPointer<frmDist> dist = forms::get<frmDist>();
    ASSERT_TRUE(dist->isVisible()) << "the distance screen did not show";
    // From the event loop, as a touch comes: the measurement runs inside the click.
    QTimer::singleShot(0, dist, [dist] { click(dist->CWBtstart); });

    enum class Step { Starting, Greeting, Changes, Measuring, After, Restarting } step = Step::Starting;
    const QList<QByteArray> changes{"SET SCR 0", "GET ERR", "SET SCR 1", "GET ERR"};
    std::vector<Reply> replies;  // to the changes, then to the SET SCR 0 after the measurement
    QString delayShown;          // the measurement's delay read-out at its end
    std::size_t endFrames = 0;   // the unit's log at the measurement's end
    QTcpSocket client;
    auto send = [&](const QByteArray& line) { client.write(line + "\r\n"); };

    onLines(client, [&](const QByteArray& line) {
        if (step == Step::Greeting && line.startsWith("Welcome")) {
            unit.setBandCode(3);  // GSM
            step = Step::Changes;
            send(changes[0]);
        } else if (step == Step::Changes || step == Step::After) {
            replies.push_back({line, run::owner().runOf(run::Kind::Distance)});
            if (step == Step::After)
                step = Step::Restarting;
            else if (replies.size() < std::size_t(changes.size()))
                send(changes[qsizetype(replies.size())]);
            else
                step = Step::Measuring;
        }
    });
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (step == Step::Starting) {
            const RfUnitSim::State s = unit.state();
            if (s.hpaOn[1] && s.hpaOn[2]) {
                step = Step::Greeting;
                client.connectToHost(QHostAddress::LocalHost, port);
                // The measurement waits in this pass of its own until the client's changes are
                // answered, as on a machine slower than the client: it cannot end first.
                QElapsedTimer held;
                held.start();
                while (step != Step::Measuring && held.elapsed() < 60000)
                    passEvents();
            }
        } else if (step == Step::Measuring && !run::owner().runOn()) {
            delayShown = dist ? dist->lbl_delay->Caption() : QString();
            endFrames = unit.log().size();
            step = Step::After;
            send("SET SCR 0");
        }
    });
    watch.start();

    // Until the restarted program has asked the unit its band (or nothing more comes about).
    auto restarted = [&] { return step == Step::Restarting && firstFrame(0x00, -1, endFrames) < unit.log().size(); };
    QElapsedTimer t;
    t.start();
    while (!restarted() && t.elapsed() < 180000)
        clk::advance(50);
    settle(3);

    ASSERT_EQ(replies.size(), std::size_t(changes.size() + (step == Step::Restarting ? 1 : 0)))
        << "the client's commands were not all answered";
    for (std::size_t i = 0; i < std::size_t(changes.size()); ++i) {
        SCOPED_TRACE(changes[qsizetype(i)].toStdString());
        EXPECT_TRUE(replies[i].measuring) << "answered after the measurement";
    }
    EXPECT_EQ(replies[0].line, "0") << "SET SCR 0 during the measurement";
    EXPECT_EQ(replies[1].line, "RF Signal is not Off State.");
    EXPECT_EQ(replies[2].line, "0") << "SET SCR 1 during the measurement";
    EXPECT_EQ(replies[3].line, "RF Signal is not Off State.");
    EXPECT_NE(delayShown, "-") << "the measurement did not reach its result";
    ASSERT_EQ(step, Step::Restarting) << "the measurement did not end";
    EXPECT_EQ(replies.back().line, "1") << "SET SCR 0 after the measurement";
    EXPECT_FALSE(replies.back().measuring);
    ASSERT_TRUE(restarted()) << "no restart onto the unit's band";
    EXPECT_EQ(vb::Trim(G.Eqp_Band), vb::Trim(G.Unit_Band)) << "the program runs on the unit's band";
    EXPECT_EQ(firstFrame(0x02, 1, endFrames), unit.log().size()) << "an amplifier came on after the measurement";
    const RfUnitSim::State s = unit.state();
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]);
}
