// Account-server replies through the client's handlers, delivered synchronously.  Byte 0 picks
// the handler (server list, login, registration, announcements); the rest is the body.  The
// list keys are always "1" to "n", a changed token is 11 to 32 printable bytes, the screen is
// called at most once, and nothing crashes or leaks.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/AnnounceHttp.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/MainThread.h"
#include "engine/support/ScopedLogSink.h"
#include "fuzz/FuzzScratch.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace account_reply_fuzz {

namespace {

class FuzzScreen : public engine::CCObject {
public:
    void onReply(engine::CCObject*) { ++calls; }
    int calls = 0;
};

}  // namespace

ENGINE_FUZZ_INITIALIZE(account_reply_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    engine::markMainThread();
    // The settings file of the run lives in a scratch folder.
    setenv("XDG_CONFIG_HOME", fuzzsupport::makeScratchDir("account_reply_fuzz").c_str(), 1);
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    engine::CCPoolManager::sharedPoolManager()->push();
    auto* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setStringForKey("s1", "1");
    defaults->setStringForKey("s1id", "moved");
    return 0;
}

ENGINE_FUZZ_TARGET(account_reply_fuzz)(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int handler = data[0] % 4;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string oldToken = "previous-token-00";
    GameInfo::getInstance()->setLoginToken(oldToken);

    if (handler == 3) {
        auto* announce = new AnnounceHttp();
        announce->onAnnouncementsReply(body);
        announce->release();
        engine::CCArray* list = PersonManager::getInstance()->getLoginAnnouncements();
        if (list == nullptr || list->count() > static_cast<unsigned int>(AnnounceHttp::kMaxAnnouncements)) abort();
    } else {
        auto* screen = new FuzzScreen();
        Validation* validation = Validation::create();
        validation->setRespone(screen, callfuncO_selector(FuzzScreen::onReply));
        if (handler == 0) {
            validation->onServerListReply(body);
            engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
            if (dict->count() > static_cast<unsigned int>(Validation::kMaxServers)) abort();
            for (unsigned int key = 1; key <= dict->count(); ++key) {
                auto* server = dynamic_cast<ServerConfig*>(dict->objectForKey(std::to_string(key)));
                if (server == nullptr || server->listKey != std::to_string(key)) abort();
            }
            if (screen->calls != 0) abort();
        } else if (handler == 1) {
            validation->onLoginReply(body);
            const std::string& token = GameInfo::getInstance()->getLoginToken();
            if (token != oldToken &&
                (token.size() < 11 || token.size() > 32 || !accountproto::isPrintableAscii(token))) {
                abort();
            }
            if (screen->calls != 1) abort();
        } else {
            validation->onRegisterReply(body);
            if (screen->calls != 1) abort();
        }
        screen->release();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}

}  // namespace account_reply_fuzz
