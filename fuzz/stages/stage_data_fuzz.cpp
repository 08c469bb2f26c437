// The stage data centre over hostile stage tables and any order of the stage screen's posts
// (GL-free).  The bytes build 0 to 6 scenes (some of the map's ids missing, peaches eaten or
// not) with 0 to 12 stages each (ids around 50900, any star and attack texts, a group id that
// sometimes names no scene or another scene), then up to 48 steps: star changes of any stages
// followed by a refresh, scene selections, row selections and focus posts with any values.
// Checks after every step: no sanitizer report; the focus lies on a row or the list is empty;
// at most one row is unfolded; the stage rows come first and are the scene's ordinary stages
// from its first, in table order, without a gap.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/support/CCLog.h"
#include "fuzz/FuzzApp.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace stage_data_fuzz {

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "stage_data_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The data centre's lines are the expected answers to broken tables: kept out of the output.
class Quiet : public engine::LogSink {
public:
    void write(const char*, size_t) override {}
};
Quiet g_quiet;

const char* const kStars[] = {"0", "1", "2", "3", "", "5", "x", "03"};
const char* const kCounts[] = {"0", "1", "10", "", "9", "010"};

std::vector<TaskLevel*> ordinaryStagesOf(TaskScene* scene) {
    std::vector<TaskLevel*> ordinary;
    engine::CCArray* levels = scene != nullptr ? scene->getLevels() : nullptr;
    for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i) {
        auto* stage = dynamic_cast<TaskLevel*>(levels->objectAtIndex(i));
        if (stage != nullptr && !isExtraStageId(stage->id)) ordinary.push_back(stage);
    }
    return ordinary;
}

void check(TaskDataCenter* centre) {
    DT_TaskMenu* menu = centre->getMenuData();
    DT_TaskLevel* list = menu->getLevelData();
    if (list == nullptr) return;
    const unsigned int rows = list->rowCount();
    if (rows > 0 && list->getFocusIndex() >= rows) fail("focus past the rows", std::to_string(list->getFocusIndex()));
    int open = 0;
    bool endRows = false;
    unsigned int stageRows = 0;
    for (unsigned int i = 0; i < rows; ++i) {
        DT_TaskLevelCell* row = list->rowAt(i);
        if (row == nullptr) fail("a row that is no row", std::to_string(i));
        if (row->isOpen()) ++open;
        if (row->getType() == kTaskRowStage) {
            if (endRows) fail("a stage row behind an end row", std::to_string(i));
            ++stageRows;
        } else if (row->getType() >= kTaskRowAward && row->getType() <= kTaskRowNextScene) {
            endRows = true;
        } else {
            fail("a row of no type", std::to_string(row->getType()));
        }
    }
    if (open > 1) fail("rows unfolded at once", std::to_string(open));
    TaskScene* scene = TaskManager::getInstance()->getTaskScene(menu->getCurSceneIndex() + 1);
    const std::vector<TaskLevel*> ordinary = ordinaryStagesOf(scene);
    if (stageRows > ordinary.size()) fail("more stage rows than stages", std::to_string(stageRows));
    for (unsigned int i = 0; i < stageRows; ++i) {
        if (list->rowAt(i)->getData() != ordinary[i]) fail("a stage row out of order or a gap", std::to_string(i));
    }
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(stage_data_fuzz)(int*, char***) {
    engine::setLogSink(&g_quiet);
    engine::CCPoolManager::sharedPoolManager()->push();
    // Empty tables to fill by hand (no file is read).
    static ConfigHelper reader;
    TaskManager::getInstance()->resetForTesting();
    TaskManager::getInstance()->initTasks(&reader);
    return 0;
}

ENGINE_FUZZ_TARGET(stage_data_fuzz)(const uint8_t* data, size_t size) {
    fuzzsupport::ByteStream in(data, size);
    TaskManager* tasks = TaskManager::getInstance();
    engine::CCDictionary* scenes = tasks->getSceneDic();
    engine::CCDictionary* stages = tasks->getTaskDic();
    if (scenes == nullptr || stages == nullptr) fail("no tables", "");
    scenes->removeAllObjects();
    stages->removeAllObjects();

    std::vector<TaskLevel*> made;
    const int sceneCount = in.byte() % 7;
    for (int id = 1; id <= sceneCount; ++id) {
        const uint8_t flags = in.byte();
        // A map id the tables lack now and then.
        if (flags % 8 == 7) continue;
        auto* scene = new TaskScene();
        scene->id = std::to_string(id);
        scene->name = "s";
        scene->peacheaten = (flags & 8) != 0;
        scenes->setObject(scene, scene->id);
        scene->release();
        const int stageCount = in.byte() % 13;
        for (int s = 0; s < stageCount; ++s) {
            auto* stage = new TaskLevel();
            stage->id = std::to_string(50890 + in.byte() % 20);
            stage->star = kStars[in.byte() % 8];
            stage->attackCountToday = kCounts[in.byte() % 6];
            stage->dailyLimit = "10";
            const uint8_t group = in.byte();
            stage->groupID = group % 6 == 5 ? "77" : group % 6 == 4 ? std::to_string(group % 7) : scene->id;
            scene->addLevel(stage);
            stages->setObject(stage, stage->id);
            made.push_back(stage);
            stage->release();
        }
    }

    engine::CCObject* centreHold = TaskDataCenter::create();
    centreHold->retain();
    auto* centre = static_cast<TaskDataCenter*>(centreHold);
    centre->refresh();
    check(centre);
    const int steps = in.byte() % 49;
    for (int step = 0; step < steps && in.more(); ++step) {
        const uint8_t op = in.byte();
        const int value = static_cast<int8_t>(in.byte());
        switch (op % 5) {
            case 0: {
                const int changes = in.byte() % 4;
                for (int c = 0; c < changes && !made.empty(); ++c) {
                    made[in.byte() % made.size()]->star = kStars[in.byte() % 8];
                }
                centre->refresh();
                break;
            }
            case 1: centre->changeScene(op & 0x80 ? value * 1000 : value % 8); break;
            case 2: centre->selectLevelRow(op & 0x80 ? value * 1000 : value % 12); break;
            case 3: {
                const long long id = made.empty() || (op & 0x80) ? 50890 + value : std::stoll(made[in.byte() % made.size()]->id);
                centre->setFocusToStage(id);
                break;
            }
            default: centre->refresh(); break;
        }
        check(centre);
    }
    centreHold->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    scenes->removeAllObjects();
    stages->removeAllObjects();
    return 0;
}

}  // namespace stage_data_fuzz
