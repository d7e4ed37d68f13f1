// The RSSI read: the receive band and frequency it measures at, its frame, and the level of the
// reply.
#include "core/link/FrameCodec.h"
#include "platform/VbNum.h"
#include "screens/Rssi.h"

#include <gtest/gtest.h>

namespace {

std::array<uint8_t, 256> measureReply(int command, uint8_t hi, uint8_t lo)
{
    // n, carrier words, reverse, first IM word at positions 12 and 13, ALC.
    const std::vector<uint8_t> data{1, 0, 0, 0, 0, 0, hi, lo, 0};
    const auto frame = FrameCodec::build(0, static_cast<uint8_t>(command), 1, data);
    std::array<uint8_t, 256> rx{};
    for (std::size_t i = 0; i < frame.size(); ++i)
        rx[i + 1] = frame[i];
    return rx;
}

QString shown(const std::optional<float>& v)
{
    return v ? vb::Format(*v, "####0.0") : QString("none");
}

} // namespace

TEST(Rssi, FrameForTheIMFrequency)
{
    const auto d = rssi::dataBytes(2050.0f);
    const auto frame = FrameCodec::build(0, 0x09, 1, std::vector<uint8_t>(d.begin(), d.end()));
    EXPECT_EQ(frame, (std::vector<uint8_t>{0xAA, 0x07, 0x00, 0x09, 0x01, 0x50, 0x14, 0x6E, 0x80}));
}

TEST(Rssi, LevelOfTheReply)
{
    EXPECT_EQ(shown(rssi::fromReply(measureReply(0x09, 0xFF, 0xFF), 0x09, 0.0f)), "0.0");
    EXPECT_EQ(shown(rssi::fromReply(measureReply(0x09, 0xFC, 0x17), 0x09, 0.0f)), "-100.0");
    EXPECT_EQ(shown(rssi::fromReply(measureReply(0x11, 0xFC, 0x17), 0x11, 2.5f)), "-97.5");
    EXPECT_EQ(shown(rssi::fromReply(measureReply(0x09, 0x7F, 0xFF), 0x09, 0.0f)), "3276.8");
    // A reply to another command, or one too short to hold the word, carries no level.
    EXPECT_EQ(shown(rssi::fromReply(measureReply(0x0B, 0xFC, 0x17), 0x09, 0.0f)), "none");
    auto shortReply = measureReply(0x09, 0xFC, 0x17);
    shortReply[2] = 12;
    EXPECT_EQ(shown(rssi::fromReply(shortReply, 0x09, 0.0f)), "none");
}

TEST(Rssi, BandAndFrequencyChosen)
{
    std::array<float, 31> im{}, im2{};
    im[0] = 1;
    im[1] = 3;
    im[3] = 2050.0f;
    im2[0] = 1;
    im2[1] = 5;
    im2[5] = 780.5f;
    struct Case {
        short dualRx, dualTx, analyzerOn, upper;
        int command;
        float f;
    };
    const Case cases[] = {
        {1, 0, 0, -1, 0x11, 780.5f},   // second receive band chosen
        {1, 0, 0, 0, 0x09, 2050.0f},   // lower band chosen
        {1, 1, 0, -1, 0x09, 2050.0f},  // two transmit bands
        {1, 0, 1, -1, 0x09, 2050.0f},  // analyzer screen active
        {0, 0, 0, -1, 0x09, 2050.0f},  // one receive band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const auto r = rssi::choose(c.dualRx, c.dualTx, c.analyzerOn, c.upper, im, im2);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.freqMhz, c.f);
    }
    // No order in the band: element 0 is taken (and sent as it is).
    std::array<float, 31> none{};
    none[0] = 0;
    none[1] = 0;
    EXPECT_EQ(rssi::choose(0, 0, 0, 0, none, im2).freqMhz, 0.0f);
    // An order that names no element counts as none.
    none[0] = 1;
    none[1] = 99;
    EXPECT_EQ(rssi::choose(0, 0, 0, 0, none, im2).freqMhz, 1.0f);
}
