#include "Classes/standins/screens/LoginScreenStandin.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

std::string& accountSetting() {
    static std::string account;
    return account;
}

// The local time as YYYYMMDDhhmmss.
std::string loginTimeNow() {
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[16];
    strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

}  // namespace

// ---- LoginScreenStandin ----

LoginScreenStandin* LoginScreenStandin::create() {
    auto* layer = new LoginScreenStandin();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoginScreenStandin::init() {
    return CCLayer::init();
}

void LoginScreenStandin::onEnter() {
    CCLayer::onEnter();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(LoginScreenStandin::onLoadOk), "uiLoadOK", nullptr);
    if (m_shown) return;
    m_shown = true;
    CCLog("login screen stand-in shown");
    if (!accountSetting().empty()) {
        const char* token = getenv("STANDIN_LOGIN_TOKEN");
        standinStartGame(accountSetting(), token != nullptr ? token : "");
    }
}

void LoginScreenStandin::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCLayer::onExit();
}

void LoginScreenStandin::onLoadOk(CCObject*) {
    ++m_loadOk;
}

SEL_MenuHandler LoginScreenStandin::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (strcmp(name, "onAccount") == 0) return menu_selector(LoginScreenStandin::onAccount);
    if (strcmp(name, "onService") == 0) return menu_selector(LoginScreenStandin::onService);
    if (strcmp(name, "onStartGame") == 0) return menu_selector(LoginScreenStandin::onStartGame);
    if (strcmp(name, "onGuest") == 0) return menu_selector(LoginScreenStandin::onGuest);
    if (strcmp(name, "giveInfo") == 0) return menu_selector(LoginScreenStandin::giveInfo);
    if (strcmp(name, "onTurnAccount") == 0) return menu_selector(LoginScreenStandin::onTurnAccount);
    return nullptr;
}

extension::SEL_CCControlHandler LoginScreenStandin::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

bool LoginScreenStandin::onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) {
    return true;  // taken, not kept: the stand-in changes nothing on its screen
}

void LoginScreenStandin::logCallback(const char* name) {
    CCLog("login screen stand-in: %s", name);
}

void LoginScreenStandin::onAccount(CCObject*) { logCallback("onAccount"); }
void LoginScreenStandin::onService(CCObject*) { logCallback("onService"); }
void LoginScreenStandin::onGuest(CCObject*) { logCallback("onGuest"); }
void LoginScreenStandin::giveInfo(CCObject*) { logCallback("giveInfo"); }
void LoginScreenStandin::onTurnAccount(CCObject*) { logCallback("onTurnAccount"); }

void LoginScreenStandin::onStartGame(CCObject*) {
    logCallback("onStartGame");
    if (accountSetting().empty()) {
        CCLog("login screen stand-in: no account server yet");
        return;
    }
    const char* token = getenv("STANDIN_LOGIN_TOKEN");
    standinStartGame(accountSetting(), token != nullptr ? token : "");
}

void LoginScreenStandin::standinStartGame(const std::string& account, const std::string& token) {
    CCLog("启动游戏!");
    GameInfo* info = GameInfo::getInstance();
    info->setGuideMode(false);
    GameManager::getInstance()->checkNetwork();
    info->setLoginToken(token);
    info->setLoginTime(loginTimeNow());
    UILoadingOfLocal::getInstance()->showLoading(true, false);
    GameManager::getInstance()->connect(account, token);
}

void LoginScreenStandin::setStandinAccount(const std::string& account) {
    accountSetting() = account;
}

const std::string& LoginScreenStandin::standinAccount() {
    return accountSetting();
}

bool LoginScreenStandin::isLoginScreen(CCNode* node) {
    return dynamic_cast<LoginScreenStandin*>(node) != nullptr;
}

ScreenSource LoginScreenStandin::source() {
    ScreenSource s;
    s.sceneFile = "LoginPanel";
    s.loader = []() -> CCNodeLoader* { return LoginScreenStandinLoader::loader(); };
    s.isA = &LoginScreenStandin::isLoginScreen;
    return s;
}

// ---- HeroCreateStandin ----

HeroCreateStandin* HeroCreateStandin::create() {
    auto* layer = new HeroCreateStandin();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void HeroCreateStandin::onEnter() {
    CCLayer::onEnter();
    if (m_shown) return;
    m_shown = true;
    CCLog("hero creation stand-in shown");
}

SEL_MenuHandler HeroCreateStandin::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (strcmp(name, "onSelectHero") == 0) return menu_selector(HeroCreateStandin::onSelectHero);
    if (strcmp(name, "callBackStart") == 0) return menu_selector(HeroCreateStandin::callBackStart);
    if (strcmp(name, "callBackRandomName") == 0) return menu_selector(HeroCreateStandin::callBackRandomName);
    if (strcmp(name, "callBackName") == 0) return menu_selector(HeroCreateStandin::callBackName);
    return nullptr;
}

extension::SEL_CCControlHandler HeroCreateStandin::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

bool HeroCreateStandin::onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) {
    return true;
}

void HeroCreateStandin::onSelectHero(CCObject*) { CCLog("hero creation stand-in: onSelectHero"); }
void HeroCreateStandin::callBackStart(CCObject*) { CCLog("hero creation stand-in: callBackStart"); }
void HeroCreateStandin::callBackRandomName(CCObject*) { CCLog("hero creation stand-in: callBackRandomName"); }
void HeroCreateStandin::callBackName(CCObject*) { CCLog("hero creation stand-in: callBackName"); }

bool HeroCreateStandin::isHeroCreate(CCNode* node) {
    return dynamic_cast<HeroCreateStandin*>(node) != nullptr;
}

ScreenSource HeroCreateStandin::source() {
    ScreenSource s;
    s.sceneFile = "HeroCreatePanel";
    s.loader = []() -> CCNodeLoader* { return HeroCreateStandinLoader::loader(); };
    s.isA = &HeroCreateStandin::isHeroCreate;
    return s;
}

// ---- OpeningComicsStandin ----

CCNode* OpeningComicsStandin::create() {
    auto* layer = new OpeningComicsStandin();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool OpeningComicsStandin::init() {
    const CCSize& design = SmartRes::getInstance()->getScreenSize();
    if (!initWithColorWidthHeight(ccc4(40, 40, 60, 255), design.width, design.height)) return false;
    if (CCLabelTTF* label = CCLabelTTF::create("OPENING STORY STAND-IN", "", 32)) {
        label->setPosition(CCPoint(design.width / 2, design.height / 2));
        addChild(label);
    }
    return true;
}

void OpeningComicsStandin::onEnter() {
    CCLayerColor::onEnter();
    if (m_shown) return;
    m_shown = true;
    CCLog("opening story stand-in shown");
}

void OpeningComicsStandin::showStep(int step) {
    m_step = step;
    CCLog("opening story stand-in: page %d", step);
}

void OpeningComicsStandin::standinFinish(const char* v) {
    CCString* text = new CCString(v != nullptr ? v : "");
    text->autorelease();
    text->retain();  // the receiver releases it
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowGameFroPreGuide", text);
}

ScreenSource OpeningComicsStandin::source() {
    ScreenSource s;
    s.create = &OpeningComicsStandin::create;
    return s;
}
