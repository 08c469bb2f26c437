#include "Classes/UIMain.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/PlatformBridge.h"
#include "Classes/RootScreens.h"
#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/guide/FunctionOpen.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

CCNotificationCenter* mainNotifications() { return CCNotificationCenter::sharedNotificationCenter(); }

// The pictures the start-up loads after the logo, in the order it loads them: the common sheet
// (the load at the end of the logo's hold), then the wait indicator's spinner, the login
// screen's sheet and the two head sheets (the login screen, after the fade).
const std::vector<std::string> kStartupSheetPictures = {
    "image/ui/common/commonUI.png",
    "image/loading.png",
    "image/ui/login/login.png",
    "image/element/character/renwuHead.png",
    "image/element/character/renwuHead1.png",
};

// The player's level as a number; 0 while no player exists.
int mainPlayerLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? engine::c_atoi(person->level.c_str()) : 0;
}

}  // namespace

CCScene* UIMain::scene() {
    UIMain* layer = UIMain::create();
    if (layer == nullptr) return nullptr;
    CCScene* scene = CCScene::create();
    scene->addChild(layer, 0, kTag);
    return scene;
}

UIMain* UIMain::create() {
    UIMain* layer = new UIMain();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

UIMain::~UIMain() {
    // The services keep plain pointers to the root layer: none may outlive it.
    if (GameInfo::getInstance()->getRootNode() == this) GameInfo::getInstance()->setRootNode(nullptr);
    if (UIEffectsManager::getInstance()->getUIMain() == this) UIEffectsManager::getInstance()->setUIMain(nullptr);
}

bool UIMain::init() {
    CCLog("Main UI has created!");
    if (!CCLayer::init()) return false;
    GameInfo::getInstance()->version = GameCfg::getInstance()->getValue("Version");
    showLogo();
    initRoot();
    return true;
}

void UIMain::showLogo() {
    addChild(CCLayerColor::create(ccc4(255, 255, 255, 255)));
    // The whole start-up hangs on this sequence: without the picture it runs on an empty node
    // in the logo's place, or the client would stay white for ever.
    CCNode* logo = CCSprite::create("logo.png");
    if (logo == nullptr) {
        CCLog("logo: \"logo.png\" cannot be read; the start-up goes on without it");
        logo = CCNodeRGBA::create();
    }
    logo->setPosition(SmartRes::getInstance()->getCenter());
    addChild(logo);
    // The logo holds for a second with nothing to do: the worker decodes the start-up's sheets
    // meanwhile, so the load and the login screen only upload them.
    for (const std::string& picture : kStartupSheetPictures) {
        CCTextureCache::sharedTextureCache()->decodeAhead(picture.c_str());
    }
    logo->runAction(CCSequence::create(CCFadeTo::create(kLogoHold, 255),
                                       CCCallFunc::create(this, callfunc_selector(UIMain::loadAll)),
                                       CCFadeTo::create(kLogoFade, 0),
                                       CCCallFunc::create(this, callfunc_selector(UIMain::showLoginPanel)), nullptr));
}

const std::vector<std::string>& UIMain::startupSheetPictures() { return kStartupSheetPictures; }

void UIMain::initRoot() {
    m_bExitViewShown = false;
    setKeypadEnabled(true);
    GameInfo::getInstance()->setRootNode(this);
    UIEffectsManager::getInstance()->setUIMain(this);
}

void UIMain::loadAll() {
    LangMgr::getInstance()->loadLangFile();
    GameManager::getInstance()->init();
    GameManager::getInstance()->loadAllConfig();
}

void UIMain::showLoginPanel() {
    SoundManager::getInstance()->playMusic(0);
    removeAllChildrenWithCleanup(true);
    if (CCNode* login = RootScreens::make(RootScreens::Login, nullptr)) {
        login->setPosition(CCPoint(320, 480));
        addChild(login, 0, kTagLogin);
    }
    GameManager::getInstance()->loadHeadImages();
    // Once the login screen is up: a decode started in its first frame would compete with it.
    scheduleOnce(schedule_selector(UIMain::decodeGameSheetsAhead), 0);
}

void UIMain::decodeGameSheetsAhead(float) {
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        CCTextureCache::sharedTextureCache()->decodeAhead(sheet->picture);
    }
}

void UIMain::loadGameSheets() { ::loadGameSheets(); }

