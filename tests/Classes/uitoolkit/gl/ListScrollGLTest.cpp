// The table-view host with real frames on the toolkit stage: 1000 records in a four-row view,
// scripted drags through the list, the cells reused (builds stay near the visible rows) and
// each visible cell showing its own index and record; a tap reaches the cell under the
// pointer once, a drag reaches none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "engine/base/CCArray.h"
#include "tests/support/controls/TableTestSupport.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

using engine::CCArray;
using engine::CCPoint;
using engine::CCSize;
using engine::extension::CCTableViewCell;
using uitoolkittest::TestCell;

namespace {

constexpr int kRecords = 1000;
constexpr int kVisible = 4;

class ListScrolling : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scenes = std::make_unique<uitoolkittest::ScopedTestScenes>();
        ASSERT_TRUE(uitoolkittest::registerTestCell(7));
        data = CCArray::createWithCapacity(kRecords);
        data->retain();
        for (int i = 0; i < kRecords; ++i) data->addObject(engine::CCNode::create());
        host = CCTableViewLayer::create();
        scene_->addChild(host);
        // The table from y 220 to 620, four rows of 100.
        host->setTableInfo(CCSize(600, 400), CCPoint(20, 200), CCSize(600, 100), 7);
        host->reloadTable(data, 7, true);
        host->scrollToEdge(false);
        step();
    }
    void TearDown() override {
        if (data != nullptr) data->release();
        scenes.reset();
        ToolkitStage::TearDown();
    }
    // Every cell in use shows its own index and record; answers the cells.
    std::vector<TestCell*> checkVisible() {
        std::vector<TestCell*> cells;
        EXPECT_EQ(controlstest::tableInvariantViolation(host->getTableView()), "");
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(host->getTableView()->getCellsUsed(), object) {
            auto* cell = static_cast<CCTableViewCell*>(object);
            auto* listCell = dynamic_cast<TestCell*>(cell->getChildByTag(100));
            EXPECT_NE(listCell, nullptr);
            if (listCell == nullptr) continue;
            const int index = static_cast<int>(cell->getIdx());
            EXPECT_EQ(cell->getTag(), index);
            EXPECT_EQ(listCell->getCellIndex(), index);
            EXPECT_EQ(listCell->lastRecord, data->objectAtIndex(static_cast<unsigned>(index)));
            cells.push_back(listCell);
        }
        return cells;
    }
    int taps() {
        int total = 0;
        for (TestCell* cell : checkVisible()) total += cell->taps;
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(host->getTableView()->getCellsFreed(), object) {
            auto* cell = dynamic_cast<TestCell*>(static_cast<CCTableViewCell*>(object)->getChildByTag(100));
            if (cell != nullptr) total += cell->taps;
        }
        return total;
    }

    uitoolkittest::ScopedToolkitRegistry registry;
    std::unique_ptr<uitoolkittest::ScopedTestScenes> scenes;
    CCArray* data = nullptr;
    CCTableViewLayer* host = nullptr;
};

TEST_F(ListScrolling, DragsReuseCellsAndEveryVisibleCellShowsItsOwnRecord) {
    EXPECT_LE(ToolkitRegistry::buildCount(7), kVisible + 2);
    float previous = host->getContentOffset().y;
    // Down the list: the finger moves up, the offset rises.
    for (int drag = 0; drag < 5; ++drag) {
        this->drag(CCPoint(320, 250), CCPoint(320, 600), 6);
        step(15);
        checkVisible();
        EXPECT_GT(host->getContentOffset().y, previous) << drag;
        previous = host->getContentOffset().y;
        EXPECT_LE(ToolkitRegistry::buildCount(7), kVisible + 2) << drag;
    }
    // From the end back up.
    host->scrollToEdge(true);
    step();
    checkVisible();
    for (int drag = 0; drag < 5; ++drag) {
        this->drag(CCPoint(320, 600), CCPoint(320, 250), 6);
        step(15);
        const std::vector<TestCell*> cells = checkVisible();
        EXPECT_FALSE(cells.empty());
        EXPECT_LE(ToolkitRegistry::buildCount(7), kVisible + 2) << drag;
    }
    EXPECT_EQ(taps(), 0);  // drags tap nothing
}

TEST_F(ListScrolling, ATapReachesTheCellUnderThePointerOnce) {
    // The rows from the top: cell 0 spans y 520 to 620, cell 1 420 to 520.
    tap(120, 470);
    step();
    CCTableViewCell* second = host->getTableView()->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    auto* cell = dynamic_cast<TestCell*>(second->getChildByTag(100));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->taps, 1);
    EXPECT_EQ(taps(), 1);
}

}  // namespace
