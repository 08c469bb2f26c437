/*
 * Loads the talent rows into a dictionary keyed by id and decides, from plain id lists, whether a
 * relation's demand is met. loadTalent has to run before getTalentData can find a row; m_talents
 * is the only state. The demand check keeps none: demandListMet cuts the list into groups with
 * splitPieces, has parseRelationNpcs cut each group into ids, and looks for those in the two lists
 * its caller gathered.
 */
#include "Classes/main/manager/TalentManager.h"

#include <algorithm>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigTable.h"
#include "Classes/main/manager/TableSupport.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"

#define READ_FIELD(field) reader->CSVRead(#field, record->field);

namespace {

// The full-width comma between the groups of a demand id list.
const char kGroupSeparator[] = "，";

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void TalentManager::resetForTesting() {
    // The release comes first, because the assignment below overwrites the pointer and the table
    // could no longer be released.
    CC_SAFE_RELEASE_NULL(m_talents);
    // Every other member back to what the constructor gives, the tables it makes included.
    *this = TalentManager();
}

void TalentManager::loadTalent(ConfigHelper* helper) {
    engine::CCDictionary* table = tables::ensureDictionary(m_talents);
    CSVFile* reader = openConfigTable(helper, "XTalent.csv");
    if (reader == nullptr) return;
    while (reader->NextRow()) {
        Talent* record = new Talent();
        READ_FIELD(id)
        READ_FIELD(inbornName)
        READ_FIELD(description)
        READ_FIELD(inbornType)
        READ_FIELD(quality)
        READ_FIELD(addFighting)
        tables::storeRow(table, record, record->id);
    }
    reader->Close();
}

Talent* TalentManager::getTalentData(const std::string& id) {
    return m_talents == nullptr ? nullptr : dynamic_cast<Talent*>(m_talents->objectForKey(id));
}

engine::CCArray* TalentManager::splitPieces(const std::string& text, const std::string& separator) {
    engine::CCArray* pieces = engine::CCArray::create();
    size_t start = 0;
    // Runs one step past the last byte, so the end of the text closes the final piece too: for
    // "10023:10045" cut at ":", i = 5 yields "10023" and i = 11 yields "10045".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && separator.find(text[i]) == std::string::npos) continue;
        // Two separator bytes in a row leave i == start and add nothing, which lets a separator of
        // several bytes, each cutting on its own, act as one.
        if (i > start) tables::appendText(pieces, text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

engine::CCArray* TalentManager::parseRelationNpcs(const std::string& group) {
    engine::CCArray* ids = splitPieces(group, ":");
    for (unsigned int i = 0; i < ids->count(); ++i) {
        CCLog("1111第%d个激活天赋需要的NPC==%s", static_cast<int>(i),
              static_cast<engine::CCString*>(ids->objectAtIndex(i))->getCString());
    }
    return ids;
}

bool TalentManager::demandListMet(const std::string& list, const std::vector<std::string>& lineupIds,
                                  const std::vector<std::string>& guardianIds) {
    engine::CCArray* groups = splitPieces(list, kGroupSeparator);
    for (unsigned int i = 0; i < groups->count(); ++i) {
        CCLog("0000第%d个激活天赋需要的NPC==%s", static_cast<int>(i),
              static_cast<engine::CCString*>(groups->objectAtIndex(i))->getCString());
    }
    bool met = false;
    for (unsigned int i = 0; i < groups->count(); ++i) {
        engine::CCArray* ids =
            parseRelationNpcs(static_cast<engine::CCString*>(groups->objectAtIndex(i))->getCString());
        bool groupMet = false;
        for (unsigned int j = 0; j < ids->count() && !groupMet; ++j) {
            const std::string id = static_cast<engine::CCString*>(ids->objectAtIndex(j))->getCString();
            groupMet = contains(lineupIds, id) || contains(guardianIds, id);
        }
        // A group made only of ":" has no ids and fails here as well. With "10023:10045，10061", a
        // line-up of 10045 and no guardians, group 0 passes on its second id and group 1 ends the
        // check with false.
        if (!groupMet) return false;
        met = true;
    }
    return met;
}
