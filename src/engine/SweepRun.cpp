#include "engine/SweepRun.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"
#include "core/util/MessageBox.h"
#include "engine/MeasureReply.h"
#include "engine/RunClock.h"
#include "engine/RunLoop.h"
#include "engine/RunWait.h"
#include "engine/SweepPairs.h"
#include "engine/SweepStore.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace engine {

namespace {

// Longest single wait of the loop between two steps, ms: the loop polls its clock and serves
// window events and timers at least this often.
constexpr qint64 kPollMs = 10;

// The IM product a step measures: the reference order, the receive band it falls in, its side
// and measure command, and its frequency in MHz.
struct SweepShot {
    short order = 0;
    bool secondBand = false;
    StepProduct product;
    int imFreq = 0;
    seriallink::Reply reply;  // the measure command's reply and verdict
};

// The sweep's position as the globals hold it: the carriers, the leg, the legs' end hits and
// the cycle's end.
SweepPosition position()
{
    SweepPosition p;
    p.f1 = G.Sweep_F1;
    p.f2 = G.Sweep_F2;
    p.dir = G.Sweep_Dir;
    p.startHit = G.Sweep_Start_Hit;
    p.stopHit = G.Sweep_Stop_Hit;
    p.done = G.Sweep_Done;
    return p;
}

// A position moved by the sweep's rules back into the globals.
void keep(const SweepPosition& p)
{
    G.Sweep_F1 = static_cast<short>(p.f1);
    G.Sweep_F2 = static_cast<short>(p.f2);
    G.Sweep_Dir = p.dir;
    G.Sweep_Start_Hit = p.startHit;
    G.Sweep_Stop_Hit = p.stopHit;
    G.Sweep_Done = p.done;
}

// ---- The loop ----

// The loop's start: ALC off, the reference level, and the alarm sound (the settings' volume
// unless the alarm is muted) once the unit takes the reference level. False when the screen
// closed meanwhile.
coro::Task<bool> sweepStart(SweepFace& face)
{
    loopStart(face);
    co_await stepWait(sent::byteCommand(rfcmd::Alc, 0, 0));
    coro::Task<bool> reference = sendReference(face, true);
    if (co_await reference) {
        const short volume = static_cast<short>(face.alarmVolume());
        if (volume > 0 && G.Sound_Set == 0)
            co_await stepWait(sent::soundLevel(volume, 1));
        else
            co_await stepWait(sent::soundLevel(0, 0));
    }
    co_return face.present();
}

// Waits (awaited) while the sweep is held; true when the run ends here: the screen closed, or a
// stop was asked while held (the hold button goes back up: a held sweep is not resumed to finish
// its cycle).
coro::Task<bool> heldToEnd(SweepFace& face)
{
    while (run::owner().sweepHeld() && !run::owner().sweepStopAsked()) {
        coro::Task<> poll = stepAfter(kPollMs);
        co_await poll;
        if (!face.present())
            co_return true;
    }
    if (!run::owner().sweepHeld())
        co_return false;
    run::owner().setSweepHeld(false);
    face.holdButtonUp();
    co_return true;
}

// ---- The step's leg change and carriers ----

// The run ends at once (a restart, the close, a fault of its own): the point under way sends no
// further frame, and its carriers go off next.
bool pointEnds() { return run::owner().sweepEndNow() && run::owner().rfStopAsked(); }

// The leg change before a step; a single sweep ends once its falling leg is done (unless a stop
// was asked already: this is then the stop's closing step).
void freqNext(SweepFace& face)
{
    SweepPosition p = position();
    const bool cycleDone = nextLeg(p, face.sweepEnds());
    keep(p);
    if (cycleDone && face.singleSweep() && !run::owner().sweepStopAsked()) {
        run::owner().sweepOver();
        if (G.Remote_Mode == 1)
            face.remoteRfOnTimer();
        run::owner().stop(run::Why::SweepEnd);
        if (!face.present())
            return;
    }
    face.showSliderCarriers(G.Sweep_F1, G.Sweep_F2);
}

// Frequency and level frames of both carriers, the level with the parameter screen's offset.
coro::Task<Trap> sendCarriers(SweepFace& face)
{
    const double offset = face.levelOffset();
    for (int k = 1; k <= 2; ++k) {
        const short f = k == 1 ? G.Sweep_F1 : G.Sweep_F2;
        seriallink::Request frequency = seriallink::Request::word(rfcmd::Frequency, k, 0);
        if (const Trap e = putWord(frequency, f * 10.0))
            co_return e;
        if (pointEnds())
            co_return std::nullopt;
        co_await stepWait(seriallink::exchangeUnread(std::move(frequency)));
        seriallink::Request level = seriallink::Request::word(rfcmd::Level, k, 0);
        if (const Trap e = putWord(level, (G.Tx_Level_Set[static_cast<std::size_t>(k - 1)] + offset) * 10.0))
            co_return e;
        if (pointEnds())
            co_return std::nullopt;
        co_await stepWait(seriallink::exchangeUnread(std::move(level)));
    }
    co_return std::nullopt;
}

// The carrier frequencies on the screens; false when the analyzer screen closed meanwhile.
bool showCarriers(SweepFace& face)
{
    for (int k = 1; k <= 2; ++k) {
        face.showCarrierFrequency(k, vb::Format(k == 1 ? G.Sweep_F1 : G.Sweep_F2, "####0.0"));
        if (!face.present())
            return false;
    }
    return true;
}

// The current leg ended where its next product would leave the receive band: nothing is
// measured there, and the sweep goes on as after the leg's end point.
void endLegEarly(const SweepEnds& ends)
{
    SweepPosition p = position();
    endLeg(p, ends);
    keep(p);
}

// ---- The step's product and reply ----

// The reference order's product at the current pair; false (no error) when it falls outside its
// receive band: the leg ends there and nothing is measured.
Checked<bool> chooseProduct(SweepFace& face, SweepShot& shot)
{
    const Checked<short> order = entryOrder(face.referenceOrderEntry());
    if (!order.ok())
        return {false, order.error};
    const SweepPlan plan = face.sweepPlan();
    shot.order = order.value;
    shot.secondBand = plan.secondBand();
    shot.product = stepProduct(plan);
    shot.imFreq = imProduct(order.value, G.Sweep_F1, G.Sweep_F2, shot.product.side);
    if (const auto& band = shot.secondBand ? G.Swp2_Pairs : G.Swp_Pairs; band && !band->holds(shot.imFreq)) {
        endLegEarly(face.sweepEnds());
        return {false, std::nullopt};
    }
    return {true, std::nullopt};
}

// The measure command for the product; false (no error) when the link reported a failure and so
// sent nothing: the buffer holds an older reply, which is not read again, and the step stores
// nothing and does not advance.
coro::Task<Checked<bool>> sendProduct(SweepShot& shot)
{
    using Result = Checked<bool>;
    seriallink::Request measure = seriallink::Request::word(shot.product.command, 1, 0);
    if (const Trap t = putWord(measure, shot.imFreq * 10.0))
        co_return Result{false, t};
    if (pointEnds())
        co_return Result{false, std::nullopt};
    coro::Task<seriallink::Reply> product = stepWait(seriallink::exchange(std::move(measure)));
    shot.reply = co_await product;
    if (G.Comm_Fail == 1 || seriallink::linkMessageOpen())
        co_return Result{false, std::nullopt};
    co_return Result{true, std::nullopt};
}

// The carrier pair of the product in its band's table, on the current leg.
Trap storePair(const SweepShot& shot, bool rising)
{
    const std::shared_ptr<SweepPairs> pairs = shot.secondBand ? G.Swp2_Pairs : G.Swp_Pairs;
    if (!pairs)
        return runError(SubscriptOutOfRange);
    return pairs->store(rising, shot.imFreq, G.Sweep_F1, G.Sweep_F2);
}

// Waits (awaited) for the reply; false when none is to be read: the screen closed, RF
// went off with the sweep ending, no reply came in time, or a reply is to be skipped once. A
// stop asked of the run does not end the wait in sweep mode until the cycle is done (or a fault
// of the run's own ends it at once).
coro::Task<bool> waitReply(SweepFace& face, const seriallink::Reply& sent)
{
    ReplyWait how;
    how.answered = sent.answered();
    how.limitMs = kStepReplyMs;
    how.passFirst = true;
    how.goOn = [&face] {
        return face.present() &&
               (!run::owner().rfStopAsked() ||
                (run::owner().runKind() == run::Kind::Sweep && !(run::owner().sweepStopAsked() &&
                                       (G.Sweep_Done == 1 || run::owner().sweepEndNow()))));
    };
    coro::Task<bool> reply = stepWait(replied(std::move(how)));
    if (!co_await reply)
        co_return false;
    if (G.Sweep_Skip_Read != 0) {
        G.Sweep_Skip_Read = 0;
        co_return false;
    }
    co_return true;
}

// The reply decoded: carrier levels shown as sent, the product's level in dBc into Meas_Val 12.
// False when there is no level: no usable reply, reverse power (its alarm) or no ALC (RF off).
bool readLevel(SweepFace& face, const SweepShot& shot)
{
    const std::optional<MeasureReply> reply = decodeMeasureReply(shot.reply.rx, shot.product.command, 1);
    if (!reply)
        return false;
    if (reply->reverse) {
        face.reverseAlarm();
        return false;
    }
    G.Meas_Val[7] = G.Tx_Level[0];
    G.Meas_Val[9] = G.Tx_Level[1];
    face.showCarrierLevel(1, sweepCarrierText(G.Meas_Val[7]));
    face.showCarrierLevel(2, sweepCarrierText(G.Meas_Val[9]));
    G.Avg_Carrier_dBm = meanCarrier(G.Meas_Val[7], G.Meas_Val[9]);
    G.Meas_Val[12] = imDbc(reply->imDbm[0], G.Avg_Carrier_dBm, G.Level_Offset);
    G.Meas_Stored = 1;
    if (reply->alcError) {
        alcFaultEnd(face);
        return false;
    }
    return true;
}

// ---- The step's point ----

// The point on its leg's trace, in the unit shown; false when the screen closed meanwhile.
bool plotPoint(SweepFace& face, const SweepShot& shot, float level)
{
    const float shown = G.Unit_dBm == 1 ? G.Avg_Carrier_dBm + level : level;
    sweepPointAdd(face, G.Sweep_Dir, shot.imFreq, shown);
    return face.present();
}

// The leg's extremes of the cycle, and of the run with its max-hold marker.
void trackExtremes(SweepFace& face, bool rising, int imFreq, float level)
{
    SweepPoint& max = rising ? G.Swp_Up_Max : G.Swp_Down_Max;
    SweepPoint& min = rising ? G.Swp_Up_Min : G.Swp_Down_Min;
    float& runMax = rising ? G.Run_Up_Max : G.Run_Down_Max;
    if (max[1] < level)
        max = {static_cast<float>(imFreq), level};
    if (min[1] > level)
        min = {static_cast<float>(imFreq), level};
    if (runMax < level) {
        runMax = level;
        face.maxHold(rising);
    }
}

// The alarm beep over the threshold (the reference line, or the field screen's bar reference
// when the analyzer is not the active screen), the history row and the log rows of the point.
void logPoint(SweepFace& face, const SweepShot& shot, float level)
{
    const float threshold = G.Analyzer_On == 1 ? static_cast<float>(face.referenceLine()) : G.Bar_Ref;
    if (G.Sound_Set == 0 && G.Cmd_Unsupported == 1 && level > threshold)
        face.alarmBeep();
    if (G.Hist_State != HistState::Off) {
        G.Hist_State = HistState::Records;
        face.writeHistory(shot.order, vb::Format(shot.imFreq, "####.0#"),
                          static_cast<float>(vb::Val(vb::Format(level, "###0.00"))));
    }
    const QString freqText = vb::Format(shot.imFreq, "####.0");
    const QString levelText = vb::Format(level, "###0.00");
    face.logRow(1, shot.order, freqText, levelText);
    if (shot.secondBand)
        face.logRow(2, shot.order, freqText, levelText);
}

// The moving carrier one MHz on; carriers that meet end the run, and its message follows once
// the carriers are off.
void advanceCarriers(SweepFace& face, bool rising)
{
    if (rising)
        ++G.Sweep_F1;
    else
        --G.Sweep_F2;
    if (G.Sweep_F1 != G.Sweep_F2)
        return;
    run::owner().sweepOver();
    faultEnd(face,
             "Power will be OFF! CHECK The carrier1 " + vb::CStr(G.Sweep_F1) + "MHz and carrier2 " +
                 vb::CStr(G.Sweep_F2) + "MHz Frequency!",
             msgstyle::Error, "Frequency ERROR");
}

} // namespace

