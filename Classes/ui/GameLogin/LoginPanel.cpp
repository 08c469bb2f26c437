/*
 * Drives the login screen: it switches between the main, server, login and register sub-layers,
 * logs in to the account server and opens the game connection. Buttons and notifications both lead
 * to showLayer, which keeps the tag of the current sub-layer in m_curLayer. loginWithAccount sends
 * a pair, and its reply either connects to the game with the token or reaches optErrorMsg, which
 * forgets a refused pair. A guest without a stored pair first gets a generated one registered and
 * saved. The settings ("s1" for the server, "username" and "password", "GuestA" and "GuestP")
 * carry the state between these steps.
 */
#include "Classes/ui/GameLogin/LoginPanel.h"

#include <cstdlib>
#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/PlatformBridge.h"
#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/GameLogin/AnnounceHttp.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/tips/announcements/AnnounceOfLogin.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

// refreshServiceLayer compares the server name label with this text to tell whether a server has
// been filled in, so a placeholder with other wording would count as a server.
constexpr char kNoServerYet[] = "请选择服务器";
constexpr char kChooseServerToast[] = "请选择一个服务器进行游戏";

CCUserDefault* defaults() {
    return CCUserDefault::sharedUserDefault();
}

// A key that was never written and one that optErrorMsg has cleared both give an empty string,
// which the callers take as "not set".
std::string setting(const char* key) {
    return defaults()->getStringForKey(key);
}

void panelToast(const char* text) { Singleton<MessageBoxManager>::getInstance()->toast(text); }

UILoading* loading() {
    return Singleton<UILoading>::getInstance();
}

void requestServersAgain() {
    loading()->showLoading(true, false);
    Singleton<ServerManager>::getInstance()->requestServerList();
}

}  // namespace

LoginPanel* LoginPanel::create() {
    return loginui::createAutoreleased<LoginPanel>();
}

LoginPanel::LoginPanel() = default;

// The bound nodes are held for the panel's whole life and not given up in onExit, so the panel can
// be entered again. Dropping the frames and the texture only ends the caches' hold; whatever still
// uses them keeps them alive.
LoginPanel::~LoginPanel() {
    loginui::releaseMember(m_serviceLayer);
    loginui::releaseMember(m_mainLayer);
    loginui::releaseMember(m_start_s);
    loginui::releaseMember(m_start_n);
    loginui::releaseMember(m_lVersionLabel);
    loginui::releaseMember(m_nodeData);
    loginui::releaseMember(m_nodeDataBtn);
    loginui::releaseMember(m_nodeNodata);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("image/ui/login/login.plist");
    CCTextureCache::sharedTextureCache()->removeTextureForKey("image/ui/login/login.png");
}

bool LoginPanel::init() {
    // Not the layer bases' init: the scene file gives the panel what it needs.
    NewPlayerGuideManager::getInstance()->setGuiding(true);
    TaskManager::getInstance()->setLevelRecordsDirty(true);
    PersonManager::getInstance()->clearPersonFlags();
    auto* announcements = new AnnounceHttp();
    announcements->autorelease();
    announcements->requestAnnouncements();
    // giveInfo takes this display down, even when there is nothing to announce.
    loading()->showLoading(false, false);
    // '1' is the status on which onStartGame connects. It stands until refreshMainLayer finds a
    // server and takes over that server's status.
    m_serverStatus = '1';
    return true;
}

bool LoginPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base is asked first, so its names win over the ones below; after that the first binding
    // that returns true ends the chain.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return loginui::bindRetained(name, "serviceLayer", node, m_serviceLayer) ||
           loginui::bindRetained(name, "mainLayer", node, m_mainLayer) ||
           loginui::bindRetained(name, "start_s", node, m_start_s) ||
           loginui::bindRetained(name, "start_n", node, m_start_n) ||
           loginui::bindRetained(name, "m_lVersionLabel", node, m_lVersionLabel) ||
           loginui::bindRetained(name, "nodeData", node, m_nodeData) ||
           loginui::bindRetained(name, "nodeDataBtn", node, m_nodeDataBtn) ||
           loginui::bindRetained(name, "nodeNodata", node, m_nodeNodata);
}

