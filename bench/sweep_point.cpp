// One point of a frequency sweep on the analyzer screen, without the exchange: the carrier pair
// stored under its IM frequency, the point appended to a sweep trace that then holds 1000
// points, the leg's peak and minimum updated, a new run maximum moving the max-hold and peak
// markers and rewriting the peak label, and the sweep graph drawn again (rendered offscreen).
// The goal is under 2 ms a point, far below the 100 ms default step interval. The graph itself
// redraws at most every 50 ms, so a point costs one redraw at most.
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "engine/SweepPairs.h"
#include "engine/SweepRun.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/AnalyzerSweepFace.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmswppara.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTracePoints = 1000;

enum class Redraw { None, Plot, Screen };

void BM_SweepPoint(benchmark::State& state, Redraw redraw)
{
    resetProgramState();
    installFormHooks();
    G.Rx_Start = 0;
    G.Rx_Stop = 4000;
    G.Swp_Pairs = std::make_shared<engine::SweepPairs>(G.Rx_Start, G.Rx_Stop);
    G.Avg_Carrier_dBm = 43;
    G.Sweep_Range_A = 1000;
    G.Sweep_Range_B = 1000 + kTracePoints;
    frmswppara* swp = forms::frmswppara_();
    swp->CWeditswpfreq(1).setValue(1930);
    swp->CWeditswpfreq(0).setValue(1930 + 2 * kTracePoints);
    swp->CWeditswpfreq(2).setValue(5000);
    swp->CWeditswpfreq(3).setValue(4990);

    frmMain screen;
    AnalyzerSweepFace face(screen);
    screen.resize(1024, 600);
    screen.CWGraph3->show();
    screen.CWGraph3->Axes(1).SetMinMax(1000, 1000 + kTracePoints);
    screen.CWGraph3->Axes(2).SetMinMax(-160, -40);
    std::vector<double> x, y;
    for (int i = 0; i < kTracePoints - 1; ++i) {
        x.push_back(1000 + i);
        y.push_back(-120 + (i % 17));
    }
    CWPlot& trace = screen.CWGraph3->Plots(1);
    trace.PlotXvsY(x, y);
    G.Sweep_Dir = 2;
    G.Sweep_F1 = 1930;
    G.Sweep_F2 = 5000;
    G.Swp_Up_Max = {-200, -200};
    G.Run_Up_Max = -200;

    float level = -150;
    for (auto _ : state) {
        const int e = 1000 + kTracePoints - 1;
        level += 0.01f;  // every point a new run maximum: markers and label move each time
        benchmark::DoNotOptimize(G.Swp_Pairs->store(true, e, G.Sweep_F1, G.Sweep_F2));
        engine::sweepPointAdd(face, 2, e, level);
        if (G.Swp_Up_Max[1] < level)
            G.Swp_Up_Max = {static_cast<float>(e), level};
        if (G.Swp_Up_Min[1] > level)
            G.Swp_Up_Min = {static_cast<float>(e), level};
        if (G.Run_Up_Max < level) {
            G.Run_Up_Max = level;
            screen.SweepMaxHold(true);
        }
        if (redraw == Redraw::Plot) {
            screen.CWGraph3->Refresh();  // the plot drawn again into its buffer
        } else if (redraw == Redraw::Screen) {
            const QPixmap shot = screen.CWGraph3->grab();  // and the widget painted
            benchmark::DoNotOptimize(shot.cacheKey());
        }
        state.PauseTiming();
        trace.PlotXvsY(x, y);
        state.ResumeTiming();
    }
    state.counters["trace_points"] = kTracePoints;
    forms::unloadAll();
}

} // namespace

BENCHMARK_CAPTURE(BM_SweepPoint, store_and_markers, Redraw::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SweepPoint, with_plot_redraw_1000_points, Redraw::Plot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SweepPoint, with_widget_grab_1000_points, Redraw::Screen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
