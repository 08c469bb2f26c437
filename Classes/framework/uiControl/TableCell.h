#pragma once
// The base of every list cell.  Once in the scene a cell is a targeted touch delegate at
// touchprio::kCell that never swallows, so every cell of a list sees each touch begin and the
// list still scrolls.  A button of a cell asks isClickValid first and ignores the press when
// it answers true: the list moved 10 points or more since the touch began, or the touch lies
// outside the list's visible area.
//
// TableCellInPanel is the reference to the panel that shows the list, so a cell (or a sub-info
// pop-up of a list entry) can call the panel back.
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/scrollview/CCScrollView.h"

class CCPanel;

class TableCellInPanel {
public:
    virtual void setPanel(CCPanel* panel) { m_pPanel = panel; }
    CCPanel* getPanel() const { return m_pPanel; }

protected:
    ~TableCellInPanel() = default;

    CCPanel* m_pPanel = nullptr;  // not retained
};

class TableCell : public engine::CCLayer,
                  public TableCellInPanel,
                  public engine::CCBMemberVariableAssigner,
                  public engine::CCBSelectorResolver,
                  public engine::CCNodeLoaderListener {
public:
    static TableCell* create();
    TableCell();

    virtual int getCellIndex() { return m_nCellIndex; }
    virtual void setCellIndex(int index) { m_nCellIndex = index; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    // "select" of this cell resolves to select; anything else to nothing.
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    virtual void checkClick() {}
    virtual void setCellState(void*) {}
    // Shows the record; the base only logs.
    virtual void updateCell(engine::CCObject* record);
    virtual void setCellExtra(int) {}
    // The host's touch priority, passed when it builds the cell.
    virtual void setCellExtra2(int) {}
    // The host's tap hook.
    virtual void setCellExtra3() {}

    // Answers true without CCLayer's init: the scene file sets the content size.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // The menu callback behind "select"; nothing.
    void select(engine::CCObject* sender);
    void setScrollView(engine::extension::CCScrollView* view) { m_pScrollView = view; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }

    // True when the list moved 10 points or more (truncated) in either axis since the touch
    // began or the last call; each call measures from the previous one.  False without a list.
    bool isScrollTap();
    // Whether the touch lies in the list's visible area, edges included (logged).  False
    // without a list, without a line.
    bool isInRect();
    // True when the press is to be ignored: a drag, or a touch outside the list.
    bool isClickValid();

protected:
    int m_nCellIndex = 0;
    engine::CCPoint m_scrollStart;
    engine::CCPoint m_scrollCurrent;
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // not retained
    engine::CCPoint m_touchPoint;
    // The registration's priority is CCLayer's, touchprio::kCell from construction.
};
