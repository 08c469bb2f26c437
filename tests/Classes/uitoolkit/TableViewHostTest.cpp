// The table-view host and its cell factory, GL-free under a running scene: reloads and the
// kept place, scrolling operations, placement, taps, build versus reuse, the panel link, and
// the cells of arrays that changed without a reload.  Cells are the test cell registered
// under the kinds each test uses, read from the toolkit's test scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "engine/base/CCArray.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/TableTestSupport.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using engine::CCArray;
using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using engine::extension::CCTableViewCell;
using uitoolkittest::TestCell;

namespace {

constexpr float kCellH = 100;
const CCSize kView(600, 400);  // four cells
const CCSize kCell(600, kCellH);

// A cell's journal is its build (four hooks for a linked kind in a panel, three otherwise)
// followed by (index, record) pairs of its reuses: the table may fill a new table once
// before its fill order is set, and reuses those cells for the top-down fill.
void expectBuildThenReuses(const std::vector<std::string>& hooks, const std::vector<std::string>& buildTail,
                           int lastIndex) {
    ASSERT_GE(hooks.size(), buildTail.size() + 1);
    EXPECT_EQ(hooks[0].rfind("setCellIndex ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(hooks.begin() + 1, hooks.begin() + 1 + buildTail.size()), buildTail);
    const size_t rest = hooks.size() - 1 - buildTail.size();
    ASSERT_EQ(rest % 2, 0u);
    for (size_t i = 1 + buildTail.size(); i < hooks.size(); i += 2) {
        EXPECT_EQ(hooks[i].rfind("setCellIndex ", 0), 0u);
        EXPECT_EQ(hooks[i + 1], "updateCell");
    }
    const std::string& lastIndexHook = rest == 0 ? hooks[0] : hooks[hooks.size() - 2];
    EXPECT_EQ(lastIndexHook, "setCellIndex " + std::to_string(lastIndex));
}

CCArray* records(int count) {
    CCArray* array = CCArray::create();
    for (int i = 0; i < count; ++i) array->addObject(CCNode::create());
    return array;
}

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        uitoolkittest::loadCommonSheet();
        for (int kind : {1, 7, 16, 18, 20, 22, 25, 35, 36, 41, 42, 49, 50}) ASSERT_TRUE(uitoolkittest::registerTestCell(kind));
        host = CCTableViewLayer::create();
        running.scene()->addChild(host);
        host->setTableInfo(kView, CCPoint(20, 100), kCell, 7);
    }
    void reload(CCArray* data, bool keep = true, int kind = 7) {
        host->reloadTable(data, kind, keep);
        expectInvariant();
    }
    void expectInvariant() {
        if (host->getTableView() != nullptr) {
            EXPECT_EQ(controlstest::tableInvariantViolation(host->getTableView()), "");
        }
    }
    void scrollTo(float y) {
        host->getTableView()->setContentOffset(CCPoint(0, y), false);
        expectInvariant();
    }
    float offsetY() { return host->getContentOffset().y; }
    float minY() { return host->getTableView()->minContainerOffset().y; }
    float maxY() { return host->getTableView()->maxContainerOffset().y; }
    // The list cells in use, by index.
    std::vector<TestCell*> cellsInUse() {
        std::vector<TestCell*> cells;
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(host->getTableView()->getCellsUsed(), object) {
            auto* cell = static_cast<CCTableViewCell*>(object);
            cells.push_back(dynamic_cast<TestCell*>(cell->getChildByTag(100)));
        }
        return cells;
    }
    void clearHooks() {
        for (TestCell* cell : cellsInUse()) {
            if (cell != nullptr) cell->hooks.clear();
        }
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(host->getTableView()->getCellsFreed(), object) {
            auto* cell = dynamic_cast<TestCell*>(static_cast<CCTableViewCell*>(object)->getChildByTag(100));
            if (cell != nullptr) cell->hooks.clear();
        }
    }

    enginetest::RunningScene running;
    uitoolkittest::ScopedTestScenes scenes;
    uitoolkittest::ScopedToolkitRegistry registry;
    enginetest::LogCapture log;
    CCTableViewLayer* host = nullptr;
};

// ---- Host ----

TEST_F(Host, NullAndEmptyArraysGiveNoCells) {
    for (CCArray* data : {static_cast<CCArray*>(nullptr), records(0)}) {
        reload(data);
        EXPECT_EQ(host->numberOfCellsInTableView(host->getTableView()), 0u);
        EXPECT_EQ(host->getTableView()->getCellsUsed()->count(), 0u);
        host->scrollToCell(3);  // nothing for a null array, no cell either way
        expectInvariant();
    }
    EXPECT_EQ(ToolkitRegistry::buildCount(7), 0);
}

TEST_F(Host, TheReloadsKindReplacesTheConfiguredOne) {
    host->setTableInfo(kView, CCPoint(0, 0), kCell, 41);
    reload(records(3), true, 42);
    EXPECT_EQ(host->getCellKind(), 42);
    EXPECT_EQ(ToolkitRegistry::buildCount(41), 0);
    EXPECT_EQ(ToolkitRegistry::buildCount(42), 3);
}

TEST_F(Host, KeptPlaceAcrossReloads) {
    CCArray* ten = records(10);
    // First reload asking to keep: nothing to restore, the memory goes on.
    EXPECT_FALSE(host->isOffsetMemoryOn());
    reload(ten, true);
    EXPECT_TRUE(host->isOffsetMemoryOn());
    EXPECT_FLOAT_EQ(offsetY(), minY());
    // Same records: the same place.
    scrollTo(minY() + 200);
    reload(ten, true);
    EXPECT_FLOAT_EQ(offsetY(), -600 + 200);

    struct Row {
        const char* name;
        int before, after;
        float place;     // before the reload
        float expected;  // after it
    };
    const Row rows[] = {
        {"shorter, below the new minimum", 10, 6, -500, -200},
        {"shorter, inside the range", 10, 6, -100, -100},
        {"longer: the first cells", 10, 20, -300, -1600},
        {"longer, at the top already", 10, 20, -600, -1600},
    };
    for (const Row& row : rows) {
        reload(records(row.before), true);
        scrollTo(row.place);
        reload(records(row.after), true);
        EXPECT_FLOAT_EQ(offsetY(), row.expected) << row.name;
    }
    // Not kept after the memory is on: the new table's own start, and the memory stays on.
    reload(ten, true);
    scrollTo(-300);
    reload(ten, false);
    EXPECT_FLOAT_EQ(offsetY(), minY());
    EXPECT_TRUE(host->isOffsetMemoryOn());
}

TEST_F(Host, ScrollToCellKeepsTheUnsignedRule) {
    reload(records(10));
    struct Row {
        int index;
        float expected;  // relative to the minimum
    };
    // 5 shows cell 3 at the top; 0 and 1 themselves; 11 (count + 1) is lowered; 30 stops at
    // the list's end; 12 and above are not lowered.
    const Row rows[] = {{5, 300}, {0, 0}, {1, 100}, {2, 0}, {11, 600}, {12, 600}, {30, 600}, {-1, -100}};
    for (const Row& row : rows) {
        host->scrollToCell(row.index);
        EXPECT_FLOAT_EQ(offsetY(), minY() + row.expected) << row.index;
        expectInvariant();
    }
    // Huge and negative indices stay finite and clamp at the end.
    host->scrollToCell(2147483647);
    EXPECT_FLOAT_EQ(offsetY(), maxY());
    host->scrollToCell(-2147483647 - 1);
    expectInvariant();
}

TEST_F(Host, OffsetClampedUpdatesTheCallersPoint) {
    reload(records(2));
    // A list shorter than its view: min above max, so every clamp ends at the minimum.
    for (float y : {1000.f, -1000.f, 0.f}) {
        CCPoint point(0, y);
        host->setOffsetClamped(point);
        EXPECT_FLOAT_EQ(point.y, minY()) << y;
        EXPECT_FLOAT_EQ(offsetY(), minY()) << y;
    }
    reload(records(10));
    CCPoint inside(0, -250);
    host->setOffsetClamped(inside);
    EXPECT_FLOAT_EQ(inside.y, -250);
    EXPECT_FLOAT_EQ(offsetY(), -250);
}

TEST_F(Host, BeforeTheFirstReloadThereIsNoTable) {
    host->scrollToEdge(true);
    host->setTouchPriority(-300);
    host->setTouchEnabled(true);
    EXPECT_EQ(host->getTableView(), nullptr);
    EXPECT_EQ(host->getHostTouchPriority(), -300);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(host->getContentOffset().x, 0);
        EXPECT_FLOAT_EQ(host->getContentOffset().y, 0);
        CCPoint point(3, 4);
        host->setOffsetClamped(point);
        EXPECT_FLOAT_EQ(point.y, 4);
    }
    EXPECT_EQ(log.count("CCTableViewLayer: no table, offset (0, 0)"), 1u);
    EXPECT_EQ(log.count("CCTableViewLayer: no table to scroll yet"), 1u);
    // The stored priority goes to the first table, a later one straight to the table.
    reload(records(5));
    EXPECT_EQ(host->getTableView()->getTouchPriority(), -300);
    host->setTouchPriority(-310);
    EXPECT_EQ(host->getTableView()->getTouchPriority(), -310);
    EXPECT_EQ(host->getTouchPriority(), 0);  // the host's own layer priority is untouched
}

