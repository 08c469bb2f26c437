/*
 * Sorts the player's items into retained arrays, one per tab, and shows one array at a time in a
 * single table. The arrays are rebuilt in init and refreshBag, so a tab click reloads the table
 * from what was last sorted. A bag update must run in a fixed order: remember the scroll place,
 * rebuild, reselect the tab, then restore the place. Row actions arrive through cellCallBack, and
 * message box answers go back through m_questions.
 */
#include "Classes/ui/panel/bag/BagPanel.h"

#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

const char* const kBagPanelUpdate = "uiUpdataBag";
// Indexed by tab number, so the order must match the numbers tabOf returns.
const char* const kBagTabImages[BagPanel::kTabCount] = {"ft_beibao_005.png", "ft_beibao_006.png", "ft_beibao_007.png",
                                                      "ft_beibao_008.png", "ft_beibao_009.png"};

}  // namespace

// A panel whose init never ran has null arrays and no hold on the sheet, so both are checked
// before release.
BagPanel::~BagPanel() {
    for (CCArray*& tab : m_pTabs) {
        if (tab != nullptr) tab->release();
        tab = nullptr;
    }
    if (m_bSheetHeld) shopui::releaseSheet();
}

// Compares the whole text in the current language, so a subType with different wording or an extra
// space falls through to 0 and the item is listed under tab 0 alone.
int BagPanel::tabOf(const std::string& subType) {
    LangMgr* lang = LangMgr::getInstance();
    // In this order: the first text that matches decides.
    if (subType == lang->getText(456)) return 1;
    if (subType == lang->getText(401) || subType == lang->getText(465)) return 2;
    if (subType == lang->getText(476)) return 3;
    if (subType == lang->getText(308) || subType == lang->getText(403)) return 4;
    return 0;
}

bool BagPanel::init() {
    CCPanel::init();
    shopui::holdSheet();
    m_bSheetHeld = true;
    setPanelType(PanelType_Package);
    setPanelMode(kTabCount);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kBagTabImages, kTabCount, this, menu_selector(BagPanel::onTabClick), false);
    }
    // create() hands back an autoreleased array; the retain keeps it past this frame and is
    // balanced in the destructor.
    for (CCArray*& tab : m_pTabs) {
        tab = CCArray::create();
        tab->retain();
    }
    setClaimsTouches(true);
    // The gold prompt's OK: the hub switches to the shop with the top-up pending, which
    // replaces this panel while the box still answers through it: it stays to the frame's end.
    m_questions.on(0, [this] {
        retain();
        autorelease();
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
    });
    fillTabLists();
    m_pHost = CCTableViewLayer::create();
    const float extra = SmartRes::getInstance()->positionOffsetY();
    // The x of -309 is half the 618 width, which centres the list on the panel's origin. The
    // screen's extra height goes into the list: an offset of 100 makes it 786 high.
    m_pHost->setTableInfo(CCSize(618, 686 + extra), CCPoint(-309, toolkit::bottomBarHeight() - 470), CCSize(618, 180),
                          kCellKind);
    m_pHost->setTouchPriority(kListPriority);
    addChild(m_pHost);
    return true;
}

// The array is lent, not given: the next fillTabLists empties and refills the same object.
CCArray* BagPanel::tabItems(int tab) const {
    return tab >= 0 && tab < kTabCount ? m_pTabs[tab] : nullptr;
}

// Empties the arrays instead of replacing them, so pointers to them stay valid. Without a player
// every tab ends up empty. An item whose subType is text 476 goes into arrays 0 and 3.
void BagPanel::fillTabLists() {
    for (CCArray* tab : m_pTabs) tab->removeAllObjects();
    Person* person = shopui::player();
    CCArray* items = person != nullptr ? person->getItemList() : nullptr;
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = dynamic_cast<sClient::Item*>(items->objectAtIndex(i));
        if (item == nullptr) continue;
        m_pTabs[0]->addObject(item);
        const int tab = tabOf(item->subType);
        if (tab > 0) m_pTabs[tab]->addObject(item);
    }
}

// m_nCurrentTab starts at -1, so a refresh that comes before any tab was chosen is turned away
// here instead of indexing the arrays.
void BagPanel::selectTab(int tab) {
    if (tab < 0 || tab >= getPanelMode() || tab >= kTabCount) return;
    m_nCurrentTab = tab;
    m_pHost->reloadTable(m_pTabs[tab], kCellKind, true);
    // Six rows are sent to the edge, seven are left where the reload put them. refreshBag restores
    // its remembered place after this, so that place wins.
    if (m_pTabs[tab]->count() < 7) m_pHost->scrollToEdge(false);
}

