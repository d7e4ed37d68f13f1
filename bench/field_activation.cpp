// One activation of the main field screen against the simulated unit on the in-memory port, on
// the real clock: band query, identity, band select and the idle state. The activation's own
// waits add up to 0.9 s (0.3 s between the two band queries and after each HPA-off frame); the
// counter `overWaits_ms` is the program's time beyond them.
#include "BenchSupport.h"
#include "InProcessProgram.h"
#include "screens/ui/frmMainTop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double kOwnWaitsMs = 900.0;

void BM_FieldActivation(benchmark::State& state)
{
    inprocess::Program program;
    program.start();
    RfUnitSim& unit = program.unit;
    frmMainTop* field = forms::get<frmMainTop>();

    double totalMs = 0;
    for (auto _ : state) {
        field->Timer_rssi->setEnabled(false);
        unit.clearLog();
        QElapsedTimer t;
        t.start();
        // The activation is a task of the screen's: it has ended once both idle levels have had
        // their replies.
        field->Form_Activate();
        while ((unit.countOf(0x03) < 2 || !inprocess::linkIdle()) && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        if (unit.countOf(0x03) != 2)
            state.SkipWithError("the idle state was not reached");
    }
    state.counters["overWaits_ms"] =
        totalMs / static_cast<double>(state.iterations()) - kOwnWaitsMs;
}

} // namespace

BENCHMARK(BM_FieldActivation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
