/*
 * Keeps one purchase count and lets the step buttons, the typed reply and the buy button work on
 * it. setData has to come first: it stores the record and its limits and derives the unit price
 * and currency, which showCount turns into the total. The count handlers bring m_nCount back into
 * range and then call showCount, so the labels follow the count. callBackBuy reads the prices from
 * the record again, checks the money, sends the command and closes the pop-up only when the send
 * succeeds. The typed reply arrives as a notification, which is observed only between onEnter and
 * onExit.
 */
#include "Classes/ui/panel/Cards/BuyItemInfo.h"

#include <cinttypes>
#include <cstdio>

#include "Classes/AlertText.h"
#include "Classes/Kelvoran_Analytics.h"
#include "Classes/PlatformBridge.h"
#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace {

const char* const kBuyAlertName = "Data_FromUIAlertView";
// The language texts' buffers: 100 bytes, as every toast of the shop.
constexpr size_t kBuyTextBytes = 100;

// Uses the name and node parameters of the function it stands in, and joins the text literals at
// compile time, so expected has to be a string literal.
#define BUY_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/BuyItemInfo " expected, node, member)

void toastText(const std::string& text) { MessageBoxManager::getInstance()->toast(text.c_str()); }

}  // namespace

BuyItemInfo* BuyItemInfo::create() {
    auto* popup = new BuyItemInfo();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Balances the retains of setData and setOpenerPanel. The nodes bound from the ccb are given up
// through the same list, so a newly bound member needs an entry here too.
BuyItemInfo::~BuyItemInfo() {
    CCLog("BuyItemInfo进入析构");
    toolkit::releaseMembers(
        {m_pInfo, m_lCotent, m_lItemDollar, m_lItemCount, m_pMenu, m_pGoldSprite, totalPriceNode, m_pItem, m_pOpener});
}

bool BuyItemInfo::init() {
    // No dim of its own: the frame brings the background.
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    m_nCount = 1;
    m_nUnitPrice = 0;
    m_nCurrency = 0;
    // The chain takes the addresses of the fields because both are still null here; the ccb read
    // fills them after init.
    m_chain.add(&m_pInfo, -1);
    m_chain.add(&m_pMenu, -1);
    return true;
}

void BuyItemInfo::onEnter() {
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(BuyItemInfo::callBackFromAlertView), kBuyAlertName, nullptr);
    TipLayer::onEnter();
}

void BuyItemInfo::onExit() {
    // Drops every observer registered for this object, whatever its name. The center does not
    // retain its observers, so one left behind could be called after the pop-up is deleted.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    TipLayer::onExit();
}

void BuyItemInfo::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void BuyItemInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

bool BuyItemInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return BUY_BIND(m_pInfo, "m_pInfo") || BUY_BIND(m_lCotent, "m_lCotent") ||
           BUY_BIND(m_lItemDollar, "m_lItemDollar") || BUY_BIND(m_lItemCount, "m_lItemCount") ||
           BUY_BIND(m_pMenu, "m_pMenu") || BUY_BIND(m_pGoldSprite, "m_pGoldSprite") ||
           BUY_BIND(totalPriceNode, "totalPriceNode");
}

SEL_MenuHandler BuyItemInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The null test comes before the std::string is built, since building one from a null pointer
    // is undefined. Only the step and count buttons are resolved by name; buying and closing are
    // wired to the frame in onNodeLoaded.
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackBtn") return menu_selector(BuyItemInfo::callBackBtn);
    if (std::string(name) == "callBackNum") return menu_selector(BuyItemInfo::callBackNum);
    return nullptr;
}

extension::SEL_CCControlHandler BuyItemInfo::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void BuyItemInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = CCSize(536, 544);
    frame.buttonMode = 2;
    frame.captions[0] = "ft_normal_003.png";
    frame.captions[2] = "ft_normal_002.png";
    frame.left = {this, menu_selector(BuyItemInfo::callBackClose)};
    frame.right = {this, menu_selector(BuyItemInfo::callBackBuy)};
    frame.close = {this, menu_selector(BuyItemInfo::callBackClose)};
    screenkit::applyFrame(m_pInfo, frame);
}

void BuyItemInfo::setData(sClient::Item* item, int mode, int maximum, bool salePrices) {
    // The new record is retained before the old one is released, and setting the same record again
    // leaves its reference count alone.
    if (item != m_pItem) {
        if (item != nullptr) item->retain();
        if (m_pItem != nullptr) m_pItem->release();
        m_pItem = item;
    }
    m_nMode = mode;
    m_nMaximum = maximum;
    m_bSalePrices = salePrices;
    // The mode, maximum and price flag are stored even without a record; callBackBuy then returns
    // before it sends anything.
    if (item == nullptr) {
        CCLog("BuyItemInfo: no record to buy");
        showCount();
        return;
    }
    auto* sale = dynamic_cast<sClient::SaleItemData*>(item);
    // The offer's prices need both the flag and a record that really is a SaleItemData; otherwise
    // the item's own dollar and price are used.
    if (salePrices && sale != nullptr) {
        setPrice(sale->saleDollar, sale->coin);
    } else {
        setPrice(item->dollar, item->price);
    }
    setContent(item->name);
    showCount();
}

