// The settings screen's texts and steps without its controls: the list ends, the information
// panel's texts and lines, and the hold repeat on the program clock.
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "sites/HoldRepeat.h"
#include "sites/SysSettings.h"

#include <gtest/gtest.h>

using namespace syssettings;

TEST(SysSettingsLists, StepsHoldAtBothEnds)
{
    const struct {
        QStringList list;
        short last;
        const char* first;
        const char* lastText;
    } lists[] = {
        {recIntervalList(), 17, "OFF", "24h"},
        {rfOnTimeList(), 9, "1m", "Always"},
        {bandwidthList(), 9, "300", "50k"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.first);
        // The last index must match the list size, or the end checks below would test the wrong
        // entry; a mismatch stops the test here.
        ASSERT_EQ(l.list.size(), l.last + 1);
        EXPECT_EQ(l.list.first(), l.first);
        // A step up from the last entry stays on it, so the text is still the last one.
        EXPECT_EQ(l.list.value(stepIndex(l.last, +1, l.last)), l.lastText);
        EXPECT_EQ(stepIndex(0, -1, l.last), 0);
        EXPECT_EQ(stepIndex(3, +1, l.last), 4);
        EXPECT_EQ(stepIndex(3, -1, l.last), 2);
    }
    // The defaults are list positions, so inserting an entry before them would silently change
    // their meaning. These two checks tie each position to its text.
    EXPECT_EQ(bandwidthList().value(kDefaultBandwidth), startBandwidth());
    EXPECT_EQ(rfOnTimeList().value(kDefaultRfOnTime), "10m");
}

TEST(SysSettingsInfo, IdentityTexts)
{
    // A number that is not negative keeps a blank in the place of its sign, which explains the two
    // blanks before 2170 and the missing one before -5.
    EXPECT_EQ(rangeText(2110, 2170), " 2110 -  2170");
    EXPECT_EQ(rangeText(-5, 10), "-5 -  10");
    EXPECT_EQ(calDateText("20240315"), "2024 03 15");
    // The last two digits go behind the point and leading zeros are dropped: 00000150 becomes
    // 1.50.
    EXPECT_EQ(hwVersionText("V00000150"), "V1.50");
    EXPECT_EQ(hwVersionText("V00001234"), "V12.34");
    EXPECT_EQ(serialText("12345678"), "S/N 12345678");
    EXPECT_EQ(modelText("Z7Q"), "PIM Z7Q");
    EXPECT_EQ(softwareVersion(), "V2.2.3");
    EXPECT_EQ(osText(), "Windows XP SP3");
}

TEST(SysSettingsInfo, FreeSpaceShareWithoutATotalIsZero)
{
    // The share is rounded, so 2 of 3 gives 67 %. A total of 0 gives "0 %" even with 123 KB free,
    // which avoids a division by zero.
    const struct {
        std::int64_t freeKb, totalKb;
        const char* text;
    } cases[] = {
        {500, 1000, "50 %"}, {1000, 1000, "100 %"}, {2, 3, "67 %"}, {0, 1000, "0 %"},
        {0, 0, "0 %"},       {123, 0, "0 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diskSpaceText(c.freeKb, c.totalKb), c.text) << c.freeKb << "/" << c.totalKb;
}

TEST(SysSettingsInfo, TransmitAndReceiveLines)
{
    BandPlanView single;
    // Both transmit ranges are equal here, and the expected second transmit line is therefore
    // empty. The plan "apart" changes only the second range and gets that line filled.
    single.txStart1 = single.txStart2 = 2110;
    single.txStop1 = single.txStop2 = 2170;
    single.rxStart = 1920;
    single.rxStop = 1980;
    BandPlanView twoRx = single;
    twoRx.dualRx = true;
    twoRx.rx2Start = 1710;
    twoRx.rx2Stop = 1785;
    BandPlanView awsPcs = twoRx;
    awsPcs.dualTx = true;
    BandPlanView apart = single;
    apart.txStart2 = 2140;
    apart.txStop2 = 2150;

    // With both dual flags set the lines are fixed texts: the third plan still holds 2110 to 2170
    // for transmit, yet 1930 - 1995 is expected.
    const struct {
        BandPlanView plan;
        BandLines lines;
    } cases[] = {
        {single, {" 2110 -  2170", " 1920 -  1980", "", ""}},
        {twoRx, {" 2110 -  2170", " 1920 -  1980", "", " 1710 -  1785"}},
        {awsPcs, {"1930 - 1995", "1710 - 1755", "2110 - 2155", "1850 - 1910"}},
        {apart, {" 2110 -  2170", " 1920 -  1980", " 2140 -  2150", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const BandLines l = bandLines(c.plan);
        EXPECT_EQ(l.tx, c.lines.tx);
        EXPECT_EQ(l.rx, c.lines.rx);
        EXPECT_EQ(l.tx2, c.lines.tx2);
        EXPECT_EQ(l.rx2, c.lines.rx2);
    }
}

namespace {

class HoldRepeatTest : public ::testing::Test {
protected:
    // The clock starts two seconds before midnight, so the seconds of the day fall back to 0 while
    // the hold is still waiting. The box is declared before the hold, so the clock is set up first
    // and outlives it.
    testsupport::Sandbox box{true, QDateTime(QDate(2026, 3, 14), QTime(23, 59, 58))};
    HoldRepeat hold;
    int steps = 0;
};

} // namespace

// Nothing for 2 s, then a step every 0.1 s until stopped; the clock passes midnight on the way.
TEST_F(HoldRepeatTest, StepsEveryTenthAfterTwoSecondsUntilStopped)
{
    hold.start([this] { ++steps; });
    clk::advance(2000);
    EXPECT_EQ(steps, 0);
    // The first step comes at 2.1 s, one interval after the wait ends, and not at 2.0 s.
    clk::advance(100);
    EXPECT_EQ(steps, 1);
    // One long advance delivers every step that falls due within it, here four.
    clk::advance(400);
    EXPECT_EQ(steps, 5);
    clk::advance(1000);  // past midnight
    EXPECT_EQ(steps, 15);
    // 3.5 s after the start the time of day is about 1.5 s, which proves that the day did change
    // during the repeat.
    EXPECT_LT(clk::Timer(), 10.0);
    hold.stop();
    EXPECT_FALSE(hold.running());
    clk::advance(3000);
    EXPECT_EQ(steps, 15);

    // A new press starts the 2 s over.
    hold.start([this] { ++steps; });
    // At 2.05 s nothing may happen yet; the next 50 ms reach the first step at 2.1 s.
    clk::advance(2050);
    EXPECT_EQ(steps, 15);
    clk::advance(50);
    EXPECT_EQ(steps, 16);
    hold.stop();
}

// A step that stops the repeat (its button hidden or disabled) ends it there.
TEST_F(HoldRepeatTest, StepMayStopTheRepeat)
{
    hold.start([this] {
        if (++steps == 3)
            hold.stop();
    });
    // Without the stop, 5 s would bring 30 steps. The count of 3 shows that a stop from inside the
    // callback also cancels steps still due within the same advance.
    clk::advance(5000);
    EXPECT_EQ(steps, 3);
}
