#include "engine/RfSequence.h"

#include "core/link/RfCommands.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "engine/CarriersOn.h"
#include "engine/RunWait.h"

#include <functional>
#include <optional>

namespace engine {

namespace {

using Result = Checked<bool>;

const Result kEndedByTheStop{true, std::nullopt};

Result abandoned(RunFace& face)
{
    face.abandonStart();
    return {false, std::nullopt};
}

// C6: the level a carrier reaches, offset included, stays within 50 dBm. While the power ramp
// runs, that is the wanted level the ramp ends at, not its 20.0 dBm start. False after the
// refusal (message shown, start abandoned).
bool levelsInRange(RunFace& face, double offset)
{
    const bool ramp = face.rampPlanned();
    for (int k = 0; k <= 1; ++k) {
        const float level = ramp ? G.Tx_Level[k] : G.Tx_Level_Set[k];
        if (offset + level > 50) {
            Message_Box(QStringLiteral("INPUT OFFSET Value exceeds Output Power Range (50dBm) ") +
                            "\r\n" + "(Keep : Output Power Level + OFFSET < 50dB)",
                        msgstyle::Warning, "OFFSET ERROR");
            face.abandonStart();
            if (face.analyzerPresent())
                face.focusLevelOffset();
            return false;
        }
    }
    return true;
}

// The RF start's road through the carriers-on frames: the ALC as the parameter editor's button
// stands, the receiver bandwidth in use, each carrier at its level set plus the level offset; a
// carrier without a level gets no path and HPA frames. A reply that does not come abandons the
// start; a stop served in a wait ends it with nothing more sent; a restart or a close decided
// before any further frame abandons it there. A word that does not fit is a run-time error. Its
// waits are the run's awaited step waits.
class RfRoad : public CarrierRoad {
public:
    RfRoad(RunFace& face, double offset) : m_face(face), m_offset(offset) {}
    coro::Task<StartEnd> replied(bool answered) override
    {
        coro::Task<bool> reply = stepWait(::replied(answered));
        if (!co_await reply)
            co_return abandoned(m_face);
        co_return std::nullopt;
    }
    coro::Task<> pause(float seconds) override
    {
        coro::Task<> paused = stepPause(seconds);
        co_await paused;
    }
    coro::Task<seriallink::Reply> exchanged(coro::Task<seriallink::Reply> exchange) override
    {
        return stepWait(std::move(exchange));
    }
    StartEnd nextFrame() override
    {
        // A stop served in the last wait switches the RF switch off; a signal that came in since
        // ends the start here (its close follows from the event loop).
        const bool goesOn = leaving::startGoesOn();
        if (!m_face.rfSwitchOn())
            return kEndedByTheStop;
        if (!goesOn)
            return abandoned(m_face);
        return std::nullopt;
    }
    int alc() override { return m_face.alcButton() ? 1 : 0; }
    int bandwidth() override { return G.Band_Width; }
    bool keepsFrequencies() override { return run::owner().runKind() == run::Kind::Sweep; }
    CarrierLevel level(int k) override
    {
        const float levelSet = G.Tx_Level_Set[static_cast<std::size_t>(k - 1)];
        return {levelSet != 0, (m_offset + levelSet) * 10.0};
    }
    Trap putWord(seriallink::Request& request, double value) override { return engine::putWord(request, value); }
    void startSent() override { m_face.clearRunGraphs(); }

private:
    RunFace& m_face;
    const double m_offset;
};

} // namespace

coro::Task<Checked<bool>> rfOnSequence(RunFace& face)
{
    face.fieldRfButtonEnabled(false);
    const double offset = face.levelOffset();
    if (!levelsInRange(face, offset))
        co_return Result{false, std::nullopt};
    RfRoad road(face, offset);
    coro::Task<StartEnd> frames = sendCarriersOn(face, road);
    if (const StartEnd e = co_await frames)
        co_return *e;
    coro::Task<> settled = stepPause(1.3f);
    co_await settled;
    if (!face.analyzerPresent())
        co_return Result{false, std::nullopt};
    // A stop served while the carriers settled has switched them off: nothing of a running run
    // follows (the REC button stays unusable, the owner stays idle).
    if (!face.rfSwitchOn())
        co_return kEndedByTheStop;
    if (!leaving::mayStart())
        co_return abandoned(face);
    if (run::owner().runKind() != run::Kind::Sweep)
        face.rfSwitchEnabled(true);
    face.recButtonEnabled(true);
    run::owner().carriersOn();
    co_return Result{true, std::nullopt};
}

coro::Task<> rfOffSequence(RunFace& face, std::function<void()> release)
{
    face.fieldRfButtonEnabled(false);
    run::owner().sweepOver();
    run::owner().setRfOn(false);
    face.recButtonEnabled(false);
    G.Time_Pos = 0;

    // Alt+F4 held (the program is being closed with it): per HPA off, 0.3 s, path off, and
    // nothing else.
    coro::Task<> frames = stepWait(G.Alt_F4_Held == -1 ? hpaOffPairs() : rfOffFrames());
    co_await frames;
    if (!face.analyzerPresent())
        co_return;

    // The screens show the run as ended only now, with both amplifiers off: released, then the
    // mode buttons the run locked usable again.
    if (release)
        release();
    face.modeButtonsReleased();
    face.fieldRfButtonEnabled(true);
    face.reverseAlarmOff();
    if (G.Analyzer_On == 0)
        face.rssiPoll(true);
    face.endOfCall();
    run::owner().carriersOff();
}

} // namespace engine
