// The server over loopback with the fake target: one client at a time, the greeting, a client
// leaving at any point of a measurement, and a fresh start for the next client.
#include "RemoteFixture.h"
#include "core/state/RunOwner.h"
#include "platform/Clock.h"
#include "remote/RemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace remotetest {
namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs the event loop until `done` holds or `ms` passed; true when it held. The bound is only
// reached when the awaited event never comes, so it is wide enough for a loaded machine.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

const QByteArray kGreeting = "Connection Complete.\r\nWelcome DOV Irederev.\r\n";

class LoopbackTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        G.Remote_Mode = 0;
        server = std::make_unique<remote::RemoteServer>(t);
        t.finishRfOn = [this] { server->dispatcher().Finish_RF_On(); };
        server->setPort(freePort());
        ASSERT_TRUE(server->listen());
    }
    void TearDown() override
    {
        server.reset();
        RemoteFixture::TearDown();
    }

    // A client connected and greeted; its received bytes collect in `in`.
    std::unique_ptr<QTcpSocket> connectClient(QByteArray& in)
    {
        auto c = std::make_unique<QTcpSocket>();
        QTcpSocket* raw = c.get();
        QObject::connect(raw, &QTcpSocket::readyRead, raw, [raw, &in] { in += raw->readAll(); });
        c->connectToHost(QHostAddress::LocalHost, server->port());
        EXPECT_TRUE(waitFor([&] { return in.size() >= kGreeting.size(); })) << "greeting";
        return c;
    }

    std::unique_ptr<remote::RemoteServer> server;
};

TEST_F(LoopbackTest, OneClientIsServedASecondIsRefused)
{
    QByteArray in;
    auto first = connectClient(in);
    EXPECT_EQ(in, kGreeting);
    EXPECT_EQ(G.Remote_Mode, 1);
    EXPECT_EQ(t.calls.join("; "), "display 1");
    EXPECT_FALSE(server->isListening());

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, server->port());
    const bool refused = waitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_TRUE(refused) << "nothing listens while a client is held";

    in.clear();
    first->write("get bw\r\n");
    EXPECT_TRUE(waitFor([&] { return in == "2\r\n"; }));
}

struct DropCase {
    const char* name;
    const char* script;      // sent before the drop
    bool finishOnStart;      // the RF-on sequence completes
    int modeIndex;
    const char* before;      // what the client had received (after the greeting)
    bool rfAtDrop;
};

class LoopbackDrop : public LoopbackTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(LoopbackDrop, EndsRemoteControlAndTheNextClientStartsClean)
{
    const DropCase& c = GetParam();
    t.loopingRun = true;
    t.runLimitMs = 20000;
    t.finishOnStart = c.finishOnStart;
    t.modeIndex = c.modeIndex;
    QByteArray in;
    auto client = connectClient(in);
    in.clear();
    // The client leaves at the point, from inside the run when one runs.
    QElapsedTimer sinceDrop;
    auto dropAtPoint = [&] {
        if (!sinceDrop.isValid() && in == c.before && t.rf == c.rfAtDrop) {
            client->abort();
            sinceDrop.start();
        }
    };
    t.duringRun = dropAtPoint;
    client->write(c.script);
    EXPECT_TRUE(waitFor([&] {
        dropAtPoint();
        return sinceDrop.isValid();
    })) << c.name << ": " << in.constData();
    // The run goes on for 20 s (runLimitMs) unless the drop ends it: ending well before that
    // shows the drop ended it, however slow the machine.
    EXPECT_TRUE(waitFor([&] { return server->isListening() && G.Remote_Mode == 0 && !t.rf; }, 15000))
        << c.name;
    EXPECT_LT(sinceDrop.elapsed(), 15000);
    client.reset();
    // The run unwinds.
    EXPECT_TRUE(waitFor([&] { return !t.rf && !run::programChangeHeld() && t.calls.contains("display 0"); }));
    EXPECT_FALSE(t.rf);
    EXPECT_FALSE(run::programChangeHeld());
    EXPECT_TRUE(t.calls.contains("display 0")) << c.name;

    QByteArray next;
    auto again = connectClient(next);
    server->dispatcher().Timer_rf_on();
    again->write("*IDN?\r\n");
    EXPECT_TRUE(waitFor([&] { return next.endsWith("S/N:12345678\r\n"); }));
    EXPECT_EQ(next, kGreeting + "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n")
        << c.name << ": no stale reply";
}

const DropCase kDrops[] = {
    {"before RF on", "", true, 0, "", false},
    {"half a line", "SET RF O", true, 0, "", false},
    {"in the RF-on sequence", "SET RF ON\r\n", false, 0, "", true},
    {"in a run", "SET RF ON\r\nGET RF\r\n", true, 0, "1\r\n1\r\n", true},
    {"in a sweep cycle", "SET RF ON\r\nGET BAND\r\n", true, 2, "1\r\nL\r\n", true},
};
INSTANTIATE_TEST_SUITE_P(Points, LoopbackDrop, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::to_string(info.index); });

// With RF on, the program handles events once after each exchange with the unit, and handles
// none during it. A line that came in meanwhile is run and answered in that one pass, not after
// the next exchange.
TEST_F(LoopbackTest, ALineThatCameDuringAnExchangeIsAnsweredInThePassAfterIt)
{
    QByteArray in;
    auto client = connectClient(in);
    in.clear();
    client->write("*IDN?\r\n");
    ASSERT_TRUE(client->waitForBytesWritten(5000));  // in the program's socket, not yet read
    clk::Do_Events();
    // Only the client's socket is waited on here: the reply is there or the pass did not send it.
    ASSERT_TRUE(client->waitForReadyRead(5000)) << "no reply after one pass";
    EXPECT_EQ(in, "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n");
}

TEST_F(LoopbackTest, TheLostClientPollNeverReentersItself)
{
    QByteArray in;
    auto client = connectClient(in);
    t.rf = true;
    t.calls.clear();
    // The RF-off sequence processes events, and the poll comes round again inside it.
    t.duringRfOff = [this] {
        server->pollLostClient();
        QCoreApplication::processEvents();
    };
    client->abort();
    EXPECT_TRUE(waitFor([&] { return server->isListening() && G.Remote_Mode == 0; }));
    EXPECT_EQ(t.calls.join("; "), "rfoff token 1; display 0");
}

TEST_F(LoopbackTest, AnAgingRunOutlivesTheClient)
{
    QByteArray in;
    auto client = connectClient(in);
    t.rf = true;
    t.aging = true;
    client->abort();
    EXPECT_TRUE(waitFor([&] { return server->isListening() && G.Remote_Mode == 0; }));
    EXPECT_TRUE(t.rf);
}

} // namespace
} // namespace remotetest
