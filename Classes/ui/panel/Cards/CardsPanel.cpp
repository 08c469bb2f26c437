/*
 * Runs the shop panel, whose recruit, item, gift and sale tabs share one table view. showTab is
 * the centre: it picks the size, cell kind and data array and reloads the view, and tab taps and
 * update notifications lead to it. refreshLists rebuilds the item and gift arrays from the
 * template table, while the sale array is borrowed from ItemManager. The panel mode limits which
 * tabs showTab accepts, so it has to be raised before the sale tab can be shown. Scroll offsets
 * are remembered when some pop-ups open and restored on entry or when a sale list arrives.
 */
#include "Classes/ui/panel/Cards/CardsPanel.h"

#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "Classes/ui/panel/Cards/CardsCell.h"
#include "Classes/ui/panel/Cards/ShilianchouLayer.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

const char* const kSaleTabImage = "ft_shangcheng_017.png";
const char* const kBaseTabs[] = {"ft_shangcheng_014.png", "ft_shangcheng_015.png", "ft_shangcheng_016.png"};
// The sale countdown's font, as the screen names it (the font lookup falls back).
const char* const kSaleTimeFont = "Helvetica－Bold";
constexpr int kFirstShopItem = 40001;

CCNotificationCenter* shopNotifications() { return CCNotificationCenter::sharedNotificationCenter(); }

}  // namespace

CardsPanel::~CardsPanel() {
    // These three arrays are retained in init. m_pSaleItems is not listed because the panel takes
    // no reference to it.
    toolkit::releaseMembers({m_pRecruitRows, m_pShopItems, m_pGifts});
    // The flag pairs the release with the hold in init, so a panel whose init failed before the
    // hold releases nothing.
    if (m_bSheetHeld) shopui::releaseSheet();
}

bool CardsPanel::init() {
    if (!CCPanel::init()) return false;
    // The hold comes before createHead, which looks up its sprite frames by name.
    shopui::holdSheet();
    m_bSheetHeld = true;
    setPanelMode(3);
    setPanelType(PanelType_Macket);
    createHead();
    m_pRecruitRows = CCArray::create();
    // create returns an autoreleased array, so without the retain it would be gone once the pool
    // is drained.
    m_pRecruitRows->retain();
    m_pShopItems = CCArray::create();
    m_pShopItems->retain();
    m_pGifts = CCArray::create();
    m_pGifts->retain();
    // The mode is 3 here, which gives the rows "0", "1" and "2", the tiers CardsCell reads.
    // Raising the mode to 4 later adds no row.
    for (int row = 0; row < getPanelMode(); ++row) {
        m_pRecruitRows->addObject(CCString::createWithFormat("%d", row));
    }
    // Needs the arrays made above, which it empties and fills without checking them for null.
    refreshLists();
    m_pHost = CCTableViewLayer::create();
    addChild(m_pHost);
    m_pHost->setTouchPriority(kListPriority);
    // Key 0 is the one showLackOfMoney asks with, so an OK there opens the top-up pop-up.
    m_questions.on(0, [this] { showRechargeInfo(); });

    CCNotificationCenter* centre = shopNotifications();
    // The four names registered here are the ones onExit removes; a new observer needs a line in
    // both places.
    centre->addObserver(this, callfuncO_selector(CardsPanel::updataUI), "UICardsUpdate", nullptr);
    centre->addObserver(this, callfuncO_selector(CardsPanel::onBoughtVipGift), "UIUpdataBoughtVIPGift", nullptr);
    centre->addObserver(this, callfuncO_selector(CardsPanel::onUpdataBag), "uiUpdataBag", nullptr);
    centre->addObserver(this, callfuncO_selector(CardsPanel::onUpdateSaleList), "UIUpdateSaleList", nullptr);
    return true;
}

