/*
 * Keeps a four-vertex quad with one RGBA colour per vertex and draws it as a triangle strip,
 * evenly coloured or blended along a direction. setContentSize fills the positions and the virtual
 * updateColor fills the colours; draw only reads both arrays. Setters that affect the corners
 * store their value first and then rerun updateColor. Gradient initialisation ends in the plain
 * layer's initialiser, which already calls the gradient's updateColor.
 */
#include "engine/layers/CCLayerColor.h"

#include <cmath>

#include "engine/base/CCDirector.h"
#include "engine/math/CCPointExtension.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccQuadQueue.h"

namespace engine {

// ---- CCLayerColor ----

CCLayerColor::CCLayerColor() : m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

CCLayerColor::~CCLayerColor() = default;

CCLayerColor* CCLayerColor::createEmpty() {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::createWithSize(const ccColor4B& color, float width, float height) {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColorWidthHeight(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    layer->initWithColorWidthHeight(color, size.width, size.height);
    layer->autorelease();
    return layer;
}

bool CCLayerColor::init() {
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    return initWithColorWidthHeight(ccColor4B{0, 0, 0, 0}, size.width, size.height);
}

bool CCLayerColor::initWithColorWidthHeight(const ccColor4B& color, float width, float height) {
    if (CCLayer::init()) {
        m_tBlendFunc = _ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        _displayedColor = _realColor = ccColor3B{color.r, color.g, color.b};
        _displayedOpacity = _realOpacity = color.a;
        // setContentSize writes four of the eight floats; the other four are the zero edges and
        // must be 0 beforehand.
        for (float& v : m_pSquareVertices) v = 0.0f;
        updateColor();
        setContentSize(CCSize(width, height));
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    }
    return true;
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    initWithColorWidthHeight(color, size.width, size.height);
    return true;
}

// x sits at vertex * 2 and y one further. A size of 480 × 320 gives (0,0), (480,0), (0,320),
// (480,320), the zigzag order a triangle strip needs.
void CCLayerColor::setContentSize(const CCSize& size) {
    m_pSquareVertices[1 * 2] = size.width;
    m_pSquareVertices[3 * 2] = size.width;
    m_pSquareVertices[2 * 2 + 1] = size.height;
    m_pSquareVertices[3 * 2 + 1] = size.height;
    CCLayerRGBA::setContentSize(size);
}

// Red, green and blue are not multiplied by alpha, which suits the source-alpha pair set at
// initialisation: opacity 128 gives alpha 0.502 and leaves the colour unchanged.
void CCLayerColor::updateColor() {
    for (int i = 0; i < 4; ++i) {
        m_pSquareColors[i * 4 + 0] = _displayedColor.r / 255.0f;
        m_pSquareColors[i * 4 + 1] = _displayedColor.g / 255.0f;
        m_pSquareColors[i * 4 + 2] = _displayedColor.b / 255.0f;
        m_pSquareColors[i * 4 + 3] = _displayedOpacity / 255.0f;
    }
}

void CCLayerColor::setOpacity(uint8_t opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    updateColor();
}

_ccBlendFunc CCLayerColor::getBlendFunc() { return m_tBlendFunc; }
void CCLayerColor::setBlendFunc(_ccBlendFunc blendFunc) { m_tBlendFunc = blendFunc; }

void CCLayerColor::draw() {
    if (m_pShaderProgram == nullptr) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    // The queue gets the program, the blend pair and both arrays, so the direct GL setup below is
    // skipped and drawCallCount is not raised here.
    if (ccQuadQueueAccepts(m_pShaderProgram)) {
        ccQuadQueueAppendColourStrip(m_pShaderProgram, m_tBlendFunc, m_pSquareVertices, m_pSquareColors);
        return;
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    // Client arrays: this unbinds any vertex array object, and no array buffer is left bound
    // by the buffered drawers.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    const gl::Api& g = gl::api();
    // Stride 0 means tightly packed floats. GL keeps these pointers and reads the members during
    // glDrawArrays, so both arrays must be final by then.
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    g.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCount();
}

// ---- CCLayerGradient ----

CCLayerGradient* CCLayerGradient::create() {
    CCLayerGradient* layer = new CCLayerGradient();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
    return create(start, end, CCPoint(0, -1));
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector) {
    CCLayerGradient* layer = new CCLayerGradient();
    if (!layer->initWithColorVector(start, end, vector)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayerGradient::init() { return initWithColor(ccColor4B{0, 0, 0, 255}, ccColor4B{0, 0, 0, 255}); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColorVector(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColorVector(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector) {
    // These fields are stored before the base initialiser runs, because it calls updateColor,
    // which reads them.
    m_endColor = ccColor3B{end.r, end.g, end.b};
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = vector;
    m_bCompressedInterpolation = true;
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    // Alpha 255 keeps the start alpha from counting twice, since updateColor multiplies it by the
    // layer's opacity: 128 would otherwise give 0.502 * 0.502 = 0.252.
    CCLayerColor::initWithColorWidthHeight(ccColor4B{start.r, start.g, start.b, 255}, size.width, size.height);
    return true;
}

void CCLayerGradient::updateColor() {
    CCLayerColor::updateColor();
    const float h = pointLength(m_AlongVector);
    // A zero vector has no direction and would divide by zero below. The corners keep the plain
    // start colour at the layer's opacity, so neither gradient opacity applies.
    if (h == 0.0f) return;
    const float c = 1.4142135f;
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    // Stretches u until |x| + |y| equals c, so the extreme corners reach 0 and 1. For (0, -1), t
    // is 0 along the bottom and 1 along the top; uncompressed it is about 0.146 and 0.854, so
    // neither pure colour appears. For a unit vector the divisor is at least 1.
    if (m_bCompressedInterpolation) {
        const float k = 1.0f / (std::fabs(u.x) + std::fabs(u.y));
        u = CCPoint(u.x * k * c, u.y * k * c);
    }
    const float f = _displayedOpacity / 255.0f;
    const float start[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                            f * m_cStartOpacity / 255.0f};
    const float end[4] = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                          f * m_cEndOpacity / 255.0f};
    const float twoC = 2.828427f;
    // Share of the start colour at each corner, in vertex order. The vector points from start to
    // end, so (1, 1) gives 1 at (0,0), 0.5 at the two side corners and 0 at (w,h).
    const float t[4] = {(c + u.x + u.y) / twoC, (c - u.x + u.y) / twoC, (c + u.x - u.y) / twoC,
                        (c - u.x - u.y) / twoC};
    for (int v = 0; v < 4; ++v) {
        for (int k = 0; k < 4; ++k) m_pSquareColors[v * 4 + k] = end[k] + (start[k] - end[k]) * t[v];
    }
}

const ccColor3B& CCLayerGradient::getStartColor() { return _realColor; }
void CCLayerGradient::setStartColor(const ccColor3B& color) { setColor(color); }
const ccColor3B& CCLayerGradient::getEndColor() { return m_endColor; }

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

uint8_t CCLayerGradient::getStartOpacity() { return m_cStartOpacity; }

void CCLayerGradient::setStartOpacity(uint8_t opacity) {
    m_cStartOpacity = opacity;
    updateColor();
}

uint8_t CCLayerGradient::getEndOpacity() { return m_cEndOpacity; }

void CCLayerGradient::setEndOpacity(uint8_t opacity) {
    m_cEndOpacity = opacity;
    updateColor();
}

const CCPoint& CCLayerGradient::getVector() { return m_AlongVector; }

// Only the direction counts, as updateColor divides by the length: (0, -5) looks the same as (0,
// -1).
void CCLayerGradient::setVector(const CCPoint& vector) {
    m_AlongVector = vector;
    updateColor();
}

void CCLayerGradient::setGradientCompression(bool compress) {
    m_bCompressedInterpolation = compress;
    updateColor();
}

bool CCLayerGradient::isGradientCompressed() { return m_bCompressedInterpolation; }

}  // namespace engine
