#include "engine/RfSequence.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"

#include <optional>
#include <utility>

namespace engine {

namespace {

using Result = Checked<bool>;
// How a step ends the start early; nullopt when the start goes on.
using End = std::optional<Result>;

const Result kEndedByTheStop{true, std::nullopt};

void sendByte(int command, int index, int data)
{
    G.Tx_Data[6] = static_cast<uint8_t>(data);
    Send_Command(6, 0, command, index);
}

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

// The reply to the previous exchange, and the switch still on.
End replied(RunFace& face)
{
    if (!Wait_Reply())
        return abandoned(face);
    if (!face.rfSwitchOn())
        return kEndedByTheStop;
    return std::nullopt;
}

// The start, ALC and bandwidth frames, each after the previous exchange's reply.
End startFrames(RunFace& face)
{
    if (End e = replied(face))
        return e;
    sendByte(rfcmd::Start, 0, 0);
    face.clearRunGraphs();
    if (End e = replied(face))
        return e;
    sendByte(rfcmd::Alc, 0, face.alcButton() ? 1 : 0);
    if (End e = replied(face))
        return e;
    sendByte(rfcmd::Bandwidth, 0, G.Band_Width);
    return std::nullopt;
}

// Carrier k: its frequency (unless the unit keeps them in sweep mode), and for a carrier with a
// level its path, 0.2 s and HPA on; then its level with the offset.
End carrierFrames(RunFace& face, int k, double offset)
{
    const float levelSet = G.Tx_Level_Set[static_cast<std::size_t>(k - 1)];
    if (!face.sweepMode()) {
        if (const Trap e = putWord(face.carrierFrequency(k) * 10.0))
            return Result{false, e};
        Send_Command(7, 0, rfcmd::Frequency, k);
    }
    if (levelSet != 0) {
        sendByte(rfcmd::Path, k, 0);
        Delay_Sec(0.2f);
        if (!face.rfSwitchOn())
            return kEndedByTheStop;
        // A restart or a close decided during the wait: no amplifier goes on.
        if (!leaving::mayStart())
            return abandoned(face);
        sendByte(rfcmd::Hpa, k, 1);
    }
    if (const Trap e = putWord((offset + levelSet) * 10.0))
        return Result{false, e};
    Send_Command(7, 0, rfcmd::Level, k);
    return std::nullopt;
}

} // namespace

Checked<bool> rfOnSequence(RunFace& face)
{
    face.fieldRfButtonEnabled(false);
    const double offset = face.levelOffset();
    if (!levelsInRange(face, offset))
        return {false, std::nullopt};
    if (End e = startFrames(face))
        return *e;
    for (int k = 1; k <= 2; ++k)
        if (End e = carrierFrames(face, k, offset))
            return *e;
    Delay_Sec(1.3f);
    if (!face.analyzerPresent())
        return {false, std::nullopt};
    if (!leaving::mayStart())
        return abandoned(face);
    if (!face.sweepMode())
        face.rfSwitchEnabled(true);
    face.recButtonEnabled(true);
    run::owner().carriersOn();
    return {true, std::nullopt};
}

void rfOffSequence(RunFace& face)
{
    face.fieldRfButtonEnabled(false);
    G.Sweep_State = 0;
    G.Rf_On = 0;
    face.recButtonEnabled(false);
    G.Time_Pos = 0;
    face.modeButtonsReleased();

    Send_Rf_Off_Frames();
    if (!face.analyzerPresent())
        return;

    face.fieldRfButtonEnabled(true);
    face.reverseAlarmOff();
    if (G.Analyzer_On == 0)
        face.rssiPoll(true);
    face.endOfCall();
    run::owner().carriersOff();
    const QString logEnd = face.takeLogEndMessage();
    if (!logEnd.isEmpty())
        Message_Box(logEnd, msgstyle::Error, "LOG ERROR");
}

} // namespace engine
