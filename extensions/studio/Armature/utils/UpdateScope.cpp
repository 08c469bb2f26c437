#include "extensions/studio/Armature/utils/UpdateScope.h"

#include <vector>

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {

struct HeldObjects {
    std::vector<engine::CCObject*> objects;
};

void UpdateScope::releaseAfterWalk(engine::CCObject* object) {
    if (object == nullptr) return;
    if (t_depth == 0) {
        object->release();
        return;
    }
    if (t_held == nullptr) t_held = new HeldObjects();
    t_held->objects.push_back(object);
}

void UpdateScope::releaseHeld() {
    // Taken off the thread first: a destructor run below may start and end a walk of its own.
    HeldObjects* held = t_held;
    t_held = nullptr;
    for (engine::CCObject* object : held->objects) object->release();
    delete held;
}

}  // namespace extension
}  // namespace engine
