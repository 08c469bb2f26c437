#pragma once
// Colour layers: one solid-coloured quad over the content size with a blend pair (dimming
// behind pop-ups, plain areas), and the gradient layer whose four corners are coloured along
// a direction from a start colour to an end colour.
//
// The quad is drawn from client memory (no vertex array object, no array buffer bound).
#include "engine/layers/CCLayer.h"

namespace engine {

class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    // Blend pair one / one-minus-source-alpha until an initialisation sets
    // source-alpha / one-minus-source-alpha.
    CCLayerColor();
    ~CCLayerColor() override;

    // Transparent black over the window.
    static CCLayerColor* createEmpty();
    static CCLayerColor* createWithSize(const ccColor4B& color, float width, float height);
    // The window size.
    static CCLayerColor* create(const ccColor4B& color);
    // A thin forwarder to createWithSize.
    static CCLayerColor* create(const ccColor4B& color, float width, float height) {
        return createWithSize(color, width, height);
    }

    bool init() override;
    // CCLayer::init (not the RGBA layer's), then the colour, the quad, the content size and
    // the "ShaderPositionColor" program.  Answers true in every case.
    virtual bool initWithColorWidthHeight(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);

    void setContentSize(const CCSize& size) override;
    void draw() override;
    // The RGBA layer's setter, then updateColor.
    void setOpacity(uint8_t opacity) override;
    void setColor(const ccColor3B& color) override;

    _ccBlendFunc getBlendFunc() override;
    void setBlendFunc(_ccBlendFunc blendFunc) override;

    // Every vertex colour = the displayed colour and opacity.  A cascaded change of the
    // displayed values shows only after this runs again.
    virtual void updateColor();

    // The four vertices (0,0), (w,0), (0,h), (w,h) as x, y pairs, and their RGBA colours.
    const float* getSquareVertices() const { return m_pSquareVertices; }
    const float* getSquareColors() const { return m_pSquareColors; }

protected:
    float m_pSquareVertices[4 * 2] = {};
    float m_pSquareColors[4 * 4] = {};
    _ccBlendFunc m_tBlendFunc;
};

class CCLayerGradient : public CCLayerColor {
public:
    // Start and end opaque black, vector (0, -1).
    static CCLayerGradient* create();
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector);

    bool init() override;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    // The start alpha lives only in the start opacity: the layer's own opacity starts at 255.
    virtual bool initWithColorVector(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector);
    using CCLayerColor::initWithColor;

    // The start colour is the layer's real colour.
    virtual const ccColor3B& getStartColor();
    virtual void setStartColor(const ccColor3B& color);
    virtual const ccColor3B& getEndColor();
    virtual void setEndColor(const ccColor3B& color);
    virtual uint8_t getStartOpacity();
    virtual void setStartOpacity(uint8_t opacity);
    virtual uint8_t getEndOpacity();
    virtual void setEndOpacity(uint8_t opacity);
    virtual const CCPoint& getVector();
    virtual void setVector(const CCPoint& vector);
    virtual void setGradientCompression(bool compress);
    virtual bool isGradientCompressed();

    // The plain colour first, then (for a non-zero vector) the corners interpolated.
    void updateColor() override;

protected:
    ccColor3B m_endColor{0, 0, 0};
    uint8_t m_cStartOpacity = 255;
    uint8_t m_cEndOpacity = 255;
    CCPoint m_AlongVector{0, -1};
    bool m_bCompressedInterpolation = true;
};

}  // namespace engine
