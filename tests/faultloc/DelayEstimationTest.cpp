// The two delay estimators and their line fits on hand-made phase readings.
#include "faultloc/DelayEstimation.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace faultloc;

namespace {

// Readings from `first` on, `step` V per point.
std::vector<double> ramp(double first, double step, int count)
{
    std::vector<double> v;
    for (int k = 0; k < count; ++k)
        v.push_back(first + step * k);
    return v;
}

// A VSWR table of rows 0..n + 1 whose column 2 holds the readings at rows 1..
PhaseTable table(const std::vector<double>& readings, int extraRows = 1)
{
    PhaseTable t(readings.size() + 1 + std::size_t(extraRows), {0.0, 0.0, 0.0});
    for (std::size_t k = 0; k < readings.size(); ++k)
        t[k + 1][2] = readings[k];
    return t;
}

// The delay of a slope in V per point.
double delayOfSlope(double slope) { return slope * 1000000.0 / 720.0; }

} // namespace

TEST(DelayConversion, SlopeOfOnePointStepIsTheDelay)
{
    EXPECT_NEAR(Pim_Fault_Delay(0, 0.1, 1.0, 1.036), 50.0, 1e-9);
    EXPECT_NEAR(Pim_Fault_Delay(0, 0.1, 1.036, 1.0), -50.0, 1e-9);
    EXPECT_EQ(Pim_Fault_Delay(0, 0.1, 0.7, 0.7), 0.0);
}

TEST(LineFits, EmptyAndSinglePointFitsHaveNoSlope)
{
    EXPECT_EQ(ColTrend({}).slope, 0.0);
    EXPECT_EQ(ColTrend({}).intercept, 0.0);
    EXPECT_EQ(ColTrend({0.7}).slope, 0.0);
    EXPECT_EQ(Trend2(0, {0, 0.5, 0.6}).slope, 0.0);
    EXPECT_EQ(Trend2(-3, {0, 0.5, 0.6}).slope, 0.0);
    EXPECT_EQ(Trend2(1, {0, 0.5, 0.6}).slope, 0.0);
    // A count beyond the array reads no further than its last element.
    EXPECT_NEAR(Trend2(50, {0, 0.5, 0.6}).slope, 0.1, 1e-12);
    const LineFit f = ColTrend({1.0, 3.0, 5.0});
    EXPECT_NEAR(f.slope, 2.0, 1e-12);
    EXPECT_NEAR(f.intercept, -1.0, 1e-12);
    PhaseTable t = {{0, 0, 0}, {0, 1, 2}, {0, 2, 4}, {0, 3, 6}};
    EXPECT_NEAR(Trend(3, t).slope, 2.0, 1e-12);
    EXPECT_EQ(Trend(3, table({0.5, 0.6, 0.7})).slope, 0.0);  // column 1 never filled
}

TEST(DistanceGen2, FoldsPeaksAndValleysOfItsList)
{
    const struct {
        std::vector<double> in;
        std::vector<double> folded;
    } cases[] = {
        {{0.5, 1.6, 1.9, 1.7, 0.5}, {0.5, 1.6, 1.8, 1.7, 0.5}},
        {{0.5, 1.6, 1.7, 1.7, 1.6, 0.5}, {0.5, 1.6, 1.8, 1.7, 1.6, 0.5}},
        {{1.9, 1.6, 0.5, 0.5}, {1.8, 1.6, 0.5, 0.5}},       // first: clamped, not raised
        {{0.5, 1.5, 1.5, 0.5}, {0.5, 1.5, 1.5, 0.5}},       // 1.5 starts no peak
        {{1.0, 0.3, 0.1, 0.2, 1.0}, {1.0, 0.3, 0.0, 0.2, 1.0}},
        {{1.0, 0.2, 0.2, 0.3, 1.0}, {1.0, 0.0, 0.2, 0.3, 1.0}},  // the first of equal lows
        {{1.0, 0.4, 0.4, 1.0}, {1.0, 0.4, 0.4, 1.0}},       // 0.4 starts no valley
        {{0.5, 0.8, 1.2, 1.7}, {0.5, 0.8, 1.2, 1.7}},       // a peak at the last position
        {{1.6, 1.7, 0.1, 0.2}, {1.6, 1.8, 0.0, 0.2}},       // both extremes stand inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::vector<double> l = c.in;
        DistanceGen2(l);
        EXPECT_EQ(l, c.folded) << ::testing::PrintToString(c.in);
        // Folding again changes nothing.
        std::vector<double> again = l;
        DistanceGen2(again);
        EXPECT_EQ(again, l);
    }
}

