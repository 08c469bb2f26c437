#pragma once
// How the toolkit's classes bind the members their scene files name.  A matching name binds
// a node of the member's class: the old node is released and the new one retained when they
// differ.  A matching name with no node, or with a node of another class (the scene reader
// has then logged "CCBReader: member %s is not a %s"), is a fault of our own scene file and
// stops the program with the member's name; the scene-contract test keeps our files from
// ever reaching it.
//
// A bind observer (tests only; none in production) sees the name of every member bound, so a
// test can compare what a class binds with what its scene file offers.
#include <cstring>
#include <functional>
#include <initializer_list>

#include "engine/support/CCAssert.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace toolkit {

// Installs `observer`, called with `expected` after every successful bind; an empty one
// removes it.  Answers the observer installed before, so a scope can put it back.
std::function<void(const char* member)> setBindObserver(std::function<void(const char* member)> observer);

namespace detail {
// Calls the bind observer, when one is installed.
void noteBind(const char* member);
}  // namespace detail

// True when `name` is `expected` (and the member is bound); false for any other name.
template <class T>
bool bindMember(const char* name, const char* expected, const char* memberText, engine::CCNode* node,
                T*& member) {
    if (name == nullptr || std::strcmp(name, expected) != 0) return false;
    T* typed = nullptr;
    engine::ccbAssign<T>(name, expected, node, typed);
    CC_ASSERT(typed != nullptr, memberText);
    if (typed != member) {
        typed->retain();
        if (member != nullptr) member->release();
        member = typed;
    }
    detail::noteBind(expected);
    return true;
}

// Releases the bound members a destructor still holds (null ones are skipped).
inline void releaseMembers(std::initializer_list<engine::CCObject*> members) {
    for (engine::CCObject* member : members) {
        if (member != nullptr) member->release();
    }
}

}  // namespace toolkit
