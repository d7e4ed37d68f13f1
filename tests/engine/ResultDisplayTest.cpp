// What the result display shows: the clamp, the texts, the alarm condition and the main field
// screen's extremes along the level slide.
#include "engine/ResultDisplay.h"

#include <gtest/gtest.h>

// Fixed inputs go through the display helpers and the returned values are compared, with no window
// involved. The clamp, text and alarm helpers get all they need as arguments, so their cases do
// not depend on order. The two extremes helpers also change the maximum and minimum passed to
// them, so later calls in those tests build on what earlier ones left, and reordering them changes
// the expected results.
TEST(ResultDisplay, ClampTable)
{
    // Both ends of -200 to -60 pass unchanged. A level beyond either end becomes -198, not the
    // nearer end, so -59.9 reads as a very low level.
    const std::pair<float, float> cases[] = {
        {-60.0f, -60.0f}, {-59.9f, -198.0f}, {-200.0f, -200.0f}, {-200.1f, -198.0f},
        {-154.0f, -154.0f}, {0.0f, -198.0f},
    };
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ(engine::displayLevel(in), out) << in;
    EXPECT_EQ(engine::levelText(engine::displayLevel(-59.9f)), "-198.0");
    EXPECT_EQ(engine::recordLevelText(engine::displayLevel(-59.9f)), "-198.00");
    EXPECT_FLOAT_EQ(engine::historyLevel(-154.126f), -154.13f);
}

TEST(ResultDisplay, CarrierReadout)
{
    // 8 and 50 themselves are still readable; a value below 8 gives "over" just like one above 50.
    const std::pair<float, const char*> cases[] = {
        {7.9f, "over"}, {8.0f, "8.0"}, {45.04f, "45.0"}, {50.0f, "50.0"}, {50.1f, "over"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(engine::carrierText(v), text) << v;
    EXPECT_FALSE(engine::carrierShown(15.0f));
    EXPECT_TRUE(engine::carrierShown(15.1f));
}

TEST(ResultDisplay, Texts)
{
    EXPECT_EQ(engine::analyzerCaption(3, 1950.0f), "IM 3 1950.0MHz");
    EXPECT_EQ(engine::analyzerCaption(11, 1930.25f), "IM 11 1930.3MHz");
    EXPECT_EQ(engine::fieldOrderCaption(3), "3:");
    EXPECT_EQ(engine::fieldFreqText(1950.0f), "1950.0");
    EXPECT_EQ(engine::levelText(-154.0f), "-154.0");
    EXPECT_EQ(engine::recordFreqText(1950.0f), "1950.0");
    EXPECT_EQ(engine::recordFreqText(1950.25f), "1950.25");
    EXPECT_EQ(engine::recordLevelText(-154.0f), "-154.00");
    // Mode 0 adds the 44 (-154 + 44 = -110), mode 1 takes it off again, and an empty text stays
    // empty instead of becoming a number.
    EXPECT_EQ(engine::otherUnitText("-154.0", 44.0f, 0), "-110.0 ");
    EXPECT_EQ(engine::otherUnitText("-110.0", 44.0f, 1), "-154.0 ");
    EXPECT_EQ(engine::otherUnitText("", 44.0f, 0), "");
}

TEST(ResultDisplay, AlarmBeepsOnlyAboveTheThresholdForTheFirstOrder)
{
    struct Case {
        short soundSet, unsupported;
        int slot;
        float level, threshold;
        bool beeps;
    };
    // The first row beeps; each other row breaks one condition: level equal to the threshold, slot
    // 1, soundSet 1, unsupported 0.
    const Case cases[] = {
        {0, 1, 0, -99.9f, -100.0f, true},  {0, 1, 0, -100.0f, -100.0f, false},
        {0, 1, 1, -90.0f, -100.0f, false}, {1, 1, 0, -90.0f, -100.0f, false},
        {0, 0, 0, -90.0f, -100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(engine::alarmBeeps(c.soundSet, c.unsupported, c.slot, c.level, c.threshold), c.beeps);
    }
}

TEST(ResultDisplay, DbcExtremes)
{
    // Seeded the wrong way round, so a level between the two is above max and below min and
    // replaces both.
    float max = -200.0f, min = -60.0f;
    // The first result after RF on is both extremes.
    auto u = engine::extremesDbc(-150.0f, max, min, -200.0f, -60.0f, true);
    ASSERT_TRUE(u.ok());
    ASSERT_TRUE(u.value.max && u.value.min);
    EXPECT_EQ(u.value.max->text, "-150.0");
    EXPECT_EQ(u.value.max->leftTwips, 4274);  // 260 + 50 x 11240 / 140
    EXPECT_EQ(u.value.min->leftTwips, 4274);
    EXPECT_EQ(u.value.delta, "0.0");
    EXPECT_FLOAT_EQ(*u.value.level, -150.0f);
    // A higher one moves the maximum only; at or above the bar's top it sits at 11500.
    u = engine::extremesDbc(-60.0f, max, min, -200.0f, -60.0f, false);
    ASSERT_TRUE(u.ok());
    ASSERT_TRUE(u.value.max.has_value());
    EXPECT_FALSE(u.value.min.has_value());
    EXPECT_EQ(u.value.max->leftTwips, 11500);
    EXPECT_FALSE(u.value.level.has_value());
    EXPECT_EQ(u.value.delta, "90.0");
    EXPECT_FLOAT_EQ(max, -60.0f);
    EXPECT_FLOAT_EQ(min, -150.0f);
    // An empty bar range is a division by zero.
    max = -200.0f;
    min = -60.0f;
    // With the pair reset, -150 is a new extreme again, so its position is needed and the range
    // -100 - -100 = 0 becomes the divisor.
    u = engine::extremesDbc(-150.0f, max, min, -100.0f, -100.0f, true);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error->number, 11);
}

TEST(ResultDisplay, DbmExtremes)
{
    // The same inverted seeds moved up by 43, giving -157 and -17, which are also the bar's ends
    // in the first call.
    float max = 43.0f - 200.0f, min = 43.0f - 60.0f;
    auto u = engine::extremesDbm(-110.0f, max, min, -157.0, -17.0, 43.0f, -60.0f, true);
    ASSERT_TRUE(u.ok());
    ASSERT_TRUE(u.value.max && u.value.min);
    EXPECT_EQ(u.value.max->leftTwips, 260 + 47 * 11240 / 140);
    EXPECT_EQ(u.value.delta, "0.0");
    u = engine::extremesDbm(-17.0f, max, min, -157.0, -17.0, 43.0f, -60.0f, true);
    ASSERT_TRUE(u.ok());
    EXPECT_EQ(u.value.max->leftTwips, 11500);
    // -20 lies between the stored -110 and -17, so the zero range is never divided by; -200 below
    // is a new minimum and does reach the division.
    u = engine::extremesDbm(-20.0f, max, min, -17.0, -17.0, 43.0f, -60.0f, true);
    EXPECT_TRUE(u.ok()) << "no new extreme, nothing placed";
    u = engine::extremesDbm(-200.0f, max, min, -17.0, -17.0, 43.0f, -60.0f, true);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error->number, 11);
}
