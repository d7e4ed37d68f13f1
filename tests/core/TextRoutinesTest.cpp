/*
 * Table-driven checks of three conversions: a number to padded hex text, a number to fixed-width
 * decimal text, and hex text back to an integer. The last test ties the hex directions together by
 * cutting a four-digit text in half and reading each half back as one byte of a 16-bit word.
 */
#include "core/util/TextRoutines.h"

#include <gtest/gtest.h>

TEST(TextRoutines, HexStr)
{
    struct Case {
        double value;
        int n;
        const char* text;
    };
    // Negative values appear in two's complement at the asked width: -1001 in four digits is 65536
    // - 1001 = 64535, or FC17.
    const Case cases[] = {
        {10, 2, "0A"},
        {0, 2, "00"},
        {255, 2, "FF"},
        {160, 4, "00A0"},
        {65535, 4, "FFFF"},
        {1234567, 8, "0012D687"},
        {202.5, 2, "CA"},  // halves go to the even neighbour
        {203.5, 2, "CC"},
        {0.5, 2, "00"},
        {1.5, 2, "02"},
        {-2, 4, "FFFE"},
        {-1, 4, "FFFF"},
        {-1, 2, "FF"},
        {-1, 8, "FFFFFFFF"},
        {-1001, 4, "FC17"},
        {-2, 10, "FFFFFFFFFE"},
        {4096, 2, "1000"},  // more digits than asked are kept, not cut
        {5000000000.0, 8, "12A05F200"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex_Str(c.value, c.n), c.text) << c.value << " " << c.n;
}

TEST(TextRoutines, NumStr)
{
    struct Case {
        double value;
        int n;
        const char* text;
    };
    // Unlike the hex text, this is cut to its last n characters: 2013 gives "13" and -123 loses
    // its sign.
    const Case cases[] = {
        {7, 2, "07"},   {2013, 2, "13"}, {0, 2, "00"},     {99, 2, "99"},   {100, 2, "00"},
        {25, 4, "0025"}, {12.5, 2, "12"}, {13.5, 2, "14"}, {-7, 2, "-7"},   {-123, 2, "23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Num_Str(c.value, c.n), c.text) << c.value << " " << c.n;
}

TEST(TextRoutines, HexVal)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Reading stops at the first non-hex character, and an over-long text gives a positive limit,
    // not -1.
    const Case cases[] = {
        {"AA", 170},         {"", 0},       {"0D", 13},       {"A0", 160},   {"FFFF", 65535},
        {"FFFFFFFF", 4294967295LL},         {"ff", 255},      {"1G", 1},     {"G1", 0},
        {"0012D687", 1234567}, {"FFFFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFLL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex_Val(c.text), c.value) << c.text;
}

TEST(TextRoutines, SixteenBitValueSplitsIntoHighAndLowByte)
{
    for (double v : {0.0, 160.0, 300.0, 65535.0, -1.0, -1001.0, -32768.0, 21395.0}) {
        const QString hex = Hex_Str(v, 4);
        // The signed step is needed because converting a negative double straight to an unsigned
        // type is undefined.
        const auto word = static_cast<std::uint16_t>(static_cast<std::int32_t>(v));
        EXPECT_EQ(Hex_Val(hex.left(2)), word >> 8) << v;
        EXPECT_EQ(Hex_Val(hex.right(2)), word & 0xFF) << v;
        EXPECT_EQ(Hex_Val(Hex_Str(word >> 8, 2) + Hex_Str(word & 0xFF, 2)), word) << v;
    }
}
