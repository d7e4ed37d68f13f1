#include "engine/AgingRun.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "engine/CarriersOn.h"
#include "engine/EscapedException.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace engine {

namespace {

// The fixed carrier level of a run, dBm x 10 (no level offset).
constexpr int kAgingLevel = 350;
constexpr int kAgingBandwidth = 2;

bool stopAsked() { return run::owner().workStopAsked(); }

// One of the sequence's awaited waits: the sequence is off the call stack while it lasts.
template <class T>
coro::Task<T> waiting(coro::Task<T> wait)
{
    run::owner().sequenceWaits(true);
    if constexpr (std::is_void_v<T>) {
        co_await wait;
        run::owner().sequenceWaits(false);
    } else {
        T value = co_await wait;
        run::owner().sequenceWaits(false);
        co_return value;
    }
}

// The run itself: nothing is measured; the clock and the blink are the screens' timers.
coro::Task<> untilStopAsked() { co_await run::owner().stopRequest(); }

// A pause of the start, as long as Delay_Sec's (strictly past its length), awaited; a stop
// request ends it at once, so the off frames do not wait for its end. False when it ended so.
coro::Task<bool> startPause(float seconds)
{
    const qint64 ms = static_cast<qint64>(std::floor(static_cast<double>(seconds) * 1000.0)) + 1;
    co_await run::owner().stopRequest().orAfter(ms);
    co_return !stopAsked();
}

// The checks a start's pass makes; false when no run goes on. A refusal's message is raised
// while the run starts: it waits until the run is off (messagebox), so it comes after the off
// frames and holds no client's line.
bool passAllowed(RunFace& face)
{
    if (stopAsked())
        return false;
    // Started once: the first pass has them running already, and the clock keeps its beat.
    face.agingTimers(true);
    // A restart or a close under way: no run starts.
    if (!leaving::mayStart())
        return false;
    // A link with no reply to its last exchange, or one that reported a failure and would send
    // nothing: no start on it.
    if (const std::optional<StartRefusal> r = Link_Start_Refusal()) {
        Message_Box(r->text, r->style, r->title);
        return false;
    }
    return true;
}

void showStarting(RunFace& face)
{
    if (G.Analyzer_On == 0)
        face.rssiPoll(false);
    G.Tx_Level_Set = G.Tx_Level;
    face.showPower(true);
    face.menusEnabled(false);
    face.returnEnabled(false);
}

// No reply to the start, the ALC or the previous exchange (`answered`, its verdict), or a reported
// frame error (the link would send nothing more), or a stop asked meanwhile: the run ends.
coro::Task<bool> agingReplied(bool answered)
{
    if (stopAsked())
        co_return false;
    coro::Task<bool> reply = waiting(replied(answered));
    const bool ok = co_await reply;
    co_return ok && G.Comm_Fail != 1 && !stopAsked();
}

// The aging start's road through the carriers-on frames: ALC off, bandwidth index 2, both
// carriers at 35.0 dBm without the level offset; a reply that does not come ends the run, and
// nothing more is sent once a stop was asked. A restart or a close decided before any further
// frame ends it there (a signal's close is decided first: it asks the run to stop).
class AgingRoad : public CarrierRoad {
public:
    explicit AgingRoad(RunFace& face) : m_face(face) {}
    coro::Task<StartEnd> replied(bool answered) override
    {
        coro::Task<bool> reply = agingReplied(answered);
        const bool ok = co_await reply;
        co_return ended(!ok);
    }
    coro::Task<> pause(float seconds) override
    {
        coro::Task<bool> paused = waiting(startPause(seconds));
        co_await paused;
    }
    coro::Task<seriallink::Reply> exchanged(coro::Task<seriallink::Reply> exchange) override
    {
        coro::Task<seriallink::Reply> waited = waiting(std::move(exchange));
        const seriallink::Reply reply = co_await waited;
        m_lastAnswered = reply.answered();
        co_return reply;
    }
    // The verdict of the last carrier frame's exchange.
    bool lastAnswered() const { return m_lastAnswered; }
    StartEnd nextFrame() override
    {
        const bool goesOn = leaving::startGoesOn();
        return ended(!goesOn || stopAsked());
    }
    int alc() override { return 0; }
    int bandwidth() override { return kAgingBandwidth; }
    // Read once, as the first carrier's frames begin.
    bool keepsFrequencies() override
    {
        if (!m_sweep)
            m_sweep = m_face.sweepMode();
        return *m_sweep;
    }
    CarrierLevel level(int) override { return {true, kAgingLevel}; }
    Trap putWord(seriallink::Request& request, double value) override
    {
        request.putWord(6, value);
        return std::nullopt;
    }
    void alcSent() override { m_face.showAlc(false); }
    void levelSent() override { m_face.showCarrierLevels("35.0", "35.0"); }

private:
    static StartEnd ended(bool yes) { return yes ? StartEnd(Checked<bool>{false, std::nullopt}) : std::nullopt; }

