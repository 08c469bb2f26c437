/*
 * Keeps three matrix stacks in one static object and routes the matrix calls to the one
 * currentStack points at. The entry points other than pop, translate and free-all first run
 * lazyInitialize, which does its work once. Changes are made to the current top in place, so
 * callers bracket them with a push and a pop. Allocation and growth are left to the km_mat4_stack
 * functions.
 */
#include "engine/math/kmGLMatrix.h"

#include "engine/math/kmMatrixStack.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

// Zero-initialised, so it is valid before any code runs.
struct GLMatrixState {
    km_mat4_stack modelviewStack;
    km_mat4_stack projectionStack;
    km_mat4_stack textureStack;
    // Points at one of the three members above; null until lazyInitialize runs and again after
    // kmGLFreeAll.
    km_mat4_stack* currentStack;
    bool initialized;
};

GLMatrixState g_state;

void lazyInitialize() {
    if (g_state.initialized) return;
    km_mat4_stack_initialize(&g_state.modelviewStack);
    km_mat4_stack_initialize(&g_state.projectionStack);
    km_mat4_stack_initialize(&g_state.textureStack);
    g_state.currentStack = &g_state.modelviewStack;
    g_state.initialized = true;

    kmMat4 identity;
    kmMat4Identity(&identity);
    // The push stores a copy, so one local can seed all three stacks.
    km_mat4_stack_push(&g_state.modelviewStack, &identity);
    km_mat4_stack_push(&g_state.projectionStack, &identity);
    km_mat4_stack_push(&g_state.textureStack, &identity);
}

km_mat4_stack* stackForMode(kmGLEnum mode) {
    switch (mode) {
        case KM_GL_MODELVIEW:
            return &g_state.modelviewStack;
        case KM_GL_PROJECTION:
            return &g_state.projectionStack;
        case KM_GL_TEXTURE:
            return &g_state.textureStack;
        default:
            return nullptr;
    }
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    CC_ASSERT(stack != nullptr, "Invalid matrix mode specified");
    g_state.currentStack = stack;
}

void kmGLPushMatrix() {
    lazyInitialize();
    km_mat4_stack* stack = g_state.currentStack;
    CC_REFUSE_IF(stack->top == nullptr, "Matrix stack is empty");
    // The source lies in the stack's own storage; km_mat4_stack_push copies it before it can
    // reallocate.
    km_mat4_stack_push(stack, stack->top);
}

void kmGLPopMatrix() {
    // Must come before currentStack is used, which is null while there is no state.
    CC_ASSERT(g_state.initialized, "Cannot Pop empty matrix stack");
    km_mat4_stack_pop(g_state.currentStack);
}

void kmGLLoadIdentity() {
    lazyInitialize();
    km_mat4_stack* stack = g_state.currentStack;
    CC_REFUSE_IF(stack->top == nullptr, "Matrix stack is empty");
    kmMat4Identity(stack->top);
}

void kmGLMultMatrix(const kmMat4* pIn) {
    lazyInitialize();
    km_mat4_stack* stack = g_state.currentStack;
    CC_REFUSE_IF(stack->top == nullptr, "Matrix stack is empty");
    // With pIn on the right, the newest transform acts on a vertex before the older ones. The
    // output may be the left operand because kmMat4Multiply copies both.
    kmMat4Multiply(stack->top, stack->top, pIn);
}

void kmGLTranslatef(float x, float y, float z) {
    km_mat4_stack* stack = g_state.currentStack;
    CC_REFUSE_IF(stack == nullptr || stack->top == nullptr, "Matrix stack is empty");
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(stack->top, stack->top, &translation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut) {
    lazyInitialize();
    const km_mat4_stack* stack = stackForMode(mode);
    if (stack == nullptr) return;
    CC_REFUSE_IF(stack->top == nullptr, "Matrix stack is empty");
    *pOut = *stack->top;
}

void kmGLFreeAll() {
    km_mat4_stack_release(&g_state.modelviewStack);
    km_mat4_stack_release(&g_state.projectionStack);
    km_mat4_stack_release(&g_state.textureStack);
    // Clearing the flag makes the next lazyInitialize allocate new arrays.
    g_state.initialized = false;
    g_state.currentStack = nullptr;
}

}  // namespace engine
