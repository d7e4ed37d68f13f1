// One IM frequency calculation of receive band 1 (orders 3 to 27) on the WCDMA plan, whose
// receive band (1920-2060 MHz) is the widest of the band plans, for the analyzer screen:
// the usual carrier pair (three orders in the band) and a close pair with all thirteen inside.
#include "BenchSupport.h"
#include "core/band/BandPlan.h"
#include "core/state/Globals.h"
#include "engine/ImFreq.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_CalcImFreq(benchmark::State& state, float f1, float f2)
{
    G = {};
    Band_Plan_Set(0);
    short found = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f1);
        benchmark::DoNotOptimize(f2);
        found = Calc_IM_Freq(f1, f2, imfreq::Screen::Analyzer);
        benchmark::DoNotOptimize(found);
        benchmark::ClobberMemory();
    }
    state.counters["orders_found"] = found;
}

} // namespace

BENCHMARK_CAPTURE(BM_CalcImFreq, wcdma_3_orders, 2110.0f, 2170.0f);
BENCHMARK_CAPTURE(BM_CalcImFreq, wcdma_13_orders, 2070.0f, 2080.0f);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
