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

}  // namespace q7tutorial
