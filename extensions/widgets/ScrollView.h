#pragma once
// A clipping container whose content lies on an inner container at least as large as the
// view, moved by dragging vertically, horizontally or both.  A quick drag leaves the content
// gliding with constant deceleration; with bounce on, content dragged up to a third of the
// view past an edge springs back in 0.2 s.  A touch that begins on a widget inside the view
// still scrolls it once the finger travels more than 5 points, and that widget then loses its
// pressed look.
//
// Children, renderer nodes and the layout type all belong to the inner container: the view
// passes those operations on.  The view's per-frame update (glide, spring-back, finger time)
// runs while it is in the running scene.
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/UIScrollInterface.h"

namespace engine {
namespace ui {

enum ScrollViewDirection : int {
    kScrollViewDirectionNone = 0,
    kScrollViewDirectionVertical = 1,
    kScrollViewDirectionHorizontal = 2,
    kScrollViewDirectionBoth = 3,
};

enum ScrollViewEventType : int {
    kScrollViewEventScrollToTop = 0,
    kScrollViewEventScrollToBottom = 1,
    kScrollViewEventScrollToLeft = 2,
    kScrollViewEventScrollToRight = 3,
    kScrollViewEventScrolling = 4,
    kScrollViewEventBounceTop = 5,
    kScrollViewEventBounceBottom = 6,
    kScrollViewEventBounceLeft = 7,
    kScrollViewEventBounceRight = 8,
};

typedef void (CCObject::*SEL_ScrollViewEvent)(CCObject* sender, ScrollViewEventType event);

}  // namespace ui
}  // namespace engine

#define scrollvieweventselector(_SELECTOR) static_cast<::engine::ui::SEL_ScrollViewEvent>(&_SELECTOR)

namespace engine {
namespace ui {

// The scroll view's content: a layout whose children measure percents against the visible
// view (its parent widget) rather than against the whole content.
class ScrollInnerContainer : public Layout {
public:
    static ScrollInnerContainer* create();
    const CCSize& getLayoutSize() override;
};

class ScrollView : public Layout, public UIScrollInterface {
public:
    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    static CCObject* createInstance();

    // The layout's init, then touch and clipping on (touch off on the content).
    bool init() override;
    void onEnter() override;
    // Glide, spring-back, then the finger time.
    void update(float dt) override;

    virtual void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertiaScrollEnabled; }
    // Never smaller than the view on either axis; keeps the top edge (and, where it applies,
    // the right edge) in place.
    void setInnerContainerSize(const CCSize& size);
    const CCSize& getInnerContainerSize() const;
    Layout* getInnerContainer() { return m_innerContainer; }
    // The listener's events go to (target->*selector)(this, event) while both are set.
    void setScrollViewEventListener(CCObject* target, SEL_ScrollViewEvent selector);

    // Moves the content by the offset within the limits (the bounce limits while bounce is
    // on); false when an edge stopped it.  Raises scrolling on every call.
    virtual bool scrollChildren(float offsetX, float offsetY);
    virtual void endRecordSlidAction();

    // Children and renderer nodes go to the content (null children are refused).
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    CCNode* getChildByTag(int tag) override;
    Widget* getChildByName(const char* name) override;
    CCArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void addNode(CCNode* node) override;
    void addNode(CCNode* node, int zOrder) override;
    void addNode(CCNode* node, int zOrder, int tag) override;
    CCNode* getNodeByTag(int tag) override;
    CCArray* getNodes() override;
    void removeNode(CCNode* node) override;
    void removeNodeByTag(int tag) override;
    void removeAllNodes() override;
    void setLayoutType(LayoutType type) override;
    LayoutType getLayoutType() const override;
    // Clears the view's own mark only: the content places the children.
    void doLayout() override;

    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // A descendant's phases stop here: interceptTouchEvent.
    void checkChildInfo(int phase, Widget* sender, const CCPoint& point) override;

    void handlePressLogic(const CCPoint& touchPoint) override;
    void handleMoveLogic(const CCPoint& touchPoint) override;
    void handleReleaseLogic(const CCPoint& touchPoint) override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    std::string getDescription() const override;

    // State for tests and the demo.
    bool isAutoScrolling() const { return m_autoScroll; }
    bool isBouncing() const { return m_bouncing; }
    float getSlidTime() const { return m_slidTime; }
    float getAutoScrollOriginalSpeed() const { return m_autoScrollOriginalSpeed; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void moveChildren(float offsetX, float offsetY);
    void startRecordSlidAction();
    void startAutoScrollChildren(const CCPoint& direction, float speed, float acceleration);
    void stopAutoScrollChildren();
    void autoScrollChildren(float dt);
    bool checkNeedBounce();
    void checkBounceBoundary();
    void startBounceChildren(float speed);
    void stopBounceChildren();
    void bounceChildren(float dt);
    bool bounceScrollChildren(float offsetX, float offsetY);
    void scrollEvent(ScrollViewEventType event);

    ScrollInnerContainer* m_innerContainer = nullptr;
    ScrollViewDirection m_direction = kScrollViewDirectionVertical;
    CCPoint m_touchBeganPoint;
    CCPoint m_touchMovedPoint;
    CCPoint m_touchEndedPoint;
    CCPoint m_touchMovingPoint;
    CCPoint m_autoScrollDir;
    float m_topBoundary = 0;
    float m_bottomBoundary = 0;
    float m_leftBoundary = 0;
    float m_rightBoundary = 0;
    float m_bounceTopBoundary = 0;
    float m_bounceBottomBoundary = 0;
    float m_bounceLeftBoundary = 0;
    float m_bounceRightBoundary = 0;
    bool m_autoScroll = false;
    float m_autoScrollAddUpTime = 0;
    float m_autoScrollOriginalSpeed = 0;
    float m_autoScrollAcceleration = -1000;
    bool m_bePressed = false;
    float m_slidTime = 0;
    CCPoint m_moveChildPoint;
    float m_childFocusCancelOffset = 5;
    bool m_leftBounceNeeded = false;
    bool m_topBounceNeeded = false;
    bool m_rightBounceNeeded = false;
    bool m_bottomBounceNeeded = false;
    bool m_bounceEnabled = false;
    bool m_bouncing = false;
    CCPoint m_bounceDir;
    float m_bounceOriginalSpeed = 0;
    bool m_inertiaScrollEnabled = true;
    CCObject* m_scrollViewEventListener = nullptr;
    SEL_ScrollViewEvent m_scrollViewEventSelector = nullptr;
};

}  // namespace ui
}  // namespace engine
