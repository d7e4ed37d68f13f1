// The frequency sweep run on the analyzer screen against the simulated unit: preparation, the
// cycle and its frames, the step's reactions, the store at the cycle end and every way a run
// ends (sweep-time limit, hold, failed link, single sweep), and a leg whose product would leave
// the receive band.
#include "engine/ui/SweepFixture.h"

#include "core/state/Hooks.h"
#include "engine/RunError.h"
#include "engine/SweepRange.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbLabel.h"

class SweepRunTest : public SweepFixture {};

TEST_F(SweepRunTest, PreparationSetsEndsAxisAndList)
{
    EXPECT_EQ(swp->CWeditswpfreq(0).Value(), 1950);
    EXPECT_EQ(swp->CWeditswpfreq(3).Value(), 1950);
    EXPECT_EQ(analyzer->CWGraph3->Axes(1).Minimum(), 1870);
    EXPECT_EQ(analyzer->CWGraph3->Axes(1).Maximum(), 1910);
    EXPECT_EQ(G.Sweep_Range_A, 1870);
    EXPECT_EQ(G.Sweep_Range_B, 1910);
    ASSERT_EQ(swp->CmbSWPIM->ListCount(), 1);
    EXPECT_EQ(swp->CmbSWPIM->List(0), "IM  3");
    EXPECT_EQ(G.Sweep_Order[0], 1);
    EXPECT_TRUE(box.responder.seen.isEmpty());

    // An order the list cannot hold as a sweep order: the message, no crash.
    for (const char* entry : {"IM  1", "IM  0"}) {
        box.responder.seen.clear();
        swp->CmbSWPIM->Clear();
        swp->CmbSWPIM->AddItem(entry);
        swp->CmbSWPIM->setListIndex(0);
        EXPECT_EQ(box.responder.messageTexts(), QStringList{engine::kOrderRangeText}) << entry;
    }
}

TEST_F(SweepRunTest, CycleOfElevenAndElevenPointsWithItsFramesAndEnd)
{
    setEnds(1940, 1980);
    std::vector<std::pair<int, int>> tracesAt;  // (trace 1, trace 2) points before a step's reply
    std::vector<int> cyclesAt;
    onMeasure = [&](int count) {
        tracesAt.emplace_back(trace(1).PointCount(), trace(2).PointCount());
        cyclesAt.push_back(analyzer->Swp_Cycle_Count);
        if (count == 30)
            analyzer->CWbtngen->setValue(false);  // stop: the second cycle still completes
    };
    runUntilOver();
    const std::vector<Step> s = steps();
    // Two cycles, then the closing step: the carriers back at their sweep starts.
    ASSERT_EQ(s.size(), 45u);
    EXPECT_EQ(std::pair(s.back().f1, s.back().f2), std::pair(1930, 1990));
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(std::pair(s[i].f1, s[i].f2), std::pair(1930 + i, 1990)) << i;
        EXPECT_EQ(s[i].e, 2 * (1930 + i) - 1990) << i;
        EXPECT_EQ(std::pair(s[11 + i].f1, s[11 + i].f2), std::pair(1930, 1990 - i)) << i;
        EXPECT_EQ(s[11 + i].e, 2 * 1930 - (1990 - i)) << i;
    }
    // Every step: frequency 1, level 1, frequency 2, level 2, measure (the first follows the
    // RF-on sequence's own level frames).
    const std::vector<int> frames{0x01, 0x03, 0x01, 0x03, 0x09};
    ASSERT_GE(s[0].commands.size(), frames.size());
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), s[0].commands.end() - 5));
    for (std::size_t i = 1; i < s.size(); ++i)
        EXPECT_EQ(s[i].commands, frames) << i;
    // Before the 23rd reply both traces hold the cycle; after it the graph holds the new point.
    EXPECT_EQ(tracesAt[22], std::pair(11, 11));
    EXPECT_EQ(cyclesAt[22], 0);
    EXPECT_EQ(tracesAt[23], std::pair(1, 0));
    EXPECT_EQ(cyclesAt[23], 1);
    // The stop let cycle 2 measure its last point; the store takes a cycle only at the first
    // point of the next one, so the run ends with one cycle stored.
    EXPECT_EQ(analyzer->Swp_Cycle_Count, 1);
    ASSERT_TRUE(G.Swp_Summary_Rows);
    ASSERT_EQ(G.Swp_Summary_Rows->size(), 1);
    EXPECT_TRUE(G.Swp_Summary_Rows->at(0).startsWith("1,-153.0,-110.0,1870.0,1930.0,1990.0,"))
        << G.Swp_Summary_Rows->at(0).toStdString();
    EXPECT_EQ(trace(1).PointCount(), 11);
    EXPECT_EQ(trace(2).PointCount(), 11);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Sweep_State, 0);
    EXPECT_FALSE(framesOf(0x02).empty());  // the RF-off sequence ran
}

