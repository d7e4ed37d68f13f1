#pragma once
// The analyzer screen as both measurement loops see it (engine::LoopFace): each loop's face
// (AnalyzerMeasureFace, AnalyzerSweepFace) builds on this with its own steps' controls. A loop's
// caller makes one for the loop's call; it follows the analyzer screen, so a screen unloaded
// during a wait is not touched.
#include "engine/LoopFace.h"

#include <QPointer>

class frmMain;

namespace analyzerloop {
double referenceLine(const frmMain& analyzer);
double passFailLimit();
int alarmVolume();
void publishReadings(frmMain& analyzer);
void fieldRfButtonEnabled(bool on);
void showHpaTemperatures(const QString& text);
} // namespace analyzerloop

template <class Face>
class AnalyzerLoopFace : public Face {
public:
    explicit AnalyzerLoopFace(frmMain& analyzer) : m(&analyzer) {}

    bool present() const override { return !m.isNull(); }
    double referenceLine() const override { return m ? analyzerloop::referenceLine(*m) : 0.0; }
    // The settings screen's values are read whether the analyzer screen is there or not: the
    // settings screen is a form of its own.
    double passFailLimit() const override { return analyzerloop::passFailLimit(); }
    int alarmVolume() const override { return analyzerloop::alarmVolume(); }
    void publishReadings() override
    {
        if (m)
            analyzerloop::publishReadings(*m);
    }
    void fieldRfButtonEnabled(bool on) override { analyzerloop::fieldRfButtonEnabled(on); }
    void showHpaTemperatures(const QString& text) override { analyzerloop::showHpaTemperatures(text); }

protected:
    QPointer<frmMain> m;
};
