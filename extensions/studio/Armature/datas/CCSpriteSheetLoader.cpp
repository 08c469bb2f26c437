/*
 * Sends each sheet load to the installed hook or, without one, to the shared sprite-frame cache.
 * The hook is a single process-wide setting read at every load, so a change affects later loads
 * only.
 */
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"

#include <utility>

#include "engine/sprites/CCSpriteFrameCache.h"

namespace engine {
namespace extension {

namespace {
// Never deleted, so loads during static destruction still find a live object.
CCSpriteSheetLoader::LoadHook& loadHook() {
    static CCSpriteSheetLoader::LoadHook* hook = new CCSpriteSheetLoader::LoadHook();
    return *hook;
}
}  // namespace

CCSpriteSheetLoader* CCSpriteSheetLoader::sharedSpriteSheetLoader() {
    static CCSpriteSheetLoader* instance = new CCSpriteSheetLoader();
    return instance;
}

void CCSpriteSheetLoader::addSpriteFramesFromFile(const char* plistPath, const char* imagePath) {
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    const std::string plist = plistPath ? plistPath : "";
    const std::string image = imagePath ? imagePath : "";
    if (loadHook()) {
        loadHook()(plist, image);
        return;
    }
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFileAndTexture(plist.c_str(),
                                                                                          image.c_str());
}

CCSpriteSheetLoader::LoadHook CCSpriteSheetLoader::setLoadHook(LoadHook hook) {
    LoadHook previous = std::move(loadHook());
    loadHook() = std::move(hook);
    return previous;
}

}  // namespace extension
}  // namespace engine