TEST_F(SweepRunTest, StepReactions)
{
    setEnds(1940, 1980);
    imWord = -100;  // 0xFF 0x9C
    onMeasure = [&](int count) {
        if (count == 2)
            analyzer->CWbtngen->setValue(false);
    };
    G.Unit_dBm = 1;
    G.Cmd_Unsupported = 0;
    setLevels(43, 43);
    runUntilOver();
    EXPECT_NEAR(G.Meas_Val[12], -52.9f, 1e-4);
    EXPECT_EQ(G.Meas_Val[7], 43.0f);  // the wanted levels, not the reply's
    ASSERT_GE(trace(1).PointCount(), 1);
    EXPECT_NEAR(trace(1).yData()[0], -9.9, 1e-4);
    EXPECT_EQ(analyzer->lblpower(1).Caption(), "43.0");
    EXPECT_EQ(G.Run_Up_Max, G.Meas_Val[12]);
    EXPECT_TRUE(analyzer->CWGraph3->Cursors(4).Visible());
    EXPECT_EQ(analyzer->CWGraph3->Annotations(1).Caption(),
              "1870.0 MHz, -9.9 dBm (-52.9 dBc, TX1 :1930, TX2: 1990)");
    EXPECT_FALSE(logRows().isEmpty());
}

TEST_F(SweepRunTest, CarriersMeetingStopTheRun)
{
    G.Rx_Stop = 2000;
    setStarts(1986, 1990);
    analyzer->Sweep_IM_Setup();
    setEnds(1995, 1980);
    runUntilOver();
    EXPECT_TRUE(box.responder.messageTexts().contains(
        "Power will be OFF! CHECK The carrier1 1990MHz and carrier2 1990MHz Frequency!"));
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Sweep_State, 0);
}

// Ends the range check did not give, written as the configuration's apply step writes the end
// fields (taken as they are), so that a leg would carry the product out of the receive band: the
// leg ends at its last carrier pair in band, nothing is measured outside the band, the cycle
// completes and the stop request ends the run at its end; no error.
TEST_F(SweepRunTest, ALegEndsWhereItsProductLeavesTheBand)
{
    const struct {
        const char* what;
        int f1End, f2End;
        int stopAt;           // the measure at which RF is released
        int rising, falling;  // points of the two traces at the end
    } cases[] = {
        // Carrier 1 at 1951 puts IM 3 at 1912 MHz: the rising leg ends at 1950.
        {"rising leg", 1960, 1950, 60, 21, 41},
        // Carrier 2 at 1949 puts IM 3 at 1911 MHz: the falling leg ends at 1950.
        {"falling leg", 1950, 1940, 30, 21, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        G.Cfg_Applying = 1;
        setEnds(c.f1End, c.f2End);
        G.Cfg_Applying = 0;
        ASSERT_EQ(swp->CWeditswpfreq(0).Value(), c.f1End);
        ASSERT_EQ(swp->CWeditswpfreq(3).Value(), c.f2End);
        measures = 0;
        onMeasure = [&](int count) {
            if (count == c.stopAt)
                analyzer->CWbtngen->setValue(false);
        };
        runUntilOver();
        EXPECT_TRUE(box.responder.messageTexts().isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_EQ(trace(1).PointCount(), c.rising);
        EXPECT_EQ(trace(2).PointCount(), c.falling);
        for (const Step& st : steps()) {
            EXPECT_GE(st.e, 1850) << st.f1 << " " << st.f2;
            EXPECT_LE(st.e, 1910) << st.f1 << " " << st.f2;
        }
    }
}

// The re-arm of entering sweep mode: the first step's reading is discarded (nothing plotted) and
// the same carrier pair is measured again before the sweep moves on.
TEST_F(SweepRunTest, EnteringSweepModeDiscardsTheFirstReading)
{
    EXPECT_EQ(modeEntrySkipRead, -1);
    G.Sweep_Skip_Read = modeEntrySkipRead;
    setEnds(1935, 1985);
    std::vector<int> pointsAt;
    onMeasure = [&](int count) {
        pointsAt.push_back(trace(1).PointCount());
        if (count == 3)
            analyzer->CWbtngen->setValue(false);
    };
    runUntilOver();
    const std::vector<Step> s = steps();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(std::pair(s[0].f1, s[0].f2), std::pair(1930, 1990));
    EXPECT_EQ(std::pair(s[1].f1, s[1].f2), std::pair(1930, 1990));
    EXPECT_EQ(std::pair(s[2].f1, s[2].f2), std::pair(1931, 1990));
    ASSERT_GE(pointsAt.size(), 3u);
    EXPECT_EQ(pointsAt[1], 0);
    EXPECT_EQ(pointsAt[2], 1);
    EXPECT_EQ(G.Sweep_Skip_Read, 0);
}
