#include "Classes/main/helper/nodes/SharedNodes.h"

#include <algorithm>
#include <vector>

#include "engine/base/PurgeRegistry.h"

namespace {

std::vector<void (*)()>& drops() {
    static std::vector<void (*)()> functions;
    return functions;
}

}  // namespace

void dropWithDirector(void (*drop)()) {
    if (drop == nullptr) return;
    // The purge registry keeps one function a rank; it answers false once this one is there.
    engine::registerPurge(engine::PurgeRank::ApplicationNodes, &dropSharedNodes);
    std::vector<void (*)()>& functions = drops();
    if (std::find(functions.begin(), functions.end(), drop) == functions.end()) functions.push_back(drop);
}

void dropSharedNodes() {
    // A copy: a drop that releases a node may run code that hands in another function.
    const std::vector<void (*)()> functions = drops();
    for (void (*drop)() : functions) drop();
}
