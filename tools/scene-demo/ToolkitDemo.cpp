// The demo "toolkit": the toolkit's core on the client's design size over the game bundle.
// From bottom to top: a panel whose four-tab header shows tab 0 pressed, a common pop-up frame
// with its title and two buttons over a dimmed screen, a two-button message box above it, and a
// toast above the centre.  The box's button centres are logged ("toolkit demo: OK at x,y"), so
// a script can tap them; the box's answer is logged ("toolkit demo: box answered OK").
#include <string>

#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// A full-screen panel as the game writes one: priority -512, its header with four tabs.
class DemoToolkitPanel : public CCPanel {
public:
    static DemoToolkitPanel* create() {
        auto* panel = new DemoToolkitPanel();
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }
    bool init() override {
        if (!CCPanel::init()) return false;
        setPanelType(PanelType_Package);
        setPanelTouchPriority(touchprio::kPanel);
        // The panel stands at the screen centre: its background starts at the screen's corner.
        CCLayerColor* background = CCLayerColor::createWithSize(ccc4(40, 70, 110, 255), 640, 1136);
        background->setPosition(CCPoint(-320, -480));
        addChild(background, -1);
        if (ListHeadLayer* head = getListHead()) {
            static const char* const kTabs[] = {"ft_normal_002.png", "ft_normal_003.png", "ft_normal_029.png",
                                                "ft_normal_030.png"};
            head->setTabs(kTabs, 4, this, menu_selector(DemoToolkitPanel::onTab));
            head->selectTab(0, false);
        }
        return true;
    }
    void onTab(CCObject* sender) { CCLog("toolkit demo: tab %d", static_cast<CCNode*>(sender)->getTag()); }
};

class ToolkitDemo : public CCNode, public MessageBoxCallBack {
public:
    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        // The client's pictures and screen metrics; the common sheet as start-up loads it and
        // the later screens' sheets as the game's entry reads them.
        CCFileUtils::sharedFileUtils()->setSearchPaths({""});
        SmartRes::getInstance()->initResolution();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/ui/common/commonUI.plist");
        loadGameSheets();
        // No main screen runs here: the bars' heights are the ones its bars will have.
        ToolkitHooks hooks;
        hooks.topBarHeight = [] { return 74.0f; };
        hooks.bottomBarHeight = [] { return 96.0f; };
        toolkit::setHooks(hooks);

        DemoToolkitPanel* panel = DemoToolkitPanel::create();
        if (panel == nullptr) return false;
        addChild(panel);

        auto* frame = dynamic_cast<CommonInfo*>(
            GameHelper::createNodeFromCCB("ccb/", "CommonInfo", CommonInfoLoader::loader(), nullptr));
        if (frame == nullptr) return false;
        frame->setPanelName("toolkit demo");
        frame->setTitle("ft_tankuang_01.png", true);
        frame->setSubTitle("", false);
        frame->setPopupSize(CCSize(560, 600));
        frame->setBtnMode(2);
        frame->setPosition(SmartRes::getInstance()->getCenter());
        addChild(frame);

        // The box and the toast go on the running scene, which exists from the first frame;
        // the toast comes at frame 30, so a picture at frame 40 shows it whatever the frame
        // rate.
        scheduleOnce(schedule_selector(ToolkitDemo::openBox), 0.0f);
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        if (++m_frames == 30) Singleton<MessageBoxManager>::getInstance()->toast("物品已放入包裹");
    }

    void msgBoxCallBackOK(CCObject*) override { CCLog("toolkit demo: box answered OK"); }
    void msgBoxCallBackCancel(CCObject*) override { CCLog("toolkit demo: box answered Cancel"); }
    void msgBoxCallBackClose(CCObject*) override { CCLog("toolkit demo: box answered Close"); }

private:
    void openBox(float) {
        MessageBoxManager* boxes = Singleton<MessageBoxManager>::getInstance();
        boxes->show("确定要使用这件物品吗？", 1, this, true, false);
        MessageBoxPanel* panel = boxes->getCurrentPanel();
        MessageBox* box = panel != nullptr ? panel->getMessageBox() : nullptr;
        CCArray* items = box != nullptr ? box->getTwoButtonMenu()->getChildren() : nullptr;
        const char* const names[] = {"OK", "Cancel"};
        for (unsigned i = 0; items != nullptr && i < items->count() && i < 2; ++i) {
            auto* item = static_cast<CCNode*>(items->objectAtIndex(i));
            const CCPoint centre = item->convertToWorldSpace(
                CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
            CCLog("toolkit demo: %s at %d,%d", names[i], static_cast<int>(centre.x),
                  static_cast<int>(centre.y));
        }
    }

    int m_frames = 0;
};

}  // namespace

CCScene* makeToolkitDemo(const DemoContext& context) { return sceneWith<ToolkitDemo>(context); }

}  // namespace scenedemo
