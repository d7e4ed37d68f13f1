// Remote-control GET round trips over loopback to the running program: PIM started offscreen
// against rfunit-sim on a pseudo-terminal, a client that sends one GET and waits for its reply
// line before the next. Counters: the median round trip in microseconds and GETs per second.
// With RF on: the analyzer screen measuring in frequency or time mode (the client's own SET RF ON),
// the unit answering at about the wire's pace (2 ms late).
#include "BenchSupport.h"
#include "RunningProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The program and the unit, started once for all benchmarks.
struct Program : RunningProgram {
    Program() : RunningProgram({"--noise", "3", "--pace", "instant", "--delay-ms", "2"}, 60000) {}

    // One command and its reply line.
    bool roundTrip(const QByteArray& line, QByteArray* answer = nullptr, int ms = 2000)
    {
        return ask(line, 1, ms, answer);
    }
};

Program& program()
{
    static Program p;
    return p;
}

void getRoundTrips(benchmark::State& state, const QByteArray& line)
{
    Program& p = program();
    if (!p.ready) {
        state.SkipWithError("the program did not accept a client");
        return;
    }
    std::vector<double> us;
    QElapsedTimer total;
    total.start();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!p.roundTrip(line)) {
            state.SkipWithError("no reply");
            return;
        }
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["GETs_per_s"] = double(us.size()) / seconds;
}

// The analyzer screen in mode 0 (frequency) or 1 (time) with RF on, while the round trips run.
void BM_RemoteGetBwRfOn(benchmark::State& state)
{
    Program& p = program();
    QByteArray answer;
    if (!p.ready || !p.roundTrip("SET SCREEN 1\r\n") ||
        !p.roundTrip("SET MODE " + QByteArray::number(state.range(0)) + "\r\n") ||
        !p.roundTrip("SET RF ON\r\n", &answer, 30000) || answer != "1\r\n") {
        state.SkipWithError("RF did not go on");
        return;
    }
    QThread::msleep(2000);
    getRoundTrips(state, "GET BW\r\n");
    p.roundTrip("SET RF OFF\r\n", nullptr, 10000);
}

void BM_RemoteGetBw(benchmark::State& state) { getRoundTrips(state, "GET BW\r\n"); }
void BM_RemoteGetStatus(benchmark::State& state) { getRoundTrips(state, "GET STATUS\r\n"); }
BENCHMARK(BM_RemoteGetBw)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteGetStatus)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteGetBwRfOn)->ArgName("mode")->Arg(0)->Arg(1)
    ->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rc = benchsupport::runBenchmarks(argc, argv);
    return rc;
}
