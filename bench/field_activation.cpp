// One activation of the main field screen against the simulated unit on the in-memory port, on
// the real clock: band query, identity, band select and the idle state. The activation's own
// waits add up to 0.9 s (0.3 s between the two band queries and after each HPA-off frame); the
// counter `overWaits_ms` is the program's time beyond them.
#include "BenchSupport.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMainTop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr double kOwnWaitsMs = 900.0;

void BM_FieldActivation(benchmark::State& state)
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

    RfUnitSim unit;
    unit.setBandCode(0);
    SimPort port(unit);
    G = {};
    installFormHooks();
    seriallink::setPort(&port);
    frmMDI::Start();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frmMainTop* field = forms::get<frmMainTop>();

    double totalMs = 0;
    for (auto _ : state) {
        field->Timer_rssi->setEnabled(false);
        unit.clearLog();
        QElapsedTimer t;
        t.start();
        field->Form_Activate();
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        if (unit.countOf(0x03) != 2)
            state.SkipWithError("the idle state was not reached");
    }
    state.counters["overWaits_ms"] =
        totalMs / static_cast<double>(state.iterations()) - kOwnWaitsMs;

    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seriallink::setPort(nullptr);
    dialogs::clearResponder();
    appexit::setHook(nullptr);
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
