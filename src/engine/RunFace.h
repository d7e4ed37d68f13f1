#pragma once
// What the carrier sequences of the analyzer's runs (the aging run, the RF switch's start and
// stop) show on the measurement screens and read from them. The screens implement it
// (screens/ui/AnalyzerRunFace); the sequences send their frames through the link and reach the
// screens only through this face, so they need no widget.
//
// A sequence's waits process events: a screen may be unloaded meanwhile. present() and
// analyzerPresent() tell it; a face whose analyzer screen is gone does nothing and reads false
// or 0.
#include <QString>

namespace engine {

class RunFace {
public:
    virtual ~RunFace() = default;

    // Both measurement screens (the analyzer and the main field screen) still there.
    virtual bool present() const = 0;
    // The analyzer screen still there.
    virtual bool analyzerPresent() const = 0;

    // ---- What a sequence reads ----
    // The analyzer's sweep mode button (CWbtnmode(2)): the unit keeps its carrier frequencies.
    virtual bool sweepMode() const = 0;
    // The parameter editor's carrier frequency k (CWeditfreq(k), 1 or 2), MHz.
    virtual double carrierFrequency(int k) const = 0;
    // The analyzer's RF switch (CWbtngen) is on (and the analyzer screen there).
    virtual bool rfSwitchOn() const = 0;
    // The parameter editor's level offset (CWeditoffset(1)), dB.
    virtual double levelOffset() const = 0;
    // The parameter editor's ALC button (CWButton1) is on.
    virtual bool alcButton() const = 0;
    // The RF start plans the power ramp (its carriers end at the wanted levels).
    virtual bool rampPlanned() const = 0;

    // ---- What a sequence shows ----
    // The aging run's timers: on, the "RF ON" blink of both screens and the aging clock, each
    // started unless running; off, all three stopped and "RF ON" hidden.
    virtual void agingTimers(bool on) = 0;
    // The navigation of both screens a run locks (the run buttons apart).
    virtual void navigationEnabled(bool on) = 0;
    // Both RF buttons and both aging buttons.
    virtual void runButtonsEnabled(bool on) = 0;
    // Both aging buttons.
    virtual void agingButtonsEnabled(bool on) = 0;
    // The main window's menu items a run locks.
    virtual void menusEnabled(bool on) = 0;
    // The analyzer's return button and the main field screen's analyzer button (CWbtnselect(1)).
    virtual void returnEnabled(bool on) = 0;
    // The main field screen's RSSI poll and its RSSI labels.
    virtual void rssiPoll(bool on) = 0;
    // The analyzer's power indicator: "POWER ON" in red, or "POWER OFF" in yellow (shown).
    virtual void showPower(bool on) = 0;
    // The ALC indicators: "ALC ON" in red and the field screen's "ALC" lit, or "ALC OFF" in
    // yellow and "ALC" grey.
    virtual void showAlc(bool on) = 0;
    // The carrier level read-outs of both screens (carrier 1, carrier 2).
    virtual void showCarrierLevels(const QString& level1, const QString& level2) = 0;
    // The main field screen's RF button, and the analyzer's RF switch.
    virtual void fieldRfButtonEnabled(bool on) = 0;
    virtual void rfSwitchEnabled(bool on) = 0;
    // The main field screen's REC button (CWbtnselect(7)).
    virtual void recButtonEnabled(bool on) = 0;
    // The graphs of the run's mode cleared as an RF start begins (the time axes to the run's
    // time span).
    virtual void clearRunGraphs() = 0;
    // The IM-order list and the mode buttons an RF run locked, usable again.
    virtual void modeButtonsReleased() = 0;
    // An RF start abandoned: RF off as after an error, the RF switch usable again.
    virtual void abandonStart() = 0;
    // The parameter editor's level offset takes the focus.
    virtual void focusLevelOffset() = 0;
    // The reverse alarm's timer stopped.
    virtual void reverseAlarmOff() = 0;
    // The end of the RF switch's call: the switch usable again when it is off.
    virtual void endOfCall() = 0;
};

} // namespace engine
