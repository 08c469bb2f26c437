#include "engine/shaders/ccQuadQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/platform/GLPendingDraw.h"
#include "engine/shaders/BuiltinMatrices.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/ccGLStateCache.h"

namespace engine {

namespace {

// A queued vertex: its clip-space position (w included, so a perspective projection needs no
// second pass), then the sprite vertex's colour and texture coordinates.
struct QueuedVertex {
    GLfloat x, y, z, w;
    ccColor4B colors;
    ccTex2F texCoords;
};

// A queued vertex of an untextured colour quad (a colour layer): its colours stay the floats
// the layer gives, as its own draw passed them.
struct QueuedColourVertex {
    GLfloat x, y, z, w;
    ccColor4F colors;
};

// 16-bit indices reach 65,536 vertices: a longer run is sent in parts.
constexpr size_t kMaxQueuedVertices = 65536;
constexpr size_t kMaxQueuedQuads = kMaxQueuedVertices / 4;

constexpr GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Queue {
    // One of the two holds the queued vertices, as the batch's format says.
    std::vector<QueuedVertex> vertices;
    std::vector<QueuedColourVertex> colourVertices;
    std::vector<GLushort> indices;
    // The batch's state: GL holds it while anything is queued (any other GL call flushes).
    const CCGLProgram* program = nullptr;
    GLuint programName = 0;
    bool coloured = false;  // untextured colour quads
    GLuint texture = 0;
    ccBlendFunc blend{0, 0};
    // One node's strip or fan alone is drawn as the primitive it always was: its mode, else 0.
    GLenum loneMode = 0;
    bool enabled = true;

    size_t queuedVertices() const { return coloured ? colourVertices.size() : vertices.size(); }
};

Queue& queue() {
    static Queue* q = new Queue();
    return *q;
}

// The sum in the order the shader's matrix × vector product takes (column by column), so each
// corner lands where the shader put it.
template <typename Out>
void toClip(const kmMat4& m, float x, float y, float z, Out* out) {
    const float* c = m.mat;
    out->x = c[0] * x + c[4] * y + c[8] * z + c[12];
    out->y = c[1] * x + c[5] * y + c[9] * z + c[13];
    out->z = c[2] * x + c[6] * y + c[10] * z + c[14];
    out->w = c[3] * x + c[7] * y + c[11] * z + c[15];
}

void toClip(const kmMat4& m, const ccSpriteVertex& in, QueuedVertex* out) {
    toClip(m, in.vertices.x, in.vertices.y, in.vertices.z, out);
    out->colors = in.colors;
    out->texCoords = in.texCoords;
}

void flushQueue() {
    ccQuadQueueFlush();
}

// Makes room for `vertices` more vertices of this state: flushes on a change of state or when
// the indices would overflow, and on an empty queue sets the state through the cache.  Texture
// 0 with `coloured`: untextured colour quads, no texture bound.
void prepare(CCGLProgram* program, bool coloured, GLuint texture, const ccBlendFunc& blend, size_t vertices) {
    Queue& q = queue();
    const size_t queued = q.queuedVertices();
    const bool same = queued != 0 && q.program == program && q.programName == program->getProgram() &&
                      q.coloured == coloured && q.texture == texture && q.blend.src == blend.src &&
                      q.blend.dst == blend.dst && queued + vertices <= kMaxQueuedVertices;
    if (same) {
        q.loneMode = 0;
        return;
    }
    ccQuadQueueFlush();
    program->use();
    program->setUniformLocationWithMatrix4fv(program->getUniformLocation(kCCUniformMVPMatrix), kIdentity, 1);
    ccGLBlendFunc(blend.src, blend.dst);
    if (!coloured) ccGLBindTexture2D(texture);
    // Client arrays: ccGLEnableVertexAttribs unbinds any vertex array object, and the atlases
    // leave no GL_ARRAY_BUFFER bound.
    ccGLEnableVertexAttribs(coloured ? kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color
                                     : kCCVertexAttribFlag_PosColorTex);
    q.program = program;
    q.programName = program->getProgram();
    q.coloured = coloured;
    q.texture = texture;
    q.blend = blend;
    q.loneMode = 0;
    // Registered last: the calls above must not flush the quads about to be queued.
    gl::setPendingDraw(&flushQueue);
}

void appendIndices(std::vector<GLushort>& indices, size_t first, const int (&pattern)[6]) {
    for (int i : pattern) indices.push_back(static_cast<GLushort>(first + static_cast<size_t>(i)));
}

// The strip tl, bl, tr, br as GL splits it: (tl, bl, tr), then (tr, bl, br).
constexpr int kStripPattern[6] = {0, 1, 2, 2, 1, 3};
// The atlas's index buffer.
constexpr int kAtlasPattern[6] = {0, 1, 2, 3, 2, 1};

void appendQuad(const kmMat4& mvp, const ccSpriteQuad& quad, const int (&pattern)[6]) {
    Queue& q = queue();
    const size_t first = q.vertices.size();
    q.vertices.resize(first + 4);
    QueuedVertex* out = q.vertices.data() + first;
    toClip(mvp, quad.tl, out + 0);
    toClip(mvp, quad.bl, out + 1);
    toClip(mvp, quad.tr, out + 2);
    toClip(mvp, quad.br, out + 3);
    appendIndices(q.indices, first, pattern);
}

// The triangles of a strip or a fan of `count` vertices starting at `first`, each with its
// vertices in the order GL takes them from that primitive (a strip's odd triangles swap their
// first two).
void appendPrimitiveIndices(std::vector<GLushort>& indices, size_t first, GLenum mode, size_t count) {
    for (size_t i = 0; i + 2 < count; ++i) {
        size_t a = first + i, b = first + i + 1;
        if (mode == GL_TRIANGLE_FAN) {
            a = first;
            b = first + i + 1;
        } else if (i % 2 == 1) {
            a = first + i + 1;
            b = first + i;
        }
        indices.push_back(static_cast<GLushort>(a));
        indices.push_back(static_cast<GLushort>(b));
        indices.push_back(static_cast<GLushort>(first + i + 2));
    }
}

}  // namespace

bool ccQuadQueueAccepts(const CCGLProgram* program) {
    return program != nullptr && queue().enabled && program->getProgram() != 0 &&
           program->getUniformLocation(kCCUniformMVPMatrix) >= 0 &&
           program->getUniformLocation(kCCUniformPMatrix) < 0 &&
           program->getUniformLocation(kCCUniformMVMatrix) < 0 && !program->usesTime() &&
           program->getUniformLocation(kCCUniformRandom01) < 0;
}

void ccQuadQueueAppendStrip(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                            const ccSpriteQuad& quad) {
    prepare(program, false, texture, blend, 4);
    Queue& q = queue();
    const bool lone = q.vertices.empty();
    appendQuad(currentBuiltinMatrices().mvp, quad, kStripPattern);
    if (lone) q.loneMode = GL_TRIANGLE_STRIP;
}

void ccQuadQueueAppendColourStrip(CCGLProgram* program, const ccBlendFunc& blend, const float (&corners)[8],
                                  const float (&colours)[16]) {
    prepare(program, true, 0, blend, 4);
    Queue& q = queue();
    const bool lone = q.colourVertices.empty();
    const kmMat4 mvp = currentBuiltinMatrices().mvp;
    const size_t first = q.colourVertices.size();
    q.colourVertices.resize(first + 4);
    for (size_t i = 0; i < 4; ++i) {
        QueuedColourVertex* out = q.colourVertices.data() + first + i;
        toClip(mvp, corners[i * 2], corners[i * 2 + 1], 0.0f, out);
        out->colors = ccColor4F{colours[i * 4], colours[i * 4 + 1], colours[i * 4 + 2], colours[i * 4 + 3]};
    }
    appendIndices(q.indices, first, kStripPattern);
    if (lone) q.loneMode = GL_TRIANGLE_STRIP;
}

void ccQuadQueueAppendPrimitive(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, GLenum mode,
                                const ccV2F_C4B_T2F* vertices, size_t count) {
    if (vertices == nullptr || count < 3 || count > kMaxQueuedVertices) return;
    prepare(program, false, texture, blend, count);
    Queue& q = queue();
    const bool lone = q.vertices.empty();
    const kmMat4 mvp = currentBuiltinMatrices().mvp;
    const size_t first = q.vertices.size();
    q.vertices.resize(first + count);
    for (size_t i = 0; i < count; ++i) {
        QueuedVertex* out = q.vertices.data() + first + i;
        toClip(mvp, vertices[i].vertices.x, vertices[i].vertices.y, 0.0f, out);
        out->colors = vertices[i].colors;
        out->texCoords = vertices[i].texCoords;
    }
    appendPrimitiveIndices(q.indices, first, mode, count);
    if (lone) q.loneMode = mode;
}

void ccQuadQueueAppendQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                            const ccSpriteQuad* quads, unsigned int count) {
    if (quads == nullptr || count == 0) return;
    const kmMat4 mvp = currentBuiltinMatrices().mvp;
    for (unsigned int done = 0; done < count;) {
        const unsigned int part = count - done < kMaxQueuedQuads ? count - done : static_cast<unsigned int>(kMaxQueuedQuads);
        prepare(program, false, texture, blend, part * 4);
        for (unsigned int i = 0; i < part; ++i) appendQuad(mvp, quads[done + i], kAtlasPattern);
        done += part;
    }
}

