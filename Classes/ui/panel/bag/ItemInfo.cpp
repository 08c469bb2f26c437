/*
 * Shows one item's details and carries out that item's operation from a button. Loading binds the
 * nodes and gives them a plain frame; setItem or setTemplateItem then fills them and applies the
 * frame again with the right buttons. m_pItem keeps a retained record, and m_bOwned tells whether
 * setItem found it in the player's bag. Opening and using are refused without that flag, while
 * renaming looks in the bag again.
 */
#include "Classes/ui/panel/bag/ItemInfo.h"

#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "Classes/ui/panel/bag/BagOpen.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// Works only inside a function with parameters called name and node, and expected must be a string
// literal because it is joined to the path text.
#define INFO_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/bag/ItemInfo " expected, node, member)

// The operation button's caption of operations 1 to 4.
const char* operationCaption(int operation) {
    // Null tells setItem that there is no operation to offer, so it leaves out the operation
    // button. A new operation needs a case here and in onOperation.
    switch (operation) {
        case 1: return "ft_normal_137.png";
        case 2: return "ft_normal_138.png";
        case 3: return "ft_normal_136.png";
        case 4: return "ft_normal_140.png";
        default: return nullptr;
    }
}

}  // namespace

// The pop-up comes back autoreleased, so a caller that neither adds it to a parent nor retains it
// loses it. A failed init gives null.
ItemInfo* ItemInfo::create() {
    auto* popup = new ItemInfo();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

ItemInfo::~ItemInfo() {
    // m_pItem carries the reference taken by keep(), so it is released along with the bound nodes.
    toolkit::releaseMembers({m_pInfo, middleNode, name, des, m_sIconBg, m_sIcon, m_sCountBG, m_lCountLabel, m_pItem});
}

bool ItemInfo::init() {
    // No dim of its own: the frame dims the screen.
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    m_bOwned = false;
    // Takes the member's address because m_pInfo is still null here; the node is bound later,
    // while the layout loads.
    m_chain.add(&m_pInfo, -1);
    return true;
}

void ItemInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

bool ItemInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Names meant for another owner are left alone. Below, the parameter hides the member called
    // name, hence this->name.
    if (target != this) return false;
    return INFO_BIND(m_pInfo, "m_pInfo") || INFO_BIND(middleNode, "middleNode") || INFO_BIND(this->name, "name") ||
           INFO_BIND(des, "des") || INFO_BIND(m_sIconBg, "m_sIconBg") || INFO_BIND(m_sIcon, "m_sIcon") ||
           INFO_BIND(m_sCountBG, "m_sCountBG") || INFO_BIND(m_lCountLabel, "m_lCountLabel");
}

// The layout gets no handlers from here; the buttons receive theirs through the FrameSpec.
SEL_MenuHandler ItemInfo::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

extension::SEL_CCControlHandler ItemInfo::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// Gives the pop-up a working close button before an item is set. setItem and setTemplateItem apply
// their own frame over this one.
void ItemInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = CCSize(584, 590);
    frame.titleFrame = "ft_054.png";
    frame.subTitle = nullptr;
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_003.png";
    frame.middle = {this, menu_selector(ItemInfo::onClose)};
    frame.close = {this, menu_selector(ItemInfo::onClose)};
    screenkit::applyFrame(m_pInfo, frame);
}

// The new record is retained before the old one is released, in case the old one held the last
// reference to it. Passing null just drops the record.
void ItemInfo::keep(sClient::Item* item) {
    if (item == m_pItem) return;
    if (item != nullptr) item->retain();
    if (m_pItem != nullptr) m_pItem->release();
    m_pItem = item;
}

void ItemInfo::fillItem(sClient::Item* item) {
    keep(item);
    if (item == nullptr) return;
    if (name != nullptr) name->setString(item->name.c_str());
    if (des != nullptr) des->setString(item->description.c_str());
    shopui::showQualityFrame(m_sIconBg, item->quality);
    shopui::showItemIcon(m_sIcon, item->code);
    Person* person = shopui::player();
    // The count shown is that of the player's own stack of the same typeID, not the count in the
    // record passed in. With no such stack the label and its badge are hidden.
    sClient::Item* held = person != nullptr ? person->findItemByTemplateId(item->typeID) : nullptr;
    if (m_lCountLabel != nullptr) m_lCountLabel->setVisible(held != nullptr);
    if (m_sCountBG != nullptr) m_sCountBG->setVisible(held != nullptr);
    if (held != nullptr && m_lCountLabel != nullptr) {
        m_lCountLabel->setString(held->count.c_str());
        // Comes after the text is set, since the badge is sized from the label.
        shopui::sizeBadge(m_sCountBG, m_lCountLabel);
    }
}

