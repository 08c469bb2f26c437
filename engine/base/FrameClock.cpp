/*
 * Supplies the frame loop's time and waits, either from CLOCK_MONOTONIC or from a counter moved by
 * hand. frameClock() picks the installed clock and falls back to the process-wide monotonic one
 * while that pointer is null. nowMicros() reads through the virtual now(), so it serves both.
 */
#include "engine/base/FrameClock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

MonotonicClock g_monotonic;
FrameClock* g_installed = nullptr;

int64_t toMicros(const cc_timeval& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000 + time.tv_usec;
}

}  // namespace

int64_t FrameClock::nowMicros() {
    cc_timeval time{0, 0};
    if (!now(&time)) return 0;
    return toMicros(time);
}

bool MonotonicClock::now(cc_timeval* time) {
    return CCTime::getMonotonicTime(time) == 0;
}

void MonotonicClock::sleepUntil(int64_t deadlineMicros) {
    // A negative deadline could give a negative tv_nsec, which clock_nanosleep rejects.
    if (deadlineMicros <= 0) return;
    timespec deadline;
    deadline.tv_sec = static_cast<time_t>(deadlineMicros / 1000000);
    deadline.tv_nsec = static_cast<long>(deadlineMicros % 1000000) * 1000;
    // An interrupted wait returns: the caller looks at its stop flag, then waits again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

bool ManualClock::now(cc_timeval* time) {
    if (failing_ || time == nullptr) return false;
    int64_t seconds = micros_ / 1000000;
    int64_t rest = micros_ % 1000000;
    // Division truncates toward zero, so a negative time borrows a second to keep tv_usec within
    // 0..999999: -1 becomes -1 s and 999999 µs.
    if (rest < 0) {
        rest += 1000000;
        seconds -= 1;
    }
    time->tv_sec = static_cast<long>(seconds);
    time->tv_usec = static_cast<long>(rest);
    return true;
}

void ManualClock::sleepUntil(int64_t deadlineMicros) {
    if (deadlineMicros > micros_) micros_ = deadlineMicros;
}

void ManualClock::advance(double seconds) {
    micros_ += static_cast<int64_t>(std::llround(seconds * 1000000.0));
}

FrameClock& frameClock() {
    return g_installed != nullptr ? *g_installed : g_monotonic;
}

FrameClock* setFrameClock(FrameClock* clock) {
    FrameClock* previous = g_installed;
    g_installed = clock;
    return previous;
}

}  // namespace engine
