// The sweep result pop-up the hub opens on "UISweepLevel", and its round list: the rounds in
// order with their figures and award heads, recycled rows refilled, closing by either button,
// the touch priorities the host hands down, and a frame that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/task/TaskAttackInfo.h"
#include "Classes/ui/panel/task/TaskAwardTable.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "extensions/scrollview/CCTableViewCell.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/account-server/PlayerState.h"
#include "tools/account-server/StageReplies.h"

namespace {

using engine::CCArray;
using engine::CCNode;
using stagetest::labelText;
using stagetest::shows;

class SweepResult : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        stagetest::loadTaskSheet();
    }
    // The rounds the controller builds from the server's sweep of stage 50008 with three stamina
    // (three rounds: its coins and experience, its clearance award twice, then its rare award).
    static CCArray* threeRounds() {
        accountloop::GameCharacter character;
        character.stamina = 3;
        const accountloop::FighterTables::Stage* row = accountloop::PlayerTables::shared().fighters.stageOf(50008);
        EXPECT_NE(row, nullptr);
        if (row == nullptr) return CCArray::create();
        return RecordFill::sweepResults(accountloop::sweepLevelMessage(*row, character, 50008, 0));
    }
    static TaskAttackAwardData* round(const char* index, const char* award) {
        auto* record = new TaskAttackAwardData();
        record->autorelease();
        record->battleIndex = index;
        record->coin = "3500";
        record->exp = "120";
        record->otherAward = award;
        return record;
    }
    TaskAttackInfo* shownPopup() { return screenstest::topPopup<TaskAttackInfo>(); }
    static TaskAttackCell* rowIn(engine::extension::CCTableViewCell* cell) {
        CCArray* children = cell != nullptr ? cell->getChildren() : nullptr;
        return children != nullptr && children->count() > 0 ? dynamic_cast<TaskAttackCell*>(children->objectAtIndex(0))
                                                             : nullptr;
    }
    TaskAttackCell* rowAt(TaskAttackInfo* popup, unsigned int index) {
        return rowIn(popup->getAwardTable()->getTableView()->cellAtIndex(index));
    }
};

TEST_F(SweepResult, TheRoundBindsItsSceneFile) {
    screenstest::expectBindsContract<TaskAttackCellLoader>("TaskAttackCell");
}

// The wiring's pop-up for the hub's kind, and "UISweepLevel" through the real hub: the pop-up
// at the screen's centre in the pop-up host; anything but an array opens nothing.
TEST_F(SweepResult, TheHubOpensItOnASweep) {
    engine::RefPtr<CCNode> made(HubRegistry::makePopup(PopupKind::SweepResult));
    ASSERT_NE(dynamic_cast<TaskAttackInfo*>(made.get()), nullptr);
    EXPECT_NE(dynamic_cast<SweepResultPort*>(made.get()), nullptr);

    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel",
                                                                               engine::CCString::create("3"));
    EXPECT_EQ(shownPopup(), nullptr);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", threeRounds());
    TaskAttackInfo* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), TipManager::getInstance()->getTipLayer());
    EXPECT_TRUE(popup->getPosition().equals(SmartRes::getInstance()->getCenter()));
    EXPECT_TRUE(shows(popup->getCommonInfo()->getTitleSprite(), "ft_fuben_002.png"));
    EXPECT_EQ(popup->getCommonInfo()->getBtnMode(), 1);
    EXPECT_TRUE(popup->getCommonInfo()->getPopupSize().equals(engine::CCSize(610, 820)));
}

// Three rounds: 245 points each, round 1 at the top, "+experience" and the coins as they are,
// the award's head with the companion mark for the soul stone only.
TEST_F(SweepResult, ThreeRoundsInOrder) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", threeRounds());
    TaskAttackInfo* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    step();
    TaskAwardTable* list = popup->getAwardTable();
    ASSERT_EQ(list->numberOfCellsInTableView(nullptr), 3u);
    EXPECT_TRUE(list->tableCellSizeForIndex(nullptr, 0).equals(engine::CCSize(526, 245)));
    engine::extension::CCTableView* view = list->getTableView();
    EXPECT_FLOAT_EQ(view->getViewSize().height, 560);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y) << "round 1 at the top";
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TaskAttackCell* row = rowAt(popup, i);
        ASSERT_NE(row, nullptr);
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(labelText(row->getTitleLabel()), LangMgr::getInstance()->formatText(73, "s", 100, number.c_str()));
        // The stage details' figures.
        EXPECT_EQ(labelText(row->getBasicAwardNode()->getChildByTag(0)), "+150");
        EXPECT_EQ(labelText(row->getBasicAwardNode()->getChildByTag(1)), "300");
        EXPECT_EQ(row->getHeadNode()->getChildByTag(2)->isVisible(), i == 2) << "the soul stone's mark";
        EXPECT_TRUE(row->getPosition().equals(engine::CCPoint(263, 122.5f)));
    }
    EXPECT_TRUE(shows(rowAt(popup, 0)->getHeadNode()->getChildByTag(1), "item40001_b.png"));
}

