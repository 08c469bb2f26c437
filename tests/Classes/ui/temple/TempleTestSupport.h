#pragma once
// What the temple suites share: task rows put straight into the task table (as the table's
// loader would leave them), the current task, and the player's god stamina.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/main/manager/GameCfg.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/TestSupport.h"

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCDictionary.h"

namespace templetest {

struct TaskRow {
    std::string id;
    std::string taskType;
    std::string shakeType;
    std::string cutType;
    std::string code = "npc10001";
    std::string specialTargetId = "0";
};

// Adds (or replaces) a task row.
inline void putTask(const TaskRow& row) {
    TempleManager* manager = TempleManager::getInstance();
    if (manager->templeTasks == nullptr) {
        manager->templeTasks = new engine::CCDictionary();
    }
    auto* task = new TempleTaskData();
    task->id = row.id;
    task->taskType = row.taskType;
    task->name = "张家老汉";
    task->code = row.code;
    task->request = "久旱不雨，求神明降下甘霖";
    task->response1 = "本座这就为你们降雨";
    task->shakeType = row.shakeType;
    task->cutType = row.cutType;
    task->specialTargetId = row.specialTargetId;
    task->baseBelieverIncrease = "30";
    task->baseMeritIncrease = "15";
    manager->templeTasks->setObject(task, row.id);
    task->release();
}

// Task 17 of `type` current, with a shake effect and a cut effect that the bundle has.
inline void currentTask(const std::string& type, const std::string& id = "17") {
    putTask({id, type, "eft_xitong_pingan", "eft_xitong_emo"});
    TempleManager::getInstance()->setCurrentTaskId(id);
}

inline void setGodStamina(const std::string& value) {
    PersonManager::getInstance()->getPerson()->godstamina = value;
}

// Keeps nodes alive past their removal, so a case can look at a layer that left the stage.
class Keeper {
public:
    ~Keeper() { clear(); }
    template <class T>
    T* keep(T* node) {
        if (node != nullptr) {
            node->retain();
            kept_.push_back(node);
        }
        return node;
    }
    void clear() {
        for (engine::CCObject* object : kept_) object->release();
        kept_.clear();
    }

private:
    std::vector<engine::CCObject*> kept_;
};

// The bundle's "game.cfg" with "GravitySensor" set to `value` ("" leaves the key out), read
// from a temporary folder searched first, while the object lives.
class ScopedGravitySensor {
public:
    explicit ScopedGravitySensor(const std::string& value) {
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        std::string text;
        unsigned long size = 0;
        unsigned char* data = files->getFileData("game.cfg", "r", &size);
        if (data != nullptr) {
            text.assign(reinterpret_cast<char*>(data), size);
            delete[] data;
        }
        std::string kept;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.rfind("GravitySensor=", 0) != 0) kept += line + "\n";
            start = end + 1;
        }
        if (!value.empty()) kept += "GravitySensor=" + value + "\n";
        char pattern[] = "/tmp/temple-cfg-XXXXXX";
        folder_ = mkdtemp(pattern) != nullptr ? pattern : "";
        enginetest::writeFile(folder_ + "/game.cfg", kept);
        previous_ = files->getSearchPaths();
        std::vector<std::string> paths = previous_;
        paths.insert(paths.begin(), folder_ + "/");
        files->setSearchPaths(paths);
        files->purgeCachedEntries();
        GameCfg::resetForTesting();
    }
    ~ScopedGravitySensor() {
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        files->setSearchPaths(previous_);
        files->purgeCachedEntries();
        GameCfg::resetForTesting();
        ::unlink((folder_ + "/game.cfg").c_str());
        ::rmdir(folder_.c_str());
    }
    ScopedGravitySensor(const ScopedGravitySensor&) = delete;
    ScopedGravitySensor& operator=(const ScopedGravitySensor&) = delete;

private:
    std::string folder_;
    std::vector<std::string> previous_;
};

}  // namespace templetest
