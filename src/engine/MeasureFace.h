#pragma once
// What the measurement run of frequency and time mode (engine/MeasureRun) shows on the analyzer
// screen and reads from it, beyond what both loops share (LoopFace). The analyzer screen
// implements it (screens/ui/AnalyzerMeasureFace); the run sends its frames through the link and
// reaches the screens only through this face.
#include "engine/LoopFace.h"
#include "engine/RunError.h"

#include <QString>
#include <array>

namespace engine {

class MeasureFace : public LoopFace {
public:
    // ---- What the run reads ----
    // The chosen entry of receive band 1's IM-order list (Cmbim): "ALL", or "IM n" for one order.
    virtual QString imChoice() const = 0;
    // The analyzer's frequency mode (CWbtnmode(0)) and time mode (CWbtnmode(1)) buttons.
    virtual bool frequencyMode() const = 0;
    virtual bool timeMode() const = 0;
    // The IM order whose extremes each result slot of the band holds (slots 1..4; 0 none yet):
    // the step restarts a slot's extremes when its order changes; the screen's min/max
    // annotations show only the extremes of the order the slot now measures.
    virtual std::array<short, 5>& slotOrders(int band) = 0;

    // ---- What the run shows ----
    // The band's measured carrier levels (Meas_Val 7 and 9) on both screens.
    virtual void showMeasuredCarriers(int band) = 0;
    // The band's result slots from `firstSlot` on, emptied.
    virtual void clearResults(int band, int firstSlot) = 0;
    // One result slot of the band: the order, its IM frequency (MHz) and its level (dBc), with
    // the alarm, the history and the log row it brings.
    virtual Trap showResult(int band, int slot, short order, float freqMhz, float level) = 0;
    // The IM markers of the frequency graphs at the new levels.
    virtual void showMarkers() = 0;
    // The band's time graph: a point at `timePos` s.
    virtual void addTimePoint(int band, double timePos) = 0;
    // The band's min/max annotations, and their places.
    virtual void showMinMax(int band) = 0;
    // The reverse-power alarm's timer, following a reply's reverse flag.
    virtual void reverseTimer(bool on) = 0;
};

} // namespace engine
