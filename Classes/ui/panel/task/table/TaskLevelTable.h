#pragma once
// The list of the stage screen: the rows of the scene on show (stages, award, extra stage,
// next scene), one stage list cell (TaskCell) each, collapsed or unfolded to show a stage's
// details.  A tap on a row's top part asks to select that row ("UI_Task_LevelSelect"); a tap on
// the unfolded details does not.  After every refresh the list scrolls so that the focused row
// stands at the top, unless the rows from it on are shorter than the view.
#include "engine/layers/CCLayer.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCTableView.h"

class DT_TaskLevel;
class TaskCell;

// The list's table view, which remembers the last touch that ended on it, so the list can
// tell where inside a row a tap landed.
class TaskLevelTableView : public engine::extension::CCTableView {
public:
    static TaskLevelTableView* create(engine::extension::CCTableViewDataSource* source, engine::CCSize size);
    ~TaskLevelTableView() override;

    virtual engine::CCTouch* getLastTouch() { return m_lastTouch; }
    // Retains the touch and releases the one held before.
    virtual void setLastTouch(engine::CCTouch* touch);

    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    engine::CCTouch* m_lastTouch = nullptr;  // retained
};

class TaskLevelTable : public engine::CCLayer,
                       public engine::extension::CCTableViewDataSource,
                       public engine::extension::CCTableViewDelegate {
public:
    static constexpr int kViewTag = 251;
    static constexpr int kCellTag = 250;
    // Row sizes: collapsed, unfolded (stage and extra stage rows) and the next-scene row.
    static constexpr float kRowWidth = 620;
    static constexpr float kCollapsedHeight = 144;
    static constexpr float kOpenHeight = 602;
    static constexpr float kNextSceneHeight = 100;
    // The view on the design height (the screen's extra height adds to it).
    static constexpr float kViewWidth = 640;
    static constexpr float kViewHeight = 626;

    static TaskLevelTable* create();
    ~TaskLevelTable() override;
    bool init() override;

    virtual DT_TaskLevel* getLevelData() { return m_levelData; }
    virtual void setLevelData(DT_TaskLevel* data);

    // Reloads the rows and brings the focused row to the top.
    void refresh();

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView* table, engine::extension::CCTableViewCell* cell) override;
    engine::CCSize tableCellSizeForIndex(engine::extension::CCTableView* table, unsigned int index) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    TaskLevelTableView* getTableView();
    // The stage list cell the view shows for row `index`, or null when the row is not on show.
    TaskCell* cellForRow(unsigned int index);

private:
    TaskLevelTable() = default;
    // The row size by the row at `index`: collapsed for an index past the rows.
    engine::CCSize rowSize(unsigned int index);
    // One line per list.
    void logPastTheRows(unsigned int index);

    DT_TaskLevel* m_levelData = nullptr;  // retained
    bool m_loggedPastRows = false;
};
