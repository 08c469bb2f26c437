// A sprite sheet's property list on arbitrary bytes: read, add its frames (no texture), then
// look up every frame name and alias it names.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlist.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace sprite_sheet_fuzz {

namespace {

// Takes one parsed dictionary through the frame cache's whole cycle: add, look up, remove, purge.
// The lookups use the names in the input, so they have to run between adding and removing. Purging
// the shared cache at the end keeps one input's frames out of the next.
engine::DiscardLogSink g_discard;

void lookUpNames(engine::CCDictionary* frames) {
    auto* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        if (engine::CCSpriteFrame* frame = cache->spriteFrameByName(element->getStrKey())) frame->getRect();
        auto* entry = dynamic_cast<engine::CCDictionary*>(element->getObject());
        // Both casts let an entry of another kind pass: one that is no dictionary, or whose
        // aliases are no array, leaves this null and the loop below doesn't run.
        auto* aliases = entry != nullptr ? dynamic_cast<engine::CCArray*>(entry->objectForKey(std::string("aliases")))
                                         : nullptr;
        for (unsigned int i = 0; aliases != nullptr && i < aliases->count(); ++i) {
            // Elements that are no strings are skipped: an array of two strings and a dictionary
            // gives two lookups.
            if (auto* alias = dynamic_cast<engine::CCString*>(aliases->objectAtIndex(i))) {
                cache->spriteFrameByName(alias->getCString());
            }
        }
    }
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(sprite_sheet_fuzz)(int*, char***) {
    engine::setLogSink(&g_discard);
    return 0;
}

ENGINE_FUZZ_TARGET(sprite_sheet_fuzz)(const uint8_t* data, size_t size) {
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size);
    if (auto* dict = dynamic_cast<engine::CCDictionary*>(root)) {
        auto* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithDictionary(dict, nullptr);
        // Passes null when the root has no dictionary under this key, so the loop macro must
        // accept null.
        lookUpNames(dynamic_cast<engine::CCDictionary*>(dict->objectForKey(std::string("frames"))));
        cache->removeSpriteFramesFromDictionary(dict);
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
    // Released last, since the removal above still reads the dictionary; a root of another type is
    // released here too.
    if (root != nullptr) root->release();
    return 0;
}

}  // namespace sprite_sheet_fuzz
