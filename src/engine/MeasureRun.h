#pragma once
// The measurement run of frequency and time mode, once the carriers are on: the single-order
// choice, the reference level and alarm sound, then the loop of measurement steps with the HPA
// temperature check every 30 s, the level and ALC re-sends, the self-test service and the main
// field screen's pause. A step sends the measure command of each receive band shown, waits for
// its reply (events processed), decodes it into Meas_Val / Meas_Val2, reacts to reverse power,
// the level gate and a missing ALC, and shows the graphs and results through MeasureFace.
//
// The loop runs inside the RF switch's call that started it and ends when the run's owner says a
// stop was asked (run::Owner::rfStopAsked): a stop served in one of its waits (a touch, a clock, a
// remote line, the link, the alarm) has switched the carriers off there, on top of the loop.
#include "engine/MeasureFace.h"
#include "engine/RunError.h"

namespace engine {

// The loop; its value is the run-time error that ended it, if any.
Trap measurePhase(MeasureFace& face);
// One step: each receive band shown, measured once.
Trap measureStep(MeasureFace& face);

} // namespace engine
