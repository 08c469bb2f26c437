#pragma once
// The home screen without a GL context: a running scene under the counting recorder, the
// build's bundle (tables, language texts, scene files and sheets), a player record the case
// fills, the reminders and the run flags back at their start, and the shared bars and the
// pop-up loaders forgotten at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/RunningScene.h"
#include "tests/support/game/GameTestSupport.h"

namespace hometest {

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        running = std::make_unique<enginetest::RunningScene>();
        textures = std::make_unique<enginetest::CountingTextures>();
        gametest::resetSharedState();
        // The cache remembers a sheet's name past the director of an earlier case: read afresh.
        for (const char* sheet : {"image/ui/common/commonUI.plist", "image/ui/homepage/homePage.plist"}) {
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        }
        for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet->plist);
        }
        loadGameSheets();
        RemindManager::getInstance()->setFlags(0);
        GameInfo* info = GameInfo::getInstance();
        info->setGuideMode(false);
        info->setNewFunGuide(false);
        info->setRedDotDirty(false);
        MainInterface::setSpeakRemind(false);
        person = new Person();
        // No recruit draw is ready unless a case says so.
        person->setnextrecruitmiddletime(100000);
        person->setnextrecruithightime(100000);
        person->setnextrecruitlowtime(100000);
        PersonManager::getInstance()->setPerson(person);
    }
    void TearDown() override {
        TipManager::getInstance()->releaseTipLayer();
        TopMenu::destroyInstance();
        HomeLoaders::clearAll();
        MainInterface::setSpeakRemind(false);
        running.reset();
        textures.reset();
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
        person = nullptr;
    }

    static engine::CCSpriteFrame* frame(const char* name) {
        return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    }
    static bool shows(engine::CCNode* node, const char* frameName) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        engine::CCSpriteFrame* wanted = frame(frameName);
        return sprite != nullptr && wanted != nullptr && sprite->isFrameDisplayed(wanted);
    }
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }

    std::unique_ptr<enginetest::RunningScene> running;
    std::unique_ptr<enginetest::CountingTextures> textures;
    Person* person = nullptr;
};

}  // namespace hometest
