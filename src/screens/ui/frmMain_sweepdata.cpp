// The sweep data store of the analyzer screen: the run's peaks and minima, the held (best) cycle,
// the cycle count and summary rows, and the peak markers and labels on the sweep graph.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "engine/SweepPairs.h"
#include "engine/SweepStore.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"

namespace {

engine::SweepPoint& legMax(bool upper) { return upper ? G.Swp_Up_Max : G.Swp_Down_Max; }

} // namespace

bool frmMain::sweepSecondBand() const { return CWBtUL->Value() && G.Dual_Rx == 1; }

void frmMain::SweepMaxHold(bool upper)
{
    const engine::SweepPoint& p = legMax(upper);
    const float level = G.Unit_dBm == 1 ? p[1] + G.Avg_Carrier_dBm : p[1];
    CWCursor& c = CWGraph3->Cursors(upper ? 4 : 5);
    c.SetPosition(p[0], level);
    c.setVisible(true);
    Sweep_Peak_Label(upper);
}

void frmMain::Sweep_Peak_Label(bool upper)
{
    const engine::SweepPoint& p = legMax(upper);
    if (p[1] == -200 || p[1] == 0)
        return;
    const std::shared_ptr<engine::SweepPairs> pairs = sweepSecondBand() ? G.Swp2_Pairs : G.Swp_Pairs;
    if (!pairs)
        return;
    const engine::Checked<engine::SweepPairs::Pair> pair = pairs->at(upper, p[0]);
    if (!pair.ok())
        return;
    CWGraph3->Cursors(upper ? 1 : 2).SetPosition(p[0], p[1]);
    const bool dbm = G.Unit_dBm == 1;
    CWAnnotation& a = CWGraph3->Annotations(upper ? 1 : 2);
    a.setCaption(engine::peakLabel(p[0], p[1], G.Avg_Carrier_dBm, pair.value.f1, pair.value.f2, dbm));
    a.setCaptionPosition(engine::peakLabelX(G.Sweep_Range_A, G.Sweep_Range_B),
                         engine::peakLabelY(upper, dbm));
}

// The run state; the current-cycle extremes, the summary records and rows stay.
void frmMain::ClearSweepData()
{
    Swp_Cycle_Count = 0;
    G.Hold_Up_Max = {-200, -200};
    G.Hold_Down_Max = {-200, -200};
    G.Run_Up_Min = {0, 0};
    G.Run_Down_Min = {0, 0};
    G.Run_Up_Max = -200;
    G.Run_Down_Max = -200;
}

void frmMain::AddSweepCnt() { Swp_Cycle_Count = engine::nextCycleCount(Swp_Cycle_Count); }

// The summary of the cycle just completed: record and row, for cycles 1 to 1000 whose extremes
// all have their carrier pairs.
void frmMain::AddMinMax()
{
    const short n = Swp_Cycle_Count;
    if (n < 1 || n > engine::kSummaryCap)
        return;
    const std::shared_ptr<engine::SweepPairs> pairs = sweepSecondBand() ? G.Swp2_Pairs : G.Swp_Pairs;
    const engine::Checked<engine::SweepSummary> s =
        engine::cycleSummary(n, G.Swp_Up_Max, G.Swp_Up_Min, G.Swp_Down_Max, G.Swp_Down_Min,
                             G.Avg_Carrier_dBm, pairs ? *pairs : engine::SweepPairs());
    Swp_Summaries[static_cast<std::size_t>(n)] = s.value;
    if (!s.ok() || !G.Swp_Summary_Rows)
        return;
    G.Swp_Summary_Rows->append(engine::summaryRow(s.value));
}

void frmMain::SweepDataReplace(bool upper)
{
    if (upper)
        G.Hold_Up_Max = G.Swp_Up_Max;
    else
        G.Hold_Down_Max = G.Swp_Down_Max;
}

// A completed cycle: counted and summarised; its peak held when higher than the held one (a tie
// keeps the earlier cycle); the run minima lowered; the current-cycle extremes reset.
void frmMain::Sweep_Cycle_End()
{
    AddSweepCnt();
    AddMinMax();
    if (G.Hold_Up_Max[1] < G.Swp_Up_Max[1])
        SweepDataReplace(true);
    if (G.Run_Up_Min[1] > G.Swp_Up_Min[1])
        G.Run_Up_Min[1] = G.Swp_Up_Min[1];
    if (G.Hold_Down_Max[1] < G.Swp_Down_Max[1])
        SweepDataReplace(false);
    if (G.Run_Down_Min[1] > G.Swp_Down_Min[1])
        G.Run_Down_Min[1] = G.Swp_Down_Min[1];
    G.Swp_Up_Max = {-200, -200};
    G.Swp_Down_Max = {-200, -200};
    G.Swp_Up_Min = {0, 0};
    G.Swp_Down_Min = {0, 0};
}
