// A client that connects the moment the program's port opens, on the user's road (the real
// program and the simulated unit as processes): it is served once the start-up is over, so its
// first commands meet a program that knows the unit's band, has sent the idle state and has
// done any restart the start-up decided.
#include "core/ui/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// Connects as soon as the port takes a connection (tried every 10 ms from the program's start)
// and reads the greeting; false when none came.
bool connectAtOnce(QTcpSocket& socket, quint16 port)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(1000))
            break;
        socket.abort();
        QThread::msleep(10);
    }
    if (socket.state() != QAbstractSocket::ConnectedState)
        return false;
    QByteArray greeting;
    while (greeting.count('\n') < 2 && socket.waitForReadyRead(60000))
        greeting += socket.readAll();
    return greeting == "Connection Complete.\r\nWelcome DOV Irederev.\r\n";
}

QByteArray command(QTcpSocket& socket, const QByteArray& line)
{
    socket.write(line + "\r\n");
    socket.waitForBytesWritten(1000);
    QElapsedTimer t;
    t.start();
    while (!socket.canReadLine() && t.elapsed() < 30000)
        socket.waitForReadyRead(100);
    return socket.readLine().trimmed();
}

// Waits until the unit's frame log has both amplifiers as `on` says (it logs a frame a moment
// after the program's reply may have come).
bool amplifiers(ProgramRun& run, bool on)
{
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 10000;) {
        if (!t.isValid())
            t.start();
        if (run.hpaOn() == std::array<bool, 2>{on, on})
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The program in a folder of its own with a good KTRN.CFG, against a unit of the band given, and
// its client connected the moment the port took a connection.
struct EarlyStart {
    QTemporaryDir dir;
    ProgramRun run{dir.path()};
    QTcpSocket client;

    // False when the program did not start or no greeting came.
    bool begin(const QString& band)
    {
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        run.unitSettings = {"--band", band};
        const quint16 port = freePort();
        return run.launch(port) && connectAtOnce(client, port);
    }
    // The program closed by its signal, as it ends.
    void end()
    {
        run.signal(SIGTERM);
        ASSERT_TRUE(run.pim.waitForFinished(30000));
        EXPECT_EQ(run.pim.exitCode(), 0);
    }
};

} // namespace

// At each of three starts: SET RF ON sent right after the greeting switches RF on ("1"), and RF
// goes off again at SET RF OFF.
TEST(EarlyClientRoad, RfOnRightAfterTheGreetingComesOnAtEveryStart)
{
    ASSERT_TRUE(programsBuilt());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        EarlyStart start;
        ASSERT_TRUE(start.begin("0")) << "no start or no greeting";
        QTcpSocket& client = start.client;
        const QByteArray on = command(client, "SET RF ON");
        if (on != "1") {
            ADD_FAILURE() << "SET RF ON answered " << on.toStdString() << ", GET ERR "
                          << command(client, "GET ERR").toStdString() << ", GET MSG "
                          << command(client, "GET MSG").toStdString();
        }
        EXPECT_TRUE(amplifiers(start.run, true));
        EXPECT_EQ(command(client, "SET RF OFF"), "1");
        EXPECT_TRUE(amplifiers(start.run, false));
        start.end();
    }
}

// KTRN.CFG names WCDMA, the unit reports PCS1900: the client's first commands meet the program
// on the unit's band, so a WCDMA carrier is refused with PCS1900's range, not taken on the band
// of the file and carried into the program's run on the unit's.
TEST(EarlyClientRoad, AUnitOfAnotherBandIsTheProgramsBandAtTheFirstCommand)
{
    ASSERT_TRUE(programsBuilt());
    EarlyStart start;
    ASSERT_TRUE(start.begin("2")) << "no start or no greeting";
    QTcpSocket& client = start.client;
    EXPECT_EQ(command(client, "GET INFO"), "10.2Inch, V2.2.3, PCS1900");
    EXPECT_EQ(command(client, "SET F1 2110"), "0");
    EXPECT_EQ(command(client, "GET ERR"), "F1 Value is Out of Range.");
    start.end();
}
