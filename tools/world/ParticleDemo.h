#pragma once
// The particle demo of scene-demo: a gravity-mode fountain, a radius-mode swirl, a system
// whose texture is embedded in its list, and a burst that removes itself when finished, all
// read from the demo folder's "world/" lists (written by worldwriters::writeDemoParticleAssets).
#include <cstdint>
#include <functional>

#include "engine/math/CCGeometry.h"

namespace engine {
class CCNode;
}

namespace worlddemo {

// The file names the demo loads, in the order of the systems it adds.
inline constexpr const char* kFountainList = "world/fountain.plist";
inline constexpr const char* kSwirlList = "world/swirl.plist";
inline constexpr const char* kEmbeddedList = "world/embedded.plist";
inline constexpr const char* kBurstList = "world/burst.plist";

// An autoreleased node of `area` points holding the four systems, placed in its quarters.
// A list that does not load is logged and left out, so the demo shows what it can.
engine::CCNode* createParticlesDemo(const engine::CCSize& area);

// A random source seeded with `seed` (for engine::setRandomSource), so a demo run repeats.
std::function<int()> seededRandomSource(uint32_t seed);

}  // namespace worlddemo
