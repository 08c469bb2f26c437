#pragma once
// A bundle in a temporary folder into which tests write rules tables, "game.cfg" and language
// files, with every manager the start-up load fills back at its first-call state.
#include <string>
#include <vector>

#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"

namespace configtest {

// The settings, the language texts and every table manager as a process's first call gives
// them: the next getInstance of the settings reads "game.cfg" again, and the loaders read
// their files again.  The managers make their empty tables through the autorelease pool.
inline void resetConfigManagers() {
    enginetest::ensurePool();
    GameCfg::resetForTesting();
    LangMgr::getInstance()->resetForTesting();
    PersonManager::getInstance()->resetForTesting();
    ItemManager::getInstance()->resetForTesting();
    TaskManager::getInstance()->resetForTesting();
    LiudaoManager::getInstance()->resetForTesting();
    HorseManager::getInstance()->resetForTesting();
    TempleManager::getInstance()->resetForTesting();
    ArenaManager::getInstance()->resetForTesting();
    ActivityManager::getInstance()->resetForTesting();
    SectarianManager::getInstance()->resetForTesting();
    TalentManager::getInstance()->resetForTesting();
    Singleton<AlchemyManager>::getInstance()->resetForTesting();
}

class ConfigFixture : public enginetest::BundleFixture {
protected:
    // The managers start over before the case, and again after it, so that the next case of
    // the process, whatever its fixture, finds none of this case's tables or pooled objects.
    void SetUp() override {
        enginetest::BundleFixture::SetUp();
        resetConfigManagers();
    }
    void TearDown() override {
        resetConfigManagers();
        enginetest::drainPool();  // the rows and tables this case left to the pool
        enginetest::BundleFixture::TearDown();
    }

    // Writes "config/<name>": the header line and one line per row, each ended by a line feed.
    void writeTable(const std::string& name, const std::string& header, const std::vector<std::string>& rows) {
        std::string text = header + "\n";
        for (const auto& row : rows) text += row + "\n";
        put("config/" + name, text);
    }
};

}  // namespace configtest
