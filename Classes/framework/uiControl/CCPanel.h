#pragma once
// The base of every full-screen panel the hub shows by PanelType: the screen layout of
// AutoLayer, a header (ListHeadLayer, hidden until the panel configures it), the panel's
// identity and hand-over values, empty message-box answers, a targeted touch registration at
// the priority the derived panel chooses (claiming touches only when it says so), the tap
// test of its list, and a ready-made return button above the bottom menu.
//
// PanelCell is a panel for a page inside another panel: it lays its layout nodes out against
// its own height and never swallows.
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/AutoLayer.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/scrollview/CCScrollView.h"

#include <cstddef>

namespace engine {
class CCString;
}
namespace extool {
class CCScrollView;
}
class ListHeadLayer;

class CCPanel : public AutoLayer, public MessageBoxCallBack {
public:
    ~CCPanel() override;

    virtual int getPanelType() { return m_nPanelType; }
    virtual void setPanelType(int type) { m_nPanelType = type; }
    virtual int getPanelMode() { return m_nPanelMode; }
    virtual void setPanelMode(int mode) { m_nPanelMode = mode; }
    virtual int getMsgType() { return m_nMsgType; }
    virtual void setMsgType(int type) { m_nMsgType = type; }
    virtual int getPageType() { return m_nPageType; }
    virtual void setPageType(int type) { m_nPageType = type; }
    // A sub-info pop-up of the panel: the pressed button's tag (0-2) and its record.
    virtual void subInfoCallBack(int, void*) {}
    // A list cell of the panel: a code of the action and the cell's record.
    virtual void cellCallBack(int, void*) {}
    virtual void refreshData(void*) {}
    virtual void setTouchIndex(int index, int subIndex);
    virtual void updateDiziInfo(int) {}
    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}
    // The panel's list and its visible rectangle (in touch coordinates).
    virtual void setScrollView(engine::extension::CCScrollView* view, engine::CCRect rect);
    // A page of a paged hub: the hub's page view (the game's own paging view) and the page's
    // rectangle.  The page's presses then ignore a swipe that turned the view.
    void setScrollView(extool::CCScrollView* pageView, engine::CCRect rect);
    // No view to watch, only the rectangle.
    void setScrollView(std::nullptr_t, engine::CCRect rect);
    // True when a press is to be ignored: the list was dragged, or the touch is outside it.
    virtual bool isTouchForPanel();
    // True when the list (or the page view) moved 10 points or more (truncated) since the touch
    // began or the last call; false without either.
    virtual bool isScrollTap();
    // Whether the scroll rectangle holds the touch point (edges included; logged).
    virtual bool isInRect();
    // The header's sort callback: logs the order.
    virtual void sortCallBack(engine::CCObject* sender, engine::CCString* order);
    // The return button's callback.
    virtual void callBackReturn(engine::CCObject*) {}

    // Priority 0, claims nothing, touch on, the header made when there is none.  Neither
    // AutoLayer's nor CCLayer's init runs: the scene file gives the content size.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Logs the touch with the panel type's name and answers the claims flag.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void keyBackClicked() override { engine::CCLayer::keyBackClicked(); }
    void keyMenuClicked() override { engine::CCLayer::keyMenuClicked(); }

    // Reads "ccb/ListHeadLayer" and adds it at (0, H - T - 487), z-order 10, as the list head;
    // a file that cannot be read (or whose root is no ListHeadLayer) leaves it null and logs
    // "CCPanel: no list head (%s)".
    void createListHead();
    ListHeadLayer* getListHead() const { return m_pListHead; }
    // The return button with the label image of that frame, above the bottom menu.
    void addReturnButton(const char* labelFrame);

    int getTouchIndex() const { return m_nTouchIndex; }
    int getTouchSubIndex() const { return m_nTouchSubIndex; }
    bool getClaimsTouches() const { return m_bClaimsTouches; }
    void setClaimsTouches(bool claims) { m_bClaimsTouches = claims; }
    int getPanelTouchPriority() const { return m_nPanelTouchPriority; }
    void setPanelTouchPriority(int priority) { m_nPanelTouchPriority = priority; }
    void setTouchPoint(const engine::CCPoint& point) { m_touchPoint = point; }
    void setScrollStart(const engine::CCPoint& offset) { m_scrollStart = offset; }
    // A touch began at `point`: it and the watched view's offset (when there is one) are what
    // isTouchForPanel compares against.
    void beginTouchAt(const engine::CCPoint& point);
    // The view the tap rule watches: the list's, else the page view's; null for neither.
    engine::CCNode* getWatchedView() const;

protected:
    // The name of a panel type for the touch logs; "unknown" outside the table.
    static const char* panelTypeName(int type);

    int m_nPanelType = 0;
    int m_nPanelMode = 0;
    int m_nMsgType = 0;
    int m_nPageType = 0;
    int m_nTouchIndex = -1;
    int m_nTouchSubIndex = 0;
    bool m_bClaimsTouches = false;
    int m_nPanelTouchPriority = 0;
    engine::CCPoint m_scrollStart;
    engine::CCPoint m_scrollCurrent;
    engine::CCRect m_scrollRect;
    engine::CCPoint m_touchPoint;
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // not retained
    extool::CCScrollView* m_pPageView = nullptr;               // not retained: the page's host
    ListHeadLayer* m_pListHead = nullptr;                      // not retained: a child
};

class PanelCell : public CCPanel {
public:
    ~PanelCell() override = default;
    void onEnter() override;
    void onExit() override;
};
