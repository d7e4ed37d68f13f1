// The measurement loop's own cost per step, as a whole process at the wire's pace. The program
// starts as it does for real (main window, configuration, band query, the main field screen's
// activation) with its instrument port on a pseudo-terminal served by rfunit-sim, a program of
// its own, answering with a noisy level. Three screens (offscreen): the analyzer in frequency
// mode (every IM order of the band in one command, a log row for each) and in time mode (one IM
// order: a 9-byte command and its 16-byte reply, one row), each step with the read-outs and the
// result labels written; and the main field screen, whose steps pause 300 ms each. RF goes on with the screen's RF button and the loop runs at its own
// pace for a minute.
//
// Counted: the CPU time (user + system, every thread) of this whole process over the measured
// span, divided by the steps done in it; and its resident memory at the span's end and how much
// it grew over the span, the log rows written meanwhile included (per row written). At 115200 baud the exchange alone takes 2.2 ms on the
// wire; the goal is a loop that costs under 5 % of that (0.11 ms per step), and a field-screen
// step under 1 ms. `replyDelay_ms` is how late the unit answers: 0 = as fast as the
// pseudo-terminal carries the bytes, 2 = about the wire time.
//
// Also: the remote client's GET LOG of a million rows during a run (frequency mode, 2 ms reply
// delay): how long its first byte takes, how long the whole reply takes, the longest time the
// loop went without a step meanwhile, and how far the process's peak memory rose during the
// transfer; and the memory a million log rows take.
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "engine/ImFreq.h"
#include "engine/LogRows.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double kWireMs = 2.2;   // 9 + 16 bytes, 10 bits each, at 115200 baud
constexpr int kSettleMs = 2000;   // 1.3 s of carrier settling after the press, and more
constexpr int kWarmUpMs = 1000;   // after that, before counting
// The counted span; PIM_BENCH_SPAN_MS shortens it for a quick look.
int measureMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("PIM_BENCH_SPAN_MS", &ok);
    return ok && ms > 0 ? ms : 60000;
}
constexpr qsizetype kLogRows = 1000000;

// TimeModeUndrawn: time mode with its graphs hidden, so not drawn: the pace to compare with.
enum Screen { FrequencyMode = 0, TimeMode = 1, FieldScreen = 2, TimeModeUndrawn = 3 };

// The process's peak resident memory so far, in MB.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The process's resident memory now (its pages in RAM), bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The process's CPU time so far, seconds. `run` is the scheduler's own count of the time its
// threads ran (exact); `system` is the part the kernel's clock ticks caught in system calls (a
// sample: rough over a few seconds of a mostly sleeping process).
struct Cpu {
    double run = 0, system = 0;
};

