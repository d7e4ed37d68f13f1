// The measurement loop's own cost per step. The program starts as it does for real (main window,
// configuration, band query, the main field screen's activation) with its instrument port on a
// pseudo-terminal served by rfunit-sim, a program of its own; the analyzer screen is shown
// (offscreen) in time mode measuring one IM order, so each step is one 9-byte command and its
// 16-byte reply, with the read-outs, the result labels and a log row written. RF goes on with the
// analyzer screen's RF button and the loop runs at its own pace.
//
// Counted: the CPU time (user + system, every thread) of this whole process over the measured
// span, divided by the steps done in it. At 115200 baud the exchange alone takes 2.2 ms on the
// wire; the goal is a loop that costs under 5 % of that (0.11 ms per step). `replyDelay_ms` is
// how late the unit answers: 0 = as fast as the pseudo-terminal carries the bytes, 2 = about the
// wire time.
//
// Also: the memory a million log rows take (the remote client's log of a day-long run).
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "engine/ImFreq.h"
#include "engine/LogRows.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr double kWireMs = 2.2;  // 9 + 16 bytes, 10 bits each, at 115200 baud
constexpr int kWarmUpMs = 1000;  // after the phase start, before counting
constexpr int kMeasureMs = 10000;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// rfunit-sim on a pseudo-terminal; the program's COM1 is mapped to it.
bool startUnit(QProcess& sim, const QString& programDir, int replyDelayMs)
{
    sim.start(QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim",
              {"--band", "0", "--pim-dbm", "-110", "--delay-ms", QString::number(replyDelayMs)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return false;
    const QRegularExpressionMatch m =
        QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
    if (!m.hasMatch())
        return false;
    QFile ini(programDir + "/PIM.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(("[Ports]\r\nCOM1=" + m.captured(1) + "\r\n").toLatin1());
    return true;
}

void BM_MeasureLoopTimeMode(benchmark::State& state)
{
    const int replyDelayMs = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString program = dir.path() + "/program";
    QDir().mkpath(program);
    paths::setProgramDir(program);
    paths::setDocumentsDir(dir.path() + "/documents");
    QFile::copy(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg", program + "/KTRN.CFG");
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    appexit::setHook([](int) {});
    clk::setReal();

    QProcess sim;
    if (!startUnit(sim, program, replyDelayMs)) {
        state.SkipWithError("rfunit-sim did not start");
        return;
    }
    resetProgramState();
    installFormHooks();
    frmMDI::Start();
    clk::waitWithEvents(3000);

    // The analyzer screen in time mode, one IM order (3 at 2050 MHz) of carriers 2110 / 2170 MHz.
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setValue(2110);
    par->CWeditfreq(2).setValue(2170);
    forms::frmswppara_()->CWeditswpfreq(1).setValue(2110);
    forms::frmswppara_()->CWeditswpfreq(2).setValue(2170);
    G.Cfg_Applying = 0;
    G.Tx_Level = {43.0f, 43.0f};
    par->CWeditpower(1).setValue(43);
    par->CWeditpower(2).setValue(43);
    frmMain* analyzer = forms::get<frmMain>();
    analyzer->Show();
    G.Analyzer_On = 1;
    G.Screen_Mode = 1;
    Calc_IM_Freq(2110.0f, 2170.0f, imfreq::Screen::Analyzer);
    analyzer->Cmbim->AddItem("IM 3");
    analyzer->Cmbim->setListIndex(analyzer->Cmbim->ListCount() - 1);
    for (int i = 0; i <= 2; ++i)
        analyzer->CWbtnmode(i).setValue(i == 1);

    double cpu = 0, wall = 0;
    qsizetype steps = 0;
    for (auto _ : state) {
        double cpu0 = 0;
        qsizetype rows0 = 0;
        QElapsedTimer span;
        // 1.3 s of carrier settling after the press, then the warm-up, then the measured span.
        QTimer::singleShot(2000 + kWarmUpMs, [&] {
            rows0 = G.Log_Rows->size();
            cpu0 = cpuSeconds();
            span.start();
        });
        QTimer::singleShot(2000 + kWarmUpMs + kMeasureMs, [&] {
            cpu = cpuSeconds() - cpu0;
            wall = static_cast<double>(span.nsecsElapsed()) / 1e9;
            steps = G.Log_Rows->size() - rows0;
            analyzer->CWbtngen->setValue(false);
        });
        analyzer->CWbtngen->setValue(true);
        state.SetIterationTime(wall);
    }
    if (steps <= 0) {
        state.SkipWithError("no steps");
    } else {
        const double msPerStep = cpu * 1000.0 / static_cast<double>(steps);
        state.counters["steps"] = static_cast<double>(steps);
        state.counters["steps_per_s"] = static_cast<double>(steps) / wall;
        state.counters["cpu_ms_per_step"] = msPerStep;
        state.counters["wire_ms"] = kWireMs;
        state.counters["cpu_pct_of_wire"] = 100.0 * msPerStep / kWireMs;
    }

    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sim.kill();
    sim.waitForFinished(3000);
    dialogs::clearResponder();
    appexit::setHook(nullptr);
}

// A million rows as a day-long run writes them: four orders a step, carrier read-outs moving by
// a tenth now and then.
void BM_LogRowsMemory(benchmark::State& state)
{
    const QString freqs[] = {"2050.0", "1990.0", "1930.0", "1870.25"};
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto rows = std::make_unique<engine::LogRows>();
        QDateTime at(QDate(2026, 3, 14), QTime(0, 0));
        for (int i = 0; i < 1000000; ++i) {
            if (i % 4 == 0)
                at = at.addMSecs(337);
            const engine::LogRows::Captions c = {"2110.0", "2170.0", i % 7 == 0 ? "43.1" : "43.0",
                                                 i % 5 == 0 ? "42.9" : "43.0"};
            const float level = -150.0f - static_cast<float>(i % 3000) / 100.0f;
            rows->append(at, c, static_cast<short>(3 + 2 * (i % 4)), freqs[i % 4],
                         QString::number(level, 'f', 2), 43.0f);
        }
        state.counters["MB_per_1e6_rows"] =
            static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(BM_MeasureLoopTimeMode)->Arg(0)->Arg(2)->ArgName("replyDelay_ms")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
