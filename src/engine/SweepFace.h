#pragma once
// What the sweep loop and its steps (engine/SweepRun) show on the screens and read from them,
// beyond what both measurement loops share (LoopFace): the sweep dialog's fields, the analyzer
// screen's sweep controls, carrier read-outs, sweep graph, slider and log rows, and the main
// window's alarm beep and remote reply timer. The analyzer screen implements it
// (screens/ui/AnalyzerSweepFace); a face whose analyzer screen is gone does nothing and reads
// false or 0 (the dialog's fields excepted: the dialog outlives the analyzer screen).
#include "engine/LoopFace.h"
#include "engine/SweepCycle.h"
#include "engine/SweepRange.h"

#include <QString>

namespace engine {

class SweepFace : public LoopFace {
public:
    // ---- What a step reads ----
    // The sweep dialog's carrier ends (CWeditswpfreq 1 and 0 for carrier 1, 2 and 3 for carrier 2).
    virtual SweepEnds sweepEnds() const = 0;
    // The sweep dialog's step interval (CWeditswptime), ms.
    virtual double stepIntervalMs() const = 0;
    // The sweep dialog's chosen reference order entry (CmbSWPIM), e.g. "IM 3".
    virtual QString referenceOrderEntry() const = 0;
    // The analyzer's single-sweep button (CWbtnswpsingle) is pressed.
    virtual bool singleSweep() const = 0;
    // The plan facts and band button the step's window and product are chosen by.
    virtual SweepPlan sweepPlan() const = 0;
    // The parameter editor's level offset (CWeditoffset(1)), dB.
    virtual double levelOffset() const = 0;

    // ---- What a step shows ----
    // The slider's carrier pointers (5 and 6) at the carrier frequencies, MHz.
    virtual void showSliderCarriers(int f1, int f2) = 0;
    // Carrier k's frequency (1 or 2): the analyzer's read-out (lblfreq) and the parameter
    // editor's field (CWeditfreq), which gets the text's value.
    virtual void showCarrierFrequency(int k, const QString& text) = 0;
    // Carrier k's level read-out (lblpower, 1 or 2).
    virtual void showCarrierLevel(int k, const QString& text) = 0;
    // A point on a sweep graph trace (1 the rising leg, 2 the falling one).
    virtual void plotSweepPoint(int trace, double x, double y) = 0;
    // Both sweep graph traces cleared.
    virtual void clearSweepGraph() = 0;
    // The completed cycle handed to the store and the cycle's extremes reset (Sweep_Cycle_End).
    virtual void cycleEnd() = 0;
    // The max-hold marker and peak label of a leg moved to its run maximum (SweepMaxHold).
    virtual void maxHold(bool upper) = 0;
    // A line of the history file (Write_History: the order, the IM frequency text, the level in
    // dBc), while the history records.
    virtual void writeHistory(short order, const QString& imFreq, float level) = 0;
    // A log row of the point in receive band 1's log or 2's (Insert_PIM_Value, Insert_PIM_Value2).
    virtual void logRow(int band, short order, const QString& freq, const QString& level) = 0;
    // The main window's alarm beep (when the main window is there).
    virtual void alarmBeep() = 0;
    // The main window's deferred RF-on reply to the client started (Timer_rf_on).
    virtual void remoteRfOnTimer() = 0;
    // The reverse power alarm reported: its labels blink; a report that persists switches RF off.
    virtual void reverseAlarm() = 0;
    // The analyzer's hold button (CWbtnswphold) up again.
    virtual void holdButtonUp() = 0;
};

} // namespace engine
