// A remote client's lines while the unit takes a second to reply: PIM started offscreen against
// rfunit-sim on a pseudo-terminal, the client on the remote port; once the program has started,
// the unit answers a second late (its setting delay-ms 1000). Each
// benchmark puts the program in one state (the idle main field screen, whose RSSI read talks to
// the unit every second; a time run, a frequency run, a continuous sweep on the analyzer screen,
// started by the client's SET RF ON), then:
// - sends *IDN? at staggered moments (one every 0.37 s) and counts how long each reply takes:
//   the median and the longest, in milliseconds;
// - sends twelve lines in one write (ten GETs, GET ERR, *IDN?) and counts how long until all
//   twelve replies are in, and how many frames the unit received meanwhile (0: within the
//   exchange under way).
// The goal: every line answered within 0.3 s, twelve lines within one exchange.
#include "BenchSupport.h"
#include "RunningProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

struct Program : RunningProgram {
    // The start-up talks to the unit at the line's pace; then the unit slows down.
    Program() : RunningProgram({"--log", "--noise", "3"}, 60000)
    {
        sim.write("delay-ms 1000\n");
        QThread::msleep(3000);
    }

    int framesSeen = 0;  // frames the unit printed (--log), read off its standard error

    // The frames the unit has received so far: a line each on its standard error (--log).
    int frames()
    {
        sim.setReadChannel(QProcess::StandardError);
        sim.waitForReadyRead(0);
        while (sim.canReadLine())
            if (sim.readLine().contains(" RX "))
                ++framesSeen;
        sim.setReadChannel(QProcess::StandardOutput);
        return framesSeen;
    }
};

Program& program()
{
    static Program p;
    return p;
}

// The program in the benchmark's state: 0 the idle main field screen, 1 a time run, 2 a
// frequency run, 3 a continuous sweep. Empty, or the line that did not get its "1".
QByteArray enter(Program& p, int what)
{
    QList<QByteArray> lines;
    if (what == 0)
        lines = {"SET SCREEN 0"};
    else if (what == 3)
        lines = {"SET SCREEN 1", "SET MODE 2", "SET SWP CON", "SET STM CON", "SET RF ON"};
    else
        lines = {"SET SCREEN 1", what == 1 ? "SET MODE 1" : "SET MODE 0", "SET RF ON"};
    for (const QByteArray& line : lines) {
        QByteArray a;
        if (!p.ask(line + "\r\n", 1, 120000, &a) || a != "1\r\n")
            return line + " answered " + a.trimmed();
    }
    QThread::msleep(3000);
    return {};
}

void leave(Program& p, int what)
{
    if (what != 0)
        p.ask("SET RF OFF\r\n", 1, 120000);
    QThread::msleep(1000);
    p.client.readAll();
}

void BM_LinesWithTheUnitASecondAReply(benchmark::State& state)
{
    Program& p = program();
    const int what = static_cast<int>(state.range(0));
    const QByteArray refused = p.ready ? enter(p, what) : QByteArray("the program did not start");
    if (!refused.isEmpty()) {
        state.SkipWithError(refused.constData());
        return;
    }
    std::vector<double> ms;
    double twelveMs = 0;
    int twelveFrames = 0;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(370);
            QElapsedTimer t;
            t.start();
            if (!p.ask("*IDN?\r\n", 1, 20000)) {
                state.SkipWithError("no reply");
                return;
            }
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        QThread::msleep(370);
        const int before = p.frames();
        QElapsedTimer t;
        t.start();
        const QByteArray twelve = "GET RF\r\nGET F1\r\nGET F2\r\nGET L1\r\nGET L2\r\nGET MODE\r\nGET SCREEN\r\n"
                                  "GET BW\r\nGET STATUS\r\nGET ALC\r\nGET ERR\r\n*IDN?\r\n";
        if (!p.ask(twelve, 12, 60000)) {
            state.SkipWithError("the twelve lines were not all answered");
            return;
        }
        twelveMs = double(t.nsecsElapsed()) / 1e6;
        twelveFrames = p.frames() - before;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["idn_median_ms"] = ms[ms.size() / 2];
    state.counters["idn_max_ms"] = ms.back();
    state.counters["twelve_ms"] = twelveMs;
    state.counters["twelve_frames"] = twelveFrames;
    leave(p, what);
}
BENCHMARK(BM_LinesWithTheUnitASecondAReply)
    ->ArgName("state")->Arg(0)->Arg(1)->Arg(2)->Arg(3)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
