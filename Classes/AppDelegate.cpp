#include "Classes/AppDelegate.h"

#include "Classes/SmartRes.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"
#include "extensions/network/HttpClient.h"

using namespace engine;

std::vector<std::string> AppDelegate::editSearchPaths(const std::vector<std::string>& paths,
                                                      const std::string& writable) {
    std::vector<std::string> edited = paths;
    if (edited.empty()) {
        // Nothing to remember: the writable folder alone.
        if (!writable.empty()) edited.push_back(writable);
        return edited;
    }
    const std::string first = edited.front();
    edited.pop_back();
    if (!writable.empty()) edited.push_back(writable);
    edited.push_back(first);
    return edited;
}

bool AppDelegate::applicationDidFinishLaunching() {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    SmartRes::getInstance()->initResolution();
    director->setAnimationInterval(1.0 / 30);
    director->setDepthTest(false);

    // Files in the writable folder win over the bundle's.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setSearchPaths(editSearchPaths(files->getSearchPaths(), files->getWritablePath()));

    // The login screens read this key; it must exist.
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    if (!defaults->getBoolForKey("kirelhack")) {
        defaults->setBoolForKey("kirelhack", false);
        defaults->flush();
    }

    CCScene* scene = UIMain::scene();
    if (scene == nullptr) {
        CCLog("the root scene cannot be made");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->pause();
    CCDirector::sharedDirector()->stopAnimation();
    audio::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->resume();
    CCDirector::sharedDirector()->startAnimation();
    CCDirector::sharedDirector()->setDepthTest(false);
    // The music comes back only when the player left it switched on.
    if (CCUserDefault::sharedUserDefault()->getBoolForKey("musicCtrl")) {
        audio::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    }
}

void AppDelegate::quitGame() {
    CCDirector* director = CCDirector::existingDirector();
    if (director != nullptr && director->isPurgePending()) return;  // already on the way out
    CCLog("quit: closing the game connection and the HTTP client");
    // The sockets' reader threads are joined here, before the purge frees what they post to.
    GameManager::getInstance()->closeSocket();
    audio::SimpleAudioEngine::end();
    CCUserDefault::sharedUserDefault()->flush();
    extension::CCHttpClient::shutdown();
    // The account exchanges whose requests the shutdown dropped end without a reply.
    Validation::endOpenExchanges();
    if (director != nullptr) director->end();
}
