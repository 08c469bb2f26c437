/*
 * Runs the login and register pop-ups from scene binding to the server's answer. The scene reader
 * first hands over the named nodes, then onNodeLoaded dresses the frame and puts in the edit
 * boxes. A button press reads the boxes by tag, has refusedInput check the texts and sends the
 * pair through Validation. The reply handler either shows an error and leaves the layer up, or
 * saves the pair and leaves through removeThenPost. The two layers do not open each other: they
 * post a notification, and LoginPanel shows what comes next.
 */
#include "Classes/ui/GameLogin/LoginAccountLayer.h"

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountBoxes.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

void toast(const char* text) {
    Singleton<MessageBoxManager>::getInstance()->toast(text);
}

void post(const char* name) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

// Saves a pair that the account server accepted; flushed at once.
void saveAccount(const std::string& name, const std::string& password) {
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->setStringForKey("username", name);
    defaults->setStringForKey("password", password);
    defaults->flush();
}

// The checks both layers run in this order; the first refused one's toast, or null.
const char* refusedInput(const std::string& name, const std::string& password, const std::string* confirmation) {
    if (name.empty()) return "帐号不能为空";
    if (password.empty()) return "密码不能为空";
    // A null confirmation comes from the login layer, which has no third box; both confirmation
    // checks are then skipped.
    if (confirmation != nullptr && confirmation->empty()) return "确认密码不能为空";
    if (loginui::hasBlank(name)) return "帐号中不能包含空格";
    if (loginui::hasBlank(password)) return "密码中不能包含空格";
    // The password has no blank by now, so a confirmation with one is reported as a mismatch: "ab"
    // against "a b".
    if (confirmation != nullptr && *confirmation != password) return "密码和确认密码不一致";
    return nullptr;
}

// Shared by login and registration: `kind` picks which, and `handler` on `target` gets the reply.
// The loading display raised at the end is taken down by optErrorMsg or by the handler's success
// path.
void sendAccountRequest(int kind, CCObject* target, SEL_CallFuncO handler, const std::string& name,
                        const std::string& password) {
    Validation* validation = Validation::create();
    validation->setRespone(target, handler);
    validation->sendRequest(kind, name, password);
    GameManager::getInstance()->checkNetwork();
    Singleton<UILoading>::getInstance()->showLoading(false, false);
}

// The layer goes before the post because LoginPanel answers by calling showLayer, which looks up
// the current layer by its tag; it then finds the old pop-up gone and only has to bring up the
// next one.
void removeThenPost(CCNode* layer, const char* name) {
    // Alive through the post: the parent's release may be the last.
    layer->retain();
    layer->removeFromParentAndCleanup(true);
    post(name);
    layer->release();
}

}  // namespace

// ---- LoginAccountLayer ----

LoginAccountLayer* LoginAccountLayer::create() {
    return loginui::createAutoreleased<LoginAccountLayer>();
}

// onExit gives back the same members, so this matters for a layer that was read from its scene
// file but never shown. It counts on releaseMember leaving nothing behind for a second call to
// release.
LoginAccountLayer::~LoginAccountLayer() {
    loginui::releaseMember(m_accountNode);
    loginui::releaseMember(m_passwordNode);
    loginui::releaseMember(m_pInfo);
}

// The reader offers one name per call. The first bindRetained that returns true ends the search,
// and the last one's result stands for a name the others did not take.
bool LoginAccountLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    if (loginui::bindRetained(name, "accountNode", node, m_accountNode)) return true;
    if (loginui::bindRetained(name, "passwordNode", node, m_passwordNode)) return true;
    return loginui::bindRetained(name, "m_pInfo", node, m_pInfo);
}

// Menu items in the scene file get no handler from here; the frame's buttons are wired in
// onNodeLoaded.
SEL_MenuHandler LoginAccountLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    return nullptr;
}

