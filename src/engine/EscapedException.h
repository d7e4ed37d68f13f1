#pragma once
// An exception that escapes a step of an awaited run, a fault no routine reports as a value (a
// failed allocation, a bug), ends the run as a run-time error does: its off frames, then the
// alert (RunError.h: escapedError, alertText), and the program goes on.
#include "engine/RunError.h"
#include "platform/Task.h"

#include <functional>

namespace engine {

// An awaited run's sequence (the aging run, a fault-location measurement, the self-test, the RF
// run's off pass) run so that an exception escaping one of its steps ends it as a run-time error
// does: its off frames (`off`: the run's own stop, awaited; should it throw too, both HPA-off
// pairs), then the error as the value (escapedError; none when the sequence ended).
coro::Task<Trap> offOnEscape(coro::Task<> sequence, std::function<coro::Task<>()> off);
// The same for a run the owner drives (run::Owner::startSequence): the alert of an escaped
// exception is held by the owner and shown once the run has ended (its off frames out).
coro::Task<> endsAsAnError(coro::Task<> sequence, std::function<coro::Task<>()> off);

} // namespace engine
