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
#include "engine/RunLoop.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/AnalyzerRules.h"
#include "screens/ui/AnalyzerLoopFace.h"

#include <QLabel>
#include <QPointer>
#include <span>

namespace {

constexpr qint64 kReplyWaitMs = 1000;

// The IM frequency table and the readings of receive band 1 or 2.
const std::array<float, 31>& bandIm(int band) { return band == 1 ? G.Im_Freq : G.Im_Freq2; }
std::span<float> bandVal(int band)
{
    return band == 1 ? std::span<float>(G.Meas_Val) : std::span<float>(G.Meas_Val2);
}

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

    short first = 0;
    int n = 0;
    engine::MeasureCommand cmd;
    if (const Result made = Make_Band_Command(band, first, n, cmd); !made.ok() || !made.value)
        return made;
    const bool nothingSent = Send_Band_Command(cmd, n);
    if (!Wait_Band_Reply(nothingSent))
        return end;

    // A reply to another command, or one too short for its IM levels, gives no value.
    const std::optional<engine::MeasureReply> reply = engine::decodeMeasureReply(G.Rx_Buf, cmd.command, n);
    if (!reply)
        return end;
    if (Reverse_Has_Tripped(reply->reverse))
        return end;
    if (!Store_Band_Carriers(band, *reply))
        return end;
    Store_Band_IM_Levels(band, first, n, *reply);
    if (reply->alcError) {
        AnalyzerLoopFace<engine::LoopFace> face(*this);
        engine::alcFaultEnd(face);
        return end;
    }
    if (!self)
        return end;

    Update_Band_Graphs(band);
    if (!self || !CWbtngen->Value())
        return end;
    if (const engine::Trap e = Show_Band_Results(band))
        return {false, e};
    return {true, std::nullopt};
}

// The measure command of the band for the orders its table lists; false (no error) when RF is off
// or band 2 lists no order.
engine::Checked<bool> frmMain::Make_Band_Command(int band, short& first, int& n, engine::MeasureCommand& cmd)
{
    const std::array<float, 31>& im = bandIm(band);
    const engine::Checked<short> count = engine::toInteger(im[0]);
    if (!count.ok())
        return {false, count.error};
    const engine::Checked<short> lowest = engine::toInteger(im[1]);
    if (!lowest.ok())
        return {false, lowest.error};
    if (!CWbtngen->Value())
        return {false, std::nullopt};

    first = lowest.value;
    n = engine::measureCount(count.value);
    if (band == 2 && n == 0)
        return {false, std::nullopt};
    const engine::Checked<engine::MeasureCommand> made =
        engine::measureCommand(band, G.Dual_Tx, im, first, n);
    if (!made.ok())
        return {false, made.error};
    cmd = made.value;
    return {true, std::nullopt};
}

// The command's frequency words and the command itself; true when the link reported a failure
// and so sent nothing: the buffer then holds an older reply, which is never decoded.
bool frmMain::Send_Band_Command(const engine::MeasureCommand& cmd, int n)
{
    for (int k = 0; k < n; ++k)
        seriallink::putWord(6 + 2 * k, cmd.words[static_cast<std::size_t>(k)]);
    Send_Command(cmd.len, 0, cmd.command, cmd.index);
    return G.Comm_Fail == 1 || seriallink::linkMessageOpen();
}

// Waits (events processed) for the reply to the measure command; false when RF goes off, the
// screen closes or no reply comes in time. Nothing sent waits as for a missing reply.
bool frmMain::Wait_Band_Reply(bool nothingSent)
{
    QPointer<frmMain> self(this);
    ReplyWait how;
    how.limitMs = kReplyWaitMs;
    how.passFirst = true;
    how.sleepToEvent = true;
    how.replyCounts = !nothingSent;
    how.goOn = [this, self] { return self && CWbtngen->Value(); };
    return Wait_Reply(how);
}

// The reverse-power timer follows the reply's flag; true when the alarm has tripped (the trip is
// taken, and the step ends).
bool frmMain::Reverse_Has_Tripped(bool reverse)
{
    if (!reverse) {
        Reverse_Timer_Set(0);
        return false;
    }
    Reverse_Timer_Set(1);
    if (G.Reverse_Tripped != 1)
        return false;
    G.Reverse_Tripped = 0;
    return true;
}

// The measured carrier levels stored and shown; false when a carrier is sent too low for IM
// levels to count: the band's results are cleared then.
bool frmMain::Store_Band_Carriers(int band, const engine::MeasureReply& reply)
{
    const std::span<float> val = bandVal(band);
    val[7] = reply.carrier1;
    val[9] = reply.carrier2;
    Show_Carrier_Levels(band);
    if (engine::levelGateClosed(G.Tx_Level_Set)) {
        Clear_IM_Results(band, 0);
        return false;
    }
    return true;
}

// The IM levels in dBc against the mean carrier, each tracked in its order's min/max slot.
void frmMain::Store_Band_IM_Levels(int band, short first, int n, const engine::MeasureReply& reply)
{
    const std::span<float> val = bandVal(band);
    std::array<float, 5>& slotMax = band == 1 ? G.Slot_Max : G.Slot_Max2;
    std::array<float, 5>& slotMin = band == 1 ? G.Slot_Min : G.Slot_Min2;
    std::array<short, 5>& slotOrder = band == 1 ? Slot_Order : Slot_Order2;
    G.Avg_Carrier_dBm = engine::meanCarrier(val[7], val[9]);
    for (int k = 0; k < n; ++k) {
        const float v = engine::imDbc(reply.imDbm[static_cast<std::size_t>(k)], G.Avg_Carrier_dBm,
                                      G.Level_Offset);
        val[static_cast<std::size_t>(12 + 2 * k)] = v;
        const std::size_t s = static_cast<std::size_t>(k + 1);
        analyzer::trackSlot({slotMin[s], slotMax[s], slotOrder[s]}, static_cast<short>(first + 2 * k), v);
    }
}

// The time axis advanced, the markers or the time plot, and the min/max annotations.
void frmMain::Update_Band_Graphs(int band)
{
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
}

// The result fields of the orders shown. The graphs may have changed the count and the first
// order (single-order mode), so both are read again.
engine::Trap frmMain::Show_Band_Results(int band)
{
    const std::array<float, 31>& im = bandIm(band);
    const std::span<float> val = bandVal(band);
    const engine::Checked<short> shown = engine::toInteger(im[0]);
    if (!shown.ok())
        return shown.error;
    const engine::Checked<short> lowest = engine::toInteger(im[1]);
    if (!lowest.ok())
        return lowest.error;
    if (shown.value <= 0 || shown.value >= 5) {
        Clear_IM_Results(band, 0);
        return std::nullopt;
    }
    for (int k = 0; k < shown.value; ++k) {
        const int order = lowest.value + 2 * k;
        const engine::Checked<float> freq = engine::imFreqAt(im, order);
        if (!freq.ok())
            return freq.error;
        if (const engine::Trap e = Show_IM_Result(band, k, static_cast<short>(order), freq.value,
                                                  val[static_cast<std::size_t>(12 + 2 * k)]))
            return e;
    }
    Clear_IM_Results(band, shown.value);
    return std::nullopt;
}
