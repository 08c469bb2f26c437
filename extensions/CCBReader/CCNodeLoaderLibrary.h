#pragma once
// The registry of node loaders by class name that a reader creates nodes through.  A screen
// makes one per read: the standard loaders, then its own classes under their names.
#include <string>
#include <utility>
#include <vector>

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

    // The registered class names with their loaders, in name order.
    using Entries = std::vector<std::pair<std::string, CCNodeLoader*>>;
    const Entries& loaders() const { return mCCNodeLoaders; }

    // Changes whenever a loader is registered, unregistered or purged: a reader that keeps the
    // loaders it looked up during one read looks them up again when it has changed.
    unsigned getGeneration() const { return mGeneration; }

private:
    // The entry of `pClassName`, or where it would go.
    Entries::iterator find(const char* pClassName);

    // Sorted by name: a library holds a few dozen loaders at most, and a sorted array makes
    // one allocation where a tree would make one per loader (a screen makes a library per read).
    Entries mCCNodeLoaders;
    unsigned mGeneration = 0;
};

}  // namespace engine
