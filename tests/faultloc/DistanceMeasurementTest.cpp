// The distance-to-PIM measurement against the simulated unit: the distance to a placed fault, the
// frames and waits of a measurement, Stop, both reverse-alarm forms, a failing link, the phase
// average and the result step.
#include "DistanceFixture.h"

#include "platform/VbNum.h"

#include <cmath>

namespace {

using Frame = std::vector<uint8_t>;

// The frame's command, index and data bytes.
Frame body(const Frame& f) { return Frame(f.begin() + 3, f.end() - 2); }

// Two data bytes, high byte first: 21100 (2110.0 MHz) is 0x526C and goes out as 0x52, 0x6C. The
// result has the shape body() leaves of a received frame, so the two compare directly.
Frame word(int cmd, int index, int value)
{
    // The cast fixes the value to 16 bits before the shift, so the two bytes below hold all of it.
    const auto u = static_cast<uint16_t>(value);
    return {uint8_t(cmd), uint8_t(index), uint8_t(u >> 8), uint8_t(u & 0xFF)};
}
Frame byte(int cmd, int index, int value) { return {uint8_t(cmd), uint8_t(index), uint8_t(value)}; }

// The closing sequence with carrier starts f1, f2 (MHz x 10) and IM0 (MHz x 10).
std::vector<Frame> closing(int f1, int f2, int im0)
{
    // The two switches have opposite senses: 0x02 with 0 turns a carrier's HPA off, while 0x05
    // with 1 turns its path off. The HPA goes off before its path. The level word 160 is 16.0 dBm,
    // the level expectUnitLeftOff() looks for afterwards.
    return {byte(0x0C, 0, 0),    byte(0x71, 0, 0),   word(0x01, 1, f1), word(0x03, 1, 160),
            byte(0x02, 1, 0),    byte(0x05, 1, 1),   word(0x01, 2, f2), word(0x03, 2, 160),
            byte(0x02, 2, 0),    byte(0x05, 2, 1),   word(0x09, 1, im0)};
}

} // namespace

class DistanceMeasurementTest : public DistanceFixture {
protected:
    // Frames in the order the unit received them, so a position here can be matched with a
    // position in the expected list.
    std::vector<Frame> bodies() const
    {
        std::vector<Frame> out;
        for (const auto& f : received())
            out.push_back(body(f));
        return out;
    }
    // Milliseconds between the k-th and the (k+1)-th frame sent.
    std::vector<qint64> txTimes() const
    {
        // Holds the log's time stamps themselves; the caller subtracts neighbours to get a wait.
        // Received frames are skipped, so position k is the k-th frame sent.
        std::vector<qint64> out;
        const FrameLog& log = seriallink::frameLog();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log.at(i).dir == FrameLog::Dir::Tx)
                out.push_back(log.at(i).ms);
        return out;
    }
    // Reads the simulated unit's own state rather than the frames, so it shows that the closing
    // sequence took effect. f1 and f2 are the start frequencies, to which the unit must return
    // after a sweep.
    void expectUnitLeftOff(float f1, float f2)
    {
        const RfUnitSim::State s = unit.state();
        // Carriers are numbered from 1 here, as in the frames' index byte.
        for (int k = 1; k <= 2; ++k) {
            EXPECT_FALSE(s.hpaOn[k]) << k;
            EXPECT_FALSE(s.pathOn[k]) << k;
            EXPECT_DOUBLE_EQ(s.levelDbm[k], 16.0) << k;
        }
        // The tolerance of 1e-9 works because the starts passed in are whole MHz, which a float
        // holds exactly. A value such as 2169.9f differs from the double 2169.9 by about 1e-4 and
        // would fail.
        EXPECT_NEAR(s.freqMhz[1], f1, 1e-9);
        EXPECT_NEAR(s.freqMhz[2], f2, 1e-9);
        EXPECT_FALSE(s.alcOn);
        EXPECT_EQ(s.bandwidth, 2);
        EXPECT_EQ(s.soundLevel, 0);
    }
};

