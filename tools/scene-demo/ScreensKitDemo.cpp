// The demo "screens-kit": the screen kit's helpers on the client's design size over the game
// bundle, as a screen uses them.  At the first frame a pop-up opens in the pop-up host through
// screenkit::openPopup ("ccb/KitDemoPopup" with the common frame), laid out with
// screenkit::applyFrame (title, left and right buttons, close button).  Inside it: a
// companion's icon in colour beside its twin greyed with greySprite, a digit label reading
// 1520 (screenkit::setDigits) and an icon whose code has no picture, showing the fallback of
// its chain (screenkit::setFrameFirstOf).
//
// The frame's button centres are logged ("kit demo: right at X,Y"), so a script can tap them.
// The right button asks question 2 through a screenkit::QuestionMap (the box's button centres
// logged the same way); its OK logs "kit demo: question 2 answered OK" and builds the command
// "KitDemo 2 true" (logged as built; the demo has no server to send it to).  The left and
// close buttons close the pop-up.
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// The pop-up's number in the question map, and the pop-up host's place in the demo.
constexpr int kAskCode = 2;
constexpr int kHostZOrder = 800;

// "kit demo: NAME at X,Y" for the centre of `item` on the screen.
void logCentre(const char* name, CCNode* item) {
    if (item == nullptr || !item->isVisible()) return;
    const CCSize size = item->getContentSize();
    const CCPoint centre = item->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    CCLog("kit demo: %s at %d,%d", name, static_cast<int>(centre.x), static_cast<int>(centre.y));
}

#define KIT_DEMO_BIND(member, expected) \
    toolkit::bindMember(name, expected, "tools/scene-demo/ScreensKitDemo " expected, node, member)

