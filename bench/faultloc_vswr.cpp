// The VSWR line monitor's redraw of one point of a 602-point sweep: SetGraph (return loss and
// VSWR of the point, both traces handed whole to the graph) and the graph's paint offscreen at
// the screen's size, the graph view in front. The traces hold a line at -21 dB with two
// reflections; each round measures the next point.
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/ProgramState.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/Paths.h"
#include "platform/ui/controls/CWGraph.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_VswrSetGraphAndPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    resetProgramState();
    installFormHooks();
    paths::setProgramDir(dir.path());
    frmPFD_VSWR* v = forms::get<frmPFD_VSWR>();
    v->show();
    v->CWbtnmode(1).setValue(true);

    VswrMeasurement& m = v->measurement;
    const int n = 601;
    m.Point_Count = n;
    m.Rl_Trace.assign(n + 2, 0.0f);
    m.Vswr_Trace.assign(n + 2, 0.0f);
    const float start = static_cast<float>(v->CWFreq1(0).Value());
    // Point 0 of run 0 fills the traces; then the whole sweep once, so every point is drawn.
    for (int k = 0; k <= n; ++k)
        v->SetGraph(k == 252 || k == 400 ? 0.45f : 0.18f, start + 0.1f * k, 0, k);
    v->CWGraph0->Refresh();
    v->CWGraph0->grab();

    int k = 1;
    for (auto _ : state) {
        v->SetGraph(k % 97 == 0 ? 0.45f : 0.18f, start + 0.1f * k, 1, k);
        v->CWGraph0->Refresh();
        const QPixmap painted = v->CWGraph0->grab();
        benchmark::DoNotOptimize(painted);
        k = k % n + 1;
    }
    state.counters["points"] = double(v->CWGraph0->Plots(1).PointCount());
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetProgramState();
}

} // namespace

BENCHMARK(BM_VswrSetGraphAndPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
