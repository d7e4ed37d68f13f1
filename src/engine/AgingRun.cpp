#include "engine/AgingRun.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "engine/CarriersOn.h"
#include "platform/VbNum.h"

#include <optional>

namespace engine {

namespace {

// The fixed carrier level of a run, dBm x 10 (no level offset).
constexpr int kAgingLevel = 350;
constexpr int kAgingBandwidth = 2;

void endRun() { run::owner().stop(run::Why::AgingEnd); }

// The run's switch set (the nested start runs from it), its timers started, and the checks a
// start passes; false when no run goes on.
bool startAllowed(RunFace& face)
{
    face.setAgingSwitch(true);
    // The nested start through the main field screen's button failed and stopped the run.
    if (!face.agingSwitchOn())
        return false;
    // Started once: the nested start has them running already, and the clock keeps its beat.
    face.agingTimers(true);

    // A restart or a close under way: no run starts (the release ends what the nested start
    // began, with its off frames).
    if (!leaving::mayStart()) {
        endRun();
        return false;
    }
    // A link with no reply to its last exchange, or one that reported a failure and would send
    // nothing: no start on it. The nested start may have switched the carriers on: the run ends
    // (its stop sends the off frames) before the message waits for a person.
    if (const std::optional<StartRefusal> r = Link_Start_Refusal()) {
        endRun();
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

// No reply to the start, the ALC or the previous exchange, or a reported frame error (the link
// would send nothing more): the run ends. Waits, pauses and messages process events: the aging
// timer or the remote command may end the run meanwhile, and then nothing more is sent.
bool agingReplied(RunFace& face)
{
    if (!face.agingSwitchOn())
        return false;
    if (Wait_Reply() && G.Comm_Fail != 1 && face.agingSwitchOn())
        return true;
    if (face.agingSwitchOn())
        endRun();
    return false;
}

// The aging start's road through the carriers-on frames: ALC off, bandwidth index 2, both
// carriers at 35.0 dBm without the level offset; a reply that does not come ends the run, and
// nothing more is sent once it has ended. A restart or a close decided before any further frame
// ends it there (a signal's close is decided first: its stop releases the aging buttons).
class AgingRoad : public CarrierRoad {
public:
    explicit AgingRoad(RunFace& face) : m_face(face) {}
    StartEnd replied() override { return ended(!agingReplied(m_face)); }
    StartEnd nextFrame() override
    {
        const bool goesOn = leaving::startGoesOn();
        if (!m_face.agingSwitchOn())
            return ended(true);
        if (!goesOn)
            endRun();
        return ended(!goesOn);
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
    Trap putWord(double value) override
    {
        seriallink::putWord(6, value);
        return std::nullopt;
    }
    void alcSent() override { m_face.showAlc(false); }
    void levelSent() override { m_face.showCarrierLevels("35.0", "35.0"); }

private:
    static StartEnd ended(bool yes) { return yes ? StartEnd(Checked<bool>{false, std::nullopt}) : std::nullopt; }

    RunFace& m_face;
    std::optional<bool> m_sweep;
};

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

} // namespace

void agingStart(RunFace& face)
{
    face.navigationEnabled(false);
    face.runButtonsEnabled(false);
    if (!startAllowed(face))
        return;
    showStarting(face);

    // A link message raised by the start (a lost reply, a frame error) waits until a failed
    // start's stop has switched the carriers off.
    messagebox::Hold hold;
    AgingRoad road(face);
    if (sendCarriersOn(face, road))
        return;
    // The carriers' frames failed on the way: some may be on, the rest were never sent.
    if (!agingReplied(face))
        return;
    Delay_Sec(1.3f);
    if (!face.agingSwitchOn())
        return;
    // The run can be stopped now.
    face.agingButtonsEnabled(true);
    run::owner().carriersOn();
}

void agingStop(RunFace& face)
{
    face.navigationEnabled(true);
    face.setAgingSwitch(false);
    if (!face.present())
        return;
    face.agingTimers(false);
    face.runButtonsEnabled(false);

    Send_Rf_Off_Frames();
    if (!face.present())
        return;
    showStopped(face);
    run::owner().carriersOff();
}

} // namespace engine
