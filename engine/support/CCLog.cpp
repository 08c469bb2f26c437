#include "engine/support/CCLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Both are constant-initialised, so CCLog works before main, during exit and on any thread.
std::mutex g_logMutex;
std::atomic<engine::LogSink*> g_sink{nullptr};

constexpr char kPrefix[] = "Engine: ";
constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;

}  // namespace

namespace engine {

LogSink* setLogSink(LogSink* sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_sink.exchange(sink);
}

}  // namespace engine

void CCLog(const char* fmt, ...) {
    // prefix + message + newline + terminator
    char line[kPrefixLength + engine::kLogMessageLimit + 2];
    memcpy(line, kPrefix, kPrefixLength);
    size_t length = 0;
    if (fmt != nullptr) {
        va_list args;
        va_start(args, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int n = vsnprintf(line + kPrefixLength, engine::kLogMessageLimit + 1, fmt, args);
#pragma GCC diagnostic pop
        va_end(args);
        if (n > 0) {
            length = static_cast<size_t>(n) < engine::kLogMessageLimit ? static_cast<size_t>(n)
                                                                        : engine::kLogMessageLimit;
        }
    }
    size_t total = kPrefixLength + length;
    line[total++] = '\n';
    line[total] = '\0';

    std::lock_guard<std::mutex> lock(g_logMutex);
    engine::LogSink* sink = g_sink.load(std::memory_order_acquire);
    if (sink != nullptr) {
        sink->write(line, total);
    } else {
        fwrite(line, 1, total, stdout);
    }
}
