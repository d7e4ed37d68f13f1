// The fault-location numerics: the distance-to-PIM estimator on one 100-step sweep (101
// readings), the VSWR estimator on a 600-step sweep (601 points), and one whole estimate of the
// distance-to-PIM screen (the run's delay, the corrections, the distance and its texts). The
// readings are those of a fault 120 m away on a cable of velocity factor 0.66, the longest delay
// of the tests, with a fold every eight points.
#include "BenchSupport.h"
#include "faultloc/DelayEstimation.h"
#include "faultloc/DistanceMeasurement.h"
#include "platform/VbNum.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The detector's folded phase in volts at point k (0.1 MHz apart) for a one-way delay tauNs.
double phase(int k, double tauNs, double fullScaleMv)
{
    double x = std::fmod(0.72 * tauNs * (20500 + k), 2 * fullScaleMv);
    return std::round(x <= fullScaleMv ? x : 2 * fullScaleMv - x) / 1000.0;
}

constexpr double kTau = 120.0 / (0.3 * 0.66);

std::vector<double> readings(int count, double fullScaleMv)
{
    std::vector<double> v;
    for (int k = 0; k < count; ++k)
        v.push_back(static_cast<float>(phase(k, kTau, fullScaleMv)));
    return v;
}

void BM_DistanceGen2_101(benchmark::State& state)
{
    const std::vector<double> sweep = readings(101, 1800);
    double d = 0;
    for (auto _ : state) {
        std::vector<double> list = sweep;  // the estimator folds its list
        d = faultloc::DistanceGen2(list);
        benchmark::DoNotOptimize(d);
    }
    state.counters["delay_ns"] = d;
}

void BM_DelayCal5_601(benchmark::State& state)
{
    const std::vector<double> sweep = readings(602, 1836);
    faultloc::PhaseTable table(603, {0.0, 0.0, 0.0});
    for (std::size_t k = 0; k < sweep.size(); ++k)
        table[k + 1][2] = sweep[k];
    double d = 0;
    for (auto _ : state) {
        d = faultloc::DelayCal5(601, table);
        benchmark::DoNotOptimize(d);
    }
    state.counters["delay_ns"] = d;
}

void BM_DistanceEstimate(benchmark::State& state)
{
    const std::vector<double> sweep = readings(101, 1800);
    QString delay, distance;
    for (auto _ : state) {
        std::vector<double> list = sweep;
        std::vector<float> runs = {static_cast<float>(faultloc::DistanceGen2(list))};
        const double d = distresult::correctedDelay(runs, 1, "0", "LDF4-50A", 0.0f, 0.0f);
        delay = vb::Format(d, "##0.0");
        distance = vb::Format(distresult::distance(d, 0.66f, 0), "##0.0");
        benchmark::DoNotOptimize(delay);
        benchmark::DoNotOptimize(distance);
    }
    state.counters["distance_m"] = distance.toDouble();
}

} // namespace

BENCHMARK(BM_DistanceGen2_101);
BENCHMARK(BM_DelayCal5_601);
BENCHMARK(BM_DistanceEstimate);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
