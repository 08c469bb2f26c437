#pragma once
// The armature data's one route into the sprite-frame cache for loading sheets.  A load hook,
// when set, takes the cache's place: the cache loads the sheet's texture (a GL call), so
// GL-free tests, fuzz targets and tools record the sheets instead.
#include <functional>
#include <string>

namespace engine {
namespace extension {

class CCSpriteSheetLoader {
public:
    using LoadHook = std::function<void(const std::string& plist, const std::string& image)>;

    // The single loader, made on first use and never freed.
    static CCSpriteSheetLoader* sharedSpriteSheetLoader();

    // Registers the sheet's frames with the named image as their texture (or hands both paths
    // to the hook).
    void addSpriteFramesFromFile(const char* plistPath, const char* imagePath);

    // Installs a hook (an empty one restores the frame cache) and returns the previous one.
    static LoadHook setLoadHook(LoadHook hook);

private:
    CCSpriteSheetLoader() = default;
};

}  // namespace extension
}  // namespace engine
