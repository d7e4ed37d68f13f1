#pragma once
// The aging run: both carriers on at 35.0 dBm with ALC off and receiver bandwidth index 2, while
// both measurement screens are locked; nothing is measured. It is one awaited sequence the run's
// owner drives (run::Owner::startSequence): its start, the run until a stop is asked of it (its
// buttons, its time limit, the client, a restart, the close, a broken link, an RF start's
// hand-over), then its stop. The aging buttons only ask the owner and show what it announces.
//
// A run started through the analyzer screen's button or by the client goes through both screens'
// buttons: its start sends the carriers-on frames twice, and its stop the off frames twice. One
// started on the main field screen sends each once.
//
// Every way a run ends goes through the stop, and the stop always gives the screens back,
// whatever happens to its frames. An exception that escapes a step ends the run as a run-time
// error does: the stop, then the alert (endsAsAnError).
#include "engine/RunFace.h"
#include "platform/Task.h"

namespace engine {

// The whole run against `face`, which lives as long as the sequence. `twice`: the start's and
// the stop's frames are sent twice.
coro::Task<> agingRun(RunFace& face, bool twice);

} // namespace engine
