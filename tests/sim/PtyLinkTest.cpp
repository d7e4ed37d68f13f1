// The link over a real pseudo-terminal: the program's CWSerial on the slave side, the simulated
// unit served on the master side, in this process or by the rfunit-sim program.
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "common/TestSupport.h"
#include "core/state/ProgramState.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "platform/CWSerial.h"
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>

namespace {

// The caller gives whole COMn=device lines with their line ends; only the section header is added
// here.
void writePortsIni(const testsupport::Sandbox& box, const QString& lines)
{
    testsupport::writeAll(box.file("PIM.ini"), ("[Ports]\r\n" + lines).toLatin1());
}

// Puts a CWSerial of its own under the link, so that Serial_Connetion and Send_Command run over a
// real line and leave their results in G, where the tests read them.
class PtyLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before setPort because it also puts link settings back to their
        // defaults.
        resetProgramState();
        seriallink::setPort(&port);
    }
    void TearDown() override
    {
        // Dumped before the reset below, while the log still holds the failed test's frames.
        if (HasFailure())
            std::cout << seriallink::frameLog().dump().toStdString() << std::flush;
        port.close();
        resetProgramState();
    }
    testsupport::Sandbox box{false};  // a real line needs the real clock
    CWSerial port;
};

} // namespace

TEST(CWSerialDevice, PortNumberNamesTheDevice)
{
    // With no entry for it in PIM.ini, COMn is /dev/ttyS(n-1). An entry replaces that for its own
    // number only, and its key may be in lower case with spaces around the equals sign.
    testsupport::Sandbox box;
    EXPECT_EQ(CWSerial::deviceForPort(1), "/dev/ttyS0");
    EXPECT_EQ(CWSerial::deviceForPort(4), "/dev/ttyS3");
    writePortsIni(box, "COM4=/dev/ttyUSB0\r\ncom2 = /tmp/rfunit\r\n");
    EXPECT_EQ(CWSerial::deviceForPort(4), "/dev/ttyUSB0");
    EXPECT_EQ(CWSerial::deviceForPort(2), "/tmp/rfunit");
    EXPECT_EQ(CWSerial::deviceForPort(1), "/dev/ttyS0");
}

TEST_F(PtyLink, ExchangesAndFaultsOverAPseudoTerminal)
{
    RfUnitSim unit;
    unit.setBandCode(23);
    PtyServer server(unit);
    std::string error;
    ASSERT_TRUE(server.open(&error)) << error;
    server.start();
    // The slave's path is known only once the server has opened its pty, so the mapping is written
    // after that.
    writePortsIni(box, QString("COM5=%1\r\n").arg(QString::fromStdString(server.slavePath())));
    G.Com_Port = 5;
    Serial_Connetion();
    ASSERT_EQ(G.Flush_Rx, 1) << box.responder.messageTexts().join("|").toStdString();

    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(testing::Message() << "exchange " << i);
        G.Tx_Data[6] = 1;
        Send_Command(6, 0, 0x00, 0);
        ASSERT_EQ(G.Reply_Ok, 1);
        ASSERT_EQ(G.Rx_Buf[6], 23);
    }
    // Rx_Buf still holds 23 from the loop, so reading 24 shows that a new reply was taken.
    unit.setBandCode(24);  // changed while the line is up
    Send_Command(6, 0, 0x00, 0);
    EXPECT_EQ(G.Rx_Buf[6], 24);

    unit.clearLog();
    // All four sendings of the command get a damaged reply; the link then gives up with one
    // message. Reply_Ok stays 1, since a reply did come: only Comm_Fail tells that it was bad.
    unit.injectFault(*SimFault::parse("bad-checksum:4"));
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x0C, 0);
    EXPECT_EQ(unit.countOf(0x0C), 4);
    EXPECT_EQ(box.responder.messageTexts(),
              QStringList{"RS-232C communication error\r\nChecksum error (0C)"});
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Reply_Ok, 1);

    // A reply cut short times out after the byte wait, and the next exchange is clean.
    G.Comm_Fail = 0;
    unit.injectFault(*SimFault::parse("truncated"));
    Send_Command(6, 0, 0x0C, 0);
    EXPECT_EQ(G.Reply_Ok, 0);
    EXPECT_EQ(G.Comm_Fail, 1);
    // Cleared by hand, so that the 0 expected below shows that the next exchange did not set it
    // again.
    G.Comm_Fail = 0;
    Send_Command(6, 0, 0x0C, 0);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    server.stop();
}