TEST_F(Host, ScrollToEdgeAndPlacement) {
    reload(records(10));
    host->scrollToEdge(true);
    EXPECT_FLOAT_EQ(offsetY(), maxY());
    host->scrollToEdge(false);
    EXPECT_FLOAT_EQ(offsetY(), minY());
    engine::extension::CCTableView* table = host->getTableView();
    EXPECT_EQ(table->getTag(), 100);
    EXPECT_EQ(table->getParent(), host);
    EXPECT_FLOAT_EQ(table->getPositionX(), 20);
    EXPECT_FLOAT_EQ(table->getPositionY(), 120);
    EXPECT_EQ(table->getDelegate(), host);
    EXPECT_EQ(table->getDataSource(), host);
    // A reload replaces the table.
    reload(records(10));
    EXPECT_NE(host->getTableView(), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

TEST_F(Host, TapCallsTheListCellsHookOnlyOnAListCell) {
    reload(records(3));
    CCTableViewCell* cell = host->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    auto* listCell = dynamic_cast<TestCell*>(cell->getChildByTag(100));
    ASSERT_NE(listCell, nullptr);
    host->tableCellTouched(host->getTableView(), cell);
    EXPECT_EQ(listCell->taps, 1);
    CCTableViewCell* bare = CCTableViewCell::create();
    bare->addChild(CCNode::create(), 0, 100);
    host->tableCellTouched(host->getTableView(), bare);
    host->tableCellTouched(host->getTableView(), CCTableViewCell::create());
    host->checkBoxChanged(7);
    EXPECT_EQ(listCell->taps, 1);
}

TEST_F(Host, DestructionLogsOnceAndLeavesTheArrayAlive) {
    CCArray* data = records(4);
    data->retain();
    reload(data);
    enginetest::drainPool();
    const unsigned int refs = data->retainCount();
    host->removeFromParentAndCleanup(true);
    host = nullptr;
    enginetest::drainPool();
    EXPECT_EQ(log.count("CCTableViewLayer进入析构"), 1u);
    EXPECT_EQ(data->retainCount(), refs);
    data->release();
}

// ---- Kinds ----

TEST_F(Host, PanelLinkedKindsAreExactlyTheTablesSet) {
    const std::set<int> linked = {1,  2,  3,  5,  6,  7,  8,  9,  11, 13, 14, 15, 16, 17, 19, 21, 23, 24,
                                  26, 27, 28, 29, 30, 31, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
    for (int kind = -1; kind <= 52; ++kind) EXPECT_EQ(CCTableViewLayer::isPanelCellKind(kind), linked.count(kind) != 0) << kind;
}

TEST_F(Host, BuildFillsInOrderAndReuseRefreshesOnlyIndexAndRecord) {
    auto* panel = new CCPanel();
    panel->autorelease();
    running.scene()->addChild(panel);
    host->removeFromParentAndCleanup(false);
    panel->addChild(host);
    host->setTouchPriority(-140);
    CCArray* data = records(10);
    reload(data, true, 7);
    const int built = ToolkitRegistry::buildCount(7);
    EXPECT_GE(built, 4);
    EXPECT_LE(built, 5);
    CCTableViewCell* cell = host->getTableView()->cellAtIndex(2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTag(), 2);
    ASSERT_EQ(cell->getChildrenCount(), 1u);
    auto* listCell = dynamic_cast<TestCell*>(cell->getChildByTag(100));
    ASSERT_NE(listCell, nullptr);
    EXPECT_EQ(listCell->getZOrder(), 10);
    EXPECT_FLOAT_EQ(listCell->getPositionX(), 300);
    EXPECT_FLOAT_EQ(listCell->getPositionY(), 50);
    expectBuildThenReuses(listCell->hooks, {"updateCell", "setCellExtra2 -140", "setPanel"}, 2);
    EXPECT_EQ(listCell->lastRecord, data->objectAtIndex(2));
    EXPECT_EQ(listCell->getPanel(), panel);
    EXPECT_TRUE(listCell->startedAtZero);

    // Scrolling to the end reuses the cells: only index and record, nothing read again.
    clearHooks();
    host->setTouchPriority(-150);
    host->scrollToEdge(true);
    expectInvariant();
    EXPECT_LE(ToolkitRegistry::buildCount(7), built + 1);
    for (TestCell* reused : cellsInUse()) {
        ASSERT_NE(reused, nullptr);
        const int index = reused->getCellIndex();
        EXPECT_GE(index, 5);
        if (reused->hooks.empty()) continue;  // a cell built for the end
        EXPECT_EQ(reused->hooks, (std::vector<std::string>{"setCellIndex " + std::to_string(index), "updateCell"}));
        EXPECT_EQ(reused->lastRecord, data->objectAtIndex(index));
        EXPECT_EQ(reused->priority, -140);  // from its build
        EXPECT_EQ(reused->getParent()->getTag(), index);
    }
}

TEST_F(Host, PanelLinkRows) {
    struct Row {
        const char* name;
        int depth;  // levels between the panel and the host: 1 parent, 2 grandparent, ...; 0 pop-up
        int kind;
        bool linked;
    };
    const Row rows[] = {
        {"parent", 1, 7, true},       {"grandparent", 2, 7, true},  {"great-grandparent", 3, 7, false},
        {"pop-up", 0, 7, false},      {"kind 18", 1, 18, false},    {"kind 20", 1, 20, false},
        {"kind 22", 1, 22, false},    {"kind 25", 1, 25, false},    {"kind 35", 1, 35, false},
        {"kind 36", 1, 36, false},    {"kind 49", 1, 49, false},    {"kind 50", 1, 50, false},
        {"kind 16 linked", 1, 16, true},
    };
    for (const Row& row : rows) {
        CCNode* top = nullptr;
        CCPanel* panel = nullptr;
        if (row.depth == 0) {
            top = TipLayer::create(0);
        } else {
            panel = new CCPanel();
            panel->autorelease();
            top = panel;
        }
        running.scene()->addChild(top);
        CCNode* holder = top;
        for (int level = 1; level < row.depth; ++level) {
            CCNode* node = CCNode::create();
            holder->addChild(node);
            holder = node;
        }
        CCTableViewLayer* inner = CCTableViewLayer::create();
        holder->addChild(inner);
        inner->setTableInfo(kView, CCPoint(0, 0), kCell, row.kind);
        inner->reloadTable(records(2), row.kind, true);
        CCTableViewCell* cell = inner->getTableView()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr) << row.name;
        auto* listCell = dynamic_cast<TestCell*>(cell->getChildByTag(100));
        ASSERT_NE(listCell, nullptr) << row.name;
        EXPECT_EQ(listCell->getPanel(), row.linked ? panel : nullptr) << row.name;
        const bool told = std::find(listCell->hooks.begin(), listCell->hooks.end(), "setPanel") != listCell->hooks.end();
        EXPECT_EQ(told, row.linked) << row.name;
        top->removeFromParentAndCleanup(true);
    }
}

TEST_F(Host, LinkedKindOnAHostWithoutParentBuildsWithoutLink) {
    CCTableViewLayer* loose = CCTableViewLayer::create();
    loose->setTableInfo(kView, CCPoint(0, 0), kCell, 1);
    loose->reloadTable(records(2), 1, true);
    auto* listCell = dynamic_cast<TestCell*>(loose->getTableView()->cellAtIndex(0)->getChildByTag(100));
    ASSERT_NE(listCell, nullptr);
    expectBuildThenReuses(listCell->hooks, {"updateCell", "setCellExtra2 0"}, 0);
    EXPECT_EQ(std::count(listCell->hooks.begin(), listCell->hooks.end(), "setPanel"), 0);
}

TEST_F(Host, CellsBuiltWithoutRecordsKeepLackingPriorityAndLink) {
    auto* panel = new CCPanel();
    panel->autorelease();
    running.scene()->addChild(panel);
    host->removeFromParentAndCleanup(false);
    panel->addChild(host);
    CCArray* data = records(10);
    data->retain();
    host->setTableInfo(kView, CCPoint(0, 0), kCell, 7);
    // The screen empties its array, then the list scrolls: the cells built now get nothing.
    reload(data, true, 7);
    clearHooks();
    data->removeAllObjects();
    host->getTableView()->reloadData();  // the table asks for its cells again: reuse only
    for (TestCell* cell : cellsInUse()) EXPECT_TRUE(cell->hooks.empty());
    data->release();
}

// Fault: a cell whose index is past an array shortened without reload reads nothing outside
// the array and gets no record; kind 16 gets a null record.
TEST_F(Host, ShortenedArrayWithoutReloadIsNeverReadPastItsEnd) {
    for (int kind : {7, 16}) {
        CCArray* data = records(10);
        reload(data, true, kind);
        clearHooks();
        while (data->count() > 3) data->removeObjectAtIndex(data->count() - 1);
        std::set<int> updated;
        std::set<int> nullUpdates;
        for (float y : {-500.f, -300.f, -100.f, 0.f, -300.f, -600.f}) {
            scrollTo(y);
            for (TestCell* cell : cellsInUse()) {
                if (cell == nullptr || cell->hooks.empty()) continue;
                if (cell->lastRecord == nullptr) nullUpdates.insert(cell->getCellIndex());
                else updated.insert(cell->getCellIndex());
                cell->hooks.clear();
            }
        }
        if (kind == 7) {
            EXPECT_EQ(updated, (std::set<int>{0, 1, 2})) << kind;
            EXPECT_TRUE(nullUpdates.empty()) << kind;
        } else {
            EXPECT_EQ(updated, (std::set<int>{0, 1, 2})) << kind;
            EXPECT_FALSE(nullUpdates.empty()) << kind;
            for (int index : nullUpdates) EXPECT_GE(index, 3);
        }
    }
}

// Fault: kinds without a class give an empty table cell tagged with the index; reusing one
// updates nothing.
TEST_F(Host, KindsWithoutACellGiveEmptyTaggedCells) {
    ASSERT_TRUE(ToolkitRegistry::registerCellKind(8, toolkit::loaderOf<uitoolkittest::PlainRootLayerLoader>,
                                                  toolkit::isA<uitoolkittest::PlainRootLayer>));
    for (int kind : {4, 51, 9, 8}) {
        reload(records(10), true, kind);
        for (int pass = 0; pass < 2; ++pass) {
            engine::CCObject* object = nullptr;
            CCARRAY_FOREACH(host->getTableView()->getCellsUsed(), object) {
                auto* cell = static_cast<CCTableViewCell*>(object);
                EXPECT_EQ(cell->getTag(), static_cast<int>(cell->getIdx())) << kind;
                EXPECT_EQ(cell->getChildrenCount(), 0u) << kind;
            }
            host->scrollToEdge(pass == 0);
            expectInvariant();
        }
        EXPECT_EQ(log.count("cell kind " + std::to_string(kind) + ": no cell class"), 1u) << kind;
    }
}

}  // namespace
