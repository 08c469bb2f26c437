#pragma once
// The grid effect a node can draw through.  A grid starts inactive; while it is inactive a
// node draws as if it had none.  While active, the node's drawing goes into the grid's
// texture (beforeDraw), which the grid then draws in its own way (afterDraw calls blit).
// No grid type exists in this system: blit does nothing here.
#include "engine/base/CCDirector.h"
#include "engine/base/CCObject.h"

namespace engine {

class CCGrabber;
class CCNode;
class CCTexture2D;

class CCGridBase : public CCObject {
public:
    CCGridBase() = default;
    ~CCGridBase() override;

    // Keeps the texture (retained) and makes the grabber over it.  False when the texture
    // cannot be rendered to.
    bool initWithTexture(CCTexture2D* texture);

    bool isActive() const { return m_bActive; }
    // Only a grid with a grabber can be active.
    void setActive(bool active);
    CCTexture2D* getTexture() const { return m_pTexture; }

    // Around the drawing of a node with an active grid: a 2D projection over the window in
    // pixels, drawing redirected into the texture; then the framebuffer, clear colour and
    // projection back, the target's camera applied when dirty, and the texture drawn (blit).
    virtual void beforeDraw();
    virtual void afterDraw(CCNode* target);
    // Draws the grid's texture, bound on unit 0.
    virtual void blit() {}

protected:
    void set2DProjection();

    bool m_bActive = false;
    CCTexture2D* m_pTexture = nullptr;
    CCGrabber* m_pGrabber = nullptr;
    ccDirectorProjection m_directorProjection = kCCDirectorProjection2D;
};

}  // namespace engine
