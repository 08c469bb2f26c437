#include "Classes/AppWiring.h"

#include <cstring>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/RootScreens.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Socket.h"
#include "extensions/network/HttpClient.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/LvUpAwardPanel.h"
#include "Classes/ui/guide/NewFunPanel.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/Cards/ShopScreens.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "Classes/ui/panel/homePage/BaseInfo.h"
#include "Classes/ui/panel/homePage/BaseInfoChangeName.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/panel/Recharge/TopupScreens.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/mail/SocialScreens.h"
#include "Classes/ui/panel/shenmiao/TempleScreens.h"
#include "Classes/ui/panel/xianyou/CompanionScreens.h"
#include "Classes/ui/panel/task/StageScreens.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/support/CCLog.h"

namespace {

// The character controller's handlers the tutorial's replies are handed to, by name.
using CharacterHandler = void (CharacterController::*)(engine::CCObject*);
struct NamedHandler {
    const char* name;
    CharacterHandler handler;
};
constexpr NamedHandler kGuideCharacterHandlers[] = {
    {"getCaptureHorseResultData", &CharacterController::getCaptureHorseResultData},
    {"getEvolveLevelData", &CharacterController::getEvolveLevelData},
    {"getNpcData", &CharacterController::getNpcData},
    {"getEvolveData", &CharacterController::getEvolveData},
    {"getLevelRecordsData", &CharacterController::getLevelRecordsData},
};

bool guideToCharacter(const char* name, Msg* msg) {
    auto* controller = dynamic_cast<CharacterController*>(GameManager::getInstance()->getCharacterController());
    if (controller == nullptr || name == nullptr) return false;
    for (const NamedHandler& row : kGuideCharacterHandlers) {
        if (std::strcmp(row.name, name) != 0) continue;
        (controller->*row.handler)(msg);
        return true;
    }
    return false;
}

bool guideToBattle(Msg* msg) {
    auto* controller = dynamic_cast<BattleController*>(GameManager::getInstance()->getBattleController());
    if (controller == nullptr) return false;
    controller->getBattleResultData(msg);
    return true;
}

}  // namespace