// faultAt() gives the simulated line and the measurement's setup the same velocity factor, so the
// placed distance should come back whatever the cable. Two plans are needed because the number of
// readings a point depends on the step count.
TEST_F(DistanceMeasurementTest, FaultShownAtItsDistance)
{
    // WCDMA sweeps 100 steps (five readings a point), LTE_Upper 120 steps (one reading).
    const struct {
        short plan;
        const char* band;
        // The figure equals the longer of the two carrier sweeps in 0.1 MHz steps: on WCDMA
        // carrier 2 goes from 2170 to 2160 (100), on LTE_Upper carrier 1 goes from 730 to 742
        // (120).
        int steps;
    } plans[] = {{0, "WCDMA", 100}, {12, "LTE_Upper", 120}};
    for (const auto& p : plans) {
        SCOPED_TRACE(p.band);
        usePlan(p.plan, p.band);
        for (double metres : {3.0, 13.2, 50.0, 120.0})
            for (double vf : {0.66, 0.88, 0.95}) {
                SCOPED_TRACE(testing::Message() << metres << " m, velocity factor " << vf);
                measure(faultAt(metres, vf));
                ASSERT_EQ(meas.lastEnd(), DistanceMeasurement::End::Result);
                ASSERT_EQ(face.scale, p.steps);
                // The floor of 0.2 m holds for 3, 13.2 and 50 m; at 120 m the relative part takes
                // over with 0.36 m.
                const double tolerance = std::max(0.2, metres * 0.003);
                EXPECT_NEAR(face.dist.toDouble(), metres, tolerance)
                    << p.band << " " << metres << " m, VF " << vf << ", delay " << face.delay.toStdString();
            }
    }
    // With face.pdf left false offerExport() asks nothing, so even the export question must be
    // absent after the 24 measurements.
    EXPECT_TRUE(messages().isEmpty());
}

