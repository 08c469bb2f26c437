/*
 * Turns animation property lists into named animations and keeps them in one retained dictionary.
 * A file is read into a dictionary, the sprite sheets it names are loaded into the sprite frame
 * cache, and then the parser for its format looks the frames up there by name. Both parsers build
 * temporary frames, let the animation copy them and store the result through addAnimation. Sheets
 * therefore have to be loaded before parsing, and animations given to the parsers without a sheet
 * list need their frames in the cache already.
 */
#include "engine/sprites/CCAnimationCache.h"

#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/ResourceName.h"

namespace engine {

namespace {

CCAnimationCache* s_sharedAnimationCache = nullptr;

// The caller owns the returned frame and releases it once the array has taken its own reference.
CCAnimationFrame* newAnimationFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo) {
    CCAnimationFrame* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
    return frame;
}

}  // namespace

CCAnimationCache::CCAnimationCache() : m_pAnimations(new CCDictionary()) {}

CCAnimationCache::~CCAnimationCache() { m_pAnimations->release(); }

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    // Creation and registration go together, so a cache created again after a purge is registered
    // again.
    if (s_sharedAnimationCache == nullptr) {
        s_sharedAnimationCache = new CCAnimationCache();
        registerPurge(PurgeRank::AnimationCache, &CCAnimationCache::purgeSharedAnimationCache);
    }
    return s_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() {
    if (s_sharedAnimationCache == nullptr) return;
    CCAnimationCache* cache = s_sharedAnimationCache;
    // The pointer is cleared before the release, so code that runs during the destruction and asks
    // for the shared cache cannot get the one being destroyed.
    s_sharedAnimationCache = nullptr;
    cache->release();
}

// The only place that stores into the dictionary, which is what lets animationByName cast without
// a check. A null animation or name is ignored.
void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    if (animation == nullptr || name == nullptr) return;
    m_pAnimations->setObject(animation, std::string(name));
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name == nullptr) return;
    m_pAnimations->removeObjectForKey(std::string(name));
}

// The result is borrowed: a caller that keeps it past a removal, a replacement or a purge has to
// retain it.
CCAnimation* CCAnimationCache::animationByName(const char* name) {
    if (name == nullptr) return nullptr;
    return static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name)));
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
    if (plist == nullptr) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(fullPath.c_str());
    if (dict == nullptr) return;
    // The name as the caller passed it: the sheets it names are resolved against it and so
    // are marked loaded under the names a screen later removes them by.
    addAnimationsWithDictionary(dict, plist);
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist) {
    if (dictionary == nullptr) return;
    CCDictionary* animations = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("animations")));
    if (animations == nullptr) return;

    // Format 1 is assumed when there is no properties dictionary. With one, its own value decides,
    // and a value other than 1 or 2 adds no animation although the listed sheets are still loaded.
    int format = 1;
    if (CCDictionary* properties = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("properties")))) {
        format = properties->valueForKey("format")->intValue();
        if (CCArray* sheets = dynamic_cast<CCArray*>(properties->objectForKey(std::string("spritesheets")))) {
            for (unsigned int i = 0; i < sheets->count(); ++i) {
                const CCString* sheet = dynamic_cast<CCString*>(sheets->objectAtIndex(i));
                if (sheet == nullptr) continue;
                // The check sees the name as written in the list, before it is joined to a path. A
                // refused sheet is skipped and the ones after it still load.
                if (!isSafeResourceName(sheet->getCString())) {
                    CCLog("CCAnimationCache: refused sprite sheet name");
                    continue;
                }
                const char* path = sheet->getCString();
                // Declared outside the inner block because path may point into its buffer, which
                // has to live until the sheet is loaded below.
                std::string resolved;
                if (plist != nullptr) {
                    resolved = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(path, plist);
                    path = resolved.c_str();
                }
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path);
            }
        }
    }
    if (format == 1) {
        parseVersion1(animations);
    } else if (format == 2) {
        parseVersion2(animations);
    }
}

// In this format an animation is a list of frame names with one delay. Each frame found gets 1
// unit and the delay becomes the delay per unit, so three frames with a delay of 0.2 total 3 units
// and last 0.6. The loop count is fixed at 1.
void CCAnimationCache::parseVersion1(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element) {
        CCDictionary* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        if (animationDict == nullptr) continue;
        CCArray* frameNames = dynamic_cast<CCArray*>(animationDict->objectForKey(std::string("frames")));
        if (frameNames == nullptr) continue;
        const float delay = animationDict->valueForKey("delay")->floatValue();
        CCArray* frames = CCArray::create();
        for (unsigned int i = 0; i < frameNames->count(); ++i) {
            const CCString* frameName = dynamic_cast<CCString*>(frameNames->objectAtIndex(i));
            if (frameName == nullptr) continue;
            CCSpriteFrame* spriteFrame = frameCache->spriteFrameByName(frameName->getCString());
            if (spriteFrame == nullptr) continue;
            CCAnimationFrame* frame = newAnimationFrame(spriteFrame, 1, nullptr);
            frames->addObject(frame);
            frame->release();
        }
        // With no frame found nothing is stored, so an earlier animation of the same name stays in
        // place.
        if (frames->count() == 0) continue;
        addAnimation(CCAnimation::create(frames, delay, 1), element->getStrKey());
    }
}

// In this format each frame entry carries its own units and optional user info, and the animation
// gives the delay per unit, the loops and the restore flag. Entries of 1 and 3 units at 0.1 per
// unit last 0.4. Entries that are no dictionary or whose sprite frame is not found are left out,
// and their units do not count towards the total.
void CCAnimationCache::parseVersion2(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element) {
        CCDictionary* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        if (animationDict == nullptr) continue;
        // Kept as a string so that an empty value can be told from a written 0 further down.
        const CCString* loops = animationDict->valueForKey("loops");
        const bool restoreOriginalFrame = animationDict->valueForKey("restoreOriginalFrame")->boolValue();
        CCArray* frameList = dynamic_cast<CCArray*>(animationDict->objectForKey(std::string("frames")));
        if (frameList == nullptr) continue;
        CCArray* frames = CCArray::create();
        for (unsigned int i = 0; i < frameList->count(); ++i) {
            CCDictionary* entry = dynamic_cast<CCDictionary*>(frameList->objectAtIndex(i));
            if (entry == nullptr) continue;
            CCSpriteFrame* spriteFrame = frameCache->spriteFrameByName(entry->valueForKey("spriteframe")->getCString());
            if (spriteFrame == nullptr) continue;
            const float delayUnits = entry->valueForKey("delayUnits")->floatValue();
            // The cast gives null when the entry has no dictionary under this key, and the frame
            // accepts null as no user info.
            CCDictionary* userInfo = dynamic_cast<CCDictionary*>(entry->objectForKey(std::string("notification")));
            CCAnimationFrame* frame = newAnimationFrame(spriteFrame, delayUnits, userInfo);
            frames->addObject(frame);
            frame->release();
        }
        const float delayPerUnit = animationDict->valueForKey("delayPerUnit")->floatValue();
        // An empty value means one loop, while a written number is taken as it is: "3" gives 3 and
        // "0" gives 0.
        const unsigned int loopCount =
            loops->length() != 0 ? static_cast<unsigned int>(loops->intValue()) : 1u;
        CCAnimation* animation = new CCAnimation();
        animation->initWithAnimationFrames(frames, delayPerUnit, loopCount);
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(animation, element->getStrKey());
        // The dictionary holds its own reference by now, so this drops the one from new.
        animation->release();
    }
}

}  // namespace engine
