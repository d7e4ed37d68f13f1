// The command stream of one client without a socket: lines cut at CR LF only, queued and run one
// at a time from the event loop, the RF run answering the client's commands inside it, and
// nothing owed to a client that has gone reaching the next.
#include "RemoteFixture.h"
#include "remote/Dispatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace remotetest {
namespace {

class DispatcherTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        out.clear();
        d = std::make_unique<remote::Dispatcher>(t);
        t.finishRfOn = [this] { d->Finish_RF_On(); };
        t.runEnded = [this] {
            d->Finish_RF_Off();
            d->rfRunOver();
        };
        d->open([this](const QByteArray& b) { out += b; });
    }
    void TearDown() override
    {
        d.reset();
        RemoteFixture::TearDown();
    }
    // Runs the event loop until the dispatcher is idle (or `ms` passed: only a dispatcher that
    // never gets idle waits the 30 s).
    void settle(int ms = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        do
            QCoreApplication::processEvents();
        while (!d->idle() && timer.elapsed() < ms);
        QCoreApplication::processEvents();
    }
    // Runs the event loop until `done` holds (bounded against a hang only); true when it held.
    bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    std::unique_ptr<remote::Dispatcher> d;
    QByteArray out;
};

TEST_F(DispatcherTest, AScriptCutAtAnyByteRepliesAsSentWhole)
{
    const QByteArray script = "*IDN?\r\nSET F1 2120\r\n\r\nget f1\r\nSET BW 10\r\nGET ERR\r\n"
                              "A\rB\nC\r\nGET LOG LOW\r\nSET P1 44\r\nGET STA\r\n";
    d->receive(script);
    settle();
    const QByteArray whole = out;
    ASSERT_EQ(whole, "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n1\r\n2120\r\n0\r\n"
                     "ALC Parameter Error\r\nUnknown Command.\r\nEnd of Data\r\n1\r\n"
                     "2120,2140.5,44,43,1,2,0\r\n");
    for (int cut = 1; cut < script.size(); ++cut) {
        SetUp();
        d->receive(script.left(cut));
        settle();
        d->receive(script.mid(cut));
        settle();
        EXPECT_EQ(out, whole) << "cut at " << cut;
        TearDown();
    }
}

TEST_F(DispatcherTest, AnOverlongLineGetsOneAnswerAndTheNextLineWorks)
{
    d->receive(QByteArray(4097, 'A') + "\r\nGET BW\r\n");
    d->receive(QByteArray(4096, 'B') + "\r\n");  // at the cap: an ordinary unknown line
    settle();
    EXPECT_EQ(out, "Unknown Command.\r\n2\r\nUnknown Command.\r\n");
    // Over the cap in pieces, the CR LF split across them.
    out.clear();
    for (int i = 0; i < 10; ++i)
        d->receive(QByteArray(1000, 'C'));
    d->receive("\r");
    d->receive("\nGET RF\r\n");
    settle();
    EXPECT_EQ(out, "Unknown Command.\r\n0\r\n");
}

TEST_F(DispatcherTest, TheRfRunAnswersTheClientsCommandsInsideIt)
{
    t.loopingRun = true;
    int turnsWithRfOn = 0;
    t.duringRun = [&] { ++turnsWithRfOn; };
    d->receive("SET RF ON\r\nGET RF\r\nSET RF OFF\r\n*IDN?\r\n");
    settle();
    EXPECT_EQ(out, "1\r\n1\r\n1\r\nCorvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n")
        << "one 1 before, one after: GET RF answered 1 inside the run, SET RF OFF by the run's end";
    EXPECT_GT(turnsWithRfOn, 0);
    EXPECT_FALSE(t.rf);
}

TEST_F(DispatcherTest, OneSegmentWithRfRunAndCaptureRepliesInOrder)
{
    t.loopingRun = true;
    d->receive("SET RF ON\r\nGET RF\r\nSET RF OFF\r\nGET PNG\r\n*IDN?\r\n");
    EXPECT_TRUE(waitUntil([this] { return out.size() >= 9; }));
    settle(100);
    EXPECT_EQ(out, "1\r\n1\r\n1\r\n") << "*IDN? waits for the transfer";
    const QByteArray transfer = "00000004\x89PNG";
    d->send(transfer);
    d->captureDone();
    settle();
    EXPECT_EQ(out, "1\r\n1\r\n1\r\n" + transfer + "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n");
}

TEST_F(DispatcherTest, ACaptureThatNeverReportsBackHoldsTheStreamOnlySoLong)
{
    d->setCaptureLimitMs(50);
    QElapsedTimer held;
    held.start();
    d->receive("GET PNG\r\nGET BW\r\n");
    // The reply comes once the limit has passed, never before it (a loaded machine only makes
    // the wait longer).
    EXPECT_TRUE(waitUntil([this] { return !out.isEmpty(); }));
    EXPECT_GE(held.elapsed(), 50);
    settle();
    EXPECT_EQ(out, "2\r\n");
}

TEST_F(DispatcherTest, ACommandWaitingForTheRfSequenceHoldsTheNextOne)
{
    // The RF-on sequence fails: no first "1"; the run's end answers "0" and the next line runs.
    t.loopingRun = true;
    t.finishOnStart = false;
    t.runLimitMs = 50;
    d->receive("SET RF ON\r\nGET ERR\r\n");
    settle();
    EXPECT_EQ(out, "0\r\nRF On Failed.\r\n");
}

