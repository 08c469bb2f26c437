// The list-offset keeper over a real table host, GL-free: remember, restore once (clamped to a
// shorter list), start at the top afterwards, and another panel type's offset forgotten.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "engine/base/CCArray.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

// Drives a table host through ListOffsetKeeper and checks where the list stands after each reload
// or restore. The fixture puts the host in a running scene with rows 100 high and a view 400 high;
// the tests scroll it by hand, remember the offset, then reload or restore. The remembered mark
// lives in the GameInfo singleton, so keepers of different panel types see the same one, and it
// would reach the next test if SetUp and TearDown did not clear it.
constexpr int kKind = 7;

engine::CCArray* offsetRecords(int count) {
    engine::CCArray* array = engine::CCArray::create();
    for (int i = 0; i < count; ++i) array->addObject(engine::CCNode::create());
    return array;
}

class KitOffsets : public ::testing::Test {
protected:
    void SetUp() override {
        uitoolkittest::loadCommonSheet();
        ASSERT_TRUE(uitoolkittest::registerTestCell(kKind));
        GameInfo::getInstance()->setOffsetRemembered(false);
        host = CCTableViewLayer::create();
        running.scene()->addChild(host);
        // Four rows in view.
        host->setTableInfo(engine::CCSize(600, 400), engine::CCPoint(20, 100), engine::CCSize(600, 100), kKind);
    }
    void TearDown() override { GameInfo::getInstance()->setOffsetRemembered(false); }
    float offsetY() { return host->getContentOffset().y; }
    // Rows hang below the offset, so the lowest offset shows the first row: twenty rows of 100 in
    // a 400 view give 400 - 2000 = -1600, six give -200.
    float topY() { return host->getTableView()->minContainerOffset().y; }
    // The limits are those of the list shown now, so call this after the reload: -1300 stays -1300
    // with twenty rows but becomes -200 with six.
    float clamped(float y) {
        return std::min(std::max(y, host->getTableView()->minContainerOffset().y),
                        host->getTableView()->maxContainerOffset().y);
    }

    enginetest::RunningScene running;
    uitoolkittest::ScopedTestScenes scenes;
    uitoolkittest::ScopedToolkitRegistry registry;
    CCTableViewLayer* host = nullptr;
    // create() gives autoreleased arrays and the fixture takes no hold of its own, so a test that
    // drained the pool would have to retain them first.
    engine::CCArray* twenty = offsetRecords(20);
    engine::CCArray* six = offsetRecords(6);
};

TEST_F(KitOffsets, AReloadRestoresTheRememberedOffsetOnceThenStartsAtTheTop) {
    const screenkit::ListOffsetKeeper keeper(PanelType_Horse);
    keeper.reload(host, twenty, kKind);
    EXPECT_FLOAT_EQ(offsetY(), topY());

    // -1600 + 700 = -900, inside the limits, so the restored value must match exactly, without
    // clamping.
    const float kept = topY() + 700;
    host->getTableView()->setContentOffset(engine::CCPoint(0, kept), false);
    keeper.remember(host);
    EXPECT_TRUE(GameInfo::getInstance()->isOffsetRemembered());

    EXPECT_TRUE(keeper.reload(host, twenty, kKind));
    EXPECT_FLOAT_EQ(offsetY(), kept);
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    EXPECT_EQ(host->getCellCount(), 20);

    // The reload above used up the mark, so this one has nothing to restore.
    keeper.reload(host, twenty, kKind);
    EXPECT_FLOAT_EQ(offsetY(), topY());
}

TEST_F(KitOffsets, AShorterListClampsTheRememberedOffset) {
    const screenkit::ListOffsetKeeper keeper(PanelType_Equip);
    keeper.reload(host, twenty, kKind);
    const float kept = topY() + 300;  // the fourth row at the top of twenty
    host->getTableView()->setContentOffset(engine::CCPoint(0, kept), false);
    keeper.remember(host);

    keeper.reload(host, six, kKind);
    EXPECT_EQ(host->getCellCount(), 6);
    // Six rows allow -200 to 0, so the kept -1300 has to change; without this check the next one
    // could pass with no clamping at all.
    EXPECT_NE(clamped(kept), kept);
    EXPECT_FLOAT_EQ(offsetY(), clamped(kept));
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
}

