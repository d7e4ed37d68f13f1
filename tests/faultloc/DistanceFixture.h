#pragma once
// The distance-to-PIM measurement without its screen: the simulated unit behind the link, the
// virtual clock, a face that records what the screen would show, and the settings the screen
// takes from the band plan.
#include "common/AwaitedRun.h"
#include "core/LinkFixture.h"
#include "core/band/BandPlan.h"
#include "faultloc/DistanceBand.h"
#include "faultloc/DistanceMeasurement.h"

#include <functional>

struct RecordingFace : DistanceFace {
    QString freq[3];
    int scale = 0;
    int progress = 0;
    QString percent = "0%";
    QString run = "1 of 1";
    QString pim = "-";
    QString delay = "0.0";
    QString dist = "0.0";
    short stop = 0;
    int stopPresses = 0;
    bool pdf = false;
    int exports = 0;
    // Runs at the start of the 2 s wait of a run's first point (the operator presses Stop).
    std::function<void()> duringFirstPoint;

    void setFreqText(int index, const QString& text) override { freq[index] = text; }
    void setProgressScale(int n) override { scale = n; }
    void setProgress(int value, const QString& p) override
    {
        progress = value;
        percent = p;
    }
    void setRunLabel(const QString& text) override { run = text; }
    void setPimLabel(const QString& text) override { pim = text; }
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
    bool pdfOutput() const override { return pdf; }
    void exportReport() override { ++exports; }
    coro::Task<> pauseSec(float s) override
    {
        if (duringFirstPoint)
            duringFirstPoint();
        co_await DistanceFace::pauseSec(s);
    }
};

class DistanceFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        G.Tx_Level = {43.0f, 43.0f};
        usePlan(0, "WCDMA");
    }

    void usePlan(short planIndex, const char* band)
    {
        G.Eqp_Band = band;
        Band_Plan_Set(planIndex);
    }

    // The settings frmDist gives a measurement on the current plan: start frequencies, the
    // stops its searches find (else the starts), carrier 2 swept below the carriers' band.
    DistanceSetup setupOfPlan(bool bandOn = false) const
    {
        const distband::Starts s = distband::startFrequencies(bandOn);
        const distband::Stops stop = distband::imRangeStops(bandOn);
        DistanceSetup d;
        d.f1Start = s.f1;
        d.f2Start = s.f2;
        d.f1Stop = stop.f1.value_or(s.f1);
        d.f2Stop = stop.f2.value_or(s.f2);
        d.f2Swept = G.Rx_Upper == 0;
        return d;
    }

    // A fault at `metres` on a cable of `vf`, and the same cable chosen on the screen.
    DistanceSetup faultAt(double metres, double vf)
    {
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = metres;
        line.velocityFactor = vf;
        unit.setLine(line);
        DistanceSetup d = setupOfPlan();
        d.velocityFactor = static_cast<float>(vf);
        d.cableName = "test cable";
        return d;
    }

    // Commands the unit received since the log was cleared, as (command, index) pairs.
    std::vector<std::pair<int, int>> commands() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : received())
            out.emplace_back(f[3], f[4]);
        return out;
    }

    // The measurement run to its end as the screen runs it, then what comes after its run (the
    // export question).
    void measure(const DistanceSetup& s)
    {
        ASSERT_TRUE(testsupport::runToEnd(meas.ADC_meas(s))) << "the measurement ended";
        meas.offerExport();
    }

    RecordingFace face;
    DistanceMeasurement meas{face};
};
