#pragma once
// The guide's layers are made the engine's way: allocated, initialised, autoreleased, or null
// when allocation or init fails (the half-made node is deleted).
#include <new>

namespace guide {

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

}  // namespace guide
