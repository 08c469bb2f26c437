/*
 * Offers the current player's mounts apart from the one in use, and turns the confirmed row's id
 * into an equip command for the target companion.
 */
#include "Classes/ui/panel/horse/HorseChoiceList.h"

#include "Classes/PanelFactory.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"

HorseChoiceList* HorseChoiceList::create() { return panelCreate<HorseChoiceList>(); }

void HorseChoiceList::setTarget(const std::string& npcId, const std::string& currentHorseId) {
    m_npcId = npcId;
    m_curHorseId = currentHorseId;
    refreshList();
}

void HorseChoiceList::refreshList() {
    Person* person = PersonManager::getInstance()->getPerson();
    showList(person != nullptr ? person->getHorsesExcept(m_curHorseId) : engine::CCArray::create());
}

// The id is looked up again because the mount may have left the player since the rows were built;
// no player or no match sends nothing.
void HorseChoiceList::confirm(const std::string& selectId) {
    Person* person = PersonManager::getInstance()->getPerson();
    HorseOne* horse = person != nullptr ? person->findHorseById(selectId) : nullptr;
    if (horse == nullptr) {
        CCLog("HorseChoiceList: the chosen mount is no longer owned; nothing sent");
        return;
    }
    screenkit::Command("EquipHorse").id(m_npcId).id(horse->id).send();
}
