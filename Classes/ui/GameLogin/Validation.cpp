/*
 * Carries a server-list, login or registration request from sendRequest through the HTTP client to
 * onResponse, which routes the reply by its tag to a handler. Handlers update GameInfo, the user
 * defaults or ServerManager, then call deliver for the screen or post uiLoadOK, and finish with
 * endExchange. The order matters: deliver needs the target and selector that endExchange clears.
 * While an exchange is open the object holds a reference to itself and is listed in openExchanges,
 * so it outlives the caller's autoreleased pointer; endExchange undoes both.
 */
#include "Classes/ui/GameLogin/Validation.h"

#include <json/json.h>

#include <set>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/UILoading.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCString.h"
#include "engine/base/CCNode.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpUtil.h"

using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace {

// A token is what the account server answers for a good login: longer than an error code,
// no longer than the short-reply limit, printable.
constexpr size_t kLoginShortReplyLimit = 32;
// One more than the longest error code of 10, so lengths of 0 to 10, 11 to 32 and above 32 split
// login replies into error codes, tokens and the guest form.
constexpr size_t kLoginMinTokenLength = 11;
// The guest reply's three texts.
constexpr size_t kGuestFieldMaxLength = 64;
// A registration reply is logged as it is only when it is this short and printable.
constexpr size_t kRegisterReplyLogLimit = 16;

// Both bounds are inclusive. The third element of a guest reply goes through the same test, so a
// token meets one rule in either form.
bool loginBodyIsToken(const std::string& text) {
    return text.size() >= kLoginMinTokenLength && text.size() <= kLoginShortReplyLimit && accountproto::isPrintableAscii(text);
}

// The type is tested before asString because that call also converts numbers, which would let them
// pass as text.
bool guestFieldUsable(const Json::Value& value) {
    if (!value.isString()) return false;
    const std::string text = value.asString();
    return !text.empty() && text.size() <= kGuestFieldMaxLength && accountproto::isPrintableAscii(text);
}

// A reply as the screen receives it: its text, and the account name of the login request it
// answers, so the screen acts on the account that was refused or accepted, not on a guess.
class AccountReply : public engine::CCString {
public:
    AccountReply(const std::string& text, const std::string& account) : engine::CCString(text), m_account(account) {}
    const std::string& account() const { return m_account; }

private:
    std::string m_account;
};

// The exchanges waiting for a reply, each holding its own reference.
std::set<Validation*>& openExchanges() {
    // The set holds plain pointers. They stay valid because an object is entered together with its
    // own retain and erased just before the matching release.
    static std::set<Validation*> open;
    return open;
}

}  // namespace

void Validation::endOpenExchanges() {
    // A copy: ending one can destroy it.
    const std::set<Validation*> open = openExchanges();
    // endExchange erases from the live set, which would invalidate an iterator over it.
    for (Validation* validation : open) validation->endExchange();
}

Validation* Validation::create() {
    auto* validation = new Validation();
    validation->autorelease();
    return validation;
}

Validation::Validation() : m_channel(accountproto::setting("Channel")) {}

Validation::~Validation() {
    CCLog("进入析构函数");
    // Still set here when no exchange ended after setRespone, for example when sendRequest was not
    // called.
    if (m_pTarget != nullptr) m_pTarget->release();
}

std::string Validation::replyText(engine::CCObject* reply) {
    auto* text = dynamic_cast<engine::CCString*>(reply);
    return text != nullptr ? text->getCString() : std::string();
}

std::string Validation::replyAccount(engine::CCObject* reply) {
    auto* answer = dynamic_cast<AccountReply*>(reply);
    return answer != nullptr ? answer->account() : std::string();
}

// Retaining the new target before releasing the old one keeps a screen alive when it is set twice
// and its last reference is the one held here.
void Validation::setRespone(engine::CCObject* target, engine::SEL_CallFuncO selector) {
    if (target != nullptr) target->retain();
    if (m_pTarget != nullptr) m_pTarget->release();
    m_pTarget = target;
    m_pSelector = selector;
}

void Validation::sendRequest(int kind, const std::string& name, const std::string& password) {
    // Refused before any state changes, so an unknown kind leaves an exchange that is already open
    // untouched.
    if (kind != kKindLogin && kind != kKindRegister && kind != kKindServerList) {
        CCLog("Validation: unknown request kind %d", kind);
        return;
    }
    m_retryCount = 0;
    m_kind = kind;
    // A second request during an open exchange must not retain again: endExchange releases once,
    // and the extra reference would not be given back.
    if (!m_exchangeOpen) {
        m_exchangeOpen = true;
        retain();
        openExchanges().insert(this);
    }
    if (kind == kKindServerList) {
        const bool testChannel = engine::CCUserDefault::sharedUserDefault()->getBoolForKey("kirelhack");
        requestServers(testChannel ? "test" : m_channel);
        return;
    }
    // One timestamp serves as the stored login time, as the source of the scramble's shift and as
    // the value sent in the request. A second call could give a shift that does not belong to the
    // timestamp sent.
    const std::string timestamp = accountproto::makeTimestamp();
    GameInfo::getInstance()->setLoginTime(timestamp);
    const std::string scrambled =
        accountproto::scramblePassword(password, accountproto::shiftForTimestamp(timestamp));
    if (kind == kKindLogin) {
        // A token reply does not name its account, so onLoginReply and deliver read the name back
        // from here.
        m_loginName = name;
        requestLogin(name, scrambled, timestamp);
    } else {
        requestRegister(name, scrambled, timestamp);
    }
}

