// The demo "screens-events": the event hub with all eight pages on the client's design size
// over the game bundle, the player of the sample world with every event open, and no server:
// an offline link and a reply script answer every page's command with the sample event of
// tools/screen-replies/EventBodies.h (a few days left of each event, some milestones reached).
//
// --page names the page to start on by its kind (8 the top-up gift page, the default; 11, 12,
// 13, 14, 15, 16, 17).  On the treasure bowl (14) the demo levels the bowl up once the status
// has come and settles the roll at once on the win of 12345 (a fixed digit source), so a
// frame from then on shows the settled number; the win's box follows a second later.
//
// Logged: "events demo: page N shown" when the hub turns to the page.
#include <memory>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/EventBodies.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kEventsHostZOrder = 800;
const int kEventPageKinds[] = {8, 11, 12, 13, 14, 15, 16, 17};

// Every event command answered with the sample event.
void answerEventCommands(screenreplies::ReplyScript& replies) {
    using screenreplies::reply;
    namespace bodies = eventbodies;
    replies.on("GetCollectionAchievementStatus", [](const std::string&) {
        return reply("CollectionAchievementStatus", bodies::sampleCollection());
    });
    replies.on("GetVipSalaryStatus",
               [](const std::string&) { return reply("VipSalaryStatus", bodies::vipSalaryStatus(false)); });
    replies.on("GetTopUpAwardList",
               [](const std::string&) { return reply("TopUpAwardList", bodies::sampleTopUpAwards()); });
    replies.on("GetConsumptionAwardList", [](const std::string&) {
        return reply("GetConsumptionAwardList", bodies::sampleConsumptionAwards());
    });
    replies.on("GetVIPShopItemList",
               [](const std::string&) { return reply("DataGetVIPShopItems", bodies::sampleVipShop()); });
    replies.on("GetMonthVipStatus",
               [](const std::string&) { return reply("MonthVipStatus", bodies::sampleMonthCard()); });
    replies.on("GetTreasureAwardsList", [](const std::string&) {
        return reply("DataGetTreasureAwardsList", bodies::sampleTreasureAwards());
    });
    replies.on("JubaopenStatus",
               [](const std::string&) { return reply("DataJubaopenStatus", bodies::sampleBowl()); });
    replies.on("LevelUpJubaopen",
               [](const std::string&) { return reply("DataLevelUpJubaopen", bodies::sampleBowlLevelUp()); });
}

class ScreensEventsDemo : public CCNode {
public:
    ~ScreensEventsDemo() override {
        if (m_ownsHost) TipManager::getInstance()->releaseTipLayer();
        // The bars' heights as they were, for a screen shown after this one in the same run.
        if (m_hooksSaved) toolkit::setHooks(m_savedHooks);
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_kind = kEventPageKinds[pageIndex(context, "screens-events",
                                           {"8", "11", "12", "13", "14", "15", "16", "17"})];
        addClientWhiteArea(this);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        LangMgr::getInstance()->loadLangFile();
        static ConfigHelper reader;
        loadAllConfigTables(&reader);
        // No bars in the demo: the hub's pages reach the screen's edges.
        m_savedHooks = toolkit::hooks();
        m_hooksSaved = true;
        ToolkitHooks hooks = m_savedHooks;
        hooks.topBarHeight = [] { return 0.0f; };
        hooks.bottomBarHeight = [] { return 0.0f; };
        toolkit::setHooks(hooks);
        registerEventScreens();

        // The sample world's player with every event open and the purse of the road's veteran.
        controllerprobe::ModelSeed seed = controllerprobe::ModelSeed::standard();
        seed.activityOpening({2, 3, 10, 12, 19});
        Person* player = seed.person();
        player->vip = "2";
        player->vipexp = "260";
        player->dollar = "100";

        if (!takePopupHost(this, kEventsHostZOrder, "screens-events")) return false;
        m_ownsHost = true;
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        answerEventCommands(*m_replies);
        GameInfo::getInstance()->setPendingActivityPage(m_kind);
        m_hub = ActivityPanel::create();
        if (m_hub == nullptr) return;
        addChild(m_hub);
        CCLog("events demo: page %d shown", m_hub->shownPageKind());
        if (m_kind == 14) {
            if (auto* bowl = dynamic_cast<TreasureBowlPanel*>(m_hub->getPanelByKind(14))) {
                bowl->setDigitSource([] { return 3; });
            }
            schedule(schedule_selector(ScreensEventsDemo::levelUpOnceShown));
        }
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    // Once the bowl's status has come: one level-up, and its roll settled at once.
    void levelUpOnceShown(float) {
        auto* bowl = m_hub != nullptr ? dynamic_cast<TreasureBowlPanel*>(m_hub->getPanelByKind(14)) : nullptr;
        if (bowl == nullptr) {
            unschedule(schedule_selector(ScreensEventsDemo::levelUpOnceShown));
            return;
        }
        if (!m_levelUpSent) {
            if (ActivityManager::getInstance()->getJubaopenCost() <= 0) return;
            m_levelUpSent = true;
            // A tap: the finger goes down on the page and up on its button, the pages still.
            bowl->beginTouchAt(CCPoint(320, 480));
            bowl->callBackBtn(nullptr);
            return;
        }
        if (!bowl->isRolling()) return;
        while (bowl->isRolling()) bowl->updateNumber(0);
        unschedule(schedule_selector(ScreensEventsDemo::levelUpOnceShown));
        CCLog("events demo: the bowl settled on %d", ActivityManager::getInstance()->getJubaopenWin());
    }

    int m_kind = 8;
    bool m_ownsHost = false;
    bool m_levelUpSent = false;
    bool m_hooksSaved = false;
    ToolkitHooks m_savedHooks;
    ActivityPanel* m_hub = nullptr;  // a child
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
};

}  // namespace

CCScene* makeScreensEventsDemo(const DemoContext& context) { return sceneWith<ScreensEventsDemo>(context); }

}  // namespace scenedemo
