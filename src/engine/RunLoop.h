#pragma once
// What both measurement loops of an RF run do alike (frequency and time mode: MeasureRun; the
// sweep: SweepRun): their start, the reference level sent to the unit, the HPA temperature check
// every 30 s, and the end of a run whose reply reports the ALC unavailable. A loop ends when the
// run's owner says a stop was asked (run::Owner::rfStopAsked), never by reading a button.
#include "engine/LoopFace.h"
#include "platform/Task.h"

#include <QtGlobal>

namespace engine {

// How long a loop's step waits for the unit's reply to its command, ms.
constexpr qint64 kStepReplyMs = 1000;

// The start of both loops: the readings published before the first step, the remote client's
// RF-on reply, the main field screen's RF button usable again.
void loopStart(LoopFace& face);

// The reference level to the unit: always (a loop's start) or when it changed (each pass of a
// loop); nothing while the unit refuses the command. True unless it refuses it. The reference
// level is the analyzer screen's reference line while it is active, else the settings screen's
// pass/fail limit; the level last sent is G.Ref_Level_Sent. Its exchange is one of the step's
// awaited waits.
coro::Task<bool> sendReference(LoopFace& face, bool always);

// The HPA temperature check of a loop, once more than 30 s passed since `checkedAt` (then
// restarted), after the run's last exchange (lastStepAnswered); false when the screen was
// unloaded meanwhile.
coro::Task<bool> hpaCheckDue(LoopFace& face, qint64& checkedAt);
// The status report's HPA temperatures on the main window's panel; over temperature ends the
// run (RF off) and says so. Asked once the exchange before it has its reply (`answered`, that
// exchange's verdict; without one the wait lasts its limit and nothing is asked).
coro::Task<> hpaTempCheck(LoopFace& face, bool answered);

// A reply that reports the ALC unavailable ends the run (RF off), then says so.
void alcFaultEnd(LoopFace& face);

// A fault of the run's own ends it, and its message waits for a person only once the carriers
// are off: a frequency or time run is off when its stop returns; a sweep ends at once (no cycle
// is finished on a faulty unit) and its RF-off sequence shows the message.
void faultEnd(LoopFace& face, const QString& text, int style, const QString& title);

} // namespace engine
