// The stage data centre on tables of its own: which scenes open, which rows a scene lists and
// in what order, the focus, the unfolded row, what each step posts, and the broken tables and
// out-of-range posts it must survive.
//
// Tables: scene 1 has five ordinary stages 50001-50005 and the extra stage 50901 last; scene 2
// has 50006-50008; scene 3 has 50899, 50900 (still ordinary) and the extra stage 50905.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using modeltest::Row;

class StageDataCenter : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<Row> scenes;
        for (const char* id : {"1", "2", "3"}) {
            scenes.push_back({{"id", id}, {"name", sceneName(id)},
                              {"description", std::string("描述") + id}, {"awardStr", "7:40001:2"}});
        }
        table("XScene.csv", scenes);
        std::vector<Row> stages;
        const std::vector<std::pair<std::string, std::string>> layout = {
            {"50001", "1"}, {"50002", "1"}, {"50003", "1"}, {"50004", "1"}, {"50005", "1"}, {"50901", "1"},
            {"50006", "2"}, {"50007", "2"}, {"50008", "2"}, {"50899", "3"}, {"50900", "3"}, {"50905", "3"}};
        for (const auto& [id, scene] : layout) stages.push_back({{"id", id}, {"name", "关" + id}, {"groupID", scene}});
        table("XLevel.csv", stages);
        load();
        records({});
        centre = TaskDataCenter::create();
        centre->retain();
    }
    void TearDown() override {
        centre->release();
        ModelFixture::TearDown();
    }

    static std::string sceneName(const char* id) { return std::string("场景") + id; }
    static TaskLevel* stage(const std::string& id) { return TaskManager::getInstance()->getTaskLevelByKey(id); }
    // Records have arrived: every stage "0" unless listed ("50001=3").
    static void records(const std::map<std::string, std::string>& stars) {
        TaskManager* tasks = TaskManager::getInstance();
        for (int id : {50001, 50002, 50003, 50004, 50005, 50901, 50006, 50007, 50008, 50899, 50900, 50905}) {
            TaskLevel* level = tasks->getTaskLevel(id);
            auto found = stars.find(std::to_string(id));
            level->star = found != stars.end() ? found->second : "0";
        }
    }
    static void clear(std::initializer_list<const char*> ids) {
        for (const char* id : ids) stage(id)->star = "3";
    }

    DT_TaskMenu* menu() { return centre->getMenuData(); }
    DT_TaskLevel* list() { return menu()->getLevelData(); }
    // The rows: S<stage> stage, A<scene> award, X<stage> extra stage, N<scene> next scene,
    // "*" when unfolded, "!" on the focused row.
    std::string rows() { return rowsOf(list()); }
    static std::string rowsOf(DT_TaskLevel* level) {
        if (level == nullptr) return "(none)";
        std::ostringstream out;
        for (unsigned int i = 0; i < level->rowCount(); ++i) {
            DT_TaskLevelCell* row = level->rowAt(i);
            if (i > 0) out << ' ';
            switch (row->getType()) {
                case kTaskRowStage: out << 'S' << dynamic_cast<TaskLevel*>(row->getData())->id; break;
                case kTaskRowAward: out << 'A' << dynamic_cast<TaskScene*>(row->getData())->id; break;
                case kTaskRowExtra: out << 'X' << dynamic_cast<TaskLevel*>(row->getData())->id; break;
                case kTaskRowNextScene: out << 'N' << dynamic_cast<engine::CCInteger*>(row->getData())->getValue(); break;
                default: out << '?';
            }
            if (row->isOpen()) out << '*';
            if (i == level->getFocusIndex()) out << '!';
        }
        return out.str();
    }
    std::vector<std::string> posted() {
        std::vector<std::string> names;
        for (const auto& entry : posts.entries()) names.push_back(entry.name);
        posts.clear();
        return names;
    }

    TaskDataCenter* centre = nullptr;
    modeltest::NotificationRecorder posts{{"UI_Task_RefreshMenu", "UI_Task_RefreshLevel"}};
};

const std::vector<std::string> kBoth = {"UI_Task_RefreshMenu", "UI_Task_RefreshLevel"};
const std::vector<std::string> kLevel = {"UI_Task_RefreshLevel"};
const std::vector<std::string> kNone = {};

