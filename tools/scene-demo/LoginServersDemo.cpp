// The demo "login-servers": the server selection screen over a scripted list of seven servers
// on the client's design size and the game bundle, no network.  The recent block holds three
// servers ("lastCount" 3, the chosen one "5"); the full list shows four rows, keys 7 and 6
// first.  Server 3 is under maintenance and 2 recommended, so every status picture shows.  A
// press on a server logs "login demo: chose N" and the chosen marker moves to it.  The demo's
// choices go to the user defaults of the run's settings folder.
#include <string>

#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kServers = 7;

class LoginServersDemo : public CCNode {
public:
    ~LoginServersDemo() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        CCFileUtils::sharedFileUtils()->setSearchPaths({""});
        SmartRes::getInstance()->initResolution();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/login/login.plist");
        if (!ToolkitRegistry::hasCellKind(ServiceNewLayer::kCellKind) &&
            !ToolkitRegistry::registerCellKind(ServiceNewLayer::kCellKind, toolkit::loaderOf<ServiceNewCellLoader>,
                                               toolkit::isA<ServiceNewCell>)) {
            return false;
        }
        fillServers();
        addChild(CCLayerColor::createWithSize(ccc4(40, 32, 28, 255), 640, 1136), -1);
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(LoginServersDemo::onChecked), "UI_SERVICE_CHECKED", nullptr);
        return open();
    }

private:
    static void fillServers() {
        ServerManager* servers = Singleton<ServerManager>::getInstance();
        servers->removeAllServers();
        for (int key = 1; key <= kServers; ++key) {
            auto* server = new ServerConfig();
            server->listKey = std::to_string(key);
            server->id = std::to_string(100 + key);
            server->name = "演示服" + std::to_string(key);
            server->ip = "127.0.0.1";
            server->port = "7100";
            server->status = key == 3 ? "2" : "1";
            server->recommended = key == 2;
            servers->addServer(server);
            server->release();
        }
        CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
        defaults->setStringForKey("s1", "5");
        defaults->setStringForKey("s1id", "105");
        defaults->setStringForKey("s2", "2");
        defaults->setStringForKey("s3", "3");
        defaults->setIntegerForKey("lastCount", 3);
    }

    // The screen read afresh, as the login screen opens it.
    bool open() {
        if (m_screen != nullptr) m_screen->removeFromParent();
        m_screen = dynamic_cast<ServiceNewLayer*>(
            GameHelper::createNodeFromCCB("ccb/", "ServiceNewLayer", ServiceNewLayerLoader::loader(), nullptr));
        if (m_screen == nullptr) return false;
        m_screen->setPosition(CCPoint(320, 480));
        addChild(m_screen, 1);
        return true;
    }

    void onChecked(CCObject*) {
        CCLog("login demo: chose %s", CCUserDefault::sharedUserDefault()->getStringForKey("s1").c_str());
        scheduleOnce(schedule_selector(LoginServersDemo::reopen), 0);
    }
    void reopen(float) { open(); }

    ServiceNewLayer* m_screen = nullptr;  // a child
};

}  // namespace

CCScene* makeLoginServersDemo(const DemoContext& context) { return sceneWith<LoginServersDemo>(context); }

}  // namespace scenedemo
