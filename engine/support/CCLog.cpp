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
// Whether the installed sink discards every line; set under the lock with the sink, read
// without it so that a discarded line costs one load.
std::atomic<bool> g_discarding{false};

constexpr char kPrefix[] = "Engine: ";
constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;

}  // namespace

namespace engine {

LogSink* setLogSink(LogSink* sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_discarding.store(sink != nullptr && sink->discards(), std::memory_order_release);
    return g_sink.exchange(sink);
}

namespace {

// Hands a finished line to the current sink: one write under the lock.
void emitLine(const char* line, size_t length) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    engine::LogSink* sink = g_sink.load(std::memory_order_acquire);
    if (sink != nullptr) {
        sink->write(line, length);
    } else {
        fwrite(line, 1, length, stdout);
    }
}

}  // namespace

void logLabelledNumber(const char* label, long value) {
    if (g_discarding.load(std::memory_order_acquire)) return;
    // Short labels only: the line is built on the stack.
    char line[kPrefixLength + 64 + 24];
    memcpy(line, kPrefix, kPrefixLength);
    size_t length = kPrefixLength;
    const size_t labelLength = label != nullptr ? strnlen(label, 64) : 0;
    if (labelLength > 0) memcpy(line + length, label, labelLength);
    length += labelLength;
    // Digits from the end; the magnitude as unsigned so that LONG_MIN has one.
    char digits[24];
    size_t count = 0;
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) line[length++] = '-';
    while (count > 0) line[length++] = digits[--count];
    line[length++] = '\n';
    line[length] = '\0';
    emitLine(line, length);
}

}  // namespace engine

void CCLog(const char* fmt, ...) {
    if (g_discarding.load(std::memory_order_acquire)) return;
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
    engine::emitLine(line, total);
}
