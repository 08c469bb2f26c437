/*
 * Fills one bag row from an item and turns its taps into actions. updateCell() stores the item and
 * writes the labels, icon and frame, and both tap handlers then work from that stored item. The
 * item's operation number decides whether the use button shows, which caption it has and what a
 * tap does. Taps that concern the whole screen go to the panel through cellCallBack(), with 2 for
 * the icon and 1 for a jump, and the rest are handled in the row.
 */
#include "Classes/ui/panel/bag/BagCell.h"

#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "Classes/ui/panel/bag/BagOpen.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// Uses the `name` and `node` parameters of the calling method, so it works only inside
// onAssignCCBMemberVariable(). `text` is joined to the prefix at compile time and has to be a
// string literal.
#define BAG_BIND(member, expected, text) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/bag/BagCell " text, node, member)

}  // namespace

BagCell* BagCell::create() {
    auto* cell = new BagCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    // The row is handed out autoreleased, so the caller has to add it to a parent or retain it.
    cell->autorelease();
    return cell;
}

BagCell::~BagCell() {
    // Has to come before the release of the members, since it reads the texture from m_pic.
    dropIconTexture();
    toolkit::releaseMembers(
        {m_nameLabel, m_desLabel, m_numLabel, m_pic, m_iconBG, m_useNode, m_funMenu, btnFont, m_NumLableBack, m_pItem});
}

bool BagCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return BAG_BIND(m_pic, "pic", "m_pic") || BAG_BIND(m_nameLabel, "name", "m_nameLabel") ||
           BAG_BIND(m_desLabel, "des", "m_desLabel") || BAG_BIND(m_numLabel, "num", "m_numLabel") ||
           BAG_BIND(m_funMenu, "fun", "m_funMenu") || BAG_BIND(m_iconBG, "m_sIconBG", "m_iconBG") ||
           BAG_BIND(m_NumLableBack, "m_NumLableBack", "m_NumLableBack") ||
           BAG_BIND(m_useNode, "useNode", "m_useNode") || BAG_BIND(btnFont, "btnFont", "btnFont");
}

SEL_MenuHandler BagCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackIconBtn") return menu_selector(BagCell::callBackIconBtn);
    if (std::string(name) == "onUse") return menu_selector(BagCell::onUse);
    return nullptr;
}

extension::SEL_CCControlHandler BagCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// The operation is the index into the table: 2 gives text 195, while -1 and 9 give an empty
// string. Raising kCaptionedOperations without adding texts would fill the new places with text id
// 0.
std::string BagCell::useCaption(int operation) {
    static const int kTexts[kCaptionedOperations] = {27, 433, 195, 75, 126, 23, 657, 331, 173};
    if (operation < 0 || operation >= kCaptionedOperations) return "";
    return LangMgr::getInstance()->getText(kTexts[operation]);
}

// Takes the texture out of the cache only. The sprite keeps its own reference, so the picture
// stays visible until another replaces it, and the next request for that image loads it again.
void BagCell::dropIconTexture() {
    if (m_pic != nullptr && m_pic->getTexture() != nullptr) {
        CCTextureCache::sharedTextureCache()->removeTexture(m_pic->getTexture());
    }
}

void BagCell::updateCell(CCObject* record) {
    auto* item = dynamic_cast<sClient::Item*>(record);
    // Must run before the new icon is set; afterwards m_pic would hold the new texture, and that
    // one would be dropped from the cache instead.
    dropIconTexture();
    // Filling again with the same item leaves its reference count alone. A null record, or one of
    // another type, clears m_pItem, and the tap handlers then do nothing.
    if (item != m_pItem) {
        if (item != nullptr) item->retain();
        if (m_pItem != nullptr) m_pItem->release();
        m_pItem = item;
    }
    if (item == nullptr) return;
    if (m_nameLabel != nullptr) m_nameLabel->setString(item->name.c_str());
    if (m_numLabel != nullptr) m_numLabel->setString(item->count.c_str());
    if (m_desLabel != nullptr) m_desLabel->setString(item->description.c_str());
    // The badge is sized with the count label, so the label's text has to be set first.
    shopui::sizeBadge(m_NumLableBack, m_numLabel);
    shopui::showItemIcon(m_pic, item->code);
    setUseButton(item->operation);
    shopui::showQualityFrame(m_iconBG, item->quality);
}

// An operation of "0" hides both the button and its caption. "2" shows them with the caption of
// operation 2, and "12" shows the button with an empty caption.
void BagCell::setUseButton(const std::string& operation) {
    const int value = shopui::smallNumber(operation);
    if (m_useNode != nullptr) m_useNode->setVisible(value > 0);
    if (btnFont == nullptr) return;
    btnFont->setVisible(value > 0);
    if (value > 0) btnFont->setString(useCaption(value).c_str());
}

void BagCell::callBackIconBtn(CCObject*) {
    // isClickValid() returning true means that this tap is to be ignored.
    if (isClickValid() || m_pItem == nullptr) return;
    if (CCPanel* panel = getPanel()) panel->cellCallBack(2, shopui::asCallbackArgument(m_pItem));
}

void BagCell::onUse(CCObject*) {
    if (isClickValid() || m_pItem == nullptr) return;
    const int operation = shopui::smallNumber(m_pItem->operation);
    if (operation <= 0) return;
    // A panelType above 0 wins over the operation: an item with operation 2 and panelType 3 goes
    // to the panel and no "UseItem" is sent.
    if (shopui::smallNumber(m_pItem->panelType) > 0) {
        if (CCPanel* panel = getPanel()) panel->cellCallBack(1, shopui::asCallbackArgument(m_pItem));
        return;
    }
    switch (operation) {
        case 1:
        case 3: openItem(); break;
        case 2: useItem(); break;
        case 4: showChangeName(); break;
        default: break;
    }
}

void BagCell::openItem() {
    sClient::Item* item = m_pItem;
    // The callback captures the item and not the row, and setItem() keeps only a copy of the
    // item's id, so the pop-up does not depend on the row afterwards.
    screenkit::openPopup<BagOpen>("BagOpen", BagOpenLoader::loader(), [item](BagOpen& open) { open.setItem(item); });
}

void BagCell::useItem() {
    // The level is checked before anything is sent; a player below the item's useLv gets text 364
    // instead. The command names the held stack by its own id.
    if (!screenkit::Gate().levelAtLeast(shopui::smallNumber(m_pItem->useLv))) {
        screenkit::refuse(364);
        return;
    }
    screenkit::Command("UseItem").id(m_pItem->id).send();
}

void BagCell::showChangeName() {
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowChangeNameInfo");
}
