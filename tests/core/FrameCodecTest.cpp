/*
 * Checks link frames against bytes written out by hand, in both directions, along with the choice
 * of mode byte, the size limit and the log of recent frames. FrameCodec::build turns mode,
 * command, index and data into a frame, and parse takes one apart or says why it cannot. FrameLog
 * also supplies the hex text for failure messages.
 */
#include "core/link/FrameCodec.h"
#include "core/link/FrameLog.h"

#include <gtest/gtest.h>
#include <utility>

using Bytes = std::vector<uint8_t>;

// A frame is 0xAA, LEN, mode, command, index, data, checksum, 0x80. LEN is 5 plus the data count,
// and the whole frame is LEN + 2 bytes. The checksum is the low byte of the sum from mode through
// data, with 0xFF replaced by 0; LEN stays out of it, so 0x0C + 0x01 gives 0x0D.
TEST(FrameCodec, BuildsFramesByteForByte)
{
    struct Case {
        uint8_t mode, command, index;
        Bytes data;
        Bytes frame;  // written by hand from the frame layout
    };
    const Case cases[] = {
        // ALC on: LEN 6, sum 0x0D.
        {0, 0x0C, 0, {0x01}, {0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x80}},
        // No data bytes: LEN 5, seven bytes.
        {0, 0x07, 0, {}, {0xAA, 0x05, 0x00, 0x07, 0x00, 0x07, 0x80}},
        // Correction-table header and block 1 (mode byte 1).
        {1, 0xC5, 0, {0x00}, {0xAA, 0x06, 0x01, 0xC5, 0x00, 0x00, 0xC6, 0x80}},
        {1, 0xC5, 1, {0x00}, {0xAA, 0x06, 0x01, 0xC5, 0x01, 0x00, 0xC7, 0x80}},
        // Sum 0xFF: checksum 0.
        {0, 0xF0, 0x0F, {}, {0xAA, 0x05, 0x00, 0xF0, 0x0F, 0x00, 0x80}},
        // Sum 0x1FF (low byte 0xFF): checksum 0.
        {0, 0xFF, 0xFF, {0x01}, {0xAA, 0x06, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x80}},
        // Sum 0x1FE: its low byte is its own checksum.
        {0, 0xFF, 0xFF, {}, {0xAA, 0x05, 0x00, 0xFF, 0xFF, 0xFE, 0x80}},
        // Carrier 1 level 43.5 dBm: 435 = 0x01B3.
        {0, 0x03, 1, {0x01, 0xB3}, {0xAA, 0x07, 0x00, 0x03, 0x01, 0x01, 0xB3, 0xB8, 0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const Bytes got = FrameCodec::build(c.mode, c.command, c.index, c.data);
        EXPECT_EQ(got, c.frame) << FrameLog::hex(got.data(), got.size()).toStdString();
        FrameCodec::Frame f;
        std::size_t size = 0;
        // Parsing the handwritten frame, not the built one, keeps a mistake shared by build and
        // parse from cancelling out.
        ASSERT_EQ(FrameCodec::parse(c.frame, &f, &size), FrameCodec::Parse::Ok);
        EXPECT_EQ(size, c.frame.size());
        EXPECT_EQ(f.modeOrStatus, c.mode);
        EXPECT_EQ(f.command, c.command);
        EXPECT_EQ(f.index, c.index);
        EXPECT_EQ(f.data, c.data);
    }
}

// LEN is judged as soon as it is present: 0xFE is refused with three bytes in hand instead of
// waiting for more. The smallest LEN is 5, a frame without data, so 4 is refused too.
TEST(FrameCodec, ParseNamesWhatIsWrong)
{
    struct Case {
        Bytes bytes;
        FrameCodec::Parse result;
    };
    const Case cases[] = {
        {{}, FrameCodec::Parse::NeedMore},
        {{0xAA}, FrameCodec::Parse::NeedMore},
        {{0xAA, 0x06, 0x00, 0x0C}, FrameCodec::Parse::NeedMore},
        {{0x55, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x80}, FrameCodec::Parse::BadHeader},
        {{0xAA, 0x04, 0x00, 0x0C, 0x00, 0x80}, FrameCodec::Parse::BadLength},
        {{0xAA, 0xFE, 0x00}, FrameCodec::Parse::BadLength},
        {{0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x81}, FrameCodec::Parse::BadTerminator},
        {{0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0E, 0x80}, FrameCodec::Parse::BadChecksum},
        // A sum with low byte 0xFF checks against 0, never against 0xFF.
        {{0xAA, 0x05, 0x00, 0xF0, 0x0F, 0xFF, 0x80}, FrameCodec::Parse::BadChecksum},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameCodec::parse(c.bytes), c.result)
            << FrameLog::hex(c.bytes.data(), c.bytes.size()).toStdString();
}

TEST(FrameCodec, ModeByteByCommand)
{
    // Mode 1: status report, detector reading, correction table. Every other command, the
    // neighbours of those three included, goes with mode 0.
    const std::pair<uint8_t, uint8_t> cases[] = {
        {0x0B, 1}, {0x50, 1}, {0xC5, 1},
        {0x00, 0}, {0x01, 0}, {0x03, 0}, {0x09, 0}, {0x0A, 0}, {0x0C, 0}, {0x4F, 0},
        {0x51, 0}, {0x70, 0}, {0x71, 0}, {0xC4, 0}, {0xC6, 0}, {0xFF, 0},
    };
    // The cast makes a failure show the command as a number, since a uint8_t would print as a
    // character.
    for (const auto& [cmd, mode] : cases)
        EXPECT_EQ(FrameCodec::modeFor(cmd), mode) << "command " << int(cmd);
}

// With 248 data bytes LEN is 253 and the frame 255 bytes. One more would need LEN 254, which parse
// rejects as well, so build returns 0.
TEST(FrameCodec, DataThatCannotFitIsRefused)
{
    uint8_t out[FrameCodec::kMaxFrame];
    uint8_t data[249] = {};
    EXPECT_EQ(FrameCodec::build(out, 0, 0x09, 0, data, 248), 255);
    EXPECT_EQ(FrameCodec::build(out, 0, 0x09, 0, data, 249), 0);
}

// With room for three, frames 1 and 2 drop out and at(0) is the oldest one left, 3. The log must
// copy the bytes, because each call passes the address of the same loop variable.
TEST(FrameLog, KeepsTheLatestFramesInOrder)
{
    FrameLog log(3);
    for (uint8_t i = 1; i <= 5; ++i)
        log.record(i % 2 ? FrameLog::Dir::Tx : FrameLog::Dir::Rx, &i, 1, i == 5 ? "last" : "");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.at(0).bytes, Bytes{3});
    EXPECT_EQ(log.at(2).bytes, Bytes{5});
    const QString text = log.dump();
    EXPECT_TRUE(text.contains("TX 03")) << text.toStdString();
    EXPECT_TRUE(text.contains("RX 04")) << text.toStdString();
    EXPECT_TRUE(text.contains("TX 05  (last)")) << text.toStdString();
    EXPECT_FALSE(text.contains(" 01")) << text.toStdString();
}
