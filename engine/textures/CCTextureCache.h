#pragma once
// The process-wide store of textures by file: every image file the engine shows becomes one
// CCTexture2D through it, and later requests for the same file get the same texture.
//
// Keys are full paths (CCFileUtils::fullPathForFilename of the name given), so two names that
// resolve to one file share a texture, and a key keeps the case of its full path.  The cache
// holds one reference per key; a cached texture nobody else holds has a reference count of 1.
// Every failure (a missing or undecodable file, a texture that cannot be made) answers null
// and leaves the cache unchanged; nothing is logged.  Main (GL) thread only.
//
// A picture asked for with decodeAhead is read and decoded on a worker thread while the main
// thread goes on; addImage of that file then takes the decoded pixels (waiting for them if the
// worker is still at it) and only uploads them.  A decode ahead that fails changes nothing:
// addImage loads the file its usual way.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"

namespace engine {

class CCDictionary;
class CCImage;
class CCTexture2D;
class CCTextureCacheTestAccess;
class ImageDecodeAhead;

class CCTextureCache : public CCObject {
public:
    ~CCTextureCache() override;
    CCTextureCache(const CCTextureCache&) = delete;
    CCTextureCache& operator=(const CCTextureCache&) = delete;

    // The shared cache, created empty on first use; that first call also registers the
    // purge with the director's purge registry.
    static CCTextureCache* sharedTextureCache();
    // Releases the shared cache (and with it every texture only it held) and forgets it.
    // Nothing when there is none.
    static void purgeSharedTextureCache();

    // The texture of an image file.  The extension test runs on the lower-cased full path,
    // anywhere in it: ".pvr" goes to addPVRImage (so ".pvr.ccz" and ".pvr.gz" too, and a
    // folder named "x.pvrdata"), ".pkm" to addETCImage, else the first of ".png", ".jpg",
    // ".jpeg", ".tif", ".tiff", ".webp" picks the decoder's format (none: undetermined).
    // Owned by the cache.
    CCTexture2D* addImage(const char* path);
    // Has the worker read and decode the image file `path` now, for an addImage of it later.
    // Nothing for a name that is not found, a texture already cached, a PVR or ETC file (they
    // are not decoded into pixels), or a file asked for already.  Pictures never taken are
    // freed with the cache.
    void decodeAhead(const char* path);
    // The worker's queue, for diagnostics and tests: null until decodeAhead first asks.
    const ImageDecodeAhead* decodeAheadQueue() const { return m_decodeAhead.get(); }

    // The texture stored under `path` as given; otherwise a texture made by initWithPVRFile
    // from the resolved file, stored under `path`.
    CCTexture2D* addPVRImage(const char* path);
    // The same with initWithETCFile, which accepts no file here: null unless already cached.
    CCTexture2D* addETCImage(const char* path);
    // A texture from a decoded image.  With a key: the texture already stored under the
    // key's full path, else the new texture, stored there and owned by the cache.  Without
    // a key (null): a new texture outside the cache, owned by the caller (one reference, not
    // autoreleased).  Null, and nothing stored, when the texture refuses the image.
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    // The texture under the key's full path, or null.
    CCTexture2D* textureForKey(const char* key);
    // Removes the texture under every key that maps to it.  Nothing for null.
    void removeTexture(CCTexture2D* texture);
    // Removes the entry under the key's full path.  Nothing for null.
    void removeTextureForKey(const char* key);
    // Removes every texture that only the cache holds (reference count 1).
    void removeUnusedTextures();
    // A diagnostic hook: prints nothing, changes nothing.
    void dumpCachedTextureInfo();

    // How many keys are stored (for diagnostics and tests).
    unsigned int count() const;

    // One stored texture, for diagnostics: its key (a full path), its size in pixels and the
    // bytes its pixels take in its format (the GL side's copy; mipmaps not counted).
    struct Entry {
        std::string key;
        unsigned int width = 0;
        unsigned int height = 0;
        size_t bytes = 0;
    };
    // Every stored key with its texture, the largest first (ties by key).
    std::vector<Entry> entries() const;

private:
    // The texture stored under `path` unchanged, else one made by `load` from its full path and
    // stored under `path`; null when that fails.
    CCTexture2D* addWithLoader(const char* path, bool (CCTexture2D::*load)(const char*));
    // Tests store one texture under a second key, which no add operation does.
    friend class CCTextureCacheTestAccess;

    CCTextureCache();

    CCDictionary* m_pTextures;
    // Made by the first decodeAhead; joined and freed with the cache.
    std::unique_ptr<ImageDecodeAhead> m_decodeAhead;
};

}  // namespace engine
