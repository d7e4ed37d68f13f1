// The sweep's preparation arithmetic: products and windows, orders in band, the starts' nudge,
// scan limits and points, the range check with its warnings, and the values an end field holds.
#include "engine/SweepRange.h"

#include <gtest/gtest.h>

using engine::ImSide;

// Runs one table of plans through setupWindow, rangeCheckWindow and stepProduct. The three pick
// the product side separately and can disagree for the same plan, so a change to one must not be
// copied blindly to the others.
TEST(SweepRange, WindowsAndProducts)
{
    struct Case {
        const char* name;
        engine::SweepPlan plan;
        // With two RX bands and band 1 above, setup takes Lower while check and step take Upper;
        // with two TX bands the disagreement is the other way round.
        ImSide setup, check, step;
        int command;
        int lo;  // window's lower edge (band 1 = 1850, band 2 = 2110)
    };
    // Both receive bands are filled in for every plan, so the window picked depends on the flags
    // alone and not on which band happens to hold values.
    auto plan = [](short dualTx, short dualRx, short rxUpper, bool button) {
        engine::SweepPlan p;
        p.dualTx = dualTx;
        p.dualRx = dualRx;
        p.rxUpper = rxUpper;
        p.upperButton = button;
        p.rxStart = 1850;
        p.rxStop = 1910;
        p.rx2Start = 2110;
        p.rx2Stop = 2155;
        return p;
    };
    // Flags are shorts where -1 means set. The button counts only when dualRx is set: without it
    // the window stays at 1850. Command 0x11 appears just in the second-band row with one TX band;
    // with two TX bands the same window is measured with 0x09.
    const Case cases[] = {
        {"band below the carriers", plan(0, 0, 0, false), ImSide::Lower, ImSide::Lower, ImSide::Lower, 0x09, 1850},
        {"band above the carriers", plan(0, 0, -1, false), ImSide::Upper, ImSide::Upper, ImSide::Upper, 0x09, 1850},
        {"second band", plan(0, 1, -1, true), ImSide::Upper, ImSide::Upper, ImSide::Upper, 0x11, 2110},
        {"second band, two TX bands", plan(1, 1, -1, true), ImSide::Lower, ImSide::Lower, ImSide::Lower, 0x09, 2110},
        {"button without a second band", plan(0, 0, -1, true), ImSide::Upper, ImSide::Upper, ImSide::Upper, 0x09, 1850},
        {"two RX bands, band 1 above", plan(0, 1, -1, false), ImSide::Lower, ImSide::Upper, ImSide::Upper, 0x09, 1850},
        {"two TX bands, band 1 above", plan(1, 0, -1, false), ImSide::Upper, ImSide::Lower, ImSide::Lower, 0x09, 1850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::setupWindow(c.plan).side, c.setup);
        EXPECT_EQ(engine::setupWindow(c.plan).lo, c.lo);
        EXPECT_EQ(engine::rangeCheckWindow(c.plan).side, c.check);
        EXPECT_EQ(engine::stepProduct(c.plan).side, c.step);
        EXPECT_EQ(engine::stepProduct(c.plan).command, c.command);
    }
    // Order 5 below the carriers: 3 F1 - 2 F2; above: 3 F2 - 2 F1.
    EXPECT_EQ(engine::imProduct(5, 1930, 1990, ImSide::Lower), 1810);
    // 3 x 1990 - 2 x 1930 = 5970 - 3860 = 2110.
    EXPECT_EQ(engine::imProduct(5, 1930, 1990, ImSide::Upper), 2110);
}

