#pragma once
// The engine side of the GL view: the frame size in pixels, the design resolution in points,
// the scale factors and the viewport that map one onto the other under a resolution policy,
// GL viewports and scissor boxes given in design points, and the touch entries that hand the
// platform's touches to the touch slots.
#include <array>
#include <string>

#include "engine/math/CCGeometry.h"

namespace engine {

class EGLTouchDelegate;

enum ResolutionPolicy {
    kResolutionExactFit = 0,
    kResolutionNoBorder = 1,
    kResolutionShowAll = 2,
    kResolutionFixedHeight = 3,
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

class CCEGLViewProtocol {
public:
    // The view name keeps at most this many bytes.
    static constexpr size_t kMaxViewNameBytes = 50;

    CCEGLViewProtocol() = default;
    virtual ~CCEGLViewProtocol() = default;
    CCEGLViewProtocol(const CCEGLViewProtocol&) = delete;
    CCEGLViewProtocol& operator=(const CCEGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    // Only before a design resolution is set (the assertion
    // "m_eResolutionPolicy == kResolutionUnKnown" stops the program otherwise): both scales
    // become the factor.  True.
    virtual bool setContentScaleFactor(float contentScaleFactor);

    virtual const CCSize& getFrameSize() const;
    // Sets the frame size and the design resolution size to (width, height).
    virtual void setFrameSize(float width, float height);
    // No border: the frame seen through the scales; otherwise the design size.
    virtual CCSize getVisibleSize() const;
    // No border: the part of the design area cut off at the left and bottom; otherwise 0.
    virtual CCPoint getVisibleOrigin() const;
    // Zero width or height does nothing.  Otherwise computes the scales and the centred
    // viewport for the policy and tells the director (window size, statistics labels, GL
    // defaults).
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const;
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    // GL viewport and scissor box of a rectangle in design points, each value truncated
    // toward zero.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // The frame pixels {x, y, width, height} those two give a rectangle in design points: what
    // must meet it exactly (the letterbox bars) asks here rather than rounding on its own.
    std::array<int, 4> pixelBoxInPoints(float x, float y, float w, float h) const;
    virtual bool isScissorEnabled();
    // The GL scissor box converted back to design points.
    virtual CCRect getScissorRect();
    // Keeps at most the first 50 bytes; null or empty leaves the name unchanged.
    virtual void setViewName(const char* viewname);
    const std::string& getViewName() const { return m_szViewName; }

    // A batch of platform touches: ids and positions in frame pixels (origin top left).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

protected:
    EGLTouchDelegate* m_pDelegate = nullptr;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    std::string m_szViewName;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
};

}  // namespace engine
