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

// Whatever the ends hold, each leg ends at its first point at or past its end in its direction:
// an end behind its start gives a leg of the start alone. The cycle's last point is the falling
// leg's last one (Sweep_Done 1 there, where a stop is served), and the next point, at the starts
// again, completes the cycle.
TEST(SweepCycle, EveryCycleEndsWhateverTheEndsHold)
{
    struct Case {
        const char* what;
        engine::SweepEnds ends;  // f1Start, f1End, f2Start, f2End
        std::vector<int> rising;   // carrier 1 on the rising leg
        std::vector<int> falling;  // carrier 2 on the falling leg
    };
    const Case cases[] = {
        {"sound ends", {2130, 2133, 2170, 2165}, {2130, 2131, 2132, 2133}, {2170, 2169, 2168, 2167, 2166, 2165}},
        {"carrier 1's end below its start", {2130, 2120, 2170, 2165}, {2130}, {2170, 2169, 2168, 2167, 2166, 2165}},
        {"carrier 2's end above its start", {2130, 2133, 2170, 2175}, {2130, 2131, 2132, 2133}, {2170}},
        {"both ends behind their starts", {2130, 2120, 2170, 2180}, {2130}, {2170}},
        {"both ends at their starts", {2130, 2130, 2170, 2170}, {2130}, {2170}},
        {"longer legs", {2130, 2134, 2170, 2166}, {2130, 2131, 2132, 2133, 2134}, {2170, 2169, 2168, 2167, 2166}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::SweepEnds& e = c.ends;
        engine::SweepPosition p{e.f1Start, e.f2Start, 2};
        std::vector<int> rising, falling;
        std::vector<short> done;
        bool completed = false;
        for (int step = 0; step < 1000 && !completed; ++step) {
            const bool passed = engine::nextLeg(p, e);
            const short dir = p.dir;
            const int f1 = p.f1, f2 = p.f2;
            completed = engine::markPoint(p, e);
            if (completed) {
                EXPECT_TRUE(passed);
                EXPECT_EQ(std::tuple(dir, f1, f2), std::tuple(short(2), e.f1Start, e.f2Start));
                break;
            }
            EXPECT_FALSE(passed);
            if (dir == 2) {
                EXPECT_EQ(f2, e.f2Start);
                rising.push_back(f1);
            } else {
                EXPECT_EQ(f1, e.f1Start);
                falling.push_back(f2);
            }
            done.push_back(p.done);
            engine::advance(p);
        }
        ASSERT_TRUE(completed) << "the cycle never ended";
        EXPECT_EQ(rising, c.rising);
        EXPECT_EQ(falling, c.falling);
        std::vector<short> expectedDone(done.size(), 0);
        expectedDone.back() = 1;
        EXPECT_EQ(done, expectedDone);
    }
}

// A leg that ends early (its next product would leave the receive band) goes on as after its
// last point, also with an end behind its start: the rising leg passes to the falling one at the
// next step, the falling leg ends the cycle.
TEST(SweepCycle, ALegEndedEarlyGoesOnWhateverTheEndsHold)
{
    for (const engine::SweepEnds e : {engine::SweepEnds{2130, 2133, 2170, 2165}, engine::SweepEnds{2130, 2120, 2170, 2180}}) {
        SCOPED_TRACE(testing::Message() << "carrier-1 end " << e.f1End << ", carrier-2 end " << e.f2End);
        engine::SweepPosition p{e.f1Start, e.f2Start, 2};
        engine::endLeg(p, e);
        EXPECT_EQ(p.startHit, 1);
        EXPECT_FALSE(engine::nextLeg(p, e));
        EXPECT_EQ(std::tuple(p.dir, p.f1, p.f2), std::tuple(short(1), e.f1Start, e.f2Start));
        engine::endLeg(p, e);
        EXPECT_EQ(p.stopHit, 1);
        EXPECT_EQ(p.done, 1);
        EXPECT_TRUE(engine::nextLeg(p, e));
        EXPECT_EQ(std::tuple(p.dir, p.f1, p.f2), std::tuple(short(2), e.f1Start, e.f2Start));
    }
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
