#include "engine/shaders/ccGLStateCache.h"

#include "engine/math/kmGLMatrix.h"

namespace engine {
namespace {

// -1 in both: no pair recorded.
GLint g_blendSource = -1;
GLint g_blendDestination = -1;

}  // namespace

void ccGLInvalidateStateCache() {
    kmGLFreeAll();
    g_blendSource = -1;
    g_blendDestination = -1;
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (static_cast<GLint>(sfactor) == g_blendSource && static_cast<GLint>(dfactor) == g_blendDestination) return;
    g_blendSource = static_cast<GLint>(sfactor);
    g_blendDestination = static_cast<GLint>(dfactor);
    const gl::Api& gl = gl::api();
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        gl.glDisable(GL_BLEND);
    } else {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(sfactor, dfactor);
    }
}

}  // namespace engine
