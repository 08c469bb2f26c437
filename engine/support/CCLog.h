#pragma once
// The engine log: every diagnostic of the engine and of the game goes through CCLog.
// A line is "Engine: ", the message (cut at 16383 bytes) and a newline, handed whole to the
// current sink under one process-wide lock, so lines of different threads never interleave.
#include <cstddef>

#include "engine/support/CCFormat.h"

namespace engine {

// Receives whole log lines, newline included.  Called under the log lock.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const char* line, size_t length) = 0;
    // True when the sink drops every line: nothing is then formatted or locked for it.  Read
    // once, when the sink is installed.
    virtual bool discards() const { return false; }
};

// A sink that drops every line: for tools, fuzz targets and benchmarks that must stay quiet.
class DiscardLogSink final : public LogSink {
public:
    void write(const char*, size_t) override {}
    bool discards() const override { return true; }
};

// Installs a sink and returns the previous one; null means the default sink, which writes
// each line with one fwrite to standard output and never flushes per line.
LogSink* setLogSink(LogSink* sink);

// The longest message kept in one line, in bytes (the terminator not counted).
constexpr size_t kLogMessageLimit = 16383;

// Logs "<label><value>" as CCLog("%s%ld", label, value) would (labels of up to 64 bytes),
// without a format pass: the object construction and destruction lines, written for every
// object, go through here.
void logLabelledNumber(const char* label, long value);

}  // namespace engine

void CCLog(const char* fmt, ...) CC_FORMAT_PRINTF(1, 2);
