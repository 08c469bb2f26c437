// main of every benchmark: engine log lines go to a discarding sink.
#include <benchmark/benchmark.h>

#include "engine/support/CCLog.h"

namespace {
engine::DiscardLogSink g_discard;
}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink(&g_discard);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
