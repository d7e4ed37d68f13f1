// The VSWR line monitor's measurement against the simulated unit: the distance to a placed
// reflection over a 602-point sweep, return loss and VSWR of known reflections and of the
// unit's table correction, the frames of a point, the reverse-alarm retry, Stop, and a link that
// fails during the sweep.
#include "VswrFixture.h"

#include "faultloc/VswrMarkers.h"
#include "faultloc/VswrTable.h"
#include "platform/VbNum.h"

#include <cmath>

namespace {

using Frame = std::vector<uint8_t>;

Frame word(int cmd, int index, int value)
{
    const auto u = static_cast<uint16_t>(value);
    return {uint8_t(cmd), uint8_t(index), uint8_t(u >> 8), uint8_t(u & 0xFF)};
}
Frame byte(int cmd, int index, int value) { return {uint8_t(cmd), uint8_t(index), uint8_t(value)}; }

// The stop sequence with carrier 1 back at `start` (MHz x 10).
std::vector<Frame> stopSequence(int start)
{
    return {byte(0x0C, 0, 0), byte(0x71, 0, 0),   word(0x03, 1, 160), byte(0x02, 1, 0),
            byte(0x05, 1, 1), word(0x03, 2, 160), byte(0x02, 2, 0),   byte(0x05, 2, 1),
            word(0x01, 1, start)};
}

std::vector<Frame> lastOf(const std::vector<Frame>& all, std::size_t n)
{
    return all.size() < n ? all : std::vector<Frame>(all.end() - long(n), all.end());
}

// Index of the trace point at f MHz of a sweep from start.
std::size_t at(double start, double f) { return std::size_t(std::lround((f - start) * 10)); }

} // namespace

using VswrMeasurementTest = VswrFixture;

TEST_F(VswrMeasurementTest, ReflectionShownAtItsDistanceOverA60MhzSweep)
{
    for (double metres : {3.0, 13.2, 50.0, 120.0})
        for (double vf : {0.66, 0.88, 0.95}) {
            SCOPED_TRACE(testing::Message() << metres << " m, velocity factor " << vf);
            unit.clearLog();
            measure(faultAt(metres, vf));
            ASSERT_EQ(meas.lastEnd(), VswrMeasurement::End::Result);
            // 602 points, the last one 0.1 MHz above the stop frequency.
            ASSERT_EQ(meas.Point_Count, 601);
            ASSERT_EQ(face.scale, 601);
            EXPECT_EQ(unit.countOf(0x50), 602 * 6);
            EXPECT_EQ(lastOf(bodies(), 9 + 8)[0], word(0x01, 1, 21701));
            const double tolerance = std::max(0.2, metres * 0.003);
            EXPECT_NEAR(face.dist.toDouble(), metres, tolerance)
                << metres << " m, VF " << vf << ", delay " << face.delay.toStdString();
            // The bar stops at its end; the percentage never passes 100.
            EXPECT_EQ(face.highestProgress, 601);
            EXPECT_EQ(face.percent, "100%");
            EXPECT_FALSE(face.percents.contains("101%"));
        }
    EXPECT_TRUE(messages().isEmpty());
    expectUnitLeftOff(2110.0);
}

TEST_F(VswrMeasurementTest, ReturnLossAndVswrOfKnownVoltages)
{
    const struct {
        float volts;
        double offset;
        float rl;
        float vswr;
    } cases[] = {
        {0.45f, 0, -12.0f, 1.671f},
        {0.9f, 0, 0.0f, 1000.0f},    // 3 dB measured, capped to 0: total reflection
        {0.0f, 0, -27.0f, 1.094f},
        {0.45f, 1, -13.0f, 1.577f},  // an offset lowers the return loss
        {0.3f, 0, -17.0f, 1.329f},
    };
    for (const auto& c : cases) {
        const float rl = vswrmath::storedReturnLoss(vswrmath::returnLoss(c.volts, c.offset));
        EXPECT_FLOAT_EQ(rl, c.rl) << c.volts;
        EXPECT_NEAR(vswrmath::vswrOf(rl), c.vswr, 0.001) << c.volts;
    }
    EXPECT_EQ(vswrmath::vswrOf(0), 1000.0f);
    EXPECT_EQ(vb::Format(vswrmath::vswrOf(-12.0f), "0.00"), "1.67");
    // n + 1 points: 60 MHz gives 601, equal start and stop 1.
    EXPECT_EQ(vswrmath::pointCount(2110, 2170), 601);
    EXPECT_EQ(vswrmath::pointCount(2110, 2110), 1);
}

