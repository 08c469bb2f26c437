#pragma once
// Wall-clock and monotonic time records.

struct cc_timeval {
    long tv_sec;   // seconds
    long tv_usec;  // microseconds
};

class CCTime {
public:
    // Fills `tp` with the wall-clock time; the time zone is ignored.  Always returns 0;
    // a null record does nothing.
    static int getTimeOfDay(cc_timeval* tp, void* tzp = nullptr);
    // Fills `tp` with CLOCK_MONOTONIC time, for measuring frame deltas.  Always returns 0;
    // a null record does nothing.
    static int getMonotonicTime(cc_timeval* tp);
};