TEST(SweepRange, OrdersInBandAndUnusableStarts)
{
    // 1990 - 60 j for order 2j - 1: only IM 3 (1870) in 1850..1910.
    const engine::OrdersInBand pcs = engine::ordersInBand(1930, 1990, {1850, 1910, ImSide::Lower});
    EXPECT_EQ(pcs.count, 1);
    EXPECT_EQ(pcs.first, 3);
    // 2170 - 60 j: IM 3, 5, 7 (2050, 1990, 1930) in 1920..2060, edges included.
    const engine::OrdersInBand wcdma = engine::ordersInBand(2110, 2170, {1930, 2050, ImSide::Lower});
    // IM 3 at 2050 and IM 7 at 1930 lie exactly on the window's limits, so a comparison that left
    // the edges out would count only IM 5.
    EXPECT_EQ(wcdma.count, 3);
    EXPECT_EQ(wcdma.first, 3);
    EXPECT_EQ(wcdma.last, 7);
    EXPECT_EQ(engine::ordersInBand(1930, 1990, {3000, 3100, ImSide::Lower}).count, 0);

    // Equal carriers are refused even with one TX band: with F1 = F2 every product falls on the
    // carrier itself.
    EXPECT_TRUE(engine::startsUnusable(1950, 1950, 0));
    // With two TX bands a start strictly between 1995 and 2110 is in the gap, whichever carrier it
    // is. The edges themselves are usable, and with one TX band the gap does not exist.
    EXPECT_TRUE(engine::startsUnusable(2000, 2150, 1));
    EXPECT_TRUE(engine::startsUnusable(1930, 2109, 1));
    EXPECT_FALSE(engine::startsUnusable(1995, 2110, 1));
    EXPECT_FALSE(engine::startsUnusable(2000, 2150, 0));
}