// Ties the selector names used in the scene file to methods. An unknown name gives null, so a new
// button needs a line here as well as its method.
SEL_MenuHandler LoginPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    const std::string selector = name;
    if (selector == "onAccount") return menu_selector(LoginPanel::onAccount);
    if (selector == "onService") return menu_selector(LoginPanel::onService);
    if (selector == "onStartGame") return menu_selector(LoginPanel::onStartGame);
    if (selector == "onGuest") return menu_selector(LoginPanel::onGuest);
    if (selector == "giveInfo") return menu_selector(LoginPanel::giveInfo);
    if (selector == "onTurnAccount") return menu_selector(LoginPanel::onTurnAccount);
    return nullptr;
}

extension::SEL_CCControlHandler LoginPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void LoginPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_topNode != nullptr) {
        // Taken while the node still stands where the scene file put it; onEnter adds the offset
        // to this value and not to the current position. A base y of 900 with an offset of 40
        // gives 940 on every entry, not 980 on the second.
        m_topBase = m_topNode->getPosition();
        m_topBaseSaved = true;
    }
    // The current layer and the tags must be set before showLayer, which finds sub-layers by tag.
    // On this first call the old and the new layer are the same, so the main layer is hidden,
    // refreshed and shown again.
    m_curLayer = kMainLayer;
    if (m_mainLayer != nullptr) m_mainLayer->setTag(kMainLayer);
    if (m_serviceLayer != nullptr) m_serviceLayer->setTag(kServiceLayer);
    showLayer(kMainLayer);
    if (m_lVersionLabel != nullptr) m_lVersionLabel->setString(("V" + GameInfo::getInstance()->version).c_str());
}

void LoginPanel::onEnter() {
    // Not AutoLayer's layout: only the top node moves on this screen.
    CCLayer::onEnter();
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(LoginPanel::onServiceChecked), "UI_SERVICE_CHECKED", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onLoadOK), "uiLoadOK", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onLoginResult), "UILoginResult", nullptr);
    // Some handlers serve both a button and a notification: giveInfo here and onAccount for
    // "UI_LOGIN_SHOW_LOGIN". The pop-ups post with a null object, so such a handler must not rely
    // on its argument.
    center->addObserver(this, callfuncO_selector(LoginPanel::giveInfo), "UIAnnouceOfLogin", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onLoginOptOK), "UI_LOGIN_OPT_OK", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onShowRegist), "UI_LOGIN_SHOW_REGIST", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onAccount), "UI_LOGIN_SHOW_LOGIN", nullptr);
    center->addObserver(this, callfuncO_selector(LoginPanel::onDoLogin), "UI_LOGIN_DO_LOGIN", nullptr);
    // Lifted from where the scene file put it, so entering again does not move it further.
    if (m_topNode != nullptr && m_topBaseSaved) {
        m_topNode->setPosition(CCPoint(m_topBase.x, m_topBase.y + SmartRes::getInstance()->positionOffsetY()));
    } else {
        CCLog("LoginPanel: no top node, nothing is lifted");
    }
    if (!m_shownLogged) {
        m_shownLogged = true;
        CCLog("LoginPanel shown");
    }
}

void LoginPanel::onExit() {
    // Undoes the registrations of onEnter. The center does not keep its observers alive, so a
    // panel left registered could be called after it is gone.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCLayer::onExit();
}

// ---- Sub-layers ----

void LoginPanel::addCentred(CCNode* node, int z, int tag) {
    // The centre is given in screen space and turned into the panel's own space, measured from its
    // anchor, so the node lands mid-screen even if the panel itself is moved.
    node->setPosition(convertToNodeSpaceAR(SmartRes::getInstance()->getCenter()));
    addChild(node, z, tag);
}

