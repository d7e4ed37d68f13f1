#pragma once
// The waits of an RF run's steps (its carriers-on frames' replies and pauses, the measurement
// loops' replies and pauses, its off frames), awaited: the run suspends and resumes from the
// event loop.
//
// The RF run's task is the owner's (run::Owner::runRf): its steps go on from the event loop and
// under a message or a question waiting for a person, never inside a handler's own pass in the
// middle of its work (a graph's redraw: passes::runsMayStep). A stop, from outside or from one of
// the task's own steps, is the task's request: its off pass is its own next step. While a call
// that sends frames of its own is under way (a close, a restart: run::StepsHeld), a step whose
// wait ended holds on until it has returned, so nothing of the run goes on between its frames
// (run::mayStep).
#include "core/link/SerialLink.h"
#include "platform/Task.h"

#include <QtGlobal>

namespace engine {

// One awaited wait of an RF run's step: it ends when `wait` has ended and the step may go on
// (run::mayStep).
coro::Task<> stepWait(coro::Task<> wait);
coro::Task<bool> stepWait(coro::Task<bool> wait);
coro::Task<seriallink::Reply> stepWait(coro::Task<seriallink::Reply> wait);
// The verdict of the last exchange an RF run's step waited for (stepWait): the run's own, which an
// exchange served meanwhile (a client's line, a screen's) does not change. True before any.
bool lastStepAnswered();

// The step waits themselves: a pause as long as Delay_Sec's (or Delay_ms's), which a stop asked
// of the RF run's task ends at once (run::Owner::askRfOff), one event pass, ms on the clock.
coro::Task<> stepPause(float seconds);
coro::Task<> stepPauseMs(float ms);
coro::Task<> stepPass();
coro::Task<> stepAfter(qint64 ms);

} // namespace engine
