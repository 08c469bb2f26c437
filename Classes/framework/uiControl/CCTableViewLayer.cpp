/*
 * Hosts a scrolling table and serves as its data source and delegate. reloadTable stores the
 * records and builds a new table, which then asks back through numberOfCellsInTableView and
 * tableCellAtIndex. Each table cell wraps one list cell, found again by kListCellTag, and fill()
 * passes it the record. The scroll position survives a rebuild through saveOffset and
 * restoreOffset, which bracket the replacement of the table.
 */
#include "Classes/framework/uiControl/CCTableViewLayer.h"

#include <cstdint>
#include <new>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"

using namespace engine;
using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

namespace {

// The one kind whose cells take a record update even without a record.
constexpr int kAlwaysUpdatedKind = 16;

}  // namespace

CCTableViewLayer* CCTableViewLayer::create() {
    auto* host = new (std::nothrow) CCTableViewLayer();
    if (host == nullptr) return nullptr;
    if (!host->init()) {
        delete host;
        return nullptr;
    }
    host->autorelease();
    return host;
}

CCTableViewLayer::~CCTableViewLayer() {
    CCLog("CCTableViewLayer进入析构");
}

bool CCTableViewLayer::init() {
    if (!CCLayer::init()) return false;
    // Nothing has been saved yet, so the first restoreOffset must not apply an offset.
    m_bOffsetMemory = false;
    m_nTouchPriority = 0;
    return true;
}

// A kind without a row in the table of kinds counts as not linked to a panel.
bool CCTableViewLayer::isPanelCellKind(int kind) {
    const cellkinds::Row* row = cellkinds::row(kind);
    return row != nullptr && row->panelLink;
}

// Only stores the values, so it has to run before reloadTable, which builds the table from them.
// The kind given there replaces this one.
void CCTableViewLayer::setTableInfo(const CCSize& viewSize, const CCPoint& position, const CCSize& cellSize,
                                    int kind) {
    m_tableSize = viewSize;
    m_tablePosition = position;
    m_cellSize = cellSize;
    m_nCellKind = kind;
}

void CCTableViewLayer::reloadTable(CCArray* data, int kind, bool keepOffset) {
    // Has to come first, while the old table still exists to be asked.
    saveOffset();
    m_nCellKind = kind;
    m_pDataArray = data;
    setCellCount(data != nullptr ? static_cast<int>(data->count()) : 0);
    if (m_pTableView != nullptr) {
        m_pTableView->removeFromParentAndCleanup(true);
        m_pTableView = nullptr;
    }
    // The table may ask for cells while it is made and configured, before it is placed.
    m_pTableView = CCTableView::create(this, m_tableSize);
    m_pTableView->setTouchPriority(m_nTouchPriority);
    m_pTableView->setDirection(extension::kCCScrollViewDirectionVertical);
    m_pTableView->setDelegate(this);
    m_pTableView->setTag(kTableTag);
    m_pTableView->setVerticalFillOrder(extension::kCCTableViewFillTopDown);
    m_pTableView->setPosition(CCPoint(m_tablePosition.x, m_tablePosition.y + kTableLift));
    addChild(m_pTableView, 0);
    if (keepOffset) restoreOffset();
}

// The minimum is kept with the offset because restoreOffset compares the two minimums to learn
// whether the list grew or shrank.
void CCTableViewLayer::saveOffset() {
    if (!m_bOffsetMemory || m_pTableView == nullptr) return;
    m_savedOffset = m_pTableView->getContentOffset();
    m_savedMinOffset = m_pTableView->minContainerOffset();
}

// Only y is adjusted. For a shorter list, with the minimum going from -500 to -200, a saved -400
// becomes -200. For a longer one, from -200 to -500, a saved -100 becomes -500. With equal
// minimums the offset is kept as it was.
void CCTableViewLayer::restoreOffset() {
    if (m_bOffsetMemory) {
        const CCPoint newMin = m_pTableView->minContainerOffset();
        CCPoint offset = m_savedOffset;
        if (m_savedMinOffset.y < newMin.y) {
            // Shorter: a place below the new minimum comes up to it.
            if (offset.y < newMin.y) offset.y = newMin.y;
        } else if (m_savedMinOffset.y > newMin.y) {
            // Longer: back to the first cells.
            if (offset.y > newMin.y) offset.y = newMin.y;
        }
        m_pTableView->setContentOffset(offset, false);
    }
    // Set even when nothing was restored: the first call with keepOffset only switches the memory
    // on, and later reloads save and restore.
    m_bOffsetMemory = true;
}

void CCTableViewLayer::scrollToEdge(bool toEnd) {
    if (m_pTableView == nullptr) return;
    // The table fills from the top down, so its first cells show at the minimum offset and its
    // last at the maximum.
    m_pTableView->setContentOffset(toEnd ? m_pTableView->maxContainerOffset() : m_pTableView->minContainerOffset(),
                                   false);
}

void CCTableViewLayer::scrollToCell(int index) {
    if (m_pDataArray == nullptr || m_pTableView == nullptr) return;
    const CCPoint min = m_pTableView->minContainerOffset();
    const CCPoint max = m_pTableView->maxContainerOffset();
    // Compared as unsigned numbers, as the screens rely on: 2 <= index <= count + 1 shows the
    // cell as the third row, 0 and 1 (and anything larger) stay as they are.
    int64_t row = index;
    // With 10 records, index 5 gives 3 <= 9 and row 3; index 1 wraps round to a huge number, fails
    // the test and stays 1.
    if (static_cast<uint32_t>(index) - 2u <= m_pDataArray->count() - 1u) row -= 2;
    // Row 0 sits at the minimum and each row adds one cell height: a minimum of -600, row 3 and
    // height 100 give -300.
    float y = static_cast<float>(min.y + static_cast<double>(row) * m_cellSize.height);
    if (y > max.y) y = max.y;
    m_pTableView->setContentOffset(CCPoint(m_pTableView->getContentOffset().x, y), false);
}