// Leaves the sub-layer tagged m_curLayer and shows `n`. The login and register pop-ups are
// removed, because they are built anew each time, while the main and server layers belong to the
// scene file and are only hidden. m_curLayer changes only after a known `n` has been handled.
void LoginPanel::showLayer(int n) {
    // Finding nothing is normal here: a pop-up removes itself before it posts the notification
    // that leads to this call.
    if (CCNode* current = getChildByTag(m_curLayer)) {
        if (m_curLayer == kAccountLayer || m_curLayer == kRegistLayer) {
            current->removeFromParentAndCleanup(true);
        } else {
            current->setVisible(false);
        }
    }
    switch (n) {
    case kMainLayer:
        refreshMainLayer();
        break;
    case kServiceLayer:
        refreshServiceLayer();
        break;
    case kAccountLayer:
        if (CCNode* layer = GameHelper::createNodeFromCCB("ccb/", "LoginAccountLayer", LoginAccountLayerLoader::loader(),
                                                          nullptr, "CommonInfo", CommonInfoLoader::loader())) {
            addCentred(layer, kAccountZ, kAccountLayer);
        }
        break;
    case kRegistLayer:
        if (CCNode* layer = GameHelper::createNodeFromCCB("ccb/", "LoginRegistLayer", LoginRegistLayerLoader::loader(),
                                                          nullptr, "CommonInfo", CommonInfoLoader::loader())) {
            addCentred(layer, kRegistZ, kRegistLayer);
        }
        break;
    default:
        CCLog("LoginPanel: no sub-layer %d", n);
        return;
    }
    m_curLayer = n;
    // Needed for the main and server layers, which an earlier switch has hidden. If a pop-up could
    // not be built there is no child with this tag and nothing happens.
    if (CCNode* shown = getChildByTag(n)) shown->setVisible(true);
}

// Shows the group for a saved or a missing account, then settles the server: the one stored under
// "s1", or else the list's entry with the highest number. Only the second kind of choice is
// written back to the settings.
void LoginPanel::refreshMainLayer() {
    const bool saved = !setting("username").empty();
    if (m_nodeData != nullptr) m_nodeData->setVisible(saved);
    if (m_nodeDataBtn != nullptr) m_nodeDataBtn->setVisible(saved);
    if (m_nodeNodata != nullptr) m_nodeNodata->setVisible(!saved);

    CCDictionary* servers = Singleton<ServerManager>::getInstance()->getServerDict();
    const std::string chosenKey = setting("s1");
    // A stored key that is no longer in the list gives null from the cast, so it falls through to
    // the default just like an empty one.
    auto* server = chosenKey.empty() ? nullptr : dynamic_cast<ServerConfig*>(servers->objectForKey(chosenKey));
    bool remember = false;
    if (server == nullptr) {
        // The last server of the list is the default.
        long highest = 0;
        if (CCArray* keys = servers->allKeys()) {
            for (unsigned int i = 0; i < keys->count(); ++i) {
                auto* key = dynamic_cast<CCString*>(keys->objectAtIndex(i));
                if (key == nullptr) continue;
                // Keys are compared as numbers: of "1", "2" and "10" the result is 10, where a
                // text comparison would pick "2".
                const long value = engine::c_atol(key->getCString());
                if (value >= highest) highest = value;
            }
        }
        server = dynamic_cast<ServerConfig*>(servers->objectForKey(longToString(highest)));
        remember = true;
    }
    // With an empty list the lookup above was for "0" and found nothing; the labels and
    // m_serverStatus then keep what they had.
    if (server == nullptr) return;
    // Only the first character is kept. An empty status becomes '\0', which onStartGame treats as
    // not open.
    m_serverStatus = server->status.empty() ? '\0' : server->status[0];
    if (m_start_s != nullptr) m_start_s->setString((server->listKey + "区").c_str());
    if (m_start_n != nullptr) GameHelper::setServerText(m_start_n, server->name);
    if (remember) {
        defaults()->setIntegerForKey("lastCount", 1);
        defaults()->setStringForKey("s1", server->listKey);
        // The id too, so the choice follows this server when a later list reorders it (and a
        // stale id from an earlier choice cannot move "s1" elsewhere).
        defaults()->setStringForKey("s1id", server->id);
        defaults()->flush();
    }
}