void BagPanel::onTabClick(CCObject* node) {
    auto* tab = dynamic_cast<CCNode*>(node);
    // The node's tag is the tab number. A click on the tab already shown does nothing, which keeps
    // its scroll place.
    if (tab == nullptr || tab->getTag() == m_nCurrentTab) return;
    selectTab(tab->getTag());
    GameInfo::getInstance()->setBagPage(tab->getTag());
    // The fragments tab keeps the place the host restores.
    if (tab->getTag() != 4) m_pHost->scrollToEdge(false);
}

void BagPanel::onEnter() {
    CCPanel::onEnter();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(BagPanel::onBagUpdate),
                                                                  kBagPanelUpdate, nullptr);
    int page = GameInfo::getInstance()->getBagPage();
    // The stored page outlives this panel, so it is checked before use: 5 or -1 becomes 0.
    if (page < 0 || page >= kTabCount) page = 0;
    if (ListHeadLayer* head = getListHead()) head->selectTab(page, true);
}

// Must remove the same name onEnter added; the notification centre does not retain its observers
// and would go on calling a panel that is gone.
void BagPanel::onExit() {
    CCPanel::onExit();
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kBagPanelUpdate);
}

void BagPanel::onBagUpdate(CCObject*) {
    // Has to come before the refresh, because the reload moves the list.
    m_offsets.remember(m_pHost);
    refreshBag();
    Person* person = shopui::player();
    CCArray* items = person != nullptr ? person->getItemList() : nullptr;
    // Counts the whole bag, not the tab shown: with two items or fewer the restored place is given
    // up for the edge.
    if (items != nullptr && items->count() < 3) m_pHost->scrollToEdge(false);
}

void BagPanel::refreshBag() {
    fillTabLists();
    selectTab(m_nCurrentTab);
    // Restoring comes after selectTab, whose reload would undo it. A row shift of 2 moves the
    // remembered offset by -412; when nothing can be restored the list goes to the edge.
    if (!m_offsets.restore(m_pHost, -kEntryShift * GameInfo::getInstance()->getBagRowShift())) {
        m_pHost->scrollToEdge(false);
    }
}

void BagPanel::showAwardList(sClient::Item* item) {
    if (item == nullptr) return;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIVIPAwardList",
                                                                       CCString::create(item->awardToString));
}

void BagPanel::cellCallBack(int mode, void* object) {
    sClient::Item* item = shopui::itemOfArgument(object, "bag");
    if (item == nullptr) return;
    if (mode == 2) {
        // An award text of zero or one character counts as no awards, and the row then opens the
        // details.
        if (item->awardToString.size() > 1) {
            showAwardList(item);
            return;
        }
        // With the shift at 0, a bag update caused from the details restores the list without
        // moving it.
        GameInfo::getInstance()->setBagRowShift(0);
        m_offsets.remember(m_pHost);
        ItemInfo* info = screenkit::openPopup<ItemInfo>("ItemInfo", ItemInfoLoader::loader(),
                                                        [item](ItemInfo& shown) { shown.setItem(item, true); });
        if (info != nullptr) {
            const CCPoint centre = SmartRes::getInstance()->getCenter();
            info->setPosition(CCPoint(centre.x, centre.y + 50));
        }
    } else if (mode == 1) {
        // The item's panelType decides which screen comes next, so the page is stored under all
        // three settings before the switch.
        const int tab = shopui::smallNumber(item->panelTab);
        GameInfo* game = GameInfo::getInstance();
        game->setXianyouPage(tab);
        game->setLilianPage(tab);
        game->setPendingActivityPage(tab);
        screenkit::changePanel(shopui::smallNumber(item->panelType), this);
    } else if (mode == 0) {
        screenkit::openPopup<BuyItemInfo>("BuyItemInfo", BuyItemInfoLoader::loader(), [item, this](BuyItemInfo& buy) {
            buy.setData(item, 0, -1, false);
            // Makes this panel the one that answers when the purchase lacks money, through
            // showLackOfMoney.
            buy.setOpenerPanel(this);
        });
    }
}

// Question 0 is the one registered in init, so its OK leads to the top-up. Currency 1 gets a toast
// with nothing to answer, and other values show nothing.
void BagPanel::showLackOfMoney(int currency) {
    if (currency == 0) {
        m_questions.ask(0, LangMgr::getInstance()->getText(270).c_str(), 1, true, false);
        MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
    } else if (currency == 1) {
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(556).c_str());
    }
}

void BagPanel::msgBoxCallBackOK(CCObject*) { m_questions.answerOk(); }

void BagPanel::msgBoxCallBackCancel(CCObject*) { m_questions.answerCancel(); }

void BagPanel::msgBoxCallBackClose(CCObject*) { m_questions.answerClose(); }
