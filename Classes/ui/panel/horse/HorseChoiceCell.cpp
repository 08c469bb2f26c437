/*
 * Draws one mount as a row of a selection list. A press on the select button only reports the
 * mount's index to the panel. The row never changes the selection itself: its mark is drawn from
 * the mount's own isSelected() when the panel updates the row again. A press on the info button
 * opens the HorseInfo pop-up for the mount, without going through the panel.
 */
#include "Classes/ui/panel/horse/HorseChoiceCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

// The unqualified name here has to be the function's parameter, which hides the member also called
// name.
#define HORSECHOICE_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/horse/HorseChoiceCell " text, node, member)

HorseChoiceCell* HorseChoiceCell::create() {
    auto* cell = new HorseChoiceCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

HorseChoiceCell::~HorseChoiceCell() {
    // Outside onAssignCCBMemberVariable no parameter hides it, so name is the bound label here.
    toolkit::releaseMembers({name, lv, head, nClass, m_lEquipToLabel, m_sIconBG, m_lTalentLabel, m_pSubLayer, m_pMenu,
                             m_pSelectedBtn, m_sSelectSprite, magicAdd, equipToExplain});
}

bool HorseChoiceCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // this->name picks the label; a bare name would pass the parameter that holds the node's name.
    return HORSECHOICE_BIND(this->name, "name") || HORSECHOICE_BIND(lv, "lv") || HORSECHOICE_BIND(head, "head") ||
           HORSECHOICE_BIND(nClass, "nClass") || HORSECHOICE_BIND(m_lEquipToLabel, "m_lEquipToLabel") ||
           HORSECHOICE_BIND(m_sIconBG, "m_sIconBG") || HORSECHOICE_BIND(m_lTalentLabel, "m_lTalentLabel") ||
           HORSECHOICE_BIND(m_pSubLayer, "m_pSubLayer") || HORSECHOICE_BIND(m_pMenu, "m_pMenu") ||
           HORSECHOICE_BIND(m_pSelectedBtn, "m_pSelectedBtn") || HORSECHOICE_BIND(m_sSelectSprite, "m_sSelectSprite") ||
           HORSECHOICE_BIND(magicAdd, "magicAdd") || HORSECHOICE_BIND(equipToExplain, "equipToExplain");
}

SEL_MenuHandler HorseChoiceCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackSelected") == 0) return menu_selector(HorseChoiceCell::callBackSelected);
    if (std::strcmp(name, "showInfo") == 0) return menu_selector(HorseChoiceCell::showInfo);
    return nullptr;
}

// Blanks the level until updateCell supplies one, so the layout's own text is not seen.
void HorseChoiceCell::onNodeLoaded(CCNode*, CCNodeLoader*) { gear::setText(lv, " "); }

void HorseChoiceCell::updateCell(CCObject* record) {
    // A null or foreign record clears the mount and leaves the old look; both press handlers then
    // return early.
    m_horse = dynamic_cast<HorseOne*>(record);
    if (m_horse == nullptr) return;
    HorseOne* horse = m_horse;
    // Set on each update, for selected and unselected mounts alike, as the row may have shown
    // another mount before.
    gear::showSelectionMark(m_sSelectSprite, horse->isSelected());
    gear::setText(name, horse->name);
    screenkit::setNormalFrameFirstOf(m_sIconBG, {GameHelper::getQualityBgFromString(horse->quality)});
    gear::setFrame(nClass, GameHelper::getQualityBg27(horse->quality));
    screenkit::setDigits(lv, horse->level, 1);
    // Two filled talents with a maximum of "4" read "2/4".
    gear::setText(m_lTalentLabel,
                  std::to_string(gear::filledTalentCount(horse->geniusids)) + "/" + horse->geniusMaxNumber);
    refreshEquipTo(horse->equiptorid);
    // No own fallback: a head the cache lacks (the helper's placeholder included) keeps its image.
    screenkit::setFrameFirstOf(head, {GameHelper::getCharacterImage(1, horse->code, gear::kIconFolder)});
    gear::setText(magicAdd, "+" + horse->magic);
}

// Without a rider, the name label and its caption are hidden and the sub-layer moves by kFreeDrop;
// with one, it returns to y 0.
void HorseChoiceCell::refreshEquipTo(const std::string& riderId) {
    NPC* rider = gear::findCompanion(riderId);
    gear::setVisible(m_lEquipToLabel, rider != nullptr);
    gear::setVisible(equipToExplain, rider != nullptr);
    if (rider != nullptr) gear::setText(m_lEquipToLabel, rider->name);
    if (m_pSubLayer != nullptr) m_pSubLayer->setPosition(CCPoint(0, rider != nullptr ? 0 : kFreeDrop));
}

void HorseChoiceCell::callBackSelected(CCObject*) {
    // A true isClickValid rejects the press. Any panel will do here, so a null check is enough and
    // no host type is asked for.
    if (isClickValid() || m_horse == nullptr || getPanel() == nullptr) return;
    // The panel reloads its list, which replaces this row: it stays alive until the frame ends.
    gear::holdToFrameEnd(this);
    // The index alone identifies the mount, so no record is passed along.
    getPanel()->cellCallBack(m_horse->getSelectIndex(), nullptr);
}

void HorseChoiceCell::showInfo(CCObject*) {
    if (isClickValid() || m_horse == nullptr) return;
    // Removes a details pop-up that is still open under this tag. The new one gets the same tag
    // below, so repeated presses don't stack them.
    TipManager::getInstance()->removeTipByTag(HorseInfo::kTag);
    // The local copy lets the callback capture the mount itself and not depend on this row.
    HorseOne* horse = m_horse;
    screenkit::openPopup<HorseInfo>(
        "HorseInfo", HorseInfoLoader::loader(),
        [horse](HorseInfo& p) {
            p.setShowType(1);
            p.setHorseOne(horse);
        },
        HorseInfo::kTag);
}
