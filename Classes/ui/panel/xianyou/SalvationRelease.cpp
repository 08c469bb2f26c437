/*
 * Turns a list of companions and soul stones into the text of one release command and sends it,
 * and finds souls in the player's spirit list. sendRelease relies on entriesText for validation,
 * with an empty text as the sign of refusal. The soul lookups return pointers that are not
 * retained here, so callers should keep an id rather than the pointer.
 */
#include "Classes/ui/panel/xianyou/SalvationRelease.h"

#include <set>
#include <utility>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"

namespace salvation {

namespace {

// A leading minus is refused here, before the command builder is asked about the rest.
bool isDecimalId(const std::string& id) {
    // The kit's command builder holds the one rule of what an id is.
    return !id.empty() && id[0] != '-' && screenkit::Command("ReleaseSoul").id(id).ok();
}

}  // namespace

// One bad entry voids the whole text, so a release is never sent in part. Soul 7001 with 3 stones
// and companion 7002 give "7001:1:3,7002:0:1".
std::string entriesText(const std::vector<Entry>& entries) {
    std::string text;
    std::set<std::pair<int, std::string>> listed;
    for (const Entry& entry : entries) {
        if (!isDecimalId(entry.id) || (entry.kind != kCompanion && entry.kind != kSoul) || entry.count < 1) return "";
        // Two records of one instance (a server that repeats itself) release it once.
        if (!listed.insert({entry.kind, entry.id}).second) continue;
        if (!text.empty()) text += ",";
        text += entry.id + ":" + std::to_string(entry.kind) + ":" + std::to_string(entry.count);
    }
    return text;
}

bool sendRelease(const std::vector<Entry>& entries) {
    const std::string text = entriesText(entries);
    if (text.empty()) {
        CCLog("ReleaseSoul not sent: %zu entries, one of them refused or none", entries.size());
        return false;
    }
    return screenkit::Command("ReleaseSoul").raw(text.c_str()).send();
}

SoulNPC* soulById(const std::string& id) {
    Person* person = PersonManager::getInstance()->getPerson();
    engine::CCArray* list = person != nullptr ? person->getSpiritList() : nullptr;
    if (list == nullptr || id.empty()) return nullptr;
    for (unsigned i = 0; i < list->count(); ++i) {
        auto* soul = dynamic_cast<SoulNPC*>(list->objectAtIndex(i));
        if (soul != nullptr && soul->id == id) return soul;
    }
    return nullptr;
}

SoulNPC* soulByTemplate(const std::string& typeId) {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr && person->getSpiritList() != nullptr ? person->findSpiritByTemplateId(typeId) : nullptr;
}

}  // namespace salvation
