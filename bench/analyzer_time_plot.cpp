// One drawing of the analyzer screen's time graphs at a given length of the run. Both receive
// bands' time graphs show four orders ("ALL"); a unit at wire pace gives one point per band
// about every 3 ms, so a run of `points` points has charted that many points into each trace
// (1k: 3 s, within the 60 s axis; 1M: 50 minutes). Each iteration then adds one point to each
// band (Time_Plot_Add, Time_Plot_Add2) and draws both graphs: the model's changes taken over,
// the plot drawn and the repaint. The time counted is the drawing; `add_us` is the adding.
// Counters: `kept` = points a trace holds at the end, `drawn_ms` = the mean drawing.
#include "BenchSupport.h"
#include "InProcessProgram.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double kStep = 0.003;  // s between two points of a band at wire pace

void BM_TimePlotRedraw(benchmark::State& state)
{
    const auto points = static_cast<int>(state.range(0));
    inprocess::Program program;
    program.start();

    frmMain* a = forms::get<frmMain>();
    a->Show();
    G.Dual_Rx = 1;
    G.Time_Axis = 60;
    G.Im_First_Order = 3;
    G.Im_First_Order2 = 3;
    for (VbComboBox* l : {a->Cmbim, a->Cmbim2}) {
        l->Clear();
        l->AddItem("ALL");
        for (int o : {3, 5, 7, 9})
            l->AddItem("IM  " + QString::number(o));
        l->setListIndex(0);
    }
    a->CWbtnmode(1).setValue(true);
    short view = 0;
    a->Graph_Set(view);
    // A level that moves from point to point, as a noisy unit's does.
    auto level = [](int i, int k) { return -120.0f - 5 * k - float((i * 7919) % 23); };
    auto add = [&](int i, double t) {
        for (int k = 0; k < 4; ++k) {
            G.Meas_Val[std::size_t(12 + 2 * k)] = level(i, k);
            G.Meas_Val2[std::size_t(12 + 2 * k)] = level(i, k) - 5;
        }
        a->Time_Plot_Add(0, t);
        a->Time_Plot_Add2(0, t);
    };
    for (CWGraph* g : {a->CWGraph2, a->CWGraph7})
        g->ClearData();
    int i = 0;
    for (; i < points; ++i)
        add(i, i * kStep);
    for (CWGraph* g : {a->CWGraph2, a->CWGraph7})
        g->Refresh();
    QCoreApplication::processEvents();

    double drawnMs = 0, addUs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        add(i, i * kStep);
        ++i;
        const qint64 added = timer.nsecsElapsed();
        a->CWGraph2->Refresh();
        a->CWGraph7->Refresh();
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed() - added) / 1e6;
        drawnMs += ms;
        addUs += double(added) / 1e3;
        state.SetIterationTime(ms / 1000.0);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["drawn_ms"] = drawnMs / n;
    state.counters["add_us"] = addUs / n;
    state.counters["kept"] = a->CWGraph2->Plots(1).PointCount();
}

} // namespace

BENCHMARK(BM_TimePlotRedraw)
    ->ArgName("points")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
