// The aging clock and its limit: when a run ends by time, counted in one-second ticks.
#include "engine/AgingClock.h"

#include <gtest/gtest.h>

namespace {

// Ticks until the limit of `index` is reached, from `clock`; -1 when not within `most`.
int ticksToLimit(engine::AgingClock& clock, int index, int most)
{
    for (int t = 1; t <= most; ++t) {
        clock.tick();
        if (clock.limitReached(index))
            return t;
    }
    return -1;
}

} // namespace

TEST(AgingClock, LimitTable)
{
    struct Case {
        int index;
        int ticks;  // -1 = never within three hours
    };
    const Case cases[] = {
        {0, -1}, {1, 60}, {2, 120}, {3, 300}, {4, 600}, {5, 1200}, {6, 1800}, {7, 3600},
        // A damaged configuration file: treated as continuous.
        {8, -1}, {9, -1}, {-1, -1}, {32767, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::AgingClock clock;
        EXPECT_EQ(ticksToLimit(clock, c.index, 3 * 3600), c.ticks);
        if (c.ticks > 0) {
            EXPECT_EQ(clock.Aging_Clock_Sec, 0);
            EXPECT_EQ(clock.Aging_Clock_Min, c.ticks / 60);
        }
    }
}

TEST(AgingClock, RunsAccumulateAndALoweredLimitEndsAtTheNextTick)
{
    // Stopped after 4 minutes with 10 minutes chosen: the next run ends after 6 minutes.
    engine::AgingClock clock;
    EXPECT_EQ(ticksToLimit(clock, 4, 240), -1);
    EXPECT_EQ(clock.Aging_Clock_Min, 4);
    EXPECT_EQ(ticksToLimit(clock, 4, 3600), 360);

    // 7 min 23 s on the clock, then 5 minutes chosen: the first tick ends the run.
    clock.reset();
    EXPECT_EQ(ticksToLimit(clock, 0, 443), -1);
    EXPECT_EQ(ticksToLimit(clock, 3, 10), 1);

    // A clock that started before the limit still ends exactly at it.
    clock.reset();
    clock.Aging_Clock_Min = 4;
    clock.Aging_Clock_Sec = 59;
    EXPECT_FALSE(clock.limitReached(3));
    clock.tick();
    EXPECT_TRUE(clock.limitReached(3));
}

TEST(AgingClock, MinutesDoNotWrap)
{
    engine::AgingClock clock;
    clock.Aging_Clock_Min = 32767;
    clock.Aging_Clock_Sec = 59;
    clock.tick();
    EXPECT_EQ(clock.Aging_Clock_Min, 32767);
    EXPECT_EQ(clock.Aging_Clock_Sec, 0);
    EXPECT_TRUE(clock.limitReached(7));
}