// A place another panel type remembered is forgotten by the first rebuild that reads it, which
// shows its first rows: (0, 0) would be the end of a list taller than its view.
TEST_F(KitOffsets, AnotherPanelTypesOffsetIsForgottenAndTheListStartsAtTheTop) {
    const screenkit::ListOffsetKeeper horses(PanelType_Horse);
    const screenkit::ListOffsetKeeper gear(PanelType_Equip);
    horses.reload(host, twenty, kKind);
    const float kept = topY() + 500;
    host->getTableView()->setContentOffset(engine::CCPoint(0, kept), false);
    horses.remember(host);

    enginetest::LogCapture log;
    EXPECT_FALSE(gear.reload(host, twenty, kKind));
    EXPECT_FLOAT_EQ(offsetY(), topY());
    EXPECT_NE(offsetY(), clamped(0)) << "twenty rows are taller than the view";
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    // The line names the panel that remembered the offset, not the one asking.
    EXPECT_EQ(log.count("the remembered one is panel 15's, forgotten"), 1u);
    // Forgotten: the panel that kept it finds nothing either.
    EXPECT_FALSE(horses.reload(host, twenty, kKind));
    EXPECT_FLOAT_EQ(offsetY(), topY());

    // The same through restore: false, nothing moved, the mark cleared.
    host->getTableView()->setContentOffset(engine::CCPoint(0, kept), false);
    horses.remember(host);
    // Back at the top first, so a restore that wrongly moved the list to -1100 would show.
    host->getTableView()->setContentOffset(engine::CCPoint(0, topY()), false);
    EXPECT_FALSE(gear.restore(host));
    EXPECT_FLOAT_EQ(offsetY(), topY());
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    EXPECT_FALSE(horses.restore(host));
}

TEST_F(KitOffsets, ANullHostChangesNothing) {
    const screenkit::ListOffsetKeeper keeper(PanelType_Horse);
    enginetest::LogCapture log;
    keeper.remember(nullptr);
    keeper.reload(nullptr, twenty, kKind);
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    // One line from remember and one from reload.
    EXPECT_EQ(log.count("list offset of panel 15"), 2u);
}

}  // namespace

namespace {

// Adds nothing to the fixture; the name gives the restore test its own suite.
class KitOffsetRestore : public KitOffsets {};

TEST_F(KitOffsetRestore, RestoreMovesTheRememberedOffsetOnceAndAnswersWhetherItDid) {
    const screenkit::ListOffsetKeeper keeper(PanelType_Package);
    keeper.reload(host, twenty, kKind);
    EXPECT_FALSE(keeper.restore(host)) << "nothing remembered";
    EXPECT_FLOAT_EQ(offsetY(), topY());

    const float kept = topY() + 700;
    host->getTableView()->setContentOffset(engine::CCPoint(0, kept), false);
    keeper.remember(host);
    EXPECT_TRUE(screenkit::ListOffsetKeeper::isRemembered());
    host->getTableView()->setContentOffset(engine::CCPoint(0, topY()), false);
    // The second argument is added to the kept offset before clamping: -900 - 412 = -1312, still
    // above -1600, so the list lands there.
    EXPECT_TRUE(keeper.restore(host, -412));
    EXPECT_FLOAT_EQ(offsetY(), clamped(kept - 412));
    EXPECT_FALSE(screenkit::ListOffsetKeeper::isRemembered());
    EXPECT_FALSE(keeper.restore(host));

    keeper.remember(host);
    // The offset is still unspent here, so the false below comes from forget() and not from an
    // earlier restore.
    screenkit::ListOffsetKeeper::forget();
    EXPECT_FALSE(keeper.restore(host));
    EXPECT_FALSE(keeper.restore(nullptr));
}

}  // namespace