Cpu cpuSeconds()
{
    Cpu c;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            c.run += QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 0, 0).toDouble() / 1e9;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    c.system = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
    return c;
}

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// rfunit-sim on a pseudo-terminal with a noisy level, answering `replyDelayMs` after each command
// (instant otherwise, not at the line's pace); the program's COM1 is mapped to it and its remote
// server listens on `remotePort`.
bool startUnit(QProcess& sim, const QString& programDir, int replyDelayMs, quint16 remotePort)
{
    sim.start(QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim",
              {"--band", "0", "--pim-dbm", "-110", "--noise", "3", "--pace", "instant",
               "--delay-ms", QString::number(replyDelayMs)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return false;
    const QRegularExpressionMatch m =
        QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
    if (!m.hasMatch())
        return false;
    // The ports in PIM.ini; the remote port in the program's own INI file, named as the program.
    QFile ports(programDir + "/PIM.ini");
    QFile own(programDir + "/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini");
    if (!ports.open(QIODevice::WriteOnly) || !own.open(QIODevice::WriteOnly))
        return false;
    ports.write(("[Ports]\r\nCOM1=" + m.captured(1) + "\r\n").toLatin1());
    own.write(QString("[Remote]\r\nPort=%1\r\n").arg(remotePort).toLatin1());
    return true;
}

// The program against rfunit-sim, started in a folder of its own, up to the main field screen.
class Program {
public:
    Program(int replyDelayMs)
    {
        const QString program = m_dir.path() + "/program";
        QDir().mkpath(program);
        paths::setProgramDir(program);
        paths::setDocumentsDir(m_dir.path() + "/documents");
        QFile::copy(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg", program + "/KTRN.CFG");
        dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
        appexit::setHook([](int) {});
        clk::setReal();
        // One port for the whole process: the program's server, made at its first start, keeps
        // listening where it began (the program starts once a process; this benchmark, once a case).
        static const quint16 port = freeTcpPort();
        remotePort = port;
        if (!startUnit(m_sim, program, replyDelayMs, remotePort))
            return;
        resetProgramState();
        installFormHooks();
        frmMDI::Start();
        clk::waitWithEvents(3000);
        started = true;
    }
    ~Program()
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sim.kill();
        m_sim.waitForFinished(3000);
        dialogs::clearResponder();
        appexit::setHook(nullptr);
    }

    // The analyzer screen in frequency or time mode, one IM order (3 at 2050 MHz) of carriers
    // 2110 / 2170 MHz.
    static frmMain* showAnalyzer(int mode)
    {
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
            analyzer->CWbtnmode(i).setValue(i == mode);
        return analyzer;
    }

    // RF on or off as the screen's RF press asks for it: the analyzer screen's switch, or the
    // main field screen's RF state, which the run's owner holds.
    static std::function<void(bool)> rfSwitch(int screen)
    {
        if (screen == FieldScreen)
            return [](bool on) {
                if (on)
                    run::owner().start(forms::get<frmMain>()->runKind(), run::Who::FieldTouch);
                else
                    run::owner().stop(run::Why::FieldTouch);
            };
        frmMain* analyzer = showAnalyzer(screen == TimeModeUndrawn ? TimeMode : screen);
        if (screen == TimeModeUndrawn)
            for (CWGraph* g : {analyzer->CWGraph2, analyzer->CWGraph7})
                g->hide();
        return [analyzer](bool on) { analyzer->CWbtngen->setValue(on); };
    }

    bool started = false;
    quint16 remotePort = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
};

void BM_MeasureLoop(benchmark::State& state)
{
    const int screen = static_cast<int>(state.range(0));
    Program program(static_cast<int>(state.range(1)));
    if (!program.started) {
        state.SkipWithError("rfunit-sim did not start");
        return;
    }
    const std::function<void(bool)> rf = Program::rfSwitch(screen);

    Cpu cpu;
    double wall = 0, resident0 = 0, resident = 0;
    qsizetype steps = 0, rows = 0;
    int rowsPerStep = 1;
    for (auto _ : state) {
        Cpu cpu0;
        qsizetype rows0 = 0;
        QElapsedTimer span;
        QTimer::singleShot(kSettleMs + kWarmUpMs, [&] {
            rows0 = G.Log_Rows->size();
            resident0 = residentBytes();
            cpu0 = cpuSeconds();
            span.start();
        });
        QTimer::singleShot(kSettleMs + kWarmUpMs + measureMs(), [&] {
            const Cpu now = cpuSeconds();
            cpu = {now.run - cpu0.run, now.system - cpu0.system};
            resident = residentBytes();
            rows = G.Log_Rows->size() - rows0;
            wall = static_cast<double>(span.nsecsElapsed()) / 1e9;
            // A frequency-mode step writes a row for every IM order the band has; the other
            // two screens write one row a step.
            if (screen == FrequencyMode)
                rowsPerStep = std::max(1, static_cast<int>(G.Im_Freq[0]));
            steps = (G.Log_Rows->size() - rows0) / rowsPerStep;
            rf(false);
        });
        rf(true);
        // The run goes on from the event loop until its task has ended.
        while (run::owner().rfTaskOn())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(wall);
    }
    if (steps <= 0) {
        state.SkipWithError("no steps");
        return;
    }
    const double msPerStep = cpu.run * 1000.0 / static_cast<double>(steps);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["rows_per_step"] = rowsPerStep;
    state.counters["steps_per_s"] = static_cast<double>(steps) / wall;
    state.counters["cpu_ms_per_step"] = msPerStep;
    // Of it, in the system (sampled): the exchange's writes, waits and reads on the port, the
    // event loop's polls.
    state.counters["sys_ms_per_step"] = cpu.system * 1000.0 / static_cast<double>(steps);
    state.counters["cpu_pct_of_wire"] = 100.0 * msPerStep / kWireMs;
    state.counters["resident_end_MB"] = resident / (1024.0 * 1024.0);
    state.counters["resident_growth_MB"] = (resident - resident0) / (1024.0 * 1024.0);
    state.counters["rows_written"] = static_cast<double>(rows);
    state.counters["resident_B_per_row"] = rows > 0 ? (resident - resident0) / static_cast<double>(rows) : 0.0;
}

// The time of day of a log row, in ms ("yyyy-mm-dd,hh:mm:ss.mmm,...").
qint64 rowMs(const QString& row)
{
    return QTime::fromString(row.section(QLatin1Char(','), 1, 1), "hh:mm:ss.zzz").msecsSinceStartOfDay();
}

// The remote client, on a thread of its own: connects, starts the run, asks for the log once
// the rows are there, and ends the run.
struct LogClient {
    std::atomic<bool> rfOn{false}, rowsReady{false}, done{false};
    qint64 sentNs = 0, firstByteNs = 0, lastByteNs = 0;
    qint64 sentTod = 0, lastTod = 0;  // the same two moments as times of day (ms), as rows carry
    qint64 bytes = 0;
    bool ok = false;
    QElapsedTimer clock;  // shared with the main thread: started before the thread

    void run(quint16 port)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(5000) && readLines(s, 2, 5000) && command(s, "SET RF ON\r\n", 30000)) {
            rfOn = true;
            while (!rowsReady)
                QThread::msleep(10);
            sentNs = clock.nsecsElapsed();
            sentTod = QTime::currentTime().msecsSinceStartOfDay();
            s.write("GET LOG LOW\r\n");
            s.flush();
            QByteArray tail;
            while (!tail.endsWith("End of Data\r\n") && s.waitForReadyRead(30000)) {
                const QByteArray got = s.readAll();
                if (firstByteNs == 0)
                    firstByteNs = clock.nsecsElapsed();
                lastByteNs = clock.nsecsElapsed();
                bytes += got.size();
                tail = (tail + got).right(32);
            }
            ok = tail.endsWith("End of Data\r\n");
            lastTod = QTime::currentTime().msecsSinceStartOfDay();
            command(s, "SET RF OFF\r\n", 10000);
        }
        done = true;
    }
    static bool readLines(QTcpSocket& s, int n, int ms)
    {
        QByteArray in;
        while (in.count('\n') < n && s.waitForReadyRead(ms))
            in += s.readAll();
        return in.count('\n') >= n;
    }
    static bool command(QTcpSocket& s, const QByteArray& line, int ms)
    {
        s.write(line);
        s.flush();
        return readLines(s, 1, ms);
    }
};

