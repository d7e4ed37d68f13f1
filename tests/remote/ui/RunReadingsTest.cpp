// What the remote replies read while a measurement runs, and what a SET of a carrier answers,
// on the real screens against the simulated unit: replies polled without pause during a run
// list every order the run measures, however the poll falls on the steps; and on a unit whose
// band is not the configuration file's, a SET F1/F2 answers "1" only for a value the screen
// took, the edits' limits being the band's the program runs on.
#include "remote/ui/OwnDispatcher.h"
#include "ProgramProcess.h"
#include "common/ProgramFixture.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "engine/LogRows.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "remote/Dispatcher.h"
#include "remote/RemoteServer.h"
#include "remote/ui/FormTarget.h"
#include "remote/ui/RemoteHooks.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"


namespace {

class RunReadingsTest : public ProgramFixture<> {
protected:
    RunReadingsTest() : ProgramFixture(3) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Not the default port: other programs may hold it.
        remote::server().shutdown();
        remote::server().setPort(testsupport::freePort());
        hooks().remoteListen = [] { remote::server().listen(); };
    }

    void TearDown() override
    {
        dispatcher.close();
        remote::server().shutdown();
        ProgramFixture::TearDown();
    }

    // The sandbox's KTRN.CFG with these carriers.
    void carriers(const QByteArray& f1, const QByteArray& f2)
    {
        QByteArray cfg = testsupport::readAll(box.file("KTRN.CFG"));
        cfg.replace("Current Carrier1 Frequency :  2140.5 ", "Current Carrier1 Frequency :  " + f1 + " ");
        cfg.replace("Current Carrier2 Frequency :  2165 ", "Current Carrier2 Frequency :  " + f2 + " ");
        testsupport::writeAll(box.file("KTRN.CFG"), cfg);
    }

    // The program started, the client's commands going through a dispatcher of their own, as the
    // server's session runs them; the replies reach `onBytes`.
    void start()
    {
        frmMDI::Start();
        settle(5);
        G.Remote_Mode = 1;
        remotetest::hearTheOwner(dispatcher);
        dispatcher.open([this](const QByteArray& b) {
            out += b;
            if (onBytes)
                onBytes();
        });
    }

    // The reply to one line (the run's own lines aside).
    QByteArray send(const QByteArray& line)
    {
        out.clear();
        dispatcher.receive(line + "\r\n");
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        return out;
    }

    remote::FormTarget target;
    remote::Dispatcher dispatcher{target};
    QByteArray out;
    std::function<void()> onBytes;
};

// The orders a reply lists: IMA "level,order,frequency," per order; MIN and MAX
// "order, level" pairs joined by ", ".
QList<int> ordersOf(const QByteArray& command, const QByteArray& reply)
{
    QList<int> orders;
    if (command == "GET IMA") {
        const QList<QByteArray> f = reply.split(',');
        for (qsizetype i = 1; i + 1 < f.size(); i += 3)
            orders << f[i].toInt();
    } else {
        const QList<QByteArray> f = reply.split(',');
        for (qsizetype i = 0; i < f.size(); i += 2)
            orders << f[i].trimmed().toInt();
    }
    return orders;
}

struct PollCase {
    const char* name;
    const char* mode;  // SET MODE argument: 0 frequency, 1 time
    int replyDelayMs;  // the unit's reply delay: at once, or at the line's pace
};

class RunReadingsPoll : public RunReadingsTest, public ::testing::WithParamInterface<PollCase> {};

