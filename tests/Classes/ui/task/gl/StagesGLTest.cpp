// The stage screen on the off-screen context, in the real hub, at 640 x 960 and 640 x 1136:
// the scene strip's place and taps, the stage list's taps, unfolding and scrolling, a press
// released outside the list, a list handed fewer rows than it counted, and the grey marks
// (their pixels, and one program for a whole list of them).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/task/TaskCell.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskInfo.h"
#include "Classes/ui/panel/task/TaskPanel.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "Classes/ui/panel/task/table/TaskLevelTable.h"
#include "Classes/ui/panel/task/table/TaskMenuTable.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "extensions/scrollview/CCTableViewCell.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/GLPixels.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using stagetest::stage;

class StagesGLTest : public screenstest::ScreenGLFixture, public ::testing::WithParamInterface<int> {
protected:
    int stageHeight() const override { return GetParam(); }
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        stagetest::loadTaskSheet();
        seed().figures("2", "30");
        // The records are held: the screen builds from them as it enters.
        TaskManager::getInstance()->setNeedRefresh(false);
        allStars("0");
    }
    static void allStars(const char* star) {
        for (int id : {50001, 50002, 50003, 50007, 50008, 50901, 50004, 50005, 50006, 50009, 50010, 50011}) {
            stage(id)->star = star;
            stage(id)->attackCountToday = "0";
        }
        for (int scene : {1, 2, 3}) TaskManager::getInstance()->getTaskScene(scene)->peacheaten = false;
    }
    TaskPanel* open() {
        auto* panel = screenstest::switchTo<TaskPanel>(PanelType_Task);
        EXPECT_NE(panel, nullptr);
        step();
        return panel;
    }
    static CCPoint worldOf(CCNode* node, CCPoint local) { return node->convertToWorldSpace(local); }
    // The centre of row `index`'s top part (its cell's rectangle), away from its button.
    CCPoint rowTop(TaskPanel* panel, unsigned int index) {
        TaskCell* cell = panel->getLevelTable()->cellForRow(index);
        EXPECT_NE(cell, nullptr) << "row " << index << " on show";
        if (cell == nullptr) return CCPoint(0, 0);
        return worldOf(cell, CCPoint(-150, 30));
    }
    float offsetY(TaskPanel* panel) { return panel->getLevelTable()->getTableView()->getContentOffset().y; }
    float viewHeight(TaskPanel* panel) { return panel->getLevelTable()->getTableView()->getViewSize().height; }
};

INSTANTIATE_TEST_SUITE_P(Heights, StagesGLTest, ::testing::Values(960, 1136));

// The strip: the scene on show centred where the strip allows; a list that fits stays at 0.
TEST_P(StagesGLTest, TheStripCentresTheSceneOnShow) {
    TaskMenuTable* strip = TaskMenuTable::create();
    scene_->addChild(strip);
    DT_TaskMenu* menu = DT_TaskMenu::create();
    engine::CCArray* names = engine::CCArray::create();
    for (int i = 0; i < 8; ++i) names->addObject(engine::CCString::create("场景"));
    menu->setSceneNames(names);
    menu->setSceneCount(8);
    menu->setOpenSceneCount(8);
    strip->setMenuData(menu);
    const float width = strip->getButtonSize().width + 5;
    ASSERT_GT(width, 5);
    const float lowest = 600 - 8 * width;
    const std::pair<int, float> cases[] = {
        {0, 0}, {4, 300 - width / 2 - 4 * width}, {7, lowest}};
    for (const auto& [index, x] : cases) {
        SCOPED_TRACE(index);
        menu->setCurSceneIndex(index);
        strip->refresh();
        EXPECT_FLOAT_EQ(strip->getTableView()->getContentOffset().x, x);
    }
    menu->setSceneCount(3);
    menu->setCurSceneIndex(2);
    strip->refresh();
    EXPECT_FLOAT_EQ(strip->getTableView()->getContentOffset().x, 0) << "three buttons fit";
    strip->removeFromParent();
}

