/*
 * Draws the part of a sprite that a percentage uncovers, using vertices it computes itself. A
 * change of percentage runs the radial or the bar builder, which works in a unit square (0..1 on
 * both axes) and maps its points through the sprite's quad to positions and texture coordinates.
 * Drawing then hands the finished vertices to the quad queue or straight to GL. The vertex pointer
 * and its count are the shared state: they are set and cleared together, and a null pointer means
 * there is nothing to draw.
 */
#include "engine/misc_nodes/CCProgressTimer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/base/CCDirector.h"
#include "engine/math/CCPointExtension.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccQuadQueue.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

namespace {

// Corner i of the unit square, clockwise from the top right: the bit pairs of 0x4B.
CCPoint corner(int i) {
    if (i < 0 || i > 3) return CCPoint(0, 0);
    // Two bits per corner, x in the higher and y in the lower. 0x4B is 01 00 10 11 from corner 3
    // down to corner 0, so i = 0..3 gives (1,1), (1,0), (0,0), (0,1). The radial builder relies on
    // this clockwise order.
    const unsigned bits = 0x4Bu;
    return CCPoint(static_cast<float>((bits >> (2 * i + 1)) & 1u), static_cast<float>((bits >> (2 * i)) & 1u));
}

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

CCProgressTimer::CCProgressTimer() = default;

CCProgressTimer::~CCProgressTimer() {
    freeVertexData();
    if (m_pSprite != nullptr) m_pSprite->release();
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite) {
    CCProgressTimer* timer = new CCProgressTimer();
    timer->initOnSprite(sprite);
    timer->autorelease();
    return timer;
}

bool CCProgressTimer::initOnSprite(CCSprite* sprite) {
    // A fresh timer returns from this at once, its percentage being 0 already. On a repeated init
    // it may rebuild with the old sprite and type, and the next line drops that result.
    setPercentage(0);
    freeVertexData();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_tPivot = CCPoint(0.5f, 0.5f);
    m_tBarGrowth = CCPoint(1, 1);
    setSprite(sprite);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCProgressTimer::freeVertexData() {
    std::free(m_pVertexData);
    m_pVertexData = nullptr;
    m_nVertexDataCount = 0;
}

void CCProgressTimer::allocateVertexData(int count) {
    // Freeing first leaves the pointer null and the count 0 if the allocation below throws.
    freeVertexData();
    m_pVertexData = static_cast<ccV2F_C4B_T2F*>(std::calloc(static_cast<size_t>(count), sizeof(ccV2F_C4B_T2F)));
    if (m_pVertexData == nullptr) throw std::bad_alloc();
    m_nVertexDataCount = count;
}

void CCProgressTimer::setPercentage(float percentage) {
    if (percentage == m_fPercentage) return;
    m_fPercentage = std::min(100.0f, std::max(0.0f, percentage));
    rebuildGeometry();
}

void CCProgressTimer::setType(int type) {
    if (type == m_eType) return;
    // A radial sector past one corner has 4 vertices, just like a bar. If a bar's points survived
    // the switch, the count check in buildRadialGeometry would take them for its own.
    freeVertexData();
    m_eType = type;
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    // Retained before the old one is released, so a sprite kept alive only through the old one
    // survives the swap.
    if (sprite != nullptr) sprite->retain();
    if (m_pSprite != nullptr) m_pSprite->release();
    m_pSprite = sprite;
    setContentSize(sprite != nullptr ? sprite->getContentSize() : CCSize(0, 0));
    freeVertexData();
}

void CCProgressTimer::setPivot(const CCPoint& pivot) { m_tPivot = CCPoint(clamp01(pivot.x), clamp01(pivot.y)); }

void CCProgressTimer::setColor(const ccColor3B& color) {
    if (m_pSprite == nullptr) return;
    m_pSprite->setColor(color);
    refreshVertexColors();
}

void CCProgressTimer::setOpacity(uint8_t opacity) {
    if (m_pSprite == nullptr) return;
    m_pSprite->setOpacity(opacity);
    refreshVertexColors();
}

const ccColor3B& CCProgressTimer::getSpriteColor() {
    return m_pSprite != nullptr ? m_pSprite->getColor() : _realColor;
}

uint8_t CCProgressTimer::getSpriteOpacity() { return m_pSprite != nullptr ? m_pSprite->getOpacity() : _realOpacity; }

ccTex2F CCProgressTimer::texCoordAt(const CCPoint& alpha) {
    const ccSpriteQuad quad = m_pSprite->getQuad();
    CCPoint a = alpha;
    // A rotated texture rect lies on its side in the atlas, so the sprite's horizontal fraction
    // runs along v and the vertical one along u.
    if (m_pSprite->isTextureRectRotated()) std::swap(a.x, a.y);
    const ccTex2F& min = quad.bl.texCoords;
    const ccTex2F& max = quad.tr.texCoords;
    return ccTex2F{min.u * (1 - a.x) + max.u * a.x, min.v * (1 - a.y) + max.v * a.y};
}

ccVertex2F CCProgressTimer::vertexAt(const CCPoint& a) {
    const ccSpriteQuad quad = m_pSprite->getQuad();
    const ccVertex3F& min = quad.bl.vertices;
    const ccVertex3F& max = quad.tr.vertices;
    return ccVertex2F{min.x * (1 - a.x) + max.x * a.x, min.y * (1 - a.y) + max.y * a.y};
}

void CCProgressTimer::refreshVertexColors() {
    if (m_pSprite == nullptr || m_pVertexData == nullptr) return;
    // The colour comes from the sprite's finished quad, so it is read after the sprite has taken a
    // new colour or opacity.
    const ccColor4B colour = m_pSprite->getQuad().tl.colors;
    for (int i = 0; i < m_nVertexDataCount; ++i) m_pVertexData[i].colors = colour;
}

void CCProgressTimer::rebuildGeometry() {
    if (m_eType == kCCProgressTimerTypeRadial) {
        buildRadialGeometry();
    } else if (m_eType == kCCProgressTimerTypeBar) {
        buildBarGeometry();
    }
}

void CCProgressTimer::buildRadialGeometry() {
    if (m_pSprite == nullptr) return;
    const float alpha = m_fPercentage / 100.0f;
    // The sweep turns `top` by the part still hidden. At 25 % that is three quarters of a turn one
    // way, which equals a quarter turn clockwise: around a central pivot the sweep point lands on
    // (1, 0.5).
    const float angle = 6.2831855f * (1 - alpha);
    const CCPoint top(m_tPivot.x, 1);
    const CCPoint sweep = pointRotateByAngle(top, m_tPivot, angle);

    CCPoint hit;
    int index = 0;
    if (alpha == 0.0f) {
        hit = top;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = top;
        index = 4;
    } else {
        float best = 3.4028235e38f;
        // The border is tried as five pieces, clockwise: the top edge right of the pivot, the
        // right, bottom and left edges, then the top edge left of the pivot. The piece number is
        // also the number of corners the sweep has passed.
        for (int i = 0; i <= 4; ++i) {
            CCPoint edgeA = corner(i % 4);
            CCPoint edgeB = corner((i + 3) % 4);
            if (i == 0) edgeB = pointLerp(edgeA, edgeB, 1 - m_tPivot.x);
            if (i == 4) edgeA = pointLerp(edgeA, edgeB, 1 - m_tPivot.x);
            float s = 0, t = 0;
            if (!pointLineIntersect(edgeA, edgeB, m_tPivot, sweep, &s, &t)) continue;
            // Both top pieces lie on one line, so only s, the place along the piece, tells them
            // apart. The full edges need no such test: from a pivot inside the square, the nearest
            // crossing ahead (smallest t from 0 up) is on the border.
            if ((i == 0 || i == 4) && (s < 0 || s > 1)) continue;
            if (t < 0 || !(t < best)) continue;
            best = t;
            index = i;
        }
        hit = CCPoint(m_tPivot.x + (sweep.x - m_tPivot.x) * best, m_tPivot.y + (sweep.y - m_tPivot.y) * best);
    }

    // The fan is the pivot, the top point, the corners passed and the hit. At 25 % around the
    // centre the index is 1, so there are 4 vertices: (0.5,0.5), (0.5,1), (1,1), (1,0.5). 100 %
    // needs 7, and 0 % has 3 that enclose no area.
    const int count = index + 3;
    if (count != m_nVertexDataCount) {
        allocateVertexData(count);
        refreshVertexColors();
        const CCPoint fixed[2] = {m_tPivot, top};
        for (int i = 0; i < 2; ++i) {
            m_pVertexData[i].texCoords = texCoordAt(fixed[i]);
            m_pVertexData[i].vertices = vertexAt(fixed[i]);
        }
        for (int i = 0; i < index; ++i) {
            const CCPoint c = corner(i);
            m_pVertexData[i + 2].texCoords = texCoordAt(c);
            m_pVertexData[i + 2].vertices = vertexAt(c);
        }
    } else if (m_pVertexData == nullptr) {
        allocateVertexData(count);
        refreshVertexColors();
    }
    // While the count stays the same, only this last vertex moves and the others are kept as they
    // are.
    m_pVertexData[count - 1].texCoords = texCoordAt(hit);
    m_pVertexData[count - 1].vertices = vertexAt(hit);
}

void CCProgressTimer::buildBarGeometry() {
    if (m_pSprite == nullptr) return;
    const float alpha = m_fPercentage / 100.0f;
    // Growth 1 makes an axis as long as the percentage, growth 0 keeps it at full length, and
    // values between mix the two.
    const CCPoint half(((1 - m_tBarGrowth.x) + alpha * m_tBarGrowth.x) * 0.5f,
                       ((1 - m_tBarGrowth.y) + alpha * m_tBarGrowth.y) * 0.5f);
    CCPoint min(m_tPivot.x - half.x, m_tPivot.y - half.y);
    CCPoint max(m_tPivot.x + half.x, m_tPivot.y + half.y);
    // Slides the bar back into the unit square without changing its length. Pivot x 0, growth 1
    // and 30 % give -0.15..0.15, which becomes 0..0.3; pivot x 1 gives 0.85..1.15, which becomes
    // 0.7..1.
    auto settle = [](float& lo, float& hi) {
        if (lo < 0) {
            hi += -lo;
            lo = 0;
        }
        if (hi > 1) {
            lo -= hi - 1;
            hi = 1;
        }
    };
    settle(min.x, max.x);
    settle(min.y, max.y);
    if (m_pVertexData == nullptr || m_nVertexDataCount != 4) allocateVertexData(4);
    // Top left, bottom left, top right, bottom right: the order a triangle strip needs to cover
    // the rectangle.
    const CCPoint points[4] = {CCPoint(min.x, max.y), CCPoint(min.x, min.y), CCPoint(max.x, max.y),
                               CCPoint(max.x, min.y)};
    for (int i = 0; i < 4; ++i) {
        m_pVertexData[i].texCoords = texCoordAt(points[i]);
        m_pVertexData[i].vertices = vertexAt(points[i]);
    }
    refreshVertexColors();
}

void CCProgressTimer::draw() {
    if (m_pVertexData == nullptr || m_pSprite == nullptr || m_pShaderProgram == nullptr) return;
    GLenum mode;
    if (m_eType == kCCProgressTimerTypeRadial) {
        mode = GL_TRIANGLE_FAN;
    } else if (m_eType == kCCProgressTimerTypeBar) {
        mode = GL_TRIANGLE_STRIP;
    } else {
        return;
    }
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    const _ccBlendFunc blend = m_pSprite->getBlendFunc();
    CCTexture2D* texture = m_pSprite->getTexture();
    // When the queue takes the primitive, the blend function and texture travel with it, and no GL
    // state for them may be set here.
    if (ccQuadQueueAccepts(m_pShaderProgram)) {
        ccQuadQueueAppendPrimitive(m_pShaderProgram, texture != nullptr ? texture->getName() : 0, blend, mode,
                                   m_pVertexData, static_cast<size_t>(m_nVertexDataCount));
        return;
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(blend.src, blend.dst);
    // Client arrays: no vertex array object, no array buffer.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBindTexture2D(texture != nullptr ? texture->getName() : 0);
    const gl::Api& g = gl::api();
    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(m_pVertexData);
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                            base + offsetof(ccV2F_C4B_T2F, vertices));
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                            base + offsetof(ccV2F_C4B_T2F, texCoords));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            base + offsetof(ccV2F_C4B_T2F, colors));
    g.glDrawArrays(mode, 0, m_nVertexDataCount);
    ++drawCallCount();
}

}  // namespace engine
