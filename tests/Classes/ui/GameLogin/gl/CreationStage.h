#pragma once
// The stage of the creation panel and the opening story: the toolkit stage over the build's
// bundle, the game's shared state put back (language texts of the bundle, the six
// controllers), the random-name tables of the bundle, a fresh player, and a game connection
// whose thread never starts, so what the game manager sends reaches CommandRecorder only.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/net/NetTestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace logintest {

class CreationStage : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gametest::resetSharedState();
        ConfigHelper helper;
        PersonManager* persons = PersonManager::getInstance();
        persons->loadFirstNames(&helper);
        persons->loadManNames(&helper);
        persons->loadWomanNames(&helper);
        dropPerson();
        auto* person = new Person();
        person->name = "云飞";
        persons->setPerson(person);
        GameInfo::getInstance()->resetData();
        // The server's guide request comes with the login; a case asks for it itself.
        GameInfo::getInstance()->setNeedShowGuide(false);
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        dropPerson();
        ToolkitStage::TearDown();
    }
    static void dropPerson() {
        Person* person = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(nullptr);
        if (person != nullptr) person->release();
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }
    // A game connection that sends into its queue only.
    void connect() { GameManager::getInstance()->connect("acc", "pw"); }
    // The text the toast shows now; "" when no toast is in the scene.
    static std::string toastShown() {
        CCToast* toast = CCToast::getInstance();
        if (toast->getParent() == nullptr) return "";
        auto* label = dynamic_cast<engine::CCLabelTTF*>(toast->getChildByTag(CCToast::kLabelTag));
        return label != nullptr ? label->getString() : "";
    }
    // The design point at (fx, fy) of the node's content.
    static engine::CCPoint spot(engine::CCNode* node, float fx, float fy) {
        const engine::CCSize size = node->getContentSize();
        return node->convertToWorldSpace(engine::CCPoint(size.width * fx, size.height * fy));
    }

    nettest::NetEnvironment net{[](NetConfig& config) {
        config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    }};
};

}  // namespace logintest
