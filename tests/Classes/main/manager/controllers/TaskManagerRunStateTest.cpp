// The quest manager's run state on the sample tables: the stage record reset, the collection
// reward look-up and order, and the sweep cool-down stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/support/game/ControllerFixture.h"

namespace {

using TaskManagerRunState = gametest::ModelControllerFixture;

std::vector<TaskLevel*> stages() {
    std::vector<TaskLevel*> out;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(TaskManager::getInstance()->getTaskDic(), element) {
        out.push_back(dynamic_cast<TaskLevel*>(element->getObject()));
    }
    return out;
}

TEST_F(TaskManagerRunState, ResetLevelRecordsClearsEveryStageAndPeach) {
    TaskManager* tasks = TaskManager::getInstance();
    const std::vector<TaskLevel*> all = stages();
    ASSERT_GE(all.size(), 2u);
    for (TaskLevel* level : all) {
        ASSERT_NE(level, nullptr);
        level->star = "3";
        level->attackCountToday = "5";
        TaskScene* scene = tasks->getSceneByKey(level->groupID);
        ASSERT_NE(scene, nullptr);
        scene->peacheaten = true;
    }
    clock.set(5000);
    tasks->setSweepCoolDown(90);
    tasks->setNeedRefresh(false);
    clock.set(6000);

    tasks->resetLevelRecords();
    for (TaskLevel* level : all) {
        SCOPED_TRACE(level->id);
        EXPECT_EQ(level->star, "0");
        EXPECT_EQ(level->attackCountToday, "0");
        // Back to false: a fresh set of records says again which peaches were eaten.
        EXPECT_FALSE(tasks->getSceneByKey(level->groupID)->peacheaten);
    }
    EXPECT_EQ(tasks->getSweepCoolDown(), 0);
    EXPECT_EQ(tasks->getSweepSetTime(), 6000);
    EXPECT_TRUE(tasks->isNeedRefresh());
}

// What the cases of one process rely on: the manager as the first call of a process gives
// it, and the next load reads the seven tables again, with their rows as the files hold them.
TEST_F(TaskManagerRunState, TheManagerStartsOverAndTheNextLoadReadsTheTablesAgain) {
    TaskManager* tasks = TaskManager::getInstance();
    const int firstId = tasks->getFirstLevelId();
    TaskLevel* first = tasks->getTaskLevel(firstId);
    ASSERT_NE(first, nullptr);
    const std::string star = first->star;
    first->star = star + "9";
    clock.set(5000);
    tasks->setSweepCoolDown(90);
    tasks->setNeedRefresh(false);
    tasks->setBoughtResetTimes(3);

    tasks->resetForTesting();
    EXPECT_EQ(tasks->getTaskDic(), nullptr);
    EXPECT_EQ(tasks->getSceneDic(), nullptr);
    EXPECT_EQ(tasks->getTalkDic(), nullptr);
    EXPECT_EQ(tasks->getSignList(), nullptr);
    EXPECT_EQ(tasks->getTianyuanList(), nullptr);
    EXPECT_EQ(tasks->getSpiritPriceList(), nullptr);
    EXPECT_EQ(tasks->getLevelResetPriceList(), nullptr);
    EXPECT_EQ(tasks->getSweepCoolDown(), 0);
    EXPECT_EQ(tasks->getSweepSetTime(), 0);
    EXPECT_TRUE(tasks->isNeedRefresh());
    EXPECT_EQ(tasks->getBoughtResetTimes(), 0);
    EXPECT_EQ(tasks->getFirstLevelId(), 0);

    {
        enginetest::LogCapture quiet;
        tasks->loadTables(&reader);
    }
    EXPECT_EQ(tasks->getFirstLevelId(), firstId);
    ASSERT_NE(tasks->getTaskLevel(firstId), nullptr);
    EXPECT_EQ(tasks->getTaskLevel(firstId)->star, star);
    for (engine::CCArray* list : {tasks->getSignList(), tasks->getTianyuanList(), tasks->getSpiritPriceList(),
                                  tasks->getLevelResetPriceList()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->count(), 0u);
    }
    ASSERT_NE(tasks->getTalkDic(), nullptr);
    EXPECT_GT(tasks->getTalkDic()->count(), 0u);
}

TEST_F(TaskManagerRunState, TheSweepCoolDownIsStampedByTheGameClock) {
    TaskManager* tasks = TaskManager::getInstance();
    clock.set(1234567);
    tasks->setSweepCoolDown(-5);
    EXPECT_EQ(tasks->getSweepCoolDown(), -5);
    EXPECT_EQ(tasks->getSweepSetTime(), 1234567);
}

TEST_F(TaskManagerRunState, FindTianyuanCollectById) {
    TaskManager* tasks = TaskManager::getInstance();
    TianyuanCollectData* second = tasks->findTianyuanCollect("2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, "2");
    EXPECT_EQ(second->needNpcCount, 3);
    EXPECT_EQ(tasks->findTianyuanCollect("99"), nullptr);
    EXPECT_EQ(tasks->findTianyuanCollect(""), nullptr);
}

TEST_F(TaskManagerRunState, TheTianyuanOrder) {
    auto row = [](bool taken, bool canTake, int owned) {
        auto* out = new TianyuanCollectData();
        out->hasTakenAward = taken;
        out->canTakeAward = canTake;
        out->ownedNpcCount = owned;
        out->autorelease();
        return out;
    };
    struct Case {
        TianyuanCollectData* a;
        TianyuanCollectData* b;
        bool aFirst;
        bool bFirst;
    };
    const std::vector<Case> cases = {
        {row(false, false, 0), row(true, true, 9), true, false},  // untaken first, whatever else
        {row(false, true, 0), row(false, false, 9), true, false},  // takeable next
        {row(true, false, 5), row(true, false, 2), true, false},   // then more companions
        {row(false, true, 3), row(false, true, 3), false, false},  // equal: neither
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TaskManager::compareTianyuan(cases[i].a, cases[i].b), cases[i].aFirst);
        EXPECT_EQ(TaskManager::compareTianyuan(cases[i].b, cases[i].a), cases[i].bFirst);
    }

    // The sample rows sorted: the one already taken last, the takeable one first.
    TaskManager* tasks = TaskManager::getInstance();
    engine::CCArray* list = tasks->getTianyuanList();
    ASSERT_EQ(list->count(), 10u);
    tasks->findTianyuanCollect("1")->hasTakenAward = true;
    tasks->findTianyuanCollect("3")->canTakeAward = true;
    tasks->sortTianyuanList();
    std::vector<std::string> order;
    for (unsigned i = 0; i < list->count(); ++i) order.push_back(dynamic_cast<TianyuanCollectData*>(list->objectAtIndex(i))->id);
    // The sets neither taken nor takeable, all without companions, keep their table order.
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "4", "5", "6", "7", "8", "9", "10", "1"}));
}

}  // namespace
