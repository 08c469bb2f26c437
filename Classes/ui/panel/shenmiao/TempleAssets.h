#pragma once
// The temple's sheet: the screen's captions, the pop-ups' titles and captions, the ranking's
// medals and plates, the guardians' plates and the ghosts.  The temple screen loads it and
// drops it when it goes; pop-ups opened without the screen (the tutorial's, the tests') load it
// themselves (a loaded sheet is skipped).
#include <string>

#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"

namespace temple {

inline constexpr const char* kSheet = "image/ui/shenmiao/shenmiao.plist";
inline constexpr const char* kSheetTexture = "image/ui/shenmiao/shenmiao.png";

inline void loadSheet() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

inline void dropSheet() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

// The sprite shows the frame `name`; a frame no loaded sheet has keeps its picture (logged).
inline void showFrame(engine::CCSprite* sprite, const std::string& name) {
    if (sprite == nullptr) return;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    if (frame == nullptr) {
        CCLog("temple: no frame %s", name.c_str());
        return;
    }
    sprite->initWithSpriteFrame(frame);
}

}  // namespace temple
