/*
 * A growable array of matrices with a cached pointer to its last element. Initialise allocates it,
 * push and pop move the count and re-aim top, and release frees it. The array grows through one
 * helper and does not shrink on a pop.
 */
#include "engine/math/kmMatrixStack.h"

#include <cstring>

#include "engine/support/CCAssert.h"

namespace engine {

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kCapacityIncrement = 50;

void grow(km_mat4_stack* stack) {
    const int newCapacity = stack->capacity + kCapacityIncrement;
    kmMat4* storage = new kmMat4[newCapacity];
    if (stack->item_count > 0) {
        memcpy(storage, stack->stack, sizeof(kmMat4) * static_cast<size_t>(stack->item_count));
    }
    delete[] stack->stack;
    stack->stack = storage;
    stack->capacity = newCapacity;
    // The old top pointed into the array just deleted, so it is re-aimed at the same element in
    // the new one.
    stack->top = stack->item_count > 0 ? &storage[stack->item_count - 1] : nullptr;
}

}  // namespace

void km_mat4_stack_initialize(km_mat4_stack* stack) {
    stack->stack = new kmMat4[kInitialCapacity];
    stack->capacity = kInitialCapacity;
    stack->item_count = 0;
    stack->top = nullptr;
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* mat) {
    // The source may be the current top, which a reallocation would free.
    const kmMat4 copy = *mat;
    // A released stack has no free slot; give it one rather than write through null.
    if (stack->item_count >= stack->capacity) grow(stack);

    stack->stack[stack->item_count] = copy;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;
    // Growing as soon as the array is full keeps a slot free: the 30th push raises the capacity
    // from 30 to 80.
    if (stack->item_count >= stack->capacity) grow(stack);
}

void km_mat4_stack_pop(km_mat4_stack* stack) {
    CC_ASSERT(stack->item_count > 0, "Cannot pop an empty stack");
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack) {
    delete[] stack->stack;
    // With the pointer null and the capacity 0, a second release does nothing and a later push
    // grows from 0 to 50.
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}

}  // namespace engine
