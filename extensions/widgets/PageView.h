#pragma once
// A clipping container that shows one page at a time out of a horizontal row of pages (each
// a container as large as the view).  A drag moves the whole row, limited at the first and the
// last page; on release the view turns to the neighbouring page when the current one was
// dragged at least half the view width, and otherwise glides back, in 0.2 s.  A touch of a
// widget on a page that travels more than 5 points sideways drags the pages and the widget
// loses its pressed look.  The page view never lays its pages out itself.
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/UIScrollInterface.h"

namespace engine {
namespace ui {

enum PageViewTouchDir : int {
    kPageViewTouchLeft = 0,
    kPageViewTouchRight = 1,
};

enum PageViewEventType : int {
    kPageViewEventTurning = 0,
};

typedef void (CCObject::*SEL_PageViewEvent)(CCObject* sender, PageViewEventType event);

}  // namespace ui
}  // namespace engine

#define pagevieweventselector(_SELECTOR) static_cast<::engine::ui::SEL_PageViewEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class PageView : public Layout, public UIScrollInterface {
public:
    PageView();
    ~PageView() override;
    static PageView* create();
    static CCObject* createInstance();

    // The layout's init, then clipping and touch on.
    bool init() override;
    void onEnter() override;
    // Advances a page turn.
    void update(float dt) override;

    // Appends a container page (others, and a page already present, are ignored), sized to
    // the view and placed after the last one.
    void addPage(Layout* page);
    CCArray* getPages() { return m_pages; }
    int getCurPageIndex() const { return m_curPageIdx; }
    // Starts a 0.2 s turn to page `index` (ignored outside the row).
    void scrollToPage(int index);
    bool isAutoScrolling() const { return m_isAutoScrolling; }
    // The listener's events go to (target->*selector)(this, event) while both are set.
    void setPageViewEventListener(CCObject* target, SEL_PageViewEvent selector);

    // Moves every page by the offset, limited at the row's ends by the last drag direction;
    // false when a limit stopped it.
    virtual bool scrollPages(float offset);

    // Removals keep the boundary pages and the current index inside the row.
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The page view places its pages itself: no layout type, no layout pass.
    void setLayoutType(LayoutType) override {}
    LayoutType getLayoutType() const override { return kLayoutAbsolute; }
    void doLayout() override { m_doLayoutDirty = false; }

    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void checkChildInfo(int phase, Widget* sender, const CCPoint& point) override;

    void handlePressLogic(const CCPoint& touchPoint) override;
    void handleMoveLogic(const CCPoint& touchPoint) override;
    void handleReleaseLogic(const CCPoint& touchPoint) override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

private:
    float getPositionXByIndex(int index) const;
    void updateBoundaryPages();
    void updateChildrenSize();
    void updateChildrenPosition();
    void movePages(float offset);
    void pageTurningEvent();

    int m_curPageIdx = 0;
    CCArray* m_pages = nullptr;
    PageViewTouchDir m_touchMoveDir = kPageViewTouchLeft;
    float m_touchMoveStartLocation = 0;
    CCPoint m_movePagePoint;
    Widget* m_leftChild = nullptr;
    Widget* m_rightChild = nullptr;
    float m_leftBoundary = 0;
    float m_rightBoundary = 0;
    bool m_isAutoScrolling = false;
    float m_autoScrollDistance = 0;
    float m_autoScrollSpeed = 0;
    int m_autoScrollDir = 0;
    float m_childFocusCancelOffset = 5;
    CCObject* m_pageViewEventListener = nullptr;
    SEL_PageViewEvent m_pageViewEventSelector = nullptr;
};

}  // namespace ui
}  // namespace engine
