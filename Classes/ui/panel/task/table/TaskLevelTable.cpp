/*
 * Lays out the rows of one scene as a vertical list and turns taps into selection requests. The
 * table view calls back for the row count, sizes and cells, and these are read from the retained
 * DT_TaskLevel at that moment, so a row's fold state sets its height at the next layout. Setting
 * the data lays nothing out: refresh() has to follow. A tap only posts a notification with the
 * row's index; no row is changed here.
 */
#include "Classes/ui/panel/task/table/TaskLevelTable.h"

#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/task/TaskCell.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;
using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

// ---- The view ----

TaskLevelTableView* TaskLevelTableView::create(extension::CCTableViewDataSource* source, CCSize size) {
    auto* view = new TaskLevelTableView();
    view->initWithViewSize(size, nullptr);
    view->autorelease();
    view->setDataSource(source);
    // The source must be set before this step, because measuring the cells asks it for their
    // number and sizes.
    view->updateCellPositions();
    view->updateContentSize();
    return view;
}

TaskLevelTableView::~TaskLevelTableView() { CC_SAFE_RELEASE(m_lastTouch); }

void TaskLevelTableView::setLastTouch(CCTouch* touch) {
    if (touch == m_lastTouch) return;
    CC_SAFE_RETAIN(touch);
    CC_SAFE_RELEASE(m_lastTouch);
    m_lastTouch = touch;
}

void TaskLevelTableView::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    // Stored before the base handler runs, because that handler calls tableCellTouched(), which
    // reads the touch's location.
    setLastTouch(touch);
    CCTableView::ccTouchEnded(touch, event);
}

// ---- The list ----

void TaskLevelTable::logPastTheRows(unsigned int index) {
    // The flag is never reset, so a list logs its first bad index and stays silent for later ones.
    if (m_loggedPastRows) return;
    m_loggedPastRows = true;
    CCLog("stage: the list asked for row %u of %u; an empty row stands in", index, numberOfCellsInTableView(nullptr));
}

TaskLevelTable* TaskLevelTable::create() {
    auto* table = new TaskLevelTable();
    if (!table->init()) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TaskLevelTable::~TaskLevelTable() { CC_SAFE_RELEASE(m_levelData); }

bool TaskLevelTable::init() {
    if (!CCLayer::init()) return false;
    const float height = kViewHeight + SmartRes::getInstance()->positionOffsetY();
    TaskLevelTableView* view = TaskLevelTableView::create(this, CCSize(kViewWidth, height));
    view->setDirection(extension::kCCScrollViewDirectionVertical);
    view->setPosition(CCPoint(10, 0));
    view->setDelegate(this);
    view->setVerticalFillOrder(extension::kCCTableViewFillTopDown);
    addChild(view, 0, kViewTag);
    return true;
}

TaskLevelTableView* TaskLevelTable::getTableView() {
    return dynamic_cast<TaskLevelTableView*>(getChildByTag(kViewTag));
}

// Data changed in place needs only refresh(); passing the same object again returns at once.
void TaskLevelTable::setLevelData(DT_TaskLevel* data) {
    if (data == m_levelData) return;
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_levelData);
    m_levelData = data;
}

unsigned int TaskLevelTable::numberOfCellsInTableView(CCTableView*) {
    return m_levelData != nullptr ? m_levelData->rowCount() : 0;
}

CCSize TaskLevelTable::rowSize(unsigned int index) {
    DT_TaskLevelCell* row = m_levelData != nullptr ? m_levelData->rowAt(index) : nullptr;
    if (row == nullptr) {
        // The rows were replaced since the view counted them (a scene change inside a post).
        logPastTheRows(index);
        return CCSize(kRowWidth, kCollapsedHeight);
    }
    switch (row->getType()) {
        case kTaskRowStage:
        case kTaskRowExtra: return CCSize(kRowWidth, row->isOpen() ? kOpenHeight : kCollapsedHeight);
        case kTaskRowAward: return CCSize(kRowWidth, kCollapsedHeight);
        case kTaskRowNextScene: return CCSize(kRowWidth, kNextSceneHeight);
        // An unknown type that gets past the assertion is laid out as a folded row.
        default: CC_ASSERT(false, "false");
    }
    return CCSize(kRowWidth, kCollapsedHeight);
}

