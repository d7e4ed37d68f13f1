#pragma once
// The waits of an RF run's steps (its carriers-on frames' replies and pauses, the measurement
// loops' replies and pauses, its off frames), awaited: the run suspends and resumes from the
// event loop.
//
// The RF switch's work still runs the run inside the call that switched it (coro::waitFor), and
// a stop served in an event pass of that call runs the switch's off work on top of it. A run's
// step resumes only at its own level: while a switch's work, a close or a restart started on top
// of it is under way, its waits hold on at their end, so nothing of the run below goes on between
// the frames of the call above (run::StepsHeld).
#include "platform/Task.h"

namespace engine {

// One awaited wait of an RF run's step: it ends when `wait` has ended and no call that holds the
// steps, started above the level the wait began at, is still under way.
coro::Task<> stepWait(coro::Task<> wait);
coro::Task<bool> stepWait(coro::Task<bool> wait);

// The step waits themselves: a pause as long as Delay_Sec's, one event pass, ms on the clock.
coro::Task<> stepPause(float seconds);
coro::Task<> stepPass();
coro::Task<> stepAfter(qint64 ms);

} // namespace engine
