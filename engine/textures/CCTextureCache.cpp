#include "engine/textures/CCTextureCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/ImageDecodeAhead.h"

namespace engine {
namespace {

CCTextureCache* s_sharedTextureCache = nullptr;

std::string fullPathOf(const char* name) {
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

// File names are ASCII: only A-Z change.
std::string asciiLower(const std::string& text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The decoder's format for a lower-cased path: the first extension of the list that occurs
// anywhere in it.
int imageFormatFor(const std::string& lowerPath) {
    struct Rule {
        const char* extension;
        int format;
    };
    static const Rule kRules[] = {
        {".png", CCImage::kFmtPng},   {".jpg", CCImage::kFmtJpg},   {".jpeg", CCImage::kFmtJpg},
        {".tif", CCImage::kFmtTiff},  {".tiff", CCImage::kFmtTiff}, {".webp", CCImage::kFmtWebp},
    };
    for (const Rule& rule : kRules) {
        if (contains(lowerPath, rule.extension)) return rule.format;
    }
    return CCImage::kFmtUnKnown;
}

}  // namespace

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()) {}

CCTextureCache::~CCTextureCache() {
    // The worker first: a decode under way ends, the pictures nobody took are freed.
    m_decodeAhead.reset();
    m_pTextures->release();
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (s_sharedTextureCache == nullptr) {
        s_sharedTextureCache = new CCTextureCache();
        // The director's purge releases the textures with the other caches.
        registerPurge(PurgeRank::TextureCache, &CCTextureCache::purgeSharedTextureCache);
    }
    return s_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
    CCTextureCache* cache = s_sharedTextureCache;
    s_sharedTextureCache = nullptr;
    if (cache != nullptr) cache->release();
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (path == nullptr) return nullptr;
    // A name already resolved and loaded: read the resolved path in place instead of copying
    // it out of the file lookup's cache.
    if (const std::string* cachedPath = CCFileUtils::sharedFileUtils()->cachedFullPathForFilename(path)) {
        if (CCObject* cached = m_pTextures->objectForKey(*cachedPath)) return static_cast<CCTexture2D*>(cached);
    }
    const std::string fullPath = fullPathOf(path);
    if (fullPath.empty()) return nullptr;
    if (CCObject* cached = m_pTextures->objectForKey(fullPath)) return static_cast<CCTexture2D*>(cached);

    const std::string lower = asciiLower(fullPath);
    if (contains(lower, ".pvr")) return addPVRImage(fullPath.c_str());
    if (contains(lower, ".pkm")) return addETCImage(fullPath.c_str());

    CCImage* image = new CCImage();
    CCTexture2D* result = nullptr;
    // A picture decoded ahead is only uploaded; without one (or when it failed there) the file
    // is read here, as it would have been.
    const bool decodedAhead = m_decodeAhead != nullptr && m_decodeAhead->take(fullPath, image);
    if (decodedAhead || image->initWithImageFile(fullPath.c_str(), imageFormatFor(lower))) {
        CCTexture2D* texture = new CCTexture2D();
        if (texture->initWithImage(image)) {
            m_pTextures->setObject(texture, fullPath);
            result = texture;
        }
        texture->release();  // the cache holds it now, or nobody does
    }
    image->release();
    return result;
}

void CCTextureCache::decodeAhead(const char* path) {
    if (path == nullptr) return;
    const std::string fullPath = fullPathOf(path);
    // A name not found stays relative: the usual load refuses it again later.
    if (fullPath.empty() || fullPath[0] != '/' || m_pTextures->objectForKey(fullPath) != nullptr) return;
    const std::string lower = asciiLower(fullPath);
    if (contains(lower, ".pvr") || contains(lower, ".pkm")) return;
    if (m_decodeAhead == nullptr) m_decodeAhead = std::make_unique<ImageDecodeAhead>();
    m_decodeAhead->request(fullPath, imageFormatFor(lower));
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
    return addWithLoader(path, &CCTexture2D::initWithPVRFile);
}

CCTexture2D* CCTextureCache::addETCImage(const char* path) {
    return addWithLoader(path, &CCTexture2D::initWithETCFile);
}

CCTexture2D* CCTextureCache::addWithLoader(const char* path, bool (CCTexture2D::*load)(const char*)) {
    if (path == nullptr) return nullptr;
    const std::string key(path);
    if (CCObject* cached = m_pTextures->objectForKey(key)) return static_cast<CCTexture2D*>(cached);

    const std::string fullPath = fullPathOf(path);
    CCTexture2D* texture = new CCTexture2D();
    CCTexture2D* result = nullptr;
    if (!fullPath.empty() && (texture->*load)(fullPath.c_str())) {
        m_pTextures->setObject(texture, key);
        result = texture;
    }
    texture->release();
    return result;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    std::string fullKey;
    if (key != nullptr) {
        fullKey = fullPathOf(key);
        if (CCObject* cached = m_pTextures->objectForKey(fullKey)) return static_cast<CCTexture2D*>(cached);
    }
    if (image == nullptr) return nullptr;

    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        // A texture without a GL name is no texture: nothing is cached or handed out.
        texture->release();
        return nullptr;
    }
    if (key == nullptr) return texture;  // the caller's own reference
    m_pTextures->setObject(texture, fullKey);
    texture->release();
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (key == nullptr) return nullptr;
    // A name resolved before: its path without a copy.
    if (const std::string* cachedPath = CCFileUtils::sharedFileUtils()->cachedFullPathForFilename(key)) {
        return static_cast<CCTexture2D*>(m_pTextures->objectForKey(*cachedPath));
    }
    // A texture made in memory is held under its own key, which names no file (every empty
    // sprite asks for the white one): answered without searching every folder of the disk
    // for it again, a handful of failed stat calls each time.
    if (CCObject* held = m_pTextures->objectForKey(std::string(key))) return static_cast<CCTexture2D*>(held);
    return static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPathOf(key)));
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (texture == nullptr) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) {
        if (element->getObject() == texture) m_pTextures->removeObjectForElement(element);
    }
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (key == nullptr) return;
    m_pTextures->removeObjectForKey(fullPathOf(key));
}

void CCTextureCache::removeUnusedTextures() {
    // Collect first: removing releases, and the walk must not see half-removed state.
    std::vector<std::string> unused;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) {
        if (element->getObject()->retainCount() == 1) unused.emplace_back(element->getStrKey());
    }
    for (const std::string& key : unused) m_pTextures->removeObjectForKey(key);
}

void CCTextureCache::dumpCachedTextureInfo() {}

unsigned int CCTextureCache::count() const {
    return m_pTextures->count();
}

std::vector<CCTextureCache::Entry> CCTextureCache::entries() const {
    std::vector<Entry> all;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) {
        auto* texture = static_cast<CCTexture2D*>(element->getObject());
        Entry entry;
        entry.key = element->getStrKey();
        entry.width = texture->getPixelsWide();
        entry.height = texture->getPixelsHigh();
        const int bits = texture->bitsPerPixelForFormat();
        if (bits > 0) entry.bytes = static_cast<size_t>(entry.width) * entry.height * static_cast<size_t>(bits) / 8;
        all.push_back(std::move(entry));
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.key < b.key;
    });
    return all;
}

}  // namespace engine
