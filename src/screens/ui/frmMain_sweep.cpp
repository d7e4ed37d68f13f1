// The frequency sweep of the analyzer screen: its preparation (IM orders in band, carrier-pair
// tables, sweep ends and graph range, slider), the sweep step with its leg change and point, the
// hold, single-sweep and band buttons, and the run clock with the sweep-time limit.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/MeasureReply.h"
#include "engine/RunLoop.h"
#include "engine/SweepCycle.h"
#include "engine/SweepPairs.h"
#include "engine/SweepRange.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbOptionButton.h"
#include "screens/ui/AnalyzerLoopFace.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QPointer>
#include <cmath>

namespace {

constexpr qint64 kReplyWaitMs = 1000;

frmswppara* dialog() { return forms::frmswppara_(); }

int field(int index) { return static_cast<int>(std::lround(dialog()->CWeditswpfreq(index).Value())); }

engine::SweepEnds sweepEnds()
{
    return {field(1), field(0), field(2), field(3)};
}

// The TX band option chosen in the dialog (2, the wide band, unless another is).
int txBandOption()
{
    frmswppara* swp = dialog();
    for (int i = 0; i <= 1; ++i)
        if (swp->OptTx_Band(i).Value())
            return i;
    return 2;
}

using engine::putWord;

// The current leg ended where its next product would leave the receive band: nothing is
// measured there, and the sweep goes on as after the leg's end point.
void endLegEarly()
{
    engine::SweepPosition p;
    p.f1 = G.Sweep_F1;
    p.f2 = G.Sweep_F2;
    p.dir = G.Sweep_Dir;
    p.startHit = G.Sweep_Start_Hit;
    p.stopHit = G.Sweep_Stop_Hit;
    p.done = G.Sweep_Done;
    engine::endLeg(p, sweepEnds());
    G.Sweep_F1 = static_cast<short>(p.f1);
    G.Sweep_F2 = static_cast<short>(p.f2);
    G.Sweep_Start_Hit = p.startHit;
    G.Sweep_Stop_Hit = p.stopHit;
    G.Sweep_Done = p.done;
}

// A start field written by the sweep itself: the dialog's handler skips it.
void writeStart(int index, int value)
{
    G.Freq_Guard = 1;
    dialog()->CWeditswpfreq(index).setValue(value);
    G.Freq_Guard = 0;
}

} // namespace

engine::SweepPlan frmMain::sweepPlan() const
{
    engine::SweepPlan p;
    p.dualTx = G.Dual_Tx;
    p.dualRx = G.Dual_Rx;
    p.rxUpper = G.Rx_Upper;
    p.upperButton = CWBtUL->Value();
    p.rxStart = G.Rx_Start;
    p.rxStop = G.Rx_Stop;
    p.rx2Start = G.Rx2_Start;
    p.rx2Stop = G.Rx2_Stop;
    return p;
}