// On failure the scheduled selector takes over ending the exchange, so callers only return. With
// interval, repeat and delay at 0 it runs once.
bool Validation::takeBaseUrl() {
    if (accountproto::takeBaseUrl(&m_base)) return true;
    // Ended in the next frame, as a reply would be: the screen may set its target after
    // sendRequest in the same turn.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(Validation::endWithoutTransfer), this, 0, 0, 0, false);
    return false;
}

void Validation::requestServers(const std::string& channel) {
    // Retries reuse the base URL of the first attempt.
    if (m_base.empty() && !takeBaseUrl()) return;
    sendWire(accountproto::serverListRequest(m_base, channel, accountproto::setting("ChannelCode"),
                                             GameInfo::getInstance()->version, accountproto::setting("Platform")));
}

void Validation::requestLogin(const std::string& user, const std::string& scrambled, const std::string& timestamp) {
    if (!takeBaseUrl()) return;
    const accountproto::WireRequest wire = accountproto::loginRequest(m_base, user, scrambled, timestamp);
    CCLog("setLoginUrl==%s", engine::extension::redactedUrl(wire.url).c_str());
    m_retryCount = 0;
    sendWire(wire);
}

void Validation::requestRegister(const std::string& user, const std::string& scrambled,
                                 const std::string& timestamp) {
    if (!takeBaseUrl()) return;
    m_retryCount = 0;
    sendWire(accountproto::registerRequest(m_base, user, scrambled, timestamp));
}

void Validation::sendWire(const accountproto::WireRequest& wire) {
    accountproto::sendWire(wire, this, httpresponse_selector(Validation::onResponse));
}

void Validation::endWithoutTransfer(float) {
    // Alive through the ending, which lets go of the exchange's own reference.
    retain();
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(Validation::endWithoutTransfer), this);
    // The server list goes through its normal handler with an empty body, which keeps the present
    // list, hides the loading indicator and posts uiLoadOK.
    if (m_kind == kKindServerList) {
        onServerListReply(std::string());
    } else {
        answerFailure();
    }
    release();
}

// The screen receives an empty text, the same as for a rejected login reply, so the text alone
// does not tell the two cases apart.
void Validation::answerFailure() {
    deliver(std::string());
    endExchange();
}

void Validation::onResponse(CCHttpClient*, CCHttpResponse* response) {
    if (response == nullptr) return;
    CCHttpRequest* request = response->getHttpRequest();
    const std::string tag = request != nullptr ? request->getTag() : "";
    if (!accountproto::isCompletedTransfer(response)) {
        CCLog("response failed");
        CCLog("error buffer:%s", accountproto::failureText(response).c_str());
        // A failed login or registration is answered to its screen at once; only the server
        // list is retried.
        if (tag == "login" || tag == "register") {
            answerFailure();
            return;
        }
        // The counter is compared before it rises: failures 1 to 7 see 0 to 6, which is below 7,
        // and send again; the eighth sees 7 and gives up after 8 transfers.
        if (m_retryCount++ < kServerListAttempts - 1) {
            requestServers(m_channel);
            return;
        }
        dispatchReply(tag, std::string());
        return;
    }
    CCLog("response code : %d", response->getResponseCode());
    const std::vector<char>* data = response->getResponseData();
    const std::string body(data->begin(), data->end());
    CCLog("Tag %s", tag.c_str());
    dispatchReply(tag, body);
}

void Validation::dispatchReply(const std::string& tag, const std::string& body) {
    if (tag == "register") {
        onRegisterReply(body);
    } else if (tag == "login") {
        onLoginReply(body);
    } else if (tag == "getService") {
        onServerListReply(body);
    }
}