void BuyItemInfo::setOpenerPanel(CCPanel* opener) {
    if (opener == m_pOpener) return;
    if (opener != nullptr) opener->retain();
    if (m_pOpener != nullptr) m_pOpener->release();
    m_pOpener = opener;
}

void BuyItemInfo::setPrice(const std::string& dollar, const std::string& coin) {
    const int64_t gold = shopui::number(dollar);
    const int64_t coins = shopui::number(coin);
    // Gold wins when both prices are positive. callBackBuy tests in the same order, and the two
    // must stay alike, or the money check would use another currency than the total on show.
    if (gold > 0) {
        m_nUnitPrice = gold;
        m_nCurrency = 0;
        screenkit::setFrameFirstOf(m_pGoldSprite, {"bg_016.png"});
    } else if (coins > 0) {
        m_nUnitPrice = coins;
        m_nCurrency = 1;
        screenkit::setFrameFirstOf(m_pGoldSprite, {"bg_017.png"});
    }
    // Anchored at the middle of its left edge, the icon starts at the same x whichever frame it
    // shows.
    if (m_pGoldSprite != nullptr) m_pGoldSprite->setAnchorPoint(CCPoint(0, 0.5f));
}

void BuyItemInfo::setContent(const std::string& name) {
    if (m_lCotent == nullptr) return;
    m_lCotent->setString(LangMgr::getInstance()->formatText(475, "s", kBuyTextBytes, name.c_str()).c_str());
}

int64_t BuyItemInfo::balance(int currency) const {
    Person* person = shopui::player();
    // Without a player the balance is 0, so any positive total shows red.
    if (person == nullptr) return 0;
    return shopui::number(currency == 0 ? person->dollar : person->coin);
}

int64_t BuyItemInfo::totalOf(int count, int64_t unitPrice) {
    if (count <= 0 || unitPrice <= 0) return 0;
    return engine::saturatingMul(unitPrice, int64_t{count});
}

void BuyItemInfo::showCount() {
    if (m_lItemCount != nullptr) m_lItemCount->setString(std::to_string(m_nCount).c_str());
    const int64_t total = totalOf(m_nCount, m_nUnitPrice);
    // A total equal to the balance still counts as payable.
    const bool short_ = total > balance(m_nCurrency);
    const ccColor3B colour = short_ ? ccc3(kShortRed[0], kShortRed[1], kShortRed[2]) : ccc3(255, 255, 255);
    if (m_lItemCount != nullptr) m_lItemCount->setColor(colour);
    if (m_lItemDollar == nullptr) return;
    m_lItemDollar->enableStroke(colour, 1, true);
    LangMgr* lang = LangMgr::getInstance();
    std::string text;
    // Large totals are cut down to whole units, never rounded up: 9999 is shown in full, 19999
    // gives text 86 the number 1, and 250000000 gives text 503 the number 2.
    if (total < 10000) {
        text = std::to_string(total);
    } else if (total < 100000000) {
        text = lang->formatText(86, "d", kBuyTextBytes, static_cast<int>(total / 10000));
    } else {
        const int64_t hundredMillions = total / 100000000;
        // A saturated 64-bit total divided by 100000000 is still about 92 billion, too large for
        // an int, hence the clamp. The branch above needs none, as its quotient stays below 10000.
        text = lang->formatText(503, "d", kBuyTextBytes, engine::clampToInt(hundredMillions));
    }
    m_lItemDollar->setString(text.c_str());
}

void BuyItemInfo::callBackBtn(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    const int tag = item->getTag();
    if (tag == 0 || tag == 1) {
        // A maximum below 1 means no limit. At the maximum a plus button only shows the toast and
        // leaves the count as it is.
        if (m_nMaximum >= 1 && m_nCount >= m_nMaximum) {
            toastText(LangMgr::getInstance()->formatText(540, "d", kBuyTextBytes, m_nMaximum));
            return;
        }
        // A step that overshoots is cut without a toast: with a maximum of 5, a count of 1 goes to
        // 11 and then back to 5. The next plus tap brings the toast.
        m_nCount += tag == 0 ? 1 : 10;
        if (m_nMaximum >= 1 && m_nCount > m_nMaximum) m_nCount = m_nMaximum;
    } else if (tag == 2 || tag == 3) {
        m_nCount -= tag == 2 ? 1 : 10;
        // The count may reach 0 here, for example 5 less 10; callBackBuy refuses it.
        if (m_nCount < 0) m_nCount = 0;
    }
    // Also covers a missing maximum or one above 999: 995 plus 10 gives 1005, which becomes 999
    // with a toast.
    if (m_nCount > kMaxCount) {
        m_nCount = kMaxCount;
        toastText(LangMgr::getInstance()->getText(406));
    }
    showCount();
}

