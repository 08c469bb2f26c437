// The operations of PersonManager that reach into the player model.
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"

void PersonManager::clearPersonFlags() {
    if (m_person) m_person->clearLoginFlags();
}
