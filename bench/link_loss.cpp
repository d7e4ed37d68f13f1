// The program's CPU while its serial device is gone. PIM is started offscreen against rfunit-sim
// on a pseudo-terminal; a remote client switches RF on (analyzer screen in frequency mode, or
// the main field screen), then the unit ends, so its pty hangs up as a USB serial adapter pulled
// out does: every write and read of the program's port fails from then on. Once the run has
// ended (the client's unrequested "1", or 10 s) the program is left alone.
//
// Counted: the CPU time (user + system) of the PIM process over the span that follows
// (PIM_BENCH_SPAN_MS, 10 s unless told), as a percentage of one core. The goal is an idle
// program: well under 1 %.
#include "BenchSupport.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

int spanMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("PIM_BENCH_SPAN_MS", &ok);
    return ok && ms > 0 ? ms : 10000;
}

// User + system CPU time of a process so far, in seconds (from /proc/<pid>/stat).
double cpuSeconds(qint64 pid)
{
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

struct Program {
    QTemporaryDir dir;
    QProcess sim;
    QProcess pim;
    QTcpSocket client;

    ~Program()
    {
        client.abort();
        for (QProcess* p : {&pim, &sim}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }

    bool start()
    {
        const quint16 port = programfolder::freePort();
        if (!programfolder::startProgramAndUnit(sim, pim, dir.path(), {"--delay-ms", "2"}, port))
            return false;
        QElapsedTimer t;
        t.start();
        programfolder::connectClient(client, port, 60000);
        if (line(5000).isEmpty() || line(5000).isEmpty())
            return false;
        // The start-up ends with the main field screen's activation, which reads the identity.
        while (t.elapsed() < 60000) {
            if (command("*IDN?").contains("S/N:1"))
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    QByteArray line(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!client.canReadLine() && t.elapsed() < ms)
            client.waitForReadyRead(50);
        return client.readLine().trimmed();
    }
    QByteArray command(const QByteArray& text, int ms = 30000)
    {
        client.write(text + "\r\n");
        return line(ms);
    }
};

// range(0): 1 = the analyzer screen, 0 = the main field screen.
void BM_DeviceGoneCpu(benchmark::State& state)
{
    const bool analyzer = state.range(0) == 1;
    for (auto _ : state) {
        Program p;
        if (!p.start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        if ((analyzer && (p.command("SET SCREEN 1") != "1" || p.command("SET MODE 0") != "1")) ||
            p.command("SET RF ON") != "1") {
            state.SkipWithError("RF did not go on");
            return;
        }
        QThread::msleep(2000);
        p.sim.terminate();
        p.sim.waitForFinished(5000);
        const bool ended = p.line(10000) == "1";
        const double c0 = cpuSeconds(p.pim.processId());
        QElapsedTimer t;
        t.start();
        QThread::msleep(static_cast<unsigned long>(spanMs()));
        const double c1 = cpuSeconds(p.pim.processId());
        const double wall = double(t.nsecsElapsed()) / 1e9;
        state.counters["cpu_percent"] = c0 < 0 || c1 < 0 ? -1 : 100.0 * (c1 - c0) / wall;
        state.counters["run_ended"] = ended ? 1 : 0;
    }
}
BENCHMARK(BM_DeviceGoneCpu)->ArgName("analyzer")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