// The frame list and the time stamps are checked separately but share their positions, so a frame
// added to the sequence also moves the positions used for the gaps.
TEST_F(DistanceMeasurementTest, FramesOfOneMeasurementInOrderWithTheirWaits)
{
    DistanceSetup s = setupOfPlan();  // WCDMA: F1 2110, F2 from 2170 down
    s.f2Stop = 2169.9f;               // one step: two points
    face.pdf = true;
    box.responder.queue(Answer::No);
    measure(s);

    // The start sequence is 12 frames. Level 430 is the 43.0 dBm the fixture puts in G.Tx_Level,
    // and 20500 is the third-order product 2 x 2110 - 2170 = 2050 MHz.
    std::vector<Frame> expected = {byte(0x0C, 0, 0),      byte(0x08, 0, 2),      word(0x01, 1, 21100),
                                   byte(0x05, 1, 0),      byte(0x02, 1, 1),      word(0x03, 1, 430),
                                   word(0x01, 2, 21700),  byte(0x05, 2, 0),      byte(0x02, 2, 1),
                                   word(0x03, 2, 430),    word(0x09, 1, 20500),  byte(0x71, 0, 0)};
    // Carrier 2 goes down by 0.1 MHz a point, which raises the product by the same amount: 2 x
    // 2110 - 2169.9 = 2050.1, sent as 20501. Carrier 1 is sent again although it stands still.
    for (int point = 0; point <= 1; ++point) {
        for (const Frame& f : {word(0x01, 1, 21100), word(0x03, 1, 430), word(0x01, 2, 21700 - point),
                               word(0x03, 2, 430), word(0x09, 1, 20500 + point)})
            expected.push_back(f);
        // One step is within the 100-step limit for averaging, so each point takes five readings.
        // That makes ten frames a point.
        for (int r = 0; r < 5; ++r)
            expected.push_back(byte(0x50, 1, 0));
    }
    // The closing frames carry the start frequencies, not those of the last point, so carrier 2
    // returns from 21699 to 21700.
    for (const Frame& f : closing(21100, 21700, 20500))
        expected.push_back(f);
    EXPECT_EQ(bodies(), expected);

    // Gaps: path on -> HPA on 200 ms per carrier; the first point's 10 ms + 2 s before its
    // measure, the second point's 10 ms; HPA off -> path off 30 ms; 10 ms before the last measure.
    const std::vector<qint64> t = txTimes();
    // Must stop the test on a mismatch: gap() indexes the stamps without a bound check, and its
    // positions mean nothing in a sequence of another length.
    ASSERT_EQ(t.size(), expected.size());
    const auto gap = [&t](std::size_t from) { return t[from + 1] - t[from]; };
    EXPECT_EQ(gap(3), 200);
    EXPECT_EQ(gap(7), 200);
    // Position 15 is the last setting of the first point (positions 12 to 15) and 16 is its
    // measure command. Position 25 has the same place in the second point, which begins at 22.
    EXPECT_GE(gap(15), 2010);
    EXPECT_LE(gap(15), 2012);
    EXPECT_EQ(gap(25), 10);
    // 12 start frames and two points of ten, so the closing sequence begins at 32. Its positions 4
    // and 8 are the HPA-off frames of carriers 1 and 2, and 9 is the last path-off before the
    // measure command.
    const std::size_t close = 12 + 20;
    EXPECT_EQ(gap(close + 4), 30);
    EXPECT_EQ(gap(close + 8), 30);
    EXPECT_EQ(gap(close + 9), 10);
    // No wait is expected at these steps, among them the change from the start sequence to the
    // first point (11) and from the measure command to its first reading (16).
    for (std::size_t i : {std::size_t(0), std::size_t(4), std::size_t(11), std::size_t(16)})
        EXPECT_EQ(gap(i), 0) << i;

    EXPECT_EQ(meas.lastEnd(), DistanceMeasurement::End::Result);
    // The labels keep the last measured point, although the unit itself has gone back to its
    // starts.
    EXPECT_EQ(face.freq[0], "2110.0");
    EXPECT_EQ(face.freq[1], "2169.9");
    EXPECT_EQ(face.freq[2], "2050.1");
    EXPECT_EQ(face.percent, "100%");
    // The leading blank is part of the label; the face starts with the text without it, so this
    // also shows that the label was set.
    EXPECT_EQ(face.run, " 1 of 1");
    EXPECT_EQ(messages(), QStringList({"Do you want to export this result?"}));
    EXPECT_EQ(face.exports, 0);  // answered No
    expectUnitLeftOff(2110.0f, 2170.0f);
}

// The stop is raised by the hook in the first point's wait, before any reading, so the whole point
// still to come shows that a point under way is completed.
TEST_F(DistanceMeasurementTest, StopInTheFirstRunLeavesNoResultAndTheUnitOff)
{
    DistanceSetup s = faultAt(13.2, 0.88);
    face.pdf = true;
    // The dashes replace the face's default 0.0, so a result of zero written by mistake would be
    // noticed.
    face.delay = face.dist = "-";
    face.duringFirstPoint = [this] { face.stop = 1; };
    box.responder.queue(Answer::Yes);
    measure(s);
    EXPECT_EQ(meas.lastEnd(), DistanceMeasurement::End::Stopped);
    EXPECT_EQ(meas.completedRuns(), 0);
    EXPECT_EQ(face.delay, "-");
    EXPECT_EQ(face.dist, "-");
    // The point under way is finished; no further point is measured.
    EXPECT_EQ(unit.countOf(0x50), 5);
    // A Stop leaves the progress display at its end, whereas a reverse alarm sets it back to 0%.
    EXPECT_EQ(face.percent, "100%");
    // The export question comes after a Stop as after a result.
    EXPECT_EQ(messages(), QStringList({"Do you want to export this result?"}));
    EXPECT_EQ(face.exports, 1);
    expectUnitLeftOff(s.f1Start, s.f2Start);
}

