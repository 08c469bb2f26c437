#pragma once
// The clock of the frame loop.  The director's time step, its seconds-per-frame figure and
// the frame pacer all read the installed clock; by default that is CLOCK_MONOTONIC, so a
// wall-clock step (NTP, a user changing the date) never freezes or bursts timers and
// actions.  Tests and reproducible runs install a ManualClock, whose time moves only when
// told to (and whose waits end at once, at the deadline).
//
// Main thread only.
#include <cstdint>

#include "engine/support/CCTime.h"

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Reads the time.  Answers false when the clock cannot be read.
    virtual bool now(cc_timeval* time) = 0;
    // Waits until the clock reads at least `deadlineMicros` (microseconds on this clock's
    // scale), or until a signal interrupts the wait; callers check the time again.
    virtual void sleepUntil(int64_t deadlineMicros) = 0;

    // The time in microseconds (0 when the clock cannot be read).
    int64_t nowMicros();
};

// CLOCK_MONOTONIC through CCTime::getMonotonicTime; waits with clock_nanosleep on absolute
// deadlines.
class MonotonicClock : public FrameClock {
public:
    bool now(cc_timeval* time) override;
    void sleepUntil(int64_t deadlineMicros) override;
};

// A clock that moves only when told to.  Waiting for a deadline moves it to the deadline
// (never backwards), so a paced loop under it advances exactly one period per frame.
class ManualClock : public FrameClock {
public:
    // Starts at 1000 s, far from zero, so a step backwards stays a positive time.
    explicit ManualClock(int64_t startMicros = 1000000000) : micros_(startMicros) {}

    bool now(cc_timeval* time) override;
    void sleepUntil(int64_t deadlineMicros) override;

    void setMicros(int64_t micros) { micros_ = micros; }
    int64_t micros() const { return micros_; }
    void advanceMicros(int64_t delta) { micros_ += delta; }
    // Advances by `seconds`, rounded to the nearest microsecond (negative goes back).
    void advance(double seconds);
    // Makes every now() fail (answer false) while set.
    void setFailing(bool failing) { failing_ = failing; }

private:
    int64_t micros_;
    bool failing_ = false;
};

// The installed clock (the process's MonotonicClock unless one was installed).
FrameClock& frameClock();
// Installs `clock` (not owned; null restores the monotonic clock) and answers the previous
// one, or null when that was the default.
FrameClock* setFrameClock(FrameClock* clock);

// Installs a clock for a scope, then restores the previous one.
class ScopedFrameClock {
public:
    explicit ScopedFrameClock(FrameClock* clock) : previous_(setFrameClock(clock)) {}
    ~ScopedFrameClock() { setFrameClock(previous_); }
    ScopedFrameClock(const ScopedFrameClock&) = delete;
    ScopedFrameClock& operator=(const ScopedFrameClock&) = delete;

private:
    FrameClock* previous_;
};

}  // namespace engine
