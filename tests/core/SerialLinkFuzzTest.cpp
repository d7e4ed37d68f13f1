// Random, truncated and damaged reply bytes fed to both readers of the link (seeded, so a
// failure repeats). Whatever comes in, nothing is read past the reply buffer, a frame the link
// accepts as good is a well-formed frame, and the flags stay in their ranges. Build with
// -DPIM_SANITIZE=ON to have out-of-bounds reads reported.
#include "common/TestSupport.h"
#include "core/state/ProgramState.h"
#include "core/link/FrameCodec.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "platform/Clock.h"
#include "platform/SerialPortBase.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iostream>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// A port whose every written frame is answered by `answer`.
class ScriptPort : public SerialPortBase {
public:
    std::function<Bytes()> answer;
    int writes = 0;

    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool writeFrame(const uint8_t*, std::size_t) override
    {
        ++writes;
        if (answer)
            for (uint8_t b : answer())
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
    void put(const Bytes& b) { m_in.insert(m_in.end(), b.begin(), b.end()); }

private:
    bool m_open = false;
    std::deque<uint8_t> m_in;
};

// Reply bytes of one of several shapes: noise, a header with a random LEN, a good frame cut
// short, a good frame with one byte changed, a good frame with noise after it.
Bytes randomReply(std::mt19937& rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Bytes out;
    const int shape = pick(0, 4);
    if (shape == 0) {
        out.resize(static_cast<std::size_t>(pick(0, 300)));
        for (auto& b : out)
            b = static_cast<uint8_t>(pick(0, 255));
        return out;
    }
    if (shape == 1) {
        out = {0xAA, static_cast<uint8_t>(pick(0, 255))};
        const int more = pick(0, 300);
        for (int i = 0; i < more; ++i)
            out.push_back(static_cast<uint8_t>(pick(0, 255)));
        return out;
    }
    const uint8_t statuses[] = {0, 1, 3, 4, 5, static_cast<uint8_t>(pick(0, 255))};
    Bytes data(static_cast<std::size_t>(pick(0, 248)));
    for (auto& b : data)
        b = static_cast<uint8_t>(pick(0, 255));
    out = FrameCodec::build(statuses[pick(0, 5)], static_cast<uint8_t>(pick(0, 255)),
                            static_cast<uint8_t>(pick(0, 255)), data);
    if (shape == 2)
        out.resize(static_cast<std::size_t>(pick(0, static_cast<int>(out.size()) - 1)));
    else if (shape == 3)
        out[static_cast<std::size_t>(pick(0, static_cast<int>(out.size()) - 1))] = static_cast<uint8_t>(pick(0, 255));
    else
        for (int i = pick(1, 40); i > 0; --i)
            out.push_back(static_cast<uint8_t>(pick(0, 255)));
    return out;
}

// The frame now in Rx_Buf is well formed with an accepted status.
bool goodFrameInRxBuf()
{
    const int len = G.Rx_Buf[2];
    if (G.Rx_Buf[1] != 0xAA || len < FrameCodec::kMinLen || len > FrameCodec::kMaxLen)
        return false;
    const std::span<const uint8_t> frame(G.Rx_Buf.data() + 1, static_cast<std::size_t>(len + 2));
    const uint8_t status = G.Rx_Buf[3];
    return FrameCodec::parse(frame) == FrameCodec::Parse::Ok && status != 3 && status != 4 && status != 5;
}

class SerialLinkFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        seriallink::setPort(&port);
        port.open();
        box.responder.install();
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cout << seriallink::frameLog().dump().toStdString() << std::flush;
        seriallink::setPort(nullptr);
    }
    testsupport::Sandbox box;
    ScriptPort port;
};

} // namespace

TEST_F(SerialLinkFuzz, SendCommandSurvivesAnyReply)
{
    std::mt19937 rng(20260314);
    port.answer = [&rng] { return randomReply(rng); };
    int accepted = 0, failed = 0, timedOut = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        G = {};
        G.Flush_Rx = 1;
        G.Comm_Err_Shown = 1;  // the time-out message once, as in one run
        G.Cmd_Optional = static_cast<short>(i % 7 == 0);
        G.Cmd_Probe = static_cast<short>(i % 11 == 0);
        port.writes = 0;
        seriallink::frameLog().clear();
        G.Tx_Data[6] = static_cast<uint8_t>(i);
        Send_Command(6, 0, 0x09 + (i % 3), i & 0xFF);
        ASSERT_GE(port.writes, 1);
        ASSERT_LE(port.writes, 5);
        ASSERT_LE(G.Retry_Count, 5);
        ASSERT_TRUE(G.Reply_Ok == 0 || G.Reply_Ok == 1);
        ASSERT_TRUE(G.Comm_Fail == 0 || G.Comm_Fail == 1);
        if (G.Reply_Ok == 1) {
            ASSERT_EQ(G.Rx_Buf[1], 0xAA);
            ASSERT_LE(G.Rx_Buf[2], FrameCodec::kMaxLen);
            if (G.Comm_Fail == 0) {
                // Accepted: a good frame, or status 3 taken as an optional or probe answer.
                ASSERT_TRUE(goodFrameInRxBuf() || (G.Rx_Buf[3] == 3 && (i % 7 == 0 || i % 11 == 0)));
                ASSERT_EQ(G.Link_Image, 2);
                ++accepted;
            } else {
                ASSERT_EQ(G.Link_Image, 1);
                ++failed;
            }
        } else {
            ASSERT_EQ(G.Comm_Fail, 1);
            ASSERT_EQ(G.Link_Image, 1);
            ++timedOut;
        }
    }
    // Every road was taken.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(failed, 50);
    EXPECT_GT(timedOut, 50);
}

TEST_F(SerialLinkFuzz, DataReceivedReaderSurvivesAnyBytes)
{
    std::mt19937 rng(314);
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        G = {};
        G.Flush_Rx = 1;
        G.Rx_Buf.fill(0xEE);
        const auto before = G.Rx_Buf;
        port.put(randomReply(rng));
        CWSerial1_DataReceived();
        ASSERT_EQ(port.bytesAvailable(), 0);
        if (G.Reply_Ok == 1) {
            ASSERT_EQ(G.Rx_Buf[1], 0xAA);
            ASSERT_LE(G.Rx_Buf[2], FrameCodec::kMaxLen);
            if (G.Comm_Fail == 0) {
                // This reader checks terminator, checksum and status 3 only.
                const std::span<const uint8_t> frame(G.Rx_Buf.data() + 1, G.Rx_Buf[2] + 2u);
                ASSERT_EQ(FrameCodec::parse(frame), FrameCodec::Parse::Ok);
                ASSERT_NE(G.Rx_Buf[3], 3);
            }
        } else {
            ASSERT_EQ(G.Rx_Buf, before);
        }
    }
}
