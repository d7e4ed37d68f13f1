// The simulated unit's pace: at the serial line's pace every reply waits as long as its command
// and itself take at 115200 baud 8N1 (the rfunit-sim program's default), instant replies on
// request.
#include "RfUnitSim.h"
#include "SimOptions.h"
#include "core/link/FrameCodec.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A measure command of one IM order (IM 3 at 2050.0 MHz): 9 bytes; its reply has 16.
Bytes oneOrderMeasure()
{
    return FrameCodec::build(FrameCodec::modeFor(0x09), 0x09, 1, Bytes{0x50, 0x14});
}

} // namespace

TEST(LinePace, TheReplyWaitsForTheCommandAndItsOwnBytesOnTheLine)
{
    struct Case {
        const char* pace;
        int wireUs;
    };
    const Case cases[] = {{"line", 2170}, {"instant", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pace);
        RfUnitSim unit;
        std::string error;
        ASSERT_TRUE(simoptions::apply(unit, "pace", c.pace, &error)) << error;
        const Bytes frame = oneOrderMeasure();
        const auto replies = unit.receive(frame.data(), frame.size(), 0);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(frame.size() + replies[0].bytes.size(), 25u);
        EXPECT_EQ(replies[0].wireUs, c.wireUs);
        EXPECT_EQ(replies[0].delayMs, 0);
    }
    RfUnitSim unit;
    std::string error;
    EXPECT_FALSE(simoptions::apply(unit, "pace", "fast", &error));
    EXPECT_EQ(RfUnitSim::wireUs(9 + 16), 2170);
}

// The rfunit-sim program, with no option: fifty one-order measures written at once are answered
// one after the other, the last no sooner than fifty times the 2.17 ms each exchange's 25 bytes
// take on the line (a loaded machine can only make it later).
TEST(LinePace, RfunitSimAnswersAtTheLinesPaceByDefault)
{
    const QString exe = QString(PIM_BINARY_DIR) + "/sim/rfunit-sim";
    ASSERT_TRUE(QFileInfo::exists(exe)) << exe.toStdString();
    QProcess sim;
    sim.start(exe, {});
    ASSERT_TRUE(sim.waitForStarted(30000));
    ASSERT_TRUE(sim.waitForReadyRead(30000));
    const QRegularExpressionMatch m =
        QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
    ASSERT_TRUE(m.hasMatch());
    const int fd = ::open(m.captured(1).toLatin1().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);

    constexpr int kExchanges = 50;
    Bytes commands;
    for (int i = 0; i < kExchanges; ++i) {
        const Bytes frame = oneOrderMeasure();
        commands.insert(commands.end(), frame.begin(), frame.end());
    }
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::write(fd, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    std::size_t got = 0;
    uint8_t buf[1024];
    while (got < 16u * kExchanges && took.elapsed() < 30000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got += static_cast<std::size_t>(n);
        }
    }
    const qint64 ns = took.nsecsElapsed();
    EXPECT_EQ(got, 16u * kExchanges);
    EXPECT_GE(ns, kExchanges * 2170000LL);
    ::close(fd);
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(30000));
}
