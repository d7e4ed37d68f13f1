// The RF switch's work without the screens, against the simulated unit: the carriers-on frames,
// the measurement loop's start and steps, the off frames a remote stop sends, a stop served in
// one of the start's waits, a unit that falls silent during the start, and what the loop takes
// of the screens' faces for the reference level and the alarm sound.
#include "RunFixture.h"

namespace {

using Body = std::vector<int>;

int hi(int w) { return (w >> 8) & 0xFF; }
int lo(int w) { return w & 0xFF; }
Body word(int command, int index, int value) { return {command, index, hi(value & 0xFFFF), lo(value & 0xFFFF)}; }
Body byte(int command, int index, int data) { return {command, index, data}; }

// The carriers-on frames at 2110 and 2170 MHz, 43 dBm each, ALC on, bandwidth 2.
const std::vector<Body> kOnFrames = {
    byte(0x07, 0, 0), byte(0x0C, 0, 1), byte(0x08, 0, 2),
    word(0x01, 1, 21100), byte(0x05, 1, 0), byte(0x02, 1, 1), word(0x03, 1, 430),
    word(0x01, 2, 21700), byte(0x05, 2, 0), byte(0x02, 2, 1), word(0x03, 2, 430),
};

// The off frames: ALC off, the alarm sound off, then per carrier 16 dBm, HPA off, path off.
const std::vector<Body> kOffFrames = {
    byte(0x0C, 0, 0), byte(0x71, 0, 0), word(0x03, 1, 160), byte(0x02, 1, 0),
    byte(0x05, 1, 1), word(0x03, 2, 160), byte(0x02, 2, 0), byte(0x05, 2, 1),
};

// After a failed exchange the off sequence sends only what switches the carriers off: per
// carrier HPA off, path off.
const std::vector<Body> kHpaOffPairs = {byte(0x02, 1, 0), byte(0x05, 1, 1), byte(0x02, 2, 0), byte(0x05, 2, 1)};

std::vector<Body> slice(const std::vector<Body>& all, std::size_t from, std::size_t n)
{
    if (from > all.size())
        return {};
    return std::vector<Body>(all.begin() + long(from), all.begin() + long(std::min(all.size(), from + n)));
}

bool isHpaOn(const Body& b) { return b[0] == 0x02 && b.size() > 2 && b[2] == 1; }

} // namespace

class RfRunTest : public RunFixture {
protected:
    // The run ended with the off frames, the last frames the unit received, and left the unit,
    // the owner and the switch off. Returns where the off frames start.
    std::size_t expectEndsWithTheOffFrames(const std::vector<Body>& offFrames = kOffFrames)
    {
        const auto all = bodies();
        EXPECT_GE(all.size(), offFrames.size());
        if (all.size() < offFrames.size())
            return 0;
        const std::size_t at = all.size() - offFrames.size();
        EXPECT_EQ(slice(all, at, offFrames.size()), offFrames);
        expectUnitOff();
        EXPECT_EQ(run::owner().state(), run::State::Idle);
        EXPECT_FALSE(run::owner().rfOn());
        EXPECT_FALSE(rfSwitch);
        return at;
    }
};

