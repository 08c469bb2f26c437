/*
 * Keeps sprite quads in a client-memory array, copies them to a GL vertex buffer and draws them
 * through an index buffer whose contents depend only on the capacity. updateQuad, insertQuad and
 * removeQuadAtIndex change the array and set m_bDirty, while a change of capacity sets
 * m_bBuffersStale. drawNumberOfQuads settles both flags in that order: setupGL makes or
 * re-specifies the buffers, the dirty quads are uploaded, and then the draw call is issued. Where
 * vertex array objects exist the attribute setup is recorded once in one; elsewhere it is repeated
 * for each draw.
 */
#include "engine/sprites/CCTextureAtlas.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/GL.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/CCAssert.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

namespace {

constexpr size_t kQuadBytes = sizeof(ccSpriteQuad);
// Two triangles per quad, three indices each, over the quad's four vertices.
constexpr size_t kIndicesPerQuad = 6;

// count × unit, or false when that does not fit a GL buffer size.
bool bytesFor(size_t count, size_t unit, size_t* out) {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, unit, &bytes)) return false;
    // GL takes buffer sizes as the signed GLsizeiptr, so a product that fits size_t can still be
    // too large to pass on.
    if (bytes > static_cast<size_t>(INTPTR_MAX)) return false;
    *out = bytes;
    return true;
}

size_t indexSize(bool wide) { return wide ? sizeof(GLuint) : sizeof(GLushort); }

}  // namespace

CCTextureAtlas::CCTextureAtlas() = default;

CCTextureAtlas::~CCTextureAtlas() {
    freeArrays();
    // An atlas that was never drawn owns no GL names, so its destruction makes no GL calls and
    // needs no context.
    if (m_bGLReady) {
        const gl::Api& g = gl::api();
        g.glDeleteBuffers(2, m_pBuffersVBO);
        if (m_uVAOname != 0 && g.glDeleteVertexArraysOES != nullptr) {
            g.glDeleteVertexArraysOES(1, &m_uVAOname);
        }
        // Drawing leaves the atlas's vertex array object bound, so the binding goes back to 0
        // through the state cache too, which would otherwise still remember the deleted name.
        ccGLBindVAO(0);
    }
    if (m_pTexture != nullptr) m_pTexture->release();
}

CCTextureAtlas* CCTextureAtlas::create(CCTexture2D* texture, unsigned int capacity) {
    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    atlas->release();
    return nullptr;
}

// The pointers are nulled so that a second call, or the destructor after a failed init or resize,
// frees nothing twice.
void CCTextureAtlas::freeArrays() {
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    // Retain comes before release so that passing the texture already held cannot destroy it in
    // between.
    if (texture != nullptr) texture->retain();
    if (m_pTexture != nullptr) m_pTexture->release();
    m_pTexture = texture;
    freeArrays();

    // Each quad uses four vertices: 16384 quads end at index 65535, which fits 16 bits, while
    // 16385 quads would end at 65539 and need 32.
    m_bWideIndices = capacity > kMaxShortIndexQuads;
    size_t quadBytes = 0;
    size_t indexBytes = 0;
    const bool sized = bytesFor(capacity, kQuadBytes, &quadBytes) &&
                       bytesFor(capacity, kIndicesPerQuad * indexSize(m_bWideIndices), &indexBytes);
    if (sized && capacity > 0) {
        m_pQuads = static_cast<ccSpriteQuad*>(std::calloc(capacity, kQuadBytes));
        m_pIndices = std::calloc(capacity, kIndicesPerQuad * indexSize(m_bWideIndices));
    }
    // Capacity 0 is a valid empty atlas with both arrays null. For a larger one, a missing array
    // undoes everything, including the texture reference taken above.
    if (capacity > 0 && (!sized || m_pQuads == nullptr || m_pIndices == nullptr)) {
        freeArrays();
        if (m_pTexture != nullptr) m_pTexture->release();
        m_pTexture = nullptr;
        m_uCapacity = 0;
        return false;
    }
    fillIndices();
    // The GL objects come at the first draw; a context may not exist yet.
    m_bBuffersStale = true;
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::fillIndices() {
    if (m_pIndices == nullptr) return;
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        const uint32_t base = i * 4;
        // The triangles share the edge between the second and third vertices. Slot 2 has base 8
        // and gets 8, 9, 10 and 11, 10, 9.
        const uint32_t pattern[kIndicesPerQuad] = {base, base + 1, base + 2, base + 3, base + 2, base + 1};
        if (m_bWideIndices) {
            GLuint* out = static_cast<GLuint*>(m_pIndices) + static_cast<size_t>(i) * kIndicesPerQuad;
            for (size_t k = 0; k < kIndicesPerQuad; ++k) out[k] = pattern[k];
        } else {
            GLushort* out = static_cast<GLushort*>(m_pIndices) + static_cast<size_t>(i) * kIndicesPerQuad;
            for (size_t k = 0; k < kIndicesPerQuad; ++k) out[k] = static_cast<GLushort>(pattern[k]);
        }
    }
}

