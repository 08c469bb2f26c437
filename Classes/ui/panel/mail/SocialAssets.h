#pragma once
// The sheet the mail, friend and chat screens share: the tab captions, the rows' plates and
// buttons and the mail-writing pop-up's heading.
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"

namespace social {

inline constexpr const char* kSheet = "image/ui/friendAndMail/friendAndMail.plist";
inline constexpr const char* kSheetTexture = "image/ui/friendAndMail/friendAndMail.png";

// Loads the sheet (once; a loaded sheet is skipped).
inline void loadSheet() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

// Drops the sheet's frames and texture from the caches, as a screen that loaded it does when it
// goes; pictures still showing them keep their texture.
inline void dropSheet() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

}  // namespace social
