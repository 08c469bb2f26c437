/*
 * Turns the simulated particles into textured quads and draws them with one indexed GL call.
 * During a step, updateQuadWithParticle writes colours and corners into the quad at the current
 * particle index, afterUpdate copies the quads to the vertex buffer, and draw covers the quads
 * below that same index. Texture coordinates and indices do not change per frame, so they are
 * written only when the pool or the texture changes. GL objects are built late: a pool change
 * merely marks them stale, and the next afterUpdate or draw rebuilds them from the arrays in
 * memory.
 */
#include "engine/particles/CCParticleSystemQuad.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/base/CCDirector.h"
#include "engine/math/Angles.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/Saturate.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

namespace {

constexpr size_t kIndicesPerQuad = 6;

// A colour channel × 255, truncated toward zero, low 8 bits: a colour that drifts past 1 or
// below 0 at the end of a particle's life wraps.
GLubyte colourByte(float value) { return static_cast<GLubyte>(truncToInt(value * 255.0f) & 0xFF); }

// Resizes a block with realloc, so T must be a type that can be moved byte by byte. On failure the
// result is null and the old block is still valid and still owned by the caller, who must not
// overwrite its pointer before checking. A null block yields a fresh allocation, which is how a
// pool that began at 0 grows. Added bytes are uninitialised.
template <class T>
T* growBlock(T* block, size_t count) {
    return static_cast<T*>(std::realloc(block, count * sizeof(T)));
}

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad() = default;

// The quad and index blocks come from calloc or realloc, hence free. The particle records and the
// texture are left to the base destructor.
CCParticleSystemQuad::~CCParticleSystemQuad() {
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    deleteGLObjects();
}

namespace {

// A new autoreleased system when `init` answers true; otherwise the system is freed here, once
// (an initialiser never releases its own object).
template <class Init>
CCParticleSystemQuad* createWith(Init init) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (init(system)) {
        system->autorelease();
        return system;
    }
    // The creation reference is the only one held here, so this release destroys the
    // half-initialised system.
    system->release();
    return nullptr;
}

}  // namespace

CCParticleSystemQuad* CCParticleSystemQuad::createEmpty() {
    return createWith([](CCParticleSystemQuad* system) { return system->init(); });
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
    return createWith([plistFile](CCParticleSystemQuad* system) { return system->initWithFile(plistFile); });
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    return createWith(
        [numberOfParticles](CCParticleSystemQuad* system) { return system->initWithTotalParticles(numberOfParticles); });
}

// The base call comes first because it sets the total that allocMemory and initIndices read. A
// false result leaves the object to its creator, as in the base class.
bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) {
        CCLog("particle system: cannot allocate %u quads", numberOfParticles);
        return false;
    }
    initIndices();
    // Only sets the stale flag; no GL buffer is created during initialisation.
    setupVBOandVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// Replaces both arrays with zeroed ones sized for the current total. Old blocks are freed first,
// so a repeated initialisation does not leak. Both arrays are obtained or neither is: if one
// allocation fails, the other is freed and both pointers are null.
bool CCParticleSystemQuad::allocMemory() {
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    // An empty pool is valid: both pointers stay null and the loops over the total never touch
    // them.
    if (m_uTotalParticles == 0) return true;
    m_pQuads = static_cast<ccSpriteQuad*>(std::calloc(m_uTotalParticles, sizeof(ccSpriteQuad)));
    m_pIndices = static_cast<GLushort*>(std::calloc(m_uTotalParticles * kIndicesPerQuad, sizeof(GLushort)));
    if (m_pQuads == nullptr || m_pIndices == nullptr) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        return false;
    }
    return true;
}

// Writes two triangles per quad that share the edge between vertices 1 and 2. Quad 2, for
// instance, starts at vertex 8 and gets 8, 9, 10 and 11, 10, 9. The index array must already hold
// six entries for each particle of the total.
void CCParticleSystemQuad::initIndices() {
    // The pool is capped so that 4 × (total − 1) + 3 fits 16 bits.
    for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
        const size_t i6 = i * kIndicesPerQuad;
        const GLushort i4 = static_cast<GLushort>(i * 4);
        m_pIndices[i6 + 0] = i4;
        m_pIndices[i6 + 1] = static_cast<GLushort>(i4 + 1);
        m_pIndices[i6 + 2] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 5] = static_cast<GLushort>(i4 + 1);
        m_pIndices[i6 + 4] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 3] = static_cast<GLushort>(i4 + 3);
    }
}

// ---- GL objects ----

void CCParticleSystemQuad::setupVBOandVAO() { m_bBuffersStale = true; }