void UIMain::onEnter() {
    CCLayer::onEnter();
    mainNotifications()->addObserver(this, callfuncO_selector(UIMain::onCreateHelpPage), "uiCreateHelpPage",
                                     nullptr);
    mainNotifications()->addObserver(this, callfuncO_selector(UIMain::onBattleStart), "UI_Battle_Start",
                                     nullptr);
    mainNotifications()->addObserver(this, callfuncO_selector(UIMain::onQuit), "uiQuit", nullptr);
    mainNotifications()->addObserver(this, callfuncO_selector(UIMain::onShowGameForGuide),
                                     "UIShowGameFroPreGuide", nullptr);
    mainNotifications()->addObserver(this, callfuncO_selector(UIMain::onShowExitView), "UI_SHOW_EXITVIEW",
                                     nullptr);
}

void UIMain::onExit() {
    PlatformBridge::onRootLayerExit(mainNotifications()->removeAllObservers(this));
    CCLayer::onExit();
}

void UIMain::onCreateHelpPage(CCObject*) {
    CCNode* heroCreate = getChildByTag(kTagHeroCreate);
    if (RootScreens::isA(RootScreens::HeroCreate, heroCreate)) heroCreate->removeFromParentAndCleanup(true);
    if (m_pHelpPage != nullptr) return;

    CCLog("产生Helppage!");
    loadGameSheets();
    removeChildByTag(kTagLogin, true);
    GameInfo* info = GameInfo::getInstance();
    info->setPendingTeamPage(0);
    UILoadingOfLocal::getInstance()->showLoading(false, false);

    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    int segment = guide->getSegment();
    // A player past the first level never tutors.  Without a player (no snapshot yet) the
    // level counts as 0.
    if (mainPlayerLevel() > 1) segment = 11;
    if (segment < 11) {
        info->setGuideMode(true);
    } else {
        removeChildByTag(kTagComics, true);
        guide->removeGuidePanel();
        CCDirector::sharedDirector()->setDepthTest(false);
    }

    if (info->isGuideMode()) resetFunctionOpenKeys();
    // A player who confirmed the creation question skips the story: the hub comes at once,
    // the tutorial goes on there.
    if (info->isGuideMode() && !info->isStorySkipped()) {
        PersonManager* people = PersonManager::getInstance();
        people->addStoryCompanion(people->getPerson(), guide->getGuideId());
        if (CCNode* comics = RootScreens::make(RootScreens::OpeningComics, nullptr)) {
            comics->setAnchorPoint(CCPoint(0, 0));
            comics->setPosition(CCPoint(0, 0));
            addChild(comics, 0, kTagComics);
            if (auto* port = dynamic_cast<OpeningComicsPort*>(comics)) port->showStep(0);
        }
        return;
    }

    if (CCNode* hub = RootScreens::make(RootScreens::Hub, nullptr)) {
        m_pHelpPage = hub;
        addChild(hub, 0, kTagHub);
    }
    // The notice board only outside the tutorial: a player who skipped the story comes here in
    // tutorial mode, and the tutorial's steps go on over the hub.
    Person* person = PersonManager::getInstance()->getPerson();
    if (!info->isGuideMode() && info->activityopening6 && person != nullptr && person->announcementList != nullptr &&
        person->announcementList->count() > 0) {
        if (CCNode* board = RootScreens::make(RootScreens::NoticeBoard, this)) {
            board->setPosition(SmartRes::getInstance()->getCenter());
            TipManager::getInstance()->addTip(board, RootScreens::NoticeBoard);
        }
    }
}

void UIMain::onBattleStart(CCObject* object) {
    if (!RootScreens::acceptsData(RootScreens::Battle, object)) return;
    if (getChildByTag(kTagBattle) != nullptr) return;  // one battle screen at a time
    CCNode* screen = RootScreens::make(RootScreens::Battle, nullptr);
    auto* port = dynamic_cast<BattleScreenPort*>(screen);
    if (port == nullptr) return;
    port->setBattleData(object);
    port->setFinishCallback(CCCallFuncO::create(this, callfuncO_selector(UIMain::onFightFinish), nullptr));
    if (m_pHelpPage != nullptr) m_pHelpPage->setVisible(false);
    addChild(screen, 0, kTagBattle);
    UILoadingOfLocal::getInstance()->showLoading(false, false);
}

void UIMain::onFightFinish(CCObject* object) {
    // The battle is over before its results are posted: the effect layer and the hub hold
    // their pop-ups back while the flag is set, and show them on these very posts.
    GameInfo::getInstance()->setInBattle(false);
    auto* code = dynamic_cast<CCInteger*>(object);
    const int value = code != nullptr ? code->getValue() : 0;
    if (code != nullptr && (value == 1 || value == 2 || value == 6)) {
        mainNotifications()->postNotification("uiChangePanel", code);
    } else {
        if (value == -1) mainNotifications()->postNotification("UI_UpdateArenaUI");
        mainNotifications()->postNotification("UIUpdateFightResult");
    }
    if (m_pHelpPage != nullptr) m_pHelpPage->setVisible(true);
}