// A port name that is no device does not open, whatever the port library would do with it: the
// start-up's failed-port message. The pty itself and a link to it open.
TEST_F(PtyLink, ANameThatIsNoDeviceIsAPortThatDoesNotOpen)
{
    RfUnitSim unit;
    PtyServer server(unit);
    std::string error;
    ASSERT_TRUE(server.open(&error)) << error;
    server.start();
    const QByteArray pty = QByteArray::fromStdString(server.slavePath());
    const QString link = box.file("rfunit");
    ASSERT_TRUE(QFile::link(QString::fromLatin1(pty), link));
    testsupport::writeAll(box.file("plain"), "not a device");
    const QString failed = "The communication port(COM 1) of the computer was not opened.\r\n"
                           "Change the communication port from the 'KTRN Configration File";
    // Each altered name is built from the pty's working path, so only the alteration can keep it
    // from opening. With /dev/pts/3, the NUL inside gives /dev/, NUL, pts/3, and the relative name
    // is dev/pts/3.
    const struct {
        const char* what;
        QByteArray name;
        bool opens;
    } cases[] = {
        {"NUL after the name", pty + QByteArray(1, '\0'), false},
        {"NUL inside the name", pty.left(5) + QByteArray(1, '\0') + pty.mid(5), false},
        {"a control character", pty + "\x01", false},
        {"DEL", pty + "\x7f", false},
        {"a relative name", pty.mid(1), false},
        {"a file outside /dev", box.file("plain").toLatin1(), false},
        {"out of /dev by ..", "/dev/../" + box.file("plain").toLatin1(), false},
        {"the pty", pty, true},
        {"a link to the pty", link.toLatin1(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The port of the case before is closed first, so that isOpen below speaks for this name
        // alone.
        port.close();
        box.responder.seen.clear();
        // Written as bytes, so that NUL and control characters reach the file as they stand.
        testsupport::writeAll(box.file("PIM.ini"), "[Ports]\r\nCOM1=" + c.name + "\r\n");
        G.Com_Port = 1;
        G.Comm_Fail = 0;
        Serial_Connetion();
        EXPECT_EQ(G.Flush_Rx, c.opens ? 1 : 0);
        EXPECT_EQ(port.isOpen(), c.opens);
        EXPECT_EQ(box.responder.messageTexts(), c.opens ? QStringList() : QStringList{failed});
        // For a name that opens, one exchange shows that the unit is really at the other end.
        if (c.opens) {
            G.Tx_Data[6] = 1;
            Send_Command(6, 0, 0x00, 0);
            EXPECT_EQ(G.Reply_Ok, 1);
        }
    }
    port.close();
    server.stop();
}

TEST_F(PtyLink, RfunitSimProgramServesThePort)
{
    const QString exe = QString(PIM_BINARY_DIR) + "/sim/rfunit-sim";
    ASSERT_TRUE(QFileInfo::exists(exe)) << exe.toStdString();
    const QString link = box.file("rfunit");
    QProcess sim;
    sim.start(exe, {"--band", "7", "--link", link, "--fault", "bad-checksum:1", "--pim-dbm", "-100"});
    ASSERT_TRUE(sim.waitForStarted(30000));
    ASSERT_TRUE(sim.waitForReadyRead(30000));
    const QString first = QString::fromLatin1(sim.readLine()).trimmed();
    EXPECT_TRUE(first.startsWith("rfunit-sim: /dev/pts/")) << first.toStdString();
    // The first 12 characters are "rfunit-sim: "; what remains is the pty's path, which the link
    // must point to.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), first.mid(12));

    writePortsIni(box, "COM2=" + link + "\r\n");
    G.Com_Port = 2;
    Serial_Connetion();
    ASSERT_EQ(G.Flush_Rx, 1);
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x00, 0);  // the first reply is damaged and sent again
    // One bad reply is made good by the repeat, so neither Comm_Fail nor a message is left, unlike
    // after four.
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_EQ(G.Rx_Buf[6], 7);
    EXPECT_TRUE(box.responder.messageTexts().isEmpty());

    // A control line on stdin changes the band while it runs.
    sim.write("band 9\n");
    QElapsedTimer t;
    t.start();
    // The control line and the serial commands reach the program by separate ways, so replies may
    // carry band 7 for a while; the command is repeated until 9 comes.
    while (G.Rx_Buf[6] != 9 && t.elapsed() < 30000) {  // only a setting never taken waits that long
        // QProcess passes written data on to the child from the event loop, so this wait has to
        // let events run.
        clk::waitWithEvents(20);
        Send_Command(6, 0, 0x00, 0);
    }
    EXPECT_EQ(G.Rx_Buf[6], 9);

    port.close();
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(30000));
    // The program removes its link when it ends. isSymLink looks at the link itself, so one left
    // dangling would still be found.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}
