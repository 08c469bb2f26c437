/*
 * Turns sprite sheet dictionaries into frames kept by name, and looks them up by name or alias.
 * The file loaders read the sheet, settle on a texture, pass both to addFrames and then record the
 * plist name, so that the same sheet is not read again. Frames live in one dictionary; a second
 * maps each alias to a frame's name, not to the frame itself. Removal works on frames and leaves
 * aliases alone.
 */
#include "engine/sprites/CCSpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/ResourceName.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

CCSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// A sheet dictionary read from a file, released on every path.
class OwnedDictionary {
public:
    explicit OwnedDictionary(CCDictionary* dict) : dict_(dict) {}
    ~OwnedDictionary() {
        if (dict_ != nullptr) dict_->release();
    }
    // A copy would release the same dictionary a second time.
    OwnedDictionary(const OwnedDictionary&) = delete;
    OwnedDictionary& operator=(const OwnedDictionary&) = delete;
    CCDictionary* get() const { return dict_; }

private:
    CCDictionary* dict_;
};

// The caller must release the result, which is why the callers wrap it in OwnedDictionary; null
// means the sheet could not be read.
CCDictionary* readSheet(const char* plist) {
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    return CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
}

// Null for a null dictionary, a missing key or a value of another type, so lookups can be chained
// and tested once at the end.
CCDictionary* dictionaryAt(CCDictionary* dict, const char* key) {
    return dict != nullptr ? dynamic_cast<CCDictionary*>(dict->objectForKey(std::string(key))) : nullptr;
}

// These three readers need a non-null dictionary and use valueForKey's result at once, relying on
// it to give a string object for a missing key too.
const char* text(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->getCString(); }
float number(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->floatValue(); }
bool flag(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->boolValue(); }

// The largest original size side a format-0 frame may give: no texture is larger.
constexpr int64_t kMaxOriginalSide = 16384;

// A format-0 original size side: the file's integer without its sign (widened first, so that
// the most negative integer has a magnitude too).
int64_t originalSide(CCDictionary* entry, const char* key) {
    const int64_t value = entry->valueForKey(key)->intValue();
    return value < 0 ? -value : value;
}

}  // namespace

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary()), m_pSpriteFramesAliases(new CCDictionary()) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    m_pSpriteFrames->release();
    m_pSpriteFramesAliases->release();
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (s_sharedSpriteFrameCache == nullptr) {
        s_sharedSpriteFrameCache = new CCSpriteFrameCache();
        // Registered at each creation, so a cache made anew after a purge is registered again.
        registerPurge(PurgeRank::SpriteFrameCache, &CCSpriteFrameCache::purgeSharedSpriteFrameCache);
    }
    return s_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    if (s_sharedSpriteFrameCache == nullptr) return;
    CCSpriteFrameCache* cache = s_sharedSpriteFrameCache;
    // The pointer is cleared before the release, so code that runs during destruction cannot get
    // hold of the dying cache.
    s_sharedSpriteFrameCache = nullptr;
    cache->release();
}

// No file name is recorded, so the same dictionary may be passed again; frames whose names are
// already present are then skipped.
void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture) {
    addFrames(dictionary, texture, "a sheet dictionary");
}

void CCSpriteFrameCache::addFrames(CCDictionary* dictionary, CCTexture2D* texture, const char* sheet) {
    if (dictionary == nullptr) return;
    CCDictionary* metadata = dictionaryAt(dictionary, "metadata");
    // A sheet without metadata counts as format 0.
    const int format = metadata != nullptr ? metadata->valueForKey("format")->intValue() : 0;
    CCDictionary* frames = dictionaryAt(dictionary, "frames");
    if (frames == nullptr) return;
    // Checked before the loop, so an unknown format adds nothing at all, and the default branch of
    // the switch can only mean format 3.
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache: %s: unknown format %d, no frames added", sheet, format);
        return;
    }

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        CCDictionary* entry = dynamic_cast<CCDictionary*>(element->getObject());
        const std::string name = element->getStrKey();
        if (entry == nullptr) continue;
        // The first frame of a name wins. A later entry of that name is skipped whole, including
        // its aliases.
        if (m_pSpriteFrames->objectForKey(name) != nullptr) continue;

        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize original;
        switch (format) {
            case 0: {
                rect = CCRect(number(entry, "x"), number(entry, "y"), number(entry, "width"), number(entry, "height"));
                offset = CCPoint(number(entry, "offsetX"), number(entry, "offsetY"));
                const int64_t width = originalSide(entry, "originalWidth");
                const int64_t height = originalSide(entry, "originalHeight");
                // Signs are already gone: -64 counts as 64 and is accepted, while -2147483648
                // becomes 2147483648 and is refused.
                if (width > kMaxOriginalSide || height > kMaxOriginalSide) {
                    CCLog("CCSpriteFrameCache: %s: frame \"%s\" refused: original size %lld x %lld is outside "
                          "0 to %lld",
                          sheet, name.c_str(), static_cast<long long>(width), static_cast<long long>(height),
                          static_cast<long long>(kMaxOriginalSide));
                    // Goes on to the next frame of the sheet; a break would only leave the switch
                    // and store this frame.
                    continue;
                }
                original = CCSize(static_cast<float>(width), static_cast<float>(height));
                break;
            }
            case 1:
            case 2:
                rect = CCRectFromString(text(entry, "frame"));
                // Formats 1 and 2 share their keys, but the rotation flag is read for format 2
                // only; a format 1 frame is never rotated.
                rotated = format == 2 && flag(entry, "rotated");
                offset = CCPointFromString(text(entry, "offset"));
                original = CCSizeFromString(text(entry, "sourceSize"));
                break;
            default: {
                const CCSize spriteSize = CCSizeFromString(text(entry, "spriteSize"));
                const CCRect textureRect = CCRectFromString(text(entry, "textureRect"));
                // The position comes from textureRect but the size from spriteSize. A textureRect
                // at 2, 4 of size 64 x 32 with a spriteSize of 60 x 30 gives a 60 x 30 rect at 2,
                // 4.
                rect = CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
                rotated = flag(entry, "textureRotated");
                offset = CCPointFromString(text(entry, "spriteOffset"));
                original = CCSizeFromString(text(entry, "spriteSourceSize"));
                if (CCArray* aliases = dynamic_cast<CCArray*>(entry->objectForKey(std::string("aliases")))) {
                    for (unsigned int i = 0; i < aliases->count(); ++i) {
                        const CCString* alias = dynamic_cast<CCString*>(aliases->objectAtIndex(i));
                        if (alias == nullptr) continue;
                        // The alias stores the frame's name, so a lookup takes a second step
                        // through the frames. The creating reference is released once the
                        // dictionary holds the string.
                        CCString* target = new CCString(name);
                        m_pSpriteFramesAliases->setObject(target, std::string(alias->getCString()));
                        target->release();
                    }
                }
                break;
            }
        }
        CCSpriteFrame* frame = new CCSpriteFrame();
        // Sheet values are pixels, hence the five-argument initialiser; the shorter one would
        // scale them as points.
        frame->initWithTexture(texture, rect, rotated, offset, original);
        m_pSpriteFrames->setObject(frame, name);
        frame->release();
    }
}

