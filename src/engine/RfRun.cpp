#include "engine/RfRun.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "engine/MeasureRun.h"
#include "engine/RfSequence.h"
#include "engine/SweepRun.h"

namespace engine {

namespace {

// The sweep run; its loop ends at its stop request (a cycle's end, a
// failed link or a fault). Its value is true when the switch's work goes on with its next pass.
coro::Task<Checked<bool>> sweepRun(RfRunFace& face)
{
    run::Owner& owner = run::owner();
    owner.setSweepRunning(true);
    coro::Task<Trap> loop = sweepLoop(face.sweepFace());
    const Trap e = co_await loop;
    owner.setSweepRunning(false);
    if (!face.present())
        co_return Checked<bool>{false, std::nullopt};
    if (e)
        co_return Checked<bool>{false, e};
    owner.clearSweepStop();
    G.Sweep_Done = 0;
    co_return Checked<bool>{true, std::nullopt};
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

coro::Task<Trap> rfRun(RfRunFace& face, bool on)
{
    const run::Owner& owner = run::owner();
    while (true) {
        if (on) {
            if (!face.prepareStart())
                co_return std::nullopt;
        } else {
            face.prepareStop();
        }
        face.lockScreens(on);
        G.Direction_Text = "Reverse";
        if (!face.present())
            co_return std::nullopt;
        if (!on) {
            coro::Task<> off = rfOffSequence(face.sequenceFace());
            co_await off;
            co_return std::nullopt;
        }
        coro::Task<Checked<bool>> carriers = rfOnSequence(face.sequenceFace());
        const Checked<bool> started = co_await carriers;
        if (!started.ok())
            co_return started.error;
        if (!started.value || !face.present())
            co_return std::nullopt;
        // Switched off while the carriers settled: the stop above has switched them off again;
        // no run starts (its reference level, alarm sound and remote reply would follow the stop).
        if (owner.rfStopAsked()) {
            endOfCall(face);
            co_return std::nullopt;
        }
        // The run's kind, fixed at its start: the mode button cannot change it meanwhile.
        if (owner.runKind() == run::Kind::Sweep) {
            coro::Task<Checked<bool>> sweep = sweepRun(face);
            const Checked<bool> next = co_await sweep;
            if (!next.ok())
                co_return next.error;
            if (!next.value)
                co_return std::nullopt;
            // The sweep ended at its stop request: the next pass switches the carriers off.
            on = !owner.rfStopAsked();
            continue;
        }
        coro::Task<Trap> measure = measurePhase(face.measureFace());
        if (const Trap e = co_await measure)
            co_return e;
        if (!face.present())
            co_return std::nullopt;
        endOfCall(face);
        co_return std::nullopt;
    }
}

} // namespace engine
