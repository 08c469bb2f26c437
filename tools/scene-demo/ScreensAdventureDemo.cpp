// The demo "screens-adventure": the adventure holder on the client's design size over the game
// bundle, the veteran's sample (level 30, the sample of tools/screen-replies/AdventureBodies.h)
// and no server: an offline link and a reply script answer every command with that sample.
// Its first page is the peach garden at 12:30 UTC, the noon peach open.
//
// --page fate shows the fate collection instead, over a stand-in of the main screen: the ten
// sample sets, and the entry panel opened under the second row once the list has come.
//
// Logged: "adventure demo: page N shown" when the holder shows its page, "adventure demo: fate
// entry N open" when the entry panel opens.
#include <memory>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/Tianyuan/TianyuanLayer.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/adventure/AdventrueScrollPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/AdventureBodies.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kAdventureHostZOrder = 800;
constexpr int kOpenRow = 1;

void answerAdventureCommands(screenreplies::ReplyScript& replies) {
    using screenreplies::reply;
    namespace bodies = adventurebodies;
    replies.on("GetNewcomerAwardList",
               [](const std::string&) { return reply("DataGetNewcomerAwardList", bodies::sampleNewcomerAwards()); });
    replies.on("GetLevelAchievementStatus",
               [](const std::string&) { return reply("LevelAchievementStatus", bodies::sampleLevelStatus()); });
    replies.on("GetFenbaoStatus", [](const std::string&) { return reply("GetFenbaoStatus", bodies::sampleFenbao()); });
    replies.on("TodayPeachStatus",
               [](const std::string&) { return reply("DataTodayPeachStatus", bodies::samplePeachStatus()); });
    replies.on("EatDailyPeach", [](const std::string&) { return reply("EatDailyPeach", bodies::sampleEatPeach()); });
    replies.on("GetTianYuanList",
               [](const std::string&) { return reply("DataTianYuanCollectStatus", bodies::sampleFates()); });
}

class ScreensAdventureDemo : public CCNode {
public:
    ~ScreensAdventureDemo() override {
        // The pop-up held for its entry, when the demo ends before the list came.
        if (m_layer != nullptr) m_layer->release();
        // Only while no screen was shown after it: one built since holds the pop-up host and the
        // bars' heights it wants, which this demo must not take back.
        TipManager* tips = TipManager::getInstance();
        if (!m_ownsHost || !tips->hasTipLayer() || tips->getTipLayerParent() != this) return;
        tips->releaseTipLayer();
        if (m_hooksSaved) toolkit::setHooks(m_savedHooks);
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_fate = pageIndex(context, "screens-adventure", {"holder", "fate"}) == 1;
        useClientData();
        addClientWhiteArea(this);
        // The heads the client loads with its login screen.
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        // No bars in the demo: the pages reach the screen's edges.
        m_savedHooks = toolkit::hooks();
        m_hooksSaved = true;
        ToolkitHooks hooks = m_savedHooks;
        hooks.topBarHeight = [] { return 0.0f; };
        hooks.bottomBarHeight = [] { return 0.0f; };
        toolkit::setHooks(hooks);
        registerEventScreens();

        controllerprobe::ModelSeed seed = controllerprobe::ModelSeed::standard();
        Person* player = seed.person();
        player->level = "30";
        player->vip = "2";

        if (!takePopupHost(this, kAdventureHostZOrder, "screens-adventure")) return false;
        m_ownsHost = true;
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        answerAdventureCommands(*m_replies);
        if (m_fate) {
            showFate();
            return;
        }
        m_holder = AdventrueScrollPanel::create();
        if (m_holder == nullptr) return;
        addChild(m_holder);
        CCLog("adventure demo: page %d shown", m_holder->shownPageKind());
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    // A stand-in of the main screen under the pop-up: a tinted ground with its name.
    void showFate() {
        const CCSize size = SmartRes::getInstance()->getScreenSize();
        CCLayerColor* home = CCLayerColor::create(ccColor4B{96, 128, 160, 255}, size.width, size.height);
        addChild(home);
        if (CCLabelTTF* name = CCLabelTTF::create("主界面", "Helvetica-Bold", 40)) {
            name->setPosition(CCPoint(size.width / 2, size.height - 60));
            home->addChild(name);
        }
        m_layer = dynamic_cast<TianyuanLayer*>(HomeLoaders::openTip("CommonInfo", "TianyuanLayer", false));
        if (m_layer == nullptr) return;
        m_layer->retain();
        schedule(schedule_selector(ScreensAdventureDemo::openEntryOnceListed));
    }

    void openEntryOnceListed(float) {
        if (m_layer == nullptr || m_layer->entryCount() <= kOpenRow) return;
        unschedule(schedule_selector(ScreensAdventureDemo::openEntryOnceListed));
        if (auto* row = dynamic_cast<TianyuanCell*>(m_layer->container()->getChildByTag(kOpenRow))) {
            row->onRowTouched(row->touchArea());
            CCLog("adventure demo: fate entry %d open", m_layer->getCurrentTag());
        }
        m_layer->release();
        m_layer = nullptr;
    }

    bool m_fate = false;
    bool m_ownsHost = false;
    bool m_hooksSaved = false;
    ToolkitHooks m_savedHooks;
    AdventrueScrollPanel* m_holder = nullptr;  // a child
    TianyuanLayer* m_layer = nullptr;          // held until the entry opens
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
};

}  // namespace

CCScene* makeScreensAdventureDemo(const DemoContext& context) { return sceneWith<ScreensAdventureDemo>(context); }

}  // namespace scenedemo