TEST_F(RfRunTest, CarriersOnThenTheLoopThenARemoteStopSendsTheOffFramesLast)
{
    // Two steps measured, then the client's RF OFF comes in.
    measure.onPublish = [](int n) {
        if (n == 3)
            postRemoteStop();
    };
    touchRfOn();

    const auto all = bodies();
    ASSERT_GT(all.size(), kOnFrames.size() + 2);
    EXPECT_EQ(slice(all, 0, kOnFrames.size()), kOnFrames);
    // The loop's start: the reference level (43 dBm mean carrier - 100 dBc, x 10, - 1) and the
    // alarm sound at the settings' volume.
    EXPECT_EQ(all[11], word(0x70, 0, -571));
    EXPECT_EQ(all[12], byte(0x71, 1, 50));
    // Three measure commands for IM 3, 5 and 7 went out (the third one's wait served the stop).
    const std::size_t off = expectEndsWithTheOffFrames();
    int measures = 0;
    for (std::size_t i = 13; i < off; ++i) {
        EXPECT_EQ(all[i][0], 0x09) << "frame " << i;
        EXPECT_EQ(all[i][1], 3) << "frame " << i;
        ++measures;
    }
    EXPECT_EQ(measures, 3);

    // What the screens were asked, and when: the graphs cleared once the start frame is out, the
    // RF switch and REC usable once the last carrier frame is; REC locked before the off frames,
    // the screens released and the call's end once they are out.
    ASSERT_NE(rec.first("clearRunGraphs"), nullptr);
    EXPECT_EQ(rec.first("clearRunGraphs")->frames, 1u);
    ASSERT_NE(rec.first("rfSwitchEnabled on"), nullptr);
    EXPECT_EQ(rec.first("rfSwitchEnabled on")->frames, kOnFrames.size());
    EXPECT_EQ(rec.first("recButtonEnabled on")->frames, kOnFrames.size());
    ASSERT_NE(rec.first("recButtonEnabled off"), nullptr);
    EXPECT_EQ(rec.first("recButtonEnabled off")->frames, off);
    EXPECT_EQ(rec.first("modeButtonsReleased")->frames, all.size());
    EXPECT_EQ(rec.first("lockScreens off")->frames, all.size());
    EXPECT_EQ(rec.count("endOfCall"), 1);  // the off pass the run took as its stop
    EXPECT_EQ(rec.first("endOfCall")->frames, all.size());

    // Each step showed IM 3, 5 and 7 of receive band 1 at their frequencies.
    ASSERT_GE(measure.results.size(), 6u);
    const struct {
        short order;
        float freq;
    } orders[] = {{3, 2050}, {5, 1990}, {7, 1930}};
    for (std::size_t i = 0; i < measure.results.size(); ++i) {
        const auto& r = measure.results[i];
        EXPECT_EQ(r.band, 1);
        EXPECT_EQ(r.slot, int(i % 3));
        EXPECT_EQ(r.order, orders[i % 3].order);
        EXPECT_FLOAT_EQ(r.freqMhz, orders[i % 3].freq);
        EXPECT_LT(r.level, 0.f);
    }
    const std::vector<run::State> wanted = {run::State::Starting, run::State::Running, run::State::Stopping,
                                            run::State::Idle};
    EXPECT_EQ(states, wanted);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages().isEmpty());
}