unsigned int CCTextureAtlas::getTotalQuads() { return m_uTotalQuads; }
unsigned int CCTextureAtlas::getCapacity() { return m_uCapacity; }
CCTexture2D* CCTextureAtlas::getTexture() { return m_pTexture; }

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    if (texture != nullptr) texture->retain();
    if (m_pTexture != nullptr) m_pTexture->release();
    m_pTexture = texture;
}

ccSpriteQuad* CCTextureAtlas::getQuads() {
    // The flag is set before the caller has written anything, so writes made through a kept
    // pointer after the next draw are not noticed. Fetch the array again, or call setDirty, for
    // later edits.
    m_bDirty = true;
    return m_pQuads;
}

// The array is later passed to std::free or std::realloc, so it must come from the malloc family,
// and it must hold m_uCapacity quads because the index checks rely on that.
void CCTextureAtlas::setQuads(ccSpriteQuad* quads) { m_pQuads = quads; }

void CCTextureAtlas::updateQuad(const ccSpriteQuad* quad, unsigned int index) {
    CC_REFUSE_IF(quad == nullptr, "updateQuad: no quad");
    CC_REFUSE_IF(index >= m_uCapacity, "updateQuad: index beyond the capacity");
    // Writing past the total extends it over the slots between. With a total of 2, updating index
    // 5 makes it 6, and slots 2 to 4 are drawn with whatever they hold.
    if (index + 1 > m_uTotalQuads) m_uTotalQuads = index + 1;
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(const ccSpriteQuad* quad, unsigned int index) {
    CC_REFUSE_IF(quad == nullptr, "insertQuad: no quad");
    CC_REFUSE_IF(index > m_uTotalQuads, "insertQuad: index beyond the total");
    CC_REFUSE_IF(m_uTotalQuads >= m_uCapacity, "insertQuad: the atlas is full");
    // With a total of 5 and index 2, three quads move from slots 2-4 to 3-5. The capacity check
    // above guarantees that the extra slot exists, and memmove is needed because the ranges
    // overlap.
    const unsigned int moving = m_uTotalQuads - index;
    ++m_uTotalQuads;
    if (moving > 0) std::memmove(&m_pQuads[index + 1], &m_pQuads[index], moving * kQuadBytes);
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) {
    CC_REFUSE_IF(index >= m_uTotalQuads, "removeQuadAtIndex: index beyond the total");
    // With a total of 5 and index 1, three quads move from slots 2-4 to 1-3. Slot 4 keeps its old
    // bytes but lies beyond the new total.
    const unsigned int moving = m_uTotalQuads - index - 1;
    if (moving > 0) std::memmove(&m_pQuads[index], &m_pQuads[index + 1], moving * kQuadBytes);
    --m_uTotalQuads;
    m_bDirty = true;
}

// The quads stay in memory. No upload is needed, since a draw of 0 quads returns at once.
void CCTextureAtlas::removeAllQuads() { m_uTotalQuads = 0; }

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_uCapacity) return true;
    const unsigned int oldCapacity = m_uCapacity;
    // Quads beyond a smaller capacity are lost, so the total is cut first to keep it within the
    // array.
    if (m_uTotalQuads > newCapacity) m_uTotalQuads = newCapacity;
    m_uCapacity = newCapacity;

    const bool oldWide = m_bWideIndices;
    const bool wide = newCapacity > kMaxShortIndexQuads;
    size_t quadBytes = 0;
    size_t indexBytes = 0;
    const bool sized = bytesFor(newCapacity, kQuadBytes, &quadBytes) &&
                       bytesFor(newCapacity, kIndicesPerQuad * indexSize(wide), &indexBytes);
    void* quads = nullptr;
    void* indices = nullptr;
    if (sized && newCapacity > 0) {
        quads = std::realloc(m_pQuads, quadBytes);
        // Each result is stored at once because a successful realloc has already freed the old
        // block. After a failure the member still owns the old block, which freeArrays releases
        // below.
        if (quads != nullptr) m_pQuads = static_cast<ccSpriteQuad*>(quads);
        // The index array changes width at the threshold: it is refilled below anyway.
        indices = std::realloc(m_pIndices, indexBytes);
        if (indices != nullptr) m_pIndices = indices;
    }
    // Capacity 0 takes this path too, since no allocation was tried. It ends in the same empty
    // state but counts as success, unlike running out of memory.
    if (!sized || newCapacity == 0 || quads == nullptr || indices == nullptr) {
        freeArrays();
        m_uTotalQuads = 0;
        m_uCapacity = 0;
        m_bWideIndices = false;
        m_bBuffersStale = true;
        return newCapacity == 0 && sized;
    }
    if (newCapacity > oldCapacity) {
        // realloc leaves the added bytes undefined. Growing from 10 to 15 clears slots 10-14 and
        // keeps the first ten quads.
        std::memset(&m_pQuads[oldCapacity], 0, (newCapacity - oldCapacity) * kQuadBytes);
    }
    (void)oldWide;
    m_bWideIndices = wide;
    // The pattern is rewritten for all slots, which covers both the added ones and a change of
    // index width.
    fillIndices();
    m_bBuffersStale = true;
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    // Comparing with the room left avoids the overflow that total + amount could have. With
    // capacity 10 and total 7, an amount of 3 passes and 4 is refused.
    CC_REFUSE_IF(amount > m_uCapacity - m_uTotalQuads, "increaseTotalQuadsWith: beyond the capacity");
    m_uTotalQuads += amount;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_uTotalQuads, 0); }

