// Remote-control GET round trips over loopback to the running program: PIM started offscreen
// against rfunit-sim on a pseudo-terminal, a client that sends one GET and waits for its reply
// line before the next. Counters: the median round trip in microseconds and GETs per second.
// With RF on: the analyzer screen measuring in frequency or time mode (the client's own SET RF ON),
// the unit answering at about the wire's pace (2 ms late).
#include "BenchSupport.h"
#include "ProgramFolder.h"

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
struct Program {
    QTemporaryDir dir;
    QProcess sim;
    QProcess pim;
    QTcpSocket client;
    bool ready = false;

    Program()
    {
        sim.start(QStringLiteral(PIM_BINARY_DIR "/sim/rfunit-sim"), {"--noise", "3", "--pace", "instant", "--delay-ms", "2"});
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
            return;
        const auto m = QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
        if (!m.hasMatch())
            return;
        const quint16 port = programfolder::freePort();
        if (!programfolder::prepare(dir.path(), m.captured(1), port))
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", dir.path());
        pim.setProcessEnvironment(env);
        pim.start(QStringLiteral(PIM_BINARY_DIR "/src/app/PIM"), {"--program-dir", dir.path()});
        if (!pim.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            client.connectToHost(QHostAddress::LocalHost, port);
            if (client.waitForConnected(1000)) {
                QByteArray greeting;
                while (greeting.count('\n') < 2 && client.waitForReadyRead(3000))
                    greeting += client.readAll();
                ready = greeting.count('\n') == 2;
                break;
            }
            client.abort();
            QThread::msleep(200);
        }
        // The start-up ends with the main field screen's activation, which reads the unit's
        // identity: measured from then on.
        while (ready && t.elapsed() < 60000) {
            client.write("*IDN?\r\n");
            QByteArray reply;
            while (!reply.endsWith("\r\n") && client.waitForReadyRead(3000))
                reply += client.readAll();
            if (reply.contains("S/N:1"))
                break;
            QThread::msleep(200);
        }
        if (ready)
            QThread::msleep(500);
    }
    ~Program()
    {
        client.abort();
        for (QProcess* p : {&pim, &sim}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }

    // One command and its reply line.
    bool roundTrip(const QByteArray& line, QByteArray* answer = nullptr, int ms = 2000)
    {
        client.write(line);
        QByteArray reply;
        while (!reply.endsWith("\r\n")) {
            if (client.bytesAvailable() == 0 && !client.waitForReadyRead(ms))
                return false;
            reply += client.readAll();
        }
        if (answer)
            *answer = reply;
        return true;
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
