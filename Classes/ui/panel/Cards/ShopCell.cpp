/*
 * Shows one shop item in a list row and reports clicks on it to the owning panel. The loader binds
 * the widgets first; after that each updateCell passes a record to setData, which fills the row
 * and decides which item the cell keeps. That kept item is the state shared with the two click
 * callbacks, which hand it to the panel under different action numbers and do nothing without it.
 */
#include "Classes/ui/panel/Cards/ShopCell.h"

#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

#define SHOP_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/ShopCell " expected, node, member)

}  // namespace

ShopCell* ShopCell::create() {
    auto* cell = new ShopCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

ShopCell::~ShopCell() {
    // The kept item is released here with the bound widgets, matching the retain made in keep.
    toolkit::releaseMembers({m_pTitleLabel, m_pExplainLabel, m_pIcon, m_pMenu, m_lDollar, m_sCountBG, m_lCountLabel,
                             m_sGoldSprite, m_sIconbBtn, m_sRightBtnFont, m_pPriceBg, m_pItem});
}

bool ShopCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Unlike the chain's own result, the return value is true in every case, so foreign targets
    // and unknown names are also reported as handled.
    if (target != this) return true;
    (void)(SHOP_BIND(m_pTitleLabel, "m_pTitleLabel") || SHOP_BIND(m_pExplainLabel, "m_pExplainLabel") ||
        SHOP_BIND(m_pIcon, "m_pIcon") || SHOP_BIND(m_pMenu, "m_pMenu") || SHOP_BIND(m_lDollar, "m_lDollar") ||
        SHOP_BIND(m_sCountBG, "m_sCountBG") || SHOP_BIND(m_lCountLabel, "m_lCountLabel") ||
        SHOP_BIND(m_sGoldSprite, "m_sGoldSprite") || SHOP_BIND(m_sIconbBtn, "m_sIconbBtn") ||
        SHOP_BIND(m_sRightBtnFont, "m_sRightBtnFont") || SHOP_BIND(m_pPriceBg, "m_pPriceBg"));
    return true;
}

SEL_MenuHandler ShopCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackRightBtn") return menu_selector(ShopCell::callBackRightBtn);
    if (std::string(name) == "callBackIcon") return menu_selector(ShopCell::callBackIcon);
    return nullptr;
}

extension::SEL_CCControlHandler ShopCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void ShopCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_lDollar != nullptr) m_lDollar->setString(" ");
}

CCMenuItemImage* ShopCell::getBuyButton() const {
    CCArray* items = m_pMenu != nullptr ? m_pMenu->getChildren() : nullptr;
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = dynamic_cast<CCMenuItemImage*>(items->objectAtIndex(i));
        // The buy button has no bound member of its own, so it is found by exclusion: the first
        // image item in the menu that is not the icon button. The result is null when the menu is
        // missing or holds no other image item.
        if (item != nullptr && item != m_sIconbBtn) return item;
    }
    return nullptr;
}

void ShopCell::keep(sClient::Item* item) {
    if (item == m_pItem) return;
    // Retain comes before release, so an item that only the old one kept alive is not lost in the
    // swap. Null clears the cell's item.
    if (item != nullptr) item->retain();
    if (m_pItem != nullptr) m_pItem->release();
    m_pItem = item;
}

// A record of another type becomes null, which clears the kept item and leaves the widgets as they
// were.
void ShopCell::updateCell(CCObject* record) { setData(dynamic_cast<sClient::Item*>(record)); }

void ShopCell::setData(sClient::Item* item) {
    keep(item);
    if (item == nullptr) return;
    if (item->inOffer) {
        // A gift pack belongs to the gift tab.
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(40).c_str(), 0, nullptr, true, false);
        // The row is not filled for such an item, but the cell has already kept it above.
        return;
    }
    Person* person = shopui::player();
    sClient::Item* held = person != nullptr ? person->findItemByTemplateId(item->typeID) : nullptr;
    // When the player owns this kind of item, the cell keeps the player's own entry, and that is
    // what the click callbacks pass on. The icon, texts and price below are still read from the
    // shop's item.
    if (held != nullptr) keep(held);
    if (m_lCountLabel != nullptr) m_lCountLabel->setVisible(held != nullptr);
    if (m_sCountBG != nullptr) m_sCountBG->setVisible(held != nullptr);
    if (held != nullptr && m_lCountLabel != nullptr) {
        m_lCountLabel->setString(held->count.c_str());
        // The badge is sized from the label, so the count must be set first.
        shopui::sizeBadge(m_sCountBG, m_lCountLabel);
    }
    shopui::showItemIcon(m_pIcon, item->code);
    shopui::showQualityButton(m_sIconbBtn, item->quality);
    if (m_pTitleLabel != nullptr) m_pTitleLabel->setString(item->name.c_str());
    if (m_pExplainLabel != nullptr) m_pExplainLabel->setString(item->description.c_str());

    std::string amount;
    // The dollar amount wins when both are above zero, and the icon frame follows the amount
    // chosen. If neither is, the amount stays empty and the icon keeps its earlier frame.
    if (shopui::number(item->dollar) > 0) {
        amount = item->dollar;
        screenkit::setFrameFirstOf(m_sGoldSprite, {"bg_016.png"});
    } else if (shopui::number(item->price) > 0) {
        amount = item->price;
        screenkit::setFrameFirstOf(m_sGoldSprite, {"bg_017.png"});
    }
    // The icon and the background below are laid out from this label, so without it there is
    // nothing to measure.
    if (m_lDollar == nullptr) return;
    m_lDollar->setString(amount.c_str());
    if (m_sGoldSprite != nullptr) {
        m_sGoldSprite->setAnchorPoint(CCPoint(0, 0.5f));
        // Puts the icon's left edge where the text ends, counting from the label's x, so the text
        // must be set first. A label at x 60 and 45 wide puts it at 105 and makes the background
        // 45 + 130 = 175 wide.
        m_sGoldSprite->setPosition(CCPoint(m_lDollar->getPositionX() + m_lDollar->getContentSize().width, 21));
    }
    if (m_pPriceBg != nullptr) {
        m_pPriceBg->setPreferredSize(CCSize(m_lDollar->getContentSize().width + 130, 42));
        m_pPriceBg->setAnchorPoint(CCPoint(0, 0.5f));
    }
}

void ShopCell::callBackRightBtn(CCObject*) {
    // A true result from isClickValid() is what drops the click here, as in callBackIcon.
    if (isClickValid() || m_pItem == nullptr) return;
    // The item's name is recorded before the panel is called, so it is already in place for
    // whatever the panel starts.
    Singleton<Kelvoran_Analytics>::getInstance()->setPurchaseItem(m_pItem->name);
    if (CCPanel* panel = getPanel()) panel->cellCallBack(0, shopui::asCallbackArgument(m_pItem));
}

void ShopCell::callBackIcon(CCObject*) {
    if (isClickValid() || m_pItem == nullptr) return;
    // Action 2 marks a click on the icon, while the buy button sends 0. The panel tells them apart
    // by this number alone, since both pass the same item.
    if (CCPanel* panel = getPanel()) panel->cellCallBack(2, shopui::asCallbackArgument(m_pItem));
}