void CCSpriteFrameCache::addSpriteFramesWithTexture(const char* plist, CCTexture2D* texture) {
    if (plist == nullptr || isLoaded(plist)) return;
    OwnedDictionary dict(readSheet(plist));
    if (dict.get() == nullptr) return;
    addFrames(dict.get(), texture, plist);
    // Recorded only after the sheet has been read, so a failed read can be tried again later.
    m_loadedFileNames.insert(plist);
}

void CCSpriteFrameCache::addSpriteFramesWithFileAndTexture(const char* plist, const char* textureFileName) {
    if (plist == nullptr || textureFileName == nullptr) return;
    // The image is loaded first; if that fails, the sheet is neither read nor recorded.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture != nullptr) addSpriteFramesWithTexture(plist, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    if (plist == nullptr || isLoaded(plist)) return;
    // The full path is kept, not just used for reading, because a texture name in the metadata is
    // resolved relative to the sheet's own location.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    OwnedDictionary dict(CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str()));
    if (dict.get() == nullptr) return;

    std::string texturePath;
    CCDictionary* metadata = dictionaryAt(dict.get(), "metadata");
    const std::string textureName = metadata != nullptr ? text(metadata, "textureFileName") : "";
    if (!textureName.empty()) {
        if (!isSafeResourceName(textureName)) {
            CCLog("CCSpriteFrameCache: refused texture name in %s", plist);
            // Leaves before any frame is added and without recording the plist.
            return;
        }
        texturePath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(textureName.c_str(), fullPath.c_str());
    } else {
        // The plist's name with ".png" for its extension (or added, when it has none).
        texturePath = plist;
        const size_t slash = texturePath.rfind('/');
        const size_t dot = texturePath.rfind('.');
        // Only a dot after the last slash starts an extension. "ui/menu.plist" becomes
        // "ui/menu.png", while "v1.2/menu" keeps its folder name and becomes "v1.2/menu.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) texturePath.erase(dot);
        texturePath += ".png";
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    // No frames are made without a texture, and the plist stays unrecorded so that a later call
    // can try again.
    if (texture == nullptr) return;
    addFrames(dict.get(), texture, plist);
    m_loadedFileNames.insert(plist);
}

// Unlike addFrames, this does not check whether a frame of that name is already there.
void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* frameName) {
    if (frame == nullptr || frameName == nullptr) return;
    m_pSpriteFrames->setObject(frame, std::string(frameName));
}

// The sheet is read again because the cache does not remember which frames came from which file.
// If it cannot be read, both the frames and the record stay. Frames go by name alone, so one added
// from elsewhere under a name in this sheet goes too.
void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (plist == nullptr) return;
    OwnedDictionary dict(readSheet(plist));
    if (dict.get() == nullptr) return;
    removeSpriteFramesFromDictionary(dict.get());
    m_loadedFileNames.erase(plist);
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
    CCDictionary* frames = dictionaryAt(dictionary, "frames");
    if (frames == nullptr) return;
    // Gathers the sheet's names that the cache really holds, then removes them in one call.
    CCArray* present = CCArray::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        if (m_pSpriteFrames->objectForKey(std::string(element->getStrKey())) != nullptr) {
            CCString* key = new CCString(element->getStrKey());
            present->addObject(key);
            key->release();
        }
    }
    m_pSpriteFrames->removeObjectsForKeys(present);
}

// Takes a frame's own name; an alias removes nothing. The sheet stays recorded as loaded.
void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (name == nullptr) return;
    m_pSpriteFrames->removeObjectForKey(std::string(name));
}

// A frame's own name is tried before the aliases. An alias is followed for one step only: its
// target must be a frame name, not another alias, and if that frame has been removed the result is
// null. The frame is not retained for the caller.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string key(name);
    if (CCObject* frame = m_pSpriteFrames->objectForKey(key)) return static_cast<CCSpriteFrame*>(frame);
    const CCString* alias = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(key));
    if (alias == nullptr) return nullptr;
    return static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(std::string(alias->getCString())));
}

}  // namespace engine
