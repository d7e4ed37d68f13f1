// The sweep inside the RF switch's work without the screens, against the simulated unit: a
// single sweep's two legs, each point's carrier and measure frames, its history line (written
// through the sweep's face) and log row, and its own end with the off frames; a continuous sweep that a client's RF OFF reaches in the
// middle of a cycle finishes that cycle and puts its carriers back at their starts before the
// carriers go off.
#include "RunFixture.h"

#include "engine/SweepPairs.h"

#include <memory>

namespace {

// A measured point as its frames say it: the carriers, and the IM frequency measured.
struct Step {
    int f1 = 0, f2 = 0, im = 0;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Step& s) { return os << s.f1 << "/" << s.f2 << "->" << s.im; }

int wordOf(const std::vector<int>& b) { return (b[2] << 8) | b[3]; }

} // namespace

class SweepLoopTest : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        seq.sweep = true;
        G.Swp_Pairs = std::make_shared<engine::SweepPairs>(1920, 2060);
        G.Hist_State = HistState::Started;
    }

    // The points the frames measured: each measure command (0x09) with the carrier frequencies
    // sent before it; and where the off frames begin (the ALC off after the loop's frames).
    std::vector<Step> steps(std::size_t& offAt) const
    {
        std::vector<Step> out;
        Step now;
        const auto all = bodies();
        offAt = all.size();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& b = all[i];
            if (b[0] == 0x01)
                (b[1] == 1 ? now.f1 : now.f2) = wordOf(b) / 10;
            if (b[0] == 0x09) {
                now.im = wordOf(b) / 10;
                out.push_back(now);
            }
            if (b[0] == 0x0C && b[2] == 0 && !out.empty() && offAt == all.size())
                offAt = i;
        }
        return out;
    }
};

TEST_F(SweepLoopTest, SingleSweepMeasuresBothLegsThenEndsItselfWithTheOffFrames)
{
    touchRfOn();

    std::size_t offAt = 0;
    const std::vector<Step> got = steps(offAt);
    // The rising leg moves carrier 1 up from its start, the falling leg carrier 2 down; IM 3
    // below the carriers (2 x F1 - F2).
    std::vector<Step> wanted = {
        {2110, 2170, 2050}, {2111, 2170, 2052}, {2112, 2170, 2054},
        {2110, 2170, 2050}, {2110, 2169, 2051}, {2110, 2168, 2052},
    };
    // The single sweep ends at the next cycle's first step, which measures but stores nothing.
    wanted.push_back(wanted.front());
    EXPECT_EQ(got, wanted);
    wanted.pop_back();
    // Each point: its history line and its log row, at the point's IM frequency.
    ASSERT_EQ(sweep.history.size(), qsizetype(wanted.size()));
    ASSERT_EQ(sweep.logRows.size(), qsizetype(wanted.size()));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_TRUE(sweep.history[qsizetype(i)].startsWith(QString("3 %1.0 ").arg(wanted[i].im)))
            << sweep.history[qsizetype(i)].toStdString();
        EXPECT_TRUE(sweep.logRows[qsizetype(i)].startsWith(QString("1 3 %1.0 ").arg(wanted[i].im)))
            << sweep.logRows[qsizetype(i)].toStdString();
    }
    // The sweep ended itself: after its last point only the off frames.
    const auto all = bodies();
    ASSERT_LT(offAt, all.size());
    EXPECT_EQ(all.size() - offAt, 8u);
    EXPECT_EQ(all.back(), (std::vector<int>{0x05, 2, 1}));
    expectUnitOff();
    EXPECT_EQ(run::owner().state(), run::State::Idle);
    EXPECT_FALSE(run::owner().rfOn());
    EXPECT_FALSE(run::owner().sweepStopAsked());
    EXPECT_FALSE(rfSwitch);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SweepLoopTest, ClientsStopInTheMiddleOfACycleEndsTheRunAtTheCyclesEnd)
{
    sweep.single = false;
    // The stop comes in after the second point of the second cycle.
    sweep.onPublish = [](int n) {
        if (n == 1 + 6 + 2)
            postRemoteStop();
    };
    touchRfOn();

    std::size_t offAt = 0;
    const std::vector<Step> got = steps(offAt);
    // Two whole cycles, then the closing step of a single sweep's end: the carriers back at their
    // sweep starts, measured but not stored.
    ASSERT_EQ(got.size(), 13u) << "two whole cycles and the closing step";
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], got[i + 6]) << i;
    EXPECT_EQ(got[11], (Step{2110, 2168, 2052}));
    EXPECT_EQ(got.back(), got.front());
    EXPECT_EQ(sweep.logRows.size(), 12) << "the closing step stores nothing";
    const auto all = bodies();
    EXPECT_EQ(all.size() - offAt, 8u);
    expectUnitOff();
    EXPECT_EQ(run::owner().state(), run::State::Idle);
    EXPECT_FALSE(run::owner().sweepStopAsked());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages().isEmpty());
}
