#pragma once
// The scripted game server's answers to the companion screens' commands, kept in the
// character for the run, and what it knows of the companion templates:
//
//   "upgradeActorRank ID FLAG" -> "DataUpdateNpcList" (the companion one grade up) and
//                                 "DataUpgradeActorRank" (issuccess true) when companion ID is
//                                 the character's, below its top grade (min(quality + 2, 7)) and
//                                 the materials of its next grade are held ("false": every
//                                 entry an item held in full, which the advancement takes;
//                                 "true": what is held is taken and the rest is bought at the
//                                 item table's prices, ingots else coins);
//                                 otherwise "DataUpgradeActorRank" with issuccess false;
//   "ReleaseSoul ENTRIES"      -> "DataDeleteNpc" for the companions released, "DataGetSpirit"
//                                 for each soul's new count, then "DataReleaseSoul" with the
//                                 merit the entries give (a companion its template's
//                                 "cardMeritNum", a soul stone "spiritMeritNum" each); ENTRIES
//                                 are "ID:KIND:COUNT" joined by "," (KIND 0 a companion, count 1;
//                                 1 soul stones), each the character's own and each id once.
//
// A command naming what the character does not own, or malformed, is logged and answered with
// nothing.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/account-server/GameScript.h"

namespace accountloop {

// The companion templates' figures the answers use ("config/XNpc.csv").
struct CompanionTemplate {
    int quality = 0;
    int cardMerit = 0;
    int spiritMerit = 0;
    std::string gradeNeeds[7];  // "gradeNeedStr1" … "gradeNeedStr7"
};
struct CompanionCatalogue {
    std::map<int64_t, CompanionTemplate> templates;
    // Read from the bundle's companion table; empty (logged) when it cannot be read.
    static const CompanionCatalogue& fromTables();
    const CompanionTemplate* find(int64_t templateId) const;
};

using CompanionLog = std::function<void(const std::string& line)>;

std::vector<GameReply> upgradeActorRankReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                               const CompanionCatalogue& catalogue, const CompanionLog& log);
std::vector<GameReply> releaseSoulReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                          const CompanionCatalogue& catalogue, const CompanionLog& log);

// Adds both to `script`; `log` (may be empty) gets the refusals (the answers show in the
// script's own frame lines).
bool addCompanionReplies(GameScript& script, const CompanionCatalogue& catalogue, CompanionLog log = CompanionLog());

}  // namespace accountloop
