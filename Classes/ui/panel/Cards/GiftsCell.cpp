/*
 * Fills one VIP gift row from its item and answers its two buttons. While the layout loads, its
 * named nodes and button handlers are matched to this cell; afterwards updateCell passes each
 * record to setData, which keeps the item and then draws icon, level, text and price.
 * updateVipState stores in m_bCanBuy whether the player's level suffices. callBackBtn relies on
 * that stored answer, so a level gained later counts from the next fill on.
 */
#include "Classes/ui/panel/Cards/GiftsCell.h"

#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// Takes name and node from the function it is expanded in. The expected argument must be a string
// literal, since it is joined to the path text by literal concatenation.
#define GIFTS_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/GiftsCell " expected, node, member)

}  // namespace

GiftsCell* GiftsCell::create() {
    auto* cell = new GiftsCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    // The caller gets no ownership: the autorelease pool drops this reference later, so whoever
    // keeps the cell must retain it.
    cell->autorelease();
    return cell;
}

GiftsCell::~GiftsCell() {
    // m_pItem is listed with the bound nodes because keep() holds a reference to it.
    toolkit::releaseMembers({m_pTitle, m_pExplainLabel, m_pSpecialOffer, m_pIcon, m_pSpecialGold, m_pMenu, m_pBtn,
                             m_sBtnFont, m_lVIPLvLabel, m_sIconbBtn, m_sDiscountSprite, m_pPriceBg, m_pItem});
}

bool GiftsCell::init() {
    m_bCanBuy = false;
    return TableCell::init();
}

bool GiftsCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return true;
    (void)(GIFTS_BIND(m_pTitle, "m_pTitle") || GIFTS_BIND(m_pExplainLabel, "m_pExplainLabel") ||
           GIFTS_BIND(m_pSpecialOffer, "m_pSpecialOffer") || GIFTS_BIND(m_pIcon, "m_pIcon") ||
           GIFTS_BIND(m_pSpecialGold, "m_pSpecialGold") || GIFTS_BIND(m_pMenu, "m_pMenu") ||
           GIFTS_BIND(m_pBtn, "m_pBtn") || GIFTS_BIND(m_sBtnFont, "m_sBtnFont") ||
           GIFTS_BIND(m_lVIPLvLabel, "m_lVIPLvLabel") || GIFTS_BIND(m_sIconbBtn, "m_sIconbBtn") ||
           GIFTS_BIND(m_sDiscountSprite, "m_sDiscountSprite") || GIFTS_BIND(m_pPriceBg, "m_pPriceBg"));
    return true;
}

SEL_MenuHandler GiftsCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackBtn") return menu_selector(GiftsCell::callBackBtn);
    if (std::string(name) == "callBackIcon") return menu_selector(GiftsCell::callBackIcon);
    return nullptr;
}

extension::SEL_CCControlHandler GiftsCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void GiftsCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_lVIPLvLabel != nullptr) m_lVIPLvLabel->setString(" ");
}

// Retains the new item before releasing the old one, so an item kept alive only through the old
// one survives the swap. The same item again leaves the count unchanged.
void GiftsCell::keep(sClient::Item* item) {
    if (item == m_pItem) return;
    if (item != nullptr) item->retain();
    if (m_pItem != nullptr) m_pItem->release();
    m_pItem = item;
}

// A record of another type casts to null; setData then drops the old item and leaves the drawn row
// as it was, and both buttons do nothing.
void GiftsCell::updateCell(CCObject* record) { setData(dynamic_cast<sClient::Item*>(record)); }

void GiftsCell::setData(sClient::Item* item) {
    // Has to precede updateVipState, which reads m_pItem and not the parameter.
    keep(item);
    if (item == nullptr) return;
    if (item->inShop) {
        // A shop item belongs to the shop tab.
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(340).c_str(), 0, nullptr, true, false);
        return;
    }
    shopui::showItemIcon(m_pIcon, item->code);
    shopui::showQualityButton(m_sIconbBtn, item->quality);
    updateVipState();
    if (m_pExplainLabel != nullptr) m_pExplainLabel->setString(item->description.c_str());
    if (m_pSpecialOffer == nullptr) return;
    m_pSpecialOffer->setString(item->dollar.c_str());
    if (m_pSpecialGold != nullptr) {
        // Measured after setString, because the label's width follows its text: a label at x 100
        // and 48 wide puts the gold icon at 148 and makes the background 178 wide.
        m_pSpecialGold->setPosition(
            CCPoint(m_pSpecialOffer->getPositionX() + m_pSpecialOffer->getContentSize().width, 21));
    }
    if (m_pPriceBg != nullptr) {
        m_pPriceBg->setPreferredSize(CCSize(m_pSpecialOffer->getContentSize().width + 130, 42));
        m_pPriceBg->setAnchorPoint(CCPoint(0, 0.5f));
    }
}

// Allows buying when the needed level minus one is below the player's, which equals "at least the
// needed level": for level 3 the stored value is 2, so VIP 2 fails (2 < 2) and VIP 3 passes.
// Without a player the level counts as 0. The saturating subtraction keeps the smallest int from
// overflowing.
void GiftsCell::updateVipState() {
    Person* person = shopui::player();
    const int64_t vip = person != nullptr ? shopui::number(person->vip) : 0;
    CCNode* digits = screenkit::setDigits(m_lVIPLvLabel, m_pItem->vipLevel, 1);
    m_nNeededLevelMinusOne = engine::saturatingSub(shopui::smallNumber(m_pItem->vipLevel), 1);
    m_bCanBuy = m_nNeededLevelMinusOne < vip;
    screenkit::setActionable(m_pBtn, nullptr, m_bCanBuy, screenkit::ButtonLook::numbered("005"));
    if (m_sBtnFont != nullptr) m_sBtnFont->setColor(m_bCanBuy ? ccc3(255, 233, 155) : ccc3(207, 207, 207));
    if (m_pTitle != nullptr && m_lVIPLvLabel != nullptr) {
        // The title follows the digits with a gap of 5, so a two-digit level pushes it right;
        // without a digit node the width is 0.
        const float width = digits != nullptr ? digits->getContentSize().width : 0;
        m_pTitle->setPosition(CCPoint(m_lVIPLvLabel->getPositionX() + width + 5, 50));
    }
}

void GiftsCell::callBackBtn(CCObject*) {
    // Despite its name, a true isClickValid() ends the tap here.
    if (isClickValid() || m_pItem == nullptr) return;
    if (!m_bCanBuy) {
        screenkit::refuse(572, shopui::smallNumber(m_pItem->vipLevel));
        return;
    }
    // The shortage goes to the panel through the ShortagePrompt interface, so the row needs no
    // particular panel class; 0 is the gold case.
    if (!screenkit::Gate().canAfford(screenkit::Currency::Dollar, shopui::number(m_pItem->dollar))) {
        if (auto* prompt = dynamic_cast<shopui::ShortagePrompt*>(getPanel())) prompt->showLackOfMoney(0);
    } else {
        screenkit::Command("Buy").id(m_pItem->typeID).num(1).send();
    }
    Singleton<Kelvoran_Analytics>::getInstance()->setPurchaseItem(m_pItem->name);
}

void GiftsCell::callBackIcon(CCObject*) {
    if (isClickValid() || m_pItem == nullptr) return;
    // Needs the concrete shop panel, as showAwardList is not part of ShortagePrompt; under another
    // panel the tap does nothing.
    if (auto* shop = dynamic_cast<CardsPanel*>(getPanel())) shop->showAwardList(m_pItem);
}
