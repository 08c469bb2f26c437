#include "engine/support/CCAssert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/support/CCLog.h"

namespace {
// Call sites remember the generation in which they last logged; 0 means never.
std::atomic<unsigned> g_refusalGeneration{1};
}  // namespace

namespace engine {

void assertFailed(const char* cond, const char* msg, const char* file, int line) {
    fflush(stdout);
    fprintf(stderr, "Assert failed: %s (%s) at %s:%d\n", msg ? msg : "", cond, file, line);
    fflush(stderr);
    abort();
}

void reportRefusal(std::atomic<unsigned>& siteGeneration, const char* cond, const char* msg,
                   const char* file, int line) {
    unsigned current = g_refusalGeneration.load(std::memory_order_relaxed);
    // A site refused again in the same generation only reads: the exchange (a locked
    // instruction) is kept for the first refusal.
    if (siteGeneration.load(std::memory_order_relaxed) == current) return;
    if (siteGeneration.exchange(current, std::memory_order_relaxed) == current) return;
    CCLog("refused: %s (%s) at %s:%d", msg ? msg : "", cond, file, line);
}

void resetRefusalOnceFlags() {
    g_refusalGeneration.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