// Does nothing until buildGLObjects has run, so it can be called repeatedly and on a system that
// was never drawn. Names are zeroed after deletion, and draw relies on a zero vertex array name to
// choose its path without one.
void CCParticleSystemQuad::deleteGLObjects() {
    if (!m_bGLReady) return;
    const gl::Api& g = gl::api();
    g.glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    if (m_uVAOname != 0 && g.glDeleteVertexArraysOES != nullptr) g.glDeleteVertexArraysOES(1, &m_uVAOname);
    m_uVAOname = 0;
    // Puts the state cache back on the default object, so it does not go on naming the deleted
    // one.
    ccGLBindVAO(0);
    m_bGLReady = false;
}

// Describes the interleaved vertex layout. The pointers are offsets into whichever buffer is bound
// to GL_ARRAY_BUFFER at the time of the call, so the vertex buffer must be bound first. Colour
// bytes are normalised, so 255 reaches the shader as 1.0.
void CCParticleSystemQuad::bindAttributes() {
    const gl::Api& g = gl::api();
    // z is never written: two position components.
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, vertices)));
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, colors)));
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(ccSpriteVertex),
                            reinterpret_cast<const void*>(offsetof(ccSpriteVertex, texCoords)));
}

// Recreates both buffers, and a vertex array object where the extension is present, from the
// arrays in memory. The order of binds matters, because the vertex array object records the
// attribute pointers and the index buffer bound while it is current.
void CCParticleSystemQuad::buildGLObjects() {
    deleteGLObjects();
    const gl::Api& g = gl::api();
    const bool haveVAO = g.glGenVertexArraysOES != nullptr;
    ccGLBindVAO(0);
    if (haveVAO) {
        g.glGenVertexArraysOES(1, &m_uVAOname);
        ccGLBindVAO(m_uVAOname);
    }
    g.glGenBuffers(2, m_pBuffersVBO);
    g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Sized for the whole pool: a smaller total keeps the buffers, and the last step may have
    // drawn more particles than the new total.
    g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccSpriteQuad) * m_uAllocatedParticles), m_pQuads,
                   GL_DYNAMIC_DRAW);
    if (haveVAO) {
        // The object's own attribute state: direct calls, never the state cache (which
        // tracks the default object).
        g.glEnableVertexAttribArray(kCCVertexAttrib_Position);
        g.glEnableVertexAttribArray(kCCVertexAttrib_Color);
        g.glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        bindAttributes();
    }
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    g.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(sizeof(GLushort) * kIndicesPerQuad * m_uAllocatedParticles), m_pIndices,
                   GL_STATIC_DRAW);
    // Must come before the index buffer is unbound: unbinding it while the vertex array object is
    // current would detach the indices from that object, and draw passes only an offset.
    if (haveVAO) ccGLBindVAO(0);
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_bGLReady = true;
    m_bBuffersStale = false;
}

// ---- texture ----

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    if (texture == nullptr) return;
    const CCSize size = texture->getContentSize();
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

// The texture must not be null. Textures are compared by GL name, so the base setter runs only for
// a different one, while the coordinates are rewritten either way. The texture is set first
// because the coordinates are divided by its pixel size.
void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    if (m_pTexture == nullptr || texture->getName() != m_pTexture->getName()) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

// Converts a rectangle in points to texture coordinates and stores them in each quad of the total.
// With a scale factor of 2 and a 64 × 64 pixel texture, the rectangle (0, 0, 16, 32) becomes (0,
// 0, 32, 64) in pixels, giving right = 0.5 and lower = 1. Only memory changes here; the
// coordinates reach GL with the next upload of the quads.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect) {
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                      pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_pTexture != nullptr) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float upper = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float lower = upper + rect.size.height / high;
    for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
        ccSpriteQuad& quad = m_pQuads[i];
        quad.tl.texCoords = ccTex2F{left, upper};
        quad.bl.texCoords = ccTex2F{left, lower};
        quad.tr.texCoords = ccTex2F{right, upper};
        quad.br.texCoords = ccTex2F{right, lower};
    }
}

// ---- pool size ----

void CCParticleSystemQuad::setTotalParticles(unsigned int totalParticles) {
    CC_REFUSE_IF(totalParticles > kMaxParticles, "setTotalParticles: more than 16384 particles");
    if (totalParticles > m_uAllocatedParticles) {
        // Each block that was obtained is kept, so nothing leaks when a later one fails.
        CCParticleRecord* particles = growBlock(m_pParticles, totalParticles);
        if (particles != nullptr) m_pParticles = particles;
        ccSpriteQuad* quads = growBlock(m_pQuads, totalParticles);
        if (quads != nullptr) m_pQuads = quads;
        GLushort* indices = growBlock(m_pIndices, totalParticles * kIndicesPerQuad);
        if (indices != nullptr) m_pIndices = indices;
        // The counts are still the old ones here, so after a failure the pool works at its former
        // size, even if some blocks have become larger.
        if (particles == nullptr || quads == nullptr || indices == nullptr) {
            CCLog("particle system: cannot grow the pool to %u particles", totalParticles);
            return;
        }
        std::memset(static_cast<void*>(m_pParticles), 0, sizeof(CCParticleRecord) * totalParticles);
        std::memset(m_pQuads, 0, sizeof(ccSpriteQuad) * totalParticles);
        std::memset(m_pIndices, 0, sizeof(GLushort) * kIndicesPerQuad * totalParticles);
        // The total has to be set before initIndices and setTexture, since both loop up to it.
        // They must run again because the clearing above wiped the indices and texture
        // coordinates.
        m_uAllocatedParticles = m_uTotalParticles = totalParticles;
        initIndices();
        if (m_pTexture != nullptr) {
            // Same GL name: only the texture coordinates of every quad are written again.
            setTexture(m_pTexture);
        }
        setupVBOandVAO();
    } else {
        m_uTotalParticles = totalParticles;
    }
    resetSystem();
}

