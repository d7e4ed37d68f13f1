// The analyzer screen's rules without widgets: views, list entries, marker cut, time window and
// clamp, units and axes, min/max texts, the sweep cursors' read-out, the list-click machine.
#include "screens/AnalyzerRules.h"

#include <gtest/gtest.h>

using namespace analyzer;

TEST(AnalyzerRules, ResultFramesOfEachView)
{
    // Rows of frames 0..7 (-1 = not shown).
    const int rows[3][8] = {{0, 1, -1, -1, 2, 3, -1, -1},
                            {0, 1, 2, 3, -1, -1, -1, -1},
                            {-1, -1, -1, -1, 0, 1, 2, 3}};
    // An empty result stands for a frame that is not shown, and value_or(-1) folds it into the
    // table's -1. View 0 shows frames 0, 1, 4 and 5, so frame 4 lands in row 2, while in view 2
    // the same frame is in row 0.
    for (int v = 0; v <= 2; ++v)
        for (int k = 0; k <= 7; ++k)
            EXPECT_EQ(frameRow(v, k).value_or(-1), rows[v][k]) << "view " << v << " frame " << k;
    // A view outside 0..2 gives no row at all, even for frame 0.
    EXPECT_FALSE(frameRow(5, 0).has_value());
}

TEST(AnalyzerRules, ViewRequests)
{
    // With dualRx 1 a request is taken as it is when it names view 0, 1 or 2, and any other number
    // here gives an empty result. With dualRx 0 the answer is view 1 whatever was asked, even for
    // 5.
    struct Case {
        short requested, dualRx;
        int view;  // -1: nothing changes
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {5, 1, -1}, {-1, 1, -1},
                 {0, 0, 1}, {2, 0, 1}, {5, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(effectiveView(c.requested, c.dualRx).value_or(-1), c.view)
            << c.requested << " dual " << c.dualRx;
    EXPECT_EQ(doubleClickView(1, true), 1);
    EXPECT_EQ(doubleClickView(2, true), 2);
    // With the flag false a double click leads back to view 0 from either single view; with it
    // true the view named by the first argument is the result.
    EXPECT_EQ(doubleClickView(1, false), 0);
    EXPECT_EQ(doubleClickView(2, false), 0);
}

TEST(AnalyzerRules, ListEntriesAndTheOrderTheyName)
{
    EXPECT_EQ(orderEntry(3), "IM  3");
    EXPECT_EQ(orderEntry(11), "IM  11");
    EXPECT_EQ(orderEntry(27), "IM  27");
    // A fraction is rounded with halves going to the even number, so 4.5 gives 4 but 5.5 gives 6.
    // Text without a usable number gives 0, as does 99999999, which a short cannot hold. The "IM"
    // prefix is optional and outer blanks are ignored.
    const std::pair<const char*, short> cases[] = {
        {"IM  3", 3},   {"IM  27", 27}, {"ALL", 0}, {"", 0}, {"  IM  5  ", 5},
        {"IM 4.5", 4},  {"IM 5.5", 6},  {"IM 99999999", 0}, {"IM x", 0}, {"7", 7}};
    for (const auto& [text, order] : cases)
        EXPECT_EQ(orderOfEntry(text), order) << text;
    // A remembered choice beyond the rebuilt list falls back to "ALL".
    EXPECT_EQ(settledIndex(2, 4), 2);
    // An index equal to the count is already beyond the list, since three entries have the indices
    // 0..2.
    EXPECT_EQ(settledIndex(3, 3), 0);
    EXPECT_EQ(settledIndex(5, 1), 0);
    EXPECT_EQ(settledIndex(-1, 3), 0);
}

// The entries after "ALL": the orders found, rising by 2 from the lowest; none when the lowest
// names no order (a calculation that found none, or a list built before any calculation).
TEST(AnalyzerRules, ListEntriesOfTheOrdersFound)
{
    // Both numbers must make sense for an entry to appear: a valid first order with count 0 gives
    // nothing, and so does first 1 with count 2. For first 7 and count 2 the entries are 7 and 7 +
    // 2 = 9.
    const struct {
        short first;
        short count;
        QStringList entries;
    } cases[] = {{3, 1, {"IM  3"}},
                 {3, 3, {"IM  3", "IM  5", "IM  7"}},
                 {7, 2, {"IM  7", "IM  9"}},
                 {3, 0, {}},
                 {0, 0, {}},
                 {0, 1, {}},
                 {1, 2, {}},
                 {-3, 1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(orderEntries(c.first, c.count), c.entries)
            << "first " << c.first << " count " << c.count;
}

TEST(AnalyzerRules, MarkerCutPerBand)
{
    // Band 1 cuts above -60 and band 2 above -40, and a level exactly on the limit is still drawn.
    // A cut level is not dropped but drawn at -198, so -55 moves there in band 1 and stays in band
    // 2.
    struct Case {
        int band;
        float level, drawn;
    } cases[] = {{1, -55.0f, -198.0f}, {1, -60.0f, -60.0f},  {1, -120.0f, -120.0f},
                 {2, -55.0f, -55.0f},  {2, -35.0f, -198.0f}, {2, -40.0f, -40.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(markerLevel(c.band, c.level), c.drawn) << c.band << " " << c.level;
}

TEST(AnalyzerRules, TimePlotWindowClampAndUnit)
{
    // The window ends at the current time and reaches back by the span: 100 - 60 = 40. It exists
    // only once the time has passed the span, so 60 with a span of 60 still gives none.
    EXPECT_EQ(timeWindow(100, 60), std::make_pair(40.0, 100.0));
    EXPECT_FALSE(timeWindow(60, 60).has_value());
    EXPECT_FALSE(timeWindow(0, 60).has_value());
    // The clamp works only with the flag set. Then levels above -60 or below -200 both become
    // -198, while the two limits themselves pass unchanged. With the flag clear even -205 passes.
    struct Case {
        bool all;
        float dbc, drawn;
    } cases[] = {{true, -50, -198}, {true, -205, -198}, {true, -60, -60}, {true, -200, -200},
                 {false, -50, -50},  {false, -205, -205}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(timeLevel(c.all, c.dbc), c.drawn) << c.all << " " << c.dbc;
    EXPECT_FLOAT_EQ(shownLevel(-150, 1, 43), -107);
    EXPECT_FLOAT_EQ(shownLevel(-150, 0, 43), -150);
}

TEST(AnalyzerRules, AxisRangesOfUnitAndZoom)
{
    // Changing to dBm moves both ends of each range up by a fixed 40, independent of the carrier
    // power. Zoom raises only the upper end, also by 40, which makes the result range equal to the
    // sweep range of the same unit.
    struct Case {
        short dbm;
        bool zoom;
        double min, max, sweepMin, sweepMax;
    } cases[] = {{0, false, -200, -100, -200, -60},
                 {0, true, -200, -60, -200, -60},
                 {1, false, -160, -60, -160, -20},
                 {1, true, -160, -20, -160, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dBm " << c.dbm << ", zoom " << c.zoom);
        EXPECT_EQ(resultRange(c.dbm, c.zoom).min, c.min);
        EXPECT_EQ(resultRange(c.dbm, c.zoom).max, c.max);
        EXPECT_EQ(sweepRange(c.dbm).min, c.sweepMin);
        EXPECT_EQ(sweepRange(c.dbm).max, c.sweepMax);
    }
}

TEST(AnalyzerRules, MinMaxTextsAndPlaces)
{
    // The levels go in as dBc whatever the unit. With the unit flag at 1 the carrier power is
    // added before formatting: -120.3 + 43 = -77.3.
    EXPECT_EQ(minMaxText(-120.3f, -101.7f, 0, 43), "Min : -120.3dBc  Max : -101.7dBc");
    EXPECT_EQ(minMaxText(-120.3f, -101.7f, 1, 43), "Min : -77.3dBm  Max : -58.7dBm");
    // Numbers between -1 and 1 are written without the leading zero, so a comparison with ordinary
    // formatted text would fail.
    EXPECT_EQ(minMaxText(-0.4f, 0.5f, 0, 0), "Min : -.4dBc  Max : .5dBc");
    EXPECT_DOUBLE_EQ(minMaxY(-100, 1), -111);
    EXPECT_DOUBLE_EQ(minMaxY(-100, 4), -141);
    EXPECT_DOUBLE_EQ(minMaxX(1990, false), 1989);
    EXPECT_DOUBLE_EQ(minMaxX(60, true), 59.5);
}

TEST(AnalyzerRules, SweepPeakCursorReadout)
{
    // The first number is in the unit shown and the bracket holds the other one. The conversion
    // therefore changes direction with the flag: -110 + 43 = -67 from dBc, and -67 - 43 = -110
    // from dBm.
    EXPECT_EQ(peakCursorText(1950, -110, 0, 43), "1950.0 MHz, -110.0 dBc (-67.0 dBm)");
    EXPECT_EQ(peakCursorText(1950, -67, 1, 43), "1950.0 MHz, -67.0 dBm (-110.0 dBc)");
    // The text sits 3 MHz inside the upper end of the frequency axis, and the second cursor's text
    // lies 20 dB below the first one's.
    const auto p1 = peakCursorPlace(1, 1900, 2000);
    EXPECT_DOUBLE_EQ(p1.first, 1997);
    EXPECT_DOUBLE_EQ(p1.second, -70);
    EXPECT_DOUBLE_EQ(peakCursorPlace(2, 1900, 2000).second, -90);
    EXPECT_EQ(refText(-123.456), "-123.5");
}

// One click of an IM-order list (the nested click of entry 0 is a row of its own).
TEST(AnalyzerRules, ListClickStateMachine)
{
    using M = Mode;
    struct Case {
        M mode;
        bool rf;
        short listNew;
        int index;
        // results
        bool freqCleared;
        // Holds 1 with RF off and 0 with RF on in the frequency rows; in the other rows it is a
        // filler that is not compared.
        short marker;
        bool selectAll;
        int restarts;
        // Both 7 and -1 mean that the remembered choice stays as it was.
        short imSel, listNewAfter;
    } cases[] = {
        // Frequency mode: markers drawn again, flag untouched, choice remembered.
        {M::Frequency, false, 0, 2, true, 1, false, 0, 2, 0},
        {M::Frequency, true, 0, 2, true, 0, false, 0, 2, 0},
        {M::Frequency, false, 1, 0, true, 1, false, 0, 0, 1},
        {M::Frequency, false, 0, -1, true, 1, false, 0, 7, 0},
        // Time mode after a rebuild: back to "ALL", one restart, choice not remembered.
        {M::Time, true, 1, 2, false, 0, true, 1, 7, 0},
        {M::Time, true, 1, 0, false, 0, false, 1, 7, 0},
        {M::Time, false, 1, -1, false, 0, false, 1, -1, 1},
        // Time mode, no rebuild: restart only with RF off.
        {M::Time, false, 0, 3, false, 0, false, 1, 3, 0},
        {M::Time, true, 0, 3, false, 0, false, 0, 3, 0},
        // Sweep mode: nothing remembered.
        {M::Sweep, false, 1, 2, false, 0, false, 0, 7, 1},
    };
    for (const Case& c : cases) {
        ListClickIn in;
        in.mode = c.mode;
        in.rfOn = c.rf;
        in.listNew = c.listNew;
        in.index = c.index;
        // No case clicks index 7, so finding 7 afterwards shows that the choice was not
        // overwritten.
        in.imSel = 7;
        const ListClickOut out = listClick(in);
        SCOPED_TRACE(testing::Message() << int(c.mode) << " rf " << c.rf << " new " << c.listNew
                                        << " index " << c.index);
        EXPECT_EQ(out.freqCleared, c.freqCleared);
        if (c.freqCleared) {
            EXPECT_EQ(out.markerArg, c.marker);
        }
        EXPECT_EQ(out.selectAll, c.selectAll);
        EXPECT_EQ(out.timeRestarts, c.restarts);
        EXPECT_EQ(out.imSel, c.imSel == -1 ? 7 : c.imSel);
        EXPECT_EQ(out.listNew, c.listNewAfter);
    }
}
