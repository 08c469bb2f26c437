#pragma once
// The GL state cache: plain functions that remember the GL state the engine last set, so
// that a draw with the same state makes no redundant GL call.  Valid while nothing changes
// that GL state behind it; the director's purge invalidates it.
//
// Main thread only (the GL thread).
#include "engine/platform/GL.h"

namespace engine {

// Frees the matrix stacks (kmGLFreeAll) and resets every cached value to "nothing
// recorded", so the next call of each setter reaches GL.
void ccGLInvalidateStateCache();

// Sets the blend pair: nothing when (sfactor, dfactor) is the cached pair.  Otherwise the
// pair is remembered and GL_ONE, GL_ZERO disables GL_BLEND; any other pair enables GL_BLEND
// and calls glBlendFunc.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);

}  // namespace engine
