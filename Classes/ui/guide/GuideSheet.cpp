/*
 * Counts the users of one shared sprite sheet: its frames load when the count goes from 0 to 1,
 * and both the frames and the texture are dropped when it goes from 1 back to 0.
 */
#include "Classes/ui/guide/GuideSheet.h"

#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"

namespace guide {

namespace {
int g_users = 0;
}  // namespace

void GuideSheet::acquire() {
    if (g_users++ == 0) engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kPlist);
}

void GuideSheet::release() {
    if (g_users <= 0) {
        CCLog("guide: sheet released without a user; ignored");
        return;
    }
    // With two users, the first release leaves 1 and returns here; the second reaches 0 and falls
    // through to the removal.
    if (--g_users > 0) return;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kPlist);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kTexture);
}

int GuideSheet::users() { return g_users; }

engine::CCSprite* frameSpriteOrEmpty(const char* frame, const char* owner) {
    // An empty name returns before the lookup, so only a name that was really asked for can log a
    // missing frame.
    if (frame[0] == '\0') return engine::CCSprite::createEmpty();
    if (engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(frame)) return sprite;
    CCLog("%s: no frame %s", owner, frame);
    return engine::CCSprite::createEmpty();
}

void GuideSheet::resetForTests() { g_users = 0; }

}  // namespace guide
