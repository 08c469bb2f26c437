/*
 * Hands out stencil bits to nested clipping levels and switches the GL stencil state for them. A
 * level calls enterLayer, beginShape, beginContent, restore and leaveLayer in that order, its mask
 * being 1 shifted left by the layer. The bit count and the innermost layer are process-wide and
 * kept here, while the GL state to put back travels in the caller's SavedState.
 */
#include "engine/misc_nodes/StencilLayers.h"

#include "engine/platform/GL.h"

namespace engine {

namespace {

int g_bits = -1;
int g_currentLayer = -1;

}  // namespace

int StencilLayers::readBits() {
    if (g_bits < 0 && gl::hasContext()) {
        GLint bits = 0;
        gl::api().glGetIntegerv(GL_STENCIL_BITS, &bits);
        g_bits = bits;
    }
    return g_bits;
}

int StencilLayers::bits() { return g_bits; }

int StencilLayers::currentLayer() { return g_currentLayer; }

int StencilLayers::enterLayer() {
    const int layer = g_currentLayer + 1;
    // With 8 bits, layers 0 to 7 are granted and a ninth level is refused. A count still unknown
    // (-1) refuses layer 0 too.
    if (layer >= g_bits) return -1;
    g_currentLayer = layer;
    return layer;
}

// Sets the value rather than counting down, so levels must leave in reverse order of entering.
void StencilLayers::leaveLayer(int layer) { g_currentLayer = layer - 1; }

StencilLayers::SavedState StencilLayers::beginShape(unsigned int mask) {
    const gl::Api& g = gl::api();
    SavedState saved;
    saved.testEnabled = g.glIsEnabled(GL_STENCIL_TEST) != GL_FALSE;
    saved.func = GL_ALWAYS;
    saved.fail = saved.depthFail = saved.depthPass = GL_KEEP;
    g.glGetIntegerv(GL_STENCIL_WRITEMASK, &saved.writeMask);
    g.glGetIntegerv(GL_STENCIL_FUNC, &saved.func);
    g.glGetIntegerv(GL_STENCIL_REF, &saved.ref);
    g.glGetIntegerv(GL_STENCIL_VALUE_MASK, &saved.valueMask);
    g.glGetIntegerv(GL_STENCIL_FAIL, &saved.fail);
    g.glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &saved.depthFail);
    g.glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &saved.depthPass);
    g.glEnable(GL_STENCIL_TEST);
    g.glStencilMask(mask);
    GLboolean depthWrite = GL_TRUE;
    g.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    saved.depthWrite = depthWrite != GL_FALSE;
    g.glDepthMask(GL_FALSE);
    return saved;
}

void StencilLayers::beginContent(const SavedState& saved, unsigned int mask) {
    const gl::Api& g = gl::api();
    // Layer 2 has mask 4, and 4 | 3 = 7 demands the bits of layers 0, 1 and 2.
    const GLuint maskAndBelow = mask | (mask - 1u);
    g.glDepthMask(saved.depthWrite ? GL_TRUE : GL_FALSE);
    g.glStencilFunc(GL_EQUAL, static_cast<GLint>(maskAndBelow), maskAndBelow);
    g.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void StencilLayers::restore(const SavedState& saved) {
    const gl::Api& g = gl::api();
    // Depth writes are not handled here, because beginContent has already put them back.
    g.glStencilFunc(static_cast<GLenum>(saved.func), saved.ref, static_cast<GLuint>(saved.valueMask));
    g.glStencilOp(static_cast<GLenum>(saved.fail), static_cast<GLenum>(saved.depthFail),
                  static_cast<GLenum>(saved.depthPass));
    g.glStencilMask(static_cast<GLuint>(saved.writeMask));
    if (!saved.testEnabled) g.glDisable(GL_STENCIL_TEST);
}

void StencilLayers::setBitsForTesting(int bits) { g_bits = bits; }

void StencilLayers::resetForTesting() {
    g_bits = -1;
    g_currentLayer = -1;
}

}  // namespace engine
