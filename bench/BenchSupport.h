#pragma once
// What every bench program's main does once its Qt application object exists: hand the
// command line to Google Benchmark and run the registered benchmarks.
#include <benchmark/benchmark.h>

namespace benchsupport {

// Returns main's exit code: 1 for an argument Google Benchmark does not know, else 0.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
