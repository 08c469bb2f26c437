#pragma once
// The settlement's pictures change frames by name; a frame the cache lacks leaves the sprite as
// it was (one log line per name), so a missing sheet shows the scene file's picture instead of
// an empty one.
#include <set>
#include <string>

#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"

namespace settlement {

// True when the sprite now shows the frame.
inline bool showFrame(engine::CCSprite* sprite, const std::string& name) {
    if (sprite == nullptr) return false;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    if (frame == nullptr) {
        static std::set<std::string> reported;
        if (reported.insert(name).second) CCLog("settlement: no frame %s, the picture stays", name.c_str());
        return false;
    }
    return sprite->initWithSpriteFrame(frame);
}

}  // namespace settlement
