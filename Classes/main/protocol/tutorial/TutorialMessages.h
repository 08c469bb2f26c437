#pragma once
// The replies that the guided first steps build for themselves instead of asking the server.
// Each builder fills a complete message exactly as the guide scripts it; the guide serialises
// it with q7proto::serialize and hands the bytes to the ordinary handler.  The ids that depend
// on the player's own data are arguments.
#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace q7tutorial {

// One fighter of the player's side in the scripted first battle.
struct Fighter {
    int64_t id;
    int64_t typeId;
    std::string name;
};

// The scripted first battle: won, battle type 4, skip type 1; the player's character and the
// guide's companion against two enemies named `enemyName`; one round of six turns, each with
// one hit as its consequence.  Every field is set but `otheraward` and `liudaolevelstar`.
Q7::Protocol::BattleResult firstBattle(const Fighter& player, const Fighter& companion,
                                       const std::string& enemyName);

// The stage records that open the stage panel: both ids 0, no records, no sweep cool-down.
Q7::Protocol::GetLevelRecords stageRecords();

// A successful raise of the companion's evolution level.
Q7::Protocol::EvolveLevel evolveLevelSucceeded();

// The transformation of the companion with instance id `originalActor`; only that id is set.
Q7::Protocol::Evolve evolve(int64_t originalActor);

// What the transformation makes, before the companion it replaces goes: a fresh level-1
// companion of template `typeId` (instance id 10086, second in the line-up, quality `npcClass`)
// with fixed values, wearing its innate weapon (instance id 10087, slot 1) of the given name
// and template.
struct TransformedCompanion {
    int64_t typeId;
    std::string name;
    int32_t npcClass;
    std::string weaponName;
    int64_t weaponTypeId;
};
Q7::Protocol::NewNpc transformedCompanion(const TransformedCompanion& made);


// ---- Temple -----------------------------------------------------------------------------

// The temple guide's task reply: merit and believers 100 each, next task 51, a won battle, one
// magic-weapon award (template 20008) and mount template 60015 offered for capture.
Q7::Protocol::CompleteTempleTask guideTempleTaskReply();

// One of the tutorial's own task replies: merit and believers 100 each, the given next task and
// one equipment award of the given template (the tutorial sends 50/30006 and 51/30067).
Q7::Protocol::CompleteTempleTask tutorialTempleTaskReply(int32_t nextTaskIndex, int64_t equipTypeId);

// A successful capture of the player's first mount, identified by its instance id, the
// companion carrying it and its template id; a fresh level-1 mount otherwise.
Q7::Protocol::CaptureHorseResult tutorialCaptureHorseResult(int64_t horseId, int64_t equiptorId,
                                                            int64_t horseTypeId);

}  // namespace q7tutorial
