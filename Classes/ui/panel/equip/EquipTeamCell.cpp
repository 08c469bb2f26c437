/*
 * Fills and serves one row of a list in which the player picks a piece of equipment. updateCell
 * copies a record into the bound labels and sprites and remembers the piece, and the two press
 * handlers then act on that remembered piece. The row only borrows the piece, so the record must
 * outlive its display. A choice is reported to the hosting panel by index, and the row does not
 * change its own selection mark.
 */
#include "Classes/ui/panel/equip/EquipTeamCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

// Expects name and node to be parameters of the enclosing function, and text to be a literal that
// can be joined to the path.
#define TEAMCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/equip/EquipTeamCell " text, node, member)

EquipTeamCell* EquipTeamCell::create() {
    auto* cell = new EquipTeamCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// m_pPiece is left out of the release list because updateCell stores it without retaining it;
// adding it here would release a reference the row does not own.
EquipTeamCell::~EquipTeamCell() {
    CCLog("EquipTeamCell进入析构");
    toolkit::releaseMembers({name, lv, pic, nClass, m_lTalentLabel, m_nTypes, person, value, m_sIconBG, m_pSubLayer,
                             m_pMenu, m_pSelectedBtn, m_sSelectSprite, m_sTalentSprite, equipToExplain, m_sTalentBg});
}

bool EquipTeamCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The parameter name hides the member of the same name, so the label has to be reached through
    // this.
    return TEAMCELL_BIND(this->name, "name") || TEAMCELL_BIND(lv, "lv") || TEAMCELL_BIND(pic, "pic") ||
           TEAMCELL_BIND(nClass, "nClass") || TEAMCELL_BIND(m_lTalentLabel, "m_lTalentLabel") ||
           TEAMCELL_BIND(m_nTypes, "m_nTypes") || TEAMCELL_BIND(person, "person") || TEAMCELL_BIND(value, "value") ||
           TEAMCELL_BIND(m_sIconBG, "m_sIconBG") || TEAMCELL_BIND(m_pSubLayer, "m_pSubLayer") ||
           TEAMCELL_BIND(m_pMenu, "m_pMenu") || TEAMCELL_BIND(m_pSelectedBtn, "m_pSelectedBtn") ||
           TEAMCELL_BIND(m_sSelectSprite, "m_sSelectSprite") || TEAMCELL_BIND(m_sTalentSprite, "m_sTalentSprite") ||
           TEAMCELL_BIND(equipToExplain, "equipToExplain") || TEAMCELL_BIND(m_sTalentBg, "m_sTalentBg");
}

SEL_MenuHandler EquipTeamCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "showInfo") == 0) return menu_selector(EquipTeamCell::showInfo);
    if (std::strcmp(name, "callBackSelected") == 0) return menu_selector(EquipTeamCell::callBackSelected);
    return nullptr;
}

// Hides the wearer texts and blanks the level, so a row that has not been filled yet shows no
// placeholder for them.
void EquipTeamCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    gear::setVisible(person, false);
    gear::setVisible(equipToExplain, false);
    gear::setText(lv, " ");
}

// A row can be filled again with another record, so the wearer's visibility and the group position
// are set in both cases instead of only when there is a wearer.
void EquipTeamCell::updateCell(CCObject* record) {
    auto* piece = dynamic_cast<Equipe*>(record);
    // Stored before the null check, so after a record of another type both press handlers find no
    // piece and do nothing.
    m_pPiece = piece;
    if (piece == nullptr) return;
    gear::showSelectionMark(m_sSelectSprite, piece->isSelected());
    gear::setText(name, piece->name);
    screenkit::setDigits(lv, piece->level, 1);
    screenkit::setNormalFrameFirstOf(m_sIconBG, {GameHelper::getQualityBgFromString(piece->quality)});
    gear::setFrame(nClass, GameHelper::getQualityBg27(piece->quality));
    gear::setText(value, "+" + piece->mainAttrValue);
    if (const char* type = GameHelper::getEquipTypeImage(piece->type)) gear::setFrame(m_nTypes, type);
    if (m_nTypes != nullptr) m_nTypes->setAnchorPoint(CCPoint(0, 0.5f));
    // A null result means that no companion with that id was found; the row then hides the wearer
    // texts and places the text group at 10 instead of 22.
    NPC* wearer = gear::findCompanion(piece->equiptorid);
    gear::setVisible(person, wearer != nullptr);
    gear::setVisible(equipToExplain, wearer != nullptr);
    if (wearer != nullptr) gear::setText(person, wearer->name);
    if (m_pSubLayer != nullptr) m_pSubLayer->setPosition(CCPoint(0, wearer != nullptr ? kWornY : kFreeY));
    screenkit::setFrameFirstOf(pic, gear::iconChain(piece->code, {"equip001_b.png"}));
    GameHelper::showTalentInfo(piece->talentTypeId, m_lTalentLabel, m_sTalentSprite, m_sTalentBg);
}

void EquipTeamCell::callBackSelected(CCObject*) {
    // A true result from isClickValid makes the handler return, so despite its name it marks the
    // presses to ignore.
    if (isClickValid() || m_pPiece == nullptr) return;
    CCLog("按下l了EquipTeamCell,index==%d,name==%s", m_pPiece->getSelectIndex(), m_pPiece->name.c_str());
    if (getPanel() == nullptr) return;
    // The panel reloads its list, which replaces this row: it stays alive until the frame ends.
    gear::holdToFrameEnd(this);
    // The index comes from the piece and not from the row's position, since that is what the panel
    // uses to identify the choice.
    getPanel()->cellCallBack(m_pPiece->getSelectIndex(), nullptr);
}

void EquipTeamCell::showInfo(CCObject*) {
    if (isClickValid() || m_pPiece == nullptr) return;
    // The lambda captures this local pointer and not the row, so filling the pop-up does not
    // depend on the row's later state.
    Equipe* piece = m_pPiece;
    screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(), [piece](EquipInfoPanel& p) {
        // The show type is set before the piece is shown, so it is already in place when
        // showEquipe runs.
        p.setShowType(1);
        p.showEquipe(piece);
    });
}
