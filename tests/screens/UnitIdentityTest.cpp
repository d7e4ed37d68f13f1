// The unit's identity from the band-query reply and the level limits of its model type.
#include "core/band/BandPlan.h"
#include "core/state/Globals.h"
#include "screens/UnitIdentity.h"

#include <gtest/gtest.h>

namespace {

// A reply frame laid into an Rx_Buf image by position (1 = header).
std::array<uint8_t, 256> rxOf(std::vector<uint8_t> frame)
{
    std::array<uint8_t, 256> rx{};
    for (std::size_t i = 0; i < frame.size(); ++i)
        rx[i + 1] = frame[i];
    return rx;
}

} // namespace

TEST(UnitIdentity, DecodedFromTheBandQueryReply)
{
    // Band 0, calibration 2026-01-15, byte 11, version 01 00 01 21, serial 12 34 56 78.
    const auto rx = rxOf({0xAA, 0x13, 0x00, 0x00, 0x00, 0x00, 0x14, 0x1A, 0x01, 0x0F, 0x00,
                          0x01, 0x00, 0x01, 0x15, 0x0C, 0x22, 0x38, 0x4E, 0x09, 0x80});
    const auto id = unitidentity::decode(rx);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->Cal_Date, "20260115");
    EXPECT_EQ(id->Hw_Version, "V01000121");
    EXPECT_EQ(id->Serial_No, "12345678");
}

TEST(UnitIdentity, ShortReplyCarriesNone)
{
    // LEN 6: only the band byte; what follows is an older reply's.
    auto rx = rxOf({0xAA, 0x06, 0x00, 0x00, 0x00, 0x07, 0x0D, 0x80});
    rx[12] = 99;
    EXPECT_FALSE(unitidentity::decode(rx).has_value());
    rx[2] = 18;
    EXPECT_FALSE(unitidentity::decode(rx).has_value());
    rx[2] = 19;
    EXPECT_TRUE(unitidentity::decode(rx).has_value());
}

TEST(UnitIdentity, BytesAboveNinetyNineKeepTwoDigits)
{
    std::array<uint8_t, 256> rx{};
    rx[2] = 19;
    for (int i = 7; i <= 19; ++i)
        rx[static_cast<std::size_t>(i)] = 255;
    const auto id = unitidentity::decode(rx);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->Cal_Date, "55555555");
    EXPECT_EQ(id->Hw_Version, "V55555555");
    EXPECT_EQ(id->Serial_No, "55555555");
}

// Version ending, model type that follows (starting from type 3), and the level limits then.
TEST(UnitIdentity, ModelTypeAndLevelLimitsByVersion)
{
    struct Case {
        const char* version;
        short type;
        int upper, lower;
    };
    const Case cases[] = {
        {"V01000120", 0, 44, 15}, {"V01000121", 1, 46, 18}, {"V01000145", 2, 47, 10},
        {"V01000175", 3, 48, 30},                                                      // unchanged
        {"V01000189", 6, 46, 18}, {"V01000289", 7, 44, 15}, {"V01000290", 3, 48, 30},  // unchanged
    };
    for (const Case& c : cases) {
        G.Model_Type = 3;
        Set_Model_Type(c.version);
        EXPECT_EQ(G.Model_Type, c.type) << c.version;
        const auto limits = unitidentity::levelLimits(G.Model_Type);
        ASSERT_TRUE(limits.has_value()) << c.version;
        EXPECT_EQ(limits->upper, c.upper) << c.version;
        EXPECT_EQ(limits->lower, c.lower) << c.version;
    }
    EXPECT_EQ(unitidentity::levelLimits(4)->upper, 44);
    EXPECT_FALSE(unitidentity::levelLimits(5).has_value());
    EXPECT_FALSE(unitidentity::levelLimits(8).has_value());
    EXPECT_EQ(unitidentity::modelCode(7), "Z7Q");
    EXPECT_FALSE(unitidentity::modelCode(6).has_value());
    G = {};
}
