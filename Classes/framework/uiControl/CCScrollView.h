#pragma once
// The game's own paging scroll view (not the engine's extension scroll view): a clipped layer
// moving one container under a gesture, built for strips of full-width pages.  The content
// does not follow the finger; on release a horizontal drag longer than a third of the page
// width moves the content by half the drag, a short glide follows, and the container snaps to
// a page by a 30 % rule measured against the page shown before (the page offset).  The page
// listener is told the page that ends up shown.
//
// Pages lie towards negative x: page i is shown at container x = -i x page width.  A page
// count above 0 with a page width of 0 or less is taken as no paging (plain clamping), logged
// once per view.
#include "engine/base/CCArray.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/ScissorClip.h"

namespace extool {

// Told the zero-based index of the page now shown.
class ScrollerDelegate {
public:
    virtual void onPageChanged(int page) = 0;

protected:
    ~ScrollerDelegate() = default;
};

class CCScrollView : public engine::CCLayer {
public:
    enum Direction { Horizontal = 0, Vertical = 1, Both = 2 };

    CCScrollView() = default;
    ~CCScrollView() override;
    // Autoreleased; null when init fails.
    static CCScrollView* create();

    // initWithViewSize with a 200 x 200 view and a container of its own.
    bool init() override;
    bool initWithViewSize(const engine::CCSize& size, engine::CCNode* container);

    void setViewSize(const engine::CCSize& size);
    const engine::CCSize& getViewSize() const { return m_viewSize; }
    // The container's content size, then the insets.
    void setContentSize(const engine::CCSize& size) override;
    using engine::CCLayer::getContentSize;
    // The container's content size.
    virtual engine::CCSize getContentSize();

    // Removes every child; null leaves a fresh empty layer as the container.
    void setContainer(engine::CCNode* container);
    engine::CCNode* getContainer() const { return m_pContainer; }
    virtual void setDirection(int direction) { m_eDirection = direction; }
    int getDirection() const { return m_eDirection; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }

    void setContentOffset(const engine::CCPoint& offset, bool animated);
    void setContentOffsetInDuration(const engine::CCPoint& offset, float seconds);
    engine::CCPoint getContentOffset() const;
    engine::CCPoint minContainerOffset();
    engine::CCPoint maxContainerOffset();
    float getZoomScale();
    void setZoomScale(float scale);

    void setTouchEnabled(bool enabled) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;

    void addChild(engine::CCNode* child) override;
    void addChild(engine::CCNode* child, int zOrder) override;
    void addChild(engine::CCNode* child, int zOrder, int tag) override;
    void visit() override;

    void setPageCount(int count) { m_nPageCount = count; }
    int getPageCount() const { return m_nPageCount; }
    void setPageWidth(float width) { m_fPageWidth = width; }
    float getPageWidth() const { return m_fPageWidth; }
    void setPageOffset(float offset) { m_fPageOffset = offset; }
    float getPageOffset() const { return m_fPageOffset; }
    void setPageDelegate(ScrollerDelegate* delegate) { m_pPageDelegate = delegate; }

    // Snaps the container to a page (or into range) and stores the page offset.
    void relocateContainer(bool animated);

    // Inspection.
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    unsigned int touchCount() const { return m_pTouches != nullptr ? m_pTouches->count() : 0; }
    const engine::CCPoint& getMaxInset() const { return m_fMaxInset; }
    const engine::CCPoint& getMinInset() const { return m_fMinInset; }

private:
    void updateInset();
    void deaccelerateScrolling(float dt);
    void stoppedAnimatedScroll(engine::CCNode* node);
    void performedAnimatedScroll(float dt);
    void pinchStep();
    void tellPage(int page);
    void beforeDraw();
    void afterDraw();

    int m_eDirection = Both;
    bool m_bDragging = false;
    engine::CCNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    engine::CCPoint m_fMaxInset;
    engine::CCPoint m_fMinInset;
    bool m_bBounceable = false;
    bool m_bClippingToBounds = false;
    engine::ScissorClip m_clip;  // while the children draw
    engine::CCPoint m_tScrollDistance;
    engine::CCPoint m_tTouchPoint;
    float m_fTouchLength = 0;
    engine::CCArray* m_pTouches = nullptr;
    engine::CCSize m_viewSize;
    float m_fMinScale = 0;
    float m_fMaxScale = 0;
    int m_nPageCount = 0;
    float m_fPageWidth = 0;
    float m_fPageOffset = 0;
    ScrollerDelegate* m_pPageDelegate = nullptr;
    bool m_bWidthWarned = false;
};

}  // namespace extool