void LoginPanel::refreshServiceLayer() {
    if (m_serviceLayer == nullptr) return;
    // The old list goes first, so each visit shows a single list built from the current data.
    if (m_serviceLayer->getChildByTag(kServiceListTag) != nullptr) m_serviceLayer->removeChildByTag(kServiceListTag, true);
    // With a server name on the label the list can be built at once. With the placeholder, or
    // without a label, the server list is requested instead.
    if (m_start_n != nullptr && std::string(m_start_n->getString()) != kNoServerYet) {
        if (CCNode* list = GameHelper::createNodeFromCCB("ccb/", "ServiceNewLayer", ServiceNewLayerLoader::loader(), nullptr)) {
            m_serviceLayer->addChild(list, 0, kServiceListTag);
        }
        return;
    }
    requestServersAgain();
}

// ---- Buttons ----

void LoginPanel::onAccount(CCObject*) {
    showLayer(kAccountLayer);
}

void LoginPanel::onService(CCObject*) {
    showLayer(kServiceLayer);
}

void LoginPanel::onTurnAccount(CCObject*) {
    PlatformBridge::showLogin();
}

void LoginPanel::onStartGame(CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    // The token opens the game only for the account it was issued to, whichever of the two
    // pairs that was: without one the start button logs in first.
    if (!PlatformBridge::isLoggedIn() || info->getLoginToken().empty() || info->getLoginTokenAccount().empty()) {
        // Without a saved pair nothing is sent: the player types one.
        if (setting("username").empty() || setting("password").empty()) {
            showLayer(kAccountLayer);
            return;
        }
        PlatformBridge::doLogin();
        return;
    }
    CCLog("启动游戏!");
    // Off for a normal start; onLoginResult turns it on when the player still has to create a
    // character.
    info->setGuideMode(false);
    GameManager::getInstance()->checkNetwork();
    UILoadingOfLocal::getInstance()->showLoading(true, false);
    // refreshMainLayer fills "s1" as soon as the list has a default server, so this stops a start
    // made before any server was settled.
    const std::string chosen = setting("s1");
    if (chosen.empty()) {
        panelToast(kChooseServerToast);
        return;
    }
    Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
    analytics->setServer(chosen);
    analytics->setChannel("qarblenfour");
    analytics->setSex(1);
    // The status dates from the last refreshMainLayer. Only '1' connects and returns; every other
    // value shows its toast and goes on to the request at the end, so a later press can be judged
    // by a newer list.
    switch (m_serverStatus) {
    case '1':
        GameManager::getInstance()->connect(info->getLoginTokenAccount(), PlatformBridge::getPassword());
        return;
    case '2':
        panelToast("服务器维护中");
        break;
    default:
        // '3', and a status the list gives no meaning: not open.
        panelToast("服务器暂未开放");
        break;
    }
    requestServersAgain();
}

void LoginPanel::giveInfo(CCObject*) {
    // Comes before the check for an empty list, so the display raised in init goes away with or
    // without announcements.
    loading()->hideLoading();
    CCArray* announcements = PersonManager::getInstance()->getLoginAnnouncements();
    if (announcements == nullptr || announcements->count() == 0) return;
    if (CCNode* board = GameHelper::createNodeFromCCB("ccb/", "AnnounceOfLogin", AnnounceOfLoginLoader::loader(), nullptr,
                                                      "CommonInfo", CommonInfoLoader::loader())) {
        // m_curLayer is left alone: the board lies over the current sub-layer, and showLayer does
        // not treat it as one to switch away from.
        addCentred(board, kAccountZ, kAnnounceTag);
    }
}

// ---- Notifications ----

void LoginPanel::onServiceChecked(CCObject*) {
    showLayer(kMainLayer);
}

void LoginPanel::onLoadOK(CCObject*) {
    showLayer(kMainLayer);
}

void LoginPanel::onLoginOptOK(CCObject*) {
    // The pop-ups post this on closing and after a good login. Showing the main layer rereads the
    // settings, so a newly saved account appears at once.
    showLayer(kMainLayer);
}

void LoginPanel::onShowRegist(CCObject*) {
    showLayer(kRegistLayer);
}

void LoginPanel::onDoLogin(CCObject*) {
    loginWithAccount(setting("username"), setting("password"));
}