// A client's RF OFF served in a wait of the start: the off frames go out inside that wait, and
// the start ends there: no HPA comes on after them and no loop starts.
TEST_F(RfRunTest, StopServedInAWaitOfTheStartEndsItWithTheOffFramesLast)
{
    const struct {
        const char* name;
        int command, index;     // the frame after which the stop comes in
        std::size_t onFrames;   // carriers-on frames sent before the off frames
    } cases[] = {
        {"the first path's wait", 0x05, 1, 5},
        {"the second path's wait", 0x05, 2, 9},
        {"the carriers settling", 0x03, 2, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearLog();
        rec.asked.clear();
        states.clear();
        onFrame = [&c](int command, int index, int) {
            if (command == c.command && index == c.index)
                postRemoteStop();
        };
        touchRfOn();
        onFrame = nullptr;

        const auto all = bodies();
        const std::size_t off = expectEndsWithTheOffFrames();
        EXPECT_EQ(off, c.onFrames);
        EXPECT_EQ(slice(all, 0, off), slice(kOnFrames, 0, c.onFrames));
        for (std::size_t i = off; i < all.size(); ++i)
            EXPECT_FALSE(isHpaOn(all[i])) << "frame " << i;
        EXPECT_EQ(measure.publishes, 0);
        // Nothing of a running run comes after the stop: no REC button usable with the carriers
        // off, no "running" announced after the owner went idle.
        EXPECT_EQ(rec.first("recButtonEnabled on"), nullptr);
        EXPECT_EQ(rec.first("rfSwitchEnabled on"), nullptr);
        const std::vector<run::State> wanted = {run::State::Starting, run::State::Stopping, run::State::Idle};
        EXPECT_EQ(states, wanted);
        EXPECT_EQ(rec.count("endOfCall"), 1);  // the off pass the start took as its stop
        EXPECT_TRUE(errors.empty());
    }
}

// A unit that does not answer one frame of the start: the link's failure ends the run, both
// HPA-off pairs go out (the HPA that frame may have switched on included) before the message, and
// the start sends nothing more.
TEST_F(RfRunTest, SilentUnitDuringTheStartSendsTheOffFramesBeforeItsMessage)
{
    const struct {
        const char* name;
        int command, skip;
        std::size_t onFrames;
    } cases[] = {
        {"start", 0x07, 0, 1},
        {"first path on", 0x05, 0, 5},
        {"first HPA on", 0x02, 0, 6},
        {"second carrier's level", 0x03, 1, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearLog();
        unit.clearFaults();
        rec.asked.clear();
        box.responder.seen.clear();
        G.Comm_Fail = 0;
        G.Comm_Err_Shown = 0;
        G.Reply_Ok = 1;
        SimFault f;
        f.kind = SimFault::Kind::Silence;
        f.command = c.command;
        f.skip = c.skip;
        unit.injectFault(f);
        std::size_t framesAtMessage = 0;
        box.responder.during = [&](const dialogs::Request&) { framesAtMessage = unit.log().size(); };
        touchRfOn();
        box.responder.during = nullptr;

        const auto all = bodies();
        const std::size_t off = expectEndsWithTheOffFrames(kHpaOffPairs);
        EXPECT_EQ(off, c.onFrames);
        EXPECT_EQ(slice(all, 0, off), slice(kOnFrames, 0, c.onFrames));
        const QString cmd = QString("%1").arg(c.command, 2, 16, QChar('0')).toUpper();
        EXPECT_EQ(messages(), QStringList{rs232("Response timeout", cmd)});
        EXPECT_EQ(framesAtMessage, all.size());
        EXPECT_EQ(measure.publishes, 0);
    }
}

// The loop's start: the reference level is the analyzer's reference line while the analyzer
// screen is active, the settings' pass/fail limit otherwise; the alarm sound the settings'
// volume, off when it is 0 or the sound is muted.
TEST_F(RfRunTest, ReferenceLevelAndAlarmSoundComeFromTheScreensSettings)
{
    const struct {
        const char* name;
        bool analyzerActive;
        int volume;
        short muted;
        Body reference, sound;
    } cases[] = {
        {"analyzer, volume 5", true, 5, 0, word(0x70, 0, -571), byte(0x71, 1, 50)},
        {"main field screen", false, 5, 0, word(0x70, 0, -471), byte(0x71, 1, 50)},
        {"volume 10", true, 10, 0, word(0x70, 0, -571), byte(0x71, 1, 100)},
        {"volume 0", true, 0, 0, word(0x70, 0, -571), byte(0x71, 0, 0)},
        {"muted", false, 5, 1, word(0x70, 0, -471), byte(0x71, 0, 0)},
    };
    measure.reference = -100;
    measure.limit = -90;
    measure.onPublish = [](int n) {
        if (n == 1)
            postRemoteStop();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearLog();
        measure.publishes = 0;
        run::owner().setAnalyzerActive(c.analyzerActive);
        measure.volume = c.volume;
        G.Sound_Set = c.muted;
        touchRfOn();

        const auto all = bodies();
        ASSERT_GE(all.size(), kOnFrames.size() + 2);
        EXPECT_EQ(all[11], c.reference);
        EXPECT_EQ(all[12], c.sound);
        expectEndsWithTheOffFrames();
    }
}
