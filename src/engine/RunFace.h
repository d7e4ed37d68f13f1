#pragma once
// What the carrier sequences of the analyzer's runs (the aging run, the RF switch's start and
// stop) show on the measurement screens and read from them. The screens implement it
// (screens/ui/AnalyzerRunFace); the sequences send their frames through the link and reach the
// screens only through this face, so they need no widget.
//
// A sequence's waits process events: a screen may be unloaded meanwhile. present() tells it;
// a face whose analyzer screen is gone does nothing and reads false or 0.
#include <QString>

namespace engine {

class RunFace {
public:
    virtual ~RunFace() = default;

    // Both measurement screens (the analyzer and the main field screen) still there.
    virtual bool present() const = 0;

    // ---- What a sequence reads ----
    // The analyzer's sweep mode button (CWbtnmode(2)): the unit keeps its carrier frequencies.
    virtual bool sweepMode() const = 0;
    // The parameter editor's carrier frequency k (CWeditfreq(k), 1 or 2), MHz.
    virtual double carrierFrequency(int k) const = 0;
    // The main field screen's aging button is on (and both screens there).
    virtual bool agingSwitchOn() const = 0;

    // ---- What a sequence shows ----
    // The main field screen's aging button set as the program's own change: its handler runs
    // at once (the aging run's nested start or stop).
    virtual void setAgingSwitch(bool on) = 0;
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
};

} // namespace engine
