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
    if (layer >= g_bits) return -1;
    g_currentLayer = layer;
    return layer;
}

void StencilLayers::leaveLayer(int layer) { g_currentLayer = layer - 1; }

void StencilLayers::setBitsForTesting(int bits) { g_bits = bits; }

void StencilLayers::resetForTesting() {
    g_bits = -1;
    g_currentLayer = -1;
}

}  // namespace engine