// The caller's point is changed too, so it can read back the y that was applied; x passes through
// untouched. The lower limit is tested last and wins if the limits cross.
void CCTableViewLayer::setOffsetClamped(CCPoint& offset) {
    if (m_pTableView == nullptr) {
        if (ToolkitRegistry::firstTime("host clamp")) CCLog("CCTableViewLayer: no table to scroll yet");
        return;
    }
    const CCPoint min = m_pTableView->minContainerOffset();
    const CCPoint max = m_pTableView->maxContainerOffset();
    if (offset.y > max.y) offset.y = max.y;
    if (offset.y < min.y) offset.y = min.y;
    m_pTableView->setContentOffset(offset, false);
}

CCPoint CCTableViewLayer::getContentOffset() {
    if (m_pTableView == nullptr) {
        if (ToolkitRegistry::firstTime("host offset")) CCLog("CCTableViewLayer: no table, offset (0, 0)");
        return CCPoint(0, 0);
    }
    return m_pTableView->getContentOffset();
}

// Remembered for tables built later as well. List cells already built keep the priority they got
// in fill().
void CCTableViewLayer::setTouchPriority(int priority) {
    if (m_pTableView != nullptr) m_pTableView->setTouchPriority(priority);
    m_nTouchPriority = priority;
}

void CCTableViewLayer::setTouchEnabled(bool enabled) {
    // The host itself never registers for touches: only its table does.
    if (m_pTableView != nullptr) m_pTableView->setTouchEnabled(enabled);
}

void CCTableViewLayer::onEnter() {
    // Each entry switches the table's touches on again, so an earlier setTouchEnabled(false) does
    // not last across leaving and re-entering the scene.
    setTouchEnabled(true);
    CCLayer::onEnter();
}

void CCTableViewLayer::onExit() {
    CCLayer::onExit();
}

CCSize CCTableViewLayer::cellSizeForTable(CCTableView*) {
    return m_cellSize;
}

unsigned int CCTableViewLayer::numberOfCellsInTableView(CCTableView*) {
    // A negative count would turn into a huge unsigned number, so it is reported as 0.
    return m_nCellCount > 0 ? static_cast<unsigned int>(m_nCellCount) : 0u;
}

// Tells whether the cell should be updated at all. An index past the data gives a null record, and
// only the always updated kind still answers true, so its updateCell must accept null.
bool CCTableViewLayer::recordFor(unsigned int index, CCObject** record) const {
    *record = nullptr;
    const unsigned int count = m_pDataArray != nullptr ? m_pDataArray->count() : 0u;
    if (index < count) {
        *record = m_pDataArray->objectAtIndex(index);
        return true;
    }
    return m_nCellKind == kAlwaysUpdatedKind;
}

CCTableViewCell* CCTableViewLayer::tableCellAtIndex(CCTableView* table, unsigned int index) {
    CCTableViewCell* cell = table->dequeueCell();
    // A reused cell keeps the list cell it was built with and only gets a new index and record.
    // reloadTable makes a new table, so cells of the former one do not come back here.
    if (cell != nullptr) {
        cell->setTag(static_cast<int>(index));
        fill(cell->getChildByTag(kListCellTag), index, false);
        return cell;
    }
    cell = CCTableViewCell::create();
    TableCell* listCell = ToolkitRegistry::buildCell(m_nCellKind);
    // Without a list cell for this kind the table still gets an empty cell; when that one is
    // reused, fill() finds no list cell and returns.
    if (listCell != nullptr) {
        listCell->setScrollView(table);
        // The middle of the cell: 300 x 80 gives (150, 40).
        listCell->setPosition(CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(listCell, kListCellZ, kListCellTag);
        fill(listCell, index, true);
    }
    cell->setTag(static_cast<int>(index));
    return cell;
}

void CCTableViewLayer::fill(CCNode* node, unsigned int index, bool build) {
    auto* listCell = dynamic_cast<TableCell*>(node);
    CCObject* record = nullptr;
    if (listCell == nullptr || !recordFor(index, &record)) return;
    listCell->setCellIndex(static_cast<int>(index));
    listCell->updateCell(record);
    // Priority and panel are handed over only when the cell is built, not on reuse.
    if (!build) return;
    listCell->setCellExtra2(m_nTouchPriority);
    if (!isPanelCellKind(m_nCellKind)) return;
    // The panel is looked for one and two levels up at the moment the cell is built, so the host
    // has to be inside its panel before the table asks for cells.
    CCNode* parent = getParent();
    CCPanel* panel = dynamic_cast<CCPanel*>(parent);
    if (panel == nullptr && parent != nullptr) panel = dynamic_cast<CCPanel*>(parent->getParent());
    if (panel != nullptr) listCell->setPanel(panel);
}

// Passes the tap on to the list cell inside; a table cell without one ignores it.
void CCTableViewLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (cell == nullptr) return;
    if (auto* listCell = dynamic_cast<TableCell*>(cell->getChildByTag(kListCellTag))) listCell->setCellExtra3();
}
