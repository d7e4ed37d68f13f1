// The server over loopback with the fake target: one client at a time, the greeting, the port
// held while a client is, a client leaving at any point of a measurement, and a fresh start for
// the next client.
#include "RemoteFixture.h"
#include "common/TestSupport.h"
#include "core/state/RunOwner.h"
#include "platform/Clock.h"
#include "remote/RemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <utility>

namespace remotetest {
namespace {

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

// The bytes the client receives collect in `in`.
void collect(QTcpSocket& client, QByteArray& in)
{
    QObject::connect(&client, &QTcpSocket::readyRead, &client, [&client, &in] { in += client.readAll(); });
}

class LoopbackTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        G.Remote_Mode = 0;
        server = std::make_unique<remote::RemoteServer>(t);
        t.finishRfOn = [this] { server->dispatcher().Finish_RF_On(); };
        t.runEnded = [this] {
            server->dispatcher().Finish_RF_Off();
            server->dispatcher().rfRunOver();
        };
        server->setPort(testsupport::freePort());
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
        collect(*c, in);
        c->connectToHost(QHostAddress::LocalHost, server->port());
        EXPECT_TRUE(waitFor([&] { return in.size() >= kGreeting.size(); })) << "greeting";
        return c;
    }

    std::unique_ptr<remote::RemoteServer> server;
};

// A second client while one is held: its connection is accepted and closed at once, with no
// greeting, and nothing about the first changes; the listener stays open throughout.
TEST_F(LoopbackTest, OneClientIsServedASecondIsTurnedAwayAtOnce)
{
    QByteArray in;
    auto first = connectClient(in);
    EXPECT_EQ(in, kGreeting);
    EXPECT_EQ(G.Remote_Mode, 1);
    EXPECT_EQ(t.calls.join("; "), "display 1");
    EXPECT_TRUE(server->isListening()) << "the port stays the program's";

    QTcpSocket second;
    bool connected = false;
    QObject::connect(&second, &QTcpSocket::connected, [&] { connected = true; });
    second.connectToHost(QHostAddress::LocalHost, server->port());
    // The server closes it itself: the end comes without any wait on the client's side.
    ASSERT_TRUE(waitFor([&] { return connected && second.state() == QAbstractSocket::UnconnectedState; }))
        << second.errorString().toStdString();
    EXPECT_EQ(second.error(), QAbstractSocket::RemoteHostClosedError) << second.errorString().toStdString();
    EXPECT_EQ(second.readAll(), "") << "no greeting";
    EXPECT_EQ(t.calls.join("; "), "display 1");
    EXPECT_EQ(G.Remote_Mode, 1);

    in.clear();
    first->write("get bw\r\n");
    EXPECT_TRUE(waitFor([&] { return in == "2\r\n"; }));
}

// While a client is held no other socket can bind the port. The client leaves with RF on and the
// next one connects at once, in the same event pass in which the server could first read the
// end: the lost client's remote control ends (RF off as the program's change, display off), and
// the new one is greeted as the first of a new session.
TEST_F(LoopbackTest, ThePortStaysHeldAndTheNextClientIsGreetedAtOnce)
{
    QByteArray in;
    auto first = connectClient(in);
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::Any, server->port())) << "another socket took the port";
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, server->port())) << "another socket took the port";
    t.rf = true;
    t.calls.clear();

    first->abort();
    QTcpSocket next;
    QByteArray nextIn;
    collect(next, nextIn);
    next.connectToHost(QHostAddress::LocalHost, server->port());
    // Connected in the kernel before the server's event loop has seen the first one's end.
    ASSERT_TRUE(next.waitForConnected(10000)) << next.errorString().toStdString();
    ASSERT_TRUE(waitFor([&] { return nextIn.size() >= kGreeting.size(); })) << nextIn.constData();
    EXPECT_EQ(nextIn, kGreeting);
    EXPECT_EQ(next.state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(t.rf);
    EXPECT_EQ(t.calls.join("; "), "rfoff; display 0; display 1");
    EXPECT_EQ(G.Remote_Mode, 1);

    nextIn.clear();
    next.write("*IDN?\r\n");
    EXPECT_TRUE(waitFor([&] { return nextIn.endsWith("\r\n"); }));
    EXPECT_EQ(nextIn, "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n");
}

// A client that comes while the lost one's remote control ends (its RF off waits in an event
// pass) waits in the listener and is greeted once that end is over, never in the middle of it.
TEST_F(LoopbackTest, AClientThatComesWhileTheLostOneEndsIsGreetedAfterTheEnd)
{
    QByteArray in;
    auto first = connectClient(in);
    t.rf = true;
    t.calls.clear();
    QTcpSocket next;
    QByteArray nextIn;
    collect(next, nextIn);
    bool connectedInEnd = false;
    bool tried = false;
    t.duringRfOff = [&] {
        if (std::exchange(tried, true))
            return;
        next.connectToHost(QHostAddress::LocalHost, server->port());
        connectedInEnd = next.waitForConnected(10000);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        t.calls << (nextIn.isEmpty() ? "none yet" : "greeted in the end");
    };
    first->abort();
    ASSERT_TRUE(waitFor([&] { return nextIn.size() >= kGreeting.size(); })) << nextIn.constData();
    EXPECT_TRUE(connectedInEnd);
    EXPECT_EQ(nextIn, kGreeting);
    EXPECT_EQ(t.calls.join("; "), "rfoff; none yet; display 0; display 1");
    EXPECT_EQ(G.Remote_Mode, 1);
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
    EXPECT_TRUE(waitFor([&] { return !t.rf && t.calls.contains("display 0"); }));
    EXPECT_FALSE(t.rf);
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
    EXPECT_EQ(t.calls.join("; "), "rfoff; display 0");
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
