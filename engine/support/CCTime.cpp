/*
 * Reads the system's wall clock and its monotonic clock into the same seconds-and-microseconds
 * record.
 */
#include "engine/support/CCTime.h"

#include <sys/time.h>
#include <time.h>

int CCTime::getTimeOfDay(cc_timeval* tp, void* /*tzp*/) {
    if (tp == nullptr) return 0;
    timeval tv;
    gettimeofday(&tv, nullptr);
    tp->tv_sec = tv.tv_sec;
    tp->tv_usec = tv.tv_usec;
    return 0;
}

int CCTime::getMonotonicTime(cc_timeval* tp) {
    if (tp == nullptr) return 0;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    tp->tv_sec = ts.tv_sec;
    // Nanoseconds are cut, not rounded: 1999 becomes 1.
    tp->tv_usec = ts.tv_nsec / 1000;
    return 0;
}