void ccQuadQueueFlush() {
    Queue& q = queue();
    const size_t count = q.queuedVertices();
    if (count == 0) return;
    // Off the hook first: the calls below go straight to the table.
    gl::setPendingDraw(nullptr);
    const gl::Api& g = gl::api();
    if (q.coloured) {
        const GLsizei stride = sizeof(QueuedColourVertex);
        const char* base = reinterpret_cast<const char*>(q.colourVertices.data());
        g.glVertexAttribPointer(kCCVertexAttrib_Position, 4, GL_FLOAT, GL_FALSE, stride,
                                base + offsetof(QueuedColourVertex, x));
        g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, stride,
                                base + offsetof(QueuedColourVertex, colors));
    } else {
        const GLsizei stride = sizeof(QueuedVertex);
        const char* base = reinterpret_cast<const char*>(q.vertices.data());
        g.glVertexAttribPointer(kCCVertexAttrib_Position, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(QueuedVertex, x));
        g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                base + offsetof(QueuedVertex, texCoords));
        g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                base + offsetof(QueuedVertex, colors));
    }
    if (q.loneMode != 0) {
        g.glDrawArrays(q.loneMode, 0, static_cast<GLsizei>(count));
    } else {
        g.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.indices.size()), GL_UNSIGNED_SHORT, q.indices.data());
    }
    ++drawCallCount();
    q.vertices.clear();
    q.colourVertices.clear();
    q.indices.clear();
    q.loneMode = 0;
}

void ccQuadQueueSetEnabled(bool enabled) {
    ccQuadQueueFlush();
    queue().enabled = enabled;
}

bool ccQuadQueueEnabled() {
    return queue().enabled;
}

}  // namespace engine
