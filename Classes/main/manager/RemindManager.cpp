/*
 * Answers whether the main screen has something to point out, by walking the current player's
 * companions, belongings and mails. Three of the line-up checks hand a test to one shared walk,
 * which stops at the first companion that passes; the fourth compares counts instead. The combined
 * check runs them in turn and stops at the first hit, so a later check is reached only when the
 * earlier ones found nothing.
 */
#include "Classes/main/manager/RemindManager.h"

#include <array>
#include <cstdlib>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {

// A companion wearing this many pieces (or weapons) has no slot left to fill.
constexpr unsigned kFullSlots = 3;

Person* player() {
    return PersonManager::getInstance()->getPerson();
}

// Belongings carry their wearer's id as text; an id that parses to 0 means that nobody wears the
// piece.
bool isFree(const std::string& ownerId) {
    return engine::c_atoi(ownerId.c_str()) == 0;
}

int positionOf(const NPC* npc) {
    return engine::c_atoi(npc->position.c_str());
}

// An entry of another class comes back as null, so callers test the result before use. The index
// has to be below the list's count, which the loops here ensure through countOf.
template <class T>
T* at(engine::CCArray* list, unsigned i) {
    return dynamic_cast<T*>(list->objectAtIndex(i));
}

// A null list counts as empty, which lets the loops below run over a getter's result without a
// null test of their own.
unsigned countOf(engine::CCArray* list) {
    return list != nullptr ? list->count() : 0;
}

// The line-up position of the first companion, in line-up order, for which `qualifies` holds;
// 0 when none does or there is no player.
template <class Check>
int firstQualifying(Check qualifies) {
    Person* person = player();
    // Without a player the list stays null and the loop does not run, so `qualifies` is only
    // called with a valid person.
    engine::CCArray* companions = person != nullptr ? person->getLineup(false, 1) : nullptr;
    for (unsigned n = 0; n < countOf(companions); ++n) {
        const NPC* npc = at<NPC>(companions, n);
        if (npc != nullptr && qualifies(person, npc)) return positionOf(npc);
    }
    return 0;
}

bool hasFreeEquipOfType(Person* person, int type) {
    engine::CCArray* list = person->getEquipList();
    for (unsigned i = 0; i < countOf(list); ++i) {
        const Equipe* equip = at<Equipe>(list, i);
        // Worn pieces are passed over even when the type fits: the reminder speaks only of pieces
        // that can be put on without taking them from another companion.
        if (equip != nullptr && isFree(equip->equiptorid) && engine::c_atoi(equip->type.c_str()) == type) return true;
    }
    return false;
}

}  // namespace

int RemindManager::getLineupRemind() const {
    int found = checkLineupEquips();
    if (found == 0) found = checkLineupMagics();
    if (found == 0) found = checkLineupHorses();
    if (found == 0) found = checkLineupSlots();
    return found;
}

int RemindManager::checkLineupEquips() const {
    return firstQualifying([](Person* person, const NPC* npc) {
        engine::CCArray* worn = person->getNpcEquips(npc->id);
        // Three pieces end the test by count alone, whatever their kinds are.
        if (countOf(worn) >= kFullSlots) return false;
        // Slot kind - 1 stands for each kind. With pieces of type 1 and 3 worn, the array ends as
        // {false, true, false}, and only a free piece of type 2 makes the companion qualify.
        std::array<bool, kFullSlots> missing{true, true, true};  // kinds 1, 2, 3
        for (unsigned i = 0; i < countOf(worn); ++i) {
            const Equipe* equip = at<Equipe>(worn, i);
            // A null entry becomes type 0, which the range test below drops, so the array is never
            // indexed outside 0 to 2.
            const int type = equip != nullptr ? engine::c_atoi(equip->type.c_str()) : 0;
            if (type >= 1 && type <= static_cast<int>(missing.size())) missing[type - 1] = false;
        }
        for (size_t kind = 0; kind < missing.size(); ++kind) {
            if (missing[kind] && hasFreeEquipOfType(person, static_cast<int>(kind) + 1)) return true;
        }
        return false;
    });
}

int RemindManager::checkLineupMagics() const {
    return firstQualifying([](Person* person, const NPC* npc) {
        engine::CCArray* worn = person->getNpcMagicListAll(npc->id);
        if (countOf(worn) >= kFullSlots) return false;
        engine::CCArray* magics = person->getMagicList();
        for (unsigned i = 0; i < countOf(magics); ++i) {
            const MagicWeapon* magic = at<MagicWeapon>(magics, i);
            if (magic == nullptr || !isFree(magic->equiptorid)) continue;
            if (magic->typeID == "20001" || magic->typeID == "20002") continue;
            CCLog("magic weapon name==%s", magic->name.c_str());
            bool wornAlready = false;
            // Weapons are compared by typeID, not by their own id: a second copy of a template
            // already worn is no reason for a reminder. The loop ends at the first match.
            for (unsigned w = 0; w < countOf(worn) && !wornAlready; ++w) {
                const MagicWeapon* held = at<MagicWeapon>(worn, w);
                wornAlready = held != nullptr && held->typeID == magic->typeID;
            }
            if (!wornAlready) return true;
        }
        return false;
    });
}

int RemindManager::checkLineupHorses() const {
    return firstQualifying([](Person* person, const NPC* npc) {
        // A mounted companion is ruled out before the horse list is read, so a free horse counts
        // only for one without a mount.
        if (person->findHorseByOwner(npc->id) != nullptr) return false;
        // Read in place: whether a free horse exists does not depend on the list's order.
        engine::CCArray* horses = person->horseList;
        for (unsigned i = 0; i < countOf(horses); ++i) {
            const HorseOne* horse = at<HorseOne>(horses, i);
            if (horse != nullptr && isFree(horse->equiptorid)) return true;
        }
        return false;
    });
}

int RemindManager::checkLineupSlots() const {
    Person* person = player();
    if (person == nullptr) return 0;
    const int open = GameHelper::getOpenPositionCount(engine::c_atoi(person->level.c_str()));
    const int placed = static_cast<int>(countOf(person->getLineup(false, 1)));
    // Both conditions must hold: an open position and somebody to fill it. With 5 positions open,
    // 3 companions placed and a fourth whose position is 0, the result is 3; with 5 placed it is 0
    // without looking at the companions.
    if (placed >= open) return 0;
    engine::CCArray* companions = person->getNpcList();
    for (unsigned i = 0; i < countOf(companions); ++i) {
        const NPC* npc = at<NPC>(companions, i);
        // A position of 0 or below marks a companion outside the line-up.
        if (npc != nullptr && positionOf(npc) <= 0) return placed;
    }
    return 0;
}

int RemindManager::getMailRemindCount() const {
    Person* person = player();
    engine::CCArray* mails = person != nullptr ? person->getMailList() : nullptr;
    int count = 0;
    for (unsigned i = 0; i < countOf(mails); ++i) {
        const MailInfo* mail = at<MailInfo>(mails, i);
        // The two reasons are joined in one test, so an unread mail with an attachment adds one,
        // not two.
        if (mail != nullptr && (mail->status == "0" || mail->hasattachment)) ++count;
    }
    return count;
}
