/*
 * Remembers a companion and a slot in setTarget, lists the weapons that may go there, and has
 * confirm read the same two values back to check the choice and send it, so setTarget must run
 * first.
 */
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"

#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"

MagicSelectPanel* MagicSelectPanel::create() { return panelCreate<MagicSelectPanel>(); }

void MagicSelectPanel::setTarget(const std::string& npcId, int slot) {
    m_npcId = npcId;
    m_slot = slot;
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr) {
        showList(engine::CCArray::create());
        return;
    }
    MagicWeapon* current = person->findNpcMagicByPart(std::to_string(slot), npcId);
    showList(person->getUnequippedMagics(current));
}

void MagicSelectPanel::confirm(const std::string& selectId) {
    // Only an id arrives here, so the weapon is looked up again: it may have left the player's
    // list since the rows were built.
    Person* person = PersonManager::getInstance()->getPerson();
    MagicWeapon* weapon = person != nullptr ? person->findMagicById(selectId) : nullptr;
    if (weapon == nullptr) {
        CCLog("MagicSelectPanel: the chosen weapon is no longer owned; nothing sent");
        return;
    }
    // person cannot be null here: without a player, weapon is null too and the branch above has
    // returned.
    if (person->findNpcMagicByTemplate(weapon->typeID, m_npcId, std::to_string(m_slot)) != nullptr) {
        MessageBoxManager::getInstance()->toast("身上已经有同类法宝");
        return;
    }
    screenkit::Command("EquipMagic").id(m_npcId).id(weapon->id).num(m_slot).send();
}
