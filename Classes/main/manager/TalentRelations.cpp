// The companion relations evaluated against the player's line-up and guardians.
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {

// Has to stay the same text as kGroupSeparator in TalentManager.cpp: namesCompanion cuts with this
// one and demandListMet with that one, and both read the same demand lists.
const char kGroups[] = "，";

// Turns a missing list, an index past the end and an entry that is not a string into empty text,
// so a slot with a type but no demand list reads as an empty demand, which demandListMet never
// counts as met.
std::string textAt(engine::CCArray* list, unsigned index) {
    if (!list || index >= list->count()) return std::string();
    auto* text = dynamic_cast<engine::CCString*>(list->objectAtIndex(index));
    return text ? std::string(text->getCString()) : std::string();
}

std::vector<std::string> typeIdsOf(engine::CCArray* list) {
    std::vector<std::string> ids;
    for (unsigned i = 0; list && i < list->count(); ++i) {
        if (auto* member = dynamic_cast<Info*>(list->objectAtIndex(i))) ids.push_back(member->typeID);
    }
    return ids;
}

Person* player() { return PersonManager::getInstance()->getPerson(); }

engine::CCArray* mainLineup() {
    Person* person = player();
    return person ? person->getLineup(false, 0) : nullptr;
}

bool isRelationSlot(Character* npc, unsigned slot) { return engine::c_atoi(textAt(npc->getKarmaTypeList(), slot).c_str()) == 1; }

// Whether the demand list of a slot names `typeId` (no log lines).
bool namesCompanion(const std::string& demandList, const std::string& typeId) {
    // One matching id in any group is enough here, while demandListMet needs every group:
    // "10023:10045，10061" names 10061 even when neither 10023 nor 10045 is present. Ids are
    // compared whole, so 1006 does not match.
    engine::CCArray* groups = TalentManager::splitPieces(demandList, kGroups);
    for (unsigned g = 0; g < groups->count(); ++g) {
        engine::CCArray* ids = TalentManager::splitPieces(textAt(groups, g), ":");
        for (unsigned k = 0; k < ids->count(); ++k) {
            if (textAt(ids, k) == typeId) return true;
        }
    }
    return false;
}

// Calls visit(companion, slot) for every demand type 1 slot of the main line-up that names
// `candidate`, in position order; stops when visit answers false.
template <typename Visit>
void forLineupSlotsNaming(Character* candidate, Visit visit) {
    engine::CCArray* lineup = mainLineup();
    if (!candidate || !lineup) return;
    for (unsigned i = 0; i < lineup->count(); ++i) {
        auto* member = dynamic_cast<Character*>(lineup->objectAtIndex(i));
        if (!member) continue;
        engine::CCArray* types = member->getKarmaTypeList();
        for (unsigned slot = 0; types && slot < types->count(); ++slot) {
            if (!isRelationSlot(member, slot)) continue;
            // The order of the && matters: visit runs only for a slot that names the candidate,
            // and its false answer leaves both loops through the return.
            if (namesCompanion(textAt(member->getKarmaIdList(), slot), candidate->typeID) && !visit(member, slot)) {
                return;
            }
        }
    }
}

}  // namespace

engine::CCArray* TalentManager::getActiveRelations(Character* npc, int mode) {
    if (!npc) return nullptr;
    engine::CCArray* result = engine::CCArray::create();
    engine::CCArray* types = npc->getKarmaTypeList();
    for (unsigned i = 0; types && i < types->count(); ++i) {
        const std::string type = textAt(types, i);
        CCLog("name==%s,i==%d,type==%s", npc->name.c_str(), static_cast<int>(i), type.c_str());
        if (engine::c_atoi(type.c_str()) != 1) continue;
        engine::CCString* relationName = npc->getRelationName(static_cast<int>(i));
        const std::string name = relationName ? relationName->getCString() : "";
        CCLog("relationName==%s", name.c_str());
        // checkRelation hands over a new record with one reference; the array takes its own, so
        // the release leaves the array as sole owner. Null means the mode filtered the slot out.
        if (PerfectMatchActiveData* entry = checkRelation(name, textAt(npc->getKarmaIdList(), i), mode, npc)) {
            result->addObject(entry);
            entry->release();
        }
    }
    return result;
}

PerfectMatchActiveData* TalentManager::checkRelation(const std::string& relationName, const std::string& demandList,
                                                     int mode, Character* npc) {
    // The record does not say whether the relation is active; only the mode tells the caller. An
    // active relation passes with mode 1 or 0 and gives null with mode 2.
    const bool active = checkRelationNpcs(demandList);
    if ((mode == 1 && !active) || (mode == 2 && active)) return nullptr;
    auto* entry = new PerfectMatchActiveData();
    entry->relationName = relationName;
    entry->name = npc ? npc->name : std::string();
    return entry;
}

bool TalentManager::checkRelationNpcs(const std::string& demandList) {
    Person* person = player();
    // Both id lists are rebuilt on each call, so the answer follows the current line-up, at the
    // cost of one rebuild per type 1 slot in getActiveRelations.
    const std::vector<std::string> lineup = typeIdsOf(mainLineup());
    std::vector<std::string> guardians;
    if (person) guardians = typeIdsOf(person->getInhufaNpcs());
    return demandListMet(demandList, lineup, guardians);
}

bool TalentManager::hasLineupRelation(Character* candidate) {
    bool found = false;
    forLineupSlotsNaming(candidate, [&](Character*, unsigned) {
        found = true;
        // One hit settles the answer, so false ends the walk.
        return false;
    });
    return found;
}

engine::CCArray* TalentManager::getPerfectMatchData(engine::CCArray* target, Character* candidate) {
    if (!target) return target;
    // Only the naming counts, not whether the relation is active. A companion with two slots
    // naming the candidate adds two records, and records already in the target stay.
    forLineupSlotsNaming(candidate, [&](Character* member, unsigned slot) {
        auto* entry = new PerfectMatchActiveData();
        entry->name = member->name;
        engine::CCString* relationName = member->getRelationName(static_cast<int>(slot));
        entry->relationName = relationName ? relationName->getCString() : "";
        target->addObject(entry);
        entry->release();
        return true;
    });
    return target;
}
