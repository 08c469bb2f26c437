// main of every benchmark: engine log lines go to a discarding sink.
#include <benchmark/benchmark.h>

#include "engine/support/ScopedLogSink.h"

int main(int argc, char** argv) {
    engine::ScopedLogSink quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
