// Foundation benchmarks.  Each case runs beside a simple baseline in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/support/CCLog.h"

static void BM_LogLine(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) CCLog("++++++++ : %d", ++i);
}
BENCHMARK(BM_LogLine);

static void BM_LogLine_Baseline_snprintf(benchmark::State& state) {
    char buf[64];
    int i = 0;
    for (auto _ : state) {
        snprintf(buf, sizeof buf, "Engine: ++++++++ : %d\n", ++i);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_LogLine_Baseline_snprintf);
