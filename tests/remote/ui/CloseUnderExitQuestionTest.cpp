// The exit question "Close KTRN Rudodiru ?" open on the main field screen while a remote client
// connects and switches RF on: the run runs inside the question's wait. YES (a click on the real
// dialog's button), or SIGTERM, then ends that run with every off frame and ends the program
// within the close's bound, KTRN.CFG saved.
#include "RemoteProgramFixture.h"
#include "common/AwaitedRun.h"
#include "common/OffAtDialog.h"
#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/ui/frmmsg.h"
#include "core/util/SignalCloser.h"
#include "platform/TextFile.h"
#include "platform/ui/controls/CWButton.h"
#include "remote/RemoteServer.h"
#include "remote/ui/RemoteHooks.h"
#include "screens/ui/frmMainTop.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

const QString kAlert = "ALERT! RF Signal is ON, Automatically Turn OFF and Program will be CLOSED.";

// How the close comes while the run is on: YES clicked on the question, or SIGTERM.
struct CloseCase {
    const char* what;
    bool byTerm;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.what; }

class CloseWithRfOnUnderTheExitQuestion : public RemoteProgramFixture,
                                          public ::testing::WithParamInterface<CloseCase> {
protected:
    CloseWithRfOnUnderTheExitQuestion() : RemoteProgramFixture(5) {}

    void SetUp() override
    {
        RemoteProgramFixture::SetUp();
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            exitAt = clk::elapsedMs();
            framesAtExit = unit.log().size();
            const RfUnitSim::State s = unit.state();
            hpaOnAtExit = s.hpaOn[1] || s.hpaOn[2];
        });
        frmMDI::Start();
        settle(5);
    }

    // EXIT on the main field screen; while the question waits, a client connects, shows the main
    // field screen and switches RF on. Once the run has measured for two seconds `act` runs, inside
    // the run. A client whose run goes on a minute after that switches RF off itself (only a
    // program that does not end the run gets there). Returns when the EXIT press is over.
    void exitWithRemoteRunUnderTheQuestion(const std::function<void()>& act)
    {
        QPointer<frmmsg> question;
        QTcpSocket client;
        QByteArray in;
        int step = 0;
        PTimer actTimer, offTimer;
        actTimer.setEnabled(false);
        actTimer.setInterval(2000);
        actTimer.onTimer = [&] {
            actTimer.setEnabled(false);
            actAt = clk::elapsedMs();
            framesAtAct = unit.log().size();
            offTimer.setEnabled(true);
            act();
        };
        offTimer.setEnabled(false);
        offTimer.setInterval(60000);
        offTimer.onTimer = [&] {
            offTimer.setEnabled(false);
            client.write("SET RF OFF\r\n");
        };
        QObject::connect(&client, &QTcpSocket::readyRead, [&] {
            in += client.readAll();
            if (step == 0 && in.endsWith("Welcome DOV Irederev.\r\n")) {
                in.clear();
                step = 1;
                client.write("SET SCR 0\r\n");
            } else if (step == 1 && in == "1\r\n") {
                in.clear();
                step = 2;
                client.write("SET RF ON\r\n");
            } else if (step == 2 && in == "1\r\n") {
                // The carriers are on and the run measures.
                in.clear();
                step = 3;
                actTimer.setEnabled(true);
            }
        });
        // The question waits for a click on its own buttons.
        dialogs::clearResponder();
        QTimer::singleShot(0, &client, [&] {
            ASSERT_TRUE(forms::loaded<frmmsg>());
            question = forms::get<frmmsg>();
            ASSERT_TRUE(question->isOpen());
            EXPECT_EQ(question->lbl_msgvalue->text(), "Close KTRN Rudodiru ?");
            // Any later message is answered as the operator would.
            box.responder.install();
            client.connectToHost(QHostAddress::LocalHost, port);
        });
        // Should the client never get its run going, the question is answered NO in the end.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            if (question && question->isOpen() && actAt < 0) {
                ADD_FAILURE() << "the remote run did not start under the question (step " << step << ")";
                click(question->cmb_no);
            }
        });
        rescue.start(120000);
        // A question still open once the program has ended (nobody answers it during a close by
        // a signal) is closed with NO: the real program has ended by then.
        QTimer afterEnd;
        QObject::connect(&afterEnd, &QTimer::timeout, [&] {
            if (!exitCodes.empty() && question && question->isOpen())
                click(question->cmb_no);
        });
        afterEnd.start(50);
        click(&forms::get<frmMainTop>()->CWbtnselect(3));  // EXIT
        // YES's close goes on from the event loop once the question has gone.
        EXPECT_TRUE(testsupport::untilProgramEnds(exitCodes));
        EXPECT_GE(actAt, 0) << "the run did not get to measure";
        remote::server().shutdown();
    }

    QString savedStatus() const
    {
        const auto lines = textfile::readLines(config::filePath());
        return lines && !lines->isEmpty() ? config::valueOf(lines->at(0)).trimmed() : QString();
    }

    qint64 actAt = -1;
    std::size_t framesAtAct = 0;
    qint64 exitAt = -1;
    std::size_t framesAtExit = 0;
    bool hpaOnAtExit = true;
};

} // namespace

// YES with the remote run on: the alert (held for the client), RF off through the main field
// screen's RF switch with every off frame, both HPA-off pairs, KTRN.CFG saved with status 3 and
// the end, all within the close's bound (its 8 s reply deadline and the pairs). SIGTERM the same,
// without the alert (nobody attends a signal's close) and without waiting for the question.
TEST_P(CloseWithRfOnUnderTheExitQuestion, EndsTheRemoteRunSavesAndEnds)
{
    const bool byTerm = GetParam().byTerm;
    const std::unique_ptr<SignalCloser> closer(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    ASSERT_TRUE(closer);
    QFile::remove(config::filePath());  // what is there after the close is the save
    exitWithRemoteRunUnderTheQuestion([byTerm] {
        if (byTerm) {
            ::raise(SIGTERM);
            return;
        }
        frmmsg* question = forms::get<frmmsg>();
        ASSERT_TRUE(question->isOpen());
        click(question->cmb_yes);
    });
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_LE(exitAt - actAt, 15000) << "the program ended only when the client switched RF off";
    EXPECT_FALSE(hpaOnAtExit);
    const auto offs = testsupport::hpaOffFrames(unit, framesAtAct);
    ASSERT_GE(offs.size(), 4u);
    EXPECT_EQ(std::vector(offs.end() - 4, offs.end()), testsupport::kBothHpasOff);
    // The off frames went out before the end, not after it.
    EXPECT_EQ(testsupport::hpaOffFrames(unit, framesAtExit).size(), 0u);
    EXPECT_EQ(G.Remote_Msg == kAlert, !byTerm) << G.Remote_Msg.toStdString();
    EXPECT_EQ(savedStatus(), "3");
    EXPECT_EQ(G.Rf_On, 0);
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseWithRfOnUnderTheExitQuestion,
                         ::testing::Values(CloseCase{"Yes", false}, CloseCase{"Term", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.what); });
