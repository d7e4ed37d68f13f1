#pragma once
// The waits of an RF run's steps (its carriers-on frames' replies and pauses, the measurement
// loops' replies and pauses, its off frames), awaited: the run suspends and resumes from the
// event loop.
//
// The RF run's task is the owner's (run::Owner::runRf): its steps go on from the event loop and
// under a message or a question waiting for a person, never inside a handler's own pass in the
// middle of its work (a graph's redraw: passes::runsMayStep). A stop of the waiting task is its
// own next step; a stop with no task waiting runs the off work inside the stop's call
// (runInThisCall). The task's waits say so (run::Owner::rfTaskWaiting). While a switch's work, a close or a restart is under way
// (run::StepsHeld), a step of a run beneath it whose wait ended holds on until it has returned,
// so nothing of that run goes on between its frames (run::mayStep).
#include "engine/RunError.h"
#include "platform/Task.h"

namespace engine {

// One awaited wait of an RF run's step: it ends when `wait` has ended and no call that holds the
// steps, started above the level the wait began at, is still under way.
coro::Task<> stepWait(coro::Task<> wait);
coro::Task<bool> stepWait(coro::Task<bool> wait);

// Runs the RF switch's off work (rfRun set off) to its end inside the calling stop's call, in
// event passes of its own: its steps go on only in those passes (run::setRunPasses), at the
// level of the caller's run::StepsHeld.
Trap runInThisCall(coro::Task<Trap> work);

// The step waits themselves: a pause as long as Delay_Sec's (or Delay_ms's), which a stop asked
// of the RF run's task ends at once (run::Owner::askRfOff), one event pass, ms on the clock.
coro::Task<> stepPause(float seconds);
coro::Task<> stepPauseMs(float ms);
coro::Task<> stepPass();
coro::Task<> stepAfter(qint64 ms);

} // namespace engine