// The IM orders that fall in the receive band at the two starts, the band's carrier-pair
// tables, the sweep ends and the reference list. With no order in band the starts are moved
// 1 MHz at a time toward the other band edge until one fits; when none fits before the limit the
// starts go back to where they were and the list stays empty.
void frmMain::Sweep_IM_Setup()
{
    frmswppara* swp = dialog();
    // The ends of earlier starts no longer hold; the range check below finds the new ones.
    swp->End_Limits = {};
    const engine::SweepPlan plan = sweepPlan();
    const engine::RxWindow window = engine::setupWindow(plan);
    const int option = txBandOption();
    const engine::StartLimits limits =
        engine::nudgeLimits(G.Dual_Tx, option, G.Tx_Start[1], G.Tx_Stop[1]);
    const engine::SweepStarts entered{field(1), field(2)};
    engine::SweepStarts s = entered;
    auto restore = [&] {
        if (s.s1 != entered.s1)
            writeStart(1, entered.s1);
        if (s.s2 != entered.s2)
            writeStart(2, entered.s2);
        G.Sweep_Order[0] = 0;
    };

    while (true) {
        if (engine::startsUnusable(s.s1, s.s2, G.Dual_Tx)) {
            if (s == entered)
                G.Freq_Guard = 1;
            else
                restore();
            return;
        }
        const engine::OrdersInBand o = engine::ordersInBand(s.s1, s.s2, window);
        if (o.count > 0) {
            G.Sweep_Order[1] = o.first;
            G.Sweep_Order[2] = o.last;
        }
        G.Sweep_Order[0] = o.count;
        (plan.secondBand() ? G.Swp2_Pairs : G.Swp_Pairs) =
            std::make_shared<engine::SweepPairs>(window.lo, window.hi);

        if (o.count > 0) {
            if (Sweep_Range_Check(o.first, s.s1, s.s2)) {
                Message_Box(engine::kOrderRangeText, msgstyle::Warning, engine::kOrderRangeTitle);
                return;
            }
            swp->CmbSWPIM->Clear();
            for (int k = 0; k < o.count; ++k)
                swp->CmbSWPIM->AddItem("IM " + vb::Str(o.first + 2 * k));
            swp->CmbSWPIM->setListIndex(0);
            return;
        }
        swp->CmbSWPIM->Clear();
        const std::optional<engine::SweepStarts> next =
            engine::nudgeStarts(s, limits, G.Dual_Tx, option);
        if (!next) {
            restore();
            return;
        }
        if (next->s1 != s.s1)
            writeStart(1, next->s1);
        if (next->s2 != s.s2)
            writeStart(2, next->s2);
        s = *next;
    }
}

engine::Trap frmMain::Sweep_Range_Check(short order, int f1Start, int f2Start)
{
    frmswppara* swp = dialog();
    engine::RangeCheckInput in;
    in.order = order;
    in.f1Start = f1Start;
    in.f2Start = f2Start;
    in.f1End = field(0);
    in.f2End = field(3);
    in.window = engine::rangeCheckWindow(sweepPlan());
    in.limits = engine::scanLimits(G.Eqp_Band, G.Dual_Mode, G.Active_Band, f1Start, f2Start);
    in.dualTx = G.Dual_Tx;
    const engine::Checked<engine::RangeCheck> r = engine::sweepRangeCheck(in);
    if (!r.ok())
        return r.error;
    swp->End_Limits = {true, r.value.f1End, r.value.f2End};
    swp->CWeditswpfreq(3).setValue(r.value.f2End);
    swp->CWeditswpfreq(0).setValue(r.value.f1End);
    if (r.value.warnStart)
        Message_Box(engine::kRangeWarnText, msgstyle::Warning, engine::kRangeWarnTitle);
    if (r.value.warnRange)
        Message_Box(engine::kRangeWarnText, msgstyle::Warning, engine::kRangeWarnTitle);
    G.Sweep_Range_A = r.value.rangeA;
    G.Sweep_Range_B = r.value.rangeB;
    CWGraph3->Axes(1).SetMinMax(G.Sweep_Range_A, G.Sweep_Range_B);
    return std::nullopt;
}

// The slider marks both sweep ranges (pointers 1 to 4) and the carriers (5, 6); the carriers
// go to the sweep starts.
void frmMain::Sweep_Slide_Set()
{
    const engine::SweepEnds e = sweepEnds();
    struct Mark {
        int value, code;
    };
    const std::array<Mark, 4> marks =
        e.f1End >= e.f2End
            ? std::array<Mark, 4>{{{e.f2Start, 2}, {e.f1Start, 1}, {e.f1Start, 1}, {e.f2Start, 2}}}
            : std::array<Mark, 4>{{{e.f1Start, 4}, {e.f1End, 3}, {e.f2End, 4}, {e.f2Start, 3}}};
    for (int i = 0; i < 4; ++i) {
        CWPointer& p = CWSlide1->Pointers(i + 1);
        p.setValue(marks[static_cast<std::size_t>(i)].value);
        p.setFillMode(marks[static_cast<std::size_t>(i)].code);
    }
    G.Sweep_F1 = static_cast<short>(e.f1Start);
    G.Sweep_F2 = static_cast<short>(e.f2Start);
    CWSlide1->Pointers(5).setValue(G.Sweep_F1);
    CWSlide1->Pointers(6).setValue(G.Sweep_F2);
}

