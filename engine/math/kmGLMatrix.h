#pragma once
// The engine's GL matrix state: model-view, projection and texture stacks with a current
// stack, in the manner of the fixed-function GL matrix calls that OpenGL ES 2.0 lacks.
// Node drawing pushes, multiplies and pops the model-view stack; shaders read the tops.
//
// The state is process-wide, created by the first call (which selects the model-view stack
// and puts one identity on each stack), and belongs to the GL (main) thread.
//
// Popping a stack's last matrix leaves it without a top; every call that needs the missing
// top is then refused ("Matrix stack is empty") and changes nothing.
#include "engine/math/kmMath.h"

namespace engine {

typedef unsigned int kmGLEnum;

// The GL constants of the three modes.
inline constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;   // 5888
inline constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;  // 5889
inline constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;     // 5890

// Selects the stack of `mode`; any other mode stops the program with
// "Invalid matrix mode specified".
void kmGLMatrixMode(kmGLEnum mode);
// Pushes a copy of the current top.
void kmGLPushMatrix();
// Pops the current stack.  Before the first other call it stops the program with
// "Cannot Pop empty matrix stack"; an empty stack stops it with "Cannot pop an empty stack".
void kmGLPopMatrix();
// The current top becomes the identity.
void kmGLLoadIdentity();
// top = top x pIn.
void kmGLMultMatrix(const kmMat4* pIn);
// top = top x translation(x, y, z).  Does not create the state.
void kmGLTranslatef(float x, float y, float z);
// Copies the top of `mode`'s stack into pOut; any other mode leaves pOut untouched.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);
// Releases the three stacks; the next call starts afresh.
void kmGLFreeAll();

}  // namespace engine
