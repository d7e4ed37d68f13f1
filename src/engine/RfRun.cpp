#include "engine/RfRun.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "engine/MeasureRun.h"
#include "engine/EscapedException.h"
#include "engine/RfSequence.h"
#include "engine/RunWait.h"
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

// The off pass: the stop's preparation, the carriers off, then the screens released: they show
// the run as on until its off frames are out.
coro::Task<> offPass(RfRunFace& face)
{
    run::owner().takeRfOff();
    face.prepareStop();
    G.Direction_Text = "Reverse";
    if (!face.present())
        co_return;
    coro::Task<> off = rfOffSequence(face.sequenceFace(), [&face] { face.lockScreens(false); });
    co_await off;
}

// The carriers off after an off pass that an exception cut short: the RF-off order, then the
// screens released, with nothing of the stop's preparation.
coro::Task<> offAfterEscape(RfRunFace& face)
{
    if (!face.present()) {
        coro::Task<> frames = rfOffFrames();
        co_await frames;
        face.lockScreens(false);
        co_return;
    }
    coro::Task<> off = rfOffSequence(face.sequenceFace(), [&face] { face.lockScreens(false); });
    co_await off;
}

// The off pass; an exception that escapes it ends it as a run-time error does (offOnEscape):
// the carriers off, and the error as the value, which the switch's error handler shows.
coro::Task<Trap> guardedOffPass(RfRunFace& face)
{
    return offOnEscape(offPass(face), [&face] { return offAfterEscape(face); });
}

// The start and the run that follows it; its value is true when the off pass comes next (a
// sweep that ended at its stop request). `measured`: a frequency or time loop ran.
coro::Task<Checked<bool>> startAndRun(RfRunFace& face, bool& measured)
{
    using Result = Checked<bool>;
    const Result over{false, std::nullopt};
    const run::Owner& owner = run::owner();
    while (true) {
        // The start's checks read the link as its last exchange left it (another's, the RSSI
        // read's, may still wait for its reply).
        if (seriallink::linkBusy())
            co_await stepWait(seriallink::linkFree());
        if (!face.prepareStart())
            co_return over;
        face.lockScreens(true);
        G.Direction_Text = "Reverse";
        if (!face.present())
            co_return over;
        coro::Task<Checked<bool>> carriers = rfOnSequence(face.sequenceFace());
        const Checked<bool> started = co_await carriers;
        if (!started.ok())
            co_return Result{false, started.error};
        // Switched off while the carriers came on or settled: no run starts (its reference
        // level, alarm sound and remote reply would follow the stop).
        if (!started.value || !face.present() || owner.rfOffAsked())
            co_return over;
        if (owner.rfStopAsked()) {
            endOfCall(face);
            co_return over;
        }
        // The run's kind, fixed at its start: the mode button cannot change it meanwhile.
        if (owner.runKind() == run::Kind::Sweep) {
            coro::Task<Checked<bool>> sweep = sweepRun(face);
            const Checked<bool> next = co_await sweep;
            if (!next.ok() || !next.value)
                co_return Result{false, next.error};
            // The sweep ended at its stop request: the carriers go off next.
            if (owner.rfStopAsked())
                co_return Result{true, std::nullopt};
            continue;
        }
        measured = true;
        coro::Task<Trap> measure = measurePhase(face.measureFace());
        if (const Trap e = co_await measure)
            co_return Result{false, e};
        if (!face.present() || owner.rfOffAsked())
            co_return over;
        endOfCall(face);
        co_return over;
    }
}

} // namespace

coro::Task<Trap> rfRun(RfRunFace& face, bool on)
{
    if (!on) {
        coro::Task<Trap> off = guardedOffPass(face);
        co_return co_await off;
    }
    bool measured = false;
    coro::Task<Checked<bool>> run = startAndRun(face, measured);
    Checked<bool> ran;
    try {
        ran = co_await run;
    } catch (...) {
        // An exception that escaped one of the run's steps ends the run as a run-time error
        // does: the carriers off, then the alert.
        ran.error = escapedError(std::current_exception());
    }
    // A stop asked of the task while it ran is the task's own last pass, however its run ended
    // (a refused start, a fault, an error): the carriers are off before the task ends, and an
    // error's handler finds them so.
    if ((ran.value || run::owner().rfOffAsked()) && face.present()) {
        coro::Task<Trap> off = guardedOffPass(face);
        const Trap e = co_await off;
        if (e && !ran.error)
            ran.error = e;
    }
    // The measurement loop serves a pending ALC state (the main field screen's RF off asks for
    // it: the off frames switched the unit's ALC off) as the run's last frame, right after its
    // off frames, whatever ended the run; not while the program leaves, nor while Alt+F4 is held
    // (the run's end then only switches both amplifiers off).
    if (measured && G.Alc_Dirty == 1 && G.Alt_F4_Held != -1 && leaving::mayStart() && face.present()) {
        coro::Task<> alc = stepWait(sent::alc());
        co_await alc;
    }
    co_return ran.error;
}

} // namespace engine