void CardsPanel::createHead() {
    setTabs(false);
    const float headY = getListHead() != nullptr ? getListHead()->getPositionY() : 0;
    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPoint(242, headY - 20));
    addChild(menu, 1000);
    menu->setTouchPriority(kListPriority);
    CCSprite* normal = CCSprite::createWithSpriteFrameName("bt_shangcheng_normal007.png");
    CCSprite* pressed = CCSprite::createWithSpriteFrameName("bt_shangcheng_down007.png");
    // If a frame is missing, the menu stays empty and m_pRechargeButton is not set, but the panel
    // still opens.
    if (normal == nullptr || pressed == nullptr) {
        CCLog("shop: no top-up button frames");
        return;
    }
    m_pRechargeButton = CCMenuItemSprite::create(normal, pressed, this, menu_selector(CardsPanel::callBackRecharge));
    menu->addChild(m_pRechargeButton);
    if (CCSprite* caption = CCSprite::createWithSpriteFrameName("ft_shangcheng_018.png")) {
        const CCSize size = m_pRechargeButton->getContentSize();
        // A child's position counts from the button's lower left corner, so half the size centres
        // the caption.
        caption->setPosition(CCPoint(size.width / 2, size.height / 2));
        m_pRechargeButton->addChild(caption);
    }
}

// The image list holds no, three or four entries. An empty one gets the base tabs, three grow to
// four by adding the sale image, and four shrink to three by dropping it. When the count already
// fits, the function returns early, so repeated sale lists do not rebuild the head.
void CardsPanel::setTabs(bool withSale) {
    const size_t count = m_tabImages.size();
    if ((count == 4 && withSale) || (count == 3 && !withSale)) return;
    if (count == 4) {
        m_tabImages.pop_back();
    } else if (count == 3) {
        m_tabImages.push_back(kSaleTabImage);
    } else {
        m_tabImages.assign(std::begin(kBaseTabs), std::end(kBaseTabs));
        if (withSale) m_tabImages.push_back(kSaleTabImage);
    }
    ListHeadLayer* head = getListHead();
    if (head == nullptr) return;
    std::vector<const char*> names;
    // The pointers refer to the strings in m_tabImages, so they are collected after the list has
    // its final content.
    for (const std::string& image : m_tabImages) names.push_back(image.c_str());
    head->setTabs(names.data(), static_cast<int>(names.size()), this, menu_selector(CardsPanel::onTabClick), true);
    head->setTabSpacing(-2);
}

void CardsPanel::refreshLists() {
    m_pShopItems->removeAllObjects();
    m_pGifts->removeAllObjects();
    CCDictionary* templates = ItemManager::getInstance()->getItemDict();
    const unsigned rows = templates != nullptr ? templates->count() : 0;
    Person* person = shopui::player();
    // Only ids from 40001 up, as many as the table has rows.
    for (unsigned i = 0; i < rows; ++i) {
        // With 200 rows the ids 40001 to 40200 are tried, and gaps among them are skipped.
        auto* item = dynamic_cast<sClient::Item*>(templates->objectForKey(std::to_string(kFirstShopItem + i)));
        if (item == nullptr) continue;
        if (item->inShop) m_pShopItems->addObject(item);
        // An item may be in both arrays. Without a player no gift counts as bought, so every offer
        // found is listed.
        if (item->inOffer && (person == nullptr || !person->isVipGiftBought(item->typeID))) m_pGifts->addObject(item);
    }
    // The gifts are not sorted and keep the ascending id order of the loop.
    Person::sortItems(m_pShopItems);
}

