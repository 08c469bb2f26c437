/*
 * Lists the pieces of one equipment type for a companion and sends the player's pick to the
 * server. setEquipType must run before confirm, because it stores the companion id that the
 * command carries.
 */
#include "Classes/ui/panel/equip/EquipChoicePanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"

EquipChoicePanel* EquipChoicePanel::create() { return panelCreate<EquipChoicePanel>(); }

void EquipChoicePanel::setEquipType(int type, const std::string& npcId) {
    m_npcId = npcId;
    Person* person = PersonManager::getInstance()->getPerson();
    // A new list holding one reference: the panel keeps its own and lets this one go.
    engine::CCArray* list = person != nullptr ? person->getEquipsByType(type, true, 1, false, npcId, true)
                                              : engine::CCArray::create();
    // The array from create() is autoreleased, so this retain balances the release below.
    if (person == nullptr) list->retain();
    showList(list);
    list->release();
}

void EquipChoicePanel::confirm(const std::string& selectId) {
    Person* person = PersonManager::getInstance()->getPerson();
    // The piece is looked up again by id, since it may have left the player's list after the rows
    // were built.
    Equipe* piece = person != nullptr ? person->findEquipById(selectId) : nullptr;
    if (piece == nullptr) {
        CCLog("EquipChoicePanel: the chosen piece is no longer owned; nothing sent");
        return;
    }
    screenkit::Command("Equip").id(m_npcId).id(piece->id).send();
}
