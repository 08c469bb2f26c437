#pragma once
// The particle system that draws itself: one textured quad per particle in a vertex buffer
// over a fixed 16-bit index buffer, rewritten for every live particle in each step, uploaded
// whole after the step and drawn with one indexed draw call.  It is the particle class the
// program instantiates (scene files, property lists, editor data).
//
// The quads and indices live in memory from initialisation on; the vertex array object and
// the two buffers are made the first time GL is needed (the upload after a step, or a draw)
// and made again after the pool grows, so a system can be built and configured without a GL
// context.
#include "engine/particles/CCParticleSystem.h"

namespace engine {

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad();
    // Frees the quads and indices and deletes the GL objects.
    ~CCParticleSystemQuad() override;

    // An autoreleased system of 150 particles, or null when initialisation fails.
    static CCParticleSystemQuad* createEmpty();
    // An autoreleased system configured from the property list, or null when the file
    // cannot be loaded or is refused.
    static CCParticleSystemQuad* create(const char* plistFile);
    // An autoreleased system with a pool of n (at most kMaxParticles), or null.
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    // The base initialisation, then the quads and indices, the index pattern and the
    // "ShaderPositionTextureColor" program.  False when any step fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    // A null texture changes nothing; otherwise setTextureWithRect over the whole texture.
    void setTexture(CCTexture2D* texture) override;
    // Takes the texture unless it has the GL name of the current one, then writes the
    // texture coordinates of every quad for `rect` (points).
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    // A larger pool reallocates the records, quads and indices (all zeroed) and remakes the
    // GL objects; a smaller one only changes the total.  Either way the emitter restarts.
    // Above kMaxParticles: refused with one log line, nothing changes.
    void setTotalParticles(unsigned int totalParticles) override;
    // No particle batch node exists: only null over null, which does nothing.
    void setBatchNode(CCNode* batchNode) override;

    void draw() override;
    void updateQuadWithParticle(CCParticleRecord* particle, const CCPoint& newPosition) override;
    // Uploads all total-particles quads (not only the live ones) with one buffer update.
    void afterUpdate() override;

    void initTexCoordsWithRect(const CCRect& rect);

    // Test and tool access.
    const ccSpriteQuad* getQuads() const { return m_pQuads; }
    const GLushort* getIndices() const { return m_pIndices; }
    GLuint getVertexBuffer() const { return m_pBuffersVBO[0]; }

protected:
    bool allocMemory();
    void initIndices();
    // Marks the GL objects to be made (again) at the next upload or draw.
    void setupVBOandVAO();
    // Deletes any GL objects and makes the vertex array object and the two buffers, filled
    // from the quads and indices.
    void buildGLObjects();
    void deleteGLObjects();
    void bindAttributes();

    ccSpriteQuad* m_pQuads = nullptr;
    GLushort* m_pIndices = nullptr;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};  // vertices, indices
    bool m_bGLReady = false;           // the GL objects exist
    bool m_bBuffersStale = true;       // the GL objects must be made (again)
};

}  // namespace engine
