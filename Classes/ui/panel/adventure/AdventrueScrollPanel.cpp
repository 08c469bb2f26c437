/*
 * Builds a scroll panel from a fixed table of four pages and drops two of them once their data has
 * run out. On entering, it subscribes to two notifications, sends the commands for the newcomer
 * awards and the level achievements, and shows the page remembered in GameInfo. Each handler then
 * reads PersonManager and either refreshes its page or removes it and moves to the page with the
 * lowest kind. Leaving undoes the subscriptions and resets the remembered page.
 */
#include "Classes/ui/panel/adventure/AdventrueScrollPanel.h"

#include <cmath>

#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

// The page that onExit writes back to GameInfo, so the next entry starts there unless another page
// is set in between.
constexpr int kFirstPage = PeachPanel::kPageKind;

// Gives the loaders one common function type. Pointers to functions that return different loader
// classes could not share a table column, even though the returned pointers convert.
template <class Loader>
engine::CCNodeLoader* loaderOf() {
    return Loader::loader();
}

}  // namespace

// Built once, on the first call. The order of the rows is the order in which init adds the pages;
// a page without list rows has an empty row file and a null row loader.
const std::vector<AdventrueScrollPanel::PageSource>& AdventrueScrollPanel::pageSources() {
    static const std::vector<PageSource> pages = {
        {"PeachPanel", loaderOf<PeachPanelLoader>, "", nullptr, toolkit::isA<PeachPanel>},
        {"BaiShenLayer", loaderOf<BaiShenLayerLoader>, "", nullptr, toolkit::isA<BaiShenLayer>},
        {"VipLingPanel", loaderOf<VipLingPanelLoader>, "", nullptr, toolkit::isA<VipLingPanel>},
        {"NoviceWelfarePanel", loaderOf<NoviceWelfarePanelLoader>, "NoviceWelfareCell",
         loaderOf<NoviceWelfareCellLoader>, toolkit::isA<NoviceWelfarePanel>},
    };
    return pages;
}

AdventrueScrollPanel* AdventrueScrollPanel::create() { return panelCreate<AdventrueScrollPanel>(); }

AdventrueScrollPanel::~AdventrueScrollPanel() { CCLog("AdventrueScrollPanel进入西沟"); }

bool AdventrueScrollPanel::init() {
    if (!CCScrollPanel::init()) return false;
    setPanelType(PanelType_Adventrue);
    const engine::CCSize screen = SmartRes::getInstance()->getScreenSize();
    const engine::CCRect area(0, 0, screen.width, screen.height);
    for (const PageSource& source : pageSources()) {
        engine::CCNode* root =
            GameHelper::createNodeFromCCB("ccb/", source.file, source.loader(), nullptr, source.rowFile,
                                          source.rowLoader != nullptr ? source.rowLoader() : nullptr);
        // A file that reads as another class gives no page; addPanel logs the null one.
        CCPanel* page = root != nullptr && source.isA(root) ? dynamic_cast<CCPanel*>(root) : nullptr;
        addPanel(page, area, 0);
        if (page == nullptr) continue;
        // The tags are kept because the notification handlers find their pages by tag, while
        // removePanel goes by page kind.
        if (page->getPageType() == VipLingPanel::kPageKind) m_nVipPageTag = page->getTag();
        if (page->getPageType() == NoviceWelfarePanel::kPageKind) m_nNewcomerPageTag = page->getTag();
    }
    return true;
}

void AdventrueScrollPanel::onEnter() {
    CCScrollPanel::onEnter();
    engine::CCNotificationCenter* center = engine::CCNotificationCenter::sharedNotificationCenter();
    // Both observers are added before the commands go out, so an answer cannot arrive unheard.
    center->addObserver(this, callfuncO_selector(AdventrueScrollPanel::onLevelAchievementStatus),
                        "UILevelAchievementStatus", nullptr);
    center->addObserver(this, callfuncO_selector(AdventrueScrollPanel::onNewcomerAwardList), "UINewcomerAwardList",
                        nullptr);
    screenkit::Command("GetNewcomerAwardList").send(true);
    screenkit::Command("GetLevelAchievementStatus").send(true);
    showRememberedPage();
}

void AdventrueScrollPanel::onExit() {
    CCScrollPanel::onExit();
    // Forgets the page the player was on: the next showRememberedPage starts from the first page
    // again.
    GameInfo::getInstance()->setAdventruePage(kFirstPage);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void AdventrueScrollPanel::showRememberedPage() { showPage(GameInfo::getInstance()->getAdventruePage()); }

void AdventrueScrollPanel::onNewcomerAwardList(engine::CCObject*) {
    engine::CCArray* days = PersonManager::getInstance()->getNewcomerAwards();
    // No list and an empty list are treated alike: the page goes, and the scroller moves to the
    // lowest page kind left.
    if (days == nullptr || days->count() < 1) {
        removePanel(NoviceWelfarePanel::kPageKind);
        showPage(getMinPageKind());
        return;
    }
    engine::CCNode* container = getPageContainer();
    // Looked up anew at each notification and not kept as a pointer, so a removed page leaves
    // nothing dangling. The cast gives null when the tag finds nothing or a page of another class.
    auto* page = container != nullptr ? dynamic_cast<NoviceWelfarePanel*>(container->getChildByTag(m_nNewcomerPageTag))
                                      : nullptr;
    if (page != nullptr) page->refreshList();
}

void AdventrueScrollPanel::onLevelAchievementStatus(engine::CCObject*) {
    // The array comes from create() and is autoreleased, so it needs no release here.
    // addCollectionStatus fills it, and the count alone is used: 0 removes the page, anything more
    // refreshes it.
    engine::CCArray* untaken = engine::CCArray::create();
    PersonManager::getInstance()->addCollectionStatus(untaken);
    if (untaken->count() == 0) {
        removePanel(VipLingPanel::kPageKind);
        showPage(getMinPageKind());
        return;
    }
    engine::CCNode* container = getPageContainer();
    auto* page =
        container != nullptr ? dynamic_cast<VipLingPanel*>(container->getChildByTag(m_nVipPageTag)) : nullptr;
    // The list is not handed over; the page is just told to refresh itself.
    if (page != nullptr) page->refreshList();
}