// The first build, by records: the open scene count, the scene shown (the last one open) and
// its rows.
TEST_F(StageDataCenter, TheFirstBuildShowsTheLastOpenScene) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> stars;
        bool peachOfScene1;
        unsigned int open;
        int shown;
        const char* rows;
    };
    const std::map<std::string, std::string> scene1 = {{"50001", "3"}, {"50002", "3"}, {"50003", "3"},
                                                       {"50004", "3"}, {"50005", "3"}};
    std::map<std::string, std::string> everything = scene1;
    for (const char* id : {"50006", "50007", "50008", "50899", "50900"}) everything[id] = "3";
    const Case cases[] = {
        {"nothing cleared", {}, false, 1, 0, "S50001! S50002"},
        {"scene 1 cleared, scene 2 untouched", scene1, false, 2, 1, "S50006! S50007"},
        {"every scene cleared", everything, false, 3, 2, "S50899! S50900 A3 X50905"},
        {"up to the third stage", {{"50001", "3"}, {"50002", "3"}, {"50003", "2"}}, false, 1, 0,
         "S50001 S50002 S50003 S50004! S50005 A1 X50901"},
        {"the same, award taken", {{"50001", "3"}, {"50002", "3"}, {"50003", "2"}}, true, 1, 0,
         "S50001 S50002 S50003 S50004! S50005 X50901"},
        // An empty star text is not "0": the stage counts as cleared.
        {"an empty star", {{"50001", ""}}, false, 1, 0, "S50001 S50002! S50003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TaskDataCenter* fresh = TaskDataCenter::create();
        records(c.stars);
        TaskManager::getInstance()->getTaskScene(1)->peacheaten = c.peachOfScene1;
        posts.clear();
        fresh->refresh();
        EXPECT_EQ(posted(), kBoth);
        DT_TaskMenu* built = fresh->getMenuData();
        EXPECT_EQ(built->getSceneCount(), 3u);
        EXPECT_EQ(built->getOpenSceneCount(), c.open);
        EXPECT_EQ(built->getCurSceneIndex(), c.shown);
        EXPECT_EQ(rowsOf(built->getLevelData()), c.rows);
        ASSERT_EQ(built->getSceneNames()->count(), 3u);
        EXPECT_STREQ(dynamic_cast<engine::CCString*>(built->getSceneNames()->objectAtIndex(2))->getCString(), "场景3");
    }
}

// Each refresh reveals one more stage at most, against the open count from before it; the
// next-scene row waits until every ordinary stage is listed (the stage rows stay in table
// order, and no stage is skipped, however many were cleared in between).
TEST_F(StageDataCenter, RefreshesRevealOneStageAtATimeAndTheNextSceneLast) {
    centre->refresh();
    posted();
    ASSERT_EQ(rows(), "S50001! S50002");

    clear({"50001"});
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002! S50003");
    EXPECT_EQ(posted(), kLevel) << "the strip did not change";

    // Three cleared before one refresh: one stage row is added, and no end row yet.
    clear({"50002", "50003", "50004"});
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003! S50004");
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004! S50005 A1 X50901");
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004! S50005 A1 X50901") << "nothing more to reveal";
    posted();

    // The last ordinary stage cleared: the next scene's row comes (the scene's id is not above
    // the open count from before this refresh), then the strip opens scene 2.
    clear({"50005"});
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004! S50005 A1 X50901 N1");
    EXPECT_EQ(posted(), kBoth);
    EXPECT_EQ(menu()->getOpenSceneCount(), 2u);
    EXPECT_EQ(menu()->getCurSceneIndex(), 0) << "the scene on show stays";

    // The award taken: its row goes, the others keep their order and the focus its row.
    TaskManager::getInstance()->getTaskScene(1)->peacheaten = true;
    list()->setFocusIndex(6);
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004 S50005 X50901! N1");
}

// Touching rows: a stage row unfolds and takes the focus, every other row folds (also one the
// focus had left); the award row does nothing; the next-scene row shows the next scene.
TEST_F(StageDataCenter, TouchingRows) {
    records({{"50001", "3"}, {"50002", "3"}, {"50003", "3"}});
    centre->refresh();
    ASSERT_EQ(rows(), "S50001 S50002 S50003 S50004! S50005 A1 X50901");
    posted();

    centre->selectLevelRow(1);
    EXPECT_EQ(rows(), "S50001 S50002*! S50003 S50004 S50005 A1 X50901");
    EXPECT_EQ(posted(), kLevel);
    centre->selectLevelRow(1);
    EXPECT_EQ(rows(), "S50001 S50002! S50003 S50004 S50005 A1 X50901") << "a second touch folds it";
    posted();

    // B open, the attack button of C moves the focus, then A is touched: only A is open.
    centre->selectLevelRow(1);
    EXPECT_TRUE(centre->setFocusToStage(50003));
    EXPECT_EQ(rows(), "S50001 S50002* S50003! S50004 S50005 A1 X50901");
    centre->selectLevelRow(0);
    EXPECT_EQ(rows(), "S50001*! S50002 S50003 S50004 S50005 A1 X50901");
    posted();

    // The extra stage row unfolds like a stage row; the award row does nothing.
    centre->selectLevelRow(6);
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004 S50005 A1 X50901*!");
    posted();
    centre->selectLevelRow(5);
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004 S50005 A1 X50901*!");
    EXPECT_EQ(posted(), kNone);

    // A focus for a stage no row shows, or no stage at all: the focus stays.
    EXPECT_FALSE(centre->setFocusToStage(99999));
    EXPECT_FALSE(centre->setFocusToStage(50008));
    EXPECT_EQ(list()->getFocusIndex(), 6u);
}

