#pragma once
// The shared store of animations by name, filled from animation property lists (versions 1
// and 2).  Frames are looked up in the shared sprite frame cache; missing frames are
// skipped.  A plist that cannot be read adds nothing; sheet names in "spritesheets" must be
// safe relative names (others load nothing).  Main (GL) thread only.
#include "engine/base/CCObject.h"
#include "engine/sprites/CCAnimation.h"

namespace engine {

class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    ~CCAnimationCache() override;
    CCAnimationCache(const CCAnimationCache&) = delete;
    CCAnimationCache& operator=(const CCAnimationCache&) = delete;

    // The shared cache, created empty on first use; that first call registers the purge.
    static CCAnimationCache* sharedAnimationCache();
    // Releases the shared cache and forgets it; nothing when there is none.
    static void purgeSharedAnimationCache();

    // Stores (retains) the animation under the name, replacing an earlier one.
    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    CCAnimation* animationByName(const char* name);

    void addAnimationsWithFile(const char* plist);
    // `plist` (may be null) is the file the sheets in "properties" are resolved against.
    void addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist);

private:
    CCAnimationCache();
    void parseVersion1(CCDictionary* animations);
    void parseVersion2(CCDictionary* animations);

    CCDictionary* m_pAnimations;
};

}  // namespace engine
