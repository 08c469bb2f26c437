/*
 * Builds the client state a screen needs around a real hub, and takes it down again. The tables,
 * clock and player come first, then the connection and the recorders, and the hub last. Much of
 * this lives in singletons shared by the tests, so setUp clears leftovers before filling them and
 * tearDown empties them again.
 */
#include "tests/support/screens/ScreenWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Classes/HelpPage.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "Classes/framework/net/NetConfig.h"
#include "engine/base/CCScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/ClientLaunch.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/net/NetTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"
#include "tools/controller-replay/ModelSeed.h"

namespace screenstest {

namespace {

// The tag the root layer gives the hub.
constexpr int kHubTag = 12;

void dropPlayer() {
    // Fetched before the manager is emptied, as the pointer is needed for the release.
    Person* person = PersonManager::getInstance()->getPerson();
    PersonManager::getInstance()->setPerson(nullptr);
    if (person != nullptr) person->release();
}

}  // namespace

void hideWaitIndicator() {
    Singleton<UILoading>::getInstance()->hideLoading();
}

ScreenWorld::ScreenWorld() = default;

ScreenWorld::~ScreenWorld() { tearDown(); }

void ScreenWorld::setUp(engine::CCScene* scene) {
    // Set first, so that tearDown also cleans up after a setUp that stopped halfway, as at the
    // assertion below.
    up_ = true;
    {
        enginetest::LogCapture quiet;
        modeltest::clearLoadedTables();
        loadAllConfigTables(&reader_);
    }
    GameInfo* info = GameInfo::getInstance();
    info->resetData();
    info->setGuideMode(false);
    info->setNewFunGuide(false);
    clock_ = std::make_unique<modeltest::ScopedGameClock>(kScreenClockStart);

    dropPlayer();
    controllerprobe::ModelSeed::standard();

    net_ = std::make_unique<nettest::NetEnvironment>(
        [](NetConfig& config) { config.threadStarter = [](std::function<void()>, std::thread*) { return true; }; });
    GameManager::getInstance()->connect("screens", "pw");
    info->setLoginSent(true);
    hideWaitIndicator();
    commands_ = std::make_unique<Commands>();
    boxes_ = std::make_unique<Boxes>();

    uitoolkittest::loadCommonSheet();
    hubtest::wireClient();
    // A host left from an earlier hub must go first, because shownHub finds the hub through it.
    TipManager::getInstance()->releaseTipLayer();
    hub_ = HelpPage::create();
    ASSERT_NE(hub_, nullptr) << "the hub was not made";
    scene->addChild(hub_, 0, kHubTag);
}

void ScreenWorld::tearDown() {
    // A fixture calls this and the destructor calls it again; the second call does nothing.
    if (!up_) return;
    up_ = false;
    // The hub goes first, while the player, connection and clock still exist for its screens'
    // cleanup.
    if (hub_ != nullptr) hub_->removeFromParentAndCleanup(true);
    hub_ = nullptr;
    TipManager::getInstance()->releaseTipLayer();
    hubtest::unwireClient();
    HomeLoaders::clearAll();
    TopMenu::destroyInstance();
    boxes_.reset();
    commands_.reset();
    GameManager::getInstance()->closeSocket();
    net_.reset();
    GameInfo::getInstance()->setLoginSent(false);
    dropPlayer();
    clock_.reset();
}

}  // namespace screenstest