void BuyItemInfo::callBackNum(CCObject*) {
    const char* shown = m_lItemCount != nullptr ? m_lItemCount->getString() : "1";
    // The new request number replaces an earlier one, so a reply to the earlier alert no longer
    // matches.
    m_nAlertRequest = PlatformBridge::showQuantityInputAlert(shown);
}

int BuyItemInfo::readTypedCount(const std::string& text) {
    int value = 0;
    // Read as unsigned, the bytes of multi-byte characters lie above '9' and are rejected.
    for (unsigned char c : text) {
        if (c < '0' || c > '9') return -1;
        // Past the largest count the digits no longer matter: the value stays above it.
        if (value <= kMaxCount) value = value * 10 + (c - '0');
        // Saturating keeps a long text from overflowing the int while its later bytes are still
        // checked: "12345" goes 1, 12, 123, 1000 and stays 1000, but "12345x" gives -1.
        if (value > kMaxCount) value = kMaxCount + 1;
    }
    return value;
}

void BuyItemInfo::callBackFromAlertView(CCObject* object) {
    AlertText* typed = AlertText::take(object, &m_nAlertRequest);
    if (typed == nullptr) return;
    const int value = readTypedCount(typed->getCString());
    LangMgr* lang = LangMgr::getInstance();
    // A text with a non-digit sets the count back to 1, while an empty text reads 0 and is taken
    // as a count of 0.
    if (value < 0) {
        toastText(lang->getText(651));
        m_nCount = 1;
        showCount();
    } else if (m_nMaximum >= 1 && value > m_nMaximum) {
        m_nCount = m_nMaximum;
        showCount();
        toastText(lang->formatText(540, "d", kBuyTextBytes, m_nMaximum));
    } else if (value <= kMaxCount) {
        m_nCount = value;
        showCount();
    } else {
        m_nCount = kMaxCount;
        showCount();
        toastText(lang->getText(406));
    }
    // The count only: the typed text is the player's own.
    CCLog("purchase count typed: %d", m_nCount);
}

void BuyItemInfo::callBackBuy(CCObject*) {
    if (m_nCount < 1) {
        toastText(LangMgr::getInstance()->getText(91));
        return;
    }
    if (m_pItem == nullptr) return;
    auto* sale = dynamic_cast<sClient::SaleItemData*>(m_pItem);
    // Chooses the prices the same way as setData, from the record as it is now and not from
    // m_nUnitPrice.
    const bool salePrices = m_bSalePrices && sale != nullptr;
    const int64_t gold = shopui::number(salePrices ? sale->saleDollar : m_pItem->dollar);
    const int64_t coins = shopui::number(salePrices ? sale->coin : m_pItem->price);
    int currency = 0;
    int64_t unit = 0;
    screenkit::Gate gate;
    bool affordable;
    if (gold > 0) {
        unit = gold;
        affordable = gate.canAfford(screenkit::Currency::Dollar, totalOf(m_nCount, unit));
    } else if (coins > 0) {
        unit = coins;
        currency = 1;
        affordable = gate.canAfford(screenkit::Currency::Coin, totalOf(m_nCount, unit));
    } else {
        // Free: nothing to pay, a balance of 0 covers it.
        affordable = true;
    }
    if (!affordable) {
        // Only an opener that implements ShortagePrompt can show the shortage; with any other
        // opener, or none, it is just logged.
        if (auto* prompt = dynamic_cast<shopui::ShortagePrompt*>(m_pOpener)) {
            prompt->showLackOfMoney(currency);
        } else {
            CCLog("BuyItemInfo: no opener to tell of the shortage");
        }
        return;
    }
    // The mode alone picks the command; m_bSalePrices affects only the prices. A sale offer is
    // named by its saleId, an item by its typeID.
    screenkit::Command command = m_nMode != 0 ? screenkit::Command("BuySaleItem").id(sale != nullptr ? sale->saleId : "")
                                              : screenkit::Command("Buy").id(m_pItem->typeID);
    command.num(m_nCount);
    // A failed send leaves the pop-up open with its count, and nothing is reported to analytics.
    if (!command.send()) return;
    // Only gold purchases are reported, with the count and the price of one piece, not the total.
    if (gold > 0) {
        Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
        analytics->onPurchase(analytics->getPurchaseItem(), m_nCount, static_cast<double>(unit));
    }
    // Kept as the last step, so no member is used after the pop-up has been closed.
    shopui::closeNode(this);
}

void BuyItemInfo::callBackClose(CCObject*) {
    shopui::closeNode(this);
}
