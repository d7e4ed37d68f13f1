// The sweep cycle's legs, the carrier-pair tables and what the store keeps of a cycle: summary
// records and rows, peak labels, the cycle count.
#include "engine/SweepCycle.h"
#include "engine/SweepPairs.h"
#include "engine/SweepStore.h"

#include <gtest/gtest.h>

TEST(SweepCycle, TwoLegsOfElevenPointsAndTheCycleEndOnTheNextPoint)
{
    const engine::SweepEnds ends{1930, 1940, 1990, 1980};
    engine::SweepPosition p{1930, 1990, 2};
    struct Step {
        short dir;
        int f1, f2;
        bool lastLegPassed, cycleComplete;
        short done;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 23; ++i) {
        const bool passed = engine::nextLeg(p, ends);
        const Step s{p.dir, p.f1, p.f2, passed, engine::markPoint(p, ends), p.done};
        if (s.cycleComplete)
            p.startHit = p.stopHit = 0;
        steps.push_back(s);
        engine::advance(p);
    }
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(steps[i].dir, 2) << i;
        EXPECT_EQ(steps[i].f1, 1930 + i) << i;
        EXPECT_EQ(steps[i].f2, 1990) << i;
        EXPECT_EQ(steps[11 + i].dir, 1) << i;
        EXPECT_EQ(steps[11 + i].f1, 1930) << i;
        EXPECT_EQ(steps[11 + i].f2, 1990 - i) << i;
    }
    for (int i = 0; i < 22; ++i) {
        EXPECT_FALSE(steps[i].cycleComplete) << i;
        EXPECT_FALSE(steps[i].lastLegPassed) << i;
    }
    EXPECT_EQ(steps[21].done, 1);  // both ends measured
    EXPECT_EQ(steps[20].done, 0);
    // Step 23: the first point of the next cycle, at the same pair as step 1, completes it.
    EXPECT_TRUE(steps[22].lastLegPassed);
    EXPECT_TRUE(steps[22].cycleComplete);
    EXPECT_EQ(steps[22].done, 1);
    EXPECT_EQ(std::tuple(steps[22].dir, steps[22].f1, steps[22].f2), std::tuple(short(2), 1930, 1990));
}

TEST(SweepCycle, CarrierTextAndTimeLimit)
{
    const std::pair<float, const char*> levels[] = {
        {7.9f, "over"}, {8.0f, "8.0"}, {43.0f, "43.0"}, {50.0f, "50.0"}, {50.1f, "over"}};
    for (const auto& [dbm, text] : levels)
        EXPECT_EQ(engine::sweepCarrierText(dbm), text) << dbm;
    EXPECT_EQ(engine::sweepTimeLimitSeconds(0), std::nullopt);
    EXPECT_EQ(engine::sweepTimeLimitSeconds(1), 15);
    EXPECT_EQ(engine::sweepTimeLimitSeconds(4), 90);
    EXPECT_EQ(engine::sweepTimeLimitSeconds(7), 180);
    EXPECT_EQ(engine::sweepTimeLimitSeconds(8), std::nullopt);
}

TEST(SweepPairs, BoundsCheckedAndNearestWholeMhz)
{
    engine::SweepPairs pairs(1850, 1910);
    EXPECT_FALSE(pairs.store(true, 1850, 1930, 1990).has_value());
    EXPECT_FALSE(pairs.store(false, 1910, 1960, 1990).has_value());
    for (int e : {1849, 1911, -200, 0}) {
        SCOPED_TRACE(testing::Message() << "IM frequency " << e);
        const engine::Trap t = pairs.store(true, e, 1, 2);
        ASSERT_TRUE(t.has_value()) << e;
        EXPECT_EQ(t->number, engine::SubscriptOutOfRange);
        EXPECT_FALSE(pairs.at(true, e).ok()) << e;
    }
    EXPECT_EQ(pairs.at(true, 1850.4).value.f2, 1990);
    EXPECT_EQ(pairs.at(false, 1909.6).value.f1, 1960);
    EXPECT_EQ(pairs.at(true, 1910).value.f1, 0);  // that leg never reached it
    EXPECT_FALSE(engine::SweepPairs().at(true, 1850).ok());
}

TEST(SweepStore, PeakLabelAndPlace)
{
    EXPECT_EQ(engine::peakLabel(1870, -112.3f, 43.2f, 1930, 1990, false),
              "1870.0 MHz, -112.3 dBc (-69.1 dBm, TX1 :1930, TX2: 1990)");
    EXPECT_EQ(engine::peakLabel(1870, -112.3f, 43.2f, 1930, 1990, true),
              "1870.0 MHz, -69.1 dBm (-112.3 dBc, TX1 :1930, TX2: 1990)");
    EXPECT_EQ(engine::peakLabel(1905.4f, -95.06f, 43.0f, 1955, 1990, false),
              "1905.4 MHz, -95.1 dBc (-52.1 dBm, TX1 :1955, TX2: 1990)");
    EXPECT_DOUBLE_EQ(engine::peakLabelX(1870, 1910), 1870 + 0.97 * 40);
    EXPECT_EQ(engine::peakLabelY(true, false), -70);
    EXPECT_EQ(engine::peakLabelY(true, true), -30);
    EXPECT_EQ(engine::peakLabelY(false, false), -90);
    EXPECT_EQ(engine::peakLabelY(false, true), -50);
}

TEST(SweepStore, SummaryRecordAndRow)
{
    engine::SweepPairs pairs(1850, 1910);
    ASSERT_FALSE(pairs.store(true, 1870, 1930, 1990));
    ASSERT_FALSE(pairs.store(true, 1880, 1935, 1990));
    ASSERT_FALSE(pairs.store(false, 1890, 1930, 1985));
    ASSERT_FALSE(pairs.store(false, 1900, 1930, 1980));
    const engine::Checked<engine::SweepSummary> s = engine::cycleSummary(
        12, {1870, -112.3f}, {1880, -120.0f}, {1890, -100.5f}, {1900, -130.4f}, 43.2f, pairs);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value.Cycle, 12);
    EXPECT_FLOAT_EQ(s.value.Up_Min_dBm, 43.2f - 120.0f);
    EXPECT_EQ(s.value.Down_Max_F2, 1985);
    EXPECT_EQ(engine::summaryRow(s.value),
              "12,-112.3,-69.1,1870.0,1930.0,1990.0,-120.0,-76.8,1880.0,1935.0,1990.0,"
              "-100.5,-57.3,1890.0,1930.0,1985.0,-130.4,-87.2,1900.0,1930.0,1980.0");

    // A leg whose maximum stayed -200 has no pair: no record row.
    const auto none = engine::cycleSummary(13, {-200, -200}, {1880, -120.0f}, {1890, -100.5f},
                                           {1900, -130.4f}, 43.2f, pairs);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error->number, engine::SubscriptOutOfRange);

    EXPECT_EQ(engine::nextCycleCount(1000), 1001);
    EXPECT_EQ(engine::nextCycleCount(32767), 32767);
}