// Accepts only the node already set, which includes null when there is none; any other non-null
// node is refused.
void CCParticleSystemQuad::setBatchNode(CCNode* batchNode) {
    if (batchNode == m_pBatchNode) return;
    CC_REFUSE_IF(batchNode != nullptr, "setBatchNode: particle systems draw themselves");
}

// ---- the step and drawing ----

void CCParticleSystemQuad::updateQuadWithParticle(CCParticleRecord* particle, const CCPoint& newPosition) {
    ccColor4B colour;
    const ccColor4F& c = particle->color;
    if (m_bOpacityModifyRGB) {
        // Premultiplies the colour by its alpha: red 1 with alpha 0.5 gives 127.5, stored as 127,
        // and alpha is stored as 127 too.
        colour = ccColor4B{colourByte(c.r * c.a), colourByte(c.g * c.a), colourByte(c.b * c.a), colourByte(c.a)};
    } else {
        colour = ccColor4B{colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a)};
    }
    ccSpriteQuad& quad = m_pQuads[m_uParticleIdx];
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;

    const float h = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0.0f) {
        const float x1 = -h;
        const float y1 = -h;
        const float x2 = h;
        const float y2 = h;
        // Particle rotation is in degrees clockwise, while the formulas below turn
        // counterclockwise, hence the minus sign. With size 2 and rotation 90, cr is 0 and sr is
        // -1, so the bottom left corner (-1, -1) moves to (-1, 1) around the centre.
        const float r = -particle->rotation * kDegreesToRadians;
        const float cr = cosf(r);
        const float sr = sinf(r);
        quad.bl.vertices.x = x1 * cr - y1 * sr + x;
        quad.bl.vertices.y = x1 * sr + y1 * cr + y;
        quad.br.vertices.x = x2 * cr - y1 * sr + x;
        quad.br.vertices.y = x2 * sr + y1 * cr + y;
        quad.tr.vertices.x = x2 * cr - y2 * sr + x;
        quad.tr.vertices.y = x2 * sr + y2 * cr + y;
        quad.tl.vertices.x = x1 * cr - y2 * sr + x;
        quad.tl.vertices.y = x1 * sr + y2 * cr + y;
    } else {
        quad.bl.vertices.x = x - h;
        quad.bl.vertices.y = y - h;
        quad.br.vertices.x = x + h;
        quad.br.vertices.y = y - h;
        quad.tl.vertices.x = x - h;
        quad.tl.vertices.y = y + h;
        quad.tr.vertices.x = x + h;
        quad.tr.vertices.y = y + h;
    }
}

// Sends the results of a step to GL. A rebuild already uploads the quads, so it replaces the
// partial upload.
void CCParticleSystemQuad::afterUpdate() {
    if (m_bBuffersStale || !m_bGLReady) {
        buildGLObjects();  // fills the vertex buffer from the quads
        return;
    }
    const gl::Api& g = gl::api();
    g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Copies the quads of the whole total, live or not, so changed texture coordinates travel
    // along with positions and colours.
    g.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ccSpriteQuad) * m_uTotalParticles), m_pQuads);
    g.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws nothing without a texture or a shader program. The rebuild check is repeated here because
// the pool may have changed since the last step.
void CCParticleSystemQuad::draw() {
    if (m_pTexture == nullptr || m_pShaderProgram == nullptr) return;
    if (m_bBuffersStale || !m_bGLReady) buildGLObjects();
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    const gl::Api& g = gl::api();
    // Uses the particle index left by the last step, not the particle count, so only quads that
    // step wrote are drawn. Three particles give 18 indices.
    const GLsizei count = static_cast<GLsizei>(m_uParticleIdx * kIndicesPerQuad);
    if (m_uVAOname != 0) {
        ccGLBindVAO(m_uVAOname);
        g.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    } else {
        // Without a vertex array object, the attributes and both buffers have to be bound again
        // for each draw, and are unbound afterwards so that later code does not inherit them.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        g.glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        bindAttributes();
        g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        g.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
        g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++drawCallCount();
}

}  // namespace engine