void wireGameServices() {
    ScreenSource login;
    login.sceneFile = "LoginPanel";
    login.loader = []() -> engine::CCNodeLoader* { return LoginPanelLoader::loader(); };
    login.isA = &LoginPanel::isLoginPanel;
    RootScreens::registerSource(RootScreens::Login, login);
    ScreenSource heroCreate;
    heroCreate.sceneFile = "HeroCreatePanel";
    heroCreate.loader = []() -> engine::CCNodeLoader* { return HeroCreatePanelLoader::loader(); };
    heroCreate.isA = [](engine::CCNode* node) { return dynamic_cast<HeroCreatePanel*>(node) != nullptr; };
    RootScreens::registerSource(RootScreens::HeroCreate, heroCreate);
    ScreenSource story;
    story.create = &OpeningComicsStep::createNode;
    story.isA = [](engine::CCNode* node) { return dynamic_cast<OpeningComicsStep*>(node) != nullptr; };
    RootScreens::registerSource(RootScreens::OpeningComics, story);
    // The hub; its panels, pop-ups and frame parts are registered by the screens that own
    // them (HubRegistry).
    ScreenSource hub;
    hub.create = &HelpPage::createNode;
    hub.isA = [](engine::CCNode* node) { return dynamic_cast<HelpPage*>(node) != nullptr; };
    RootScreens::registerSource(RootScreens::Hub, hub);
    // The battle screen, made for a battle record the controller posts.
    ScreenSource battle;
    battle.create = []() -> engine::CCNode* { return FightLayer::create(); };
    battle.isA = [](engine::CCNode* node) { return dynamic_cast<FightLayer*>(node) != nullptr; };
    battle.acceptsData = [](engine::CCObject* data) { return dynamic_cast<DT_BattleResult*>(data) != nullptr; };
    RootScreens::registerSource(RootScreens::Battle, battle);
    // The pop-ups that sit in the common frame read it with the toolkit's loader.
    HubRegistry::registerCommonFrameLoader([]() -> engine::CCNodeLoader* { return CommonInfoLoader::loader(); });
    // The glow around a highlighted item is the toolkit's looping effect 9.
    GameHelper::setGlowEffectPlayer(
        [](engine::CCNode* node) { UIEffectsManager::getInstance()->playEffect(9, node, true); });
    // The effects' sounds go to the sound service.
    ToolkitHooks hooks = toolkit::hooks();
    hooks.playSound = [](int index) { SoundManager::getInstance()->playEffect(index); };
    // The purchase prompts' commands go to the game server, sequenced.
    hooks.sendCommand = [](const char* text) { GameManager::getInstance()->sendCommand(text, false); };
    // The panels lay themselves out between the main screen's two bars.
    hooks.topBarHeight = [] { return TopMenu::getInstance()->getContentSize().height; };
    hooks.bottomBarHeight = [] { return BottomMenu::getInstance()->getContentSize().height; };
    toolkit::setHooks(hooks);
    // The hub's frame: the shared top bar (released when a hub ends), the bottom menu that
    // lives for the whole run, and the effect layer.
    HubFrame frame;
    frame.topBar = []() -> engine::CCNode* { return TopMenu::getInstance(); };
    frame.releaseTopBar = &TopMenu::destroyInstance;
    frame.bottomBar = []() -> engine::CCNode* { return BottomMenu::getInstance(); };
    frame.effectLayer = []() -> engine::CCNode* { return AllEffectLayer::create(); };
    HubRegistry::registerFrame(frame);
    // The home screen, screen type 0, from its scene file.
    if (!HubRegistry::hasPanel(PanelType_Interface)) {
        PanelMaker home;
        home.loader = []() -> engine::CCNodeLoader* { return MainInterfaceLoader::loader(); };
        HubRegistry::registerPanel(PanelType_Interface, home);
    }
    // The pop-up that effect layer shows when the battle power changed (registered once: the
    // registry refuses a second maker).
    if (!ToolkitRegistry::hasBattlePowerPopup()) {
        ToolkitRegistry::registerBattlePowerPopup([]() -> engine::CCNode* { return BattlePowerChangeLayer::create(); },
                                                  toolkit::isA<BattlePowerChangeLayer>);
    }
    // The main screen's pop-ups: the level-up award the hub shows (its port setLevel), and the
    // rename pop-up the pop-up host opens on "UIShowChangeNameInfo" (each registered once: the
    // registries refuse a second maker).
    if (!HubRegistry::hasPopup(PopupKind::LevelUpAward)) {
        PopupMaker levelUp;
        levelUp.loader = []() -> engine::CCNodeLoader* { return LvUpAwardPanelLoader::loader(); };
        HubRegistry::registerPopup(PopupKind::LevelUpAward, levelUp);
    }
    // The new-function pop-up the hub shows after the level-up awards (its port setFunType).
    if (!HubRegistry::hasPopup(PopupKind::NewFun)) {
        PopupMaker newFun;
        newFun.loader = []() -> engine::CCNodeLoader* { return NewFunPanelLoader::loader(); };
        HubRegistry::registerPopup(PopupKind::NewFun, newFun);
    }
    // The player-info pop-up the main interface and the top bar open by name.
    HomeLoaders::set("BaseInfo", []() -> engine::CCNodeLoader* { return BaseInfoLoader::loader(); });
    if (!ToolkitRegistry::hasPopup(ToolkitPopup::BaseInfoChangeName)) {
        ToolkitRegistry::registerPopup(ToolkitPopup::BaseInfoChangeName,
                                       {toolkit::loaderOf<BaseInfoChangeNameLoader>, toolkit::isA<BaseInfoChangeName>});
    }
    // The tutorial's scripted replies reach the controllers that parse them, and its commands
    // the game server, through these hooks (the guide library sits below the game core).
    GuideDelivery delivery;
    delivery.toCharacter = &guideToCharacter;
    delivery.toBattle = &guideToBattle;
    delivery.send = [](const char* text, bool unsequenced) { GameManager::getInstance()->sendCommand(text, unsequenced); };
    guide::installDelivery(delivery);
    // The rows of the server selection screen's list.
    ToolkitRegistry::registerCellKind(49, toolkit::loaderOf<ServiceNewCellLoader>, toolkit::isA<ServiceNewCell>);
    // The event hub (screen type 18) and the rows of its pages.
    if (!registerEventScreens()) CCLog("wireGameServices: the event screens are not all registered");
    // The feature screens: their panels, cells and pop-ups.
    if (!registerStageScreens()) CCLog("wiring: the stage screens were not all registered");
    // The gear screens: their cells, panels and shared pop-ups.
    if (!registerGearScreens()) CCLog("wiring: a gear screen registration was refused");
    if (!registerLineupScreens()) CCLog("wiring: a line-up screen registration was refused");
    if (!registerSocialScreens()) CCLog("wiring: a mail, friend or chat registration was refused");
    if (!registerShopScreens()) CCLog("wiring: a shop, recruiting or bag registration was refused");
    if (!registerTopupScreens()) CCLog("wiring: a top-up, award or notice registration was refused");
    if (!registerArenaScreens()) CCLog("wiring: an arena registration was refused");
    if (!registerTempleScreens()) CCLog("wiring: a temple registration was refused");
    if (!registerCompanionScreens()) CCLog("wiring: a companion registration was refused");
}

std::string pendingServerReplies() {
    std::string missing;
    const uint64_t http = engine::extension::CCHttpClient::getInstance()->getPendingCount();
    if (http != 0) missing += std::to_string(http) + " HTTP reply(s); ";
    const Socket* socket = GameManager::getInstance()->getSocket();
    if (socket != nullptr && socket->connectState() == 0) missing += "the game server's connect; ";
    if (Singleton<UILoading>::getInstance()->getParent() != nullptr) missing += "the reply the wait indicator is up for; ";
    const MessageHandler* handler = MessageHandler::existingInstance();
    const size_t queued = handler != nullptr ? handler->queuedCount() : 0;
    if (queued != 0) missing += std::to_string(queued) + " received message(s) not dispatched; ";
    if (!missing.empty()) missing.resize(missing.size() - 2);
    return missing;
}

bool serverAnswerSettling(std::chrono::steady_clock::time_point now) {
    if (gameAnswerOnItsWay(now)) return true;
    if (engine::extension::CCHttpClient::getInstance()->getPendingCount() != 0) return true;
    const MessageHandler* handler = MessageHandler::existingInstance();
    return handler != nullptr && handler->queuedCount() != 0;
}
