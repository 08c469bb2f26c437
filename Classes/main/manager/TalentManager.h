#pragma once
// The talent table ("XTalent.csv", by id) and the core of the companion relations.
//
// A companion's relation slot of demand type 1 names other companions in a demand id list:
// groups separated by the full-width comma "，", inside a group companion template ids
// separated by ":".  A group is met when any one of its ids is in the main line-up or among
// the guardians; the relation needs every group.  «10023:10045，10061» needs (10023 or 10045)
// and 10061.  The operations that read the player's companions are built on this core.
//
// Lookups answer borrowed records or null.
//
// Other names callers use for these members: none.
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/model/RecordFields.h"
#include "Classes/main/model/RecordMixins.h"
#include "engine/base/CCObject.h"

class Character;
class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

// A row of "XTalent.csv" (key "id"); its quality is that of QualityAble.
#define TALENT_FIELDS(X)            \
    X(std::string, id, "")          \
    X(std::string, inbornName, "")  \
    X(std::string, description, "") \
    X(std::string, inbornType, "")  \
    X(std::string, addFighting, "100")

// One relation reported to a screen: the name of the companion owning the slot and the slot's
// relation name.
#define PERFECTMATCHACTIVEDATA_FIELDS(X) X(std::string, name, "") X(std::string, relationName, "")

class Talent : public engine::CCObject, public QualityAble {
public:
    Talent() = default;
    ~Talent() override = default;
    TALENT_FIELDS(RECORD_DECLARE_FIELD)
};

RECORD_ROW_CLASS(PerfectMatchActiveData, PERFECTMATCHACTIVEDATA_FIELDS)

class TalentManager : public Singleton<TalentManager> {
public:
    // Reads "XTalent.csv" once at start-up; a later row with the same id replaces the earlier.
    // A file that cannot be opened leaves the table empty (one log line).
    void loadTalent(ConfigHelper* helper);
    // The talent row of an id, or null (also before loading).
    Talent* getTalentData(const std::string& id);
    // The table itself; null before loading.
    engine::CCDictionary* getTalentDic() { return m_talents; }

    // Cuts `text` into pieces: every byte of `separator` ends a piece, and runs of them or
    // separators at either end make no empty piece.  A new autoreleased array of CCString.
    static engine::CCArray* splitPieces(const std::string& text, const std::string& separator);
    // The ids of one demand group (cut at ":"), logging each with its index from 0.  A new
    // autoreleased array of CCString.
    static engine::CCArray* parseRelationNpcs(const std::string& group);
    // Whether every group of a demand id list is met by an id of the line-up or, failing that,
    // of the guardians.  Logs every group with its index first; stops at the first group not
    // met.  A list without any group is never met.
    static bool demandListMet(const std::string& list, const std::vector<std::string>& lineupIds,
                              const std::vector<std::string>& guardianIds);

    // ---- Relations of the player's companions (TalentRelations.cpp) ----
    // The main line-up is the player's unsorted line-up, the guardians its inhufa companions;
    // with no player both are empty.  Only slots of demand type 1 count.

    // The relations of `npc`'s slots: mode 1 only the active ones, 2 only the inactive ones,
    // any other mode all.  A new autoreleased array of PerfectMatchActiveData; null for null.
    engine::CCArray* getActiveRelations(Character* npc, int mode);
    // One slot's report (a new record holding one reference), or null when the mode filters it.
    PerfectMatchActiveData* checkRelation(const std::string& relationName, const std::string& demandList, int mode,
                                          Character* npc);
    // Whether every group of the demand list is met by the line-up or the guardians.
    bool checkRelationNpcs(const std::string& demandList);
    // Whether a line-up companion's relation names `candidate`.
    bool hasLineupRelation(Character* candidate);
    bool getLineupRelations(Character* candidate) { return hasLineupRelation(candidate); }
    // Appends one record per line-up relation that names `candidate`; returns `target`.
    engine::CCArray* getPerfectMatchData(engine::CCArray* target, Character* candidate);

    // Tests only: the table released (absent again), as the first call of a process gives it.
    // Rows handed out before are released with it.
    void resetForTesting();

protected:
    friend class Singleton<TalentManager>;
    TalentManager() = default;

private:
    engine::CCDictionary* m_talents = nullptr;
};
