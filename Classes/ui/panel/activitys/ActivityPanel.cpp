/*
 * Builds a paged hub from a fixed table of page sources, keeping those the player's flags open.
 * The work is split over the node's life: init reads the scene files and adds the pages, onEnter
 * sends the status queries, turns to a requested page and starts listening for page changes, and
 * onExit stops listening. Page turns from a pending request and from a notification both go
 * through showPage. Flags are read once in init, so a flag that changes later has no effect on a
 * hub already built.
 */
#include "Classes/ui/panel/activitys/ActivityPanel.h"

#include <cmath>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

namespace {

// The page backgrounds the hub's pages show, dropped with the hub.
const char* const kBackgrounds[] = {
    "image/ui/activity/disable/bg_yunying_01.png",
    "image/ui/activity/disable/bg_yunying_02.png",
    "image/ui/activity/disable/bg_yunying_03.png",
};

// Gives the loaders one plain function type, so the table can hold them as pointers and a loader
// is fetched only when its page is built.
template <class Loader>
engine::CCNodeLoader* loaderOf() {
    return Loader::loader();
}

// A negative flag opens the page even without a player. Otherwise a missing player or a flag past
// the end of the array counts as closed, which keeps the array read in range.
bool isOpen(const Person* person, int flag) {
    if (flag < 0) return true;
    return person != nullptr && flag < Person::kActivityFlags &&
           person->activityopening[static_cast<size_t>(flag)];
}

}  // namespace

const std::vector<ActivityPanel::PageSource>& ActivityPanel::pageSources() {
    // Table order is build order. Rows with an empty row file and a null row loader are pages that
    // list no cells, and init tests for that null before calling it.
    static const std::vector<PageSource> pages = {
        {"RechargeActivityPanel", loaderOf<RechargeActivityPanelLoader>, "", nullptr,
         toolkit::isA<RechargeActivityPanel>, -1},
        {"VipYuekaPanel", loaderOf<VipYuekaPanelLoader>, "", nullptr, toolkit::isA<VipYuekaPanel>, -1},
        {"CollectHeroPanel", loaderOf<CollectHeroPanelLoader>, "CollectHeroAwardCell",
         loaderOf<CollectHeroAwardCellLoader>, toolkit::isA<CollectHeroPanel>, 2},
        {"ChongzhiAwardPanel", loaderOf<ChongzhiAwardPanelLoader>, "ChongzhiAwardCell",
         loaderOf<ChongzhiAwardCellLoader>, toolkit::isA<ChongzhiAwardPanel>, 3},
        {"VIPShopPanel", loaderOf<VIPShopPanelLoader>, "VIPShopCell", loaderOf<VIPShopCellLoader>,
         toolkit::isA<VIPShopPanel>, -1},
        {"ShopXianbao", loaderOf<ShopXianbaoLoader>, "ShopXianbaoCell", loaderOf<ShopXianbaoCellLoader>,
         toolkit::isA<ShopXianbao>, 10},
        {"LeijiPayLayer", loaderOf<LeijiPayLayerLoader>, "LeijiPayCell", loaderOf<LeijiPayCellLoader>,
         toolkit::isA<LeijiPayLayer>, 12},
        {"TreasureBowlPanel", loaderOf<TreasureBowlPanelLoader>, "", nullptr, toolkit::isA<TreasureBowlPanel>,
         19},
    };
    return pages;
}

ActivityPanel* ActivityPanel::create() { return panelCreate<ActivityPanel>(); }

ActivityPanel::~ActivityPanel() {
    CCLog("ActivityPanel进入析构");
    // This drops only the cache entries; a texture that a sprite still retains lives until that
    // sprite lets go.
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    textures->removeTextureForKey(kSheetTexture);
    for (const char* background : kBackgrounds) textures->removeTextureForKey(background);
}

bool ActivityPanel::init() {
    // The hub shows what pages it can: a failed base keeps it empty rather than refusing it.
    CCScrollPanel::init();
    setPanelType(PanelType_OpenServiceActivities);
    Person* person = PersonManager::getInstance()->getPerson();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    const engine::CCSize screen = SmartRes::getInstance()->getScreenSize();
    const engine::CCRect area(0, 0, screen.width, screen.height);
    for (const PageSource& source : pageSources()) {
        // A closed page is skipped before its scene file is read, so it costs no loading.
        if (!isOpen(person, source.openingFlag)) continue;
        engine::CCNode* root =
            GameHelper::createNodeFromCCB("ccb/", source.file, source.loader(), nullptr, source.rowFile,
                                          source.rowLoader != nullptr ? source.rowLoader() : nullptr);
        // A file that reads as another class gives no page; addPanel logs the null one.
        CCPanel* page = root != nullptr && source.isA(root) ? dynamic_cast<CCPanel*>(root) : nullptr;
        addPanel(page, area, 0);
    }
    return true;
}

void ActivityPanel::onEnter() {
    CCScrollPanel::onEnter();
    GameInfo* info = GameInfo::getInstance();
    // The top-up window was open when the hub was left: the pop-up host opens it again.
    if (info->isRechargeOpen())
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
            "UIShowRechargeInActivity");
    requestStatuses();
    // Taking the pending page also clears it, so a later entry does not turn there again. Zero
    // means none was asked for.
    const int pending = info->takePendingActivityPage();
    if (pending != 0) showPage(pending);
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ActivityPanel::onChangePage), kChangePage, nullptr);
}

void ActivityPanel::onExit() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    // Without this the centre would go on calling a hub that has left the scene.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCScrollPanel::onExit();
}

void ActivityPanel::requestStatuses() {
    // The first query is the same one CollectHeroPanel sends in queryOnTopUp, so a change to it
    // belongs in both places.
    screenkit::Command("GetCollectionAchievementStatus").send(true);
    screenkit::Command("GetVipSalaryStatus").send(true);
}

void ActivityPanel::onChangePage(engine::CCObject* object) {
    // The cast gives null both for a missing object and for one of another class, so either is
    // logged and the current page stays.
    auto* kind = dynamic_cast<engine::CCInteger*>(object);
    if (kind == nullptr) {
        CCLog("ActivityPanel: %s without a page kind", kChangePage);
        return;
    }
    showPage(kind->getValue());
}