TEST_F(DistanceMeasurementTest, ReverseAlarmEndsWithTheClosingFramesAndNoQuestion)
{
    const struct {
        short plan;
        const char* band;
        const char* text;
        const char* title;
    } cases[] = {
        // More than 100 steps: one reading a point, the measurement's own message.
        {12, "LTE_Upper", "Detect HPA Reverse Alarm!\r\nRF output power is automatically turned off.",
         "Reverse Alarm!"},
        // Up to 100 steps: the averaging reads five times and shows its own message.
        {0, "WCDMA", "ERROR! HPA Reverse! RF POWER OFF!, TURN OFF the Power Switch!", "HPA ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        usePlan(c.plan, c.band);
        // Log, messages and face last across the cases of this loop, while the counts below are
        // meant for one case.
        unit.clearLog();
        box.responder.seen.clear();
        // The face is assigned in place because meas was built on this very object. Without new
        // contents the stop flag set by pressStop() would still be 1 when the next case starts.
        face = RecordingFace();
        face.pdf = true;
        face.delay = face.dist = "-";
        const DistanceSetup s = faultAt(50, 0.88);
        // The alarm comes with the seventh reading: the seventh point of LTE_Upper, but the second
        // reading of WCDMA's second point, in the middle of an average.
        unit.setReverseAtDetectorReply(7);
        measure(s);
        unit.setReverseAtDetectorReply(0);

        EXPECT_EQ(meas.lastEnd(), DistanceMeasurement::End::ReverseAlarm) << c.band;
        // Stops here if the count differs, as the lines below index the first message. One message
        // also means that no export question followed, although face.pdf is on.
        ASSERT_EQ(box.responder.seen.size(), 1) << c.band;
        EXPECT_EQ(box.responder.seen[0].text, c.text);
        EXPECT_EQ(box.responder.seen[0].style, 16);
        EXPECT_EQ(box.responder.seen[0].title, c.title);
        EXPECT_EQ(face.stopPresses, 1);
        EXPECT_EQ(face.progress, 0);
        EXPECT_EQ(face.percent, "0%");
        EXPECT_EQ(face.delay, "-");
        EXPECT_EQ(face.dist, "-");
        EXPECT_EQ(face.exports, 0);
        EXPECT_EQ(unit.countOf(0x50), 7) << c.band;  // no reading after the alarm
        const std::vector<Frame> b = bodies();
        // Frequencies go out as whole tenths of a MHz; rounding keeps a float slightly below a
        // tenth from losing one.
        const std::vector<Frame> tail = closing(int(std::lround(s.f1Start * 10)), int(std::lround(s.f2Start * 10)),
                                                int(std::lround(distband::im3(s.f1Start, s.f2Start) * 10)));
        // Needed before the iterator arithmetic below, which would step before the beginning of a
        // shorter list.
        ASSERT_GE(b.size(), tail.size());
        // Only the end is compared because the frames before it depend on the plan's readings per
        // point.
        EXPECT_EQ(std::vector<Frame>(b.end() - long(tail.size()), b.end()), tail) << c.band;
        expectUnitLeftOff(s.f1Start, s.f2Start);
    }
}

TEST_F(DistanceMeasurementTest, LinkFailureEndsLikeAStopWithoutAResultOrQuestion)
{
    const struct {
        const char* what;
        SimFault fault;
    } cases[] = {
        {"start sequence: path on unanswered", {SimFault::Kind::Silence, 1, 0x05, 0, 0}},
        {"sweep: a measure unanswered", {SimFault::Kind::Silence, 1, 0x09, 0, 30}},
        {"sweep: a reading unanswered", {SimFault::Kind::Silence, 1, 0x50, 0, 200}},
        {"sweep: checksum errors", {SimFault::Kind::BadChecksum, 4, 0x01, 0, 60}},
    };
    for (const auto& c : cases) {
        // The reset comes first; the lines after it set the port, levels and plan that the next
        // measurement needs again.
        resetProgramState();
        seriallink::setPort(&port);
        G.Flush_Rx = 1;
        G.Tx_Level = {43.0f, 43.0f};
        usePlan(0, "WCDMA");
        // Removes what the previous case injected before the next fault is placed.
        unit.clearFaults();
        unit.clearLog();
        box.responder.seen.clear();
        face = RecordingFace();
        face.pdf = true;
        face.delay = face.dist = "-";
        const DistanceSetup s = faultAt(50, 0.88);
        unit.injectFault(c.fault);
        measure(s);

        EXPECT_EQ(meas.lastEnd(), DistanceMeasurement::End::LinkFailure) << c.what;
        EXPECT_EQ(face.delay, "-") << c.what;
        EXPECT_EQ(face.dist, "-") << c.what;
        EXPECT_EQ(face.exports, 0) << c.what;
        // One link message, no export question.
        EXPECT_EQ(messages().size(), 1) << c.what;
        // value(0) gives an empty text for an empty list, so a missing message fails the check
        // instead of reading past the end.
        EXPECT_TRUE(messages().value(0).startsWith("RS-232C communication error")) << c.what;
        // The closing sequence went out after the failure and left the unit off.
        const std::vector<Frame> b = bodies();
        const std::vector<Frame> tail = closing(21100, 21700, 20500);
        ASSERT_GE(b.size(), tail.size()) << c.what;
        EXPECT_EQ(std::vector<Frame>(b.end() - long(tail.size()), b.end()), tail) << c.what;
        expectUnitLeftOff(2110.0f, 2170.0f);
    }
}

TEST_F(DistanceMeasurementTest, FivePhaseReadingsAveraged)
{
    DistanceSetup s = setupOfPlan();
    s.f2Stop = 2169.9f;  // two points of five readings
    // Harmonic mean of the middle three: 3 / (1/0.9 + 1/1.0 + 1/1.1); an exact 0 among the
    // middle three gives 0.
    unit.queueDetectorReadings({1200, 800, 1000, 1100, 900, 0, 1100, 0, 900, 1000});
    // The queued values are thousandths of the averaged ones. The first point sorts to 800, 900,
    // 1000, 1100, 1200 and keeps 900 to 1100. The second sorts to 0, 0, 900, 1000, 1100; only one
    // zero is dropped, so the other reaches the mean.
    measure(s);
    ASSERT_EQ(meas.phaseList().size(), 2);
    // About 0.9933, where a plain mean would give 1.0, so the tolerance tells the two apart.
    EXPECT_NEAR(meas.phaseList()[0], 3.0 / (1 / 0.9 + 1 / 1.0 + 1 / 1.1), 1e-6);
    EXPECT_EQ(meas.phaseList()[1], 0.0);
}

TEST_F(DistanceMeasurementTest, EqualStartAndStopMeasureTwoPoints)
{
    usePlan(36, "AWS/PCS");  // neither search finds a stop inside the receive band
    const DistanceSetup s = setupOfPlan();
    // A search without a stop leaves its optional empty, and setupOfPlan() then takes the start in
    // its place.
    EXPECT_EQ(s.f1Stop, s.f1Start);
    EXPECT_EQ(s.f2Stop, s.f2Start);
    measure(s);
    // The scale is 1 rather than 0 although the frequencies do not move.
    EXPECT_EQ(face.scale, 1);
    EXPECT_EQ(meas.phaseList().size(), 2);
}

TEST(DistanceResult, CorrectionsUnitsAndLabels)
{
    const struct {
        const char* what;
        std::vector<float> runs;
        // Only this many entries of runs count; the list may be longer, as after a stopped run.
        int completed;
        // The size of the difference counts, not its sign: a delay of 40 gives 10 with an offset
        // of 50.
        const char* offset;
        const char* cable;
        // Both act on the measured delay: 100 - 0.1 x 100 + 2 = 92.
        float gain, calOffset;
        float vf;
        short unit;
        const char* delay;
        const char* distance;
    } cases[] = {
        {"50 ns at VF 0.88", {50}, 1, "0", "RG", 0, 0, 0.88f, 0, "50.0", "13.2"},
        {"the same in feet", {50}, 1, "0", "RG", 0, 0, 0.88f, 1, "50.0", "43.3"},
        {"unit 2 is metres", {50}, 1, "0", "RG", 0, 0, 0.88f, 2, "50.0", "13.2"},
        {"gain 0.1, offset 2", {100}, 1, "0", "RG", 0.1f, 2, 0.88f, 0, "92.0", "24.3"},
        {"delay equal to the inner offset", {40}, 1, "40", "RG", 0, 0, 0.88f, 0, "0.0", "0.0"},
        {"offset above the delay", {40}, 1, "50", "RG", 0, 0, 0.88f, 0, "10.0", "2.6"},
        {"Flex141 x 1.1", {100}, 1, "0", "Flex141", 0, 0, 0.8f, 0, "110.0", "26.4"},
        {"flex141 is another cable", {100}, 1, "0", "flex141", 0, 0, 0.8f, 0, "100.0", "24.0"},
        {"two runs: plain mean", {10, 20}, 2, "0", "RG", 0, 0, 1, 0, "15.0", "4.5"},
        {"three runs: lowest and highest dropped", {90, 10, 20}, 3, "0", "RG", 0, 0, 1, 0, "20.0", "6.0"},
        {"a stopped fourth run is not counted", {30, 10, 20, 0}, 3, "0", "RG", 0, 0, 1, 0, "20.0", "6.0"},
        {"no cable: velocity 0", {50}, 1, "0", "", 0, 0, 0, 0, "50.0", "0.0"},
    };
    for (const auto& c : cases) {
        // A copy, so the table row stays as written whatever the calculation does to its list.
        std::vector<float> runs = c.runs;
        const double d = distresult::correctedDelay(runs, c.completed, c.offset, c.cable, c.gain, c.calOffset);
        EXPECT_EQ(vb::Format(d, "##0.0"), c.delay) << c.what;
        // Takes the unrounded delay, while distanceText() below starts from the label's one
        // decimal; these rows agree in both.
        EXPECT_EQ(vb::Format(distresult::distance(d, c.vf, c.unit), "##0.0"), c.distance) << c.what;
        // The unit toggle recomputes the same distance from the delay label.
        EXPECT_EQ(distresult::distanceText(c.delay, c.vf, c.unit), c.distance) << c.what;
    }
    // The dash of a screen without a result counts as no distance.
    EXPECT_EQ(distresult::distanceText("-", 0.88f, 1), "0.0");
    EXPECT_EQ(distresult::unitText(1), "ft.");
    EXPECT_EQ(distresult::unitText(0), "m");
    EXPECT_EQ(distresult::unitText(2), "m");
}

TEST(DistanceBand, StartsAndStopsOfThePlans)
{
    const struct {
        short plan;
        const char* band;
        bool bandOn;
        // A real stop is a positive frequency, so -1 can stand for an empty optional in
        // value_or().
        float f1, f1Stop, f2, f2Stop;  // -1: no stop found
    } cases[] = {
        {0, "WCDMA", false, 2110, 2115, 2170, 2160},
        {12, "LTE_Upper", false, 730, 742, 759, 752},
        {36, "AWS/PCS", false, 1930, -1, 2155, -1},
        {36, "AWS/PCS", true, 1933, -1, 2155, -1},
    };
    for (const auto& c : cases) {
        resetProgramState();
        // Band name before plan number, the same order as in DistanceFixture::usePlan().
        G.Eqp_Band = c.band;
        Band_Plan_Set(c.plan);
        const distband::Starts s = distband::startFrequencies(c.bandOn);
        const distband::Stops stop = distband::imRangeStops(c.bandOn);
        EXPECT_EQ(s.f1, c.f1) << c.band;
        EXPECT_EQ(s.f2, c.f2) << c.band;
        EXPECT_EQ(stop.f1.value_or(-1), c.f1Stop) << c.band;
        EXPECT_EQ(stop.f2.value_or(-1), c.f2Stop) << c.band;
    }
    // These are plain tests with no fixture to clean up, so the last plan is removed here before
    // another test runs.
    resetProgramState();
}
