#include "engine/RfRun.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "engine/MeasureRun.h"
#include "engine/RfSequence.h"
#include "engine/SweepRun.h"

namespace engine {

namespace {

// The sweep run inside the switch's call; its loop ends at its stop request (a cycle's end, a
// failed link or a fault). Its value is true when the switch's work goes on with its next pass.
Checked<bool> sweepRun(RfRunFace& face)
{
    run::Owner& owner = run::owner();
    owner.setSweepRunning(true);
    const Trap e = sweepLoop(face.sweepFace());
    owner.setSweepRunning(false);
    if (!face.present())
        return {false, std::nullopt};
    if (e)
        return {false, e};
    owner.clearSweepStop();
    G.Sweep_Done = 0;
    return {true, std::nullopt};
}

// The end of the switch's call with the carriers off or a run done: the main field screen's RF
// button usable again, and the switch when it is off.
void endOfCall(RfRunFace& face)
{
    RunFace& seq = face.sequenceFace();
    seq.fieldRfButtonEnabled(true);
    seq.endOfCall();
}

} // namespace

Trap rfRun(RfRunFace& face, bool on)
{
    const run::Owner& owner = run::owner();
    while (true) {
        if (on) {
            if (!face.prepareStart())
                return std::nullopt;
        } else {
            face.prepareStop();
        }
        face.lockScreens(on);
        G.Direction_Text = "Reverse";
        if (!face.present())
            return std::nullopt;
        if (!on) {
            rfOffSequence(face.sequenceFace());
            return std::nullopt;
        }
        const Checked<bool> started = rfOnSequence(face.sequenceFace());
        if (!started.ok())
            return started.error;
        if (!started.value || !face.present())
            return std::nullopt;
        // Switched off while the carriers settled: the nested call has switched them off again;
        // no run starts (its reference level, alarm sound and remote reply would follow the stop).
        if (owner.rfStopAsked()) {
            endOfCall(face);
            return std::nullopt;
        }
        // The run's kind, fixed at its start: the mode button cannot change it meanwhile.
        if (owner.runKind() == run::Kind::Sweep) {
            const Checked<bool> next = sweepRun(face);
            if (!next.ok())
                return next.error;
            if (!next.value)
                return std::nullopt;
            // The sweep ended at its stop request: the next pass switches the carriers off.
            on = !owner.rfStopAsked();
            continue;
        }
        if (const Trap e = measurePhase(face.measureFace()))
            return e;
        if (!face.present())
            return std::nullopt;
        endOfCall(face);
        return std::nullopt;
    }
}

} // namespace engine