coro::Task<Trap> sweepLoop(SweepFace& face)
{
    const RunReadingsScope readings;
    // The time of the last step, on the clock the loop compares it with.
    double stepStamp = clk::Timer();
    G.Meas_Stamp = stepStamp;
    qint64 hpaChecked = clk::elapsedMs();
    coro::Task<bool> started = sweepStart(face);
    if (!co_await started)
        co_return std::nullopt;

    // A stop ends the sweep once its cycle is done and its carriers are back at their sweep starts:
    // after the cycle's last step (the falling leg's end) one more step sends them, as a single
    // sweep's end does, and its reply is not waited for. What the screens, the unit and the remote
    // replies then show is the sweep's starts, never a pair of the cycle's last step. A failed
    // link or the run's own end stops it at once.
    auto stopNow = [] {
        const run::Owner& o = run::owner();
        return o.sweepStopAsked() &&
               ((G.Sweep_Done == 1 && G.Sweep_Dir == 2) || G.Comm_Fail == 1 || o.sweepEndNow());
    };
    while (true) {
        co_await sendReference(face, false);
        if (stopNow())
            co_return std::nullopt;
        const double intervalSec = face.stepIntervalMs() / 1000.0;
        const double since = elapsedSince(stepStamp, clk::Timer());
        if (since >= intervalSec) {
            coro::Task<Trap> step = sweepStep(face);
            if (const Trap e = co_await step)
                co_return e;
            if (!face.present())
                co_return std::nullopt;
            face.publishReadings();
            stepStamp = clk::Timer();
            G.Meas_Stamp = stepStamp;
            coro::Task<> pass = stepPass();
            co_await pass;
        } else {
            const qint64 left = static_cast<qint64>((intervalSec - since) * 1000.0);
            coro::Task<> wait = stepAfter(std::clamp<qint64>(left, 1, kPollMs));
            co_await wait;
        }
        if (!face.present())
            co_return std::nullopt;
        coro::Task<bool> checked = hpaCheckDue(face, hpaChecked);
        if (!co_await checked)
            co_return std::nullopt;
        coro::Task<> selfTest = stepWait(selfTestService());
        co_await selfTest;
        coro::Task<bool> held = heldToEnd(face);
        if (co_await held)
            co_return std::nullopt;
    }
}