TEST_F(DispatcherTest, NothingOwedToAGoneClientReachesTheNextOne)
{
    t.loopingRun = true;
    QByteArray second;
    t.duringRun = [&] {
        if (d->connected() && out.startsWith("1\r\n")) {
            // The client leaves mid-run, half a line sent; the next one connects at once.
            d->receive("GET R");
            d->close();
            t.rf = false;
            d->open([&](const QByteArray& b) { second += b; });
            d->receive("F\r\n*IDN?\r\n");
        }
    };
    d->receive("SET RF ON\r\n");
    settle();
    d->Timer_rf_on();
    settle();
    EXPECT_EQ(out, "1\r\n");
    EXPECT_EQ(second, "Unknown Command.\r\nCorvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n")
        << "an empty line buffer, and no stale 1";
}

TEST_F(DispatcherTest, DeferredOnesGoToTheClientOfTheRfOnCommand)
{
    // A single sweep: the carriers on, the run's end, and 1.5 s later the timer.
    d->receive("SET RF ON\r\n");
    settle();
    EXPECT_EQ(out, "1\r\n1\r\n");
    d->Timer_rf_on();
    EXPECT_EQ(out, "1\r\n1\r\n1\r\n");
    QByteArray second;
    d->open([&](const QByteArray& b) { second += b; });
    d->Timer_rf_on();
    d->Finish_RF_On();
    EXPECT_EQ(second, "");
}

// A line whose turn is still queued when the dispatcher goes (the remote server's end) is never
// served: the turn goes with the dispatcher, and nothing of the line reaches the screens.
TEST_F(DispatcherTest, ALineWaitingForItsTurnGoesWithTheDispatcher)
{
    d->receive("SET RF ON\r\n*IDN?\r\n");
    d.reset();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.calls.isEmpty()) << t.calls.join(", ").toStdString();
    EXPECT_EQ(out, "");
}

// ---- a long log in pieces ----

class LogTransferTest : public DispatcherTest {
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        for (int i = 0; i < kRows; ++i)
            t.rowLists[0] << QString("2026-03-14,10:%1,2110.0,2170.0,43.0,43.0,3,2050.0,-120.%2,-77.0")
                                 .arg(i, 6, 10, QLatin1Char('0'))
                                 .arg(i % 100, 2, 10, QLatin1Char('0'));
        d->open([this](const QByteArray& b) {
            out += b;
            pieces << ticks;
            sizes << b.size();
            if (onPiece)
                onPiece();
        }, [this] { return backlog; });
        // Stands for the rest of the event loop: a call that runs on every pass.
        loop.setInterval(0);
        QObject::connect(&loop, &QTimer::timeout, [this] { ++ticks; });
        loop.start();
    }
    // The reply sent all at once.
    QByteArray whole() const
    {
        RecordingIo io;
        remote::runLine("GET LOG LOW", const_cast<FakeTarget&>(t), io);
        return io.out;
    }

    static constexpr int kRows = 30000;  // about 2 MB of rows
    QTimer loop;
    int ticks = 0;
    QList<int> pieces;  // the loop's pass count at each piece
    QList<qsizetype> sizes;
    qint64 backlog = 0;
    std::function<void()> onPiece;
};

TEST_F(LogTransferTest, RowsGoOutInPiecesWithTheLoopRunningBetweenThemAndTheNextCommandAfter)
{
    const QByteArray all = whole();
    ASSERT_TRUE(all.endsWith("-77.0\r\nEnd of Data\r\n"));
    d->receive("GET LOG LOW\r\nGET BW\r\n");
    settle(20000);
    EXPECT_TRUE(out == all + "2\r\n") << "bytes and order as sent at once, the next reply after";
    ASSERT_GE(pieces.size(), 3);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        EXPECT_GT(pieces[i], pieces[i - 1]) << "the loop ran before piece " << i;
    for (qsizetype n : sizes) {
        SCOPED_TRACE(testing::Message() << "piece of " << n << " bytes");
        EXPECT_LE(n, remote::Dispatcher::kPieceBytes + 256);
    }
}

TEST_F(LogTransferTest, AFullSendBufferHoldsTheRowsAndWhatElseIsOwedFollowsTheEnd)
{
    // A single sweep's run of this client: its deferred "1" comes in the middle of the rows.
    d->receive("SET RF ON\r\n");
    settle();
    ASSERT_EQ(out, "1\r\n1\r\n");
    out.clear();
    pieces.clear();
    onPiece = [this] {
        if (pieces.size() == 1) {
            backlog = remote::Dispatcher::kSendAheadBytes;
            d->Timer_rf_on();
        }
    };
    d->receive("GET LOG LOW\r\n");
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(pieces.size(), 1) << "nothing more while the send buffer is full";
    EXPECT_FALSE(d->idle());
    backlog = 0;
    d->written();
    settle(20000);
    EXPECT_TRUE(out == whole() + "1\r\n");
}

TEST_F(LogTransferTest, AClientLeavingMidTransferGetsNothingMoreAndTheNextStartsClean)
{
    QByteArray second;
    onPiece = [&] {
        if (pieces.size() == 1)
            QMetaObject::invokeMethod(qApp, [&] {
                d->close();
                d->open([&](const QByteArray& b) { second += b; });
                d->receive("GET BW\r\n");
            }, Qt::QueuedConnection);
    };
    d->receive("GET LOG LOW\r\n");
    settle();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(pieces.size(), 1);
    EXPECT_FALSE(out.contains("End of Data"));
    EXPECT_TRUE(whole().startsWith(out));
    EXPECT_EQ(second, "2\r\n");
}

} // namespace
} // namespace remotetest
