// Seeded random, truncated and misdirected 0xC5 replies fed to the download, and the check on
// what it leaves. Whatever comes in, nothing is read or written out of bounds (run under the
// sanitizer build to have that reported), and a file that is written is whole: its header and
// one line per point.
#include "common/TestSupport.h"
#include "core/link/FrameCodec.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "faultloc/VswrTable.h"
#include "platform/Clock.h"
#include "platform/SerialPortBase.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// A port whose every written frame is answered by `answer` (the frame's index byte given).
class ScriptPort : public SerialPortBase {
public:
    std::function<Bytes(int index)> answer;

    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool writeFrame(const uint8_t* bytes, std::size_t count) override
    {
        if (answer && count > 4)
            for (uint8_t b : answer(bytes[4]))
                m_in.push_back(b);
        return true;
    }
    int bytesAvailable() override { return static_cast<int>(m_in.size()); }
    bool waitForData(int ms) override
    {
        if (!m_in.empty())
            return true;
        clk::sleepNoEvents(ms);
        return false;
    }
    int read(uint8_t* into, int count) override
    {
        int n = 0;
        while (n < count && !m_in.empty()) {
            into[n++] = m_in.front();
            m_in.pop_front();
        }
        return n;
    }
    void discardInput() override { m_in.clear(); }
    QString deviceName() const override { return "script"; }

private:
    bool m_open = false;
    std::deque<uint8_t> m_in;
};

class Rng {
public:
    explicit Rng(unsigned seed) : m_rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    Bytes bytes(int n)
    {
        Bytes b(static_cast<std::size_t>(n));
        for (auto& x : b)
            x = static_cast<uint8_t>(pick(0, 255));
        return b;
    }

private:
    std::mt19937 m_rng;
};

// A reply to the request for `index`: mostly well-formed frames of any length, status, command
// and index, sometimes cut short or noise.
Bytes reply(Rng& r, int index)
{
    const int shape = r.pick(0, 9);
    if (shape == 0)
        return r.bytes(r.pick(0, 80));
    const uint8_t command = r.pick(0, 5) == 0 ? uint8_t(r.pick(0, 255)) : uint8_t(0xC5);
    const uint8_t at = r.pick(0, 5) == 0 ? uint8_t(r.pick(0, 255)) : uint8_t(index);
    const uint8_t status = r.pick(0, 7) == 0 ? uint8_t(r.pick(0, 6)) : uint8_t(0);
    const int want = index == 0 ? 24 : 66;
    const int len = r.pick(0, 3) == 0 ? r.pick(0, 120) : want;
    Bytes data = r.bytes(len);
    if (index == 0 && data.size() >= 5 && r.pick(0, 1) == 0) {
        data[3] = 0;  // n of at most 70 points (three blocks): some downloads complete
        data[4] = uint8_t(r.pick(0, 70));
    }
    Bytes frame = FrameCodec::build(status, command, at, data);
    if (shape == 1 && frame.size() > 2)
        frame.resize(std::size_t(r.pick(1, int(frame.size()) - 1)));
    return frame;
}

} // namespace

TEST(VswrDownloadFuzz, RandomRepliesNeverBreakTheTableOrTheFile)
{
    testsupport::Sandbox box;
    ScriptPort port;
    port.open();
    int written = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        resetProgramState();
        seriallink::setPort(&port);
        G.Flush_Rx = 1;
        Rng r(seed);
        port.answer = [&r](int index) { return reply(r, index); };
        const QString path = box.file("VSWR.dat");
        textfile::writeLines(path, {"old\t 1920\t .1\t 0"});
        Vswr_Table_Download();
        const auto lines = textfile::readLines(path);
        ASSERT_TRUE(lines) << seed;
        if (lines->first() != "old\t 1920\t .1\t 0") {
            ++written;
            const QStringList head = lines->first().split('\t');
            ASSERT_EQ(head.size(), 4) << seed;
            EXPECT_EQ(lines->size(), head[3].trimmed().toInt() + 1) << seed;
        }
        Vswr_Table_Check();
        if (G.Vswr_Table.Rows.size() > 0) {
            EXPECT_TRUE(G.Vswr_Table.has(G.Vswr_Table.First)) << seed;
        }
    }
    seriallink::setPort(nullptr);
    resetProgramState();
    // Some downloads went through: the fuzzing reached the writing of the file.
    EXPECT_GT(written, 0);
}
