/*
 * Keeps node loaders in one array sorted by class name and finds them by binary search.
 * Registering, unregistering and lookup share find(), which yields the first entry whose name is
 * not below the one asked for, so its callers must still test for equality. The library owns one
 * retain per stored loader, taken at registration and given back by unregistering, by purge(true)
 * or by the destructor.
 */
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

#include <algorithm>
#include <cstring>

#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCControlLoaders.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {

bool CCBMemberVariableAssigner::onAssignCCBCustomProperty(CCObject*, const char*, CCBValue*) { return false; }

SEL_CallFuncN CCBSelectorResolver::onResolveCCBCCCallFuncSelector(CCObject*, const char*) { return nullptr; }

CCNodeLoaderLibrary::CCNodeLoaderLibrary() = default;

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
    library->autorelease();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
    library->registerDefaultCCNodeLoaders();
    return library;
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    // Room for the 14 registrations below, so filling an empty library allocates the array once.
    // Keep the number in step when adding a loader.
    mCCNodeLoaders.reserve(mCCNodeLoaders.size() + 14);
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
    registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
    registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
    registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
    registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
    registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
    registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
    registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
    registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
    registerCCNodeLoader("CCScrollView", CCScrollViewLoader::loader());
    registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    if (pClassName == nullptr || pCCNodeLoader == nullptr) return;
    // Retain only on insert: a name registered before keeps its loader.
    auto it = find(pClassName);
    // The equality test matters: looking for "CCMenu" when just "CCMenuItemImage" is stored lands
    // on the latter. A loader refused here gets no retain.
    if (it != mCCNodeLoaders.end() && it->first == pClassName) return;
    // Inserting at the position found keeps the array sorted, which find() depends on. The retain
    // follows the insertion, so an allocation that throws leaves the loader's count unchanged.
    mCCNodeLoaders.emplace(it, pClassName, pCCNodeLoader);
    pCCNodeLoader->retain();
    ++mGeneration;
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (pClassName == nullptr) return;
    auto it = find(pClassName);
    if (it == mCCNodeLoaders.end() || it->first != pClassName) return;
    ++mGeneration;
    // Copied out first because erase() destroys the entry that `it` refers to.
    CCNodeLoader* loader = it->second;
    mCCNodeLoaders.erase(it);
    loader->release();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    if (pClassName == nullptr) return nullptr;
    auto it = find(pClassName);
    return it == mCCNodeLoaders.end() || it->first != pClassName ? nullptr : it->second;
}

CCNodeLoaderLibrary::Entries::iterator CCNodeLoaderLibrary::find(const char* pClassName) {
    return std::lower_bound(mCCNodeLoaders.begin(), mCCNodeLoaders.end(), pClassName,
                            [](const Entries::value_type& entry, const char* name) {
                                return std::strcmp(entry.first.c_str(), name) < 0;
                            });
}

void CCNodeLoaderLibrary::purge(bool releaseLoaders) {
    ++mGeneration;
    // With false, the retains taken at registration stay outstanding and pass to whoever else
    // holds the pointers. Clearing afterwards means the destructor's purge(true) finds nothing to
    // release twice.
    if (releaseLoaders) {
        for (auto& entry : mCCNodeLoaders) entry.second->release();
    }
    mCCNodeLoaders.clear();
}

}  // namespace engine
