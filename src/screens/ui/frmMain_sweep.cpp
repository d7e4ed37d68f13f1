// The frequency sweep of the analyzer screen: its preparation (IM orders in band, carrier-pair
// tables, sweep ends and graph range, slider), the hold, single-sweep and band buttons, and the
// run clock with the sweep-time limit. The sweep's loop and steps are engine::sweepLoop
// (engine/SweepRun).
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/ui/LocalTouch.h"
#include "core/util/MessageBox.h"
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
#include "screens/ui/frmswppara.h"

#include <cmath>

namespace {

frmswppara* dialog() { return forms::frmswppara_(); }

int field(int index) { return static_cast<int>(std::lround(dialog()->CWeditswpfreq(index).Value())); }

// The TX band option chosen in the dialog (2, the wide band, unless another is).
int txBandOption()
{
    frmswppara* swp = dialog();
    for (int i = 0; i <= 1; ++i)
        if (swp->OptTx_Band(i).Value())
            return i;
    return 2;
}

// A start field written by the sweep itself: the dialog's handler skips it.
void writeStart(int index, int value)
{
    G.Freq_Guard = 1;
    dialog()->CWeditswpfreq(index).setValue(value);
    G.Freq_Guard = 0;
}

} // namespace

engine::SweepEnds frmMain::sweepEnds() { return {field(1), field(0), field(2), field(3)}; }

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

void frmMain::Sweep_Time_Enable(bool enabled) { dialog()->CmbSWTime->setEnabled(enabled); }

void frmMain::CWbtnswphold_ValueChanged(bool value)
{
    if (value && Local_Touch_Refused([this] { CWbtnswphold->setValue(false); }))
        return;
    if (!run::owner().analyzerRfOn())
        return;
    run::owner().setSweepHeld(value);
    CWbtngen->setEnabled(!value);
}

void frmMain::CWbtnswpsingle_ValueChanged(bool value)
{
    if (Local_Touch_Refused([this, value] {
            CWbtnswpsingle->showValue(!value);
            Sweep_Time_Enable(value);
        }))
        return;
    singleSweepWork(value);
}

void frmMain::chooseSingleSweep(bool on)
{
    if (CWbtnswpsingle->Value() == on)
        return;
    CWbtnswpsingle->showValue(on);
    singleSweepWork(on);
}

void frmMain::singleSweepWork(bool value)
{
    if (value) {
        Timer_Sweep->setEnabled(false);
        lbl_Time->hide();
    } else if (run::owner().analyzerRfOn()) {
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
