// The real program closed by SIGTERM while a client's start switches the carriers on, against a
// unit that answers every frame 2.4 s late (within the link's 2.5 s reply wait): the signal comes
// as the start's first HPA-on frame reaches the unit. The close is decided before the start's next
// frame: no further carriers-on frame goes out after the signal, the off frames follow, both
// HPA-off pairs go out, and the program ends within the close's 15 s.
#include "core/ui/ProgramRun.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <vector>

namespace {

struct StartCase {
    const char* what;
    std::vector<QByteArray> setup;  // the client's lines before the start, each answered "1"
    QByteArray start;               // the start line, sent with the unit slowed
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

// The 16-bit data word of a frame (a level in dBm x 10), -1 when it has none.
int dataWord(const Frame& f)
{
    const QStringList bytes = f.hex.split(' ', Qt::SkipEmptyParts);
    // STX, LEN, mode, command, index, then the data.
    if (bytes.size() < 7)
        return -1;
    return (bytes[5].toInt(nullptr, 16) << 8) | bytes[6].toInt(nullptr, 16);
}

// A frame of carriers coming on: the start, the bandwidth, a carrier frequency, ALC on, a path
// or an amplifier switched on, a level other than the off sequence's 16.0 dBm.
bool carriersOnFrame(const Frame& f)
{
    switch (f.command) {
    case 0x07:
    case 0x08:
    case 0x01:
        return true;
    case 0x0C:
        return f.data != 0;
    case 0x05:
        return f.data == 0;
    case 0x02:
        return f.data == 1;
    case 0x03:
        return dataWord(f) != 160;
    default:
        return false;
    }
}

class CloseDuringTheCarriersOn : public ::testing::TestWithParam<StartCase> {};

// The bound: once the close is decided its reply deadline (8 s) caps every wait of the off
// sequence, and past it the remaining off frames are only written; the HPA-on exchange under way
// when the signal comes cannot outlast the link's 2.5 s reply wait. So the close takes about
// 2.4 s + 8 s + the pairs' 0.6 s from the signal: 11.1 s measured here for an RF start, 12.7 s
// for an aging start (its second off sequence first waits a second for a reply that never comes),
// the same with the machine loaded beyond its cores, since these are the unit's and the
// deadline's waits, which load does not stretch. Before the start ended at its next frame the
// close took 18.3 s and 20.1 s (the rest of the carriers' frames, 2.4 s each, went out first).
// The close's 15 s leaves over 2 s. The frames after the signal are checked as well: they are
// the cause, whatever the clock says.
TEST_P(CloseDuringTheCarriersOn, NoCarrierFrameFollowsTheSignalAndTheCloseEndsInTime)
{
    ASSERT_TRUE(programsBuilt());
    const StartCase& c = GetParam();
    QTemporaryDir dir;
    QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
    ProgramRun run(dir.path());
    const quint16 port = testsupport::freePort();
    ASSERT_TRUE(run.start(port));
    RemoteClient client;
    ASSERT_TRUE(client.connectTo(port));
    for (const QByteArray& line : c.setup)
        ASSERT_EQ(client.command(line), "1") << line.constData();
    ASSERT_TRUE(run.waitQuiet(1000, 20000));
    ASSERT_TRUE(run.waitCatches(SIGTERM));

    run.unitSetting("delay-ms 2400");
    const std::size_t from = run.frames().size();
    client.send(c.start + "\r\n");
    // The first HPA-on frame reached the unit: the program waits 2.4 s for its reply.
    std::size_t hpaOn = run.frames().size();
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 60000; QThread::msleep(10)) {
        if (!t.isValid())
            t.start();
        hpaOn = run.find({0x02, 1, 1}, from);
        if (hpaOn < run.frames().size())
            break;
    }
    ASSERT_LT(hpaOn, run.frames().size()) << "the start switched no amplifier on";
    QElapsedTimer closing;
    closing.start();
    run.signal(SIGTERM);
    const std::size_t after = hpaOn + 1;

    ASSERT_TRUE(run.pim.waitForFinished(60000)) << "the close hung";
    const qint64 took = closing.elapsed();
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(lastHpaOff(run, after), kAllHpaOff) << "both HPA-off pairs end the close";
    const auto& all = run.frames();
    for (std::size_t i = after; i < all.size(); ++i)
        EXPECT_FALSE(carriersOnFrame(all[i])) << "a carriers-on frame after the signal: " << all[i].hex.toStdString();
    EXPECT_LT(took, 15000) << "the close took " << took << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, CloseDuringTheCarriersOn,
    ::testing::Values(StartCase{"FieldRf", {"SET SCR 0"}, "SET RF ON"},
                      StartCase{"AnalyzerRf", {"SET SCR 1", "SET MOD 0"}, "SET RF ON"},
                      StartCase{"Aging", {"SET ATIME 0", "SET SCR 0"}, "SET AGING ON"}),
    [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.what); });

} // namespace
