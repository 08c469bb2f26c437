#pragma once
// The arena: the point reward table "XRewareIntegral.csv" and the rank reward table
// "XRewardRank.csv" (lists in file order, duplicates kept), the player's arena standing as the
// server last reported it with the arena list, and the viewed team, another player's
// companions, equipment, magic weapons and horses, with the lookups that tell what a viewed
// companion wears or rides.  Owner and id keys are compared as whole texts.
//
// Other names callers use for these members:
//   getViewNpcEquips -> getViewNpcEquip;  getViewNpcMagicBySlot -> findViewMagicByTemplate
//   viewExp, viewNextLevelExp -> exp, nextlevelexp;  myRank -> myrank;  buyTimes -> buytimes
//   leftTimes -> lefttimes;  arenaPoints -> arenapoints;  awardActivated -> arenaawardactivated
//   awardTookStatus -> arenaawardtookstatus;  yesterdayRank -> yesterdayarenarank
#include <cstdint>
#include <string>

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/RecordFields.h"

class ConfigHelper;
namespace engine {
class CCArray;
}

// The columns of an "XRewareIntegral.csv" row.  Its own id (the row's id) hides the player id
// of the Arena base, which stays empty.
#define ARENAPOINTAWARD_FIELDS(X)                  \
    X(std::string, id, "")                         \
    X(std::string, points, "")                     \
    X(std::string, configText, "")

class ArenaPointAward : public Arena {
public:
    ArenaPointAward() = default;
    ~ArenaPointAward() override = default;

    ARENAPOINTAWARD_FIELDS(RECORD_DECLARE_FIELD)
};

class ArenaManager {
public:
    // Created on the first call with every member empty, zero or absent; never freed.
    static ArenaManager* getInstance();

    // Loaders, called once at start-up, points first.  Each appends every row of its file to
    // its list, so a second load adds the rows again.  A file that cannot be opened leaves the
    // list empty (one log line).
    void loadRewardIntegral(ConfigHelper* helper);
    void loadRewardRank(ConfigHelper* helper);
    engine::CCArray* getIntegralRewards() { return integralRewards; }
    engine::CCArray* getRankRewards() { return rankRewards; }

    // The lists below are created by their first add; until then getters answer null, clears
    // skip them and lookups find nothing.  Null entries are not added.
    void addArenaData(ArenaData* entry);
    engine::CCArray* getArenaList() { return arenaList; }
    void clearArenaList();
    // The index of the last entry marked isMe: -1 without a list, -2 when no entry is marked.
    int getMyArenaIndex();

    void addViewNpc(NPC* npc);
    void clearViewNpcs();
    engine::CCArray* getViewNpcs() { return viewNpcs; }
    void addViewEquip(Equipe* equip);
    void clearViewEquips();
    void addViewMagic(MagicWeapon* magic);
    void clearViewMagics();
    void addViewHorse(HorseOne* horse);
    void clearViewHorses();

    // The first viewed equipment piece worn by `owner` whose type (read as atoi does) is
    // `type`; type 0 takes any type.
    Equipe* getViewNpcEquip(int type, const std::string& owner);
    Equipe* getViewNpcEquips(int type, const std::string& owner) { return getViewNpcEquip(type, owner); }
    // The first viewed magic weapon worn by `owner` in `part`.
    MagicWeapon* findViewMagicByOwner(const std::string& part, const std::string& owner);
    MagicWeapon* findViewMagicById(const std::string& id);
    // The first viewed magic weapon of the template worn by `owner` in a part other than
    // `excludedPart`; "-1" excludes no part.
    MagicWeapon* findViewMagicByTemplate(const std::string& templateId, const std::string& owner,
                                         const std::string& excludedPart);
    MagicWeapon* getViewNpcMagicBySlot(const std::string& templateId, const std::string& owner,
                                       const std::string& excludedPart) {
        return findViewMagicByTemplate(templateId, owner, excludedPart);
    }
    HorseOne* findViewHorseByOwner(const std::string& owner);

    // Tests only: every list released (absent again) and every figure empty or zero, as the
    // first call of a process gives it.  Entries handed out before are released with their
    // lists.
    void resetForTesting();

    // The player's arena figures, as decimal texts and bit sets.
    std::string myrank;
    std::string buytimes;
    std::string lefttimes;
    std::string arenapoints;
    int32_t arenaawardactivated = 0;
    int32_t arenaawardtookstatus = 0;
    int32_t yesterdayarenarank = 0;
    // The experience figures of the player whose team is viewed.
    std::string exp;
    std::string nextlevelexp;

    engine::CCArray* arenaList = nullptr;
    engine::CCArray* viewNpcs = nullptr;
    engine::CCArray* viewEquips = nullptr;
    engine::CCArray* viewMagics = nullptr;
    engine::CCArray* viewHorses = nullptr;
    engine::CCArray* integralRewards = nullptr;
    engine::CCArray* rankRewards = nullptr;

private:
    ArenaManager() = default;
};
