#pragma once
// The engine's create pattern for classes whose init takes no argument: a new T, initialised,
// autoreleased; null when allocation or init fails (the half-made object is deleted).
#include <new>

namespace engine {

template <class T>
T* createAutoreleased() {
    T* node = new (std::nothrow) T();
    if (node == nullptr) return nullptr;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
