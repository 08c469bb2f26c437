#pragma once
// What the top-up suites share: readers of a sprite's frame and a label's text.
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"

namespace topuptest {

// Whether `node` is a sprite showing the cache's frame of that name (false when the cache has
// none).
inline bool shows(engine::CCNode* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* wanted = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    return sprite != nullptr && wanted != nullptr && sprite->isFrameDisplayed(wanted);
}

inline std::string labelText(engine::CCLabelTTF* label) {
    return label != nullptr ? label->getString() : "<none>";
}

// Frees what the autorelease pool holds, as the end of a frame does.
inline void drainPool() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace topuptest
