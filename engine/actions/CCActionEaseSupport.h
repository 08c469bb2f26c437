#pragma once

// Building blocks shared by the easing classes of the engine and of the extensions: making,
// copying and reversing an easing over an inner interval action.

#include "engine/actions/CCActionInterval.h"
#include "engine/base/CCObject.h"

namespace engine {
namespace easing {

// An autoreleased easing of class T over `inner` (its init takes `inner` and then `args`), or
// null (the object released) when the set-up fails.
template <class T, class... Args>
T* makeEase(CCActionInterval* inner, Args... args) {
    T* ease = new T();
    if (!ease->initWithAction(inner, args...)) {
        ease->release();
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// The copy of an easing: the same class over a copy of the inner action, with the same
// init arguments.  The tag is not carried over.
template <class T, class... Args>
T* copyEase(CCZone* zone, CCActionInterval* inner, Args... args) {
    T* copy = zoneCopyTarget<T>(zone);
    CCObject* innerCopy = inner->copy();
    copy->initWithAction(static_cast<CCActionInterval*>(innerCopy), args...);
    innerCopy->release();
    return copy;
}

// The reverse of the inner action as an interval action (null when it has none).
inline CCActionInterval* reversedInner(CCActionInterval* inner) {
    return dynamic_cast<CCActionInterval*>(inner->reverse());
}

}  // namespace easing
}  // namespace engine