    RunFace& m_face;
    std::optional<bool> m_sweep;
    bool m_lastAnswered = false;
};

// One pass of the start: its checks, the carriers' frames, their reply and 1.3 s; then the aging
// buttons usable (the run can be stopped). False when the run ends instead.
coro::Task<bool> startPass(RunFace& face)
{
    if (!passAllowed(face))
        co_return false;
    showStarting(face);
    AgingRoad road(face);
    coro::Task<StartEnd> frames = sendCarriersOn(face, road);
    if (const StartEnd e = co_await frames)
        co_return false;
    // The carriers' frames failed on the way: some may be on, the rest were never sent.
    coro::Task<bool> reply = agingReplied(road.lastAnswered());
    if (!co_await reply)
        co_return false;
    coro::Task<bool> settled = waiting(startPause(1.3f));
    if (!co_await settled || !face.present())
        co_return false;
    face.agingButtonsEnabled(true);
    co_return true;
}

void showStopped(RunFace& face)
{
    face.showPower(false);
    face.menusEnabled(true);
    face.returnEnabled(true);
    face.runButtonsEnabled(true);
    face.showCarrierLevels(vb::Format(G.Tx_Level_Set[0], "##.0"), vb::Format(G.Tx_Level_Set[1], "##.0"));
    face.showAlc(G.Alc_Off == 0);
    if (G.Analyzer_On == 0)
        face.rssiPoll(true);
}

// One pass of the stop. A link that fails on the way skips the frames still to come but the
// HPA-off ones (rfOffFrames); the screens come back in every case. False when the screens went
// meanwhile.
coro::Task<bool> stopPass(RunFace& face)
{
    face.navigationEnabled(true);
    if (!face.present())
        co_return false;
    face.agingTimers(false);
    face.runButtonsEnabled(false);
    // The off frames' steps between their waits serve no event (an exchange waits for its reply
    // without events, a message raised there waits until the run is off): the sequence counts as
    // off the call stack throughout, so a close or a restart meanwhile awaits their end.
    coro::Task<> frames = waiting(rfOffFrames());
    co_await frames;
    if (!face.present())
        co_return false;
    showStopped(face);
    run::owner().carriersOff();
    co_return true;
}

// The stop: its passes, as many as the start's.
coro::Task<> stopPasses(RunFace& face, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        coro::Task<bool> stopped = stopPass(face);
        if (!co_await stopped)
            co_return;
    }
}

coro::Task<> startRunStop(RunFace& face, int passes)
{
    face.navigationEnabled(false);
    face.runButtonsEnabled(false);
    bool on = true;
    for (int pass = 0; on && pass < passes; ++pass) {
        // The start's checks read the link as its last exchange left it.
        if (seriallink::linkBusy()) {
            coro::Task<> free = waiting(seriallink::linkFree());
            co_await free;
        }
        coro::Task<bool> started = startPass(face);
        on = co_await started;
    }
    if (on) {
        run::owner().carriersOn();
        coro::Task<> running = waiting(untilStopAsked());
        co_await running;
    }
    coro::Task<> stop = stopPasses(face, passes);
    co_await stop;
}

} // namespace

coro::Task<> agingRun(RunFace& face, bool twice)
{
    const int passes = twice ? 2 : 1;
    return endsAsAnError(startRunStop(face, passes), [&face, passes] { return stopPasses(face, passes); });
}

} // namespace engine
