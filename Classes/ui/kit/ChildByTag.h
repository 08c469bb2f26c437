#pragma once
// Tagged children a screen reads under one of its bound members ("the child with tag 300 under
// the scroll node").  A missing child, or one of another class, answers null with one log line
// naming the parent member and the tag, so the screen leaves that part unbuilt.
#include "engine/base/CCNode.h"

namespace screenkit {

namespace detail {
void logMissingChild(const char* parentMember, int tag, bool present);
}  // namespace detail

template <class T>
T* childByTag(engine::CCNode* parent, int tag, const char* parentMember) {
    engine::CCNode* child = parent != nullptr ? parent->getChildByTag(tag) : nullptr;
    T* typed = dynamic_cast<T*>(child);
    if (typed == nullptr) detail::logMissingChild(parentMember, tag, child != nullptr);
    return typed;
}

}  // namespace screenkit
