#pragma once
// For programs whose standard output is data (a dump, a report, a benchmark's JSON): every
// engine log line goes to standard error for the whole life of the process, from before the
// first static object of any library is built until after the last one is destroyed, so that
// no object line ("Engine: ++++++++ : N") lands among the data.  Include this header in the
// program's main source only.
#include <cstdio>

#include "engine/support/CCLog.h"

namespace tools {

class StderrLogSink final : public engine::LogSink {
public:
    void write(const char* line, size_t length) override { std::fwrite(line, 1, length, stderr); }
};

namespace {

struct StderrLogInstaller {
    StderrLogInstaller() {
        // Never destroyed: lines written during exit still need it.
        static StderrLogSink* const sink = new StderrLogSink();
        engine::setLogSink(sink);
    }
};

// Built before the default-priority static objects of every library.
__attribute__((init_priority(101))) const StderrLogInstaller g_stderrLogInstaller;

}  // namespace
}  // namespace tools