coro::Task<Trap> sweepStep(SweepFace& face)
{
    freqNext(face);
    if (!face.present())
        co_return std::nullopt;
    coro::Task<Trap> carriers = sendCarriers(face);
    if (const Trap e = co_await carriers)
        co_return e;
    if (pointEnds() || !showCarriers(face))
        co_return std::nullopt;

    SweepShot shot;
    // Each of these ends the step with its error, or with none where no product is measured.
    if (const Checked<bool> chosen = chooseProduct(face, shot); !chosen.ok() || !chosen.value)
        co_return chosen.error;
    coro::Task<Checked<bool>> product = sendProduct(shot);
    if (const Checked<bool> sent = co_await product; !sent.ok() || !sent.value)
        co_return sent.error;
    const bool rising = G.Sweep_Dir == 2;
    if (const Trap e = storePair(shot, rising))
        co_return e;
    coro::Task<bool> reply = waitReply(face, shot.reply);
    if (!co_await reply || !readLevel(face, shot))
        co_return std::nullopt;

    const float level = G.Meas_Val[12];
    if (!plotPoint(face, shot, level))
        co_return std::nullopt;
    trackExtremes(face, rising, shot.imFreq, level);
    logPoint(face, shot, level);
    advanceCarriers(face, rising);
    co_return std::nullopt;
}

void sweepPointAdd(SweepFace& face, short leg, int imFreq, float level)
{
    // The point's leg, not the sweep's: only the hits and the cycle's end are kept.
    SweepPosition p = position();
    p.dir = leg;
    const bool cycleComplete = markPoint(p, face.sweepEnds());
    G.Sweep_Start_Hit = p.startHit;
    G.Sweep_Stop_Hit = p.stopHit;
    G.Sweep_Done = p.done;
    if (leg == 1) {
        face.plotSweepPoint(2, imFreq, level);
        return;
    }
    if (cycleComplete) {
        if (run::owner().runKind() == run::Kind::Sweep)
            face.cycleEnd();
        G.Sweep_Start_Hit = 0;
        G.Sweep_Stop_Hit = 0;
        // RF already off in sweep mode: the completed cycle stays on the graph.
        if (run::owner().rfStopAsked() && run::owner().runKind() == run::Kind::Sweep)
            return;
        face.clearSweepGraph();
    }
    face.plotSweepPoint(1, imFreq, level);
}

} // namespace engine