void CardsPanel::showTab(int tab) {
    // With mode 3 this refuses tab 3 and above, so a late request for a tab that is not offered
    // changes nothing.
    if (tab >= getPanelMode()) return;
    // Compares the old tab with the new one, so it has to run before m_nCurrentTab changes.
    // Showing the sale tab again takes neither branch and leaves its countdown running.
    if (m_nCurrentTab == kSaleTab) {
        if (tab != kSaleTab) {
            stopSaleCountdown();
            removeChildByTag(kSaleTimeTag, true);
            removeChildByTag(kSaleTimeBackTag, true);
        }
    } else if (tab == kSaleTab) {
        startSaleCountdown();
    }
    const double height = SmartRes::getInstance()->getScreenSize().height;
    const float y0 = toolkit::bottomBarHeight() - 480 - 10;
    m_nCurrentTab = tab;
    // A negative tab is recorded as the current one but leaves the table as it was.
    if (tab < 0 || tab > kSaleTab) return;
    if (tab == kRecruitTab) {
        const float rowHeight = CardsCell::getCellSize().height;
        m_cellSize = CCSize(640, rowHeight);
        m_pHost->setTableInfo(CCSize(640, 3 * rowHeight), CCPoint(-320, y0), m_cellSize, kRecruitKind);
        m_pHost->reloadTable(m_pRecruitRows, kRecruitKind, true);
        // The view is exactly three rows high and there are three rows, so there is nothing to
        // scroll. The other tabs switch touches on again.
        m_pHost->setTouchEnabled(false);
        m_pHost->setPosition(CCPoint(0, 0));
        return;
    }
    m_cellSize = CCSize(620, 180);
    // Computed in double precision, then kept as a float (180 x 3.98 = 716.4).
    const double rows = tab == kSaleTab ? 3.76 : 3.98;
    // At a screen height of 960 the item and gift views are 716.4 high and the sale view 676.8; at
    // 1136 each gains 176. All start at the same y0, so the sale list ends 39.6 lower at the top.
    const float viewHeight = static_cast<float>(180.0 * rows + height - 960);
    m_pHost->setTableInfo(CCSize(620, viewHeight), CCPoint(-310, y0), m_cellSize,
                          tab == kItemTab ? kItemKind : tab == kGiftTab ? kGiftKind : kSaleKind);
    CCArray* data = tab == kItemTab ? m_pShopItems : tab == kGiftTab ? m_pGifts : m_pSaleItems;
    m_pHost->reloadTable(data, tab == kItemTab ? kItemKind : tab == kGiftTab ? kGiftKind : kSaleKind, true);
    m_pHost->setTouchEnabled(true);
    // Three gifts take 540, less than the smallest 716.4 view computed for a height of 960, so the
    // short list is moved to an edge.
    if (tab == kGiftTab && m_pGifts->count() < 4) m_pHost->scrollToEdge(false);
    if (tab == kSaleTab) {
        CCPoint offset(0, 0);
        m_pHost->setOffsetClamped(offset);
    }
}

void CardsPanel::startSaleCountdown() {
    // The flag prevents a second schedule, and a time of zero or less starts nothing.
    if (m_bSaleCountdown || ItemManager::getInstance()->getSaleRefreshTime() <= 0) return;
    m_bSaleCountdown = true;
    // Called once directly so that the clock appears at once and not a second later. This call
    // also takes one second off the stored time.
    updateSaleTime(0);
    scheduleWithInterval(schedule_selector(CardsPanel::updateSaleTime), 1.0f);
}

void CardsPanel::stopSaleCountdown() {
    unschedule(schedule_selector(CardsPanel::updateSaleTime));
    m_bSaleCountdown = false;
}

// Found by tag rather than kept in a member, so showTab can remove the label without leaving a
// stale pointer; updateSaleTime makes a new one when it finds none.
CCLabelTTF* CardsPanel::getSaleTimeLabel() { return dynamic_cast<CCLabelTTF*>(getChildByTag(kSaleTimeTag)); }

void CardsPanel::updateSaleTime(float) {
    const float headY = getListHead() != nullptr ? getListHead()->getPositionY() : 0;
    CCLabelTTF* label = getSaleTimeLabel();
    if (label == nullptr) {
        if (CCSprite* back = CCSprite::create("image/ui/common/disable/bg_055.png")) {
            back->setPosition(CCPoint(0, headY - 80));
            back->setAnchorPoint(CCPoint(0.5f, 0.5f));
            back->setScaleY(0.6f);
            addChild(back, 0, kSaleTimeBackTag);
        }
        label = CCLabelTTF::create("", kSaleTimeFont, 28);
        label->setColor(ccc3(255, 240, 210));
        label->enableStroke(ccc3(255, 240, 210), 1);
        label->setPositionY(headY - 80);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(label, 0, kSaleTimeTag);
    }
    ItemManager* items = ItemManager::getInstance();
    // The remaining time is kept in ItemManager, and a call takes off one second whatever interval
    // the scheduler passes. 3725 is shown as 01:02:05 and stored back as 3724.
    const int64_t left = items->getSaleRefreshTime();
    if (left > 0) {
        const int64_t hours = left / 3600;
        const int64_t minutes = (left % 3600) / 60;
        const int64_t seconds = left % 60;
        char clock[64];
        snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                 static_cast<long long>(minutes), static_cast<long long>(seconds));
        // The language text goes in only as an argument of the program's own format.
        const std::string text = LangMgr::getInstance()->getText(641) + " " + clock;
        label->setString(text.c_str());
        items->setSaleRefreshTime(left - 1);
    } else {
        // Stopping clears m_bSaleCountdown, which lets startSaleCountdown run again when the
        // requested list arrives.
        stopSaleCountdown();
        screenkit::Command("GetSaleList").send(true);
        label->setString("00:00:00");
    }
}

