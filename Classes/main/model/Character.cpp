/*
 * Turns a companion's numbered text columns into five lists of CCString and answers lookups in
 * them by grade or slot. The columns must be filled before the build methods run, and each build
 * method should run once per record, because they append without clearing. Lookups return borrowed
 * entries, or one shared empty text when nothing fits.
 */
#include "Classes/main/model/Character.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

namespace {

engine::CCArray* newCharacterList() {
    engine::CCArray* list = new engine::CCArray();
    list->init();
    return list;
}

void appendText(engine::CCArray* list, const std::string& text) {
    engine::CCString* entry = new engine::CCString(text);
    list->addObject(entry);
    // The list holds its own reference, so dropping the one from new leaves the list as the owner.
    entry->release();
}

// The answer of a lookup that finds nothing: one empty text for the whole run.
engine::CCString* emptyText() {
    // Never released, so the borrowed pointer stays valid; callers share it and must not change
    // its text.
    static engine::CCString* empty = new engine::CCString("");
    return empty;
}

engine::CCString* textAt(engine::CCArray* list, int index) {
    if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->count()) return emptyText();
    return static_cast<engine::CCString*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

int clampGrade(int index) {
    return index < 0 ? 0 : (index > 6 ? 6 : index);
}

int clampToList(engine::CCArray* list, int index) {
    // The index must not be negative: the cast would make it huge and select the last entry. With
    // 3 entries, 5 becomes 2; an empty list leaves the index alone and textAt answers the empty
    // text.
    if (list != nullptr && list->count() > 0 && static_cast<unsigned>(index) >= list->count()) {
        return static_cast<int>(list->count()) - 1;
    }
    return index;
}

}  // namespace

Character::Character()
    : arcaneTalentList(newCharacterList()),
      gradeNeedList(newCharacterList()),
      karmaTypeList(newCharacterList()),
      karmaIdList(newCharacterList()),
      relationNameList(newCharacterList()) {}

Character::~Character() {
    arcaneTalentList->release();
    gradeNeedList->release();
    karmaTypeList->release();
    karmaIdList->release();
    relationNameList->release();
}

void Character::addArcaneTalent(const std::string& id) {
    appendText(arcaneTalentList, id);
}

void Character::addGradeNeed(const std::string& need) {
    appendText(gradeNeedList, need);
}

void Character::buildArcaneTalentList() {
    for (const std::string* id : {&arcaneTalentId1, &arcaneTalentId2, &arcaneTalentId3, &arcaneTalentId4,
                                  &arcaneTalentId5, &arcaneTalentId6, &arcaneTalentId7}) {
        // Ids below 1 are skipped and later ones move up: "12", "0", "15" put "15" at index 1, the
        // answer for grade 2.
        if (engine::c_atoi(id->c_str()) >= 1) addArcaneTalent(*id);
    }
}

void Character::buildGradeNeedList() {
    for (const std::string* need : {&gradeNeedStr1, &gradeNeedStr2, &gradeNeedStr3, &gradeNeedStr4, &gradeNeedStr5,
                                    &gradeNeedStr6, &gradeNeedStr7}) {
        // Blank needs are kept, so an entry's index stays its column number minus one.
        addGradeNeed(*need);
    }
}

// Entry i of all three lists belongs to relation slot i + 1, so blanks are kept; skipping one
// would break the pairing.
void Character::buildRelationLists() {
    for (const std::string* type : {&karma1DemandTypeInt, &karma2DemandTypeInt, &karma3DemandTypeInt,
                                    &karma4DemandTypeInt, &karma5DemandTypeInt, &karma6DemandTypeInt}) {
        appendText(karmaTypeList, *type);
    }
    for (const std::string* ids :
         {&karma1DemandId, &karma2DemandId, &karma3DemandId, &karma4DemandId, &karma5DemandId, &karma6DemandId}) {
        appendText(karmaIdList, *ids);
    }
    for (const std::string* name :
         {&relationName1, &relationName2, &relationName3, &relationName4, &relationName5, &relationName6}) {
        appendText(relationNameList, *name);
    }
}

engine::CCString* Character::getArcaneTalentByGrade(const std::string& grade) const {
    // Grade 1 is the first entry; a short list answers its last entry.
    const int64_t wanted = engine::saturatingSub(engine::c_atol(grade.c_str()), int64_t{1});
    // The range is checked in 64 bits before narrowing: grade "4294967297" gives 4294967296, which
    // a plain cast could turn into 0, but here it gives 6.
    const int index = wanted > 6 ? 6 : clampGrade(static_cast<int>(wanted < 0 ? 0 : wanted));
    return textAt(arcaneTalentList, clampToList(arcaneTalentList, index));
}

engine::CCString* Character::getGradeNeedByGrade(const std::string& grade) const {
    const int index = clampGrade(engine::c_atoi(grade.c_str()));
    return textAt(gradeNeedList, clampToList(gradeNeedList, index));
}

// Not clamped, unlike the grade lookups: -1 or 6 gives the empty text, not a neighbouring name.
engine::CCString* Character::getRelationName(int index) const {
    return textAt(relationNameList, index);
}

// Since the copy is the same object, a change made through one list shows in the other.
engine::CCObject* NPC::copyWithZone(engine::CCZone*) {
    retain();
    return this;
}
