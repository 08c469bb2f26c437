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

// 16-bit indices reach 65,536 vertices: a longer run is sent in parts.
constexpr size_t kMaxQueuedQuads = 65536 / 4;

constexpr GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Queue {
    std::vector<QueuedVertex> vertices;
    std::vector<GLushort> indices;
    // The batch's state: GL holds it while anything is queued (any other GL call flushes).
    const CCGLProgram* program = nullptr;
    GLuint programName = 0;
    GLuint texture = 0;
    ccBlendFunc blend{0, 0};
    // One standalone quad alone is drawn as the strip it always was.
    bool singleStrip = false;
    bool enabled = true;
};

Queue& queue() {
    static Queue* q = new Queue();
    return *q;
}

// The sum in the order the shader's matrix × vector product takes (column by column), so each
// corner lands where the shader put it.
void toClip(const kmMat4& m, const ccSpriteVertex& in, QueuedVertex* out) {
    const float* c = m.mat;
    const float x = in.vertices.x;
    const float y = in.vertices.y;
    const float z = in.vertices.z;
    out->x = c[0] * x + c[4] * y + c[8] * z + c[12];
    out->y = c[1] * x + c[5] * y + c[9] * z + c[13];
    out->z = c[2] * x + c[6] * y + c[10] * z + c[14];
    out->w = c[3] * x + c[7] * y + c[11] * z + c[15];
    out->colors = in.colors;
    out->texCoords = in.texCoords;
}

void flushQueue() {
    ccQuadQueueFlush();
}

// Makes room for `quads` more quads of this state: flushes on a change of state or when the
// indices would overflow, and on an empty queue sets the state through the cache.
void prepare(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, size_t quads) {
    Queue& q = queue();
    const bool same = !q.vertices.empty() && q.program == program && q.programName == program->getProgram() &&
                      q.texture == texture && q.blend.src == blend.src && q.blend.dst == blend.dst &&
                      q.vertices.size() / 4 + quads <= kMaxQueuedQuads;
    if (same) return;
    ccQuadQueueFlush();
    program->use();
    program->setUniformLocationWithMatrix4fv(program->getUniformLocation(kCCUniformMVPMatrix), kIdentity, 1);
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLBindTexture2D(texture);
    // Client arrays: ccGLEnableVertexAttribs unbinds any vertex array object, and the atlases
    // leave no GL_ARRAY_BUFFER bound.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    q.program = program;
    q.programName = program->getProgram();
    q.texture = texture;
    q.blend = blend;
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
    prepare(program, texture, blend, 1);
    Queue& q = queue();
    q.singleStrip = q.vertices.empty();
    appendQuad(currentBuiltinMatrices().mvp, quad, kStripPattern);
}

void ccQuadQueueAppendQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                            const ccSpriteQuad* quads, unsigned int count) {
    if (quads == nullptr || count == 0) return;
    const kmMat4 mvp = currentBuiltinMatrices().mvp;
    for (unsigned int done = 0; done < count;) {
        const unsigned int part = count - done < kMaxQueuedQuads ? count - done : static_cast<unsigned int>(kMaxQueuedQuads);
        prepare(program, texture, blend, part);
        Queue& q = queue();
        q.singleStrip = false;
        for (unsigned int i = 0; i < part; ++i) appendQuad(mvp, quads[done + i], kAtlasPattern);
        done += part;
    }
}

void ccQuadQueueFlush() {
    Queue& q = queue();
    if (q.vertices.empty()) return;
    // Off the hook first: the calls below go straight to the table.
    gl::setPendingDraw(nullptr);
    const gl::Api& g = gl::api();
    const GLsizei stride = sizeof(QueuedVertex);
    const char* base = reinterpret_cast<const char*>(q.vertices.data());
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(QueuedVertex, x));
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                            base + offsetof(QueuedVertex, texCoords));
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            base + offsetof(QueuedVertex, colors));
    if (q.singleStrip && q.vertices.size() == 4) {
        g.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    } else {
        g.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.indices.size()), GL_UNSIGNED_SHORT, q.indices.data());
    }
    ++drawCallCount();
    q.vertices.clear();
    q.indices.clear();
    q.singleStrip = false;
}

void ccQuadQueueSetEnabled(bool enabled) {
    ccQuadQueueFlush();
    queue().enabled = enabled;
}

bool ccQuadQueueEnabled() {
    return queue().enabled;
}

}  // namespace engine
