// main of every benchmark: engine log lines are discarded while the benchmarks run, and go to
// standard error before and after, so standard output carries only the report.  A JSON report
// is whole even when the filter matches no benchmark (the library then prints nothing): the
// context and an empty list.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/support/ScopedLogSink.h"
#include "tools/common/StderrLog.h"

int main(int argc, char** argv) {
    bool json = false;
    for (int i = 1; i < argc; ++i) json = json || std::strcmp(argv[i], "--benchmark_format=json") == 0;
    engine::ScopedLogSink quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (benchmark::RunSpecifiedBenchmarks() == 0 && json) {
        benchmark::JSONReporter reporter;
        reporter.ReportContext(benchmark::BenchmarkReporter::Context());
        reporter.Finalize();
    }
    benchmark::Shutdown();
    return 0;
}