TEST_F(VswrMeasurementTest, ReflectionAtOneFrequencyIsWhereTheFirstMarkerGoes)
{
    RfUnitSim::Line line = unit.line();
    line.returnLossDb = -20;
    line.reflections = {{2135.2, -12.4}, {2150.0, -15.0}};
    unit.setLine(line);
    const VswrSetup s = setupOfPlan();
    measure(s);
    ASSERT_EQ(meas.Rl_Trace.size(), 603u);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[at(s.start, 2135.2)], -12.4f);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[at(s.start, 2150.0)], -15.0f);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[at(s.start, 2135.1)], -20.0f);
    EXPECT_EQ(face.rl, meas.Rl_Trace);
    EXPECT_EQ(face.vswr, meas.Vswr_Trace);
    const vswrmarkers::Peaks p = vswrmarkers::peakSearch(meas.Rl_Trace, meas.Point_Count, false);
    EXPECT_EQ(p.first, int(at(s.start, 2135.2)));
    EXPECT_EQ(p.second, int(at(s.start, 2150.0)));
    // After the runs, in return-loss mode, cursors 1 and 2 sit 5 MHz inside the sweep.
    EXPECT_EQ(face.cursor1, 2115.0);
    EXPECT_EQ(face.cursor2, 2165.0);
}

TEST_F(VswrMeasurementTest, TableCorrectionMovesEachPointBelowTheTableStartIsLeftAlone)
{
    // The unit's table starts 0.1 MHz above the sweep: the sweep's first point falls on the
    // table's header row (its start text), which is no correction.
    RfUnitSim::CorrectionTable t;
    t.startMhz = 2110.1;
    t.correctionDb.assign(601, 2.0);
    t.correctionDb[at(2110.1, 2135.2)] = -1.5;
    unit.setCorrectionTable(t);
    Vswr_Table_Download();
    ASSERT_TRUE(Vswr_Table_Check());
    ASSERT_EQ(G.Vswr_Table.First, 21100);

    RfUnitSim::Line line = unit.line();
    line.returnLossDb = -20;
    line.reflections = {{2135.2, -12.4}};
    unit.setLine(line);
    const VswrSetup s = setupOfPlan();
    measure(s);
    // The unit's readings carry its correction; taken off again, each point shows the line's
    // own return loss, the first point (below the table) and the last (above it) included.
    EXPECT_FLOAT_EQ(meas.Rl_Trace[0], -20.0f);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[1], -20.0f);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[at(s.start, 2135.2)], -12.4f);
    EXPECT_FLOAT_EQ(meas.Rl_Trace[601], -20.0f);

    // A correction c moves the point by -c; outside the table nothing moves.
    const struct {
        float f;
        float rl;
    } cases[] = {
        {2120.0f, -14.0f},  // c = 2.0
        {2135.2f, -10.5f},  // c = -1.5
        {2110.0f, -12.0f},  // the header row
        {2109.9f, -12.0f},  // below the table
        {2170.2f, -12.0f},  // above it
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(vswrmath::VSWR_Cal(c.f, -12.0f), c.rl) << c.f;
    G.Vswr_Table = {};
    EXPECT_FLOAT_EQ(vswrmath::VSWR_Cal(2120.0f, -12.0f), -12.0f);
}

TEST_F(VswrMeasurementTest, EachPointSetsTheCarrierReadsPhaseOnceAndMagnitudeFiveTimes)
{
    VswrSetup s = setupOfPlan();
    s.stop = s.start;  // n = 1: two points
    G.Tx_Data.fill(0);
    measure(s);

    std::vector<Frame> expected = {byte(0x0C, 0, 0), byte(0x08, 0, 2), word(0x01, 1, 21100),
                                   byte(0x05, 1, 0), byte(0x02, 1, 1), word(0x03, 1, 430),
                                   byte(0x71, 0, 0)};
    for (int k = 0; k <= 1; ++k) {
        expected.push_back(word(0x01, 1, 21100 + k));
        expected.push_back(word(0x03, 1, 430));
        expected.push_back(byte(0x50, 3, 0));
        for (int i = 0; i < 5; ++i)
            expected.push_back(byte(0x50, 4, 0));
    }
    for (const Frame& f : stopSequence(21100))
        expected.push_back(f);
    EXPECT_EQ(bodies(), expected);

    // path on -> HPA on 200 ms; before the first point's phase 10 ms + 2 s, the second's 10 ms;
    // HPA off -> path off 30 ms.
    std::vector<qint64> t;
    for (const auto& r : unit.log())
        t.push_back(r.ms);
    ASSERT_EQ(t.size(), expected.size());
    EXPECT_EQ(t[4] - t[3], 200);
    EXPECT_GE(t[9] - t[8], 2010);
    EXPECT_LE(t[9] - t[8], 2012);
    EXPECT_EQ(t[17] - t[16], 10);
    EXPECT_EQ(t[27] - t[26], 30);
    EXPECT_EQ(t[30] - t[29], 30);
    EXPECT_EQ(meas.Point_Count, 1);
    EXPECT_EQ(face.run, " 1 of 1");
    expectUnitLeftOff(2110.0);
}