// The leg change before a step; a single sweep ends once its falling leg is done.
void frmMain::Sweep_Freq_Next()
{
    engine::SweepPosition p;
    p.f1 = G.Sweep_F1;
    p.f2 = G.Sweep_F2;
    p.dir = G.Sweep_Dir;
    const bool cycleDone = engine::nextLeg(p, sweepEnds());
    G.Sweep_F1 = static_cast<short>(p.f1);
    G.Sweep_F2 = static_cast<short>(p.f2);
    G.Sweep_Dir = p.dir;
    if (cycleDone && CWbtnswpsingle->Value()) {
        QPointer<frmMain> self(this);
        G.Sweep_State = 0;
        if (G.Remote_Mode == 1 && forms::loaded<frmMDI>())
            forms::frmMDI_()->Timer_rf_on->setEnabled(true);
        run::owner().stop(run::Why::SweepEnd);
        if (!self)
            return;
    }
    CWSlide1->Pointers(5).setValue(G.Sweep_F1);
    CWSlide1->Pointers(6).setValue(G.Sweep_F2);
}

// One sweep step: carriers to the current pair, the reference order's IM product measured, the
// point plotted and logged, the carriers advanced. A step that gets no usable reply stores
// nothing and leaves the carriers where they are.
engine::Trap frmMain::Sweep_Step()
{
    QPointer<frmMain> self(this);
    Sweep_Freq_Next();
    if (!self)
        return std::nullopt;
    if (const engine::Trap e = Send_Sweep_Carriers())
        return e;
    if (!Show_Sweep_Carriers())
        return std::nullopt;

    SweepShot shot;
    // Each of these ends the step with its error, or with none where no product is measured.
    if (const engine::Checked<bool> chosen = Choose_Sweep_Product(shot); !chosen.ok() || !chosen.value)
        return chosen.error;
    if (const engine::Checked<bool> sent = Send_Sweep_Product(shot); !sent.ok() || !sent.value)
        return sent.error;
    const bool rising = G.Sweep_Dir == 2;
    if (const engine::Trap e = Store_Sweep_Pair(shot, rising))
        return e;
    if (!Wait_Sweep_Reply() || !Read_Sweep_Level(shot))
        return std::nullopt;

    const float level = G.Meas_Val[12];
    if (!Plot_Sweep_Point(shot, level))
        return std::nullopt;
    Track_Sweep_Extremes(rising, shot.imFreq, level);
    Log_Sweep_Point(shot, level);
    Advance_Sweep_Carriers(rising);
    return std::nullopt;
}

// Frequency and level frames of both carriers, the level with the parameter screen's offset.
engine::Trap frmMain::Send_Sweep_Carriers()
{
    const double offset = forms::frmParameter_()->CWeditoffset(1).Value();
    for (int k = 1; k <= 2; ++k) {
        const short f = k == 1 ? G.Sweep_F1 : G.Sweep_F2;
        if (const engine::Trap e = putWord(f * 10.0))
            return e;
        Send_Command(7, 0, rfcmd::Frequency, k);
        if (const engine::Trap e = putWord((G.Tx_Level_Set[static_cast<std::size_t>(k - 1)] + offset) * 10.0))
            return e;
        Send_Command(7, 0, rfcmd::Level, k);
    }
    return std::nullopt;
}

// The carrier frequencies on the screen's labels and the parameter screen's fields; false when
// the screen closed meanwhile.
bool frmMain::Show_Sweep_Carriers()
{
    QPointer<frmMain> self(this);
    frmParameter* par = forms::frmParameter_();
    for (int k = 1; k <= 2; ++k) {
        const QString text = vb::Format(k == 1 ? G.Sweep_F1 : G.Sweep_F2, "####0.0");
        lblfreq(k).setCaption(text);
        par->CWeditfreq(k).setValue(vb::Val(text));
        if (!self)
            return false;
    }
    return true;
}

