#pragma once
// The shared store of sprite frames by name, filled from sprite-sheet property lists.  A
// sheet is read once (its name is remembered until removeSpriteFramesFromFile); a frame name
// keeps its first definition across sheets; aliases (format 3) name other frames.
//
// A sheet that cannot be read, whose texture cannot be loaded, or whose texture name is not a
// safe relative name adds nothing and stays unmarked, so a later call tries again.  Frame
// entries of an unknown format are skipped.  Main (GL) thread only.
#include <set>
#include <string>

#include "engine/base/CCObject.h"

namespace engine {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    ~CCSpriteFrameCache() override;
    CCSpriteFrameCache(const CCSpriteFrameCache&) = delete;
    CCSpriteFrameCache& operator=(const CCSpriteFrameCache&) = delete;

    // The shared cache, created empty on first use; that first call registers the purge.
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    // Releases the shared cache and forgets it; nothing when there is none.
    static void purgeSharedSpriteFrameCache();

    // Reads the sheet (once), loads its texture ("metadata" → "textureFileName" beside the
    // plist, else the plist name with ".png" for its extension) and adds its frames.
    void addSpriteFramesWithFile(const char* plist);
    // The same with a texture already made (the plist is still read once).
    void addSpriteFramesWithTexture(const char* plist, CCTexture2D* texture);
    // The same with the texture cache's texture of `textureFileName` (nothing when it fails).
    void addSpriteFramesWithFileAndTexture(const char* plist, const char* textureFileName);
    // Adds the frames of a sheet already read (texture may be null).
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    // Adds one frame under a name (replacing any there).
    void addSpriteFrame(CCSpriteFrame* frame, const char* frameName);

    // Removes the frames the sheet names and forgets the sheet; aliases stay.
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);
    void removeSpriteFrameByName(const char* name);

    // The frame of the name, else of the frame name the alias gives, else null.
    CCSpriteFrame* spriteFrameByName(const char* name);

    // Whether the sheet's frames have been added (for diagnostics and tests).
    bool isLoaded(const std::string& plist) const { return m_loadedFileNames.count(plist) != 0; }

private:
    CCSpriteFrameCache();
    // addSpriteFramesWithDictionary, naming `sheet` in its log lines.
    void addFrames(CCDictionary* dictionary, CCTexture2D* texture, const char* sheet);

    CCDictionary* m_pSpriteFrames;
    CCDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

}  // namespace engine
