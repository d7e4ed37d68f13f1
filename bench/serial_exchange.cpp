// Command/reply exchanges per second through Send_Command: over a pseudo-terminal against the
// simulated RF unit served from a thread of its own (the program's CWSerial on the slave side),
// and over the in-memory port. The CPU column is the program thread's own cost per exchange;
// the real-time column adds the line and the unit.
#include "BenchSupport.h"
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "platform/CWSerial.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The simulated unit on a pseudo-terminal and the program's port opened on it as COM1.
struct PtyBench {
    RfUnitSim unit;
    PtyServer server{unit};
    QTemporaryDir dir;
    CWSerial port;
    bool ok = false;

    PtyBench()
    {
        PimSource::Settings pim;
        pim.noiseDb = 0.2;
        unit.setPim(pim);
        if (!server.open())
            return;
        server.start();
        paths::setProgramDir(dir.path());
        QFile ini(dir.filePath("PIM.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        ini.write(QString("[Ports]\r\nCOM1=%1\r\n").arg(QString::fromStdString(server.slavePath())).toLatin1());
        ini.close();
        G = {};
        G.Com_Port = 1;
        seriallink::setPort(&port);
        Serial_Connetion();
        ok = G.Flush_Rx == 1;
    }
    ~PtyBench()
    {
        port.close();
        server.stop();
        seriallink::setPort(nullptr);
    }
};

void runExchanges(benchmark::State& state, int len, int command, int index)
{
    for (auto _ : state) {
        Send_Command(len, 0, command, index);
        if (G.Reply_Ok != 1 || G.Comm_Fail != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PtyAlcExchange(benchmark::State& state)
{
    PtyBench b;
    if (!b.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    G.Tx_Data[6] = 1;
    runExchanges(state, 6, 0x0C, 0);
}

void BM_PtyMeasureExchange(benchmark::State& state)
{
    PtyBench b;
    if (!b.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // Carriers on, then the measure command with four IM frequencies (reply LEN 20).
    const int carriers[][3] = {{0x01, 1, 9350}, {0x01, 2, 9600}, {0x03, 1, 430}, {0x03, 2, 430}};
    for (const auto& c : carriers) {
        G.Tx_Data[6] = static_cast<uint8_t>(c[2] >> 8);
        G.Tx_Data[7] = static_cast<uint8_t>(c[2] & 0xFF);
        Send_Command(7, 0, c[0], c[1]);
    }
    for (int k = 1; k <= 2; ++k) {
        G.Tx_Data[6] = 0;
        Send_Command(6, 0, 0x05, k);
        G.Tx_Data[6] = 1;
        Send_Command(6, 0, 0x02, k);
    }
    const int freqs[] = {9100, 8850, 8600, 8350};
    for (int k = 0; k < 4; ++k) {
        G.Tx_Data[static_cast<std::size_t>(6 + 2 * k)] = static_cast<uint8_t>(freqs[k] >> 8);
        G.Tx_Data[static_cast<std::size_t>(7 + 2 * k)] = static_cast<uint8_t>(freqs[k] & 0xFF);
    }
    runExchanges(state, 13, 0x09, 4);
}

void BM_InMemoryAlcExchange(benchmark::State& state)
{
    RfUnitSim unit;
    SimPort port(unit);
    port.open();
    G = {};
    G.Flush_Rx = 1;
    seriallink::setPort(&port);
    G.Tx_Data[6] = 1;
    runExchanges(state, 6, 0x0C, 0);
    seriallink::setPort(nullptr);
}

} // namespace

BENCHMARK(BM_PtyAlcExchange)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PtyMeasureExchange)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_InMemoryAlcExchange);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
