#pragma once
// Runs a case and its baseline side by side in every iteration: the benchmark's time is the
// case's, and the counters report the baseline's time and the ratio case / baseline.
#include <benchmark/benchmark.h>

#include <chrono>

// As runAgainstBaseline, with untimed work before and after each run of the baseline (putting
// in place what the baseline needs and taking it away again).
template <class Case, class Before, class Baseline, class After>
void runAgainstBaselineBetween(benchmark::State& state, Case&& runCase, Before&& beforeBaseline,
                               Baseline&& runBaseline, After&& afterBaseline) {
    using Clock = std::chrono::steady_clock;
    double caseSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        runCase();
        Clock::time_point t1 = Clock::now();
        beforeBaseline();
        Clock::time_point t2 = Clock::now();
        runBaseline();
        Clock::time_point t3 = Clock::now();
        afterBaseline();
        double c = std::chrono::duration<double>(t1 - t0).count();
        caseSeconds += c;
        baselineSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(c);
    }
    if (state.iterations() > 0 && baselineSeconds > 0) {
        state.counters["baseline_us"] =
            benchmark::Counter(baselineSeconds * 1e6 / static_cast<double>(state.iterations()));
        state.counters["ratio"] = benchmark::Counter(caseSeconds / baselineSeconds);
    }
}

template <class Case, class Baseline>
void runAgainstBaseline(benchmark::State& state, Case&& runCase, Baseline&& runBaseline) {
    runAgainstBaselineBetween(state, runCase, [] {}, runBaseline, [] {});
}
