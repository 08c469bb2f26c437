#include "tools/account-server/GameReplies.h"

#include "tools/account-server/AdventureReplies.h"
#include "tools/account-server/ArenaReplies.h"
#include "tools/account-server/CompanionReplies.h"
#include "tools/account-server/EventReplies.h"
#include "tools/account-server/LineupReplies.h"
#include "tools/account-server/LiudaoReplies.h"
#include "tools/account-server/ShopReplies.h"
#include "tools/account-server/SocialReplies.h"
#include "tools/account-server/StageReplies.h"
#include "tools/account-server/TempleReplies.h"
#include "tools/account-server/TopupReplies.h"
#include "tools/account-server/TrialsHubReplies.h"

namespace accountloop {

bool addGameReplies(GameScript& script, battlesim::Lie lie, GameRepliesLog log) {
    bool all = true;
    // The event hub's.
    all = addEventReplies(script) && all;
    // The stage screen's commands, answered from the bundle's stage tables; an attack's battle
    // is resolved from its fighters' tables (or told as the lie asked for).
    StageCatalogue stages = StageCatalogue::fromTables();
    stages.lie = lie;
    all = addStageReplies(script, stages, log) && all;
    // The mail box, friends and chat of the characters, and the social commands.
    all = addSocialReplies(script) && all;
    // The shop's, recruiting's and bag's commands, and the recruiting state after the login.
    all = addShopReplies(script) && all;
    // The gift codes and the top-up screen's goods and first award (no payment is taken).
    all = addTopupReplies(script) && all;
    // The line-up arrangement's two commands, on the characters' companions.
    all = addLineupReplies(script, log) && all;
    // The adventure holder's pages and the fate collection, from their sample player.
    all = addAdventureReplies(script) && all;
    // The arena screen's list and point exchange (the line-up view is logged only).
    all = addArenaReplies(script) && all;
    // The trials hub's duel-hall worship and alchemy status.
    all = addTrialsHubReplies(script) && all;
    // The level run: its state, buffs, attacks, next layer and ranking.
    all = addLiudaoReplies(script) && all;
    // The arena's attack, with the battle resolved from the same tables.
    all = addArenaAttackReplies(script, stages.fighters, lie, log) && all;
    // The temple's task, ghosts, ranking and guardians.
    all = addTempleReplies(script, log) && all;
    // The companion screens' advancement and salvation, from the bundle's companion table.
    all = addCompanionReplies(script, CompanionCatalogue::fromTables(), log) && all;
    return all;
}

}  // namespace accountloop
