// Status report bytes set by position: in the simulated unit itself, by setting name, and on the
// command line of the rfunit-sim program serving a pseudo-terminal.
#include "RfUnitSim.h"
#include "SimOptions.h"
#include "common/TestSupport.h"
#include "core/link/FrameCodec.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "platform/CWSerial.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes statusReport(RfUnitSim& unit)
{
    const Bytes frame = FrameCodec::build(FrameCodec::modeFor(0x0B), 0x0B, 0, Bytes{0});
    const auto replies = unit.receive(frame.data(), frame.size(), 0);
    return replies.empty() ? Bytes{} : replies[0].bytes;
}

// Byte at 1-based frame position p.
uint8_t at(const Bytes& r, int p) { return r.at(static_cast<std::size_t>(p - 1)); }

} // namespace

TEST(StatusReportBytes, SetByPositionOverTheUnitsOwnState)
{
    RfUnitSim unit;
    unit.setHpaTemperature(1, 45.0);
    const Bytes before = statusReport(unit);
    EXPECT_TRUE(unit.setStatusByte(6, 0x03));
    EXPECT_TRUE(unit.setStatusByte(7, 0x16));
    EXPECT_TRUE(unit.setStatusByte(34, 1));
    const Bytes r = statusReport(unit);
    ASSERT_EQ(FrameCodec::parse(r), FrameCodec::Parse::Ok);  // checksum follows the set bytes
    EXPECT_EQ(at(r, 6), 0x03);
    EXPECT_EQ(at(r, 7), 0x16);
    EXPECT_EQ(at(r, 34), 1);
    for (int p = 8; p <= 33; ++p)
        EXPECT_EQ(at(r, p), at(before, p)) << p;

    // -1 gives a position back to the state; positions outside 6..34 and values above 255 are
    // refused and change nothing.
    EXPECT_TRUE(unit.setStatusByte(6, -1));
    EXPECT_FALSE(unit.setStatusByte(5, 1));
    EXPECT_FALSE(unit.setStatusByte(35, 1));
    EXPECT_FALSE(unit.setStatusByte(8, 256));
    const Bytes r2 = statusReport(unit);
    EXPECT_EQ(at(r2, 6), at(before, 6));
    EXPECT_EQ(at(r2, 7), 0x16);
    unit.clearStatusBytes();
    EXPECT_EQ(statusReport(unit), before);
}

TEST(StatusReportBytes, SettingByName)
{
    RfUnitSim unit;
    const Bytes before = statusReport(unit);
    std::string error;
    EXPECT_TRUE(simoptions::apply(unit, "status-byte", "11:0x03,12:0xE8,24:1", &error)) << error;
    Bytes r = statusReport(unit);
    EXPECT_EQ(at(r, 11), 0x03);
    EXPECT_EQ(at(r, 12), 0xE8);
    EXPECT_EQ(at(r, 24), 1);

    const char* bad[] = {"", "11", "5:1", "35:1", "11:256", "11:x", "11:1,", "11:1;12:2"};
    for (const char* v : bad) {
        EXPECT_FALSE(simoptions::apply(unit, "status-byte", v, &error)) << v;
        EXPECT_EQ(statusReport(unit), r) << v;  // a bad list sets none of its bytes
    }
    EXPECT_TRUE(simoptions::apply(unit, "clear-status-bytes", "", &error));
    EXPECT_EQ(statusReport(unit), before);
}

TEST(StatusReportBytes, RfunitSimTakesThemOnItsCommandLine)
{
    resetProgramState();
    testsupport::Sandbox box{false};  // a real line needs the real clock
    CWSerial port;
    seriallink::setPort(&port);
    const QString exe = QString(PIM_BINARY_DIR) + "/sim/rfunit-sim";
    ASSERT_TRUE(QFileInfo::exists(exe)) << exe.toStdString();
    const QString link = box.file("rfunit");
    QProcess sim;
    sim.start(exe, {"--link", link, "--status-byte", "6:0x03,7:0x16", "--status-byte=13:0x03"});
    ASSERT_TRUE(sim.waitForStarted(30000));
    ASSERT_TRUE(sim.waitForReadyRead(30000));

    testsupport::writeAll(box.file("PIM.ini"), ("[Ports]\r\nCOM2=" + link + "\r\n").toLatin1());
    G.Com_Port = 2;
    Serial_Connetion();
    ASSERT_EQ(G.Flush_Rx, 1);
    G.Tx_Data[6] = 0;
    Send_Command(6, 1, 0x0B, 0);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Rx_Buf[6], 0x03);
    EXPECT_EQ(G.Rx_Buf[7], 0x16);
    EXPECT_EQ(G.Rx_Buf[13], 0x03);

    port.close();
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(30000));
    resetProgramState();
}
