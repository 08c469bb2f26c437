#pragma once
// Textures under the counting GL recorder (no context): the configuration is told a texture
// size limit, so images become textures and sheets load their frames.  The end of the scope
// purges the frame and texture caches, puts the previous GPU information back and forgets the
// configuration.  Make it after the running scene, end it after the scene is gone.
#include "engine/base/CCConfiguration.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"

namespace enginetest {

class CountingTextures {
public:
    CountingTextures() {
        previous_ = engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
            info.maxTextureSize = 4096;
            info.maxTextureUnits = 8;
            return true;
        });
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    ~CountingTextures() {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCConfiguration::setGPUInfoProvider(previous_);
        engine::CCConfiguration::purgeConfiguration();
    }
    CountingTextures(const CountingTextures&) = delete;
    CountingTextures& operator=(const CountingTextures&) = delete;

private:
    engine::CCConfiguration::GPUInfoProvider previous_;
};

}  // namespace enginetest