void BM_GetLogDuringRun(benchmark::State& state)
{
    Program program(2);
    if (!program.started) {
        state.SkipWithError("rfunit-sim did not start");
        return;
    }
    Program::showAnalyzer(FrequencyMode);
    double firstByteMs = 0, transferMs = 0, stallMs = 0, mb = 0, peakRise = 0;
    for (auto _ : state) {
        LogClient client;
        client.clock.start();
        std::thread thread([&] { client.run(program.remotePort); });
        qsizetype filledTo = 0;
        double peakBefore = 0;
        // Inside the run: a million rows as a long run leaves them, then the client asks.
        PTimer fill;
        fill.setInterval(100);
        fill.onTimer = [&] {
            if (!client.rfOn || client.rowsReady || !G.Log_Rows)
                return;
            clk::waitWithEvents(kSettleMs);
            const engine::LogRows::Captions c = {"2110.0", "2170.0", "43.0", "43.0"};
            const QDateTime at = clk::Now();
            while (G.Log_Rows->size() < kLogRows)
                G.Log_Rows->append(at, c, 3, "2050.0", "-110.00", 43.0f);
            filledTo = G.Log_Rows->size();
            peakBefore = peakMb();
            client.rowsReady = true;
        };
        while (!client.done)
            clk::waitWithEvents(50);
        thread.join();
        fill.setEnabled(false);
        if (!client.ok) {
            state.SkipWithError("no whole GET LOG reply");
            return;
        }
        // The longest gap between two steps while the reply went out (each step's row carries
        // its time), the step before the command and the one after the last byte included.
        qint64 prev = -1, longest = 0;
        for (qsizetype i = filledTo; i < G.Log_Rows->size(); ++i) {
            const qint64 t = rowMs(G.Log_Rows->row(i));
            if (prev >= 0 && t >= client.sentTod && prev <= client.lastTod)
                longest = std::max(longest, t - prev);
            prev = t;
        }
        firstByteMs = double(client.firstByteNs - client.sentNs) / 1e6;
        transferMs = double(client.lastByteNs - client.sentNs) / 1e6;
        stallMs = double(longest);
        mb = double(client.bytes) / 1e6;
        peakRise = peakMb() - peakBefore;
        state.SetIterationTime(transferMs / 1000.0);
    }
    state.counters["rows"] = double(kLogRows);
    state.counters["reply_MB"] = mb;
    state.counters["first_byte_ms"] = firstByteMs;
    state.counters["transfer_ms"] = transferMs;
    state.counters["longest_step_gap_ms"] = stallMs;
    state.counters["peak_rise_MB"] = peakRise;  // the process's peak memory, over the rows' own
}

// A million rows as a day-long run writes them: four orders a step, carrier read-outs moving by
// a tenth now and then.
void BM_LogRowsMemory(benchmark::State& state)
{
    const QString freqs[] = {"2050.0", "1990.0", "1930.0", "1870.25"};
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;  // arena and mapped blocks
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
            static_cast<double>((mallinfo2().uordblks + mallinfo2().hblkhd) - before) / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(BM_MeasureLoop)->ArgNames({"screen", "replyDelay_ms"})
    ->Args({TimeMode, 0})->Args({FrequencyMode, 2})->Args({TimeMode, 2})->Args({TimeModeUndrawn, 2})
    ->Args({FieldScreen, 2})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GetLogDuringRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
