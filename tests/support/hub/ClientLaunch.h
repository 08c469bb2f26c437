#pragma once
// The whole client launched on the off-screen context as a player starts it (the real delegate
// and wiring, the build's bundle), with hubtest's screens standing in where a suite wants them:
// the end-to-end suites' common start.  Header only: the suites that include it link game_app.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/UIMain.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"

namespace hubtest {

// The client's services wired as the launch wires them, with no account server (the server
// list ends without a transfer), the hub's registry and the recorded events emptied first.
// unwireClient() takes the registry and the settings reader away again.
inline void wireClient() {
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    HubRegistry::clearAll();
    wireGameServices();
    clearEvents();
}
inline void unwireClient() {
    HubRegistry::clearAll();
    accountproto::setSettingReader(nullptr);
}

// Registers the test panel of each of `types` that the wiring left unregistered (its own panels
// stay), writing the scene files of the scene-file types under `root`; then the recording
// pop-up of each kind the wiring left without one, with its scene file where the kind is read
// from one.  A wired kind keeps the bundle's scene file: `root` is searched first, so a stand-in
// there would replace the real file for every screen that reads it (the award list's file is
// the common frame itself, which every pop-up's frame is read from).
inline void registerTestScreens(const std::string& root, const std::vector<int>& types) {
    for (int type : types) {
        if (HubRegistry::hasPanel(type)) continue;
        ASSERT_TRUE(registerTestPanel(type)) << type;
        if (HubRegistry::buildRow(type).kind == PanelBuild::SceneFile) writePanelScene(root, type);
    }
    std::vector<PopupKind> standIns;
    for (PopupKind kind : {PopupKind::AwardList, PopupKind::SingleAward, PopupKind::PlayerInfo, PopupKind::MailWriter,
                           PopupKind::NpcInfo, PopupKind::LevelUpAward, PopupKind::NewFun}) {
        if (!HubRegistry::hasPopup(kind)) standIns.push_back(kind);
    }
    registerRecordingPopups();
    for (PopupKind kind : standIns) writePopupScene(root, kind);
}

// The root layer of the running scene (null before it is made).
inline UIMain* runningRoot() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    return scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
}

// Launches `app` on a frame of `width` x `height` (the delegate sets the design size), puts
// `root` first among the search paths, and runs `frame` (which answers the seconds it stepped)
// until the login screen shows: the logo, the load, the fade.  Fails after 30 s of steps.
inline void launchToLogin(AppDelegate& app, enginetest::FrameHarness& harness, int width, int height,
                          const std::string& root, const std::function<double()>& frame) {
    ASSERT_TRUE(harness.begin(width, height));
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), root);
    files->setSearchPaths(paths);
    enginetest::LogCapture quiet;
    double seconds = 0;
    while (runningRoot() == nullptr || runningRoot()->getChildByTag(UIMain::kTagLogin) == nullptr) {
        ASSERT_LT(seconds, 30.0) << "no login screen";
        seconds += frame();
    }
}

// A tap at the design point (x, y), origin lower left, on a frame of `width` x `height` that
// shows the 640 x 960 design whole, centred.
inline void tapDesign(int width, int height, float x, float y) {
    const float scale = static_cast<float>(height) / 960.0f;
    const float left = (static_cast<float>(width) - 640.0f * scale) / 2.0f;
    int id = 1;
    float fx = left + x * scale;
    float fy = static_cast<float>(height) - y * scale;
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->handleTouchesBegin(1, &id, &fx, &fy);
    view->handleTouchesEnd(1, &id, &fx, &fy);
}

}  // namespace hubtest