// The reference order's product at the current pair; false (no error) when it falls outside its
// receive band: the leg ends there and nothing is measured.
engine::Checked<bool> frmMain::Choose_Sweep_Product(SweepShot& shot)
{
    const engine::Checked<short> order = engine::entryOrder(dialog()->CmbSWPIM->Text());
    if (!order.ok())
        return {false, order.error};
    const engine::SweepPlan plan = sweepPlan();
    shot.order = order.value;
    shot.secondBand = plan.secondBand();
    shot.product = engine::stepProduct(plan);
    shot.imFreq = engine::imProduct(order.value, G.Sweep_F1, G.Sweep_F2, shot.product.side);
    if (const auto& band = shot.secondBand ? G.Swp2_Pairs : G.Swp_Pairs; band && !band->holds(shot.imFreq)) {
        endLegEarly();
        return {false, std::nullopt};
    }
    return {true, std::nullopt};
}

// The measure command for the product; false (no error) when the link reported a failure and so
// sent nothing: the buffer holds an older reply, which is not read again, and the step stores
// nothing and does not advance.
engine::Checked<bool> frmMain::Send_Sweep_Product(const SweepShot& shot)
{
    if (const engine::Trap t = putWord(shot.imFreq * 10.0))
        return {false, t};
    Send_Command(7, 0, shot.product.command, 1);
    if (G.Comm_Fail == 1 || seriallink::linkMessageOpen())
        return {false, std::nullopt};
    return {true, std::nullopt};
}

// The carrier pair of the product in its band's table, on the current leg.
engine::Trap frmMain::Store_Sweep_Pair(const SweepShot& shot, bool rising)
{
    const std::shared_ptr<engine::SweepPairs> pairs = shot.secondBand ? G.Swp2_Pairs : G.Swp_Pairs;
    if (!pairs)
        return engine::runError(engine::SubscriptOutOfRange);
    return pairs->store(rising, shot.imFreq, G.Sweep_F1, G.Sweep_F2);
}

// Waits (events processed) for the reply; false when none is to be read: the screen closed, RF
// went off with the sweep ending, no reply came in time, or a reply is to be skipped once.
bool frmMain::Wait_Sweep_Reply()
{
    QPointer<frmMain> self(this);
    ReplyWait how;
    how.limitMs = kReplyWaitMs;
    how.passFirst = true;
    how.goOn = [this, self] {
        return self && (CWbtngen->Value() || (sweepMode() && !(G.Sweep_Done == 1 && run::owner().sweepStopAsked())));
    };
    if (!Wait_Reply(how))
        return false;
    if (G.Sweep_Skip_Read != 0) {
        G.Sweep_Skip_Read = 0;
        return false;
    }
    return true;
}

// The reply decoded: carrier levels shown as sent, the product's level in dBc into Meas_Val 12.
// False when there is no level: no usable reply, reverse power (its alarm) or no ALC (RF off).
bool frmMain::Read_Sweep_Level(const SweepShot& shot)
{
    const std::optional<engine::MeasureReply> reply =
        engine::decodeMeasureReply(G.Rx_Buf, shot.product.command, 1);
    if (!reply)
        return false;
    if (reply->reverse) {
        Reverse_Alarm();
        return false;
    }
    G.Meas_Val[7] = G.Tx_Level[0];
    G.Meas_Val[9] = G.Tx_Level[1];
    lblpower(1).setCaption(engine::sweepCarrierText(G.Meas_Val[7]));
    lblpower(2).setCaption(engine::sweepCarrierText(G.Meas_Val[9]));
    G.Avg_Carrier_dBm = engine::meanCarrier(G.Meas_Val[7], G.Meas_Val[9]);
    G.Meas_Val[12] = engine::imDbc(reply->imDbm[0], G.Avg_Carrier_dBm, G.Level_Offset);
    if (reply->alcError) {
        AnalyzerLoopFace<engine::LoopFace> face(*this);
        engine::alcFaultEnd(face);
        return false;
    }
    return true;
}

