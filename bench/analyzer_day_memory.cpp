// Memory of a day-long run in time mode, on the virtual clock. The program starts as it does for
// real with its instrument port on the simulated unit (in memory); the analyzer screen is shown
// (offscreen) in time mode measuring IM 3, 5 and 7 of carriers 2110 / 2170 MHz, and RF goes on
// with its RF button for `hours` of program time. The unit answers `replyDelay_ms` late, so the
// run takes that many steps (2 ms: about the wire time; a slower unit makes the day cheaper to
// run and changes only the step count).
//
// Counted: the heap in use (malloc's arena and the blocks it maps on their own) after the first
// minute and at the end, each less what the run's log rows hold (the remote client's record of
// the run, which stays). Goal: at most 32 MB more after the day than after the first minute.
#include "BenchSupport.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "engine/LogRows.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

double heapMB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double rowsMB()
{
    std::size_t bytes = 0;
    for (const auto& rows : {G.Log_Rows, G.Log_Rows2})
        if (rows)
            bytes += rows->memoryBytes();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

qsizetype rowCount() { return G.Log_Rows ? G.Log_Rows->size() : 0; }

void BM_DayInTimeMode(benchmark::State& state)
{
    const auto replyDelayMs = static_cast<int>(state.range(0));
    const auto hours = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    const QString program = dir.path() + "/program";
    QDir().mkpath(program);
    paths::setProgramDir(program);
    paths::setDocumentsDir(dir.path() + "/documents");
    // Carriers 2110 and 2170 MHz: IM 3, 5 and 7 lie in the receive band.
    QFile cfg(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg");
    cfg.open(QIODevice::ReadOnly);
    QByteArray text = cfg.readAll();
    text.replace("Current Carrier1 Frequency :  2140.5", "Current Carrier1 Frequency :  2110");
    text.replace("Current Carrier2 Frequency :  2165", "Current Carrier2 Frequency :  2170");
    QFile out(program + "/KTRN.CFG");
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    appexit::setHook([](int) {});
    clk::setVirtual(QDateTime(QDate(2026, 3, 14), QTime(8, 0, 0)));

    RfUnitSim unit;
    unit.setBandCode(0);
    unit.setReplyDelayMs(replyDelayMs);
    SimPort port(unit);
    resetProgramState();
    installFormHooks();
    seriallink::setPort(&port);
    frmMDI::Start();
    clk::advance(3000);
    forms::get<frmMainTop>()->CWbtnselect(1).setValue(true);  // ANALYZER
    clk::advance(1000);
    frmMain* analyzer = forms::get<frmMain>();
    analyzer->CWbtnmode(1).setValue(true);

    double firstMinute = 0, atEnd = 0, rowsAtEnd = 0;
    qsizetype rows = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer real;
        real.start();
        PTimer minute, end;
        minute.setInterval(60 * 1000);
        minute.onTimer = [&] {
            minute.setEnabled(false);
            firstMinute = heapMB() - rowsMB();
        };
        end.setInterval(hours * 3600 * 1000);
        end.onTimer = [&] {
            end.setEnabled(false);
            rowsAtEnd = rowsMB();
            atEnd = heapMB() - rowsAtEnd;
            rows = rowCount();
            analyzer->CWbtngen->setValue(false);
        };
        minute.setEnabled(true);
        end.setEnabled(true);
        analyzer->CWbtngen->setValue(true);
        realSeconds = static_cast<double>(real.nsecsElapsed()) / 1e9;
        state.SetIterationTime(realSeconds);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_MB"] = rowsAtEnd;
    state.counters["beyond_rows_1min_MB"] = firstMinute;
    state.counters["beyond_rows_end_MB"] = atEnd;
    state.counters["growth_MB"] = atEnd - firstMinute;
    state.counters["trace_points"] = analyzer->CWGraph2->Plots(1).PointCount();

    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seriallink::setPort(nullptr);
    resetProgramState();
    dialogs::clearResponder();
    appexit::setHook(nullptr);
    clk::setReal();
}

} // namespace

BENCHMARK(BM_DayInTimeMode)
    ->ArgNames({"replyDelay_ms", "hours"})
    ->Args({20, 24})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
