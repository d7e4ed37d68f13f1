// The measurement phase of sweep mode: ALC off, reference level and alarm sound, then a sweep
// step every step interval of the sweep dialog, with the HPA temperature check, the self-test
// service and the hold, until a stop request meets the end of a cycle.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"
#include "engine/RunClock.h"
#include "engine/RunLoop.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/AnalyzerLoopFace.h"
#include "screens/ui/frmswppara.h"

#include <QPointer>
#include <QSlider>
#include <algorithm>

namespace {

// Longest single wait of the loop between two steps, ms: the loop polls its clock and serves
// window events and timers at least this often.
constexpr qint64 kPollMs = 10;

} // namespace

// A stop request ends the run at the end of its cycle, or at once when the link has failed (no
// cycle can end then) or the sweep is held (a held sweep is not resumed to finish its cycle).
engine::Trap frmMain::Sweep_Loop()
{
    QPointer<frmMain> self(this);
    const RunReadingsScope readings;
    // The time of the last step, on the clock the loop compares it with.
    double stepStamp = clk::Timer();
    G.Meas_Stamp = stepStamp;
    qint64 hpaChecked = clk::elapsedMs();
    AnalyzerLoopFace<engine::LoopFace> face(*this);
    engine::loopStart(face);
    G.Tx_Data[6] = 0;
    Send_Command(6, 0, rfcmd::Alc, 0);
    if (engine::sendReference(face, true)) {
        const short volume = static_cast<short>(hook::read(hooks().alarmVolume, 0));
        if (volume > 0 && G.Sound_Set == 0)
            Send_Sound_Level(volume, 1);
        else
            Send_Sound_Level(0, 0);
    }
    if (!self)
        return std::nullopt;

    auto stopNow = [] { return run::owner().sweepStopAsked() && (G.Sweep_Done == 1 || G.Comm_Fail == 1); };
    while (true) {
        engine::sendReference(face, false);
        if (stopNow())
            return std::nullopt;
        const double intervalSec = forms::frmswppara_()->CWeditswptime->Value() / 1000.0;
        const double since = engine::elapsedSince(stepStamp, clk::Timer());
        if (since >= intervalSec) {
            if (const engine::Trap e = Sweep_Step())
                return e;
            if (!self)
                return std::nullopt;
            Publish_Readings();
            stepStamp = clk::Timer();
            G.Meas_Stamp = stepStamp;
            clk::Do_Events();
        } else {
            const qint64 left = static_cast<qint64>((intervalSec - since) * 1000.0);
            clk::waitWithEvents(std::clamp<qint64>(left, 1, kPollMs));
        }
        if (!self)
            return std::nullopt;
        if (!engine::hpaCheckDue(face, hpaChecked))
            return std::nullopt;
        Self_Test_Service();
        while (G.Sweep_State == 2 && !run::owner().sweepStopAsked()) {
            clk::waitWithEvents(kPollMs);
            if (!self)
                return std::nullopt;
        }
        if (G.Sweep_State == 2) {
            // Stopped while held: the run ends here; the hold button goes back up.
            G.Sweep_State = 3;
            CWbtnswphold->setValue(false);
            return std::nullopt;
        }
    }
}