// F1 2110 and F2 2170 put IM 3, 5 and 7 in the receive band; the order list is ALL. The client
// sends its next GET the moment a reply is in, so its commands are answered in every event pass
// of the steps, the passes inside a step's drawing included; each reply lists the three orders.
TEST_P(RunReadingsPoll, EveryReplyDuringARunListsEveryOrder)
{
    const PollCase& c = GetParam();
    SCOPED_TRACE(c.name);
    carriers("2110", "2170");
    unit.setReplyDelayMs(c.replyDelayMs);
    start();
    ASSERT_EQ(send("SET SCREEN 1"), "1\r\n");
    ASSERT_EQ(send(QByteArray("SET MODE ") + c.mode), "1\r\n");
    ASSERT_EQ(send("SET LORDER 0"), "1\r\n");
    ASSERT_EQ(send("GET LORDER"), "ALL\r\n");
    ASSERT_EQ(ordersOf("GET MAX", send("GET MAX").chopped(2)), (QList<int>{3, 5, 7})) << "three orders in band";

    static const QByteArray kPolls[] = {"GET IMA", "GET MAX", "GET MIN"};
    constexpr int kPollCount = 450;
    QList<std::pair<QByteArray, QByteArray>> replies;  // command, reply
    int sent = 0;
    bool running = false, stopping = false, done = false;
    auto next = [&] {
        if (sent == kPollCount) {
            stopping = true;
            dispatcher.receive("SET RF OFF\r\n");
            return;
        }
        dispatcher.receive(kPolls[sent++ % 3] + "\r\n");
    };
    onBytes = [&] {
        qsizetype end = 0;
        while ((end = out.indexOf("\r\n")) >= 0) {
            const QByteArray line = out.left(end);
            out.remove(0, end + 2);
            if (!running) {
                running = line == "1";  // the carriers are on
            } else if (stopping) {
                done = line == "1";     // the run's closing reply
                continue;
            } else {
                replies.append({kPolls[(sent - 1) % 3], line});
            }
            if (running && !stopping)
                next();
        }
    };
    // A run that never hears its RF OFF ends after ten minutes of program time.
    PTimer watchdog;
    watchdog.setInterval(600000);
    watchdog.onTimer = [] { run::owner().stop(run::Why::RunEnd); };
    watchdog.setEnabled(true);
    out.clear();
    dispatcher.receive("SET RF ON\r\n");
    for (int i = 0; i < 2000 && !done; ++i) {
        QCoreApplication::processEvents();
        clk::advance(50);
    }
    onBytes = nullptr;
    ASSERT_TRUE(done) << "the run did not end: " << G.Remote_Msg.toStdString();
    ASSERT_EQ(replies.size(), kPollCount);
    ASSERT_TRUE(G.Log_Rows);
    EXPECT_GE(G.Log_Rows->size(), 30) << "the polls spread over many steps";

    int short_ = 0;
    QByteArray first;
    for (const auto& [command, reply] : replies) {
        if (ordersOf(command, reply) != QList<int>{3, 5, 7}) {
            if (first.isEmpty())
                first = command + " -> " + reply;
            ++short_;
        }
    }
    EXPECT_EQ(short_, 0) << "of " << kPollCount << " replies; the first: " << first.constData();
}

const PollCase kPollCases[] = {
    {"frequency mode, the unit answering at once", "0", 0},
    {"frequency mode, the unit answering 2 ms late", "0", 2},
    {"time mode, the unit answering at once", "1", 0},
    {"time mode, the unit answering 2 ms late", "1", 2},
};
INSTANTIATE_TEST_SUITE_P(Runs, RunReadingsPoll, ::testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::to_string(info.index); });

// The same as a whole: the program as a process against rfunit-sim on a pseudo-terminal, a
// client on its remote port polling as fast as the replies come, the unit answering at once or
// at the line's pace. Where the polls fall on the steps is the machine's timing here; the run's
// hundreds of replies meet the steps' drawing passes many times over.
class RunReadingsProcess : public ::testing::TestWithParam<int> {};