// A locked scene's button posts nothing; the shown scene's button posts and nothing changes.
TEST_P(StagesGLTest, TheStripsButtons) {
    TaskPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getDataCenter()->getMenuData()->getOpenSceneCount(), 1u);
    engine::extension::CCTableView* strip = panel->getMenuTable()->getTableView();
    auto buttonCentre = [&](unsigned int index) {
        engine::extension::CCTableViewCell* cell = strip->cellAtIndex(index);
        EXPECT_NE(cell, nullptr);
        const engine::CCSize size = panel->getMenuTable()->getButtonSize();
        return worldOf(cell, CCPoint(size.width / 2, size.height / 2));
    };
    EXPECT_TRUE(stagetest::shows(strip->cellAtIndex(0)->getChildByTag(TaskMenuTable::kButtonTag), "bt_fuben_normal001.png"));
    EXPECT_TRUE(stagetest::shows(strip->cellAtIndex(1)->getChildByTag(TaskMenuTable::kButtonTag), "bt_fuben_disable001.png"));
    // The scene names: gold on an open scene, brown on a locked one.
    auto nameColour = [&](unsigned int index) {
        engine::CCNode* cell = strip->cellAtIndex(index);
        auto* name = dynamic_cast<engine::CCLabelTTF*>(cell->getChildByTag(TaskMenuTable::kNameTag));
        EXPECT_NE(name, nullptr) << index;
        const engine::ccColor3B c = name != nullptr ? name->getColor() : engine::ccc3(0, 0, 0);
        return std::vector<int>{c.r, c.g, c.b};
    };
    EXPECT_EQ(nameColour(0), (std::vector<int>{250, 226, 83}));
    EXPECT_EQ(nameColour(1), (std::vector<int>{132, 94, 60}));
    modeltest::NotificationRecorder posts({"UI_Task_SceneSelect", "UI_Task_RefreshMenu", "UI_Task_RefreshLevel"});
    const CCPoint locked = buttonCentre(1);
    tap(locked.x, locked.y);
    EXPECT_TRUE(posts.entries().empty());
    const CCPoint shown = buttonCentre(0);
    tap(shown.x, shown.y);
    EXPECT_EQ(stagetest::names(posts), std::vector<std::string>{"UI_Task_SceneSelect"});
    EXPECT_EQ(panel->getDataCenter()->getMenuData()->getCurSceneIndex(), 0);
}

// The list: a tap on a row's top part unfolds it to 602 points at the top, a tap on its
// details does nothing, a second tap folds it; a focus on the last row shows the list's end;
// a short list starts at its top.
TEST_P(StagesGLTest, TheStageList) {
    for (int id : {50001, 50002, 50003}) stage(id)->star = "3";
    TaskPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    TaskLevelTable* list = panel->getLevelTable();
    DT_TaskLevel* rows = panel->getDataCenter()->getMenuData()->getLevelData();
    ASSERT_EQ(rows->rowCount(), 7u) << "five stages, the award and the extra stage";
    // The focused stage (row 3) at the top.
    const float total = 7 * 144;
    EXPECT_FLOAT_EQ(offsetY(panel), std::min(0.0f, viewHeight(panel) - 4 * 144)) << "rows 3 to 6 from the top";

    modeltest::NotificationRecorder posts({"UI_Task_LevelSelect"});
    // Row 3's top: it unfolds and stands at the top.
    const CCPoint top = rowTop(panel, 3);
    tap(top.x, top.y);
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::CCInteger*>(posts.entries()[0].object)->getValue(), 3);
    posts.clear();
    EXPECT_TRUE(rows->rowAt(3)->isOpen());
    EXPECT_FLOAT_EQ(list->tableCellSizeForIndex(nullptr, 3).height, 602);
    EXPECT_FLOAT_EQ(offsetY(panel), std::min(0.0f, viewHeight(panel) - (602 + 3 * 144)));
    TaskCell* cell = list->cellForRow(3);
    ASSERT_NE(cell, nullptr);
    TaskInfo* details = cell->getDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->getPosition().equals(CCPoint(0, -280)));

    // A tap on the details (well below the row's top part) posts nothing.
    const CCPoint inside = worldOf(cell, CCPoint(-200, -330));
    ASSERT_GT(inside.y, list->getTableView()->convertToWorldSpace(CCPoint(0, 0)).y) << "inside the view";
    tap(inside.x, inside.y);
    EXPECT_TRUE(posts.entries().empty());

    // Tapping the top again folds it: the details go.
    const CCPoint again = rowTop(panel, 3);
    tap(again.x, again.y);
    step();
    EXPECT_FALSE(rows->rowAt(3)->isOpen());
    ASSERT_NE(list->cellForRow(3), nullptr);
    EXPECT_EQ(list->cellForRow(3)->getDetails(), nullptr);

    // The focus on the last row: the list shows its end, not past it.
    rows->setFocusIndex(6);
    list->refresh();
    EXPECT_FLOAT_EQ(offsetY(panel), viewHeight(panel) >= total ? viewHeight(panel) - total : 0);

    // A short list (scene 2's two rows) starts at its top whatever the focus.
    for (int id : {50007, 50008}) stage(id)->star = "3";
    panel->getDataCenter()->changeScene(1);
    step();
    ASSERT_EQ(rows = panel->getDataCenter()->getMenuData()->getLevelData(), list->getLevelData());
    ASSERT_EQ(rows->rowCount(), 2u);
    EXPECT_FLOAT_EQ(offsetY(panel), viewHeight(panel) - 2 * 144);
    rows->setFocusIndex(1);
    list->refresh();
    EXPECT_FLOAT_EQ(offsetY(panel), viewHeight(panel) - 2 * 144);
}

