#pragma once
// Finding a generated picture on screen: the sprite of a node tree that shows a given frame,
// and the point of it whose colour the asset generator fixes.
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"

namespace enginetest {

// The sprite under `node` (itself included) that shows `frame`; null when none.
inline engine::CCSprite* spriteShowing(engine::CCNode* node, engine::CCSpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) {
        if (sprite->isFrameDisplayed(frame)) return sprite;
    }
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (engine::CCSprite* found = spriteShowing(static_cast<engine::CCNode*>(children->objectAtIndex(i)), frame)) {
            return found;
        }
    }
    return nullptr;
}

// The centre of the sprite's quarter pixel (w / 4, h / 4, counted from its top left) in world
// points.
inline engine::CCPoint quarterPointInWorld(engine::CCSprite* sprite) {
    const int w = static_cast<int>(sprite->getContentSize().width);
    const int h = static_cast<int>(sprite->getContentSize().height);
    return sprite->convertToWorldSpace(
        engine::CCPoint(static_cast<float>(w / 4) + 0.5f, static_cast<float>(h - h / 4) - 0.5f));
}

}  // namespace enginetest
