/*
 * Turns polygons into coloured triangles in a growing memory buffer and draws them all with one GL
 * call. drawPolygon() appends vertices and clear() resets the count; both mark the buffer dirty
 * instead of calling GL, so several shapes added between two draws share one upload. draw() sets
 * the blend state and program, then flushAndDraw() creates the GL objects on first use, uploads a
 * dirty buffer and draws the vertices in use.
 */
#include "engine/draw_nodes/CCDrawNode.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"

namespace engine {

namespace {

struct Vec {
    float x, y;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
inline Vec operator-(Vec a) { return {-a.x, -a.y}; }

// The normalised perpendicular (−y, x); a zero vector gives (1, 0).
Vec normalPerp(Vec v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Two equal neighbouring points give no direction; a fixed unit vector avoids dividing by
    // zero.
    if (length == 0.0f) return {1.0f, 0.0f};
    return {-v.y / length, v.x / length};
}

// Channels must lie in 0..1, since a float that does not fit a byte has no defined conversion. The
// fraction is cut, so 0.5 gives 127.
inline ccColor4B toBytes(const ccColor4F& c) {
    return ccColor4B{static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                     static_cast<uint8_t>(c.a * 255)};
}

inline ccV2F_C4B_T2F vertex(Vec p, ccColor4B c, Vec t) {
    return ccV2F_C4B_T2F{ccVertex2F{p.x, p.y}, c, ccTex2F{t.x, t.y}};
}

}  // namespace

CCDrawNode::CCDrawNode() : m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

CCDrawNode::~CCDrawNode() {
    std::free(m_pBuffer);
    if (m_bGLObjectsMade) {
        const gl::Api& g = gl::api();
        if (m_uVbo != 0) g.glDeleteBuffers(1, &m_uVbo);
        if (m_uVao != 0 && g.glDeleteVertexArraysOES != nullptr) {
            g.glDeleteVertexArraysOES(1, &m_uVao);
            ccGLBindVAO(0);
        }
    }
}

CCDrawNode* CCDrawNode::create() {
    CCDrawNode* node = new CCDrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCDrawNode::init() {
    m_sBlendFunc = _ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTexureColor));
    reserveVertices(512);
    m_bDirty = true;
    return true;
}

void CCDrawNode::reserveVertices(unsigned int n) {
    if (static_cast<uint64_t>(m_nBufferCount) + n <= m_uBufferCapacity) return;
    // Growth at least doubles: from a full buffer of 512, asking for 100 more gives 1024, and
    // asking for 2000 more gives 2512.
    const uint64_t grown = static_cast<uint64_t>(m_uBufferCapacity) + std::max(m_uBufferCapacity, n);
    // The buffer is uploaded with a GLsizeiptr size; stay far inside it.
    if (grown > std::numeric_limits<int32_t>::max() / sizeof(ccV2F_C4B_T2F)) throw std::bad_alloc();
    void* bigger = std::realloc(m_pBuffer, static_cast<size_t>(grown) * sizeof(ccV2F_C4B_T2F));
    // On failure realloc leaves the old block alone, and m_pBuffer still owns it because the
    // result went to a separate variable.
    if (bigger == nullptr) throw std::bad_alloc();
    m_pBuffer = static_cast<ccV2F_C4B_T2F*>(bigger);
    m_uBufferCapacity = static_cast<unsigned int>(grown);
}

void CCDrawNode::drawPolygon(const CCPoint* points, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                             const ccColor4F& borderColor) {
    // The reservation below covers 9n − 6 vertices, which is only what is written for n ≥ 2.
    if (points == nullptr || count < 2) return;
    const unsigned int n = count;
    std::vector<Vec> offsets(n);
    std::vector<Vec> normals(n);
    for (unsigned int i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at 0, where the
        // previous point is the last.
        const Vec a{points[(i + n - 1) % n].x, points[(i + n - 1) % n].y};
        const Vec b{points[i].x, points[i].y};
        const Vec c{points[(i + 1) % n].x, points[(i + 1) % n].y};
        const Vec in = normalPerp(b - a);
        const Vec out = normalPerp(c - b);
        const double dot = static_cast<double>(in.x) * out.x + static_cast<double>(in.y) * out.y;
        // Scales the sum of the two edge normals so that the corner moves one unit away from both
        // edges. For (0,0), (0,10), (10,10), (10,0) the normals at (0,10) are (-1,0) and (0,1),
        // their dot is 0 and the offset is (-1,1). normalPerp points left of the direction of
        // travel, so offsets lead outward only when the points run clockwise with y up.
        offsets[i] = (in + out) * static_cast<float>(1.0 / (dot + 1.0));
        normals[i] = out;
    }
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // 3(n - 2) fill vertices plus 6 for each of the n edges: a square takes 6 + 24 = 30.
    const unsigned int added = 9 * n - 6;
    reserveVertices(added);
    // Taken after the reservation, since realloc may move the buffer.
    ccV2F_C4B_T2F* cursor = m_pBuffer + m_nBufferCount;

    const ccColor4B fill = toBytes(fillColor);
    const ccColor4B border = toBytes(borderColor);
    // Without a border, the fill stops half a unit inside the points, where the edge strip begins.
    // With one, it reaches the points and the border, written later, covers its rim.
    const float inset = outline ? 0.0f : 0.5f;
    auto at = [&](unsigned int i) { return Vec{points[i].x, points[i].y}; };
    // A fan from point 0, so the shape must be convex: four points give triangles 0,1,2 and 0,2,3.
    for (unsigned int i = 2; i < n; ++i) {
        *cursor++ = vertex(at(0) - offsets[0] * inset, fill, {0, 0});
        *cursor++ = vertex(at(i - 1) - offsets[i - 1] * inset, fill, {0, 0});
        *cursor++ = vertex(at(i) - offsets[i] * inset, fill, {0, 0});
    }
    const float w = outline ? borderWidth : 0.5f;
    const ccColor4B edge = outline ? border : fill;
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int j = (i + 1) % n;
        const Vec inner0 = at(i) - offsets[i] * w;
        const Vec inner1 = at(j) - offsets[j] * w;
        const Vec outer0 = at(i) + offsets[i] * w;
        const Vec outer1 = at(j) + offsets[j] * w;
        // With a border the coordinates run from -normal to normal, passing zero mid-strip;
        // without one they run from zero to the normal.
        const Vec innerT = outline ? -normals[i] : Vec{0, 0};
        const Vec outerT = normals[i];
        *cursor++ = vertex(inner0, edge, innerT);
        *cursor++ = vertex(inner1, edge, innerT);
        *cursor++ = vertex(outer1, edge, outerT);
        *cursor++ = vertex(inner0, edge, innerT);
        *cursor++ = vertex(outer0, edge, outerT);
        *cursor++ = vertex(outer1, edge, outerT);
    }
    m_nBufferCount += added;
    m_bDirty = true;
}

