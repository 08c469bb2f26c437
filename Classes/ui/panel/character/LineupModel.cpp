/*
 * Fetches the player from PersonManager anew at every call and keeps nothing here, so each
 * accessor tests for null itself and a changed player is seen at the next call.
 */
#include "Classes/ui/panel/character/LineupModel.h"

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/equip/GearSupport.h"

namespace lineup {

Person* player() { return PersonManager::getInstance()->getPerson(); }

engine::CCArray* members() {
    Person* person = player();
    return person != nullptr ? person->getLineup(false, 1) : nullptr;
}

engine::CCArray* reserve() {
    Person* person = player();
    return person != nullptr ? person->getSecondLineup(true, 1) : nullptr;
}

int playerLevel() {
    Person* person = player();
    return person != nullptr ? gear::number(person->level) : 0;
}

}  // namespace lineup
