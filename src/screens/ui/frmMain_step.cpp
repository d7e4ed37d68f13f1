// One measurement step of frequency and time mode: per receive band the measure command, the
// wait for its reply (events processed), the decoding into Meas_Val / Meas_Val2, the reverse,
// level-gate and ALC reactions, the time axis, the graphs and the results. And the HPA
// temperature check of the loops.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/MeasureReply.h"
#include "engine/RunClock.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/AnalyzerRules.h"

#include <QLabel>
#include <QPointer>
#include <span>

namespace {

constexpr qint64 kReplyWaitMs = 1000;
constexpr int kWaitStepMs = 10;

} // namespace

engine::Trap frmMain::Measure_IM_Step()
{
    for (int band = 1; band <= 2; ++band) {
        if (band == 1 && G.Screen_Mode == 2)
            continue;
        if (band == 2 && (G.Dual_Rx != 1 || G.Screen_Mode == 1))
            continue;
        const engine::Checked<bool> next = Measure_Band(band);
        if (!next.ok())
            return next.error;
        if (!next.value)
            return std::nullopt;
    }
    return std::nullopt;
}

// One band of the step; its value is false when the step ends here (band 2 is skipped then).
engine::Checked<bool> frmMain::Measure_Band(int band)
{
    using Result = engine::Checked<bool>;
    const Result end{false, std::nullopt};
    QPointer<frmMain> self(this);
    const std::array<float, 31>& im = band == 1 ? G.Im_Freq : G.Im_Freq2;
    const std::span<float> val = band == 1 ? std::span<float>(G.Meas_Val) : std::span<float>(G.Meas_Val2);
    std::array<float, 5>& slotMax = band == 1 ? G.Slot_Max : G.Slot_Max2;
    std::array<float, 5>& slotMin = band == 1 ? G.Slot_Min : G.Slot_Min2;
    std::array<short, 5>& slotOrder = band == 1 ? Slot_Order : Slot_Order2;

    const engine::Checked<short> count = engine::toInteger(im[0]);
    if (!count.ok())
        return {false, count.error};
    const engine::Checked<short> first = engine::toInteger(im[1]);
    if (!first.ok())
        return {false, first.error};
    if (!CWbtngen->Value())
        return end;

    const int n = engine::measureCount(count.value);
    if (band == 2 && n == 0)
        return end;
    const engine::Checked<engine::MeasureCommand> cmd =
        engine::measureCommand(band, G.Dual_Tx, im, first.value, n);
    if (!cmd.ok())
        return {false, cmd.error};
    for (int k = 0; k < n; ++k)
        seriallink::putWord(6 + 2 * k, cmd.value.words[static_cast<std::size_t>(k)]);
    Send_Command(cmd.value.len, 0, cmd.value.command, cmd.value.index);
    // A link that reported a failure sent nothing: the buffer holds an older reply. The step
    // waits as for a missing reply and decodes nothing.
    const bool nothingSent = G.Comm_Fail == 1 || seriallink::linkMessageOpen();

    const qint64 sent = clk::elapsedMs();
    bool firstPass = true;
    do {
        if (firstPass)
            clk::Do_Events();
        else
            clk::waitForEvent(kWaitStepMs);  // wakes as the reply's bytes come in
        firstPass = false;
        if (!self || !CWbtngen->Value())
            return end;
        if (clk::elapsedMs() - sent > kReplyWaitMs)
            return end;
    } while (G.Reply_Ok != 1 || nothingSent);

    // A reply to another command, or one too short for its IM levels, gives no value.
    const std::optional<engine::MeasureReply> reply =
        engine::decodeMeasureReply(G.Rx_Buf, cmd.value.command, n);
    if (!reply)
        return end;

    if (reply->reverse) {
        Reverse_Timer_Set(1);
        if (G.Reverse_Tripped == 1) {
            G.Reverse_Tripped = 0;
            return end;
        }
    } else {
        Reverse_Timer_Set(0);
    }

    val[7] = reply->carrier1;
    val[9] = reply->carrier2;
    Show_Carrier_Levels(band);
    if (engine::levelGateClosed(G.Tx_Level_Set)) {
        Clear_IM_Results(band, 0);
        return end;
    }

    G.Avg_Carrier_dBm = engine::meanCarrier(val[7], val[9]);
    for (int k = 0; k < n; ++k) {
        const float v = engine::imDbc(reply->imDbm[static_cast<std::size_t>(k)], G.Avg_Carrier_dBm,
                                      G.Level_Offset);
        val[static_cast<std::size_t>(12 + 2 * k)] = v;
        const std::size_t s = static_cast<std::size_t>(k + 1);
        analyzer::trackSlot({slotMin[s], slotMax[s], slotOrder[s]}, static_cast<short>(first.value + 2 * k), v);
    }

    if (reply->alcError) {
        Rf_Button_Off();
        if (self)
            Message_Box("ERROR! ALC Not Available!", 16, "ALC ERROR");
        return end;
    }
    if (!self)
        return end;

    if (CWbtngen->Value() && CWbtnmode(1).Value()) {
        const double now = clk::Timer();
        G.Time_Pos = engine::nextTimePos(G.Time_Pos, G.Meas_Stamp, now);
        G.Meas_Stamp = now;
    }
    if (G.Analyzer_On == 1) {
        if (CWbtnmode(0).Value())
            Show_IM_Markers(0, 0);
        else if (CWbtnmode(1).Value() && CWbtngen->Value())
            band == 1 ? Time_Plot_Add(0, G.Time_Pos) : Time_Plot_Add2(0, G.Time_Pos);
    }
    band == 1 ? MinMaxDisp() : MinMaxDisp2();
    MinMaxRepos();
    if (!self || !CWbtngen->Value())
        return end;

    // The graphs may have changed the count and the first order (single-order mode).
    const engine::Checked<short> shown = engine::toInteger(im[0]);
    if (!shown.ok())
        return {false, shown.error};
    const engine::Checked<short> lowest = engine::toInteger(im[1]);
    if (!lowest.ok())
        return {false, lowest.error};
    if (shown.value > 0 && shown.value < 5) {
        for (int k = 0; k < shown.value; ++k) {
            const int order = lowest.value + 2 * k;
            const engine::Checked<float> freq = engine::imFreqAt(im, order);
            if (!freq.ok())
                return {false, freq.error};
            if (const engine::Trap e = Show_IM_Result(band, k, static_cast<short>(order), freq.value,
                                                      val[static_cast<std::size_t>(12 + 2 * k)]))
                return {false, e};
        }
        Clear_IM_Results(band, shown.value);
    } else {
        Clear_IM_Results(band, 0);
    }
    return {true, std::nullopt};
}

bool frmMain::HPA_Check_Due(qint64& checkedAt)
{
    if (clk::elapsedMs() - checkedAt <= engine::kHpaCheckMs)
        return true;
    QPointer<frmMain> self(this);
    HPA_Temp_Check();
    if (!self)
        return false;
    checkedAt = clk::elapsedMs();
    return true;
}

void frmMain::HPA_Temp_Check()
{
    QPointer<frmMain> self(this);
    if (!Wait_Reply(kReplyWaitMs) || !self)
        return;
    G.Tx_Data[6] = 0;
    Send_Command(6, 1, rfcmd::StatusReport, 0);
    if (G.Comm_Fail != 0)
        return;
    const std::optional<engine::HpaTemperatures> t = engine::decodeHpaTemperatures(G.Rx_Buf);
    if (!t || G.Reply_Ok != 1)
        return;
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->panel(2)->setText(engine::hpaTemperatureText(*t));
    if (engine::hpaOverTemperature(*t)) {
        Rf_Button_Off();
        if (self)
            Message_Box(engine::kHpaAlarmText, 0, engine::kHpaAlarmTitle);
    }
}