void CCDrawNode::clear() {
    m_nBufferCount = 0;
    m_bDirty = true;
}

// The offsets refer to the buffer bound to GL_ARRAY_BUFFER, so callers bind m_uVbo first.
void CCDrawNode::setVertexAttributes() {
    const gl::Api& g = gl::api();
    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    g.glEnableVertexAttribArray(kCCVertexAttrib_Position);
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, vertices)));
    g.glEnableVertexAttribArray(kCCVertexAttrib_Color);
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, colors)));
    g.glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, texCoords)));
}

void CCDrawNode::ensureGLObjects() {
    if (m_bGLObjectsMade) return;
    m_bGLObjectsMade = true;
    const gl::Api& g = gl::api();
    g.glGenBuffers(1, &m_uVbo);
    g.glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV2F_C4B_T2F) * m_uBufferCapacity), m_pBuffer,
                   GL_STREAM_DRAW);
    if (g.glGenVertexArraysOES != nullptr) {
        g.glGenVertexArraysOES(1, &m_uVao);
        ccGLBindVAO(m_uVao);
        // Attribute enables inside the vertex array object belong to it, not to the state
        // cache's client-array set: enable them directly.
        setVertexAttributes();
        ccGLBindVAO(0);
    }
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The upload above already holds the current vertices, so the first flushAndDraw() does not
    // repeat it.
    m_bDirty = false;
}

void CCDrawNode::flushAndDraw() {
    ensureGLObjects();
    const gl::Api& g = gl::api();
    if (m_bDirty) {
        g.glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV2F_C4B_T2F) * m_uBufferCapacity), m_pBuffer,
                       GL_STREAM_DRAW);
        m_bDirty = false;
    }
    if (m_uVao != 0) {
        // The vertex array recorded m_uVbo in its attribute pointers, so no buffer binding is
        // needed to draw.
        ccGLBindVAO(m_uVao);
    } else {
        // No vertex array objects on this context: point the arrays at the buffer each draw.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        g.glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        setVertexAttributes();
    }
    g.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_nBufferCount));
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++drawCallCount();
}

void CCDrawNode::draw() {
    if (m_pShaderProgram == nullptr) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    flushAndDraw();
}

}  // namespace engine
