#pragma once
// The display factory: builds the node of a decorative display by its type (sprite skin,
// nested armature, particle system) and refreshes a bone's current display every frame.
#include "engine/base/CCNode.h"
#include "engine/particles/CCParticleSystem.h"

namespace engine {
namespace extension {

class CCArmature;
class CCBone;
class CCDecorativeDisplay;
class CCSkin;

// Nested armatures deeper than this are not built.
constexpr int kMaxArmatureNesting = 8;

class CCDisplayBuilder {
public:
    CCDisplayBuilder() = delete;

    static void createDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void createSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void initSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, const char* displayName,
                                  CCSkin* skin);
    // Refuses (null node, one line) an armature already in the chain of enclosing armatures
    // or one that would nest deeper than kMaxArmatureNesting.
    static void createArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void createParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);

    static void updateDisplay(CCBone* bone, float dt, bool dirty);
    static void updateParticleDisplay(CCBone* bone, engine::CCParticleSystem* system, float dt);
    static void updateArmatureDisplay(CCBone* bone, CCArmature* armature, float dt);

    // The display name with everything from its last "." cut off.
    static std::string stripExtension(const std::string& name);
};

}  // namespace extension
}  // namespace engine
