#pragma once
// A node that collects filled and outlined polygons into one growing client-side vertex
// buffer and draws them all in one call.  The vertex buffer (and vertex array object, where
// the context has them) are made at the first draw, so a draw node can be built and filled
// without a GL context; the buffer is uploaded only when something changed.
#include <cstdint>

#include "engine/base/CCNode.h"

namespace engine {

class CCDrawNode : public CCNode {
public:
    CCDrawNode();
    ~CCDrawNode() override;
    static CCDrawNode* create();

    // Blend one / one-minus-source-alpha, the "ShaderPositionLengthTextureColor" program,
    // room for 512 vertices.
    bool init() override;
    void draw() override;

    // Appends a polygon: its fill (inset by half an edge offset without an outline) and an
    // edge band, 9n − 6 vertices.  The outline is drawn when the border colour's alpha and
    // the border width are both positive.  Fewer than 2 points are ignored.
    void drawPolygon(const CCPoint* points, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                     const ccColor4F& borderColor);
    // Forgets every polygon; the buffer keeps its capacity.
    void clear();

    // Grows the buffer to hold count + n vertices (by at least its capacity).
    void reserveVertices(unsigned int n);
    void flushAndDraw();

    _ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const _ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }

    unsigned int getVertexCount() const { return m_nBufferCount; }
    unsigned int getVertexCapacity() const { return m_uBufferCapacity; }
    const ccV2F_C4B_T2F* getVertices() const { return m_pBuffer; }

private:
    void ensureGLObjects();
    void setVertexAttributes();

    GLuint m_uVao = 0;
    GLuint m_uVbo = 0;
    unsigned int m_uBufferCapacity = 0;
    unsigned int m_nBufferCount = 0;
    ccV2F_C4B_T2F* m_pBuffer = nullptr;
    _ccBlendFunc m_sBlendFunc;
    bool m_bDirty = false;
    bool m_bGLObjectsMade = false;
};

}  // namespace engine