CCSize TaskLevelTable::tableCellSizeForIndex(CCTableView*, unsigned int index) { return rowSize(index); }

CCTableViewCell* TaskLevelTable::tableCellAtIndex(CCTableView* table, unsigned int index) {
    DT_TaskLevelCell* row = m_levelData != nullptr ? m_levelData->rowAt(index) : nullptr;
    if (row == nullptr) {
        logPastTheRows(index);
        return CCTableViewCell::create();
    }
    CCTableViewCell* cell = table->dequeueCell();
    // A recycled cell can lack content, since bare cells are handed out for missing rows; such a
    // cell is replaced by a new one.
    TaskCell* content = cell != nullptr ? dynamic_cast<TaskCell*>(cell->getChildByTag(kCellTag)) : nullptr;
    if (content == nullptr) {
        cell = CCTableViewCell::create();
        content = dynamic_cast<TaskCell*>(GameHelper::createNodeFromCCB("ccb/", "TaskCell", TaskCellLoader::loader(), nullptr));
        if (content == nullptr) {
            CCLog("stage: the list row cannot be read");
            return cell;
        }
        cell->addChild(content, 0, kCellTag);
    }
    content->setLevelCell(row);
    const CCSize outer = rowSize(index);
    const CCSize inner = content->getContentSize();
    // Aligns the content with the top right corner of the row, given a centred anchor: content 144
    // high in an open row of 602 gets y = 602 - 72 = 530.
    content->setPosition(CCPoint(outer.width - inner.width / 2, outer.height - inner.height / 2));
    return cell;
}

void TaskLevelTable::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    TaskLevelTableView* view = getTableView();
    CCTouch* touch = view != nullptr ? view->getLastTouch() : nullptr;
    auto* content = cell != nullptr ? dynamic_cast<TaskCell*>(cell->getChildByTag(kCellTag)) : nullptr;
    if (touch == nullptr || content == nullptr) return;
    const CCSize inner = content->getContentSize();
    const CCSize outer = rowSize(cell->getIdx());
    // The row's top part: the cell's own rectangle, not the details under it.
    const CCPoint corner = cell->convertToWorldSpace(CCPoint(outer.width - inner.width, outer.height - inner.height));
    const CCRect hit(corner.x, corner.y, inner.width, inner.height);
    if (!hit.containsPoint(touch->getLocation())) return;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UI_Task_LevelSelect", CCInteger::create(static_cast<int>(cell->getIdx())));
}

void TaskLevelTable::refresh() {
    TaskLevelTableView* view = getTableView();
    if (view == nullptr) return;
    view->reloadData();
    const unsigned int count = numberOfCellsInTableView(view);
    const unsigned int focus = m_levelData != nullptr ? m_levelData->getFocusIndex() : 0;
    float below = 0;
    for (unsigned int i = focus; i < count; ++i) below += rowSize(i).height;
    // The offset counts from the bottom, so the heights from the focused row down decide it. Six
    // folded rows in a 626-high view are 864 high, with a lowest offset of -238; focus 1 gives
    // below = 720 and y = -94, which puts that row's top at the view's top.
    float y = view->getViewSize().height - below;
    const CCPoint lowest = view->minContainerOffset();
    // Rows shorter than the view are held at its top edge. Otherwise y stops at 0, where the last
    // row meets the bottom edge: focus 4 of those six gives 626 - 288 = 338, cut to 0. A focus
    // past the rows ends there too.
    if (lowest.y > 0) {
        y = lowest.y;
    } else if (y > 0) {
        y = 0;
    }
    view->setContentOffset(CCPoint(0, y), false);
}

TaskCell* TaskLevelTable::cellForRow(unsigned int index) {
    TaskLevelTableView* view = getTableView();
    CCTableViewCell* cell = view != nullptr ? view->cellAtIndex(index) : nullptr;
    // A bare cell standing in for a missing row also gives null.
    return cell != nullptr ? dynamic_cast<TaskCell*>(cell->getChildByTag(kCellTag)) : nullptr;
}
