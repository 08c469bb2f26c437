/*
 * Gives up one reference, at once when this thread's walk depth is zero and otherwise through the
 * autorelease pool; null is ignored.
 */
#include "extensions/studio/Armature/utils/UpdateScope.h"

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {

void UpdateScope::releaseAfterWalk(engine::CCObject* object) {
    if (object == nullptr) return;
    if (t_depth == 0) {
        object->release();
    } else {
        object->autorelease();
    }
}

}  // namespace extension
}  // namespace engine
