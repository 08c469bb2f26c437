/*
 * Draws each primitive in two steps: begin makes the shared program current and sets its uniforms,
 * then drawVertices submits positions straight from client memory. One PrimitiveState holds the
 * cached program and its locations together with the current colour and point size. ccDrawFree
 * resets only the program part, so colour and point size survive a purge and the next primitive
 * loads the program again.
 */
#include "engine/draw_nodes/CCDrawingPrimitives.h"

#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"

namespace engine {

namespace {

struct PrimitiveState {
    bool initialised = false;
    CCGLProgram* program = nullptr;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    float color[4] = {1, 1, 1, 1};
    float pointSize = 1;
};

PrimitiveState& state() {
    static PrimitiveState s;
    return s;
}

// Program current with its built-in uniforms and `color`; only the position array on.
// False when there is no program to draw with.
bool begin(const float color[4]) {
    ccDrawEnsureProgram();
    PrimitiveState& s = state();
    if (s.program == nullptr) return false;
    // Must come before the uniforms below, which go to the program that is current.
    s.program->use();
    s.program->setUniformsForBuiltins();
    s.program->setUniformLocationWith4fv(s.colorLocation, color, 1);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    return true;
}

// GL reads the client memory during glDrawArrays, so the vertices must stay alive until this
// returns. Each vertex is two tightly packed floats, and count is in vertices, not floats.
void drawVertices(GLenum mode, const GLfloat* vertices, unsigned int count) {
    const gl::Api& g = gl::api();
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    g.glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    ++drawCallCount();
}

std::vector<GLfloat> toFloats(const CCPoint* points, unsigned int count) {
    std::vector<GLfloat> out;
    out.reserve(count * 2u);
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(points[i].x);
        out.push_back(points[i].y);
    }
    return out;
}

}  // namespace

void ccDrawEnsureProgram() {
    PrimitiveState& s = state();
    if (s.initialised) return;
    // The director's purge frees the program (second, after the bitmap-font configurations).
    registerPurge(PurgeRank::PrimitiveDrawing, &ccDrawFree);
    s.program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (s.program == nullptr) return;
    // This reference keeps the program, and so the cached locations, valid until ccDrawFree gives
    // it back.
    s.program->retain();
    s.colorLocation = s.program->getUniformLocationForName("u_color");
    s.pointSizeLocation = s.program->getUniformLocationForName("u_pointSize");
    // Set only after a successful lookup, so a missing program is looked up again at the next
    // primitive.
    s.initialised = true;
}

void ccDrawFree() {
    PrimitiveState& s = state();
    if (s.program != nullptr) s.program->release();
    s.program = nullptr;
    s.colorLocation = s.pointSizeLocation = -1;
    s.initialised = false;
}

bool ccDrawIsInitialised() { return state().initialised; }

void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    ccDrawColor4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void ccDrawColor4F(float r, float g, float b, float a) {
    float* c = state().color;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void ccPointSize(float pointSize) {
    // With a scale factor of 2, a size of 3 points is stored as 6 pixels. The factor is read here,
    // not when the point is drawn.
    state().pointSize = pointSize * CCDirector::sharedDirector()->getContentScaleFactor();
}

float ccPointSizeInPixels() { return state().pointSize; }

void ccDrawPoint(const CCPoint& point) {
    PrimitiveState& s = state();
    if (!begin(s.color)) return;
    s.program->setUniformLocationWith1f(s.pointSizeLocation, s.pointSize);
    const GLfloat vertex[2] = {point.x, point.y};
    drawVertices(GL_POINTS, vertex, 1);
}

void ccDrawPoly(const CCPoint* points, unsigned int count, bool closed) {
    if (points == nullptr || count < 2) return;
    if (!begin(state().color)) return;
    const std::vector<GLfloat> vertices = toFloats(points, count);
    drawVertices(closed ? GL_LINE_LOOP : GL_LINE_STRIP, vertices.data(), count);
}

// The colour serves this call only; the one stored for points and outlines is untouched. Every
// triangle of the fan starts at points[0], giving count − 2 triangles, so the points must run in
// order round a shape, such as a convex one, that the first point sees whole.
void ccDrawFilledPoly(const CCPoint* points, unsigned int count, ccColor4F color) {
    if (points == nullptr || count < 3) return;
    const float c[4] = {color.r, color.g, color.b, color.a};
    if (!begin(c)) return;
    const std::vector<GLfloat> vertices = toFloats(points, count);
    drawVertices(GL_TRIANGLE_FAN, vertices.data(), count);
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color) {
    // The corners go round the edge, so the fan's triangles 0-1-2 and 0-2-3 cover the rectangle
    // without crossing.
    const CCPoint corners[4] = {origin, CCPoint(destination.x, origin.y), destination, CCPoint(origin.x, destination.y)};
    ccDrawFilledPoly(corners, 4, color);
}

}  // namespace engine