class KitDemoPopup : public TipLayer,
                     public CCBMemberVariableAssigner,
                     public CCBSelectorResolver,
                     public MessageBoxCallBack {
public:
    static KitDemoPopup* create() {
        auto* popup = new KitDemoPopup();
        if (!popup->init()) {
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
    ~KitDemoPopup() override { toolkit::releaseMembers({m_pInfo, m_pColour, m_pGrey, m_pDigits, m_pIcon}); }

    // No dim of its own (the frame has one); the frame and its menu take the priorities the
    // host hands on.
    bool init() override {
        if (!TipLayer::init(0)) return false;
        setTouchEnabled(true);
        m_chain.add(&m_pInfo, -1);
        m_questions.on(kAskCode, [] {
            CCLog("kit demo: question %d answered OK", kAskCode);
            const screenkit::Command command = screenkit::Command("KitDemo").num(kAskCode).flag(true);
            if (command.ok()) CCLog("kit demo: command %s built", command.text().c_str());
        });
        m_questions.onCancel(kAskCode, [] { CCLog("kit demo: question %d not answered OK", kAskCode); });
        return true;
    }
    using TipLayer::init;
    void setLayerPriority(int priority) override {
        TipLayer::setLayerPriority(priority);
        m_chain.apply(priority);
    }

    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override {
        if (target != this) return false;
        return KIT_DEMO_BIND(m_pInfo, "m_pInfo") || KIT_DEMO_BIND(m_pColour, "m_pColour") ||
               KIT_DEMO_BIND(m_pGrey, "m_pGrey") || KIT_DEMO_BIND(m_pDigits, "m_pDigits") ||
               KIT_DEMO_BIND(m_pIcon, "m_pIcon");
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char*) override { return nullptr; }
    extension::SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override { return nullptr; }

    // The frame, the grey twin, the digits and the icon's chain.
    void fill() {
        screenkit::FrameSpec frame;
        frame.size = CCSize(560, 600);
        frame.titleFrame = "ft_kit_001.png";
        frame.buttonMode = 2;
        frame.captions[0] = "ft_normal_003.png";
        frame.captions[2] = "ft_normal_128.png";
        frame.left = {this, menu_selector(KitDemoPopup::onLeft)};
        frame.right = {this, menu_selector(KitDemoPopup::onRight)};
        frame.close = {this, menu_selector(KitDemoPopup::onClose)};
        screenkit::applyFrame(m_pInfo, frame);
        greySprite(m_pGrey);
        screenkit::setDigits(m_pDigits, "1520", 1);
        // A companion code the head sheet has no icon for: the icon of a code without one.
        if (!screenkit::setFrameFirstOf(m_pIcon, {"npc19999_b.png", "friend001_b.png"})) {
            CCLog("kit demo: no icon frame of the chain");
        }
    }

    void logButtons() const {
        if (m_pInfo == nullptr) return;
        logCentre("left", m_pInfo->getButton(0));
        logCentre("right", m_pInfo->getButton(2));
        logCentre("close", m_pInfo->getButton(3));
    }

    void msgBoxCallBackOK(CCObject*) override { m_questions.answerOk(); }
    void msgBoxCallBackCancel(CCObject*) override { m_questions.answerCancel(); }
    void msgBoxCallBackClose(CCObject*) override { m_questions.answerClose(); }

private:
    KitDemoPopup() = default;

    void onLeft(CCObject*) {
        CCLog("kit demo: left pressed");
        closePopup();
    }
    void onClose(CCObject*) {
        CCLog("kit demo: close pressed");
        closePopup();
    }
    void onRight(CCObject*) {
        CCLog("kit demo: right pressed");
        m_questions.ask(kAskCode, "确定要召唤这位伙伴吗？", 1);
        MessageBoxPanel* panel = MessageBoxManager::getInstance()->getCurrentPanel();
        MessageBox* box = panel != nullptr ? panel->getMessageBox() : nullptr;
        CCArray* items = box != nullptr ? box->getTwoButtonMenu()->getChildren() : nullptr;
        const char* const names[] = {"box OK", "box Cancel"};
        for (unsigned i = 0; items != nullptr && i < items->count() && i < 2; ++i) {
            logCentre(names[i], static_cast<CCNode*>(items->objectAtIndex(i)));
        }
    }
    void closePopup() { removeFromParentAndCleanup(true); }

    CommonInfo* m_pInfo = nullptr;
    CCSprite* m_pColour = nullptr;
    CCSprite* m_pGrey = nullptr;
    CCLabelTTF* m_pDigits = nullptr;
    CCSprite* m_pIcon = nullptr;
    screenkit::PriorityChain m_chain;
    screenkit::QuestionMap m_questions{this};
};

#undef KIT_DEMO_BIND

class KitDemoPopupLoader : public CCNodeLoaderFor<KitDemoPopupLoader, KitDemoPopup> {};

class ScreensKitDemo : public CCNode {
public:
    ~ScreensKitDemo() override {
        // The host was made for this demo: its pop-ups go with it.
        if (m_ownsHost) TipManager::getInstance()->releaseTipLayer();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        pageIndex(context, "screens-kit", {"popup"});
        addClientWhiteArea(this);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");

        if (!takePopupHost(this, kHostZOrder, "screens-kit")) return false;
        m_ownsHost = true;
        // The host hands its priorities on only to pop-ups in the running scene.
        scheduleOnce(schedule_selector(ScreensKitDemo::openKitPopup), 0.0f);
        return true;
    }

private:
    void openKitPopup(float) {
        KitDemoPopup* popup = screenkit::openPopup<KitDemoPopup>("KitDemoPopup", KitDemoPopupLoader::loader(),
                                                                [](KitDemoPopup& shown) { shown.fill(); });
        if (popup == nullptr) return;
        popup->logButtons();
    }

    bool m_ownsHost = false;
};

}  // namespace

CCScene* makeScreensKitDemo(const DemoContext& context) { return sceneWith<ScreensKitDemo>(context); }

}  // namespace scenedemo