TEST(DistanceGen2, DelaysOfItsRunningSum)
{
    const struct {
        const char* what;
        std::vector<double> in;
        double delay;
    } cases[] = {
        {"rising 0.036 V per point", ramp(0.5, 0.036, 8), 50.0},
        {"falling 0.036 V per point", ramp(1.0, -0.036, 8), 50.0},
        {"equal readings", {0.8, 0.8, 0.8, 0.8}, 0.0},
        {"a jump above 2.5 x the mean step", {1.0, 1.0, 1.0, 1.3}, 0.0},
        // Steps 0.125, 0.125, 0.125, 0.625: the last is exactly 2.5 x their mean and stays.
        {"a step of exactly 2.5 x the mean", {0.5, 0.625, 0.75, 0.875, 1.5}, delayOfSlope(0.275)},
        // 0.75 is above 2.5 x 0.28125: dropped, the sum goes on from the previous kept step.
        {"a step just beyond", {0.5, 0.625, 0.75, 0.875, 1.625}, delayOfSlope(0.125)},
        {"one value", {0.9}, 0.0},
        {"no value", {}, 0.0},
        // Through a fold at 1.8 V: the highest reading becomes 1.8 and the path stays whole.
        {"over a peak", {1.0, 1.3, 1.6, 1.7, 1.4, 1.1}, delayOfSlope(0.3)},
    };
    for (const auto& c : cases) {
        std::vector<double> l = c.in;
        EXPECT_NEAR(DistanceGen2(l), c.delay, 1e-6) << c.what;
    }
}

TEST(DelayCal5, WindowEndsMirrorAndUnfold)
{
    const struct {
        const char* what;
        std::vector<double> in;
        double delay;
    } cases[] = {
        {"rising 0.036 V per point", ramp(0.5, 0.036, 8), 50.0},
        {"falling 0.036 V per point (mirrored)", ramp(1.0, -0.036, 8), 50.0},
        {"nothing inside the window", {0.1, 1.7, 0.2, 1.9}, 0.0},
        {"a single reading between two outside", {0.1, 0.8, 0.2, 1.9}, 0.0},
        // First and last readings alone at the ends are dropped; the rest rise 0.05 V.
        {"lone ends", {0.8, 1.7, 0.6, 0.65, 0.7, 0.75, 0.8, 1.7, 0.9}, delayOfSlope(0.05)},
        // 1.5 and 0.4 stay inside the window.
        {"window edges", {0.4, 0.5, 0.6, 0.7, 0.8}, delayOfSlope(0.1)},
        {"upper window edge", {1.2, 1.3, 1.4, 1.5, 1.6}, delayOfSlope(0.1)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DelayCal5(int(c.in.size()), table(c.in)), c.delay, 1e-6) << c.what;
}

TEST(DelayCal5, SecondSegmentTurnedOverLiftedAndTheGapFilled)
{
    // Rising, out of the window at the top, then falling: segment 1 becomes 1.836 - v + 1.836,
    // the gap between 1.4 and 2.272 is filled halfway; the last kept reading (position 9) and
    // the reading at 10 are not fitted.
    const std::vector<double> in = {1.1, 1.2, 1.3, 1.4, 1.7, 1.4, 1.3, 1.2, 1.1, 1.0};
    const std::vector<double> unfolded = {0, 1.1, 1.2, 1.3, 1.4, 1.836, 3.672 - 1.4, 3.672 - 1.3,
                                          3.672 - 1.2};
    const LineFit f = Trend2(8, unfolded);
    EXPECT_NEAR(DelayCal5(10, table(in)), delayOfSlope(f.slope), 1e-9);
    EXPECT_NEAR(f.slope, 0.224, 1e-9);
}

TEST(DelayCal5, LastRowAndLastUnfoldedValueAreNotFitted)
{
    const std::vector<double> r = ramp(0.5, 0.036, 6);
    const double base = DelayCal5(6, table(r));
    EXPECT_NEAR(base, 50.0, 1e-6);
    // Row P + 1 holds a reading the estimate never reads.
    PhaseTable t = table(r);
    t[7][2] = 1.45;
    EXPECT_EQ(DelayCal5(6, t), base);
    // Position 6 (the last kept reading) is not fitted either: changing it leaves the delay.
    std::vector<double> changed = r;
    changed[5] = 0.9;
    EXPECT_EQ(DelayCal5(6, table(changed)), base);
    // The readings are read, not changed.
    const PhaseTable before = table(r);
    PhaseTable same = before;
    DelayCal5(6, same);
    EXPECT_EQ(same, before);
}

TEST(DelayCal5, LargeCountsAndShortTablesStayInsideTheirBuffers)
{
    for (int n : {0, 1, 2, 5000, 9000}) {
        const PhaseTable t = table(ramp(0.4, 0.0001, 40));
        const double d = DelayCal5(n, t);
        EXPECT_TRUE(std::isfinite(d)) << n;
    }
    std::vector<float> runs(2, -1.0f);
    Distance_Calc(runs, 1, 6, table(ramp(0.5, 0.036, 7)));
    EXPECT_FLOAT_EQ(runs[1], 50.0f);
    EXPECT_EQ(runs[0], -1.0f);
    Distance_Calc(runs, 2, 6, table(ramp(0.5, 0.036, 7)));  // no such run: nothing written
    Distance_Calc(runs, -1, 6, table(ramp(0.5, 0.036, 7)));
    EXPECT_EQ(runs, (std::vector<float>{-1.0f, 50.0f}));
}