// A press on a row's button that lands outside the list's visible part (the row scrolled
// under the strip) does nothing; inside, the row attacks.
TEST_P(StagesGLTest, APressOutsideTheListDoesNothing) {
    for (int id : {50001, 50002, 50003}) stage(id)->star = "3";
    TaskPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    TaskLevelTable* list = panel->getLevelTable();
    engine::extension::CCTableView* view = list->getTableView();
    DT_TaskLevel* rows = list->getLevelData();
    ASSERT_EQ(rows->rowCount(), 7u);
    // The lowest row whose centre can stand 20 points above the view's top edge.
    const float content = 7 * 144;
    const float height = view->getViewSize().height;
    int chosen = -1;
    float offset = 0;
    for (int r = 6; r >= 0 && chosen < 0; --r) {
        const float centre = content - static_cast<float>(r) * 144 - 72;
        const float y = height + 20 - centre;
        if (y <= 0 && y >= height - content) {
            chosen = r;
            offset = y;
        }
    }
    ASSERT_GE(chosen, 0);
    view->setContentOffset(CCPoint(0, offset), false);
    step();
    TaskCell* cell = list->cellForRow(static_cast<unsigned int>(chosen));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getButton(), nullptr);
    const CCPoint button = screenstest::worldCentre(cell->getButton());
    const CCPoint viewTop = view->convertToWorldSpace(CCPoint(0, height));
    ASSERT_NEAR(button.y - viewTop.y, 20, 1) << "the button stands above the list's visible part";
    tap(button.x, button.y);
    commands().expectNothingSent();

    view->setContentOffset(CCPoint(0, offset - 100), false);
    step();
    const CCPoint visible = screenstest::worldCentre(list->cellForRow(static_cast<unsigned int>(chosen))->getButton());
    tap(visible.x, visible.y);
    auto* pressed = dynamic_cast<TaskLevel*>(rows->rowAt(static_cast<unsigned int>(chosen))->getData());
    ASSERT_NE(pressed, nullptr);
    commands().expectSent({"AttackLevel " + pressed->id});
}

