#pragma once
// The hub on the off-screen context: the shell's frame (320 × 480 over a 640 × 960 design),
// the build's bundle for the hub's own pictures and language texts, test panels and recording
// pop-ups and frame from hub_testsupport, their scene files written to a scratch folder
// searched first, and recorders of posts and toasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/hub/HubTestSupport.h"

namespace hubtest {

class HubGLTest : public shelltest::ShellGLTest {
protected:
    // The panel types the tests register (every scene-file one gets its file).
    static std::vector<int> registeredTypes() { return {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 17, 26}; }

    void SetUp() override {
        ShellGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (resetsSharedState()) gametest::resetSharedState();
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch.path()});
        // The sheets the game's entry reads before it builds the hub.
        loadGameSheets();
        HubRegistry::clearAll();
        clearEvents();
        TestPanel::failingType() = -1;
        for (int type : registeredTypes()) {
            ASSERT_TRUE(registerTestPanel(type)) << type;
            if (HubRegistry::buildRow(type).kind == PanelBuild::SceneFile) writePanelScene(scratch.path(), type);
        }
        registerRecordingPopups();
        for (PopupKind kind : {PopupKind::AwardList, PopupKind::SingleAward, PopupKind::PlayerInfo,
                               PopupKind::MailWriter, PopupKind::NpcInfo, PopupKind::LevelUpAward,
                               PopupKind::NewFun}) {
            writePopupScene(scratch.path(), kind);
        }
        registerRecordingFrame();
        TipManager::getInstance()->releaseTipLayer();
        GameInfo* info = GameInfo::getInstance();
        info->setForcePanelSwitch(false);
        info->setRechargeOpen(false);
        info->setLilianPage(0);
        info->setInBattle(false);
        info->setTempleActionPlaying(false);
        info->setLevelUpAward0(false);
        info->setLevelUpAward1(false);
        info->setLevelUpAward2(false);
        givePlayer("50");
    }
    void TearDown() override {
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        hub = nullptr;
        TipManager::getInstance()->releaseTipLayer();
        HubRegistry::clearAll();
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
            person = nullptr;
        }
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths({});
        ShellGLTest::TearDown();
    }

    // The end-to-end cases start the game as the client does, which makes the controllers.
    virtual bool resetsSharedState() const { return true; }

    void givePlayer(const char* level) {
        if (person == nullptr) {
            person = new Person();
            PersonManager::getInstance()->setPerson(person);
        }
        person->level = level;
    }
    // Makes the hub and puts it on the scene (as the root layer does).
    HelpPage* makeHub() {
        hub = HelpPage::create();
        EXPECT_NE(hub, nullptr);
        if (hub != nullptr) scene->addChild(hub, 0, 12);
        return hub;
    }
    void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    void change(int type) { post("uiChangePanel", engine::CCInteger::create(type)); }
    // The type of the panel shown (-1 for none).
    int shownType() {
        CCPanel* panel = hub != nullptr ? hub->getCurrentPanel() : nullptr;
        return panel != nullptr ? panel->getPanelType() : -1;
    }
    engine::CCNode* host() { return TipManager::getInstance()->getTipLayer(); }

    enginetest::TempDir scratch;
    HelpPage* hub = nullptr;
    Person* person = nullptr;
};

}  // namespace hubtest
