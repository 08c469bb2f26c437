#pragma once
// The new player the tutorial's tests start from, seeded on the sample tables (the current
// player, made when there is none): level 1, the own character with an id beyond 32 bits (as
// the server's ids are), the tutorial companion "1000" of template "10200", the mount "61" it
// rides, temple stamina "5" and 3 believers.
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "tools/controller-replay/ModelSeed.h"

namespace guidetest {

constexpr const char* kOwnIdText = "4294967301";

inline Person* seedTutorialPlayer() {
    controllerprobe::ModelSeed seed;
    seed.player("77", "\xE7\x8E\xA9\xE5\xAE\xB6", "1")
        .companion(kOwnIdText, "10901", "1", "1", "0", true)
        .horse("61", "60015", "1000");
    Person* person = seed.person();
    // The tutorial companion as the root layer makes it before the opening story: from its
    // template's row, so it carries the row's transformation target and top level.
    PersonManager::getInstance()->addStoryCompanion(person, "10200");
    person->updateLineup();
    person->godstamina = "5";
    person->believernumber = "3";
    return person;
}

}  // namespace guidetest
