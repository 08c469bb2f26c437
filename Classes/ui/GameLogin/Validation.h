#pragma once
// One exchange with the account server: the server list, a login or a registration.  The
// request goes out through the engine's HTTP client; the reply comes back on the main thread
// and becomes model changes (the server list, the login token, the guest keys), the end of the
// loading indicator with "uiLoadOK", or a call back into the screen that asked.
//
// Life: create() answers an autoreleased object; sendRequest keeps it alive until its exchange
// has ended (a reply handled, or the failure answered), and the screen given to setRespone is
// kept alive until then too.  A screen that has left the scene by then gets no call.
//
// Secrets: the password, its scrambled form, the registration body, the token and the login
// reply never reach a log line; URLs are logged redacted, bodies as their length.
#include <cstddef>
#include <string>

#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"

namespace engine {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace engine

class Validation : public engine::CCObject {
public:
    // The exchanges, as sendRequest's kind.
    static constexpr int kKindLogin = 1;
    static constexpr int kKindRegister = 2;
    static constexpr int kKindServerList = 3;
    // A server-list exchange makes at most this many transfers.
    static constexpr int kServerListAttempts = 8;
    // Servers read from one reply; the rest is ignored.  A reply longer than
    // accountproto::kMaxListReplyBytes is refused unread (one log line), the list kept.
    static constexpr int kMaxServers = 500;
    // A login reply this short is an error code; a longer one carried the token.
    static constexpr size_t kErrorReplyMaxLength = 10;

    static Validation* create();
    // Main thread, after the HTTP client was shut down: its waiting requests were dropped
    // without calling back, so every exchange still open ends here, calling nothing, and lets
    // go of its own reference.  Nothing when none is open.
    static void endOpenExchanges();
    ~Validation() override;

    // The screen that receives the login or registration reply as an autoreleased CCString.
    // Retained until the reply has been delivered or the exchange has ended.
    void setRespone(engine::CCObject* target, engine::SEL_CallFuncO selector);
    // The text of a reply given to that screen; empty for anything that is not one.
    static std::string replyText(engine::CCObject* reply);
    // The account name the login request of that reply carried (also when it was refused);
    // empty for a registration's reply and for anything that is not a reply.
    static std::string replyAccount(engine::CCObject* reply);
    // Starts one exchange (kinds above); returns at once, the reply comes in a later frame.
    void sendRequest(int kind, const std::string& name, const std::string& password);

    // The response selector of every request.
    void onResponse(engine::extension::CCHttpClient* client, engine::extension::CCHttpResponse* response);
    // The reply handlers, by the request's tag.  Each ends the exchange.
    void onServerListReply(const std::string& body);
    void onLoginReply(const std::string& body);
    void onRegisterReply(const std::string& body);

    // The scrambler and the timestamp of the protocol module, under this class's names.
    static std::string makeTimestamp();
    static std::string scramblePassword(const std::string& password, int shift);
    static int charToIndex(unsigned char c);
    static char indexToChar(int index);
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);

protected:
    Validation();

private:
    void requestServers(const std::string& channel);
    void requestLogin(const std::string& user, const std::string& scrambled, const std::string& timestamp);
    void requestRegister(const std::string& user, const std::string& scrambled, const std::string& timestamp);
    // Whether the base URL may be used; logs why not.
    bool takeBaseUrl();
    void sendWire(const accountproto::WireRequest& wire);
    // Ends an exchange whose base URL cannot be used, one frame after sendRequest.
    void endWithoutTransfer(float dt);
    // The failure of a login or registration, answered to its screen.
    void answerFailure();
    void dispatchReply(const std::string& tag, const std::string& body);
    // Calls the screen with the text, unless it has left the scene.
    void deliver(const std::string& body);
    void endExchange();

    engine::CCObject* m_pTarget = nullptr;
    engine::SEL_CallFuncO m_pSelector = nullptr;
    int m_retryCount = 0;
    std::string m_channel;
    int m_kind = 0;
    // The account name of a login: the token of its reply is recorded as issued for it.
    std::string m_loginName;
    std::string m_base;
    bool m_exchangeOpen = false;
};