// The vertex buffer must be bound to GL_ARRAY_BUFFER first: the pointer arguments are then byte
// offsets into it, and GL records that buffer with each attribute.
void CCTextureAtlas::bindAttributes() {
    const gl::Api& g = gl::api();
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, vertices)));
    // GL_TRUE normalizes the colour bytes, so 255 reaches the shader as 1.0.
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, colors)));
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, texCoords)));
}

// Both buffers stay bound on return. setupGL relies on this when it calls bindAttributes, and
// unbinds them itself at the end.
void CCTextureAtlas::uploadIndicesAndVertices() {
    const gl::Api& g = gl::api();
    g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kQuadBytes), m_pQuads, GL_DYNAMIC_DRAW);
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    g.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(m_uCapacity * kIndicesPerQuad * indexSize(m_bWideIndices)), m_pIndices,
                   GL_STATIC_DRAW);
}

void CCTextureAtlas::setupGL() {
    const gl::Api& g = gl::api();
    const bool haveVAO = g.glGenVertexArraysOES != nullptr;
    if (!m_bGLReady) {
        g.glGenBuffers(2, m_pBuffersVBO);
        if (haveVAO) {
            g.glGenVertexArraysOES(1, &m_uVAOname);
            ccGLBindVAO(m_uVAOname);
            // The index buffer binding is part of the vertex array object, so the upload happens
            // while the object is bound and attaches the index buffer to it.
            uploadIndicesAndVertices();
            // The object's own attribute state: direct calls, never the state cache (which
            // tracks the default object and unbinds this one first).
            g.glEnableVertexAttribArray(kCCVertexAttrib_Position);
            g.glEnableVertexAttribArray(kCCVertexAttrib_Color);
            g.glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
            bindAttributes();
            // This must precede the unbinding of the index buffer below, which would otherwise
            // detach it from the object just set up.
            ccGLBindVAO(0);
        } else {
            uploadIndicesAndVertices();
        }
        m_bGLReady = true;
    } else {
        // Work on the default object so that the binds here leave the atlas's own object alone. It
        // needs no new setup, because the buffer names stay the same and only their storage
        // changes.
        if (haveVAO) ccGLBindVAO(0);
        uploadIndicesAndVertices();
    }
    // Standalone sprites draw from client memory: leave no buffer bound.
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_bBuffersStale = false;
}

void CCTextureAtlas::drawNumberOfQuads(unsigned int count, unsigned int start) {
    if (count == 0) return;
    CC_REFUSE_IF(start != 0, "drawNumberOfQuads: only start 0 is drawn");
    CC_REFUSE_IF(count > m_uCapacity, "drawNumberOfQuads: count beyond the capacity");
    // The check is made at draw time, so an atlas with wide indices can be created and edited
    // without the extension.
    CC_REFUSE_IF(m_bWideIndices && !CCConfiguration::sharedConfiguration()->checkForGLExtension(
                                       "GL_OES_element_index_uint"),
                 "drawNumberOfQuads: 32-bit indices need GL_OES_element_index_uint");
    const gl::Api& g = gl::api();
    ccGLBindTexture2D(m_pTexture != nullptr ? m_pTexture->getName() : 0);
    // This comes before the dirty upload, which needs the buffer names to exist.
    if (!m_bGLReady || m_bBuffersStale) setupGL();
    const bool haveVAO = g.glGenVertexArraysOES != nullptr;

    if (m_bDirty) {
        const size_t bytes = static_cast<size_t>(count) * kQuadBytes;
        g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        // Orphan the old storage so the driver need not wait for the previous draw.
        g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
        void* mapped = g.glMapBufferOES != nullptr ? g.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
        // Mapping may be unavailable or fail; the same bytes then go through glBufferSubData into
        // the storage just specified.
        if (mapped != nullptr) {
            std::memcpy(mapped, m_pQuads, bytes);
            g.glUnmapBufferOES(GL_ARRAY_BUFFER);
        } else {
            g.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_pQuads);
        }
        // With a buffer still bound, a later draw from client memory would have its pointers read
        // as buffer offsets.
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_bDirty = false;
    }

    const GLenum indexType = m_bWideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (haveVAO) {
        ccGLBindVAO(m_uVAOname);
        // The null pointer is offset 0 in the index buffer that the vertex array object holds.
        g.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), indexType, nullptr);
    } else {
        // Without a vertex array object the attributes belong to the default state, which the
        // state cache tracks, so here the enabling goes through the cache.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        bindAttributes();
        g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        g.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), indexType, nullptr);
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
        g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++drawCallCount();
}

}  // namespace engine
