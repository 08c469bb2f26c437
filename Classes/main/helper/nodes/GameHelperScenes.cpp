// Screens and cells built from scene files: a fresh loader library and reader per call.
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

namespace {

struct LoaderPair {
    const std::string& name;
    engine::CCNodeLoader* loader;
};

// Registers each named pair; a name given without a loader would make the reader call
// through null, so it is left out (the class then reads as unknown) and logged.
void registerPairs(engine::CCNodeLoaderLibrary* library, std::initializer_list<LoaderPair> pairs) {
    for (const LoaderPair& pair : pairs) {
        if (pair.name.empty()) continue;
        if (pair.loader == nullptr) {
            CCLog("scene file: no loader given for class %s", pair.name.c_str());
            continue;
        }
        library->registerCCNodeLoader(pair.name.c_str(), pair.loader);
    }
}

engine::CCNode* read(engine::CCNodeLoaderLibrary* library, const std::string& path, engine::CCObject* owner) {
    auto* reader = new engine::CCBReader(library);
    engine::CCNode* node = reader->readNodeGraphFromFile(path.c_str(), owner);
    reader->release();
    return node;
}


}  // namespace

engine::CCNode* GameHelper::createNodeFromCCB(const std::string& directory, const std::string& name,
                                              engine::CCNodeLoader* loader, engine::CCObject* owner,
                                              const std::string& secondName, engine::CCNodeLoader* secondLoader,
                                              const std::string& thirdName, engine::CCNodeLoader* thirdLoader) {
    engine::CCNodeLoaderLibrary* library = engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    registerPairs(library, {{name, loader}, {secondName, secondLoader}, {thirdName, thirdLoader}});
    return read(library, directory + name + ".ccbi", owner);
}

engine::CCNode* GameHelper::createCellFromCCB(const std::string& name, engine::CCNodeLoader* loader,
                                              engine::CCObject* owner, const std::string& secondName,
                                              engine::CCNodeLoader* secondLoader) {
    engine::CCNodeLoaderLibrary* library = engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    registerPairs(library, {{name, loader}, {secondName, secondLoader}});
    return read(library, cellScenePath(name), owner);
}
