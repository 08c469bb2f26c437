#pragma once
// The registry of node loaders by class name that a reader creates nodes through.  A screen
// makes one per read: the standard loaders, then its own classes under their names.
#include <map>
#include <string>

#include "engine/base/CCObject.h"

namespace engine {

class CCNodeLoader;

class CCNodeLoaderLibrary : public CCObject {
public:
    CCNodeLoaderLibrary();
    ~CCNodeLoaderLibrary() override;

    // A new, empty, autoreleased library.
    static CCNodeLoaderLibrary* library();
    // library() with the standard loaders registered.
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();

    // The standard loaders that exist in this build, under their class names.
    void registerDefaultCCNodeLoaders();
    // Retains and stores the loader unless the name is taken: the first registration wins.
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    void unregisterCCNodeLoader(const char* pClassName);
    // The loader of the class, or null.
    CCNodeLoader* getCCNodeLoader(const char* pClassName);
    // With `releaseLoaders`, releases every loader; then forgets them all.
    void purge(bool releaseLoaders);

    // The registered class names, in name order.
    std::map<std::string, CCNodeLoader*>& loaders() { return mCCNodeLoaders; }

    // Changes whenever a loader is registered, unregistered or purged: a reader that keeps the
    // loaders it looked up during one read looks them up again when it has changed.
    unsigned getGeneration() const { return mGeneration; }

private:
    std::map<std::string, CCNodeLoader*> mCCNodeLoaders;
    unsigned mGeneration = 0;
};

}  // namespace engine
