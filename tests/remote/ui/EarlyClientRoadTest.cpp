// A client that connects the moment the program's port opens, on the user's road (the real
// program and the simulated unit as processes): it is served once the start-up is over, so its
// first commands meet a program that knows the unit's band, has sent the idle state and has
// done any restart the start-up decided.
#include "core/ui/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

constexpr char kGreeting[] = "Connection Complete.\r\nWelcome DOV Irederev.\r\n";

// Connects as soon as the port takes a connection (tried every 10 ms from the program's start)
// and returns the first bytes that came: the greeting's two lines arrive together, so the first
// read holds both. Empty when nothing came.
QByteArray connectAtOnce(QTcpSocket& socket, quint16 port)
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
    if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(60000))
        return {};
    return socket.readAll();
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

    // The first bytes the client read: the greeting, whole ("" when the program did not start).
    QByteArray begin(const QString& band)
    {
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        run.unitSettings = {"--band", band};
        const quint16 port = testsupport::freePort();
        return run.launch(port) ? connectAtOnce(client, port) : QByteArray();
    }
    // SET RF ON switches RF on ("1", both amplifiers on) and SET RF OFF off again.
    void rfOnAndOff()
    {
        const QByteArray on = command(client, "SET RF ON");
        if (on != "1") {
            ADD_FAILURE() << "SET RF ON answered " << on.toStdString() << ", GET ERR "
                          << command(client, "GET ERR").toStdString() << ", GET MSG "
                          << command(client, "GET MSG").toStdString();
        }
        EXPECT_TRUE(amplifiers(run, true));
        EXPECT_EQ(command(client, "SET RF OFF"), "1");
        EXPECT_TRUE(amplifiers(run, false));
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
        ASSERT_EQ(start.begin("0"), kGreeting);
        start.rfOnAndOff();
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
    ASSERT_EQ(start.begin("2"), kGreeting);
    QTcpSocket& client = start.client;
    EXPECT_EQ(command(client, "GET INFO"), "10.2Inch, V2.2.3, PCS1900");
    EXPECT_EQ(command(client, "SET F1 2110"), "0");
    EXPECT_EQ(command(client, "GET ERR"), "F1 Value is Out of Range.");
    start.end();
}

// KTRN.CFG names WCDMA with its current carriers 2140.5 and 2165 MHz; the unit reports the band
// of each row. A unit of another band starts the program on that band's initial carriers, saved
// in KTRN.CFG with the band, as the restart after a band change does; the file's own band keeps
// its saved carriers. In every case the early client's greeting comes whole once the start-up
// is over, and RF comes on at the first SET RF ON.
TEST(EarlyClientRoad, EachUnitsBandStartsOnCarriersItCanSwitchOn)
{
    ASSERT_TRUE(programsBuilt());
    struct Case {
        const char* unitBand;
        const char* bandName;
        QByteArray f1, f2;      // GET F1, GET F2 after the start
        const char* savedF1;    // line 20 of KTRN.CFG after the start
    };
    const Case cases[] = {
        {"0", "WCDMA", "2140.5", "2165", "Current Carrier1 Frequency :  2140.5"},
        {"2", "PCS1900", "1930", "1990", "Initalize Carrier1 Frequency :  1930"},
        {"1", "Wibro", "2110", "2300", "Initalize Carrier1 Frequency :  2110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("unit band ") + c.unitBand);
        EarlyStart start;
        ASSERT_EQ(start.begin(c.unitBand), kGreeting);
        QTcpSocket& client = start.client;
        EXPECT_EQ(command(client, "GET INFO"), QByteArray("10.2Inch, V2.2.3, ") + c.bandName);
        EXPECT_EQ(command(client, "GET F1"), c.f1);
        EXPECT_EQ(command(client, "GET F2"), c.f2);
        const QList<QByteArray> cfg = testsupport::readAll(start.dir.filePath("KTRN.CFG")).split('\n');
        ASSERT_GT(cfg.size(), 20);
        EXPECT_EQ(cfg[1].trimmed(), QByteArray("Equipment : ") + c.bandName);
        EXPECT_EQ(cfg[19].trimmed(), c.savedF1);
        start.rfOnAndOff();
        start.end();
    }
}