extension::SEL_CCControlHandler LoginAccountLayer::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void LoginAccountLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo != nullptr) {
        m_pInfo->setPopupSize(CCSize(570, 540));
        m_pInfo->setBtnMode(2);
        m_pInfo->setTitle("ft_denglu_13.png", true);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnFontFrame(0, "ft_normal_029.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_030.png");
        // Button slots: 0 is the left button, 2 the right one and 3 the close button.
        m_pInfo->setBtnCallBack(0, this, menu_selector(LoginAccountLayer::onRegist));
        m_pInfo->setBtnCallBack(2, this, menu_selector(LoginAccountLayer::onLogin));
        m_pInfo->setBtnCallBack(3, this, menu_selector(LoginAccountLayer::onClose));
        m_pInfo->setBtnOffsetY(14);
    }
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    const CCSize size(280, 50);
    // The tags are the link to onLogin and onLoginResponse, which read the texts back by tag and
    // hold no pointer to a box. A key that was never saved gives an empty string, so the box opens
    // empty.
    loginui::addAccountBox(this, m_accountNode, {loginui::kAccountBoxTag, "请输入帐号", size, CCPoint(0, 0), false},
                           defaults->getStringForKey("username"));
    loginui::addAccountBox(this, m_passwordNode, {loginui::kPasswordBoxTag, "请输入密码", size, CCPoint(0, 0), true},
                           defaults->getStringForKey("password"));
}

// Goes straight to CCLayer, so CommonLayer's own entering is passed over. The boxes get -2049
// against the layer's -2048; lower values are served first, so a tap on a box reaches the box
// before the layer.
void LoginAccountLayer::onEnter() {
    CCLayer::onEnter();
    setTouchPriority(kTouchPriority);
    loginui::setBoxPriority(this, kTouchPriority - 1);
}

// The bound nodes are given up here, so a layer that has left the screen is not one to show again;
// LoginPanel builds a new one each time.
void LoginAccountLayer::onExit() {
    loginui::releaseMember(m_accountNode);
    loginui::releaseMember(m_passwordNode);
    loginui::releaseMember(m_pInfo);
    CCLayer::onExit();
}

void LoginAccountLayer::onRegist(CCObject*) {
    removeThenPost(this, "UI_LOGIN_SHOW_REGIST");
}

void LoginAccountLayer::onClose(CCObject*) {
    removeThenPost(this, "UI_LOGIN_OPT_OK");
}

void LoginAccountLayer::onLogin(CCObject*) {
    const std::string name = loginui::boxText(this, loginui::kAccountBoxTag);
    const std::string password = loginui::boxText(this, loginui::kPasswordBoxTag);
    if (const char* refused = refusedInput(name, password, nullptr)) {
        toast(refused);
        return;
    }
    sendAccountRequest(Validation::kKindLogin, this, callfuncO_selector(LoginAccountLayer::onLoginResponse), name,
                       password);
}

void LoginAccountLayer::onLoginResponse(CCObject* reply) {
    const std::string text = Validation::replyText(reply);
    // Length tells the cases apart: a reply of up to kErrorReplyMaxLength bytes is an error
    // answer, and an empty one counts as such too.
    if (text.size() <= Validation::kErrorReplyMaxLength) {
        optErrorMsg(text);
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    // A long reply alone is not a login: without a token in GameInfo nothing is saved and the
    // layer stays.
    if (info->getLoginToken().empty()) {
        toast("你好，服务器在维护，请稍等片刻再登录游戏");
        return;
    }
    // Has to come before removeThenPost: the boxes are still there to read, and the post makes
    // LoginPanel refresh its main layer from the saved "username".
    saveAccount(loginui::boxText(this, loginui::kAccountBoxTag), loginui::boxText(this, loginui::kPasswordBoxTag));
    info->setAccountLoggedIn(true);
    toast("登录成功");
    Singleton<UILoading>::getInstance()->hideLoading();
    removeThenPost(this, "UI_LOGIN_OPT_OK");
}

// Only the first character counts. "3" blames the name or password; "7" or an empty reply, read as
// '\0', asks the player to try again.
void LoginAccountLayer::optErrorMsg(const std::string& reply) {
    const char first = reply.empty() ? '\0' : reply[0];
    toast(first >= '1' && first <= '4' ? "用户名或者密码错误" : "登录失败，请重试");
    Singleton<UILoading>::getInstance()->hideLoading();
}

// ---- LoginRegistLayer ----

LoginRegistLayer* LoginRegistLayer::create() {
    // The qualified call picks TipLayer's init with its argument. A layer that fails is deleted
    // directly, since nobody else holds it yet; a good one is autoreleased, so the caller must add
    // it to a parent or retain it.
    auto* layer = new LoginRegistLayer();
    if (!layer->TipLayer::init(0)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LoginRegistLayer::~LoginRegistLayer() {
    loginui::releaseMember(m_accountNode);
    loginui::releaseMember(m_passwordNode);
    loginui::releaseMember(m_repasswordNode);
    loginui::releaseMember(m_pInfo);
}

bool LoginRegistLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    if (loginui::bindRetained(name, "accountNode", node, m_accountNode)) return true;
    if (loginui::bindRetained(name, "passwordNode", node, m_passwordNode)) return true;
    if (loginui::bindRetained(name, "repasswordNode", node, m_repasswordNode)) return true;
    return loginui::bindRetained(name, "m_pInfo", node, m_pInfo);
}

SEL_MenuHandler LoginRegistLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    return nullptr;
}

extension::SEL_CCControlHandler LoginRegistLayer::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void LoginRegistLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo != nullptr) {
        m_pInfo->setPopupSize(CCSize(570, 700));
        m_pInfo->setBtnMode(2);
        m_pInfo->setTitle("ft_denglu_12.png", true);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnCallBack(3, this, menu_selector(LoginRegistLayer::onClose));
        // The left button's role is swapped between the pop-ups: here it goes back to login, there
        // it opens registration.
        m_pInfo->setBtnCallBack(0, this, menu_selector(LoginRegistLayer::onBackToLogin));
        m_pInfo->setBtnCallBack(2, this, menu_selector(LoginRegistLayer::onRegist));
        m_pInfo->setBtnFontFrame(0, "ft_normal_003.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_002.png");
        m_pInfo->setBtnOffsetY(10);
    }
    const CCSize size(226, 35);
    const CCPoint anchor(0, 0.5f);
    // All three boxes open empty, unlike the login pop-up's, so the saved pair is not offered for
    // a new account.
    loginui::addAccountBox(this, m_accountNode, {loginui::kAccountBoxTag, "必填", size, anchor, false}, "");
    loginui::addAccountBox(this, m_passwordNode, {loginui::kPasswordBoxTag, "必填", size, anchor, true}, "");
    loginui::addAccountBox(this, m_repasswordNode, {loginui::kRepasswordBoxTag, "必填", size, anchor, true}, "");
}

