/*
 * Fills one row of the limited-time sale and passes its taps on to the panel. Once the layout's
 * nodes are bound and their placeholder texts blanked, each record goes through updateCell to
 * setData, which retains the offer, looks up how many the player holds, and lays out price,
 * currency icon and remaining count. The row itself checks neither money nor quota: the buy button
 * hands the retained offer to the shop's pop-up, and the icon button goes through the panel's
 * general cell callback.
 */
#include "Classes/ui/panel/Cards/SaleItemCell.h"

#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// Expects name and node in the enclosing function, and a literal for expected, which is
// concatenated with the path.
#define SALE_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/SaleItemCell " expected, node, member)

}  // namespace

SaleItemCell* SaleItemCell::create() {
    auto* cell = new SaleItemCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

SaleItemCell::~SaleItemCell() {
    // m_pSale balances the retain in setData; the others are the nodes bound below.
    toolkit::releaseMembers({m_pTitleLabel, m_pExplainLabel, m_pMenu, m_pRightBtn, m_sIconBtn, m_pIcon, m_sCountBG,
                             m_lCountLabel, m_lSaleCount, m_sRightBtnFont, m_pPriceBg, m_lDollar, m_sGoldSprite,
                             m_pSale});
}

// The chain stops at the first bind that returns true. The result is true in every case, also for
// another target or an unknown name.
bool SaleItemCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return true;
    (void)(SALE_BIND(m_pTitleLabel, "m_pTitleLabel") || SALE_BIND(m_pExplainLabel, "m_pExplainLabel") ||
           SALE_BIND(m_pMenu, "m_pMenu") || SALE_BIND(m_pRightBtn, "m_pRightBtn") ||
           SALE_BIND(m_sIconBtn, "m_sIconBtn") || SALE_BIND(m_pIcon, "m_pIcon") || SALE_BIND(m_sCountBG, "m_sCountBG") ||
           SALE_BIND(m_lCountLabel, "m_lCountLabel") || SALE_BIND(m_lSaleCount, "m_lSaleCount") ||
           SALE_BIND(m_sRightBtnFont, "m_sRightBtnFont") || SALE_BIND(m_pPriceBg, "m_pPriceBg") ||
           SALE_BIND(m_lDollar, "m_lDollar") || SALE_BIND(m_sGoldSprite, "m_sGoldSprite"));
    return true;
}

SEL_MenuHandler SaleItemCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackRightBtn") return menu_selector(SaleItemCell::callBackRightBtn);
    if (std::string(name) == "callBackIcon") return menu_selector(SaleItemCell::callBackIcon);
    return nullptr;
}

extension::SEL_CCControlHandler SaleItemCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void SaleItemCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_lDollar != nullptr) m_lDollar->setString(" ");
    if (m_lSaleCount != nullptr) m_lSaleCount->setString(" ");
    // With the anchor at the left middle, a change of width moves only the right edge, so the
    // background grows along with the price.
    if (m_pPriceBg != nullptr) m_pPriceBg->setAnchorPoint(CCPoint(0, 0.5f));
}

// A record that is no SaleItemData becomes null and empties the cell's offer.
void SaleItemCell::updateCell(CCObject* record) { setData(dynamic_cast<sClient::SaleItemData*>(record)); }

void SaleItemCell::setData(sClient::SaleItemData* sale) {
    if (sale != m_pSale) {
        // The new offer is retained before the old one is released, in case the old one was all
        // that kept it alive. A null offer ends the fill below with the former pictures still in
        // place, while both buttons return early on the null m_pSale.
        if (sale != nullptr) sale->retain();
        if (m_pSale != nullptr) m_pSale->release();
        m_pSale = sale;
    }
    if (sale == nullptr) return;
    Person* person = shopui::player();
    // Matched by template id, not by object. Without a player or a matching item, held is null and
    // both the count and its background are hidden; they are shown again on a later fill, since a
    // cell can be filled repeatedly.
    sClient::Item* held = person != nullptr ? person->findItemByTemplateId(sale->typeID) : nullptr;
    if (m_lCountLabel != nullptr) m_lCountLabel->setVisible(held != nullptr);
    if (m_sCountBG != nullptr) m_sCountBG->setVisible(held != nullptr);
    if (held != nullptr && m_lCountLabel != nullptr) {
        m_lCountLabel->setString(held->count.c_str());
        // Follows setString because the badge is sized with the label that now carries the new
        // count.
        shopui::sizeBadge(m_sCountBG, m_lCountLabel);
    }
    shopui::showItemIcon(m_pIcon, sale->code);
    shopui::showQualityButton(m_sIconBtn, sale->quality);
    if (m_pTitleLabel != nullptr) m_pTitleLabel->setString(sale->name.c_str());
    if (m_pExplainLabel != nullptr) m_pExplainLabel->setString(sale->description.c_str());

    std::string price;
    // saleDollar takes precedence and coin is looked at only when it is not above 0: an offer with
    // saleDollar 30 and coin 500 shows 30 with bg_016.png, one with 0 and 500 shows 500 with
    // bg_017.png.
    if (shopui::number(sale->saleDollar) > 0) {
        price = sale->saleDollar;
        screenkit::setFrameFirstOf(m_sGoldSprite, {"bg_016.png"});
    } else if (shopui::number(sale->coin) > 0) {
        price = sale->coin;
        screenkit::setFrameFirstOf(m_sGoldSprite, {"bg_017.png"});
    }
    if (m_sGoldSprite != nullptr) m_sGoldSprite->setAnchorPoint(CCPoint(0, 0.5f));
    if (m_lDollar != nullptr) {
        m_lDollar->setString(price.c_str());
        if (m_sGoldSprite != nullptr) {
            // The icon's left edge goes where the price text ends, so the text has to be set
            // first: a label at x 90 with a 36 wide price gives 126, and the background below
            // becomes 166 wide.
            m_sGoldSprite->setPosition(CCPoint(m_lDollar->getPositionX() + m_lDollar->getContentSize().width, 21));
        }
        if (m_pPriceBg != nullptr) {
            m_pPriceBg->setPreferredSize(CCSize(m_lDollar->getContentSize().width + 130, 42));
            m_pPriceBg->setAnchorPoint(CCPoint(0, 0.5f));
        }
    }
    if (m_lSaleCount != nullptr) {
        m_lSaleCount->setString((LangMgr::getInstance()->getText(642) + sale->remainingcount).c_str());
    }
}

// Sends no purchase itself; the item's name is handed to the analytics before the pop-up opens, so
// it is set even if the player then cancels.
void SaleItemCell::callBackRightBtn(CCObject*) {
    if (isClickValid() || m_pSale == nullptr) return;
    Singleton<Kelvoran_Analytics>::getInstance()->setPurchaseItem(m_pSale->name);
    if (auto* shop = dynamic_cast<CardsPanel*>(getPanel())) shop->showBuySaleItem(m_pSale);
}

void SaleItemCell::callBackIcon(CCObject*) {
    if (isClickValid() || m_pSale == nullptr) return;
    // Mode 2 asks for details or the award list. The call is virtual on CCPanel, so unlike the buy
    // button it needs no cast to the shop; the offer travels as an untyped pointer.
    if (CCPanel* panel = getPanel()) panel->cellCallBack(2, shopui::asCallbackArgument(m_pSale));
}
