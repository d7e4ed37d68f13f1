#pragma once
// The RF switch's work once its guards let it through, one task with every wait awaited
// (RunWait): a start prepares the screens and runs the start checks, locks the screens, switches
// the carriers on (rfOnSequence) and runs the measurement run (measurePhase, or sweepLoop in
// sweep mode); a stop prepares, switches the carriers off (rfOffSequence) and then releases
// the screens. A sweep comes back here at the end of its loop: the switch is off by then (its
// stop request), and the pass that follows switches the carriers off. A stop asked of the task
// while it waited (run::Owner::rfOffAsked) is its own last pass the same way, however its run
// ended: nothing of the run is sent after its off frames.
//
// The analyzer screen implements the face (screens/ui/AnalyzerRfRunFace); a stop asked during the
// start or the run is the run owner's answer (run::Owner::rfStopAsked), not a button read here.
#include "engine/MeasureFace.h"
#include "engine/RunError.h"
#include "engine/RunFace.h"
#include "engine/SweepFace.h"
#include "platform/Task.h"

namespace engine {

class RfRunFace {
public:
    virtual ~RfRunFace() = default;

    // The analyzer screen still there.
    virtual bool present() const = 0;
    // The preparation of a start: the screens' state for the run, the start checks, the levels
    // to send; false when a check refused it (the start was abandoned, its message shown).
    virtual bool prepareStart() = 0;
    // The preparation of a stop: the run's timers stopped (its buttons are released with the
    // screens, after the off frames).
    virtual void prepareStop() = 0;
    // Both measurement screens locked for a run (on) or released (with the buttons the start
    // locked: both aging buttons, single sweep, the band), and the analyzer's mode buttons as the
    // run's state allows.
    virtual void lockScreens(bool on) = 0;
    // The faces of the sequences and of the two measurement runs, made anew for each pass of the
    // work (each follows the screens as they are then).
    virtual RunFace& sequenceFace() = 0;
    virtual MeasureFace& measureFace() = 0;
    virtual SweepFace& sweepFace() = 0;
};

// The work of the switch set on (a start) or off (a stop); its value is the run-time error that
// ended it, if any, an exception that escaped a step of the start, the run or the off pass
// included (the caller's error handler switches RF off and shows it; an off pass cut short by
// one has switched the carriers off again first).
coro::Task<Trap> rfRun(RfRunFace& face, bool on);

} // namespace engine
