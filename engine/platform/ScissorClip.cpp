/*
 * Narrows the GL scissor box for a stretch of drawing and restores the earlier state afterwards.
 * Each object remembers a single enclosing state, so every begin needs its own end, with nested
 * clips ended innermost first.
 */
#include "engine/platform/ScissorClip.h"

#include <algorithm>

#include "engine/platform/GL.h"

namespace engine {

void ScissorClip::begin(const std::array<int, 4>& pixels) {
    const gl::Api& g = gl::api();
    enclosed_ = g.glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    if (!enclosed_) {
        g.glEnable(GL_SCISSOR_TEST);
        g.glScissor(pixels[0], pixels[1], std::max(pixels[2], 0), std::max(pixels[3], 0));
        return;
    }
    GLint box[4] = {0, 0, 0, 0};
    g.glGetIntegerv(GL_SCISSOR_BOX, box);
    enclosing_ = {box[0], box[1], box[2], box[3]};
    const int x = std::max(pixels[0], box[0]);
    const int y = std::max(pixels[1], box[1]);
    const int right = std::min(pixels[0] + pixels[2], box[0] + box[2]);
    const int top = std::min(pixels[1] + pixels[3], box[1] + box[3]);
    // With an enclosing box {0, 0, 100, 100}, pixels {80, 80, 50, 50} become {80, 80, 20, 20}.
    // Boxes that do not overlap give a negative size, which glScissor would reject, keeping the
    // old box.
    g.glScissor(x, y, std::max(right - x, 0), std::max(top - y, 0));
}

void ScissorClip::end() {
    const gl::Api& g = gl::api();
    if (enclosed_) {
        g.glScissor(enclosing_[0], enclosing_[1], enclosing_[2], enclosing_[3]);
    } else {
        g.glDisable(GL_SCISSOR_TEST);
    }
}

void rasteriseDrawing(bool on) {
    const gl::Api& g = gl::api();
    if (on) {
        g.glDisable(GL_SCISSOR_TEST);
    } else {
        g.glEnable(GL_SCISSOR_TEST);
        g.glScissor(0, 0, 0, 0);
    }
}

}  // namespace engine
