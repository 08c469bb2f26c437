/*
 * Keeps one function pointer per rank and calls the filled slots from the lowest rank up. A slot
 * is filled only while empty, and running a purge does not empty it, so the next purge calls the
 * same functions again.
 */
#include "engine/base/PurgeRegistry.h"

namespace engine {
namespace {

constexpr int kRanks = static_cast<int>(PurgeRank::Count);
PurgeFunction g_functions[kRanks] = {};

int indexOf(PurgeRank rank) {
    int index = static_cast<int>(rank);
    // Count itself is refused too, being one past the table.
    return index >= 0 && index < kRanks ? index : -1;
}

}  // namespace

bool registerPurge(PurgeRank rank, PurgeFunction function) {
    int index = indexOf(rank);
    if (index < 0 || function == nullptr || g_functions[index] != nullptr) return false;
    g_functions[index] = function;
    return true;
}

bool isPurgeRegistered(PurgeRank rank) {
    int index = indexOf(rank);
    return index >= 0 && g_functions[index] != nullptr;
}

void runPurges() {
    for (int i = 0; i < kRanks; ++i) {
        // Read each slot when its turn comes: a purge function may register another.
        if (g_functions[i] != nullptr) g_functions[i]();
    }
}

void unregisterPurgeForTesting(PurgeRank rank) {
    int index = indexOf(rank);
    if (index >= 0) g_functions[index] = nullptr;
}

}  // namespace engine
