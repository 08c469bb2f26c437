/*
 * Connects the nodes of a layout to the row's members, blanks them once the layout is loaded, and
 * fills them from a weapon whenever the list hands the row a record. The layout reader drives the
 * binding and selector methods by name and then onNodeLoaded; updateCell comes after that.
 * updateCell also stores the weapon in m_magic, the one piece of state both button handlers depend
 * on.
 */
#include "Classes/ui/panel/wugongs/MagicTeamCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

// Relies on variables called name and node at the place of use, so it fits only inside
// onAssignCCBMemberVariable. The text must be a string literal, because it is joined to the path
// literal at compile time.
#define MAGICTEAM_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/wugongs/MagicTeamCell " text, node, member)

namespace {

const char* const kMagicTeamSource = "Classes/ui/panel/wugongs/MagicTeamCell";

}  // namespace

MagicTeamCell* MagicTeamCell::create() {
    auto* cell = new MagicTeamCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

MagicTeamCell::~MagicTeamCell() {
    // These two calls cover the same 12 single members and 3 + 3 row members that
    // onAssignCCBMemberVariable binds; a newly bound member belongs in both places.
    toolkit::releaseMembers({pic, name, eclass, lv, m1, attType, person, m_pSubLayer, m_pMenu, m_pSelectedBtn,
                             m_sSelectSprite, equipToExplain});
    for (int row = 0; row < 3; ++row) toolkit::releaseMembers({m_pKinds[row], m_pValues[row]});
}

bool MagicTeamCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The parameter name hides the label member of the same name, hence this->name. The chain
    // stops at the first binding that answers true, so a node lands in one member at most.
    return MAGICTEAM_BIND(pic, "pic") || MAGICTEAM_BIND(this->name, "name") || MAGICTEAM_BIND(eclass, "eclass") ||
           MAGICTEAM_BIND(lv, "lv") || MAGICTEAM_BIND(m1, "m1") || MAGICTEAM_BIND(attType, "attType") ||
           MAGICTEAM_BIND(person, "person") || MAGICTEAM_BIND(m_pSubLayer, "m_pSubLayer") ||
           MAGICTEAM_BIND(m_pMenu, "m_pMenu") || MAGICTEAM_BIND(m_pSelectedBtn, "m_pSelectedBtn") ||
           MAGICTEAM_BIND(m_sSelectSprite, "m_sSelectSprite") || MAGICTEAM_BIND(equipToExplain, "equipToExplain") ||
           gear::bindIndexed(name, "s", 1, kMagicTeamSource, node, m_pKinds) ||
           gear::bindIndexed(name, "v", 1, kMagicTeamSource, node, m_pValues);
}

SEL_MenuHandler MagicTeamCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackSelected") == 0) return menu_selector(MagicTeamCell::callBackSelected);
    if (std::strcmp(name, "showInfo") == 0) return menu_selector(MagicTeamCell::showInfo);
    return nullptr;
}

extension::SEL_CCControlHandler MagicTeamCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// Until updateCell brings a weapon, the row shows level 1 and neither attribute rows nor a wearer.
void MagicTeamCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    for (int row = 0; row < 3; ++row) {
        gear::setText(m_pValues[row], " ");
        gear::setVisible(m_pKinds[row], false);
        gear::setVisible(m_pValues[row], false);
    }
    screenkit::setDigits(lv, "1", 1);
    gear::setVisible(person, false);
    gear::setVisible(equipToExplain, false);
}

void MagicTeamCell::updateCell(CCObject* record) {
    auto* weapon = dynamic_cast<MagicWeapon*>(record);
    // Assigned before the null check, so a record of another type also clears the previous weapon
    // and the buttons stop acting on it, although the row still shows its picture and texts.
    m_magic = weapon;
    if (weapon == nullptr) return;
    gear::showSelectionMark(m_sSelectSprite, weapon->isSelected());
    gear::setText(name, weapon->name);
    screenkit::setDigits(lv, weapon->level, 1);
    screenkit::setNormalFrameFirstOf(m1, {GameHelper::getQualityBgFromString(weapon->quality)});
    screenkit::setFrameFirstOf(pic, gear::iconChain(weapon->code, {"magic012_b.png"}));
    gear::setFrame(eclass, GameHelper::getQualityBg27(weapon->quality));
    if (const char* scope = GameHelper::getMagicScopeImage(weapon->affectScope)) gear::setFrame(attType, scope);
    gear::AttributeRow rows[3];
    // The first field of each entry is null because this layout binds just a kind sprite and a
    // value label per attribute row.
    for (int row = 0; row < 3; ++row) rows[row] = {nullptr, m_pKinds[row], m_pValues[row]};
    gear::fillMagicRows(rows, *weapon, false, gear::PercentText::Plain);
    // An id that matches no companion is treated like an unworn weapon: the label is emptied and
    // both wearer texts are hidden.
    NPC* wearer = gear::findCompanion(weapon->equiptorid);
    gear::setText(person, wearer != nullptr ? wearer->name : "");
    gear::setVisible(person, wearer != nullptr);
    gear::setVisible(equipToExplain, wearer != nullptr);
    // A worn weapon puts the sub layer at y 0, an unworn one at y -20, which is 20 points lower.
    // Both cases set the position, so a reused row does not keep the offset of its last weapon.
    if (m_pSubLayer != nullptr) m_pSubLayer->setPosition(CCPoint(0, wearer != nullptr ? 0 : kUnwornDrop));
}

void MagicTeamCell::callBackSelected(CCObject*) {
    // A true answer from isClickValid ends the handler: despite the name, it marks a press to be
    // ignored.
    if (isClickValid() || m_magic == nullptr || getPanel() == nullptr) return;
    // The panel reloads its list, which replaces this row: it stays alive until the frame ends.
    gear::holdToFrameEnd(this);
    getPanel()->cellCallBack(m_magic->getSelectIndex(), nullptr);
}

void MagicTeamCell::showInfo(CCObject*) {
    if (isClickValid() || m_magic == nullptr) return;
    // The lambda captures this local pointer and not the row, so setting up the pop-up does not
    // depend on the row or on a later change of m_magic.
    MagicWeapon* weapon = m_magic;
    screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                         [weapon](MagicInfoPanel& p) { p.setMagicWeapon(weapon); });
}
