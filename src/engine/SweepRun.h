#pragma once
// The measurement phase of sweep mode: the loop that steps the carriers through the sweep's
// cycles and the step itself (the leg change, the carriers' frames, the reference order's
// product measured, its point plotted, tracked and logged, the carriers advanced). It sends its
// frames through the link and reaches the screens only through the face.
#include "engine/RunError.h"
#include "engine/SweepFace.h"
#include "platform/Task.h"

namespace engine {

// ALC off, reference level and alarm sound, then a sweep step every step interval of the sweep
// dialog, with the HPA temperature check, the self-test service and the hold. A stop request
// ends the run at the end of its cycle, or at once when the link has failed (no cycle can end
// then) or the sweep is held (a held sweep is not resumed to finish its cycle).
coro::Task<Trap> sweepLoop(SweepFace& face);

// One sweep step: carriers to the current pair, the reference order's IM product measured, the
// point plotted and logged, the carriers advanced. A step that gets no usable reply stores
// nothing and leaves the carriers where they are.
coro::Task<Trap> sweepStep(SweepFace& face);

// The point of a step on its leg's trace (`leg` 2 rising, 1 falling). The first point of a
// cycle hands the completed cycle to the store and clears the graph; with a stop pending it
// plots nothing.
void sweepPointAdd(SweepFace& face, short leg, int imFreq, float level);

} // namespace engine