void ItemInfo::setItem(sClient::Item* item, bool buttons) {
    if (item == nullptr) {
        CCLog("ItemInfo: no item to show");
        return;
    }
    // Kept through the whole set-up: the record may be replaced by the held one below.
    item->retain();
    fillItem(item);
    const int operation = shopui::smallNumber(item->operation);
    const char* caption = operationCaption(operation);
    screenkit::FrameSpec frame;
    frame.size = CCSize(584, 590);
    frame.titleFrame = "ft_054.png";
    // With buttons on, operation 2 has a caption and gives mode 2, with cancel on the left and the
    // operation on the right. Operation 0 has none and gives mode 1, a single middle button. With
    // buttons off the mode is 0.
    frame.buttonMode = buttons ? (caption != nullptr ? 2 : 1) : 0;
    frame.captions[0] = "ft_normal_003.png";
    frame.captions[1] = "ft_normal_003.png";
    frame.captions[2] = caption;
    frame.left = {this, menu_selector(ItemInfo::onCancel)};
    frame.middle = {this, menu_selector(ItemInfo::onClose)};
    frame.right = {this, menu_selector(ItemInfo::onOperation)};
    frame.close = {this, menu_selector(ItemInfo::onClose)};
    screenkit::applyFrame(m_pInfo, frame);

    Person* person = shopui::player();
    sClient::Item* held = person != nullptr ? person->findItemByTemplateId(item->typeID) : nullptr;
    m_bOwned = held != nullptr;
    // From here on m_pItem is the player's own stack, so a later use sends that stack's id and not
    // the id of the record passed in.
    if (held != nullptr) keep(held);
    item->release();
}

// Leaves m_bOwned as init set it, false, and offers no operation button, so a template is only
// looked at.
void ItemInfo::setTemplateItem(sClient::Item* item) {
    if (item == nullptr) {
        CCLog("ItemInfo: no template to show");
        return;
    }
    fillItem(item);
    screenkit::FrameSpec frame;
    frame.size = CCSize(584, 590);
    frame.titleFrame = "ft_054.png";
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_001.png";
    frame.middle = {this, menu_selector(ItemInfo::onClose)};
    frame.close = {this, menu_selector(ItemInfo::onClose)};
    screenkit::applyFrame(m_pInfo, frame);
}

void ItemInfo::onOperation(CCObject*) {
    if (m_pItem == nullptr) return;
    const int operation = shopui::smallNumber(m_pItem->operation);
    if (operation <= 0) return;
    const int panelType = shopui::smallNumber(m_pItem->panelType);
    // A panelType above 0 wins over the operation: an item with operation 2 and a panelType jumps
    // to that screen and is not used. An operation of 0 has already returned, even if a panelType
    // is set.
    if (panelType > 0) {
        GameInfo::getInstance()->setXianyouPage(shopui::smallNumber(m_pItem->panelTab));
        // The next panel starts at its first row.
        screenkit::ListOffsetKeeper::forget();
        screenkit::changePanel(panelType, this);
        return;
    }
    switch (operation) {
        // Operations 1 and 3 differ only in the button's caption.
        case 1:
        case 3: openItem(); break;
        case 2: useItem(); break;
        case 4: rename(); break;
        default: break;
    }
}

void ItemInfo::openItem() {
    // A template the player does not hold has no stack to open.
    if (!m_bOwned) {
        screenkit::refuse(4);
        return;
    }
    // BagOpen keeps just the stack's instance id, so this pop-up can close right after and drop
    // its reference to the record.
    sClient::Item* shown = m_pItem;
    screenkit::openPopup<BagOpen>("BagOpen", BagOpenLoader::loader(), [shown](BagOpen& open) { open.setItem(shown); });
    shopui::closeNode(this);
}

void ItemInfo::useItem() {
    if (!m_bOwned) {
        screenkit::refuse(4);
        return;
    }
    // Checked after ownership and before sending, so a player below the item's useLv gets refusal
    // 364 and no command goes out.
    if (!screenkit::Gate().levelAtLeast(shopui::smallNumber(m_pItem->useLv))) {
        screenkit::refuse(364);
        return;
    }
    // When the command is not sent the pop-up stays open, so the player can try again.
    if (!screenkit::Command("UseItem").id(m_pItem->id).send()) return;
    shopui::closeNode(this);
}

// Relies on onOperation having checked m_pItem for null. Without a held stack of this typeID, a
// toast naming the item is shown instead of the rename screen.
void ItemInfo::rename() {
    Person* person = shopui::player();
    if (person != nullptr && person->findItemByTemplateId(m_pItem->typeID) != nullptr) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowChangeNameInfo");
        return;
    }
    MessageBoxManager::getInstance()->toast(
        LangMgr::getInstance()->formatText(275, "s", 100, m_pItem->name.c_str()).c_str());
}

void ItemInfo::onCancel(CCObject*) { shopui::closeNode(this); }

void ItemInfo::onClose(CCObject*) { shopui::closeNode(this); }
