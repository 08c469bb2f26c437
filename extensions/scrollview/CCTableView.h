#pragma once
// A scroll view that shows a list of cells supplied on demand by a data source.  Only the
// cells that meet the view exist as nodes; a cell that scrolls out is detached and kept in a
// free list, from which the data source takes cells back (dequeueCell).  Taps, highlight
// changes and recycling go to a table delegate.  The table is its own scroll delegate: its
// cell step runs on every scroll notification.
//
// Invariant: a cell is in use exactly when it is in the in-use array, its index is in the
// index set and it is a child of the container; a free cell is in the free array only,
// detached, with the invalid index.
#include <set>
#include <vector>

#include "extensions/scrollview/CCScrollView.h"
#include "extensions/scrollview/CCSorting.h"
#include "extensions/scrollview/CCTableViewCell.h"

namespace engine {
namespace extension {

class CCTableView;

enum CCTableViewVerticalFillOrder { kCCTableViewFillTopDown = 0, kCCTableViewFillBottomUp = 1 };

class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() = default;
    // By default cellSizeForTable.
    virtual engine::CCSize tableCellSizeForIndex(CCTableView* table, unsigned int index) {
        (void)index;
        return cellSizeForTable(table);
    }
    // By default zero.
    virtual engine::CCSize cellSizeForTable(CCTableView*) { return engine::CCSizeZero; }
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int index) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView*, CCTableViewCell*) {}
    virtual void tableCellUnhighlight(CCTableView*, CCTableViewCell*) {}
    virtual void tableCellWillRecycle(CCTableView*, CCTableViewCell*) {}
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    CCTableView();
    ~CCTableView() override;

    // A vertical, bottom-up table filled for its view; works without a GL context.
    static CCTableView* create(CCTableViewDataSource* dataSource, engine::CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, engine::CCSize size, engine::CCNode* container);

    bool initWithViewSize(const engine::CCSize& size, engine::CCNode* container) override;

    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
    void setDelegate(CCTableViewDelegate* delegate) { m_pTableViewDelegate = delegate; }

    // A change reloads when cells are in use; otherwise it is only stored.
    void setVerticalFillOrder(int order);
    int getVerticalFillOrder() const { return m_eVordering; }

    // Every cell in use back to the free list, then the start of the list rebuilt.
    void reloadData();
    // The cell in use with that index, or null.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // Asks the data source for cell `idx` again (indices outside 0..n-1 are ignored).
    void updateCellAtIndex(unsigned int idx);
    // The oldest free cell (autoreleased), or null.
    CCTableViewCell* dequeueCell();

    engine::CCPoint offsetFromIndex(unsigned int index);
    // The cell at a container point; 0 before the first cell, CC_INVALID_INDEX past the last.
    unsigned int indexFromOffset(engine::CCPoint offset);
    void updateCellPositions();
    void updateContentSize();

    // The cell step.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Inspection.
    engine::CCArray* getCellsUsed() { return m_pCellsUsed; }
    engine::CCArray* getCellsFreed() { return m_pCellsFreed; }
    const std::set<unsigned int>& getIndices() const { return m_pIndices; }
    CCTableViewCell* getTouchedCell() { return m_pTouchedCell; }

protected:
    unsigned int cellCount();
    int searchIndexForOffset(engine::CCPoint offset);
    engine::CCPoint rawOffsetFromIndex(unsigned int index);
    void moveCellOutOfSight(CCTableViewCell* cell);
    void positionCellForIndex(unsigned int index, CCTableViewCell* cell);
    // False (refused) for a cell already in use or held by another parent.
    bool canTakeIntoUse(CCTableViewCell* cell);
    void registerUsedCell(CCTableViewCell* cell);
    void forgetTouchedCell(bool unhighlight);

    CCTableViewCell* m_pTouchedCell = nullptr;
    int m_eVordering = kCCTableViewFillBottomUp;
    std::set<unsigned int> m_pIndices;
    std::vector<float> m_vCellsPositions;
    CCArrayForObjectSorting* m_pCellsUsed = nullptr;
    CCArrayForObjectSorting* m_pCellsFreed = nullptr;
    CCTableViewDataSource* m_pDataSource = nullptr;
    CCTableViewDelegate* m_pTableViewDelegate = nullptr;
    int m_eOldDirection = kCCScrollViewDirectionNone;
};

}  // namespace extension
}  // namespace engine