TEST(SweepRange, StartNudge)
{
    struct Case {
        const char* name;
        short dualTx;
        int option;
        engine::SweepStarts from;
        // Empty when neither carrier can move any further.
        std::optional<engine::SweepStarts> to;
    };
    // One call moves one carrier by one step: carrier 1 up, or carrier 2 down once carrier 1 is at
    // its limit. A step into the gap lands one past the far edge: 2000 goes to 2111, or down to
    // 1994. The step does not look at whether the result is usable: the last row ends with both
    // carriers at 1995.
    const Case cases[] = {
        {"carrier 1 up first", 0, 2, {1930, 1990}, engine::SweepStarts{1931, 1990}},
        {"carrier 1 at its limit: carrier 2 down", 0, 2, {1990, 1995}, engine::SweepStarts{1990, 1994}},
        {"both at their limits", 0, 2, {1990, 1930}, std::nullopt},
        {"carrier 1 jumps the gap", 1, 2, {2000, 2150}, engine::SweepStarts{2111, 2150}},
        {"carrier 2 jumps the gap", 1, 2, {2155, 2000}, engine::SweepStarts{2155, 1994}},
        {"narrow option: no jump", 1, 0, {1994, 1995}, engine::SweepStarts{1995, 1995}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::StartLimits lim = engine::nudgeLimits(c.dualTx, c.option, 1930, 1990);
        EXPECT_EQ(engine::nudgeStarts(c.from, lim, c.dualTx, c.option), c.to);
    }
    // With two TX bands these bounds come from the option, not from the starts passed in, which
    // are 0 here.
    EXPECT_EQ(engine::nudgeLimits(1, 1, 0, 0).lower, 2110);
    EXPECT_EQ(engine::nudgeLimits(1, 0, 0, 0).upper, 1995);
}

TEST(SweepRange, ScanLimitsAndPoints)
{
    // The pair is carrier 2's limit first, then carrier 1's.
    auto limits = [](const char* band, const char* mode, const char* active) {
        const engine::ScanLimits l = engine::scanLimits(band, mode, active, 1930, 1990);
        return std::pair{l.c2, l.c1};
    };
    EXPECT_EQ(limits("5G-KRA", "SINGLE", ""), std::pair(3460, 3450));
    // Blanks around the band name and its trailing dot do not prevent the match.
    EXPECT_EQ(limits(" Wibro. ", "SINGLE", ""), std::pair(2300, 2170));
    // A band without a row of its own falls back to the starts, crosswise: carrier 2 may go down
    // to carrier 1's start (1930), carrier 1 up to carrier 2's (1990).
    EXPECT_EQ(limits("PCS1900", "SINGLE", ""), std::pair(1930, 1990));
    // A dual-band unit knows only the first row, by its active band.
    EXPECT_EQ(limits("X", "DUAL", "Wibro"), std::pair(2300, 2170));
    EXPECT_EQ(limits("5G-KRA", "DUAL", "5G-KRA"), std::pair(1930, 1990));

    // Two TX bands: a carrier-2 scan from above the gap jumps 2110 -> 1995.
    const std::vector<int> down = engine::scanPoints(2111, 1993, -1, 1);
    // Unlike the starts' nudge, a scan lands on the gap's edges themselves, and the limit is the
    // last point.
    EXPECT_EQ(down, (std::vector<int>{2111, 2110, 1995, 1994, 1993}));
    EXPECT_EQ(engine::scanPoints(1994, 2111, +1, 1), (std::vector<int>{1994, 1995, 2110, 2111}));
    EXPECT_EQ(engine::scanPoints(2110, 2108, -1, 0), (std::vector<int>{2110, 2109, 2108}));
    // A start already past the limit in the scan's direction gives no points instead of running
    // on.
    EXPECT_TRUE(engine::scanPoints(1990, 1995, -1, 0).empty());
}

TEST(SweepRange, RangeCheck)
{
    struct Case {
        const char* name;
        int order, f1Start, f2Start;
        engine::RxWindow window;
        int f1End, f2End;
        float min1, max1;
        short a, b;
        bool warnStart, warnRange;
    };
    // First row: 2 x F1 - 1990 reaches the edge 1910 at F1 = 1950, and 3860 - F2 reaches it at F2
    // = 1950; the starts give the minimum, 1870. In the upper row 2 x F2 - F1 falls from 2050 to
    // 2000, at F1 = 1980 or F2 = 1965. A single position is widened by 0.5 each way so the range
    // has a width, and the whole-number range drops the halves: 1869 and 1870.
    const Case cases[] = {
        {"PCS1900, IM 3", 3, 1930, 1990, {1850, 1910, ImSide::Lower}, 1950, 1950, 1870, 1910, 1870, 1910, false, false},
        {"upper band, IM 3", 3, 1930, 1990, {2000, 2060, ImSide::Upper}, 1980, 1965, 2000, 2050, 2000, 2050, false, false},
        {"one scan position", 3, 1930, 1990, {1870, 1870, ImSide::Lower}, 1930, 1990, 1869.5f, 1870.5f, 1869, 1870, false, false},
        {"no product in band: ends kept", 3, 1930, 1990, {3000, 3100, ImSide::Lower}, 1111, 2222, 0, 0, 0, 0, false, true},
        {"carrier-1 start 0", 3, 0, 1990, {3000, 3100, ImSide::Lower}, 1111, 2222, 0, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RangeCheckInput in;
        in.order = c.order;
        in.f1Start = c.f1Start;
        in.f2Start = c.f2Start;
        // Values no scan here can produce, so a row that expects 1111 and 2222 shows that the
        // check left the ends untouched.
        in.f1End = 1111;
        in.f2End = 2222;
        in.window = c.window;
        in.limits = engine::scanLimits("PCS1900", "SINGLE", "", c.f1Start, c.f2Start);
        const engine::Checked<engine::RangeCheck> r = engine::sweepRangeCheck(in);
        // Warnings are part of a successful result: the rows with warnStart or warnRange set must
        // pass here too.
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value.f1End, c.f1End);
        EXPECT_EQ(r.value.f2End, c.f2End);
        EXPECT_FLOAT_EQ(r.value.min1, c.min1);
        EXPECT_FLOAT_EQ(r.value.max1, c.max1);
        EXPECT_EQ(r.value.rangeA, c.a);
        EXPECT_EQ(r.value.rangeB, c.b);
        EXPECT_EQ(r.value.warnStart, c.warnStart);
        EXPECT_EQ(r.value.warnRange, c.warnRange);
    }
}

TEST(SweepRange, OrderBelowThreeIsAnErrorNotACrash)
{
    // The error comes back inside the result, so the caller has to test ok() before reading the
    // value.
    for (int order : {0, 1, -1}) {
        SCOPED_TRACE(order);
        engine::RangeCheckInput in;
        in.order = order;
        in.f1Start = 1930;
        in.f2Start = 1990;
        in.window = {1850, 1910, ImSide::Lower};
        in.limits = {1930, 1990};
        const auto r = engine::sweepRangeCheck(in);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->number, engine::DivisionByZero);
    }
    EXPECT_EQ(engine::entryOrder("IM  5").value, 5);
    EXPECT_EQ(engine::entryOrder(" IM 27 ").value, 27);
    // Text without a number is an error, not order 0.
    EXPECT_FALSE(engine::entryOrder("").ok());
    EXPECT_FALSE(engine::entryOrder("IM").ok());
}

