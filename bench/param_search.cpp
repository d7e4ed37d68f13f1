// One Auto IM search of the parameter editor across a whole carrier range, on the real editor
// with the analyzer screen loaded (every step writes the read-outs of both screens and the IM
// values): the receive band is moved out of reach, so no step finds an order and the search
// walks to the end of the range. The goal is a whole range in under 50 ms, so the editor never
// stalls.
//  - wcdma_0_1MHz: F1 from 2169.9 MHz down to its limit 2110.0 MHz in 0.1 MHz steps (a down
//    button's search), 599 steps, then "IM Frequency is not found.".
//  - aws_pcs_1MHz: F1 from 1931 MHz up across the AWS/PCS gap to F2 (2155 MHz) in 1 MHz steps,
//    then the refusal at F2.
#include "BenchSupport.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "core/band/BandPlan.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Walk {
    short plan;
    double from;   // F1 before the change
    double to;     // the change that starts the search
    double f2;
    short decHeld; // 1: the down button's 0.1 MHz search
};

void BM_AutoImSearch(benchmark::State& state, Walk w)
{
    QTemporaryDir dir;
    paths::setProgramDir(dir.path());
    paths::setDocumentsDir(dir.path());
    int messages = 0;
    dialogs::setResponder([&messages](const dialogs::Request&) {
        ++messages;
        return QString("1");
    });
    RfUnitSim unit;
    SimPort port(unit);
    seriallink::setPort(&port);
    G = {};
    frmParameter* par = forms::frmParameter_();
    forms::get<frmMain>();

    int steps = 0;
    forms::get<frmMain>()->lblfreq(1).onChange = [&steps] { ++steps; };
    double end = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Band_Plan_Set(w.plan);
        G.Rx_Start = 3000;  // above the carriers: no lower product reaches it
        G.Rx_Stop = 3100;
        G.Rx2_Start = 3000;
        G.Rx2_Stop = 3100;
        G.Cfg_Applying = 1;
        for (int k = 1; k <= 2; ++k)
            par->CWeditfreq(k).SetMinMax(G.Tx_Start[k], G.Dual_Tx == 1 ? G.Tx2_Stop[k] : G.Tx_Stop[k]);
        par->CWeditfreq(1).setValue(w.from);
        par->CWeditfreq(2).setValue(w.f2);
        G.Cfg_Applying = 0;
        par->Search.Im_Search_Lock = 0;  // the user touched the control
        G.Freq_Dec_Held = w.decHeld;
        steps = 0;
        messages = 0;
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        par->CWeditfreq(1).setValue(w.to);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        end = par->CWeditfreq(1).Value();
    }
    state.counters["steps"] = steps;
    state.counters["messages"] = messages;
    state.counters["end_MHz"] = end;
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seriallink::setPort(nullptr);
    dialogs::clearResponder();
}

} // namespace

BENCHMARK_CAPTURE(BM_AutoImSearch, wcdma_0_1MHz, Walk{0, 2170.0, 2169.9, 2170.0, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoImSearch, aws_pcs_1MHz, Walk{36, 1930.0, 1931.0, 2155.0, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
