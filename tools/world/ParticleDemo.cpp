/*
 * Builds a node of particle systems from property lists and supplies a repeatable random source.
 * One helper loads, places and parents each system; a null result means the list was skipped, so
 * the burst is checked before its removal flag is set.
 */
#include "tools/world/ParticleDemo.h"

#include <memory>
#include <random>

#include "engine/base/CCNode.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/support/CCLog.h"

namespace worlddemo {

namespace {

engine::CCParticleSystemQuad* addSystem(engine::CCNode* parent, const char* list, const engine::CCPoint& at) {
    engine::CCParticleSystemQuad* system = engine::CCParticleSystemQuad::create(list);
    if (system == nullptr) {
        CCLog("particles demo: cannot load %s", list);
        return nullptr;
    }
    // The emitter sits where the demo puts it, whatever the list's own position.
    system->setPosition(at);
    parent->addChild(system);
    return system;
}

}  // namespace

engine::CCNode* createParticlesDemo(const engine::CCSize& area) {
    engine::CCNode* root = engine::CCNode::create();
    root->setContentSize(area);
    const float w = area.width;
    const float h = area.height;
    addSystem(root, kFountainList, engine::CCPoint(w * 0.25f, h * 0.15f));
    addSystem(root, kSwirlList, engine::CCPoint(w * 0.5f, h * 0.6f));
    addSystem(root, kEmbeddedList, engine::CCPoint(w * 0.75f, h * 0.15f));
    if (engine::CCParticleSystemQuad* burst = addSystem(root, kBurstList, engine::CCPoint(w * 0.8f, h * 0.75f))) {
        burst->setAutoRemoveOnFinish(true);
    }
    return root;
}

std::function<int()> seededRandomSource(uint32_t seed) {
    auto generator = std::make_shared<std::mt19937>(seed);
    // Dropping one of the 32 random bits keeps the result within 0 to 2147483647, never negative.
    // Copies of the function share the generator through the pointer and so continue one sequence.
    return [generator] { return static_cast<int>((*generator)() >> 1); };
}

}  // namespace worlddemo
