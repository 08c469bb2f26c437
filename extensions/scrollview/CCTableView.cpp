/*
 * Shows a row or column of cells in a scroll view, asking the data source only for those that meet
 * the view. Cell sizes become running edge positions; each scroll turns the view's edges into a
 * first and last index, recycles used cells outside that range and fills the gaps. Cells move
 * between the ordered used list, mirrored by m_pIndices, and the free list that dequeueCell
 * serves. Positions must be rebuilt before the content size, which reads their last entry. A
 * single touch that is not dragged becomes a cell tap.
 */
#include "extensions/scrollview/CCTableView.h"

#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"

namespace engine {
namespace extension {

CCTableView::CCTableView() = default;

// The arrays exist only once initWithViewSize has run, hence the null checks.
CCTableView::~CCTableView() {
    if (m_pCellsUsed != nullptr) m_pCellsUsed->release();
    if (m_pCellsFreed != nullptr) m_pCellsFreed->release();
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, engine::CCSize size) {
    return create(dataSource, size, nullptr);
}

// The data source goes in after initialisation and before the two updates, which ask it for the
// count and the sizes; it must be able to answer those from inside this call.
CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, engine::CCSize size, engine::CCNode* container) {
    auto* table = new CCTableView();
    table->initWithViewSize(size, container);
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

// May run again on the same table: the old lists are released and both start empty.
bool CCTableView::initWithViewSize(const engine::CCSize& size, engine::CCNode* container) {
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    if (m_pCellsUsed != nullptr) m_pCellsUsed->release();
    if (m_pCellsFreed != nullptr) m_pCellsFreed->release();
    m_pCellsUsed = new CCArrayForObjectSorting();
    m_pCellsFreed = new CCArrayForObjectSorting();
    m_pIndices.clear();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // The table listens to its own scroll view, which is how every offset change reaches
    // scrollViewDidScroll; the table's user is told through m_pTableViewDelegate instead.
    CCScrollView::setDelegate(this);
    return true;
}

// Zero without a data source, so code that has seen a non-zero count can use m_pDataSource
// unchecked.
unsigned int CCTableView::cellCount() {
    return m_pDataSource != nullptr ? m_pDataSource->numberOfCellsInTableView(this) : 0;
}

// Needs the lists made by initWithViewSize. The stored positions do not depend on the order, which
// is applied when they are read, so without used cells there is nothing to redo.
void CCTableView::setVerticalFillOrder(int order) {
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (m_pCellsUsed->count() > 0) reloadData();
}

void CCTableView::reloadData() {
    // No real direction equals this value, so updateContentSize below also puts the scroll offset
    // back to its start.
    m_eOldDirection = kCCScrollViewDirectionNone;
    engine::RefPtr<CCArrayForObjectSorting> used(m_pCellsUsed);
    for (unsigned int i = 0; i < used->count(); ++i) {
        auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(i));
        if (m_pTableViewDelegate != nullptr) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
        // Into the free list before leaving the container, so the cell keeps an owner throughout.
        m_pCellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }
    m_pIndices.clear();
    m_pCellsUsed->release();
    m_pCellsUsed = new CCArrayForObjectSorting();
    m_pTouchedCell = nullptr;

    updateCellPositions();
    updateContentSize();
    if (cellCount() > 0) scrollViewDidScroll(this);
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx) {
    // The set answers for indices not in use without the linear walk through the used cells.
    if (m_pIndices.count(idx) == 0) return nullptr;
    return static_cast<CCTableViewCell*>(m_pCellsUsed->findByObjectID(idx));
}

void CCTableView::updateCellAtIndex(unsigned int idx) {
    if (idx == CC_INVALID_INDEX) return;
    const unsigned int n = cellCount();
    if (n == 0 || idx > n - 1) return;
    // The old cell is freed before the data source is asked, so dequeueCell may hand that very
    // cell back for the same index.
    if (CCTableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    // No cell: this index stays empty until the next cell step asks again.
    CC_REFUSE_IF(cell == nullptr, "the table's data source gave no cell");
    // The free list may be the only owner of a cell handed back without dequeueCell.
    engine::RefPtr<CCTableViewCell> keep(cell);
    if (!canTakeIntoUse(cell)) return;
    positionCellForIndex(idx, cell);
    registerUsedCell(cell);
}

// Takes the cell that has been free longest. The retain comes before the removal because the list
// may hold the last reference; the autorelease then leaves the caller a cell it does not own.
CCTableViewCell* CCTableView::dequeueCell() {
    if (m_pCellsFreed->count() == 0) return nullptr;
    auto* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

engine::CCPoint CCTableView::rawOffsetFromIndex(unsigned int index) {
    const float position = index < m_vCellsPositions.size() ? m_vCellsPositions[index] : 0.0f;
    if (getDirection() == kCCScrollViewDirectionHorizontal) return engine::CCPoint(position, 0);
    return engine::CCPoint(0, position);
}

// Gives the cell's lower left corner in the container. With heights 40, 60, 50 the content is 150
// high; index 1 starts at 40, so top-down it lies at 150 - 40 - 60 = 50.
engine::CCPoint CCTableView::offsetFromIndex(unsigned int index) {
    engine::CCPoint offset = rawOffsetFromIndex(index);
    if (m_eVordering == kCCTableViewFillTopDown) {
        const engine::CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, index);
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search over the edges. For edges 0, 40, 100, 150 the value 70 gives 1, -20 gives 0 and
// 170 gives -1. Both ends of a cell count as inside, so a value on a shared edge goes to whichever
// cell is probed first.
int CCTableView::searchIndexForOffset(engine::CCPoint offset) {
    const unsigned int n = cellCount();
    // Also covers a count that has grown since the positions were built, where reading the edge
    // after the last cell would run past the vector.
    if (n == 0 || m_vCellsPositions.size() < static_cast<size_t>(n) + 1) return -1;
    const float value = getDirection() == kCCScrollViewDirectionHorizontal ? offset.x : offset.y;
    // Signed and wider than the index, since high drops to -1 when the value lies before the first
    // cell.
    long long low = 0, high = static_cast<long long>(n) - 1;
    while (high >= low) {
        const long long middle = low + (high - low) / 2;
        const float start = m_vCellsPositions[static_cast<size_t>(middle)];
        const float end = m_vCellsPositions[static_cast<size_t>(middle) + 1];
        if (value >= start && value <= end) return static_cast<int>(middle);
        if (value < start) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low <= 0 ? 0 : -1;
}

unsigned int CCTableView::indexFromOffset(engine::CCPoint offset) {
    const unsigned int n = cellCount();
    // Stored positions run from the first cell, container coordinates from the bottom: at height
    // 150, y = 80 becomes 70.
    if (m_eVordering == kCCTableViewFillTopDown) offset.y = getContainer()->getContentSize().height - offset.y;
    const int index = searchIndexForOffset(offset);
    if (index < 0) return CC_INVALID_INDEX;
    if (n == 0 || static_cast<unsigned int>(index) > n - 1) return CC_INVALID_INDEX;
    return static_cast<unsigned int>(index);
}

// Stores n + 1 edges, the last being the total length: heights 40, 60, 50 give 0, 40, 100, 150.
// Entry i + 1 is thus the end of cell i, also for the last cell.
void CCTableView::updateCellPositions() {
    const unsigned int n = cellCount();
    m_vCellsPositions.assign(static_cast<size_t>(n) + 1, 0.0f);
    if (n == 0) return;
    float total = 0;
    for (unsigned int i = 0; i < n; ++i) {
        m_vCellsPositions[i] = total;
        const engine::CCSize size = m_pDataSource->tableCellSizeForIndex(this, i);
        total += getDirection() == kCCScrollViewDirectionHorizontal ? size.width : size.height;
    }
    m_vCellsPositions[n] = total;
}

void CCTableView::updateContentSize() {
    engine::CCSize size = engine::CCSizeZero;
    const unsigned int n = cellCount();
    if (n > 0 && m_vCellsPositions.size() > n) {
        const float total = m_vCellsPositions[n];
        if (getDirection() == kCCScrollViewDirectionHorizontal) {
            size = engine::CCSize(total, m_tViewSize.height);
        } else {
            size = engine::CCSize(m_tViewSize.width, total);
        }
    }
    setContentSize(size);
    // Only a changed direction resets the offset; otherwise the table keeps its scroll position
    // when its content is resized.
    if (m_eOldDirection != getDirection()) {
        if (getDirection() == kCCScrollViewDirectionHorizontal) {
            setContentOffset(engine::CCPoint(0, 0));
        } else {
            setContentOffset(engine::CCPoint(0, minContainerOffset().y));
        }
        m_eOldDirection = getDirection();
    }
}

void CCTableView::scrollViewDidScroll(CCScrollView*) {
    const unsigned int n = cellCount();
    if (n == 0) return;
    if (m_pTableViewDelegate != nullptr) m_pTableViewDelegate->scrollViewDidScroll(this);

    const engine::CCPoint contentOffset = getContentOffset();
    // The container moves opposite to the view, so the negated offset is the view's lower left
    // corner over the content.
    engine::CCPoint offset(-contentOffset.x, -contentOffset.y);
    const float viewHeight = m_tViewSize.height / getContainer()->getScaleY();
    const float viewWidth = m_tViewSize.width / getContainer()->getScaleX();

    // Top-down, the first visible cell is at the view's upper edge. With content 150, view 100,
    // scale 1 and offset -50, the upper edge 150 flips to 0 and gives start 0; the lower edge 50
    // flips to 100 and gives end 1.
    if (m_eVordering == kCCTableViewFillTopDown) offset.y += viewHeight;
    unsigned int start = indexFromOffset(offset);
    // The search fails past the last cell, as in a bounce, so the last index stands in; before the
    // first cell it already gives 0.
    if (start == CC_INVALID_INDEX) start = n - 1;

    if (m_eVordering == kCCTableViewFillTopDown) {
        offset.y -= viewHeight;
    } else {
        offset.y += viewHeight;
    }
    offset.x += viewWidth;
    unsigned int end = indexFromOffset(offset);
    if (end == CC_INVALID_INDEX) end = n - 1;

    // The used list is sorted by index, so cells out of range sit at its two ends and each loop
    // can stop at the first one that stays.
    while (m_pCellsUsed->count() > 0) {
        auto* first = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (first->getIdx() >= start) break;
        moveCellOutOfSight(first);
    }
    while (m_pCellsUsed->count() > 0) {
        auto* last = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        const unsigned int idx = last->getIdx();
        // Cells left over above n - 1 (the count shrank without a reload) stay.
        if (idx > n - 1 || idx <= end) break;
        moveCellOutOfSight(last);
    }
    for (unsigned int i = start; i <= end && i < n; ++i) {
        // Cells already in use are left alone, so a small scroll asks the data source only for
        // newly exposed indices.
        if (m_pIndices.count(i) == 0) updateCellAtIndex(i);
    }
}

void CCTableView::scrollViewDidZoom(CCScrollView*) {}

// Must run before registerUsedCell, which files the cell under the index set here. The anchor is
// the corner that offsetFromIndex computes.
void CCTableView::positionCellForIndex(unsigned int index, CCTableViewCell* cell) {
    cell->setAnchorPoint(engine::CCPoint(0, 0));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

bool CCTableView::canTakeIntoUse(CCTableViewCell* cell) {
    // A cell can be in use once, and only in this table's container.
    CC_REFUSE_IF_RET(m_pCellsUsed->containsObject(cell), "the table's data source gave a cell already in use",
                     false);
    CC_REFUSE_IF_RET(cell->getParent() != nullptr && cell->getParent() != getContainer(),
                     "the table's data source gave a cell that belongs elsewhere", false);
    return true;
}

void CCTableView::registerUsedCell(CCTableViewCell* cell) {
    // A free cell handed back without dequeueCell leaves the free list.
    m_pCellsFreed->removeObject(cell);
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    m_pCellsUsed->insertByObjectID(cell);
    m_pIndices.insert(cell->getIdx());
}

// The delegate hears first, while the cell still has its index and its parent. Both removals look
// it up by that index, so it must not change before they are done.
void CCTableView::moveCellOutOfSight(CCTableViewCell* cell) {
    if (m_pTableViewDelegate != nullptr) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    engine::RefPtr<CCTableViewCell> keep(cell);
    m_pCellsFreed->addObject(cell);
    m_pCellsUsed->removeByObjectID(cell);
    m_pIndices.erase(cell->getIdx());
    cell->reset();
    if (cell == m_pTouchedCell) m_pTouchedCell = nullptr;
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void CCTableView::forgetTouchedCell(bool unhighlight) {
    if (m_pTouchedCell == nullptr) return;
    if (unhighlight && m_pTableViewDelegate != nullptr) {
        m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
}

bool CCTableView::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) {
    if (!isVisible()) return false;
    const bool claimed = CCScrollView::ccTouchBegan(touch, event);
    // Read after the base class has handled the touch. A second finger means a pinch or drag, so
    // the pending tap is dropped.
    if (m_pTouches->count() == 1) {
        const engine::CCPoint point = getContainer()->convertTouchToNodeSpace(touch);
        const unsigned int index = indexFromOffset(point);
        m_pTouchedCell = index == CC_INVALID_INDEX ? nullptr : cellAtIndex(index);
        if (m_pTouchedCell != nullptr && m_pTableViewDelegate != nullptr) {
            m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
        }
    } else {
        forgetTouchedCell(true);
    }
    return claimed;
}

void CCTableView::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) {
    CCScrollView::ccTouchMoved(touch, event);
    // The base class has just updated the moved flag; once it is set, the cell is forgotten and
    // lifting the finger reports no tap.
    if (m_pTouchedCell != nullptr && isTouchMoved()) forgetTouchedCell(true);
}

void CCTableView::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) {
    if (!isVisible()) {
        // Hidden mid-touch: let go of the touch and the cell, and nothing else.
        m_pTouchedCell = nullptr;
        CCScrollView::ccTouchEnded(touch, event);
        return;
    }
    if (m_pTouchedCell != nullptr) {
        // A local copy, because a callback that reloads the table clears m_pTouchedCell between
        // the two delegate calls.
        CCTableViewCell* cell = m_pTouchedCell;
        engine::CCRect box = boundingBox();
        // The box is in the parent's space while the touch location is compared in world space, so
        // the origin is converted. Lifting outside the view ends the highlight without a tap.
        if (m_pParent != nullptr) box.origin = m_pParent->convertToWorldSpace(box.origin);
        if (m_pTableViewDelegate != nullptr) {
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            if (box.containsPoint(touch->getLocation())) m_pTableViewDelegate->tableCellTouched(this, cell);
        }
        m_pTouchedCell = nullptr;
    }
    CCScrollView::ccTouchEnded(touch, event);
}

void CCTableView::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) {
    CCScrollView::ccTouchCancelled(touch, event);
    forgetTouchedCell(true);
}

}  // namespace extension
}  // namespace engine
