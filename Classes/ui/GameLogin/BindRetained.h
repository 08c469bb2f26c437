#pragma once
// The member binding and the create pattern of the login screens.  Members: a node bound under `expected` is retained, and a
// new one replaces and releases the old.  A missing node or one of another class is refused
// with a log line naming the member, so a broken scene file leaves the member unbound instead
// of stopping the program.
#include <cstring>

#include "engine/base/CCCreate.h"
#include "engine/base/CCNode.h"
#include "engine/support/CCLog.h"

namespace loginui {

template <class T>
bool bindRetained(const char* name, const char* expected, engine::CCNode* node, T*& member) {
    if (name == nullptr || std::strcmp(name, expected) != 0) return false;
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr) {
        CCLog("login screen: member %s missing or of another class", expected);
        return false;
    }
    typed->retain();
    if (member != nullptr) member->release();
    member = typed;
    return true;
}

template <class T>
void releaseMember(T*& member) {
    if (member != nullptr) member->release();
    member = nullptr;
}

// The engine's create pattern: a new T, initialised, autoreleased; null when init fails.
using engine::createAutoreleased;

}  // namespace loginui
