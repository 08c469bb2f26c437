/*
 * Records one thread as the main one and tests callers against it.
 */
#include "engine/support/MainThread.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<bool> g_marked{false};
std::thread::id g_mainId;
}  // namespace

namespace engine {

void markMainThread() {
    g_mainId = std::this_thread::get_id();
    // Set after the id, with release order, so whoever sees true also sees the id.
    g_marked.store(true, std::memory_order_release);
}

bool mainThreadMarked() {
    return g_marked.load(std::memory_order_acquire);
}

bool isMainThread() {
    if (!mainThreadMarked()) return true;
    return std::this_thread::get_id() == g_mainId;
}

}  // namespace engine
