#include "Classes/AppDelegate.h"

#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/boot/BootScene.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"

using namespace engine;

CCSize AppDelegate::designSizeFor(const CCSize& pixels) {
    return SmartRes::designSizeFor(pixels).getScreenSize();
}

bool AppDelegate::applicationDidFinishLaunching() {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);

    const CCSize pixels = director->getWinSizeInPixels();
    CCLog("winSize width : %0.2f, winSize height: %0.2f", pixels.width, pixels.height);
    const CCSize design = designSizeFor(pixels);
    view->setDesignResolutionSize(design.width, design.height, kResolutionShowAll);
    CCLog("Virtual width: %0.2f, Virtual height: %0.2f, scale: %0.2f", design.width, design.height,
          view->getScaleX());

    director->setAnimationInterval(1.0 / 30);
    director->setDepthTest(false);

    // The writable folder first, then the bundle: files in the writable folder win.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    std::string first = paths.empty() ? std::string() : paths.front();
    if (!paths.empty()) paths.pop_back();
    const std::string writable = files->getWritablePath();
    if (!writable.empty()) paths.push_back(writable);  // empty: no home folder (logged)
    paths.push_back(first);
    files->setSearchPaths(paths);

    director->runWithScene(BootScene::scene());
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