void CardsPanel::onEnter() {
    CCPanel::onEnter();
    screenkit::Command("BoughtVipGifts").send(true);
    screenkit::Command("GetSaleList").send(true);
    GameInfo* info = GameInfo::getInstance();
    int tab = info->getShopPage();
    // The sale tab never opens on entry.
    if (tab > kGiftTab || tab < 0) tab = kRecruitTab;
    if (ListHeadLayer* head = getListHead()) head->selectTab(tab, true);
    // With no offset to restore, the list goes to its edge instead.
    if (!m_offsets.restore(m_pHost)) m_pHost->scrollToEdge(false);
    // The flag is still set if the pop-up was open before, and it is then shown again.
    if (info->isRechargeOpen()) showRechargeInfo();
}

void CardsPanel::onExit() {
    CCNotificationCenter* centre = shopNotifications();
    centre->removeObserver(this, "UICardsUpdate");
    centre->removeObserver(this, "UIUpdataBoughtVIPGift");
    centre->removeObserver(this, "uiUpdataBag");
    centre->removeObserver(this, "UIUpdateSaleList");
    // The sale tab is the one tab with a running schedule, so the others have nothing to stop.
    if (m_nCurrentTab == kSaleTab) stopSaleCountdown();
    CCPanel::onExit();
}

void CardsPanel::onTabClick(CCObject* node) {
    auto* tab = dynamic_cast<CCNode*>(node);
    // The node's tag is the tab's number. A tap on the current tab is ignored, which keeps its
    // scroll position.
    if (tab == nullptr || tab->getTag() == m_nCurrentTab) return;
    // Stored as well as shown, because onUpdateSaleList picks its tab from this page.
    GameInfo::getInstance()->setShopPage(tab->getTag());
    showTab(tab->getTag());
    m_pHost->scrollToEdge(false);
}

void CardsPanel::updataUI(CCObject*) { showTab(m_nCurrentTab); }

void CardsPanel::onUpdataBag(CCObject*) {
    refreshLists();
    showTab(m_nCurrentTab);
}

void CardsPanel::onBoughtVipGift(CCObject*) {
    // The lists are rebuilt first, so the reload no longer contains the bought gift.
    refreshLists();
    showTab(m_nCurrentTab);
    // showTab covers up to three gifts on the gift tab. This adds the case of four, which take
    // 720, and applies whichever tab is shown.
    if (m_pGifts->count() < 5) m_pHost->scrollToEdge(false);
}

void CardsPanel::onUpdateSaleList(CCObject* object) {
    // The payload belongs to its poster: it is read, never released here.
    auto* flag = dynamic_cast<CCString*>(object);
    if (flag == nullptr) return;
    if (flag->intValue() != 0) {
        // Mode and sale items are set before showTab, which refuses tabs outside the mode and
        // reads m_pSaleItems for the sale tab.
        setPanelMode(4);
        m_pSaleItems = ItemManager::getInstance()->getSaleItems();
        setTabs(true);
        showTab(GameInfo::getInstance()->getShopPage());
        // The list of a new sale period on the sale tab: its countdown starts.
        if (m_nCurrentTab == kSaleTab) startSaleCountdown();
        if (!m_offsets.restore(m_pHost)) m_pHost->scrollToEdge(false);
        return;
    }
    setPanelMode(3);
    setTabs(false);
    if (ListHeadLayer* head = getListHead()) head->selectTab(kRecruitTab, true);
    // The sale tab is gone: a list of it still shown gives way to the first tab.
    if (m_nCurrentTab > kGiftTab) {
        // The stored page is reset too, so it no longer names a tab that has been taken away.
        GameInfo::getInstance()->setShopPage(kRecruitTab);
        showTab(kRecruitTab);
        m_pHost->scrollToEdge(false);
    }
}

