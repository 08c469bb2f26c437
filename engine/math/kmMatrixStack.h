#pragma once
// A growable stack of 4x4 matrices.  It starts with room for 30 and grows by 50 whenever a
// push fills it, so one free slot always remains.
#include "engine/math/kmMath.h"

namespace engine {

struct km_mat4_stack {
    int capacity;
    int item_count;
    kmMat4* top;    // the top matrix, or null when the stack is empty
    kmMat4* stack;  // storage for `capacity` matrices
};

// Storage for 30 matrices, no items, no top.
void km_mat4_stack_initialize(km_mat4_stack* stack);
// Copies `mat` onto the top.
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* mat);
// Drops the top.  An empty stack stops the program with "Cannot pop an empty stack".
void km_mat4_stack_pop(km_mat4_stack* stack);
// Frees the storage: capacity and item count 0, no top.
void km_mat4_stack_release(km_mat4_stack* stack);

}  // namespace engine