TEST_F(VswrMeasurementTest, ReverseAlarmRetriesThreeDecibelsLowerUntilNo)
{
    const VswrSetup s = setupOfPlan();
    unit.setReverseAtDetectorReply(7);  // the phase reading of point 1, and every reply after it
    bool hpaOffAtQuestion = true;
    box.responder.during = [&](const dialogs::Request&) {
        const RfUnitSim::State st = unit.state();
        hpaOffAtQuestion = hpaOffAtQuestion && !st.hpaOn[1] && !st.hpaOn[2];
    };
    box.responder.queue(Answer::Yes);
    box.responder.queue(Answer::Yes);
    box.responder.queue(Answer::No);
    measure(s);

    EXPECT_EQ(meas.lastEnd(), VswrMeasurement::End::ReverseAlarm);
    ASSERT_EQ(box.responder.seen.size(), 3u);
    const char* const levels[] = {"40", "37", "34"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i + 1);
        EXPECT_EQ(box.responder.seen[i].text,
                  QString("HPA Reverse Alarm Detected!\r\nDo you want to try with %1dB output power?").arg(levels[i]));
        EXPECT_EQ(box.responder.seen[i].style, 4);
        EXPECT_EQ(box.responder.seen[i].title, "Reverse Alarm!");
    }
    EXPECT_TRUE(hpaOffAtQuestion);
    // Each attempt starts over at its level: 43, then 40, then 37 dBm.
    std::vector<int> startLevels;
    const std::vector<Frame> b = bodies();
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == byte(0x02, 1, 1))
            startLevels.push_back((b[i + 1][2] << 8) | b[i + 1][3]);
    EXPECT_EQ(startLevels, (std::vector<int>{430, 400, 370}));
    EXPECT_FLOAT_EQ(meas.level(), 37.0f);
    EXPECT_EQ(face.clears, 3);
    // No: Stop pressed, bar at 0, no delay, the stop sequence last.
    EXPECT_EQ(face.stopPresses, 1);
    EXPECT_EQ(face.progress, 0);
    EXPECT_EQ(face.percent, "0%");
    EXPECT_EQ(face.delay, "-");
    EXPECT_EQ(face.dist, "-");
    EXPECT_EQ(lastOf(b, 9), stopSequence(21100));
    expectUnitLeftOff(2110.0);
}

TEST_F(VswrMeasurementTest, ReverseAlarmWithARemoteClientEndsAsNo)
{
    G.Remote_Mode = 1;
    face.questionLimit = 1;
    unit.setReverseAtDetectorReply(3);  // a magnitude reading of point 0
    measure(setupOfPlan());
    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(face.questions, 1);
    EXPECT_EQ(G.Remote_Msg, "HPA Reverse Alarm Detected!\r\nDo you want to try with 40dB output power?");
    EXPECT_EQ(meas.lastEnd(), VswrMeasurement::End::ReverseAlarm);
    EXPECT_FLOAT_EQ(meas.level(), 43.0f);
    EXPECT_EQ(face.stopPresses, 1);
    EXPECT_EQ(face.delay, "-");
    EXPECT_EQ(unit.countOf(0x50), 3);
    expectUnitLeftOff(2110.0);
}

TEST_F(VswrMeasurementTest, StopInTheFirstRunLeavesNoDelay)
{
    face.duringFirstPoint = [this] { face.stop = 1; };
    measure(faultAt(50, 0.88));
    EXPECT_EQ(meas.lastEnd(), VswrMeasurement::End::Stopped);
    EXPECT_EQ(meas.completedRuns(), 0);
    EXPECT_EQ(face.delay, "-");
    EXPECT_EQ(face.dist, "-");
    EXPECT_EQ(unit.countOf(0x50), 6);  // the point under way is finished
    EXPECT_EQ(lastOf(bodies(), 9), stopSequence(21100));
    expectUnitLeftOff(2110.0);
}

