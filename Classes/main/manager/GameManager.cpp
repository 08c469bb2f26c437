#include "Classes/main/manager/GameManager.h"

#include "Classes/LocalNotificationHelper.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/manager/PlatformLogin.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/UserController.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCSelectors.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Utf8.h"

std::string GameManager::s_account;
std::string GameManager::s_password;
bool GameManager::s_autoReconnect = false;

namespace {

constexpr size_t kCreateCharacterMaxBytes = 99;
constexpr float kConnectCheckDelay = 30.0f;
const char* const kPeachReminder = "蟠桃园的仙桃熟了，快来和众仙一起品尝吧。";

UILoading* waitIndicator() {
    return Singleton<UILoading>::getInstance();
}

// A character name goes into a blank-separated command: it must be one valid UTF-8 word
// without control characters.
bool acceptableCharacterName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::string units(name.size(), '\0');
    char* cursor = &units[0];
    const unsigned char* error = nullptr;
    return engine::ConvertUTF8toWide(1, name, cursor, error);
}

template <class T>
T* keepController(T* controller) {
    if (controller != nullptr) controller->retain();
    return controller;
}

// The manager once made, for the test reset, which must not make it (its constructor installs
// the indicator's hooks).
GameManager* g_made = nullptr;

}  // namespace

GameManager* GameManager::getInstance() {
    static GameManager* const instance = g_made = new GameManager();
    return instance;
}

GameManager::GameManager() {
    UILoading::setHooks(UILoadingHooks{
        [] { GameManager::getInstance()->reconnect(); },
        [](const char* text) { Singleton<MessageBoxManager>::getInstance()->toast(text); },
    });
}

bool GameManager::init() {
    CCLog("开始初始化!");
    GameInfo::getInstance();
    initUserDefaults();
    loadCommonResources();
    initServerData();
    createControllers();
    scheduleLocalNotifications();
    return true;
}

void GameManager::initUserDefaults() {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    if (!defaults->getBoolForKey("isEgist")) {
        defaults->setBoolForKey("weiboCtrl", false);
        defaults->setBoolForKey("gongGaoCtrl", false);
        defaults->setBoolForKey("musicCtrl", true);
        defaults->setBoolForKey("effectCtrl", true);
        defaults->setBoolForKey("isEgist", true);
    }
    defaults->flush();
}

void GameManager::loadCommonResources() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    CCLog("资源初始化完毕");
}

void GameManager::initServerData() {
    Singleton<ServerManager>::getInstance()->requestServerList();
    initGoogleProtoTypeNames();
}

void GameManager::createControllers() {
    // The controllers observe the notification centre, which the director's purge ends: they
    // go with it, so a director made after it (a later screen of a tool or test process) gets
    // a new set from its first createControllers instead of a set observing nothing.
    dropWithDirector([] {
        if (g_made != nullptr) g_made->releaseControllers();
    });
    // A set made before (a second call) is released with its observers, not leaked observing.
    releaseControllers();
    // Observers of one name run in registration order, which is this creation order.
    m_pUserController = keepController(UserController::create());
    m_pCharacterController = keepController(CharacterController::create());
    m_pItemController = keepController(ItemController::create());
    m_pBattleController = keepController(BattleController::create());
    m_pTempleController = keepController(TempleController::create());
    m_pActivityController = keepController(ActivityController::create());
}

void GameManager::scheduleLocalNotifications() {
    LocalNotificationHelper::cancelAllNotifications();
    LocalNotificationHelper::addDailyNotification(kPeachReminder, 12, 0, 0);
    LocalNotificationHelper::addDailyNotification(kPeachReminder, 18, 0, 0);
}

void GameManager::loadAllConfig() {
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(true, false);
    m_pConfigHelper.reset(new ConfigHelper());
    loadAllConfigTables(m_pConfigHelper.get());
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(false, false);
    // The client runs on what the tables hold either way; each faulty table has had its line.
    const int faulty = m_pConfigHelper->faultyTables();
    if (faulty == 0) {
        CCLog("成功读取所有配置文件");
    } else {
        CCLog("读取配置文件完毕，其中%d个配置文件有误", faulty);
    }
}

void GameManager::connect(const std::string& account, const std::string& password) {
    // Copies first: a reconnect passes the saved texts themselves.
    const std::string newAccount = account;
    const std::string newPassword = password;
    s_account = newAccount;
    s_password = newPassword;
    // A connect still running is stopped before the next starts.
    closeSocket();
    // The new connection's server answers none of the old one's commands.
    PendingRequests::clear();

    m_pSocket = new Socket();
    waitIndicator()->showLoading(true, true);
    CCLog("创建一个send线程");
    if (!m_pSocket->startConnect()) {
        Singleton<MessageBoxManager>::getInstance()->show("登录线程创建失败了", 0, nullptr, true, false);
    }
    // The manager is in no scene: its timer goes to the director's scheduler unpaused.  An
    // earlier connect's check is dropped first (scheduling it again would only change its
    // interval), so each attempt gets its own 30 s.
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    scheduler->unscheduleSelector(schedule_selector(GameManager::checkConnectTimeout), this);
    scheduler->scheduleSelector(schedule_selector(GameManager::checkConnectTimeout), this, 1.0f, 1,
                                kConnectCheckDelay, false);
}

