// The stage screen in the real hub (GL-free): its registration as screen type 2, the records it
// asks for once per login, its observers (alive while it is off the scene) and its message
// centre (alive only while it is on it), and the focus notifications it takes or ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "Classes/ui/panel/task/StageScreens.h"
#include "Classes/ui/panel/task/TaskPanel.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "Classes/ui/panel/task/table/TaskLevelTable.h"
#include "Classes/ui/panel/task/table/TaskMenuTable.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/account-server/StageReplies.h"

namespace {

using stagetest::stage;

class StagePanel : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        stagetest::loadTaskSheet();
        seed().figures("2", "30");
        catalogue = accountloop::StageCatalogue::fromTables();
        character.stages = accountloop::sceneClearedButLast(catalogue, 1);
        TaskManager::getInstance()->setNeedRefresh(true);
        // Records as they stand after a reply: every stage at "0".
        for (const accountloop::StageCatalogue::Stage& row : catalogue.stages) {
            stage(static_cast<int>(row.id))->star = "0";
            stage(static_cast<int>(row.id))->attackCountToday = "0";
        }
    }
    // The game server's answer to "GetLevelRecords", from the character's records.
    void answerRecords(screenstest::ReplyScript& replies) {
        replies.on("GetLevelRecords", [this](const std::string&) {
            return screenstest::reply("GetLevelRecordsToClient",
                                      accountloop::levelRecordsMessage(catalogue, character, clock_now()));
        });
    }
    int64_t clock_now() { return screenstest::kScreenClockStart; }
    static void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }

    accountloop::StageCatalogue catalogue;
    accountloop::GameCharacter character;
};

TEST_F(StagePanel, RegistersAsScreenTypeTwo) {
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_Task));
    EXPECT_EQ(HubRegistry::buildRow(PanelType_Task).kind, PanelBuild::Create);
    const panelfamily::Row* row = panelfamily::find("TaskPanel");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->madeBy, panelfamily::MadeBy::Create);
    EXPECT_TRUE(registerStageScreens()) << "a second wiring leaves the slots as they are";
    engine::RefPtr<CCPanel> made(HubRegistry::makePanel(PanelType_Task, nullptr));
    auto* panel = dynamic_cast<TaskPanel*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelType(), PanelType_Task);
    boxes().expectNoToast();
    // What the screen and its pop-up read is in the bundle.
    for (const char* file : {"ccb/TaskCell.ccbi", "ccb/TaskInfo.ccbi", "ccb/TaskAttackCell.ccbi", "ccb/CommonInfo.ccbi",
                             "image/ui/task/taskRes.plist", "image/ui/common/disable/bg_19.png"}) {
        EXPECT_TRUE(GameHelper::isFileExist(file)) << file;
    }
}

// The first visit of a login asks for the records and fills both lists from the reply; a
// later visit builds from the records held, asking nothing.
TEST_F(StagePanel, RecordsAreAskedForOncePerLogin) {
    screenstest::ReplyScript replies;
    answerRecords(replies);
    auto* panel = screenstest::switchTo<TaskPanel>(PanelType_Task);
    ASSERT_NE(panel, nullptr);
    commands().expectSent({"GetLevelRecords"});
    EXPECT_EQ(panel->getLevelTable()->numberOfCellsInTableView(nullptr), 0u) << "empty until the reply";
    step();
    EXPECT_FALSE(TaskManager::getInstance()->isLevelRecordsDirty());
    DT_TaskMenu* menu = panel->getDataCenter()->getMenuData();
    EXPECT_EQ(menu->getCurSceneIndex(), 0);
    EXPECT_EQ(panel->getMenuTable()->getMenuData(), menu);
    EXPECT_EQ(panel->getLevelTable()->getLevelData(), menu->getLevelData());
    EXPECT_EQ(panel->getLevelTable()->numberOfCellsInTableView(nullptr), 7u) << "five stages, award, extra stage";
    EXPECT_EQ(menu->getLevelData()->getFocusIndex(), 4u) << "the last ordinary stage";
    EXPECT_EQ(std::string(panel->getDescLabel()->getString()), TaskManager::getInstance()->getTaskScene(1)->description);

    ASSERT_NE(screenstest::switchTo(PanelType_Interface), nullptr);
    panel = screenstest::switchTo<TaskPanel>(PanelType_Task);
    ASSERT_NE(panel, nullptr);
    commands().expectNothingSent();
    EXPECT_EQ(panel->getLevelTable()->numberOfCellsInTableView(nullptr), 7u) << "built as it entered";
}

// Observers live from init to the panel's end (a refresh reaches it off the scene); the message
// centre only while it is on the scene, a new one each entry.
TEST_F(StagePanel, ObserversOutliveTheSceneTheMessageCentreDoesNot) {
    TaskManager::getInstance()->setNeedRefresh(false);
    for (int id : {50001, 50002}) stage(id)->star = "3";
    engine::RefPtr<CCPanel> made(TaskPanel::create());
    auto* panel = dynamic_cast<TaskPanel*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMessageCenter(), nullptr);
    post("UIGetLevelRecord");
    EXPECT_NE(panel->getDataCenter()->getMenuData()->getLevelData(), nullptr) << "refreshed off the scene";
    running.scene()->addChild(panel);
    MessageCenter* first = panel->getMessageCenter();
    EXPECT_NE(first, nullptr);
    panel->removeFromParent();
    EXPECT_EQ(panel->getMessageCenter(), nullptr);
    running.scene()->addChild(panel);
    EXPECT_NE(panel->getMessageCenter(), nullptr);
    EXPECT_DEATH(panel->onEnter(), "m_messageCenter == NULL");
    panel->removeFromParent();
}

// "UI_Task_SetLevelFocus": a listed stage takes the focus without a redraw, and the next
// refresh brings it to the top; a stage no row shows, or no integer, leaves the focus.
TEST_F(StagePanel, AFocusForARowTakesItOthersAreIgnored) {
    TaskManager::getInstance()->setNeedRefresh(false);
    for (int id : {50001, 50002, 50003}) stage(id)->star = "3";
    auto* panel = screenstest::switchTo<TaskPanel>(PanelType_Task);
    ASSERT_NE(panel, nullptr);
    DT_TaskLevel* rows = panel->getDataCenter()->getMenuData()->getLevelData();
    ASSERT_EQ(rows->getFocusIndex(), 3u);
    post("UI_Task_SetLevelFocus", engine::CCInteger::create(50003));
    EXPECT_EQ(rows->getFocusIndex(), 2u);
    for (engine::CCObject* payload : {static_cast<engine::CCObject*>(engine::CCInteger::create(99999)),
                                      static_cast<engine::CCObject*>(engine::CCString::create("50001")),
                                      static_cast<engine::CCObject*>(nullptr)}) {
        post("UI_Task_SetLevelFocus", payload);
        EXPECT_EQ(rows->getFocusIndex(), 2u);
    }
    post("UI_Task_RefreshLevel");
    engine::extension::CCTableView* view = panel->getLevelTable()->getTableView();
    const float below = 5 * 144;  // rows 2 to 6
    EXPECT_FLOAT_EQ(view->getContentOffset().y, std::min(0.0f, view->getViewSize().height - below));
    // Other payloads of the integer posts are ignored as well.
    post("UI_Task_SceneSelect", engine::CCString::create("1"));
    post("UI_Task_LevelSelect", nullptr);
    EXPECT_EQ(panel->getDataCenter()->getMenuData()->getCurSceneIndex(), 0);
}

}  // namespace
