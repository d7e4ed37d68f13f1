#pragma once
// The VSWR line monitor's measurement without its screen: the simulated unit behind the link,
// the virtual clock, a face that records what the screen would show, and the sweep the screen
// takes from the band plan (WCDMA: 2110 to 2170 MHz, 602 points).
#include "common/AwaitedRun.h"
#include "core/LinkFixture.h"
#include "core/band/BandPlan.h"
#include "faultloc/VswrMeasurement.h"

#include <functional>

struct RecordingVswrFace : VswrFace {
    int scale = 0;
    int progress = 0;
    int highestProgress = 0;
    QString percent = "0%";
    QStringList percents;
    QString run = "1 of 1";
    QString delay = "-";
    QString dist = "-";
    std::vector<float> rl, vswr;  // the traces as last drawn
    int draws = 0;
    int clears = 0;
    bool vswrMarkers = false;     // the marker-mode button
    double cursor1 = 0, cursor2 = 0;
    short stop = 0;
    int stopPresses = 0;
    int questions = 0;
    int questionLimit = 0;  // questions after which Stop is pressed; 0: no limit
    // Runs at the start of the 2 s wait of a run's first point (the operator presses Stop).
    std::function<void()> duringFirstPoint;

    void clearPlots() override { ++clears; }
    void setProgressScale(int n) override { scale = n; }
    void setProgress(int value, const QString& p) override
    {
        progress = value;
        highestProgress = std::max(highestProgress, value);
        percent = p;
        percents << p;
    }
    void setRunLabel(const QString& text) override { run = text; }
    void drawTraces(const std::vector<float>& r, const std::vector<float>& v) override
    {
        rl = r;
        vswr = v;
        ++draws;
    }
    void placeReturnLossCursors(double x1, double x2) override
    {
        if (vswrMarkers)
            return;
        cursor1 = x1;
        cursor2 = x2;
    }
    void setResult(const QString& d, const QString& m) override
    {
        delay = d;
        dist = m;
    }
    bool stopRequested() const override { return stop == 1; }
    void pressStop() override
    {
        ++stopPresses;
        stop = 1;
    }
    // Past the limit a question presses Stop, so a measurement that asks again and again ends.
    coro::Task<Answer> ask(QString text, int style, QString title) override
    {
        if (++questions > questionLimit && questionLimit > 0)
            stop = 1;
        coro::Task<Answer> question = VswrFace::ask(text, style, title);
        co_return co_await question;
    }
    coro::Task<> pauseSec(float s) override
    {
        if (duringFirstPoint)
            duringFirstPoint();
        co_await VswrFace::pauseSec(s);
    }
};

class VswrFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        usePlan(0, "WCDMA");
    }

    void usePlan(short planIndex, const char* band)
    {
        G.Eqp_Band = band;
        Band_Plan_Set(planIndex);
    }

    // The sweep the screen gives a measurement on the current plan.
    VswrSetup setupOfPlan(float velocityFactor = 0.88f) const
    {
        const vswrmath::Range r = vswrmath::sweepRange(false);
        VswrSetup s;
        s.start = r.start;
        s.stop = r.stop;
        s.velocityFactor = velocityFactor;
        return s;
    }

    // A reflection at `metres` on a cable of `vf`, and the same cable chosen on the screen.
    VswrSetup faultAt(double metres, double vf)
    {
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = metres;
        line.velocityFactor = vf;
        unit.setLine(line);
        return setupOfPlan(static_cast<float>(vf));
    }

    // The frame's command, index and data bytes.
    static std::vector<uint8_t> body(const std::vector<uint8_t>& f)
    {
        return std::vector<uint8_t>(f.begin() + 3, f.end() - 2);
    }
    std::vector<std::vector<uint8_t>> bodies() const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : received())
            out.push_back(body(f));
        return out;
    }

    // Leaves the unit with both carriers off at 16 dBm and carrier 1 at `start`.
    void expectUnitLeftOff(double start)
    {
        const RfUnitSim::State s = unit.state();
        for (int k = 1; k <= 2; ++k) {
            EXPECT_FALSE(s.hpaOn[k]) << k;
            EXPECT_FALSE(s.pathOn[k]) << k;
            EXPECT_DOUBLE_EQ(s.levelDbm[k], 16.0) << k;
        }
        EXPECT_NEAR(s.freqMhz[1], start, 1e-9);
        EXPECT_FALSE(s.alcOn);
    }

    // The measurement run to its end as the screen runs it.
    void measure(const VswrSetup& s) { ASSERT_TRUE(testsupport::runToEnd(meas.ADC_meas(s))) << "the measurement ended"; }

    RecordingVswrFace face;
    VswrMeasurement meas{face};
};