void LoginPanel::onLoginResult(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    // An object that is not a string counts as -1, which like any result other than 0 and 1 is
    // passed over.
    const int result = text != nullptr ? engine::c_atoi(text->getCString()) : -1;
    if (result == 0) {
        CCLog("LoginPanel 帐号登录出错拉！被封号啦！ connectServer 结束计时器");
        return;
    }
    if (result != 1) return;
    Person* person = PersonManager::getInstance()->getPerson();
    // Only a person with the id "0" goes on to character creation; with any other id this handler
    // leaves the panel as it is.
    if (person == nullptr || person->id != "0") return;
    GameInfo::getInstance()->setGuideMode(true);
    // Alive through the hand-over, which removes it.
    retain();
    if (auto* root = dynamic_cast<UIMain*>(getParent())) root->showHeroCreatePanel();
    // Covers a parent that is not a UIMain. If the root has already taken the panel off, there is
    // no parent left and the call does nothing. The parent is asked for before this line because
    // removal clears it.
    removeFromParentAndCleanup(true);
    release();
}

// ---- The account-server login ----

void LoginPanel::loginWithAccount(const std::string& name, const std::string& password) {
    // Saved and guest pairs share this path. The reply names the account it was sent for, which is
    // how optErrorMsg later knows which pair was refused.
    Validation* validation = Validation::create();
    validation->sendRequest(Validation::kKindLogin, name, password);
    validation->setRespone(this, callfuncO_selector(LoginPanel::onLoginResponse));
}