// The list handed a shorter row list than the one it counted (without a reload), then
// scrolled: the rows past the new end are empty stand-ins, read from nothing.
TEST_P(StagesGLTest, AListHandedFewerRowsThanItCountedReadsNothingPastThem) {
    for (int id : {50001, 50002, 50003, 50007}) stage(id)->star = "3";
    TaskLevelTable* list = TaskLevelTable::create();
    scene_->addChild(list);
    const engine::RefPtr<TaskDataCenter> centre(TaskDataCenter::create());
    centre->refresh();
    list->setLevelData(centre->getMenuData()->getLevelData());
    ASSERT_EQ(list->getLevelData()->rowCount(), 7u);
    list->refresh();
    step();
    DT_TaskLevel* shorter = DT_TaskLevel::create();
    shorter->setCells(engine::CCArray::create());
    for (int i = 0; i < 2; ++i) shorter->getCells()->addObject(centre->getMenuData()->getLevelData()->rowAt(i));
    list->setLevelData(shorter);
    enginetest::LogCapture log;
    engine::extension::CCTableView* view = list->getTableView();
    // To the first rows and back: the last rows are asked for again, past the new end.
    for (int direction : {-1, 1}) {
        for (int i = 0; i < 12; ++i) {
            const float y = view->getContentOffset().y + static_cast<float>(direction) * 60;
            view->setContentOffset(CCPoint(0, std::max(view->minContainerOffset().y, std::min(0.0f, y))), false);
            step();
        }
    }
    // What the view asks between a count and the cells, as a scene change inside a post can
    // leave it: a collapsed size and an empty cell, read from nothing.
    EXPECT_TRUE(list->tableCellSizeForIndex(view, 5).equals(engine::CCSize(620, 144)));
    engine::extension::CCTableViewCell* standIn = list->tableCellAtIndex(view, 5);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getChildByTag(TaskLevelTable::kCellTag), nullptr);
    EXPECT_TRUE(log.contains("an empty row stands in"));
    list->removeFromParent();
}

// A greyed mark draws its frame's luminance with its alpha, whatever its tint.
TEST_P(StagesGLTest, AGreyedMarkDrawsItsLuminance) {
    TaskCell* cell = stagetest::readScene<TaskCell, TaskCellLoader>("TaskCell");
    ASSERT_NE(cell, nullptr);
    cell->setPosition(CCPoint(320, 480));
    scene_->addChild(cell);
    DT_TaskLevelCell* row = DT_TaskLevelCell::create();
    row->setType(kTaskRowStage);
    row->setData(stage(50002));
    cell->setLevelCell(row);
    TaskCellEx* content = cell->getRowObject();
    content->setBtnState(TaskCellEx::kStateBuyTimes);
    content->greyBtnState(TaskCellEx::kStateBuyTimes);
    auto* mark = dynamic_cast<engine::CCSprite*>(
        content->getNormalSprite()->getChildByTag(TaskCellEx::kMarkHolderTag)->getChildByTag(TaskCellEx::kStateBuyTimes));
    ASSERT_NE(mark, nullptr);
    mark->setColor(engine::ccc3(255, 0, 0));
    step();
    const assetgen::Rgba colour = assetgen::assetColor("ft_normal_037.png");
    const int luma = static_cast<int>(0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b + 0.5);
    const CCPoint at = enginetest::quarterPointInWorld(mark);
    const enginetest::Rgba p = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(p.r, luma, 2);
    EXPECT_NEAR(p.g, luma, 2);
    EXPECT_NEAR(p.b, luma, 2);
    cell->removeFromParent();
}

// A list of ten disabled rows, each with its greyed mark: one grey program at most is linked.
TEST_P(StagesGLTest, TenGreyedRowsLinkOneProgramAtMost) {
    TaskLevelTable* list = TaskLevelTable::create();
    scene_->addChild(list);
    DT_TaskLevel* rows = DT_TaskLevel::create();
    rows->setCells(engine::CCArray::create());
    for (int id : {50002, 50003, 50007, 50008, 50004, 50005, 50006, 50009, 50010, 50011}) {
        DT_TaskLevelCell* row = DT_TaskLevelCell::create();
        row->setType(kTaskRowStage);
        row->setData(stage(id));
        rows->getCells()->addObject(row);
    }
    list->setLevelData(rows);
    engine::gl::ScopedRecorder calls(engine::gl::ScopedRecorder::Mode::Count);
    list->refresh();
    step();
    list->refresh();
    step();
    EXPECT_LE(calls.count("glLinkProgram"), 1u);
    TaskCell* first = list->cellForRow(0);
    ASSERT_NE(first, nullptr);
    CCNode* mark = first->getRowObject()->getNormalSprite()->getChildByTag(TaskCellEx::kMarkHolderTag)->getChildByTag(2);
    EXPECT_TRUE(stagetest::isGrey(mark)) << "the closed stage's mark";
    list->removeFromParent();
}

}  // namespace