// An end field holds values from its start on in its leg's direction up to the farthest end a
// range check found (no upper bound before one); what it refuses is set back to the previous
// value, or to the nearest value it holds when that is outside too.
TEST(SweepRange, EndFieldRange)
{
    // Default limits stand for the time before any range check: the start still bounds the field,
    // the far side is open.
    const engine::EndLimits none;
    const engine::EndLimits found{true, 2133, 2165};
    struct Case {
        const char* what;
        // Refers to the two locals above, which therefore have to be declared before the table.
        const engine::EndLimits& limits;
        // 0 is carrier 1's end field, whose values rise from the start; 3 is carrier 2's, whose
        // values fall.
        int index;
        double start, value, previous;
        bool taken;
        // Read only for refused values; the 0 in the accepted rows is a filler.
        double setBackTo;
    };
    // When the farthest end lies behind the start (2133 against 2140), the range shrinks to the
    // start alone, so 2140 is still accepted.
    const Case cases[] = {
        {"carrier 1, inside", found, 0, 2130, 2132, 2133, true, 0},
        {"carrier 1, at its start", found, 0, 2130, 2130, 2133, true, 0},
        {"carrier 1, at the farthest end", found, 0, 2130, 2133, 2131, true, 0},
        {"carrier 1, behind its start", found, 0, 2130, 2120, 2133, false, 2133},
        {"carrier 1, beyond the band", found, 0, 2130, 2300, 2131, false, 2131},
        {"carrier 1, previous behind too", found, 0, 2130, 2120, 2110, false, 2130},
        {"carrier 1, previous beyond too", found, 0, 2130, 2300, 2200, false, 2133},
        {"carrier 1, before any check", none, 0, 2130, 2300, 2110, true, 0},
        {"carrier 1, before any check, behind", none, 0, 2130, 2129, 2110, false, 2130},
        {"carrier 1, farthest end behind a newer start", found, 0, 2140, 2140, 2133, true, 0},
        {"carrier 2, inside", found, 3, 2170, 2168, 2165, true, 0},
        {"carrier 2, at its start", found, 3, 2170, 2170, 2165, true, 0},
        {"carrier 2, behind its start", found, 3, 2170, 2172, 2165, false, 2165},
        {"carrier 2, beyond the band", found, 3, 2170, 2000, 2167, false, 2167},
        {"carrier 2, previous behind too", found, 3, 2170, 2175, 2180, false, 2170},
        {"carrier 2, previous beyond too", found, 3, 2170, 2000, 2100, false, 2165},
        {"carrier 2, before any check", none, 3, 2170, 1000, 2170, true, 0},
        {"carrier 2, before any check, behind", none, 3, 2170, 2171, 2190, false, 2170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::EndRange r = engine::endRange(c.limits, c.index, c.start);
        EXPECT_EQ(r.contains(c.value), c.taken);
        if (!c.taken) {
            // The previous value is clamped, not the refused one: 2300 after 2131 goes back to
            // 2131, not to the farthest end 2133. Only a previous value that is outside too moves
            // to a bound, as 2200 does to 2133.
            EXPECT_EQ(r.clamp(c.previous), c.setBackTo);
            // What is set back must itself be accepted, or the field would refuse its own
            // correction.
            EXPECT_TRUE(r.contains(r.clamp(c.previous)));
        }
    }
}
