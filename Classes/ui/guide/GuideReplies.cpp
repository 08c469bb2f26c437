#include "Classes/ui/guide/GuideReplies.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

namespace guide {

namespace {

// The companion the tutorial hands the new player, and whose transformation it scripts.
std::string guideCompanionTemplate() { return NewPlayerGuideManager::getInstance()->getGuideId(); }

// Where a built reply goes.
enum class Route { Post, Character, Battle };

// The serialised message in a new Msg whose body is exactly its size (the Msg owns it), or
// null when the message does not serialise.
Msg* wrap(const google::protobuf::MessageLite& message) {
    std::string body;
    if (!q7proto::serialize(message, &body)) return nullptr;
    Msg* msg = new Msg();
    msg->data = new char[body.size()];
    std::memcpy(msg->data, body.data(), body.size());
    msg->length = static_cast<int>(body.size());
    return msg;
}

// Builds the Msg, hands it on (posted under `name`, or to the named handler), and drops our
// reference whatever became of it.  True when it was handed on.
bool deliver(const google::protobuf::MessageLite& message, Route route, const char* name) {
    Msg* msg = wrap(message);
    if (msg == nullptr) return false;
    bool handed = false;
    switch (route) {
        case Route::Post:
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, msg);
            handed = true;
            break;
        case Route::Character: handed = deliverToCharacter(name, msg); break;
        case Route::Battle: handed = deliverToBattle(msg); break;
    }
    msg->release();
    return handed;
}

Person* player() { return PersonManager::getInstance()->getPerson(); }

int64_t idOf(const std::string& text) { return engine::c_atol(text.c_str()); }

// The first companion of the list (in its own order) that `wanted` accepts.
template <class Predicate>
NPC* firstCompanion(Person* person, Predicate wanted) {
    engine::CCArray* npcs = person != nullptr ? person->getNpcList() : nullptr;
    if (npcs == nullptr) return nullptr;
    for (unsigned i = 0; i < npcs->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(npcs->objectAtIndex(i));
        if (npc != nullptr && wanted(*npc)) return npc;
    }
    return nullptr;
}

// The companion the tutorial works with: the first one that is not the player's own character.
NPC* tutorialCompanion(Person* person) {
    return firstCompanion(person, [](const NPC& npc) { return !npc.ismain; });
}

void skipped(int step, const char* why) { CCLog("guide: step %d answers nothing: %s", step, why); }

// Steps 0 and 1: the temple task the player just ran pays out, as the server would have
// booked it: believers reset to the step's base, one temple stamina spent, the task's
// believers added.
bool completeTempleTask(int baseBelievers, int gained, int32_t nextTask, int64_t equipTypeId) {
    if (Person* person = player()) {
        person->believernumber = std::to_string(baseBelievers);
        // In 64 bits: the stored text may hold any int, the smallest included.
        const int64_t stamina = engine::c_atoi(person->godstamina.c_str());
        person->godstamina = std::to_string(stamina - 1);
        const int64_t believers = engine::c_atoi(person->believernumber.c_str());
        person->believernumber = std::to_string(believers + gained);
    }
    return deliver(q7tutorial::tutorialTempleTaskReply(nextTask, equipTypeId), Route::Post, "CompleteTempleTask");
}

// Step 2: the player's character and the companion against two enemies.
bool firstBattle() {
    Person* person = player();
    NPC* own = person != nullptr ? person->getPlayerNpc() : nullptr;
    NPC* companion = tutorialCompanion(person);
    if (own == nullptr || companion == nullptr) {
        skipped(2, "no player's character or no companion");
        return false;
    }
    own->name = person->name;
    const std::string enemy = LangMgr::getInstance()->getText(kEnemyNameText);
    const q7tutorial::Fighter p{idOf(own->id), idOf(own->typeID), own->name};
    const q7tutorial::Fighter c{idOf(companion->id), idOf(companion->typeID), companion->name};
    return deliver(q7tutorial::firstBattle(p, c, enemy), Route::Battle, nullptr);
}

// Step 4: the first mount of the list, in the list's own order.
bool captureHorse() {
    Person* person = player();
    engine::CCArray* horses = person != nullptr ? person->getHorseList(2) : nullptr;
    HorseOne* horse = horses != nullptr && horses->count() > 0 ? dynamic_cast<HorseOne*>(horses->objectAtIndex(0))
                                                                : nullptr;
    if (horse == nullptr) {
        skipped(4, "no mount");
        return false;
    }
    return deliver(q7tutorial::tutorialCaptureHorseResult(idOf(horse->id), idOf(horse->equiptorid), idOf(horse->typeID)),
                   Route::Character, "getCaptureHorseResultData");
}

// Steps 8 and 9: the companion's evolution level rises to `level`.
bool evolveLevel(int step, const char* level) {
    NPC* companion = tutorialCompanion(player());
    if (companion == nullptr) {
        skipped(step, "no companion");
        return false;
    }
    companion->evolvelevel = level;
    return deliver(q7tutorial::evolveLevelSucceeded(), Route::Character, "getEvolveLevelData");
}

// Step 10, first half: the companion the guide companion transforms into, with its innate
// weapon.  False (nothing handed on) when the tables lack the templates.
bool newTransformedCompanion() {
    PersonManager* people = PersonManager::getInstance();
    std::string target;
    const std::string guideId = guideCompanionTemplate();
    if (Character* guideTemplate = people->createNpc(guideId, 0)) {
        target = guideTemplate->evoluationTargetId;
        guideTemplate->release();
    }
    Character* made = people->createNpc(target, 0);
    if (made == nullptr) {
        CCLog("guide: step 10 makes no companion: template \"%s\" has no transformation", guideId.c_str());
        return false;
    }
    q7tutorial::TransformedCompanion fields{idOf(target), made->name, engine::c_atoi(made->quality.c_str()), "", 0};
    if (MagicWeapon* weapon = ItemManager::getInstance()->createMagicWeapon(made->geniusMagicType)) {
        fields.weaponName = weapon->name;
        fields.weaponTypeId = idOf(weapon->typeID);
        weapon->release();
    }
    made->release();
    return deliver(q7tutorial::transformedCompanion(fields), Route::Character, "getNpcData");
}

// Step 10, second half: the guide companion transforms (the controller removes it).
bool evolveGuideCompanion() {
    const std::string guideId = guideCompanionTemplate();
    NPC* original = firstCompanion(player(), [&guideId](const NPC& npc) { return npc.typeID == guideId; });
    if (original == nullptr) {
        skipped(10, "no guide companion to transform");
        return false;
    }
    return deliver(q7tutorial::evolve(idOf(original->id)), Route::Character, "getEvolveData");
}

}  // namespace

GuideReplyOutcome runGuideReply(int step) {
    GuideReplyOutcome outcome;
    switch (step) {
        case 0: outcome.replied = completeTempleTask(1500, 200, 50, 30006); break;
        case 1: outcome.replied = completeTempleTask(1600, 100, 51, 30067); break;
        case 2: outcome.replied = firstBattle(); break;
        case 4: outcome.replied = captureHorse(); break;
        case 8: outcome.replied = evolveLevel(8, "1"); break;
        case 9: outcome.replied = evolveLevel(9, "2"); break;
        case 10: {
            const bool made = newTransformedCompanion();
            const bool evolved = evolveGuideCompanion();
            outcome.replied = made || evolved;
            outcome.transformPortrait = true;
            break;
        }
        case 12: outcome.replied = deliver(q7tutorial::stageRecords(), Route::Character, "getLevelRecordsData"); break;
        default: break;
    }
    return outcome;
}

}  // namespace guide
