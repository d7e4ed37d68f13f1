#pragma once
// The measurement run of frequency and time mode, once the carriers are on: the single-order
// choice, the reference level and alarm sound, then the loop of measurement steps with the HPA
// temperature check every 30 s, the level and ALC re-sends, the self-test service and the main
// field screen's pause. A step sends the measure command of each receive band shown, waits for
// its reply (awaited), decodes it into Meas_Val / Meas_Val2, reacts to reverse power,
// the level gate and a missing ALC, and shows the graphs and results through MeasureFace.
//
// The loop's waits are awaited (RunWait); it ends when the run's owner says a stop was asked
// (run::Owner::rfStopAsked): a stop served while it waits (a touch, a clock, a remote line, the
// link, the alarm) has switched the carriers off above it.
#include "engine/MeasureFace.h"
#include "engine/RunError.h"
#include "platform/Task.h"

namespace engine {

// The loop; its value is the run-time error that ended it, if any.
coro::Task<Trap> measurePhase(MeasureFace& face);
// One step: each receive band shown, measured once.
coro::Task<Trap> measureStep(MeasureFace& face);

} // namespace engine