TEST_P(RunReadingsProcess, EveryReplyDuringARunListsEveryOrder)
{
    const int delayMs = GetParam();
    SCOPED_TRACE(testing::Message() << "reply delay " << delayMs << " ms");
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    run.config("ktrn_wcdma.cfg",
               {{"Current Carrier1 Frequency :  2140.5 ", "Current Carrier1 Frequency :  2110 "},
                {"Current Carrier2 Frequency :  2165 ", "Current Carrier2 Frequency :  2170 "}});
    run.unitSettings = {"--band", "0", "--delay-ms", QString::number(delayMs)};
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    ASSERT_EQ(run.query("SET SCREEN 1"), "1");
    ASSERT_EQ(run.query("SET MODE 0"), "1");
    ASSERT_EQ(run.query("SET LORDER 0"), "1");
    ASSERT_EQ(run.query("SET RF ON"), "1");

    static const QByteArray kPolls[] = {"GET IMA", "GET MAX", "GET MIN"};
    constexpr int kPollCount = 450;
    int short_ = 0, answered = 0;
    QByteArray first;
    for (int i = 0; i < kPollCount; ++i) {
        const QByteArray& command = kPolls[i % 3];
        const QByteArray reply = run.query(command);
        if (reply.isEmpty())
            break;
        ++answered;
        if (ordersOf(command, reply) != QList<int>{3, 5, 7}) {
            if (first.isEmpty())
                first = command + " -> " + reply;
            ++short_;
        }
    }
    EXPECT_EQ(run.query("SET RF OFF"), "1");
    EXPECT_EQ(run.query("GET RF"), "0");
    ASSERT_EQ(answered, kPollCount);
    EXPECT_EQ(short_, 0) << "of " << kPollCount << " replies; the first: " << first.constData();
}

INSTANTIATE_TEST_SUITE_P(Delays, RunReadingsProcess, ::testing::Values(0, 2));

// The file is for WCDMA (carriers 2110 and 2170), the unit reports band 36: the program runs on
// AWS/PCS without a restart. Its carrier edits take that band's limits (the file's 2170 MHz comes
// down to 2155), so a value inside them is taken; a value in the gap between its two transmit
// bands the screen refuses, and the SET says so with its own failure text.
TEST_F(RunReadingsTest, ASetOfACarrierAnswersWhatTheScreenTook)
{
    carriers("2110", "2170");
    unit.setBandCode(36);
    start();
    ASSERT_EQ(G.Eqp_Band, "AWS/PCS");
    frmParameter* par = forms::frmParameter_();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(par->CWeditfreq(i).Minimum(), G.Tx_Start[i]);
        EXPECT_EQ(par->CWeditfreq(i).Maximum(), G.Tx2_Stop[i]);
        EXPECT_EQ(forms::frmswppara_()->CWeditswpfreq(i).Minimum(), G.Tx_Start[i]);
        EXPECT_EQ(forms::frmswppara_()->CWeditswpfreq(i).Maximum(), G.Tx_Stop[i]);
    }

    struct Step {
        const char* line;
        const char* reply;
        const char* f1;
        const char* f2;
        const char* err;  // GET ERR afterwards
    };
    // Every value taken leaves IM 3 in a receive band (1715, 1740, 1860 MHz): the screen
    // searches nothing. 2000 MHz lies in the gap between the two transmit bands.
    const Step steps[] = {
        {"SET F1 1935", "1", "1935", "2155", "prev"},
        {"SET F2 2130", "1", "1935", "2130", "prev"},
        {"SET F1 1995", "1", "1995", "2130", "prev"},
        {"SET F1 2000", "0", "1995", "2130", "F1 Value is Out of Range."},
        {"SET F1 1929", "0", "1995", "2130", "F1 Value is Out of Range."},
        {"SET F2 2156", "0", "1995", "2130", "F2 Value is Out of Range."},
    };
    G.Remote_Err = "prev";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(send(s.line), QByteArray(s.reply) + "\r\n");
        EXPECT_EQ(send("GET F1"), QByteArray(s.f1) + "\r\n");
        EXPECT_EQ(send("GET F2"), QByteArray(s.f2) + "\r\n");
        EXPECT_EQ(send("GET ERR"), QByteArray(s.err) + "\r\n");
    }
    // The screen's own refusal of the gap is the client's message.
    EXPECT_EQ(send("GET MSG"), "Out of range the frequency band.\r\n");
}

} // namespace
