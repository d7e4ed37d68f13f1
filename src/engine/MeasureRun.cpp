#include "engine/MeasureRun.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"
#include "core/util/Delay.h"
#include "engine/MeasureReply.h"
#include "engine/RunClock.h"
#include "engine/RunLoop.h"
#include "engine/RunWait.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"

#include <optional>
#include <span>

namespace engine {

namespace {

// The main field screen's pause after each step, ms.
constexpr float kFieldPauseMs = 300.0f;

bool stopAsked() { return run::owner().rfStopAsked(); }

// The IM frequency table and the readings of receive band 1 or 2.
const std::array<float, 31>& bandIm(int band) { return band == 1 ? G.Im_Freq : G.Im_Freq2; }
std::span<float> bandVal(int band)
{
    return band == 1 ? std::span<float>(G.Meas_Val) : std::span<float>(G.Meas_Val2);
}

// ---- The phase's start ----

// One order chosen in the IM-order list: the steps measure it alone.
Trap takeSingleOrder(const MeasureFace& face)
{
    const QString choice = face.imChoice();
    if (choice == "ALL")
        return std::nullopt;
    const QString entry = vb::Trim(choice);
    const QString number = entry.mid(entry.indexOf(' ') + 1);
    const Checked<short> order = toInteger(number);
    if (!order.ok())
        return order.error;
    G.Im_Freq[0] = 1;
    G.Im_Freq[1] = order.value;
    return std::nullopt;
}

// The alarm sound of the unit at the phase start: on at the settings' volume when one receive
// band is shown, off otherwise and while a carrier is off.
coro::Task<> sendPhaseSound(const MeasureFace& face)
{
    const short volume = static_cast<short>(face.alarmVolume());
    const bool oneBand = G.Dual_Rx != 1 || G.Analyzer_On == 0 || G.Screen_Mode != 0;
    if (G.Sound_Set == 0 && volume > 0 && oneBand)
        co_await stepWait(sent::soundLevel(volume, 1));
    else
        co_await stepWait(sent::soundLevel(0, 0));
    if (G.Tx_Level[0] == 0 || G.Tx_Level[1] == 0)
        co_await stepWait(sent::soundLevel(0, 0));
}

// ---- One band of a step ----

// The measure command of the band for the orders its table lists; false (no error) when RF is off
// or band 2 lists no order.
Checked<bool> makeBandCommand(int band, short& first, int& n, MeasureCommand& cmd)
{
    const std::array<float, 31>& im = bandIm(band);
    const Checked<short> count = toInteger(im[0]);
    if (!count.ok())
        return {false, count.error};
    const Checked<short> lowest = toInteger(im[1]);
    if (!lowest.ok())
        return {false, lowest.error};
    if (stopAsked())
        return {false, std::nullopt};

    first = lowest.value;
    n = measureCount(count.value);
    if (band == 2 && n == 0)
        return {false, std::nullopt};
    const Checked<MeasureCommand> made = measureCommand(band, G.Dual_Tx, im, first, n);
    if (!made.ok())
        return {false, made.error};
    cmd = made.value;
    return {true, std::nullopt};
}

// The command's frequency words and the command itself: its reply and verdict.
coro::Task<seriallink::Reply> sendBandCommand(const MeasureCommand& cmd, int n)
{
    seriallink::Request r;
    r.len = cmd.len;
    r.command = cmd.command;
    r.index = cmd.index;
    for (int k = 0; k < n; ++k)
        r.putWord(6 + 2 * k, cmd.words[static_cast<std::size_t>(k)]);
    return stepWait(seriallink::exchange(std::move(r)));
}

// True when the link reported a failure and so sent nothing (an older reply is never decoded).
bool nothingSent() { return G.Comm_Fail == 1 || seriallink::linkMessageOpen(); }

// Waits (awaited) for the reply to the measure command; false when RF goes off, the screen
// closes or no reply comes in time. Nothing sent waits as for a missing reply. An exchange whose
// reply wait returned to the event loop has given the loop its pass: its reply is taken as it
// stands, unless the step is to end.
coro::Task<bool> waitBandReply(const MeasureFace& face, const seriallink::Reply& sent, bool nothingSent)
{
    if (sent.waited && sent.answered() && !nothingSent)
        co_return face.present() && !stopAsked();
    ReplyWait how;
    how.answered = sent.answered() && !nothingSent;
    how.limitMs = kStepReplyMs;
    how.passFirst = true;
    how.goOn = [&face] { return face.present() && !stopAsked(); };
    coro::Task<bool> reply = stepWait(replied(std::move(how)));
    co_return co_await reply;
}

// The reverse-power timer follows the reply's flag; true when the alarm has tripped (the trip is
// taken, and the step ends).
bool reverseHasTripped(MeasureFace& face, bool reverse)
{
    face.reverseTimer(reverse);
    if (!reverse || G.Reverse_Tripped != 1)
        return false;
    G.Reverse_Tripped = 0;
    return true;
}

// The measured carrier levels stored and shown; false when a carrier is sent too low for IM
// levels to count: the band's results are cleared then.
bool storeBandCarriers(MeasureFace& face, int band, const MeasureReply& reply)
{
    const std::span<float> val = bandVal(band);
    val[7] = reply.carrier1;
    val[9] = reply.carrier2;
    face.showMeasuredCarriers(band);
    if (levelGateClosed(G.Tx_Level_Set)) {
        face.clearResults(band, 0);
        return false;
    }
    return true;
}

// The IM levels in dBc against the mean carrier, each tracked in its order's min/max slot.
void storeBandImLevels(MeasureFace& face, int band, short first, int n, const MeasureReply& reply)
{
    const std::span<float> val = bandVal(band);
    std::array<float, 5>& slotMax = band == 1 ? G.Slot_Max : G.Slot_Max2;
    std::array<float, 5>& slotMin = band == 1 ? G.Slot_Min : G.Slot_Min2;
    std::array<short, 5>& slotOrder = face.slotOrders(band);
    G.Avg_Carrier_dBm = meanCarrier(val[7], val[9]);
    for (int k = 0; k < n; ++k) {
        const float v = imDbc(reply.imDbm[static_cast<std::size_t>(k)], G.Avg_Carrier_dBm, G.Level_Offset);
        val[static_cast<std::size_t>(12 + 2 * k)] = v;
        if (band == 1 && k == 0)
            G.Meas_Stored = 1;
        const std::size_t s = static_cast<std::size_t>(k + 1);
        trackSlot({slotMin[s], slotMax[s], slotOrder[s]}, static_cast<short>(first + 2 * k), v);
    }
}

// The time axis advanced, the markers or the time plot, and the min/max annotations.
void updateBandGraphs(MeasureFace& face, int band)
{
    if (!stopAsked() && face.timeMode()) {
        const double now = clk::Timer();
        G.Time_Pos = nextTimePos(G.Time_Pos, G.Meas_Stamp, now);
        G.Meas_Stamp = now;
    }
    if (G.Analyzer_On == 1) {
        if (face.frequencyMode())
            face.showMarkers();
        else if (face.timeMode() && !stopAsked())
            face.addTimePoint(band, G.Time_Pos);
    }
    face.showMinMax(band);
}

// The result fields of the orders shown. The graphs may have changed the count and the first
// order (single-order mode), so both are read again.
Trap showBandResults(MeasureFace& face, int band)
{
    const std::array<float, 31>& im = bandIm(band);
    const std::span<float> val = bandVal(band);
    const Checked<short> shown = toInteger(im[0]);
    if (!shown.ok())
        return shown.error;
    const Checked<short> lowest = toInteger(im[1]);
    if (!lowest.ok())
        return lowest.error;
    if (shown.value <= 0 || shown.value >= 5) {
        face.clearResults(band, 0);
        return std::nullopt;
    }
    for (int k = 0; k < shown.value; ++k) {
        const int order = lowest.value + 2 * k;
        const Checked<float> freq = imFreqAt(im, order);
        if (!freq.ok())
            return freq.error;
        if (const Trap e = face.showResult(band, k, static_cast<short>(order), freq.value,
                                           val[static_cast<std::size_t>(12 + 2 * k)]))
            return e;
    }
    face.clearResults(band, shown.value);
    return std::nullopt;
}

// One band of the step; its value is false when the step ends here (band 2 is skipped then).
coro::Task<Checked<bool>> measureBand(MeasureFace& face, int band)
{
    using Result = Checked<bool>;
    const Result end{false, std::nullopt};

    short first = 0;
    int n = 0;
    MeasureCommand cmd;
    if (const Result made = makeBandCommand(band, first, n, cmd); !made.ok() || !made.value)
        co_return made;
    coro::Task<seriallink::Reply> sending = sendBandCommand(cmd, n);
    const seriallink::Reply sent = co_await sending;
    coro::Task<bool> reply = waitBandReply(face, sent, nothingSent());
    if (!co_await reply)
        co_return end;

    // A reply to another command, or one too short for its IM levels, gives no value.
    const std::optional<MeasureReply> decoded = decodeMeasureReply(sent.rx, cmd.command, n);
    if (!decoded)
        co_return end;
    if (reverseHasTripped(face, decoded->reverse))
        co_return end;
    if (!storeBandCarriers(face, band, *decoded))
        co_return end;
    storeBandImLevels(face, band, first, n, *decoded);
    if (decoded->alcError) {
        alcFaultEnd(face);
        co_return end;
    }
    if (!face.present())
        co_return end;

    updateBandGraphs(face, band);
    if (!face.present() || stopAsked())
        co_return end;
    if (const Trap e = showBandResults(face, band))
        co_return Result{false, e};
    co_return Result{true, std::nullopt};
}

// What a pass of the loop does after its step: the readings published, the HPA check when due,
// the level and ALC re-sends, the self-test, the main field screen's pause. False when the
// screen went meanwhile.
coro::Task<bool> afterStep(MeasureFace& face, qint64& hpaChecked)
{
    face.publishReadings();
    coro::Task<bool> checked = hpaCheckDue(face, hpaChecked);
    if (!co_await checked)
        co_return false;
    if (G.Level_Dirty == 1)
        co_await stepWait(sent::carrierLevels());
    if (G.Alc_Dirty == 1)
        co_await stepWait(sent::alc());
    coro::Task<> selfTest = stepWait(selfTestService());
    co_await selfTest;
    if (G.Analyzer_On == 0) {
        coro::Task<> paused = stepPauseMs(kFieldPauseMs);
        co_await paused;
    }
    co_return face.present();
}

} // namespace

coro::Task<Trap> measureStep(MeasureFace& face)
{
    for (int band = 1; band <= 2; ++band) {
        if (band == 1 && G.Screen_Mode == 2)
            continue;
        if (band == 2 && (G.Dual_Rx != 1 || G.Screen_Mode == 1))
            continue;
        coro::Task<Checked<bool>> measured = measureBand(face, band);
        const Checked<bool> next = co_await measured;
        if (!next.ok())
            co_return next.error;
        if (!next.value)
            co_return std::nullopt;
    }
    co_return std::nullopt;
}

coro::Task<Trap> measurePhase(MeasureFace& face)
{
    const RunReadingsScope readings;
    if (const Trap e = takeSingleOrder(face))
        co_return e;
    loopStart(face);
    G.Meas_Stamp = clk::Timer();
    // The HPA interval on the program's steady clock: it counts across midnight as it is.
    qint64 hpaChecked = clk::elapsedMs();
    coro::Task<bool> reference = sendReference(face, true);
    if (co_await reference)
        co_await sendPhaseSound(face);

    while (true) {
        co_await sendReference(face, false);
        if (stopAsked())
            co_return std::nullopt;
        coro::Task<Trap> step = measureStep(face);
        if (const Trap e = co_await step)
            co_return e;
        // A stop the run's task takes as a request: its off pass comes next, nothing after it.
        if (!face.present() || run::owner().rfOffAsked())
            co_return std::nullopt;
        coro::Task<bool> after = afterStep(face, hpaChecked);
        if (!co_await after)
            co_return std::nullopt;
    }
}

} // namespace engine