// The reply is checked before removeAllServers, so one that is too long, unparsable or not an
// array leaves the previous list in place, while an empty array empties it. uiLoadOK is posted in
// both cases, so a listener cannot take it as a sign of success.
void Validation::onServerListReply(const std::string& body) {
    Json::Value root;
    if (accountproto::listReplyFits(body, "server list") && accountproto::parseReply(body, &root) && root.isArray()) {
        ServerManager* manager = Singleton<ServerManager>::getInstance();
        manager->removeAllServers();
        long added = 0;
        for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
            const Json::Value& element = root[i];
            if (!element.isObject()) continue;
            // Tested before the next server is built: 500 objects are taken, and the message
            // appears only when another object follows them.
            if (added == kMaxServers) {
                CCLog("server list: only the first %d servers are read", kMaxServers);
                break;
            }
            auto* server = new ServerConfig();
            server->id = accountproto::memberText(element, "server_id");
            // Keys have no gaps because added counts accepted servers: for an object, a number and
            // an object the keys are 1 and 2, although the second object has index 2.
            server->listKey = longToString(added + 1);
            server->ip = accountproto::memberText(element, "server_ip");
            server->port = accountproto::memberText(element, "server_port");
            server->name = accountproto::memberText(element, "name");
            server->status = accountproto::memberText(element, "status");
            const Json::Value& recommend = element["recommend"];
            // isNumeric comes first because asDouble throws on text. A missing or textual member
            // counts as not recommended.
            server->recommended = recommend.isNumeric() && recommend.asDouble() == 1.0;
            manager->addServer(server);
            server->release();
            ++added;
        }
        manager->followChosenServer();
    }
    Singleton<UILoading>::getInstance()->hideLoading();
    // One line, so a run's log shows the list was handled (never the reply's contents).
    CCLog("server list handled: uiLoadOK");
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiLoadOK", nullptr);
    endExchange();
}

// The length picks the branch, and an empty body counts as an error code. In each branch the
// screen is called before the exchange ends, with the body or, when it is rejected, an empty text.
// The token and its account are stored before deliver, so the screen finds them inside its
// callback.
void Validation::onLoginReply(const std::string& body) {
    CCLog("登录->返回状态 = %s", accountproto::bodyLengthText(body.size()).c_str());
    if (body.size() < kLoginMinTokenLength) {
        // An error code: the screen reads it, the token stays.
        deliver(body);
    } else if (body.size() <= kLoginShortReplyLimit) {
        if (loginBodyIsToken(body)) {
            GameInfo::getInstance()->setLoginToken(body);
            GameInfo::getInstance()->setLoginTokenAccount(m_loginName);
            deliver(body);
        } else {
            CCLog("account reply rejected: %s", accountproto::bodyLengthText(body.size()).c_str());
            deliver(std::string());
        }
    } else {
        // The guest form: [account, password, token].
        Json::Value root;
        // The order of the tests protects the later reads: elements are indexed only once root is
        // known to be an array of three, and the last asString runs only on a proven string.
        const bool guest = accountproto::parseReply(body, &root) && root.isArray() && root.size() == 3 &&
                           guestFieldUsable(root[0]) && guestFieldUsable(root[1]) && guestFieldUsable(root[2]) &&
                           loginBodyIsToken(root[2].asString());
        if (guest) {
            auto* defaults = engine::CCUserDefault::sharedUserDefault();
            defaults->setStringForKey("GuestA", root[0].asString());
            defaults->setStringForKey("GuestP", root[1].asString());
            // Credentials reach the file at once: a crash must not lose an account the
            // server holds.
            defaults->flush();
            GameInfo::getInstance()->setLoginToken(root[2].asString());
            GameInfo::getInstance()->setLoginTokenAccount(root[0].asString());
            deliver(body);
        } else {
            CCLog("account reply rejected: %s", accountproto::bodyLengthText(body.size()).c_str());
            deliver(std::string());
        }
    }
    endExchange();
}

// The body is not judged here: the screen receives it as it came, and the length and character
// test serves the log line only.
void Validation::onRegisterReply(const std::string& body) {
    const bool loggable = body.size() <= kRegisterReplyLogLimit && accountproto::isPrintableAscii(body);
    CCLog("注册->返回状态 = %s", loggable ? body.c_str() : accountproto::bodyLengthText(body.size()).c_str());
    deliver(body);
    endExchange();
}

// A target that is not a CCNode has no running state to test and is called regardless.
void Validation::deliver(const std::string& body) {
    if (m_pTarget == nullptr || m_pSelector == nullptr) return;
    auto* node = dynamic_cast<engine::CCNode*>(m_pTarget);
    if (node != nullptr && !node->isRunning()) {
        CCLog("account reply dropped: screen closed");
        return;
    }
    // m_kind is that of the latest sendRequest, so a registration carries no name even if this
    // object made a login before.
    auto* reply = new AccountReply(body, m_kind == kKindLogin ? m_loginName : std::string());
    reply->autorelease();
    (m_pTarget->*m_pSelector)(reply);
}

// A second call changes nothing: the target is null and the flag is down, so the self-reference is
// released once.
void Validation::endExchange() {
    if (m_pTarget != nullptr) {
        m_pTarget->release();
        m_pTarget = nullptr;
    }
    m_pSelector = nullptr;
    if (m_exchangeOpen) {
        m_exchangeOpen = false;
        openExchanges().erase(this);
        // This has to stay the last step: it may destroy the object, and no member may be touched
        // afterwards, nor by a caller that holds no reference.
        release();
    }
}

std::string Validation::makeTimestamp() {
    return accountproto::makeTimestamp();
}

std::string Validation::scramblePassword(const std::string& password, int shift) {
    return accountproto::scramblePassword(password, shift);
}

int Validation::charToIndex(unsigned char c) {
    return accountproto::charToIndex(c);
}

char Validation::indexToChar(int index) {
    return accountproto::indexToChar(index);
}

void Validation::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    accountproto::replaceAll(text, from, to);
}