TEST_F(StageDataCenter, TheNextSceneRowAndSceneChanges) {
    clear({"50001", "50002", "50003", "50004", "50005"});
    centre->refresh();
    ASSERT_EQ(menu()->getCurSceneIndex(), 1);
    centre->changeScene(0);
    ASSERT_EQ(rows(), "S50001! S50002 S50003 S50004 S50005 A1 X50901 N1");
    posted();
    // The scene on show: nothing.
    centre->changeScene(0);
    EXPECT_EQ(posted(), kNone);

    // The next-scene row shows scene 2 with a fresh list.
    centre->selectLevelRow(7);
    EXPECT_EQ(menu()->getCurSceneIndex(), 1);
    EXPECT_EQ(rows(), "S50006! S50007");
    EXPECT_EQ(posted(), kBoth);
    // Back to scene 1: built afresh, every row folded.
    centre->selectLevelRow(0);
    centre->changeScene(0);
    EXPECT_EQ(rows(), "S50001! S50002 S50003 S50004 S50005 A1 X50901 N1");
}

// Posts of values no poster sends, and calls before the first build: ignored with a line.
TEST_F(StageDataCenter, OutOfRangeValuesChangeNothing) {
    enginetest::LogCapture log;
    centre->selectLevelRow(0);
    centre->changeScene(1);
    EXPECT_FALSE(centre->setFocusToStage(50001));
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(posted(), kNone);
    EXPECT_TRUE(log.contains("stage: no row 0 to select"));
    EXPECT_TRUE(log.contains("before the first build"));

    centre->refresh();
    posted();
    const std::string before = rows();
    for (int index : {-1, 3, 1000000}) {
        SCOPED_TRACE(index);
        centre->changeScene(index);
        centre->selectLevelRow(index);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(menu()->getCurSceneIndex(), 0);
        EXPECT_EQ(posted(), kNone);
    }
    EXPECT_TRUE(log.contains("stage: no scene index 1000000 on the map of 3"));
}

// A list of one stage row for a scene of five ordinary stages (no focused stage behind the
// last one) is built again from the records, on the same scene.
TEST_F(StageDataCenter, AListTooShortToUpdateIsBuiltAgain) {
    clear({"50001", "50002"});
    centre->refresh();
    DT_TaskLevel* level = list();
    level->getCells()->removeObjectAtIndex(3);
    level->getCells()->removeObjectAtIndex(2);
    level->getCells()->removeObjectAtIndex(1);
    ASSERT_EQ(rows(), "S50001");
    enginetest::LogCapture log;
    centre->updateLevelData(TaskManager::getInstance()->getTaskScene(1), level);
    EXPECT_EQ(rows(), "S50001 S50002 S50003! S50004");
    EXPECT_EQ(menu()->getCurSceneIndex(), 0);
    EXPECT_TRUE(log.contains("the list is built again"));
}

// Broken tables: no scene at all; a scene the map counts that the tables lack; a scene without
// stages; a stage whose scene is missing.  What can be built is, without reading outside a list.
TEST_F(StageDataCenter, BrokenTables) {
    enginetest::LogCapture log;
    // The last listed stage names a scene the tables lack: no end rows.
    records({{"50001", "3"}, {"50002", "3"}, {"50003", "3"}});
    stage("50005")->groupID = "77";
    centre->refresh();
    EXPECT_EQ(rows(), "S50001 S50002 S50003 S50004! S50005");
    EXPECT_TRUE(log.contains("stage: stage 50005 names no scene 77; no end rows"));
    stage("50005")->groupID = "1";

    // Scene 2 without stages: the map opens up to it and shows an empty list.
    engine::CCArray* levels = TaskManager::getInstance()->getTaskScene(2)->getLevels();
    levels->retain();
    levels->removeAllObjects();
    clear({"50004", "50005"});
    TaskDataCenter* second = TaskDataCenter::create();
    second->refresh();
    EXPECT_EQ(second->getMenuData()->getOpenSceneCount(), 2u);
    EXPECT_EQ(second->getMenuData()->getLevelData()->rowCount(), 0u);
    EXPECT_TRUE(log.contains("stage: scene 2 has no stage"));
    second->refresh();
    second->selectLevelRow(0);
    levels->release();
}

TEST_F(StageDataCenter, NoScenesAtAll) {
    TaskManager::getInstance()->getSceneDic()->removeAllObjects();
    enginetest::LogCapture log;
    centre->refresh();
    EXPECT_EQ(posted(), kBoth);
    EXPECT_EQ(menu()->getSceneCount(), 0u);
    EXPECT_EQ(menu()->getOpenSceneCount(), 0u);
    EXPECT_EQ(list()->rowCount(), 0u);
    centre->refresh();
    EXPECT_EQ(posted(), kLevel) << "the strip changed only at the first build";
    centre->selectLevelRow(0);
    centre->changeScene(1);
    EXPECT_EQ(posted(), kNone);
}

TEST_F(StageDataCenter, ExtraStagesAreThoseAbove50900) {
    EXPECT_FALSE(isExtraStageId("50900"));
    EXPECT_TRUE(isExtraStageId("50901"));
    EXPECT_FALSE(isExtraStageId(""));
}

}  // namespace
