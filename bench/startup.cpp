// Start-up of the program to its main field screen against the simulated unit on the
// in-memory port, on the real clock: the main window's load (configuration, band query,
// equipment manager) and the field screen's first activation (band query, idle state).
// The waits the start-up itself makes add up to 1.2 s (two band queries with 0.3 s between
// their two frames, and 0.3 s after each HPA-off frame of the idle state); the counter
// `overWaits_ms` is the time beyond them.
#include "BenchSupport.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/util/AppExit.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "core/ui/frmMDI.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kOwnWaitsMs = 1200.0;

// True once the unit has the second carrier's idle level: the activation is complete.
bool idleReached(const RfUnitSim& unit)
{
    const auto log = unit.log();
    return !log.empty() && log.back().bytes.size() > 4 && log.back().bytes[3] == 0x03 &&
           log.back().bytes[4] == 2;
}

void BM_StartupToFieldScreen(benchmark::State& state)
{
    QTemporaryDir dir;
    paths::setProgramDir(dir.path() + "/program");
    paths::setDocumentsDir(dir.path() + "/documents");
    QDir().mkpath(dir.path() + "/program");
    QFile::copy(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg",
                dir.path() + "/program/KTRN.CFG");
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    appexit::setHook([](int) {});
    clk::setReal();
    installFormHooks();

    RfUnitSim unit;
    unit.setBandCode(0);
    SimPort port(unit);
    double totalMs = 0;
    for (auto _ : state) {
        G = {};
        seriallink::setPort(&port);
        unit.clearLog();
        QElapsedTimer t;
        t.start();
        frmMDI::Start();
        while (!idleReached(unit) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        if (!idleReached(unit) || !forms::get<frmMDI>()->windowTitle().endsWith("Field Measurement Mode"))
            state.SkipWithError("the main field screen was not reached");

        state.PauseTiming();
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::setPort(nullptr);
        state.ResumeTiming();
    }
    state.counters["overWaits_ms"] = totalMs / static_cast<double>(state.iterations()) - kOwnWaitsMs;
    dialogs::clearResponder();
    appexit::setHook(nullptr);
}

} // namespace

BENCHMARK(BM_StartupToFieldScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