void LoginRegistLayer::onEnter() {
    TipLayer::onEnter();
    // Read after TipLayer's onEnter, so a priority set there is honoured; the boxes go one lower
    // and are served before the layer.
    loginui::setBoxPriority(this, getTouchPriority() - 1);
}

void LoginRegistLayer::onExit() {
    loginui::releaseMember(m_accountNode);
    loginui::releaseMember(m_passwordNode);
    loginui::releaseMember(m_repasswordNode);
    loginui::releaseMember(m_pInfo);
    TipLayer::onExit();
}

void LoginRegistLayer::onBackToLogin(CCObject*) {
    removeThenPost(this, "UI_LOGIN_SHOW_LOGIN");
}

void LoginRegistLayer::onClose(CCObject*) {
    removeThenPost(this, "UI_LOGIN_OPT_OK");
}

void LoginRegistLayer::onRegist(CCObject*) {
    const std::string name = loginui::boxText(this, loginui::kAccountBoxTag);
    const std::string password = loginui::boxText(this, loginui::kPasswordBoxTag);
    const std::string confirmation = loginui::boxText(this, loginui::kRepasswordBoxTag);
    if (const char* refused = refusedInput(name, password, &confirmation)) {
        toast(refused);
        return;
    }
    sendAccountRequest(Validation::kKindRegister, this, callfuncO_selector(LoginRegistLayer::onRegistResponse), name,
                       password);
}

void LoginRegistLayer::onRegistResponse(CCObject* reply) {
    // The comparison is exact, so "OK" would count as refused. No token is looked for, as
    // registering does not log the player in.
    if (Validation::replyText(reply) != "ok") {
        optErrorMsg(Validation::replyText(reply));
        return;
    }
    // Saved before the post: LoginPanel answers it by building a new login pop-up, which fills its
    // boxes from these settings and would otherwise show the old pair.
    saveAccount(loginui::boxText(this, loginui::kAccountBoxTag), loginui::boxText(this, loginui::kPasswordBoxTag));
    toast("恭喜你，注册成功");
    Singleton<UILoading>::getInstance()->hideLoading();
    removeThenPost(this, "UI_LOGIN_SHOW_LOGIN");
}

// '1', '2' and '3' have their own texts; any other first character, or an empty reply, gets the
// general one. The layer stays up with its boxes, so the player can correct the text and send
// again.
void LoginRegistLayer::optErrorMsg(const std::string& reply) {
    const char first = reply.empty() ? '\0' : reply[0];
    const char* text = first == '1' ? "用户名格式不正确" : first == '2' ? "密码格式不正确" : first == '3' ? "用户名已经存在" : "注册失败";
    toast(text);
    Singleton<UILoading>::getInstance()->hideLoading();
}
