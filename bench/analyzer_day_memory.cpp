// Memory of a day-long run on the virtual clock, in frequency mode and in time mode. The program
// starts as it does for real with its instrument port on the simulated unit (in memory); the
// analyzer screen is shown (offscreen) measuring IM 3, 5 and 7 of carriers 2110 / 2170 MHz (all
// three orders in one command, three log rows a step), and RF goes on with its RF button for
// `minutes` of program time: every step with its exchange, its log rows, its trace points or
// markers, its frames in the frame log, and the graph drawn at its display rate.
//
// The unit answers `replyDelay_ms` late, so the day takes that many steps. 200 ms: about 4 steps
// a second, each one drawing the graph, a day in a few minutes. PIM_BENCH_REPLY_MS=20 runs the
// day at about 45 steps a second (the graph then draws 25 times a second, every second step):
// about 40 minutes, most of it drawing the graph. A slower unit changes only the step count.
//
// Counted: the heap in use (malloc's arena and the blocks it maps on their own) and the resident
// memory of the process, after the first minute and at the end, the run's log rows included (the
// remote client's record of the run, which stays until the next RF on); and what the log rows
// hold in memory at the end. Goal: resident memory at most 32 MB more after the day than after
// the first minute. The simulated unit keeps only its last frames: its record is no part of the
// program. Each hour of program time writes a line to stderr (resident, heap, rows, real time).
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

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

double heapMB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Resident memory of the process (its pages in RAM), MB.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double rowsMB()
{
    std::size_t bytes = 0;
    for (const auto& rows : {G.Log_Rows, G.Log_Rows2})
        if (rows)
            bytes += rows->memoryBytes();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The unit's reply delay; PIM_BENCH_REPLY_MS sets another (20: a step about every 22 ms).
int replyDelay(int registered)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("PIM_BENCH_REPLY_MS", &ok);
    return ok && ms >= 0 ? ms : registered;
}

qsizetype rowCount() { return G.Log_Rows ? G.Log_Rows->size() : 0; }

// The analyzer screen's modes the day runs in (its mode buttons).
enum Mode { FrequencyMode = 0, TimeMode = 1 };

void BM_Day(benchmark::State& state)
{
    const int replyDelayMs = replyDelay(static_cast<int>(state.range(0)));
    const auto minutes = static_cast<int>(state.range(1));
    const auto mode = static_cast<int>(state.range(2));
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
    // The simulated unit's own record of the frames it took is no part of the program: kept short.
    unit.setLogCapacity(1000);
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
    analyzer->CWbtnmode(mode).setValue(true);

    double firstMinute = 0, atEnd = 0, rowsAtEnd = 0, residentFirstMinute = 0, residentAtEnd = 0;
    qsizetype rows = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer real;
        real.start();
        PTimer minute, end;
        minute.setInterval(60 * 1000);
        minute.onTimer = [&] {
            minute.setEnabled(false);
            firstMinute = heapMB();
            residentFirstMinute = residentMB();
        };
        end.setInterval(minutes * 60 * 1000);
        end.onTimer = [&] {
            end.setEnabled(false);
            rowsAtEnd = rowsMB();
            atEnd = heapMB();
            residentAtEnd = residentMB();
            rows = rowCount();
            analyzer->CWbtngen->setValue(false);
        };
        // Each hour of program time: resident memory, the heap, the rows and the real time so far.
        PTimer hour;
        hour.setInterval(3600 * 1000);
        int hoursDone = 0;
        hour.onTimer = [&] {
            std::fprintf(stderr, "hour %d: resident %.1f MB, heap %.1f MB, rows %lld (%.1f MB in memory), %.0f s real\n",
                         ++hoursDone, residentMB(), heapMB(), static_cast<long long>(rowCount()),
                         rowsMB(), static_cast<double>(real.nsecsElapsed()) / 1e9);
        };
        hour.setEnabled(true);
        minute.setEnabled(true);
        end.setEnabled(true);
        analyzer->CWbtngen->setValue(true);
        realSeconds = static_cast<double>(real.nsecsElapsed()) / 1e9;
        state.SetIterationTime(realSeconds);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_in_memory_MB"] = rowsAtEnd;
    state.counters["heap_1min_MB"] = firstMinute;
    state.counters["heap_end_MB"] = atEnd;
    state.counters["resident_1min_MB"] = residentFirstMinute;
    state.counters["resident_end_MB"] = residentAtEnd;
    state.counters["resident_growth_MB"] = residentAtEnd - residentFirstMinute;
    state.counters["trace_points"] = analyzer->CWGraph2->Plots(1).PointCount();
    state.counters["redraws"] = analyzer->CWGraph2->redrawCount();

    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seriallink::setPort(nullptr);
    resetProgramState();
    dialogs::clearResponder();
    appexit::setHook(nullptr);
    clk::setReal();
}

} // namespace

BENCHMARK(BM_Day)
    ->ArgNames({"replyDelay_ms", "minutes", "mode"})
    ->Args({200, 24 * 60, FrequencyMode})
    ->Args({200, 24 * 60, TimeMode})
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
