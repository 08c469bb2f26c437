/*
 * Stands in for the login screen: it resolves the scene file's callback names to methods that
 * mostly just log, and starts the game once an account server is set. The start comes either from
 * the first onEnter or from the onStartGame button, and both lead to standinStartGame, which fills
 * GameInfo and then connects through GameManager. The account setting is shared by all instances
 * and is read at those two moments.
 */
#include "Classes/standins/screens/LoginScreenStandin.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

// Returned by reference so that setStandinAccount can assign through it. While it is empty, the
// screen waits and onStartGame only logs.
std::string& accountSetting() {
    static std::string account;
    return account;
}

// The local time as YYYYMMDDhhmmss.
std::string loginTimeNow() {
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // Fourteen digits and the terminating zero take 15 of the 16 bytes; 09:07:02 on 5 March 2024
    // gives 20240305090702.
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
    // Registered before the m_shown test because onExit removes the observer: a screen that is
    // entered again must observe again, even though it does not start again.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(LoginScreenStandin::onLoadOk), "uiLoadOK", nullptr);
    // Limits the automatic start to the first entry of this screen object. An account set after
    // that takes effect through onStartGame.
    if (m_shown) return;
    m_shown = true;
    CCLog("login screen stand-in shown");
    if (!accountSetting().empty()) {
        const char* token = getenv("STANDIN_LOGIN_TOKEN");
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null, hence the empty token.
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

// Names are compared exactly, including case, and an unknown one resolves to null. A new button
// needs a line here as well as its method.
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
    // The token and the login time are stored before connect is called, so code that runs as part
    // of connecting already finds them in GameInfo.
    info->setLoginToken(token);
    info->setLoginTime(loginTimeNow());
    UILoadingOfLocal::getInstance()->showLoading(true, false);
    GameManager::getInstance()->connect(account, token);
}

// Only stores the value; no connection is started, and a screen already shown does not react by
// itself.
void LoginScreenStandin::setStandinAccount(const std::string& account) {
    accountSetting() = account;
}

const std::string& LoginScreenStandin::standinAccount() {
    return accountSetting();
}

bool LoginScreenStandin::isLoginScreen(CCNode* node) {
    // A null node gives false, since dynamic_cast of a null pointer yields null.
    return dynamic_cast<LoginScreenStandin*>(node) != nullptr;
}

ScreenSource LoginScreenStandin::source() {
    ScreenSource s;
    s.sceneFile = "LoginPanel";
    s.loader = []() -> CCNodeLoader* { return LoginScreenStandinLoader::loader(); };
    s.isA = &LoginScreenStandin::isLoginScreen;
    return s;
}
