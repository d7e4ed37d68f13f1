// The main field screen's RF-on and recording clocks with their tables.
#include "screens/FieldClocks.h"

#include "engine/RunClock.h"

#include <gtest/gtest.h>
#include <vector>

using fieldclock::RecClock;
using fieldclock::RfClock;

TEST(FieldClocks, RfOnLimitByIndex)
{
    const std::vector<std::optional<int>> expected = {1, 2, 5, 10, 20, 30, 60, 120, 180};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(engine::rfTimeLimitMinutes(i), expected[static_cast<std::size_t>(i)]) << i;
    for (int i : {9, 10, -1, 32767})
        EXPECT_EQ(engine::rfTimeLimitMinutes(i), std::nullopt) << i;
}

// The clock counts seconds into minutes and shows hh:mm:ss; it reaches a limit on the tick that
// completes its minutes.
TEST(FieldClocks, RfClockTextAndLimit)
{
    struct Case {
        int index;
        int ticks;  // ticks at which the limit is reached
        const char* text;
    };
    const Case cases[] = {
        {0, 60, "00:01:00"}, {2, 300, "00:05:00"}, {6, 3600, "01:00:00"}, {8, 10800, "03:00:00"}};
    for (const Case& c : cases) {
        RfClock clock;
        int tick = 0;
        while (!clock.atLimit(c.index) && tick < 20000) {
            clock.tick();
            ++tick;
        }
        EXPECT_EQ(tick, c.ticks) << c.index;
        EXPECT_EQ(clock.text(), c.text) << c.index;
    }
    RfClock clock;
    for (int i = 0; i < 59; ++i)
        clock.tick();
    EXPECT_EQ(clock.text(), "00:00:59");
    for (int i = 0; i < 4000; ++i)
        clock.tick();
    EXPECT_FALSE(clock.atLimit(9));
    clock.reset();
    EXPECT_EQ(clock.text(), "00:00:00");
}

// Ticks at which records fall when the clock is reset after each record, as the recording timer
// does, over the first `span` seconds.
static std::vector<int> recordTicks(int index, int span)
{
    RecClock clock;
    std::vector<int> at;
    for (int t = 1; t <= span; ++t) {
        clock.tick();
        if (clock.recordDue(index)) {
            at.push_back(t);
            clock.reset();
        }
    }
    return at;
}

TEST(FieldClocks, RecordingIntervals)
{
    EXPECT_EQ(recordTicks(1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recordTicks(3, 12), (std::vector<int>{5, 10}));
    EXPECT_EQ(recordTicks(6, 90), (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(recordTicks(7, 130), (std::vector<int>{60, 120}));
    EXPECT_EQ(recordTicks(11, 1800), (std::vector<int>{900, 1800}));
    EXPECT_EQ(recordTicks(13, 7200), (std::vector<int>{3600, 7200}));
    EXPECT_EQ(recordTicks(17, 86400), (std::vector<int>{86400}));
    EXPECT_TRUE(recordTicks(17, 86399).empty());
    for (int off : {0, 18, -1})
        EXPECT_TRUE(recordTicks(off, 4000).empty()) << off;
}

TEST(FieldClocks, RecordingClockCarriesSecondsAndMinutes)
{
    RecClock clock;
    for (int i = 0; i < 3661; ++i)
        clock.tick();
    EXPECT_EQ(clock.Rec_Hour, 1);
    EXPECT_EQ(clock.Rec_Min, 1);
    EXPECT_EQ(clock.Rec_Sec, 1);
}
