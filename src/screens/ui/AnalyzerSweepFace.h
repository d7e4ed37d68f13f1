#pragma once
// The analyzer screen as the sweep loop and its steps see it (engine::SweepFace): the sweep
// dialog's fields, the analyzer's sweep buttons, carrier read-outs, slider, sweep graph, cycle
// store and log rows, the parameter editor's carrier fields and the main window's beep and remote
// reply timer. The RF switch makes one for the sweep loop's call; it follows the analyzer
// screen, so a screen unloaded during a wait is not touched.
#include "engine/SweepFace.h"
#include "screens/ui/AnalyzerLoopFace.h"

class AnalyzerSweepFace : public AnalyzerLoopFace<engine::SweepFace> {
public:
    explicit AnalyzerSweepFace(frmMain& analyzer) : AnalyzerLoopFace(analyzer) {}

    engine::SweepEnds sweepEnds() const override;
    double stepIntervalMs() const override;
    QString referenceOrderEntry() const override;
    bool singleSweep() const override;
    engine::SweepPlan sweepPlan() const override;
    double levelOffset() const override;

    void showSliderCarriers(int f1, int f2) override;
    void showCarrierFrequency(int k, const QString& text) override;
    void showCarrierLevel(int k, const QString& text) override;
    void plotSweepPoint(int trace, double x, double y) override;
    void clearSweepGraph() override;
    void cycleEnd() override;
    void maxHold(bool upper) override;
    void writeHistory(short order, const QString& imFreq, float level) override;
    void logRow(int band, short order, const QString& freq, const QString& level) override;
    void alarmBeep() override;
    void remoteRfOnTimer() override;
    void reverseAlarm() override;
    void holdButtonUp() override;
};