// The point on its leg's trace, in the unit shown; false when the screen closed meanwhile.
bool frmMain::Plot_Sweep_Point(const SweepShot& shot, float level)
{
    QPointer<frmMain> self(this);
    const float shown = G.Unit_dBm == 1 ? G.Avg_Carrier_dBm + level : level;
    Sweep_Point_Add(G.Sweep_Dir, shot.imFreq, shown);
    return !self.isNull();
}

// The leg's extremes of the cycle, and of the run with its max-hold marker.
void frmMain::Track_Sweep_Extremes(bool rising, int imFreq, float level)
{
    engine::SweepPoint& max = rising ? G.Swp_Up_Max : G.Swp_Down_Max;
    engine::SweepPoint& min = rising ? G.Swp_Up_Min : G.Swp_Down_Min;
    float& runMax = rising ? G.Run_Up_Max : G.Run_Down_Max;
    if (max[1] < level)
        max = {static_cast<float>(imFreq), level};
    if (min[1] > level)
        min = {static_cast<float>(imFreq), level};
    if (runMax < level) {
        runMax = level;
        SweepMaxHold(rising);
    }
}

// The alarm beep over the threshold, the history row and the log rows of the point.
void frmMain::Log_Sweep_Point(const SweepShot& shot, float level)
{
    const float threshold = G.Analyzer_On == 1 ? static_cast<float>(CWeditref->Value()) : G.Bar_Ref;
    if (G.Sound_Set == 0 && G.Cmd_Unsupported == 1 && level > threshold && forms::loaded<frmMDI>())
        forms::frmMDI_()->Alarm_Beep();
    if (G.Hist_State != HistState::Off) {
        G.Hist_State = HistState::Records;
        hook::call(hooks().writeHistory, shot.order, vb::Format(shot.imFreq, "####.0#"),
                   static_cast<float>(vb::Val(vb::Format(level, "###0.00"))));
    }
    const QString freqText = vb::Format(shot.imFreq, "####.0");
    const QString levelText = vb::Format(level, "###0.00");
    Insert_PIM_Value(shot.order, freqText, levelText);
    if (shot.secondBand)
        Insert_PIM_Value2(shot.order, freqText, levelText);
}

// The moving carrier one MHz on; carriers that meet end the run with a message.
void frmMain::Advance_Sweep_Carriers(bool rising)
{
    if (rising)
        ++G.Sweep_F1;
    else
        --G.Sweep_F2;
    if (G.Sweep_F1 != G.Sweep_F2)
        return;
    QPointer<frmMain> self(this);
    Message_Box("Power will be OFF! CHECK The carrier1 " + vb::CStr(G.Sweep_F1) + "MHz and carrier2 " +
                    vb::CStr(G.Sweep_F2) + "MHz Frequency!",
                msgstyle::Error, "Frequency ERROR");
    if (!self)
        return;
    G.Sweep_State = 0;
    Rf_Button_Off();
}

// The point of a step on its leg's trace. The first point of a cycle hands the completed cycle
// to the store and clears the graph; with a stop pending it plots nothing.
void frmMain::Sweep_Point_Add(short leg, int imFreq, float level)
{
    engine::SweepPosition p;
    p.f1 = G.Sweep_F1;
    p.f2 = G.Sweep_F2;
    p.dir = leg;
    p.startHit = G.Sweep_Start_Hit;
    p.stopHit = G.Sweep_Stop_Hit;
    const bool cycleComplete = engine::markPoint(p, sweepEnds());
    G.Sweep_Start_Hit = p.startHit;
    G.Sweep_Stop_Hit = p.stopHit;
    G.Sweep_Done = p.done;
    if (leg == 1) {
        CWGraph3->Plots(2).ChartXY(imFreq, level);
        return;
    }
    if (cycleComplete) {
        if (sweepMode())
            Sweep_Cycle_End();
        G.Sweep_Start_Hit = 0;
        G.Sweep_Stop_Hit = 0;
        if (!CWbtngen->Value() && sweepMode())
            return;
        CWGraph3->ClearData();
    }
    CWGraph3->Plots(1).ChartXY(imFreq, level);
}

