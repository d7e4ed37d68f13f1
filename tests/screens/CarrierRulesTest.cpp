// The parameter editor's small rules: the AWS/PCS gap, the key filter of the number edits, the
// number an OFF box stands for and the offset limit.
#include "screens/CarrierRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CarrierRules, AwsPcsGapIsTakenOnTheValueAsShown)
{
    // The value is rounded to tenths before the test, and the gap runs from 1995.1 to 2109.9 with
    // both ends included. So 1995.04 counts as 1995.0 and is outside, while 1995.06 counts as
    // 1995.1 and is inside.
    const std::pair<double, bool> cases[] = {
        {1995.0, false}, {1995.1, true},  {2000.0, true},  {2109.9, true},  {2110.0, false},
        {1995.04, false}, {1995.06, true}, {2109.94, true}, {2109.96, false},
        // A Single carrier: 1995.1f is 1995.0999755859375, shown as 1995.1.
        {double(1995.1f), true}, {double(2109.9f), true},
    };
    for (const auto& [mhz, gap] : cases)
        EXPECT_EQ(carrier::inAwsPcsGap(mhz), gap) << mhz;
}

TEST(CarrierRules, NumberKeysAreDigitsOneFullStopBackspaceAndTheEntryKeys)
{
    // An accepted key comes back as its own code and a refused one as 0. The text already in the
    // edit matters for the full stop: it is refused after "2110." because one is there.
    struct Case {
        int key;
        const char* textLeft;
        int result;
    };
    const Case cases[] = {
        {'0', "", '0'},    {'9', "21", '9'},     {'.', "2110", '.'},  {'.', "2110.", 0},
        {'.', "", '.'},    {8, "2110.5", 8},     {13, "", 13},        {27, "", 27},
        {'/', "", 0},      {'-', "", 0},         {'e', "1", 0},       {'a', "", 0},
        {' ', "", 0},      {',', "", 0},         {'+', "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(carrier::numericKey(c.key, c.textLeft), c.result) << c.key << " after \"" << c.textLeft << '"';
}

TEST(CarrierRules, AnOffBoxStandsForItsLeadingNumber)
{
    // A number too large for a double ends at the largest finite value with its sign kept, so no
    // infinity reaches later arithmetic.
    const double largest = std::numeric_limits<double>::max();
    const std::pair<const char*, double> cases[] = {
        {"43", 43},      {"4x", 4},         {" 12.5 dB", 12.5}, {"OFF", 0},      {"off", 0},
        {"", 0},         {"x4", 0},         {"-3", -3},         {"1e2", 100},    {"1e999", largest},
        {"-1e999", -largest}, {"99999999999999999999", 1e20},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(carrier::leadingNumber(text), value) << '"' << text << '"';
}

TEST(CarrierRules, OffsetLimitIsFiftyDbmWithCarrierOne)
{
    // Exactly 50 is still allowed; only a sum above it is too high, such as 43.25 + 6.76 = 50.01.
    EXPECT_FALSE(carrier::offsetTooHigh(45.0, 5.0));
    EXPECT_TRUE(carrier::offsetTooHigh(45.0, 5.1));
    EXPECT_FALSE(carrier::offsetTooHigh(43.3, 6.7));  // 50.0 in hundredths, whatever the binary sum
    EXPECT_TRUE(carrier::offsetTooHigh(43.25, 6.76));
    EXPECT_FALSE(carrier::offsetTooHigh(9.0, -50.0));
    EXPECT_TRUE(carrier::offsetTooHigh(9.0, 1e300));
}

TEST(CarrierRules, HoldTime)
{
    EXPECT_DOUBLE_EQ(carrier::secondsSince(100.0, 102.5), 2.5);
    EXPECT_DOUBLE_EQ(carrier::secondsSince(86399.0, 1.0), 2.0);  // across midnight
}

} // namespace
