#pragma once
// What the measurement loops of an RF run (frequency and time mode: engine/MeasureRun; the sweep:
// engine/SweepRun) share of the screens. Each loop's own face (MeasureFace, SweepFace) adds what
// its steps show and read; the analyzer screen implements them (screens/ui/AnalyzerLoopFace.h).
//
// A loop's waits process events: the analyzer screen may be unloaded meanwhile. present() tells
// it; a face whose screen is gone does nothing and reads 0.
#include <QString>

namespace engine {

class LoopFace {
public:
    virtual ~LoopFace() = default;

    // The analyzer screen still there.
    virtual bool present() const = 0;
    // The analyzer screen's reference line (CWeditref), in the unit shown.
    virtual double referenceLine() const = 0;
    // The settings screen's pass/fail limit (dBc): the reference level while the analyzer screen
    // is not the active one.
    virtual double passFailLimit() const = 0;
    // The settings screen's alarm volume (0 off to 10): the unit's alarm sound as a loop starts.
    virtual int alarmVolume() const = 0;
    // The run's results as the screens show them now, published for the remote replies.
    virtual void publishReadings() = 0;
    // The main field screen's RF button usable again once a loop runs.
    virtual void fieldRfButtonEnabled(bool on) = 0;
    // The main window's HPA temperature panel.
    virtual void showHpaTemperatures(const QString& text) = 0;
};

} // namespace engine
