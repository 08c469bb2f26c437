#pragma once
// A texture atlas: an array of sprite quads that all use one texture, mirrored in a GL vertex
// buffer over a fixed index buffer, drawn with one call.  Batch nodes, atlas nodes and the
// labels built on them keep their quads here.
//
// Construction and every edit touch memory only: the vertex array object and the two
// buffers are made at the first draw (which needs a context), and a resize takes effect in GL
// at the next draw.  Indices are 16-bit up to kMaxShortIndexQuads quads and 32-bit above
// (drawn only where GL_OES_element_index_uint is present).
//
// Index arguments are checked: a bad index is refused (one log line, nothing written).
// Main (GL) thread only.
#include <cstddef>

#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"

namespace engine {

class CCTexture2D;
class CCTextureAtlasTestAccess;

class CCTextureAtlas : public CCObject {
public:
    // The most quads 16-bit indices reach (the last index is 4 × 16384 − 1 = 65535).
    static constexpr unsigned int kMaxShortIndexQuads = 16384;

    CCTextureAtlas();
    ~CCTextureAtlas() override;
    CCTextureAtlas(const CCTextureAtlas&) = delete;
    CCTextureAtlas& operator=(const CCTextureAtlas&) = delete;

    // An autoreleased atlas, or null when initWithTexture fails.
    static CCTextureAtlas* create(CCTexture2D* texture, unsigned int capacity);
    // Total 0, the capacity allocated and zeroed, the index pattern filled, dirty.  False when
    // the arrays cannot be allocated (the texture is then released).
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads();
    virtual unsigned int getCapacity();
    virtual CCTexture2D* getTexture();
    // Retains the new texture, then releases the old.
    virtual void setTexture(CCTexture2D* texture);
    // The quad array; marks the atlas dirty, since the caller may write into it.
    virtual ccSpriteQuad* getQuads();
    // Replaces the array pointer only (the atlas frees what it holds at destruction).
    virtual void setQuads(ccSpriteQuad* quads);

    // Copies the quad into slot `index` (< capacity); the total becomes at least index + 1.
    void updateQuad(const ccSpriteQuad* quad, unsigned int index);
    // Moves the quads from `index` up one slot and copies the quad there; index ≤ total and
    // total < capacity (callers grow the capacity first).
    void insertQuad(const ccSpriteQuad* quad, unsigned int index);
    // Moves the quads after `index` (< total) down one slot.
    void removeQuadAtIndex(unsigned int index);
    // Total 0; GL is not touched.
    void removeAllQuads();
    // True when the capacity is the new one.  The total is cut to the new capacity; grown
    // parts are zeroed.  When memory runs out the atlas is left empty with capacity 0 (false).
    bool resizeCapacity(unsigned int newCapacity);
    // Adds to the total without touching the quads (never beyond the capacity).
    void increaseTotalQuadsWith(unsigned int amount);

    // drawNumberOfQuads (total, 0).
    void drawQuads();
    // Draws the first `count` quads with one glDrawElements (count ≤ capacity; start must be
    // 0).  Count 0 does nothing.  Uploads the quads first when dirty.
    void drawNumberOfQuads(unsigned int count, unsigned int start);

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }
    // Whether the indices are 32-bit (capacity above kMaxShortIndexQuads).
    bool usesWideIndices() const { return m_bWideIndices; }

private:
    friend class CCTextureAtlasTestAccess;

    // Fills the indices of every slot with the pattern 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1.
    void fillIndices();
    // Makes the vertex array object and the buffers (first draw), or re-specifies the
    // buffers after a resize.
    void setupGL();
    void uploadIndicesAndVertices();
    void bindAttributes();
    void freeArrays();

    void* m_pIndices = nullptr;  // GLushort or GLuint per index, 6 per quad of capacity
    bool m_bWideIndices = false;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};  // vertices, indices
    bool m_bGLReady = false;           // the GL objects exist
    bool m_bBuffersStale = false;      // the buffers must be re-specified (capacity changed)
    bool m_bDirty = false;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccSpriteQuad* m_pQuads = nullptr;
};

}  // namespace engine
