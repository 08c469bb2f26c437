#pragma once
// The clipped, continuously dragged strip of tappable icons (the paged panels' icon bar).  Its
// touch registration can leave touches to the icons inside it (setTouchSwallow(false)), and
// after each touch it tells whether that touch moved the content x by more than 30 points
// (isScrollViewMoved), so an icon ignores taps that were drags.
#include "engine/base/CCArray.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/ScissorClip.h"

namespace engine {
namespace extension {

class ScrollViewOfAdventrue;

class ScrollViewOfAdventrueDelegate {
public:
    virtual ~ScrollViewOfAdventrueDelegate() = default;
    virtual void scrollViewDidScroll(ScrollViewOfAdventrue* view) = 0;
    virtual void scrollViewDidZoom(ScrollViewOfAdventrue* view) = 0;
};

class ScrollViewOfAdventrue : public engine::CCLayer {
public:
    ScrollViewOfAdventrue() = default;
    ~ScrollViewOfAdventrue() override;
    static ScrollViewOfAdventrue* create();

    bool init() override;
    bool initWithViewSize(const CCSize& size, CCNode* container);
    void setViewSize(const CCSize& size);
    const CCSize& getViewSize() const { return m_viewSize; }
    void setContentSize(const CCSize& size) override;
    using engine::CCLayer::getContentSize;
    virtual CCSize getContentSize();
    // Removes every child; null leaves a fresh empty layer as the container.
    void setContainer(CCNode* container);
    CCNode* getContainer() const { return m_pContainer; }
    CCPoint getContentOffset() const;
    virtual void setDirection(int direction) { m_eDirection = direction; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }

    void setContentOffset(const CCPoint& offset, bool animated);
    void setContentOffsetInDuration(const CCPoint& offset, float seconds);
    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    float getZoomScale();
    void setZoomScale(float scale);

    void setTouchEnabled(bool enabled) override;
    void registerWithTouchDispatcher() override;
    // Takes effect at the next registration.
    void setTouchSwallow(bool swallow) { m_bTouchSwallow = swallow; }
    bool getTouchSwallow() const { return m_bTouchSwallow; }
    void setDelegate(ScrollViewOfAdventrueDelegate* delegate) { m_pDelegate = delegate; }
    // Whether the last touch that ended moved the content x by more than 30 points.
    bool isScrollViewMoved() const { return m_bMoved; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void visit() override;

    void relocateContainer(bool animated);

    bool isDragging() const { return m_bDragging; }
    unsigned int touchCount() const { return m_pTouches != nullptr ? m_pTouches->count() : 0; }

private:
    void updateInset();
    void deaccelerateScrolling(float dt);
    void stoppedAnimatedScroll(CCNode* node);
    void performedAnimatedScroll(float dt);
    void pinchStep();

    ScrollViewOfAdventrueDelegate* m_pDelegate = nullptr;
    int m_eDirection = 2;
    bool m_bDragging = false;
    CCNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable = false;
    bool m_bClippingToBounds = false;
    engine::ScissorClip m_clip;  // while the children draw
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    float m_fTouchLength = 0;
    CCArray* m_pTouches = nullptr;
    CCSize m_viewSize;
    float m_fMinScale = 0;
    float m_fMaxScale = 0;
    bool m_bTouchSwallow = true;
    bool m_bMoved = false;
    CCPoint m_tStartOffset;
};

}  // namespace extension
}  // namespace engine
