// The measurement phase of frequency and time mode, run inside the RF button's call once the
// carriers are on: the single-order choice, the reference level and alarm sound, then the loop of
// measurement steps with the HPA temperature check every 30 s, the level and ALC re-sends, the
// self-test service and the main field screen's pause. Also the RF-time limit timer.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunReadings.h"
#include "core/util/Delay.h"
#include "engine/RunClock.h"
#include "engine/RunLoop.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/AnalyzerLoopFace.h"

#include <QPointer>
#include <QSlider>

namespace {

// The main field screen's pause after each step, ms.
constexpr float kFieldPauseMs = 300.0f;

} // namespace

// The alarm sound of the unit at the phase start: on at the settings' volume when one receive
// band is shown, off otherwise and while a carrier is off.
void frmMain::Send_Phase_Sound()
{
    const short volume = static_cast<short>(hook::read(hooks().alarmVolume, 0));
    const bool oneBand = G.Dual_Rx != 1 || G.Analyzer_On == 0 || G.Screen_Mode != 0;
    if (G.Sound_Set == 0 && volume > 0 && oneBand)
        Send_Sound_Level(volume, 1);
    else
        Send_Sound_Level(0, 0);
    if (G.Tx_Level[0] == 0 || G.Tx_Level[1] == 0)
        Send_Sound_Level(0, 0);
}

engine::Trap frmMain::Measure_Phase()
{
    QPointer<frmMain> self(this);
    const RunReadingsScope readings;
    // One order chosen in the IM-order list: the steps measure it alone.
    const QString choice = Cmbim->Text();
    if (choice != "ALL") {
        const QString entry = vb::Trim(choice);
        const QString number = entry.mid(entry.indexOf(' ') + 1);
        const engine::Checked<short> order = engine::toInteger(number);
        if (!order.ok())
            return order.error;
        G.Im_Freq[0] = 1;
        G.Im_Freq[1] = order.value;
    }
    AnalyzerLoopFace<engine::LoopFace> face(*this);
    engine::loopStart(face);
    G.Meas_Stamp = clk::Timer();
    // The HPA interval on the program's steady clock: it counts across midnight as it is.
    qint64 hpaChecked = clk::elapsedMs();
    if (engine::sendReference(face, true))
        Send_Phase_Sound();

    while (true) {
        engine::sendReference(face, false);
        if (!CWbtngen->Value())
            return std::nullopt;
        if (const engine::Trap e = Measure_IM_Step())
            return e;
        if (!self)
            return std::nullopt;
        Publish_Readings();
        if (!engine::hpaCheckDue(face, hpaChecked))
            return std::nullopt;
        if (G.Level_Dirty == 1)
            Send_Carrier_Levels();
        if (G.Alc_Dirty == 1)
            Send_Alc();
        Self_Test_Service();
        if (G.Analyzer_On == 0)
            Delay_ms(kFieldPauseMs);
        if (!self)
            return std::nullopt;
    }
}

void frmMain::Rf_time_reset()
{
    Rf_Clock_Sec = 0;
    Rf_Clock_Min = 0;
}

void frmMain::Timer_rf_Timer()
{
    if (!engine::rfTimeLimitReached(G.Rf_On_Time, Rf_Clock_Min))
        return;
    Rf_Button_Off();
    Rf_time_reset();
    Timer_rf->setEnabled(false);
}