// Scrolling away and back refills the recycled rows with their own rounds.
TEST_F(SweepResult, RecycledRowsShowTheirRounds) {
    CCArray* rounds = CCArray::create();
    for (int i = 1; i <= 8; ++i) rounds->addObject(round(std::to_string(i).c_str(), i % 2 ? "7:40001:1" : "2:10004:1"));
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", rounds);
    TaskAttackInfo* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    engine::extension::CCTableView* view = popup->getAwardTable()->getTableView();
    for (float y : {0.0f, view->minContainerOffset().y, 0.0f, view->minContainerOffset().y}) {
        view->setContentOffset(engine::CCPoint(0, y), false);
        step();
        for (unsigned int i = 0; i < 8; ++i) {
            TaskAttackCell* row = rowAt(popup, i);
            if (row == nullptr) continue;
            SCOPED_TRACE(i);
            const std::string number = std::to_string(i + 1);
            EXPECT_EQ(labelText(row->getTitleLabel()), LangMgr::getInstance()->formatText(73, "s", 100, number.c_str()));
            EXPECT_EQ(row->getHeadNode()->getChildByTag(2)->isVisible(), i % 2 == 1);
        }
    }
    EXPECT_LE(view->getCellsUsed()->count() + view->getCellsFreed()->count(), 5u) << "rows are recycled";
}

// A round without an extra award shows the head as its scene file has it, without the mark,
// also in a row that showed a companion before.
TEST_F(SweepResult, ARoundWithoutAnAwardShowsTheFilesHead) {
    const engine::RefPtr<CCArray> held(CCArray::create());
    CCArray* rounds = held.get();
    rounds->addObject(round("1", "2:10004:1"));
    rounds->addObject(round("2", "0"));
    rounds->addObject(round("3", ""));
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", rounds);
    TaskAttackInfo* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    step();
    TaskAttackCell* second = rowAt(popup, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->getHeadNode()->getChildByTag(2)->isVisible());
    EXPECT_TRUE(shows(second->getHeadNode()->getChildByTag(1), "friend001_b.png"));
    EXPECT_EQ(labelText(second->getDesLabel()), " ");
    // The first row, refilled with a round without an award, goes back to the file's head.
    TaskAttackCell* first = rowAt(popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getHeadNode()->getChildByTag(2)->isVisible());
    EXPECT_NE(labelText(first->getDesLabel()), " ") << "the companion's description";
    first->updateCell(rounds->objectAtIndex(2));
    EXPECT_EQ(labelText(first->getDesLabel()), " ");
    EXPECT_FALSE(first->getHeadNode()->getChildByTag(2)->isVisible());
    EXPECT_TRUE(shows(first->getHeadNode()->getChildByTag(1), "friend001_b.png"));
    EXPECT_TRUE(shows(first->getHeadNode()->getChildByTag(0), "bg_020.png"));
}

// Both buttons close it the same way: the after-battle checks, then the stage rows' refresh.
TEST_F(SweepResult, EitherButtonClosesWithBothPosts) {
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", threeRounds());
        TaskAttackInfo* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        modeltest::NotificationRecorder posts({"UIUpdateFightResult", "UI_Task_RefreshLevel"});
        EXPECT_TRUE(screenstest::press(popup->getCommonInfo()->getButton(kind)));
        EXPECT_EQ(stagetest::names(posts), (std::vector<std::string>{"UIUpdateFightResult", "UI_Task_RefreshLevel"}));
        EXPECT_EQ(shownPopup(), nullptr);
    }
}

// The host's priority p: the frame p - 1 (its menu p - 2), the list p - 2; the list starts at
// the host's first priority.
TEST_F(SweepResult, TheHostsPriorityIsHandedDown) {
    engine::RefPtr<TaskAttackInfo> popup(TaskAttackInfo::create());
    ASSERT_NE(popup.get(), nullptr);
    EXPECT_EQ(popup->getAwardTable()->getTableView()->getTouchPriority(), touchprio::kHostBase);
    popup->setLayerPriority(-2248);
    EXPECT_EQ(popup->getLayerPriority(), -2248);
    EXPECT_EQ(popup->getCommonInfo()->getTouchPriority(), -2249);
    EXPECT_EQ(popup->getCommonInfo()->getMenu()->getTouchPriority(), -2250);
    EXPECT_EQ(popup->getAwardTable()->getTableView()->getTouchPriority(), -2250);
}

// An array of anything but sweep records shows none of it; an empty one an empty list.
TEST_F(SweepResult, OnlySweepRecordsAreShown) {
    engine::RefPtr<TaskAttackInfo> popup(TaskAttackInfo::create());
    CCArray* mixed = CCArray::create();
    mixed->addObject(engine::CCString::create("x"));
    mixed->addObject(round("1", "7:40001:1"));
    popup->setAwardList(mixed);
    EXPECT_EQ(popup->getAwardTable()->numberOfCellsInTableView(nullptr), 1u);
    popup->setAwardList(CCArray::create());
    EXPECT_EQ(popup->getAwardTable()->numberOfCellsInTableView(nullptr), 0u);
    popup->setAwardList(nullptr);
    EXPECT_EQ(popup->getAwardTable()->numberOfCellsInTableView(nullptr), 0u);
}

// Without its frame's scene file the pop-up is not made, and the hub opens nothing.
TEST_F(SweepResult, WithoutItsFrameNothingOpens) {
    enginetest::TempDir empty;
    const std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    engine::CCFileUtilsLinux::setBundleRoot(empty.path());
    engine::CCFileUtils::purgeFileUtils();
    enginetest::LogCapture log;
    EXPECT_EQ(TaskAttackInfo::create(), nullptr);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISweepLevel", threeRounds());
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_TRUE(log.contains("stage: the sweep result's frame cannot be read"));
    engine::CCFileUtilsLinux::setBundleRoot("");
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
}

}  // namespace
