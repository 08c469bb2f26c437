/*
 * Shows up to four magic weapons in one list row and lets each be marked or unmarked. updateCell()
 * keeps the row's array and fills the slots in order; callBackBtn() later uses the pressed
 * button's tag to find the same weapon in that array. The selection lives in the weapon and not in
 * the cell, so refilling a row brings its marks back. After a change the host panel is told to
 * refresh.
 */
#include "Classes/ui/panel/wugongs/MagicLevelUpCell.h"

#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

namespace {

const char* const kLevelUpCellSource = "Classes/ui/panel/wugongs/MagicLevelUpCell";
// Runs parallel to m_pCells: the entry at a slot's index is that slot's layout name, passed along
// with each child lookup.
const char* const kSlotNames[MagicLevelUpCell::kSlots] = {"m_pCell0", "m_pCell1", "m_pCell2", "m_pCell3"};

}  // namespace

MagicLevelUpCell* MagicLevelUpCell::create() {
    auto* cell = new MagicLevelUpCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

MagicLevelUpCell::~MagicLevelUpCell() {
    for (CCNode* slot : m_pCells) toolkit::releaseMembers({slot});
}

bool MagicLevelUpCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // Numbering starts at 0 here, so "m_pCell0" goes to m_pCells[0].
    return gear::bindIndexed(name, "m_pCell", 0, kLevelUpCellSource, node, m_pCells);
}

SEL_MenuHandler MagicLevelUpCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(MagicLevelUpCell::callBackBtn);
    return nullptr;
}

extension::SEL_CCControlHandler MagicLevelUpCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void MagicLevelUpCell::updateCell(CCObject* record) {
    m_pRow = dynamic_cast<CCArray*>(record);
    // A record that is not an array counts as empty, which hides all slots through the same loop.
    const unsigned count = m_pRow != nullptr ? m_pRow->count() : 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        MagicWeapon* weapon = nullptr;
        // The bound is checked before the array is read. An array of two fills slots 0 and 1 and
        // gives null to 2 and 3; entries past the fourth are not reached, and an entry of another
        // type also hides its slot.
        if (static_cast<unsigned>(slot) < count) weapon = dynamic_cast<MagicWeapon*>(m_pRow->objectAtIndex(slot));
        fillSlot(slot, weapon);
    }
}

void MagicLevelUpCell::fillSlot(int slot, MagicWeapon* weapon) {
    CCNode* node = m_pCells[slot];
    if (node == nullptr) return;
    // Visibility is set both ways, because a reused row may have hidden this slot before. A hidden
    // slot keeps its old content unseen.
    node->setVisible(weapon != nullptr);
    if (weapon == nullptr) return;
    const char* parent = kSlotNames[slot];
    gear::setFrame(screenkit::childByTag<CCSprite>(node, 1, parent), GameHelper::getQualityBgFromString(weapon->quality));
    screenkit::setFrameFirstOf(screenkit::childByTag<CCSprite>(node, 2, parent),
                               gear::iconChain(weapon->code, {"magic001_b.png"}));
    gear::setFrame(screenkit::childByTag<CCSprite>(node, 5, parent), GameHelper::getQualityBg27(weapon->quality));
    // Taken from the weapon each time, so the mark is right even if the slot showed another weapon
    // before.
    gear::setVisible(screenkit::childByTag<CCNode>(node, 6, parent), weapon->isSelected());
    gear::setText(screenkit::childByTag<CCLabelTTF>(node, 7, parent), weapon->name);
    // The level is text and is joined as it stands: "7" gives "Lv.7".
    gear::setText(screenkit::childByTag<CCLabelTTF>(node, 8, parent), "Lv." + weapon->level);
}

void MagicLevelUpCell::callBackBtn(CCObject* sender) {
    if (isClickValid()) return;
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    const int tag = item->getTag();
    // The tag is the only link from button to slot: tag 102 gives index 2, while 99 gives -1 and
    // is turned away below. The tags in the layout must stay in step with kFirstButtonTag.
    const int index = tag - kFirstButtonTag;
    CCLog("tag == %d,index == %d", tag, index);
    if (index < 0 || index >= kSlots) {
        CCLog("MagicLevelUpCell::callBackBtn index error");
        return;
    }
    // The range check above has already excluded negative values, so the conversion to unsigned
    // cannot wrap. This second check covers rows with fewer than four weapons.
    if (m_pRow == nullptr || static_cast<unsigned>(index) >= m_pRow->count()) return;
    auto* weapon = dynamic_cast<MagicWeapon*>(m_pRow->objectAtIndex(static_cast<unsigned>(index)));
    if (weapon == nullptr) return;
    // The flag changes first, and the mark is then set from it, so the two agree.
    weapon->setSelected(!weapon->isSelected());
    gear::setVisible(screenkit::childByTag<CCNode>(m_pCells[index], 6, kSlotNames[index]), weapon->isSelected());
    // A null panel or one that is not a MagicLevelUpHost fails the cast; the selection has still
    // changed, only nobody is told.
    if (auto* host = dynamic_cast<MagicLevelUpHost*>(getPanel())) {
        // Held before the call, since the host may replace its rows while refreshing and this
        // handler has not yet returned.
        gear::holdToFrameEnd(this);
        host->refreshSelection();
    }
}