TEST_F(VswrMeasurementTest, LinkFailureDuringTheSweepEndsLikeAStop)
{
    const struct {
        const char* what;
        SimFault fault;
        int measured;  // points measured before the failure
    } cases[] = {
        {"a magnitude reading unanswered", {SimFault::Kind::Silence, 1, 0x50, 0, 6 * 40 + 3}, 40},
        {"a phase reading unanswered", {SimFault::Kind::Silence, 1, 0x50, 0, 6 * 100}, 100},
        {"the carrier frequency unanswered", {SimFault::Kind::Silence, 1, 0x01, 0, 301}, 300},
        {"the start sequence fails", {SimFault::Kind::Silence, 1, 0x05, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        resetProgramState();
        seriallink::setPort(&port);
        G.Flush_Rx = 1;
        unit.clearFaults();
        unit.clearLog();
        box.responder.seen.clear();
        face = RecordingVswrFace();
        RfUnitSim::Line line = unit.line();
        line.returnLossDb = -20;
        line.reflections = {{2150.0, -6.0}};  // point 400, never reached
        unit.setLine(line);
        usePlan(0, "WCDMA");
        const VswrSetup s = setupOfPlan();
        unit.injectFault(c.fault);
        measure(s);

        EXPECT_EQ(meas.lastEnd(), VswrMeasurement::End::LinkFailure) << c.what;
        EXPECT_EQ(face.delay, "-") << c.what;
        EXPECT_EQ(face.dist, "-") << c.what;
        // One link message; the sweep did not go on with the bytes of an old reply.
        EXPECT_EQ(messages().size(), 1) << c.what;
        EXPECT_LE(unit.countOf(0x50), (c.measured + 1) * 6) << c.what;
        // The traces keep what was measured: the flat start and no point of the reflection.
        if (c.measured > 0) {
            EXPECT_FLOAT_EQ(meas.Rl_Trace[std::size_t(c.measured - 1)], -20.0f) << c.what;
            // The point under way when the link failed is not plotted from a reply never given.
            EXPECT_FLOAT_EQ(meas.Rl_Trace[std::size_t(c.measured)], -20.0f) << c.what;
            EXPECT_FLOAT_EQ(meas.Rl_Trace[at(s.start, 2150.0)], -20.0f) << c.what;
        }
        // The stop sequence went out after the failure and left the unit off.
        EXPECT_EQ(lastOf(bodies(), 9), stopSequence(21100)) << c.what;
        expectUnitLeftOff(2110.0);
    }
}

TEST_F(VswrMeasurementTest, FeetOnlyForUnitOne)
{
    const struct {
        short unit;
        const char* distance;
    } cases[] = {{0, "50.0"}, {1, "164.0"}, {2, "50.0"}};
    for (const auto& c : cases) {
        G.Dtp_Unit = c.unit;
        measure(faultAt(50, 0.88));
        EXPECT_EQ(face.dist, c.distance) << c.unit;
    }
}

TEST(VswrRange, SweepOfTheBandPlan)
{
    using R = std::array<short, 2>;  // start, stop
    const struct {
        const char* what;
        short dualTx;
        bool bandOn;
        R c1, c2, c1Second, c2Second;
        float start, stop;
    } cases[] = {
        {"equal spans: carrier 1", 0, false, {2110, 2170}, {2110, 2170}, {}, {}, 2110, 2170},
        {"carrier 2 wider", 0, false, {2110, 2170}, {2300, 2390}, {}, {}, 2300, 2390},
        {"carrier 1 wider", 0, false, {1930, 1990}, {1930, 1960}, {}, {}, 1930, 1990},
        {"one band: the button counts for nothing", 0, true, {2110, 2170}, {2110, 2150}, {1710, 1755}, {1710, 1755}, 2110, 2170},
        {"two bands, button off", 1, false, {1930, 1990}, {1930, 1990}, {2110, 2155}, {2110, 2155}, 1930, 1990},
        {"two bands, button on", 1, true, {1930, 1990}, {1930, 1990}, {2110, 2155}, {2110, 2130}, 2110, 2155},
    };
    for (const auto& c : cases) {
        resetProgramState();
        G.Dual_Tx = c.dualTx;
        G.Tx_Start = {0, c.c1[0], c.c2[0]};
        G.Tx_Stop = {0, c.c1[1], c.c2[1]};
        G.Tx2_Start = {0, c.c1Second[0], c.c2Second[0]};
        G.Tx2_Stop = {0, c.c1Second[1], c.c2Second[1]};
        const vswrmath::Range r = vswrmath::sweepRange(c.bandOn);
        EXPECT_EQ(r.start, c.start) << c.what;
        EXPECT_EQ(r.stop, c.stop) << c.what;
    }
    resetProgramState();
}
