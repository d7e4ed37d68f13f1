// Start-up of the program to its main field screen, on the real clock: the main window's load
// (configuration, band query, equipment manager) and the field screen's first activation (band
// query, idle state). The waits the start-up itself makes add up to 1.2 s (two band queries with
// 0.3 s between their two frames, and 0.3 s after each HPA-off frame of the idle state); the
// counter `overWaits_ms` is the time beyond them.
//
// BM_StartupToFieldScreen: in this process, against the simulated unit on the in-memory port
// (the forms built anew each time; the font database and the libraries are loaded already).
// BM_ProcessStartupToFieldScreen: the whole program from its exec, offscreen, against rfunit-sim
// on a pseudo-terminal, until the unit takes the start-up's last frame (the second carrier's idle
// level), as the unit's frame log times it. Its counters are medians over the runs:
// `firstFrame_ms` (exec to the first frame), `overWaits_ms`, and `cpu_ms`, the processor time the
// program used until then.
#include "BenchSupport.h"
#include "InProcessProgram.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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
    inprocess::Program program;
    RfUnitSim& unit = program.unit;
    double totalMs = 0;
    for (auto _ : state) {
        G = {};
        seriallink::setPort(&program.port);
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
        inprocess::Program::unload();
        state.ResumeTiming();
    }
    state.counters["overWaits_ms"] = totalMs / static_cast<double>(state.iterations()) - kOwnWaitsMs;
}

// The steady clock in ms, the clock of the unit's frame log.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Processor time of every thread of process `pid` so far, ms (0 when it cannot be read).
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QString tasks = QString("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + "/" + t + "/schedstat");
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One start of the program from its exec: false when the unit or the program did not start or the
// last start-up frame did not come within a minute.
struct ProcessStart {
    double firstFrameMs = 0;
    double lastFrameMs = 0;
    double cpuMs = 0;
};

bool startProgramOnce(ProcessStart& out)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.start(QStringLiteral(PIM_BINARY_DIR "/sim/rfunit-sim"), {"--log"});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return false;
    const auto pty = QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
    if (!pty.hasMatch())
        return false;
    if (!programfolder::prepare(dir.path(), pty.captured(1), programfolder::freePort()))
        return false;

    QProcess pim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
    pim.setProcessEnvironment(env);
    pim.setWorkingDirectory(dir.path());
    const qint64 execAt = steadyMs();
    pim.start(QStringLiteral(PIM_BINARY_DIR "/src/app/PIM"), {"--program-dir", dir.path()});
    if (!pim.waitForStarted(5000))
        return false;

    // The unit's frame log: "<steady ms> RX AA LEN MODE CMD INDEX ...", one line per frame.
    sim.setReadChannel(QProcess::StandardError);
    bool first = true, done = false;
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 60000) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(1000))
            continue;
        while (!done && sim.canReadLine()) {
            const QList<QByteArray> f = sim.readLine().trimmed().split(' ');
            if (f.value(1) != "RX")
                continue;
            const double at = static_cast<double>(f.value(0).toLongLong() - execAt);
            if (first)
                out.firstFrameMs = at;
            first = false;
            // The second carrier's idle level (command 0x03, index 2) ends the start-up.
            if (f.value(5) == "03" && f.value(6) == "02") {
                out.lastFrameMs = at;
                out.cpuMs = cpuMs(pim.processId());
                done = true;
            }
        }
    }
    pim.kill();
    pim.waitForFinished(5000);
    sim.kill();
    sim.waitForFinished(5000);
    return done;
}

void BM_ProcessStartupToFieldScreen(benchmark::State& state)
{
    std::vector<double> first, over, cpu;
    for (auto _ : state) {
        ProcessStart run;
        if (!startProgramOnce(run)) {
            state.SkipWithError("the program did not reach its main field screen");
            break;
        }
        state.SetIterationTime(run.lastFrameMs / 1000.0);
        first.push_back(run.firstFrameMs);
        over.push_back(run.lastFrameMs - kOwnWaitsMs);
        cpu.push_back(run.cpuMs);
    }
    state.counters["firstFrame_ms"] = median(first);
    state.counters["overWaits_ms"] = median(over);
    state.counters["cpu_ms"] = median(cpu);
}

} // namespace

BENCHMARK(BM_StartupToFieldScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProcessStartupToFieldScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
