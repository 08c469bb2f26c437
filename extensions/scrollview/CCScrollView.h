#pragma once
// A layer that shows a rectangular window (the view) onto a larger node (the container) and
// moves the container under the finger: drags in one or both directions, a fling that slows
// by 5 % a frame, a bounce up to a fifth of the view past the edges settled back in 0.15 s,
// a two-finger pinch between zoom limits, and drawing clipped to the view with the GL
// scissor.  The delegate hears of every offset change and zoom.
//
// Touches are taken one at a time at the layer's priority and never swallowed, so nodes
// inside the view (list cells) see the same touches.
#include "engine/base/CCArray.h"
#include "engine/layers/CCLayer.h"

namespace engine {
namespace extension {

class CCScrollView;

enum CCScrollViewDirection {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical = 1,
    kCCScrollViewDirectionBoth = 2
};

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

class CCScrollView : public engine::CCLayer {
public:
    CCScrollView();
    ~CCScrollView() override;

    // A 200 x 200 view over a new empty container; null when initialisation fails.
    static CCScrollView* createEmpty();
    // Over `container`, or a new empty layer when it is null.
    static CCScrollView* create(const engine::CCSize& size, engine::CCNode* container = nullptr);

    bool init() override;
    virtual bool initWithViewSize(const engine::CCSize& size, engine::CCNode* container);

    // The view's window; also the node's own content size.  The bounce limits are not
    // recomputed here (updateInset does that).
    void setViewSize(const engine::CCSize& size);
    engine::CCSize getViewSize() const { return m_tViewSize; }
    // The container's size (and the bounce limits); nothing without a container.
    void setContentSize(const engine::CCSize& size) override;
    const engine::CCSize& getContentSize() const override;

    engine::CCNode* getContainer() { return m_pContainer; }
    // Replaces every child of the view by the container; null is ignored.
    void setContainer(engine::CCNode* container);

    engine::CCPoint getContentOffset();
    // Animated: a 0.15-s move, unclamped.  Not animated: clamped when not bounceable, then the
    // delegate is told (also when nothing moved).
    void setContentOffset(engine::CCPoint offset, bool animated = false);
    void setContentOffsetInDuration(engine::CCPoint offset, float seconds);
    engine::CCPoint minContainerOffset();
    engine::CCPoint maxContainerOffset();
    // Bounce limits: the offset range widened by a fifth of the view size.
    void updateInset();
    engine::CCPoint getMinInset() const { return m_fMinInset; }
    engine::CCPoint getMaxInset() const { return m_fMaxInset; }

    float getZoomScale();
    void setZoomScale(float scale);
    float getMinScale() const { return m_fMinScale; }
    float getMaxScale() const { return m_fMaxScale; }
    void setMinScale(float scale) { m_fMinScale = scale; }
    void setMaxScale(float scale) { m_fMaxScale = scale; }

    virtual void setDirection(int direction) { m_eDirection = direction; }
    int getDirection() const { return m_eDirection; }
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    bool isDragging() const { return m_bDragging; }
    unsigned int touchCount() const { return m_pTouches != nullptr ? m_pTouches->count() : 0; }
    engine::CCPoint getScrollDistance() const { return m_tScrollDistance; }

    // Every other child goes into the container (anchor (0, 0)).
    using engine::CCLayer::addChild;
    void addChild(engine::CCNode* child) override;
    void addChild(engine::CCNode* child, int zOrder) override;
    void addChild(engine::CCNode* child, int zOrder, int tag) override;

    // Clipped to the view; children are visited in their stored order.
    void visit() override;
    // The view's rectangle in world coordinates.
    engine::CCRect getWorldViewRect();

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // One touch at a time at the touch priority, not swallowing.
    void registerWithTouchDispatcher() override;
    // Switching off also forgets the touches and the gesture.
    void setTouchEnabled(bool enabled) override;

    // Points to inches through the GL view's scale (1 without a view) and the device DPI.
    static float pointsToInches(float points);

protected:
    void decelerateStep(float dt);
    void settleContainer(bool animated);
    void onAnimatedScrollStep(float dt);
    void onAnimatedScrollEnd(engine::CCNode* node);
    void beginClipping();
    void endClipping();
    void forgetTouch(engine::CCTouch* touch);

    CCScrollViewDelegate* m_pDelegate = nullptr;
    int m_eDirection = kCCScrollViewDirectionBoth;
    bool m_bDragging = false;
    engine::CCNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    engine::CCPoint m_fMaxInset;
    engine::CCPoint m_fMinInset;
    bool m_bBounceable = false;
    bool m_bClippingToBounds = false;
    engine::CCPoint m_tScrollDistance;
    engine::CCPoint m_tTouchPoint;
    float m_fTouchLength = 0;
    engine::CCArray* m_pTouches = nullptr;
    engine::CCSize m_tViewSize;
    float m_fMinScale = 1;
    float m_fMaxScale = 1;
    engine::CCRect m_tParentScissorRect;
    bool m_bScissorRestored = false;
};

}  // namespace extension
}  // namespace engine