// Mode 0 opens the purchase pop-up and mode 2 the details; other modes are ignored.
void CardsPanel::cellCallBack(int mode, void* object) {
    if (mode != 0 && mode != 2) return;
    sClient::Item* item = shopui::itemOfArgument(object, "shop");
    if (item == nullptr) return;
    if (mode == 0) {
        screenkit::openPopup<BuyItemInfo>("BuyItemInfo", BuyItemInfoLoader::loader(), [item, this](BuyItemInfo& buy) {
            // Passes -1 where showBuySaleItem passes the remaining quota.
            buy.setData(item, 0, -1, false);
            buy.setOpenerPanel(this);
        });
        return;
    }
    // An award text of at least two characters opens the award list. An empty or one-character
    // text counts as no awards and leads to the item pop-up.
    if (item->awardToString.size() > 1) {
        showAwardList(item);
        return;
    }
    // Kept so that the list can return to this place when it is next restored.
    m_offsets.remember(m_pHost);
    Person* person = shopui::player();
    const bool held = person != nullptr && person->findItemByTemplateId(item->typeID) != nullptr;
    screenkit::openPopup<ItemInfo>("ItemInfo", ItemInfoLoader::loader(), [item, held](ItemInfo& info) {
        // Both branches pass the record from the row; holding one of that type decides which
        // setter fills the pop-up.
        if (held) {
            info.setItem(item, true);
        } else {
            info.setTemplateItem(item);
        }
    });
}

void CardsPanel::showAwardList(sClient::Item* item) {
    if (item == nullptr) return;
    // The list is not opened here: the text goes out as a notification for whoever observes that
    // name.
    shopNotifications()->postNotification("UIVIPAwardList", CCString::create(item->awardToString));
}

void CardsPanel::showBuySaleItem(sClient::SaleItemData* sale) {
    if (sale == nullptr) return;
    const int quota = shopui::smallNumber(sale->remainingquota);
    screenkit::openPopup<BuyItemInfo>("BuyItemInfo", BuyItemInfoLoader::loader(), [sale, quota, this](BuyItemInfo& buy) {
        buy.setData(sale, 1, quota, true);
        buy.setOpenerPanel(this);
    });
    m_offsets.remember(m_pHost);
}

// Reached from the button of the high recruiting row, and gives the pop-up this panel as its
// parent.
void CardsPanel::showShilianchou() {
    screenkit::openPopup<ShilianchouLayer>("ShilianchouLayer", ShilianchouLayerLoader::loader(),
                                           [this](ShilianchouLayer& layer) { layer.setParentPanel(this); });
}

void CardsPanel::showRechargeInfo() {
    // The flag first: the hub's next panel switch removes the pop-up by it.
    GameInfo::getInstance()->setRechargeOpen(true);
    CCNode* popup = ToolkitRegistry::makePopup(ToolkitPopup::RechargeInfo);
    if (popup == nullptr) return;
    // Removes an earlier pop-up with the same tag, so calling this again does not stack a second
    // one.
    TipManager::getInstance()->removeTipByTag(kRechargeTag);
    screenkit::showPopup(popup, kRechargeTag);
}

void CardsPanel::callBackRecharge(CCObject*) {
    GameInfo::getInstance()->setRechargeOpen(true);
    showRechargeInfo();
}

// Currency 0 asks whether to top up, currency 1 shows a short message, and other values do
// nothing.
void CardsPanel::showLackOfMoney(int currency) {
    if (currency == 0) {
        m_questions.ask(0, LangMgr::getInstance()->getText(270).c_str(), 1, true, false);
        // Follows the ask, since it sets the images of the box that question has just opened.
        MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
    } else if (currency == 1) {
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(556).c_str());
    }
}

// The three message box callbacks pass the answer to m_questions, where OK runs the action
// registered for the question in init.
void CardsPanel::msgBoxCallBackOK(CCObject*) { m_questions.answerOk(); }

void CardsPanel::msgBoxCallBackCancel(CCObject*) { m_questions.answerCancel(); }

void CardsPanel::msgBoxCallBackClose(CCObject*) { m_questions.answerClose(); }
