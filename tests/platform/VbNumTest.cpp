/*
 * Pins down number and date conversions that follow Visual Basic: text from numbers, numbers from
 * text, and rounding to integers. The tests walk tables of inputs and expected results and share
 * no state, just two small pair types for Double and Single. The expected texts are written out
 * instead of being computed, so a changed digit, blank or sign fails at the row that holds it.
 */
#include "platform/VbNum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DoubleText {
    double value;
    const char* text;
};

struct FloatText {
    float value;
    const char* text;
};

} // namespace

TEST(VbNum, StrOfDoublesHasBlankSignAndFifteenDigits)
{
    // A number that is not negative gets a blank where the minus would stand. Digits are rounded
    // to fifteen before the form is chosen: 0.1 + 0.2 has a stray digit in the 17th place and
    // becomes ` .3`, and 999999999999999.9 rounds up to 1E+15. At the small end 0.0001 still
    // prints plainly, while 0.00001 takes an exponent.
    const DoubleText cases[] = {
        {3, " 3"},
        {-2, "-2"},
        {0, " 0"},
        {-0.0, " 0"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {2110, " 2110"},
        {-85.26, "-85.26"},
        {0.1 + 0.2, " .3"},
        {1.0 / 3, " .333333333333333"},
        {2.0 / 3, " .666666666666667"},
        {double(43.1f), " 43.0999984741211"},
        {123456789012345, " 123456789012345"},
        {1e15, " 1E+15"},
        {-1.25e20, "-1.25E+20"},
        {999999999999999.9, " 1E+15"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1e100, " 1E+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Str(c.value), c.text) << c.value;
}

TEST(VbNum, StrOfSinglesHasSevenDigits)
{
    // 43.1f prints as 43.1 here but as 43.0999984741211 once widened to Double. 12345678 needs
    // eight digits, so it is rounded to seven and takes an exponent.
    const FloatText cases[] = {
        {43.1f, " 43.1"},
        {-85.26f, "-85.26"},
        {1935.5f, " 1935.5"},
        {0.1f, " .1"},
        {-0.25f, "-.25"},
        {1.0f / 3, " .3333333"},
        {0.1f * 3, " .3"},
        {1234567.f, " 1234567"},
        {12345678.f, " 1.234568E+07"},
        {vb::CSng(43.1), " 43.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Str(c.value), c.text) << c.value;
    EXPECT_EQ(vb::Str(short(5)), " 5");
    EXPECT_EQ(vb::Str(-7), "-7");
    EXPECT_EQ(vb::Str(0), " 0");
}

TEST(VbNum, CStrHasNoBlankAndAZeroBeforeThePoint)
{
    // 1e15 and 1e-5 take an exponent just as in Str; what differs is the missing sign blank and
    // the zero before the point.
    const DoubleText cases[] = {
        {0.5, "0.5"}, {-0.25, "-0.25"}, {0.0721, "0.0721"}, {2, "2"}, {-3, "-3"}, {1e-5, "1E-05"}, {1e15, "1E+15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CStr(c.value), c.text) << c.value;
    EXPECT_EQ(vb::CStr(43.1f), "43.1");
    EXPECT_EQ(vb::CStr(short(-2)), "-2");
}

TEST(VbNum, FormatNumberPatterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // `0` forces a digit and `#` shows one when there is something to show, so 0.4 under `##.0` is
    // `.4` and 0 under `##` is an empty text. The minus is added outside the width: -5.3 under
    // `00.0` is `-05.3`. The point stays even without decimals after it (1 under `0.###` is `1.`),
    // whole digits beyond the pattern are kept, and -0.04 keeps its minus though it rounds to
    // zero.
    const Case cases[] = {
        {2140, "####0.0", "2140.0"},
        {1930.05, "####0.0", "1930.1"},  // halves away from zero on the decimal digits
        {-100, "###0.0", "-100.0"},
        {0, "###0.0", "0.0"},
        {-85.26, "##.0", "-85.3"},
        {0.4, "##.0", ".4"},
        {0, "##.0", ".0"},
        {-200, "##.0", "-200.0"},
        {0.96, "##.0", "1.0"},
        {-5.3, "00.0", "-05.3"},
        {-120.44, "00.0", "-120.4"},
        {7, "00.0", "07.0"},
        {45, "#0.0", "45.0"},
        {0.25, "#0.0", "0.3"},
        {-0.25, "#0.0", "-0.3"},
        {9.96, "0.0", "10.0"},
        {-0.04, "0.0", "-0.0"},
        {1e20, "0.0", "100000000000000000000.0"},
        {22.5, "##0.0", "22.5"},
        {1, "0.###", "1."},
        {0.88, "0.###", "0.88"},
        {0.8765, "0.###", "0.877"},
        {0.0005, "0.###", "0.001"},
        {0.00049, "0.###", "0."},
        {100, "###0.0#", "100.0"},
        {25.25, "###0.0#", "25.25"},
        {25.255, "###0.0#", "25.26"},
        {1935.5, "####.0#", "1935.5"},
        {1935, "####.0#", "1935.0"},
        {0.05, "####.0#", ".05"},
        {3.1, "####.00", "3.10"},
        {-85.255, "###0.00", "-85.26"},
        {0, "###0.00", "0.00"},
        {43, "##0.00", "43.00"},
        {1.5, "#0.00", "1.50"},
        {0, "0.00", "0.00"},
        {16, ".00", "16.00"},
        {0.5, ".00", ".50"},
        {1930, ".0", "1930.0"},
        {-0.5, "###.0", "-.5"},
        {1935, "####.0", "1935.0"},
        {5, "00", "05"},
        {123, "00", "123"},
        {2.5, "00", "03"},
        {12345, "00000000", "00012345"},
        {7, "000", "007"},
        {88.00000000000001, "##", "88"},
        {0, "##", ""},
        {0, "###", ""},
        {99.5, "###", "100"},
        {12.4, "###", "12"},
        {88, "##0", "88"},
        {0, "##0", "0"},
        {-85.3, "####0.0 ", "-85.3 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(VbNum, FormatOfSinglesIntegersAndTexts)
{
    // A Single rounds on its own seven digits: 1.15f is 1.14999997... as a Double.
    EXPECT_EQ(vb::Format(1.15f, "0.0"), "1.2");
    // The cast makes the stored value count: its digits begin 1.14999, so one decimal gives 1.1.
    EXPECT_EQ(vb::Format(double(1.15f), "0.0"), "1.1");
    EXPECT_EQ(vb::Format(43.1f, "0.00"), "43.10");
    EXPECT_EQ(vb::Format(7, "00"), "07");
    EXPECT_EQ(vb::Format(-3, "00"), "-03");
    EXPECT_EQ(vb::Format(short(0), "###"), "");

    struct Case {
        const char* text;
        const char* pattern;
        const char* result;
    };
    // Text that reads as a number is formatted like one, blanks around it ignored. Other text
    // comes back unchanged, even `12 3`, although Val skips inner blanks.
    const Case texts[] = {
        {"12.34", "###0.0", "12.3"},
        {" -5 ", "##0.00", "-5.00"},
        {"5", "00", "05"},
        {"123", "00", "123"},
        {"1e2", "0.0", "100.0"},
        {"abc", "###0.0", "abc"},
        {"", "###0.0", ""},
        {"12 3", "###0.0", "12 3"},
        {"_ _ _._", "###0.0", "_ _ _._"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(vb::Format(QString(c.text), c.pattern), c.result) << c.text << " " << c.pattern;
}

TEST(VbNum, FormatDateAndTimePatterns)
{
    // Month 3 and minute 5 differ so that a mix-up of the two shows, and the single digits show
    // the padding.
    const QDateTime t(QDate(2025, 3, 7), QTime(9, 5, 4));
    const QDateTime late(QDate(1999, 12, 31), QTime(23, 59, 58));
    struct Case {
        QDateTime time;
        const char* pattern;
        const char* text;
    };
    // `mm` is the month unless it follows the hours, where it means minutes: `hh:mm:ss` gives
    // 09:05:04 and `mm/dd/yyyy` gives 03/07/2025. `nn` means minutes without that context.
    const Case cases[] = {
        {t, "yyyy-mm-dd", "2025-03-07"},
        {t, "hh:mm:ss", "09:05:04"},
        {t, "yyyy mm dd", "2025 03 07"},
        {t, "yyyymmdd", "20250307"},
        {t, "yyyy-mm-dd ", "2025-03-07 "},
        {t, "hh", "09"},
        {t, "nn", "05"},
        {t, "ss", "04"},
        {t, "hh.nn.ss", "09.05.04"},
        {t, "mm/dd/yyyy", "03/07/2025"},
        {t, "HH:MM:SS", "09:05:04"},
        {t, "h:n:s d/m/yy", "9:5:4 7/3/25"},
        {late, "yyyy-mm-dd hh:mm:ss", "1999-12-31 23:59:58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.time, c.pattern), c.text) << c.pattern;
}

TEST(VbNum, ValReadsTheLongestNumberPrefix)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot extend the number, and an exponent without
    // digits is dropped, so `1e+` is 1. Hex follows the integer widths: &HFFFF is -1 as a signed
    // 16-bit value, &H10000 is 65536, and &HFFFFFFFF is -1 again as 32 bits.
    const Case cases[] = {
        {"", 0},
        {"12abc", 12},
        {"  42", 42},
        {"1 2 3", 123},  // blanks, tabs and line feeds are skipped everywhere
        {"\t7\n", 7},
        {"- 3", -3},
        {"+3", 3},
        {"-.5", -0.5},
        {".", 0},
        {"-", 0},
        {"abc", 0},
        {"1,5", 1},
        {", 5", 0},
        {"1.2.3", 1.2},
        {"0.07210", 0.0721},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"12e+2x", 1200},
        {"3.5D2", 350},
        {"1e", 1},
        {"1e+", 1},
        {"2110 MHz", 2110},
        {"88%", 88},
        {"&HFF", 255},
        {"&hA", 10},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&O8", 0},
        {"&H", 0},
    };
    for (const auto& c : cases) {
        // Starts as true so that Val must clear it; left untouched it would fail the check.
        bool overflow = true;
        EXPECT_DOUBLE_EQ(vb::Val(c.text, &overflow), c.value) << c.text;
        EXPECT_FALSE(overflow) << c.text;
    }
    for (const char* tooBig : {"1e400", "-1e999", "&H100000000"}) {
        bool overflow = false;
        EXPECT_EQ(vb::Val(tooBig, &overflow), 0) << tooBig;
        EXPECT_TRUE(overflow) << tooBig;
    }
}

TEST(VbNum, CIntAndCLngRoundHalvesToEvenAndReportOverflow)
{
    struct Case {
        double value;
        // No value stands for a result outside the target type.
        std::optional<short> cint;
        std::optional<std::int32_t> clng;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves go to the even neighbour, and the range is checked after rounding. 32767.5 becomes
    // 32768 and no longer fits a short, while -32768.5 becomes -32768 and does. At the top of the
    // 32-bit range 2147483646.5 falls to 2147483646, but 2147483647.5 rises past the limit.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.5, 0, 0},
        {1.5, 2, 2},
        {-0.5, 0, 0},
        {2.4999999, 2, 2},
        {2.5000001, 3, 3},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32768},
        {-32768.5, -32768, -32768},
        {-32768.6, std::nullopt, -32769},
        {40000, std::nullopt, 40000},
        {2147483646.5, std::nullopt, 2147483646},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, std::nullopt, std::numeric_limits<std::int32_t>::min()},
        {1e10, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::CInt(c.value), c.cint) << c.value;
        EXPECT_EQ(vb::CLng(c.value), c.clng) << c.value;
    }
}

TEST(VbNum, FixTruncatesIntFloorsCSngNarrows)
{
    struct Case {
        double value, fix, floor;
    };
    // The two differ for negative fractions: -2.5 is cut to -2 by Fix and lowered to -3 by Int.
    const Case cases[] = {{2.7, 2, 2}, {-2.5, -2, -3}, {-0.1, 0, -1}, {5, 5, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Fix(c.value), c.fix) << c.value;
        EXPECT_EQ(vb::Int(c.value), c.floor) << c.value;
    }
    EXPECT_EQ(vb::CSng(43.1), 43.1f);
}