void GameManager::checkConnectTimeout(float) {
    if (isConnected()) return;
    waitIndicator()->hideLoading();
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameManager::checkConnectTimeout), this);
}

bool GameManager::isConnected() const {
    return m_pSocket != nullptr && m_pSocket->connectState() == 1;
}

void GameManager::reconnect() {
    CCLog("自动重连服务器");
    closeSocket();
    s_autoReconnect = true;
    connect(s_account, s_password);
}

void GameManager::resetForTesting() {
    s_account.clear();
    s_password.clear();
    s_autoReconnect = false;
    PendingRequests::clear();
    GameManager* manager = g_made;
    if (manager == nullptr) return;
    manager->closeSocket();
    manager->m_pConfigHelper.reset();
    manager->releaseControllers();
}

void GameManager::releaseControllers() {
    // The centre keeps no reference to its targets: each controller's observers go before it.
    auto drop = [](auto*& controller) {
        if (controller == nullptr) return;
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(controller);
        controller->release();
        controller = nullptr;
    };
    drop(m_pActivityController);
    drop(m_pTempleController);
    drop(m_pBattleController);
    drop(m_pItemController);
    drop(m_pCharacterController);
    drop(m_pUserController);
}

void GameManager::closeSocket() {
    if (m_pSocket == nullptr) return;
    m_pSocket->close();
    delete m_pSocket;
    m_pSocket = nullptr;
}

void GameManager::handOver(const std::string& text, bool raw, bool unsequenced) {
    if (m_pSocket == nullptr) return;
    if (m_sendObserver) {
        m_sendObserver(text.c_str(), raw           ? SendForm::Raw
                                     : unsequenced ? SendForm::Unsequenced
                                                   : SendForm::Sequenced);
    }
    // The login is no request a screen waits on.
    if (!raw) PendingRequests::noteSent(text);
    m_pSocket->sendCommand(text.c_str(), raw, unsequenced);
}

void GameManager::sendLogin() {
    GameInfo* info = GameInfo::getInstance();
    PlatformLoginValues values;
    values.account = s_account;
    values.password = s_password;
    values.time = info->getLoginTime();
    values.version = info->version;
    values.deviceId = info->deviceId;
    values.platform = GameCfg::getInstance()->getValue("Platform");
    size_t length = 0;
    const std::string text = buildPlatformLogin(values, s_autoReconnect, &length);
    if (text.empty()) {
        CCLog("PlatformLogin not sent: %zu bytes", length);
        return;
    }
    info->setLoginSent(true);
    if (s_autoReconnect) {
        CCLog("重连服务器");
    } else {
        CCLog("登录服务器");
    }
    CCLog("doLogin version==%s", info->version.c_str());
    s_autoReconnect = false;
    // Raw: no sequence in front.  The connect's indicator is still up; the reply removes it.
    handOver(text, true, false);
}

void GameManager::sendCommand(const char* command, bool unsequenced) {
    GameInfo* info = GameInfo::getInstance();
    if (info->isGuideMode()) {
        // The guide answers with replies it builds itself.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
        return;
    }
    waitIndicator()->showLoading(true, false);
    // Before the login only unsequenced queries go out; the indicator's time-out tells the
    // player, and a second one reconnects.
    if (!info->isLoginSent() && !unsequenced) return;
    handOver(command != nullptr ? command : "", false, unsequenced);
}

bool GameManager::createCharacter(const char* name, int hero) {
    const std::string chosen = name != nullptr ? name : "";
    if (!acceptableCharacterName(chosen)) {
        CCLog("CreateCharacter not sent: the name is empty, not UTF-8 or holds a blank or control character");
        return false;
    }
    const std::string text = "CreateCharacter " + chosen + " " + (hero == 1 ? "10901" : "10902");
    if (text.size() > kCreateCharacterMaxBytes) {
        CCLog("CreateCharacter not sent: %zu bytes", text.size());
        return false;
    }
    waitIndicator()->showLoading(true, false);
    if (m_pSocket == nullptr) return false;
    handOver(text, false, false);
    return true;
}

void GameManager::loadHeadImages() {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
    frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
    CCLog("人物头像，装备等初始化完毕");
    waitIndicator()->hideLoading();
}