void frmMain::Sweep_Time_Enable(bool enabled) { dialog()->CmbSWTime->setEnabled(enabled); }

void frmMain::CWbtnswphold_ValueChanged(bool value)
{
    if (value && Local_Touch_Refused([this] { CWbtnswphold->setValue(false); }, true))
        return;
    if (!CWbtngen->Value())
        return;
    G.Sweep_State = value ? 2 : 3;
    CWbtngen->setEnabled(!value);
}

void frmMain::CWbtnswpsingle_ValueChanged(bool value)
{
    if (Local_Touch_Refused([this, value] {
            CWbtnswpsingle->showValue(!value);
            Sweep_Time_Enable(value);
        }))
        return;
    if (value) {
        Timer_Sweep->setEnabled(false);
        lbl_Time->hide();
    } else if (CWbtngen->Value()) {
        Timer_Sweep->setEnabled(true);
        lbl_Time->show();
    } else {
        Timer_Sweep->setEnabled(false);
    }
    Sweep_Time_Enable(!value);
}

void frmMain::CWBtUL_ValueChanged(bool value)
{
    G.Rx_Upper = value ? -1 : 0;
    Sweep_IM_Setup();
    Sweep_Slide_Set();
}

// The run clock, every second while a continuous sweep runs, and the sweep-time limit: RF is
// released (the current cycle still completes) and the clock starts again.
void frmMain::Timer_Sweep_Timer()
{
    if (++Rf_Clock_Sec >= 60) {
        Rf_Clock_Sec = 0;
        ++Rf_Clock_Min;
    }
    const auto two = [](int v) { return vb::Format(v, "00"); };
    lbl_Time->setCaption(two(Rf_Clock_Min / 60) + ":" + two(Rf_Clock_Min % 60) + ":" + two(Rf_Clock_Sec));
    const std::optional<int> limit = engine::sweepTimeLimitSeconds(G.Sweep_Time_Idx);
    if (!limit || Rf_Clock_Min * 60 + Rf_Clock_Sec != *limit)
        return;
    Rf_Button_Off();
    Rf_time_reset();
    Timer_Sweep->setEnabled(false);
}

void frmMain::Sweep_Wire()
{
    CWbtnswphold->onValueChanged = [this](bool v) { CWbtnswphold_ValueChanged(v); };
    CWbtnswpsingle->onValueChanged = [this](bool v) { CWbtnswpsingle_ValueChanged(v); };
    CWBtUL->onValueChanged = [this](bool v) { CWBtUL_ValueChanged(v); };
    Timer_Sweep->onTimer = [this] { Timer_Sweep_Timer(); };

    // The sweep graph: rising trace 1, falling trace 2; current-peak markers 1 and 2, max-hold
    // markers 4 and 5 (cursor 3 is the reference line); a peak label per leg.
    const QColor rise(255, 220, 60), fall(80, 200, 255);
    CWGraph3->Plots(1).setLineColor(rise);
    CWGraph3->Plots(2).setLineColor(fall);
    for (int c : {1, 2, 4, 5}) {
        CWCursor& cur = CWGraph3->Cursors(c);
        const bool upper = c == 1 || c == 4;
        cur.setColor(upper ? rise : fall);
        cur.setStyle(c <= 2 ? CWCursor::Style::Point : CWCursor::Style::Crosshair);
        cur.setDraggable(false);
        cur.setVisible(c <= 2);
    }
    for (int a : {1, 2}) {
        CWAnnotation& ann = CWGraph3->Annotations(a);
        ann.setColor(a == 1 ? rise : fall);
        ann.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}