void LoginPanel::onLoginResponse(CCObject* reply) {
    const std::string text = Validation::replyText(reply);
    // The same length test as in the login pop-up: a short reply is an error code, a longer one
    // goes on to the token check.
    if (text.size() <= Validation::kErrorReplyMaxLength) {
        optErrorMsg(text, Validation::replyAccount(reply));
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    if (info->getLoginToken().empty()) {
        panelToast("你好，服务器在维护，请稍等片刻再登录游戏");
        return;
    }
    // onGuest reads this flag together with the token's account, so a later press can connect
    // without a second login.
    info->setAccountLoggedIn(true);
    // The account the token was issued to, the guest's or the saved one.
    GameManager::getInstance()->connect(info->getLoginTokenAccount(), info->getLoginToken());
}

void LoginPanel::optErrorMsg(const std::string& reply, const std::string& account) {
    const char first = reply.empty() ? '\0' : reply[0];
    // A reply outside '1' to '4' does not blame the pair, so nothing is forgotten and the player
    // can try again. An empty reply becomes '\0', which lies below '1' and ends here too.
    if (first < '1' || first > '4') {
        panelToast("登录失败，请重试");
        loading()->hideLoading();
        return;
    }
    // Only the pair that was refused is forgotten, found by the account the refused request
    // carried: a failed guest login keeps the saved account, and the other way round.  When
    // both pairs name that account, the saved one goes: the guest pair exists nowhere else.
    if (account == setting("username")) {
        defaults()->setStringForKey("username", "");
        defaults()->setStringForKey("password", "");
    } else if (account == setting("GuestA")) {
        defaults()->setStringForKey("GuestA", "");
        defaults()->setStringForKey("GuestP", "");
    }
    defaults()->flush();
    panelToast("用户名或者密码错误");
    loading()->hideLoading();
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    // Has to follow the clearing above: refreshMainLayer reads "username" and changes to the group
    // for a missing account once it is empty.
    showLayer(kMainLayer);
}

// ---- Guests ----

void LoginPanel::onGuest(CCObject*) {
    // There are three ways on. A token issued to the stored guest account connects at once, a
    // stored guest pair without such a token logs in first, and with no guest pair the player is
    // asked before one is made; msgBoxCallBackOK then carries on.
    GameInfo* info = GameInfo::getInstance();
    info->setGuideMode(false);
    GameManager::getInstance()->checkNetwork();
    if (setting("s1").empty()) {
        panelToast(kChooseServerToast);
        return;
    }
    const std::string guest = setting("GuestA");
    // The token opens the game connection only for the account it was issued for.
    if (info->isAccountLoggedIn() && !guest.empty() && info->getLoginTokenAccount() == guest) {
        GameManager::getInstance()->connect(guest, info->getLoginToken());
        return;
    }
    if (guest.empty()) {
        Singleton<MessageBoxManager>::getInstance()->show(
            "以游客身份登录游戏，会随机生成账号和密码，并且该账号信息会以图片形式保存在您的相册中", 1, this, true,
            false);
        return;
    }
    m_isGuest = true;
    loginWithAccount(guest, setting("GuestP"));
}

void LoginPanel::msgBoxCallBackOK(CCObject*) {
    // Reset here and not in createGuestAccount, which the automatic retries also call; resetting
    // there would lift the limit on them.
    m_guestRegenerations = 0;
    createGuestAccount();
}

// Declining needs no clean-up: no guest account has been generated or sent before the question is
// confirmed.
void LoginPanel::msgBoxCallBackCancel(CCObject*) {}

void LoginPanel::msgBoxCallBackClose(CCObject*) {}

// A source set in m_guestRandom takes the place of the panel's own, so the generated names and
// passwords can be steered from outside.
GuestRandom& LoginPanel::guestRandom() {
    return m_guestRandom != nullptr ? *m_guestRandom : m_systemRandom;
}

void LoginPanel::createGuestAccount() {
    m_isGuest = true;
    const std::string guest = setting("GuestA");
    // Checked here again, so a guest pair that is already stored is used for the login and not
    // replaced by a new one.
    if (!guest.empty()) {
        loginWithAccount(guest, setting("GuestP"));
        return;
    }
    // The picked pair stays in this member until the reply comes, because onGuestRegistResponse
    // saves it from there. Generating again while a request is open would make it save a pair that
    // was not the one registered.
    m_guestCandidates.generate(guestRandom());
    Validation* validation = Validation::create();
    validation->setRespone(this, callfuncO_selector(LoginPanel::onGuestRegistResponse));
    validation->sendRequest(Validation::kKindRegister, m_guestCandidates.pickedAccount(),
                            m_guestCandidates.pickedPassword());
    loading()->showLoading(false, false);
}

void LoginPanel::onGuestRegistResponse(CCObject* reply) {
    const std::string text = Validation::replyText(reply);
    if (text != "ok") {
        optErrorMsg1(text);
        return;
    }
    const std::string account = m_guestCandidates.pickedAccount();
    const std::string password = m_guestCandidates.pickedPassword();
    // On disk before anything else happens: the server now holds this account.
    defaults()->setStringForKey("GuestA", account);
    defaults()->setStringForKey("GuestP", password);
    defaults()->flush();
    // Makes the picture that the question in onGuest announces, once the pair is stored.
    PlatformBridge::saveGuestRecoveryPicture();
    loginWithAccount(account, password);
    loading()->hideLoading();
}

// Handles a refused guest registration. Only '3', a name already taken, is worth another attempt,
// since new candidates can cure it; every other answer ends with a toast.
void LoginPanel::optErrorMsg1(const std::string& reply) {
    const char first = reply.empty() ? '\0' : reply[0];
    if (first == '3') {
        // The counter is compared before it is raised, so a limit of 2 would allow retries at 0
        // and 1 and give up at 2: three requests in all.
        if (m_guestRegenerations >= kMaxGuestRegenerations) {
            panelToast("注册失败");
            loading()->hideLoading();
            return;
        }
        ++m_guestRegenerations;
        panelToast("用户名已经存在");
        // Must come before createGuestAccount, which raises the display again for the new request;
        // the other way round the player would wait without it.
        loading()->hideLoading();
        createGuestAccount();
        return;
    }
    panelToast(first == '2' ? "密码格式不正确" : first == '1' ? "用户名格式不正确" : "注册失败");
    loading()->hideLoading();
}

// Lets code that holds a plain node ask for its type. A null node gives false, as the cast of null
// is null.
bool LoginPanel::isLoginPanel(CCNode* node) {
    return dynamic_cast<LoginPanel*>(node) != nullptr;
}