void UIMain::onQuit(CCObject* object) {
    GameManager::getInstance()->closeSocket();
    GameInfo* info = GameInfo::getInstance();
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    if (info->isGuideMode()) {
        if (getChildByTag(kTagComics) != nullptr) {
            removeChildByTag(kTagComics, true);
            CCLog("移出了新手引导第2段");
        }
        info->setGuideMode(false);
        guide->removeGuidePanel();
        CCDirector::sharedDirector()->setDepthTest(false);
    }
    removeChildByTag(kTagBattle, true);
    removeChildByTag(kTagHeroCreate, true);

    if (getChildByTag(kTagLogin) != nullptr) return;  // the login screen already shows

    // Without a text this is the end of the program: through the one quit path, which closes
    // the connections before the director's purge.
    auto* text = dynamic_cast<CCString*>(object);
    if (text == nullptr) {
        AppDelegate::quitGame();
        return;
    }
    if (text->intValue() == 1) {
        TipManager::getInstance()->removeAllTips();
        TipManager::getInstance()->releaseTipLayer();
    }
    if (Person* person = PersonManager::getInstance()->getPerson()) person->clearSpeakList();
    if (CCNode* login = RootScreens::make(RootScreens::Login, this)) {
        addChild(login, 0, kTagLogin);
        login->setPosition(CCPoint(320, 480));
    }
    if (m_pHelpPage != nullptr) {
        removeChild(m_pHelpPage, true);
        m_pHelpPage = nullptr;
    }
    mainNotifications()->postNotification("uiLoadOK");
}

void UIMain::onShowGameForGuide(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    if (text == nullptr) return;
    const bool guiding = GameInfo::getInstance()->isGuideMode();
    CCLog("UIMain: UIShowGameFroPreGuide \"%s\" (tutorial %s)", text->getCString(), guiding ? "on" : "off");
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    if (strcmp(text->getCString(), "0") == 0) {
        if (m_pHelpPage == nullptr) {
            if (CCNode* hub = RootScreens::make(RootScreens::Hub, nullptr)) {
                m_pHelpPage = hub;
                hub->setVisible(false);
                addChild(hub, 0, kTagHub);
            }
        }
    } else if (strcmp(text->getCString(), "1") == 0 && guiding) {
        mainNotifications()->postNotification("uiChangePanel", CCInteger::create(17));
        guide->setGuideTouchEnable(false);
        guide->setTouchEnable(false);
        guide->jumpStep(0);
        guide->setStep(0);
        if (m_pHelpPage != nullptr) m_pHelpPage->setVisible(true);
    } else if (strcmp(text->getCString(), "2") == 0 && guiding) {
        if (m_pHelpPage != nullptr) m_pHelpPage->setVisible(true);
        guide->setGuideTouchEnable(true);
        guide->setTouchEnable(true);
    }
    // The poster retained it for this call.
    text->release();
}

void UIMain::showOpeningComicsStep2() {
    CCNode* comics = RootScreens::make(RootScreens::OpeningComics, nullptr);
    if (comics == nullptr) return;
    comics->setAnchorPoint(CCPoint(0, 0));
    comics->setPosition(CCPoint(0, 0));
    addChild(comics, 10, kTagComics);
    if (auto* port = dynamic_cast<OpeningComicsPort*>(comics)) port->showStep(1);
}

void UIMain::showHeroCreatePanel() {
    CCNode* panel = RootScreens::make(RootScreens::HeroCreate, nullptr);
    if (panel == nullptr) return;
    panel->setPosition(SmartRes::getInstance()->getCenter());
    addChild(panel, 0, kTagHeroCreate);
}

void UIMain::keyBackClicked() {
    PlatformBridge::showExitView();
}

void UIMain::keyMenuClicked() {
    PlatformBridge::showExitView();
}

void UIMain::onShowExitView(CCObject*) {
    if (GameInfo::getInstance()->isGuideMode() || m_bExitViewShown) return;
    m_bExitViewShown = true;
    MessageBoxManager::getInstance()->show("是否退出游戏？", 1, this, true, false);
}

void UIMain::msgBoxCallBackOK(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackOK");
    AppDelegate::quitGame();
}

void UIMain::msgBoxCallBackCancel(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackCancel");
    m_bExitViewShown = false;
}

void UIMain::msgBoxCallBackClose(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackClose");
}
