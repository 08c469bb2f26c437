// An animation property list on arbitrary bytes, over a frame cache filled from a fixed
// sheet.  Sprite sheets it names are looked up in an empty scratch folder, so they load
// nothing.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlist.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "fuzz/FuzzScratch.h"
#include "tools/sprites/SpriteWriters.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace animation_plist_fuzz {

namespace {

// Parses the input as a property list, feeds it to the animation cache, then asks for each
// animation by the names the input itself lists. The sheet dictionary is built once at start-up
// and shared by all inputs, while the frame cache is refilled from it for each input. Both caches
// are purged afterwards, so frames and animations don't carry over to the next input.
engine::DiscardLogSink g_discard;
engine::CCDictionary* g_sheet = nullptr;

}  // namespace

ENGINE_FUZZ_INITIALIZE(animation_plist_fuzz)(int*, char***) {
    engine::setLogSink(&g_discard);
    const std::string& scratch = fuzzsupport::makeScratchDir("animation_plist_fuzz");
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch});
    const std::string sheet = spritewriters::sheetPlist(spritewriters::standardSheet(), {});
    g_sheet = dynamic_cast<engine::CCDictionary*>(engine::plist::read(sheet.data(), sheet.size()));
    // The cast also gives null when the read fails, so this one test covers a failed parse and a
    // root that is no dictionary.
    if (g_sheet == nullptr) abort();
    return 0;
}

ENGINE_FUZZ_TARGET(animation_plist_fuzz)(const uint8_t* data, size_t size) {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(g_sheet, nullptr);
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size);
    if (auto* dict = dynamic_cast<engine::CCDictionary*>(root)) {
        auto* cache = engine::CCAnimationCache::sharedAnimationCache();
        cache->addAnimationsWithDictionary(dict, "anim.plist");
        if (auto* animations = dynamic_cast<engine::CCDictionary*>(dict->objectForKey(std::string("animations")))) {
            engine::CCDictElement* element = nullptr;
            CCDICT_FOREACH(animations, element) {
                // The names come from the input, not from the cache, so an entry that produced no
                // animation gives null here and is skipped.
                if (engine::CCAnimation* a = cache->animationByName(element->getStrKey())) {
                    a->getDuration();
                    engine::CCObject* copy = a->copy();
                    // The copy belongs to the caller; without this release each animation found
                    // would leak one.
                    copy->release();
                }
            }
        }
        engine::CCAnimationCache::purgeSharedAnimationCache();
    }
    if (root != nullptr) root->release();
    // Stands outside the branch because the frames were added before the input was parsed,
    // whatever its root turns out to be.
    engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    return 0;
}

}  // namespace animation_plist_fuzz
