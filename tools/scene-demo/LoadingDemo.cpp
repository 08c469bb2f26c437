// The demo "loading": the real loading overlays on the client's design size and letterbox
// border (SmartRes::initResolution).  A white design area; at 0.5 s the network-wait
// indicator shows for a plain wait, whose time-out logs its toast near 4.5 s; at 5 s it shows
// for a connect, whose time-out logs its own toast near 13 s.  No game manager runs here, so
// the demo installs the overlays' hooks itself: toasts go to the message-box front end (the
// demo logs "toast: <text>"), and a reconnect would only be logged.
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

class LoadingDemo : public CCNode {
public:
    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        addClientWhiteArea(this);
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("toast: %s", text.c_str()); });
        UILoading::setHooks(UILoadingHooks{
            [] { CCLog("loading demo: reconnect"); },
            [](const char* text) { Singleton<MessageBoxManager>::getInstance()->toast(text); },
        });
        scheduleOnce(schedule_selector(LoadingDemo::showPlainWait), 0.5f);
        scheduleOnce(schedule_selector(LoadingDemo::showConnectingWait), 5.0f);
        return true;
    }

private:
    void showPlainWait(float) {
        CCLog("loading demo: a plain wait");
        Singleton<UILoading>::getInstance()->showLoading(true, false);
    }
    void showConnectingWait(float) {
        CCLog("loading demo: a connect");
        Singleton<UILoading>::getInstance()->showLoading(true, true);
    }
};

}  // namespace

CCScene* makeLoadingDemo(const DemoContext& context) { return sceneWith<LoadingDemo>(context); }

}  // namespace scenedemo
