#pragma once
// A loader for any class with a static create(): the scene reader builds T::create() as the
// node of the file's root and handles the properties as for a layer.
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
namespace extension {

template <class T>
class PubilcLoader : public CCLayerLoader {
public:
    static PubilcLoader* loader() {
        auto* l = new PubilcLoader();
        l->autorelease();
        return l;
    }

protected:
    CCNode* createNode(CCNode*, CCBReader*) override { return T::create(); }
};

}  // namespace extension
}  // namespace engine
