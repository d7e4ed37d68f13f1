#pragma once
// The waits of an RF run's steps (its carriers-on frames' replies and pauses, the measurement
// loops' replies and pauses, its off frames), awaited: the run suspends and resumes from the
// event loop.
//
// The RF switch's work still runs the run inside the call that switched it (coro::waitFor), and
// a stop served in an event pass of that call runs the switch's off work on top of it. A run's
// step resumes only at its own level and in that call's own passes: while a switch's work, a
// close or a restart started on top of it is under way (run::StepsHeld), or a pass runs on top of
// the call's (a handler's redraw, a message's wait), its waits hold on at their end, so nothing
// of the run goes on in the middle of what runs above it (run::mayStep).
#include "engine/RunError.h"
#include "platform/Task.h"

namespace engine {

// One awaited wait of an RF run's step: it ends when `wait` has ended and no call that holds the
// steps, started above the level the wait began at, is still under way.
coro::Task<> stepWait(coro::Task<> wait);
coro::Task<bool> stepWait(coro::Task<bool> wait);

// Runs the RF switch's work (rfRun) to its end inside the calling switch's call, in event passes
// of its own: the run's steps go on only in those passes (run::setRunPasses), at the level of
// the caller's run::StepsHeld.
Trap runInThisCall(coro::Task<Trap> work);

// The step waits themselves: a pause as long as Delay_Sec's, one event pass, ms on the clock.
coro::Task<> stepPause(float seconds);
coro::Task<> stepPass();
coro::Task<> stepAfter(qint64 ms);

} // namespace engine
