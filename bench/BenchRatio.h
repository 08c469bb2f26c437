#pragma once
// Runs a case and its baseline side by side in every iteration: the benchmark's time is the
// case's, and the counters report the baseline's time and the ratio case / baseline.
#include <benchmark/benchmark.h>

#include <chrono>

template <class Case, class Baseline>
void runAgainstBaseline(benchmark::State& state, Case&& runCase, Baseline&& runBaseline) {
    using Clock = std::chrono::steady_clock;
    double caseSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        runCase();
        Clock::time_point t1 = Clock::now();
        runBaseline();
        Clock::time_point t2 = Clock::now();
        double c = std::chrono::duration<double>(t1 - t0).count();
        caseSeconds += c;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(c);
    }
    if (state.iterations() > 0 && baselineSeconds > 0) {
        state.counters["baseline_us"] =
            benchmark::Counter(baselineSeconds * 1e6 / static_cast<double>(state.iterations()));
        state.counters["ratio"] = benchmark::Counter(caseSeconds / baselineSeconds);
    }
}
