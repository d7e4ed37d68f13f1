#pragma once
// The analyzer screen as the measurement run of frequency and time mode sees it
// (engine::MeasureFace): its IM-order list and mode buttons, result slots, graphs and min/max
// annotations, and the reverse alarm's timer. The RF switch's call makes one for the run.
#include "engine/MeasureFace.h"
#include "screens/ui/AnalyzerLoopFace.h"

class AnalyzerMeasureFace : public AnalyzerLoopFace<engine::MeasureFace> {
public:
    using AnalyzerLoopFace::AnalyzerLoopFace;

    QString imChoice() const override;
    bool frequencyMode() const override;
    bool timeMode() const override;
    std::array<short, 5>& slotOrders(int band) override;

    void showMeasuredCarriers(int band) override;
    void clearResults(int band, int firstSlot) override;
    engine::Trap showResult(int band, int slot, short order, float freqMhz, float level) override;
    void showMarkers() override;
    void addTimePoint(int band, double timePos) override;
    void showMinMax(int band) override;
    void reverseTimer(bool on) override;

private:
    // What slotOrders gives once the screen is gone.
    std::array<short, 5> m_noSlots{};
};
