/*
 * Answers the stage commands in two steps: a handler first turns the argument into a known id and
 * looks for a reason to refuse, and only then calls a builder that changes the character and fills
 * the reply from the changed state. The builders charge stamina and count attacks without checking
 * that they may, so the checks must run first. What the commands share lies in the character: its
 * stage records, stamina, sweep cool-down and the scenes already awarded. The catalogue is read
 * once from the tables and decides which ids exist, which scene a stage belongs to and what a
 * battle costs and brings.
 */
#include "tools/account-server/StageReplies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "Classes/framework/utils/CSVFile.h"
#include "engine/support/CCLog.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// Stages above this id are left out of ordinaryStagesOf only; sceneOf still finds them, so they
// can be attacked and swept.
constexpr int64_t kLastOrdinaryStage = 50900;
// Ceiling of the kept count, not a limit on attacking: a stage whose row sets no daily limit can
// be attacked further while its count stays at 99.
constexpr int kMaxAttacksToday = 99;

// A whole decimal number of at most 18 digits, or -1.
int64_t decimalId(const std::string& text) {
    // Eighteen digits always fit an int64_t, so atoll cannot overflow below. Signs, blanks and the
    // empty string give -1, while leading zeros pass: "007" is 7.
    if (text.empty() || text.size() > 18) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoll(text.c_str());
}

// Finds the character's record of a stage or appends a new one. The reference points into the
// vector, so it must not be used after another record is appended. An existing record keeps its
// place, which makes the last element the stage most recently added; levelRecordsMessage reports
// that one as current.
GameStage& recordOf(GameCharacter& character, int64_t stage) {
    for (GameStage& held : character.stages) {
        if (held.id == stage) return held;
    }
    GameStage fresh;
    fresh.id = stage;
    character.stages.push_back(fresh);
    return character.stages.back();
}

// Grants each of `grants` into the character, each filling an award of `list` when given.
void grantAll(GameCharacter& character, const std::vector<Grant>& grants,
              google::protobuf::RepeatedPtrField<Award>* list) {
    for (const Grant& each : grants) {
        Award scratch;
        // The entry is added before the grant runs because grant fills it in place. When grant
        // returns false that entry is still the last one, so RemoveLast takes off exactly it, and
        // the remaining grants go on.
        Award* award = list != nullptr ? list->Add() : &scratch;
        if (!grant(PlayerTables::shared(), character, each, award, nullptr) && list != nullptr) list->RemoveLast();
    }
}

// The experience a won battle or a sweep round brings, with the level it may raise.
void earn(GameCharacter& character, int experience, BattleAward* award) {
    // Kept before settle runs, since settle may raise the level and the comparison at the end
    // needs the earlier one.
    const int oldLevel = character.level;
    character.exp += experience;
    settle(PlayerTables::shared(), character);
    award->set_cexp(experience);
    award->set_oldlevel(oldLevel);
    // Set after settle, so the client gets the experience as settle left it rather than the plain
    // sum.
    award->set_newcexp(static_cast<int32_t>(character.exp));
    if (character.level != oldLevel) award->set_levelup(character.level);
}

// The one argument of a stage or scene command, if the catalogue knows it (else logged).
int64_t knownArgument(const std::vector<std::string>& arguments, const char* word, bool scene,
                      const StageCatalogue& catalogue, const StageLog& log) {
    // A wrong number of arguments and a malformed number both become -1. Zero has to fail as well,
    // because sceneOf uses 0 for "no such stage".
    const int64_t id = arguments.size() == 1 ? decimalId(arguments[0]) : -1;
    const bool known = id > 0 && (scene ? catalogue.hasScene(id) : catalogue.sceneOf(id) != 0);
    if (known) return id;
    // The log may be an empty std::function, and calling an empty one throws, hence the test here
    // and in the handlers.
    if (log) log(std::string("game ") + word + " not answered: no such " + (scene ? "scene" : "stage"));
    return -1;
}

int64_t systemNow() { return static_cast<int64_t>(std::time(nullptr)); }

// Why an attack on `stage` cannot start: its row's stamina not held, or the day's attacks used.
std::string attackRefusal(const GameCharacter& character, const FighterTables::Stage* row, int64_t stage) {
    // An empty string means the attack may start. A stage without a row has neither cost nor limit
    // to check, so it is let through, and stageBattle then charges and awards nothing.
    if (row == nullptr) return std::string();
    if (character.stamina < row->staminaCost) return "too little stamina";
    for (const GameStage& held : character.stages) {
        // A daily limit of 0 or less means unlimited attacks. A stage without a record has no
        // attack counted yet and passes the loop.
        if (held.id == stage && row->dailyLimit > 0 && held.today >= row->dailyLimit) return "no attack left today";
    }
    return std::string();
}

}  // namespace

// Reads the scene ids first, because a stage row is kept only when its group is one of them. If
// the scene table cannot be opened the set stays empty and no stage gets in, though the fighters'
// figures are still loaded.
StageCatalogue StageCatalogue::fromTables() {
    StageCatalogue catalogue;
    std::set<int64_t> scenes;
    CSVFile sceneTable;
    if (sceneTable.Open(true, "config/XScene.csv")) {
        while (sceneTable.NextRow()) {
            std::string id;
            if (sceneTable.CSVRead("id", id) && decimalId(id) > 0) scenes.insert(decimalId(id));
        }
    }
    catalogue.fighters = FighterTables::fromTables();
    CSVFile stageTable;
    if (!stageTable.Open(true, "config/XLevel.csv")) {
        CCLog("game stages: no stage table to answer from");
        return catalogue;
    }
    while (stageTable.NextRow()) {
        std::string id;
        std::string group;
        stageTable.CSVRead("id", id);
        stageTable.CSVRead("groupID", group);
        const int64_t stage = decimalId(id);
        const int64_t scene = decimalId(group);
        // A malformed group reads as -1, which the set never holds since only positive ids are
        // inserted, so such a row is dropped together with those of unknown scenes.
        if (stage > 0 && scenes.count(scene) != 0) catalogue.stages.push_back({stage, scene});
    }
    return catalogue;
}

// Returns the scene of the first matching row. Zero can stand for "none" because fromTables stores
// only scenes above 0.
int64_t StageCatalogue::sceneOf(int64_t stage) const {
    for (const Stage& row : stages) {
        if (row.id == stage) return row.scene;
    }
    return 0;
}

// A scene counts as known only through its stages: one listed in the scene table without any stage
// is unknown here, and EatPeach refuses it.
bool StageCatalogue::hasScene(int64_t scene) const {
    return std::any_of(stages.begin(), stages.end(), [scene](const Stage& row) { return row.scene == scene; });
}

std::vector<int64_t> StageCatalogue::ordinaryStagesOf(int64_t scene) const {
    std::vector<int64_t> ids;
    for (const Stage& row : stages) {
        if (row.scene == scene && row.id <= kLastOrdinaryStage) ids.push_back(row.id);
    }
    return ids;
}

std::vector<GameStage> sceneClearedButLast(const StageCatalogue& catalogue, int64_t scene) {
    std::vector<GameStage> records;
    const std::vector<int64_t> ids = catalogue.ordinaryStagesOf(scene);
    for (size_t i = 0; i < ids.size(); ++i) {
        // "Last" follows the order of the stage table, not the size of the ids. Three ordinary
        // stages come out as 3 stars and 0 attacks, the same again, then 0 stars and 1 attack.
        const bool last = i + 1 == ids.size();
        records.push_back({ids[i], last ? 0 : 3, last ? 1 : 0});
    }
    return records;
}

GetLevelRecords levelRecordsMessage(const StageCatalogue& catalogue, const GameCharacter& character, int64_t now) {
    GetLevelRecords message;
    // Without records the current scene is 1 and the current stage 0. Otherwise both come from the
    // last record, with scene 0 if the catalogue lacks that stage.
    message.set_currentsceneid(character.stages.empty() ? 1 : catalogue.sceneOf(character.stages.back().id));
    message.set_currentlevelid(character.stages.empty() ? 0 : character.stages.back().id);
    for (const GameStage& held : character.stages) {
        LevelRecord* record = message.add_recordlist();
        record->set_levelid(held.id);
        record->set_star(held.star);
        record->set_attackcounttoday(held.today);
        const int64_t scene = catalogue.sceneOf(held.id);
        // A stage the catalogue lacks has no scene to look up, so its award flag is left unset.
        if (scene != 0) {
            const bool taken = std::find(character.scenesAwarded.begin(), character.scenesAwarded.end(), scene) !=
                               character.scenesAwarded.end();
            record->set_peacheaten(taken);
        }
    }
    // Sends the seconds left, not a point in time: ready at 1300 and asked at 1100 gives 200,
    // asked at 1300 or later gives 0. The cap below keeps a clock that was set back from showing
    // more than one full cool-down.
    const int64_t left = character.sweepReadyAt > now ? character.sweepReadyAt - now : 0;
    message.set_nextsweeptime(static_cast<int32_t>(std::min<int64_t>(left, kSweepCoolDownSeconds)));
    return message;
}

AttackLevel attackLevelMessage(GameCharacter& character, int64_t stage, int64_t scene, int stars) {
    GameStage& record = recordOf(character, stage);
    // The record keeps the better result while the message reports this battle's own stars: with 3
    // held and 1 earned, the record stays at 3 and the message says 1.
    record.star = std::max(record.star, std::clamp(stars, 0, 3));
    record.today = std::min(record.today + 1, kMaxAttacksToday);
    AttackLevel message;
    message.set_levelid(stage);
    message.set_star(std::clamp(stars, 0, 3));
    message.set_attackcounttoday(record.today);
    message.set_sceneid(scene);
    return message;
}

// Charges the stamina, resolves the battle and pays out a win, but leaves the stage's record
// alone; attackLevelMessage updates that afterwards. Nothing here checks that the stamina
// suffices, so attackRefusal has to be asked first. Without a row the battle is still fought, free
// of charge and without award.
battlesim::Outcome stageBattle(const StageCatalogue& catalogue, GameCharacter& character, int64_t stage) {
    const FighterTables& tables = catalogue.fighters;
    const FighterTables::Stage* row = tables.stageOf(stage);
    if (row != nullptr) pay(character, Purse::Stamina, row->staminaCost);
    battlesim::Outcome outcome =
        battlesim::resolve(characterSide(tables, character), stageSide(tables, stage),
                           battlesim::seedOf(++character.battles, stage), BATTLE_TYPE_STAGE, row != nullptr ? row->name : "");
    BattleResult& record = outcome.record;
    const int stars = battlesim::starsOf(outcome);
    // Worked out without writing the record: 2 stars held and 3 earned give 3, while a loss leaves
    // the held stars as the best.
    int best = stars;
    for (const GameStage& held : character.stages) {
        if (held.id == stage) best = std::max(best, held.star);
    }
    record.set_star(stars);
    record.set_beststar(best);
    record.set_levelid(stage);
    if (outcome.won && row != nullptr) {
        BattleAward* award = record.mutable_award();
        award->set_coin(row->coins);
        // Added as 64-bit numbers so that the sum cannot overflow an int before it is cut to
        // kMaxFigure.
        character.coin = static_cast<int>(std::min<int64_t>(int64_t{character.coin} + row->coins, kMaxFigure));
        earn(character, row->experience, award);
        for (const GameCompanion& companion : character.companions) {
            // Positions 1 to 8 are the line-up; a companion outside them gets no experience entry.
            if (companion.position < 1 || companion.position > 8) continue;
            NpcExpAward* experience = award->add_npcawards();
            experience->set_id(companion.id);
            experience->set_exp(row->experience);
            experience->set_newexp(row->experience);
            experience->set_type(EXP_TYPE_1);
        }
        // The row's clearance award, granted as the battle's other award.
        grantAll(character, parseGrants(row->clearanceAward), record.mutable_otheraward());
    }
    return outcome;
}

// The smallest of the attacks left, the stamina and the VIP cap. With a limit of 10, 7 attacks
// made, 50 stamina and VIP 0 it is min(3, 50, 5) = 3; at VIP 4 with no attack made it is 10.
// Unlike for an attack, a daily limit of 0 leaves no round at all, and a count beyond the limit
// gives 0 rather than a negative number.
int sweepRounds(const GameCharacter& character, const FighterTables::Stage& row, int today) {
    const int64_t left = int64_t{row.dailyLimit} - today;
    const int64_t cap = character.vip < kSweepWideVip ? kSweepRoundsCap : kSweepRoundsWideCap;
    return static_cast<int>(std::max<int64_t>(0, std::min({left, int64_t{character.stamina}, cap})));
}

SweepLevel sweepLevelMessage(const FighterTables::Stage& row, GameCharacter& character, int64_t stage, int64_t now) {
    GameStage& record = recordOf(character, stage);
    // Must be taken before the next lines raise the count and spend the stamina, as both go into
    // it.
    const int rounds = sweepRounds(character, row, record.today);
    record.today = std::min(record.today + rounds, kMaxAttacksToday);
    // A round costs one stamina whatever the row's staminaCost says; that figure applies to
    // attacks only.
    pay(character, Purse::Stamina, rounds);
    character.sweepReadyAt = now + kSweepCoolDownSeconds;
    SweepLevel message;
    message.set_levelid(stage);
    message.set_updatedattackcount(record.today);
    message.set_nextsweeptime(kSweepCoolDownSeconds);
    for (int i = 1; i <= rounds; ++i) {
        SweepLevelResult* round = message.add_resultlist();
        BattleAward* battle = round->mutable_battleaward();
        // The stage details' figures: its coins and experience, and its clearance award, the
        // rare award every kSweepRareRound-th round instead.
        battle->set_coin(row.coins);
        character.coin = static_cast<int>(std::min<int64_t>(int64_t{character.coin} + row.coins, kMaxFigure));
        // In a sweep the experience entry is for the character itself, where a battle lists the
        // companions.
        NpcExpAward* experience = battle->add_npcawards();
        experience->set_id(character.id);
        experience->set_exp(row.experience);
        earn(character, row.experience, battle);
        // Has to follow earn, which adds the round's experience and settles the level.
        experience->set_newexp(static_cast<int32_t>(character.exp));
        experience->set_type(EXP_TYPE_1);
        // Counting from 1, a sweep of seven rounds brings the rare award in rounds 3 and 6. A rare
        // award that parses to no grants falls back to the clearance award, so such a round isn't
        // left empty.
        const std::string& extra = i % kSweepRareRound == 0 && !parseGrants(row.rareAward).empty() ? row.rareAward
                                                                                                    : row.clearanceAward;
        grantAll(character, parseGrants(extra), round->mutable_otherawardlist());
    }
    return message;
}

EatPeach eatPeachMessage(GameCharacter& character, int64_t scene) {
    const bool taken = std::find(character.scenesAwarded.begin(), character.scenesAwarded.end(), scene) !=
                       character.scenesAwarded.end();
    EatPeach message;
    message.set_sceneid(scene);
    // The stamina is sent once before and once after the grants, so the client can show what the
    // award added. For a scene already taken the two are equal and the award list is empty.
    message.set_stamina(character.stamina);
    if (!taken) {
        // Marked before the award is looked up, so a scene without an award row also counts as
        // taken.
        character.scenesAwarded.push_back(scene);
        auto award = PlayerTables::shared().sceneAwards.find(scene);
        if (award != PlayerTables::shared().sceneAwards.end()) grantAll(character, award->second, message.mutable_awardlist());
    }
    message.set_newstamina(character.stamina);
    return message;
}

std::vector<GameReply> levelRecordsReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                           const StageClock& now) {
    return {makeReply("GetLevelRecordsToClient", levelRecordsMessage(catalogue, character, now ? now() : systemNow()))};
}

// Nothing about the character changes until both the id and attackRefusal have passed. The battle
// comes first in the answer, followed by the stage record it led to.
std::vector<GameReply> attackLevelReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                          const std::vector<std::string>& arguments, const StageLog& log) {
    const int64_t stage = knownArgument(arguments, "AttackLevel", false, catalogue, log);
    if (stage < 0) return {};
    const FighterTables::Stage* row = catalogue.fighters.stageOf(stage);
    const std::string refusal = attackRefusal(character, row, stage);
    if (!refusal.empty()) {
        if (log) log("game AttackLevel not answered: " + refusal);
        return {};
    }
    battlesim::Outcome outcome = stageBattle(catalogue, character, stage);
    // Comes after stageBattle has charged and rewarded the character, so it is handed only the
    // record about to be sent.
    battlesim::tell(catalogue.lie, outcome.record);
    const int stars = battlesim::starsOf(outcome);
    GameReply battle = makeReply("BattleResult", outcome.record);
    return {battle, makeReply("DataAttackLevel", attackLevelMessage(character, stage, catalogue.sceneOf(stage), stars))};
}

std::vector<GameReply> sweepLevelReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                         const std::vector<std::string>& arguments, const StageClock& now,
                                         const StageLog& log) {
    const int64_t stage = knownArgument(arguments, "SweepLevel", false, catalogue, log);
    if (stage < 0) return {};
    const FighterTables::Stage* row = catalogue.fighters.stageOf(stage);
    // Read once, so the cool-down test and the new cool-down start from the same second.
    const int64_t at = now ? now() : systemNow();
    const char* refusal = nullptr;
    int today = 0;
    for (const GameStage& held : character.stages) {
        if (held.id == stage) today = held.today;
    }
    // The missing row is tested first because the round count dereferences it. That count comes
    // from the same function the message builder uses, so a sweep that gets past here runs at
    // least one round.
    if (row == nullptr) {
        refusal = "no stage row";
    } else if (character.sweepReadyAt > at) {
        refusal = "cooling down";
    } else if (sweepRounds(character, *row, today) < 1) {
        refusal = "no round left";
    }
    if (refusal != nullptr) {
        if (log) log(std::string("game SweepLevel not answered: ") + refusal);
        return {};
    }
    return {makeReply("SweepLevelRes", sweepLevelMessage(*row, character, stage, at))};
}

std::vector<GameReply> eatPeachReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                       const std::vector<std::string>& arguments, const StageLog& log) {
    const int64_t scene = knownArgument(arguments, "EatPeach", true, catalogue, log);
    if (scene < 0) return {};
    return {makeReply("DataEatPeach", eatPeachMessage(character, scene))};
}

// Each handler captures its own copy of the catalogue, log and clock, so the caller's may go away
// afterwards. Every addReplies call stands left of the "&&", so one refused word does not keep the
// later ones from being installed; it only turns the result false.
bool addStageReplies(GameScript& script, const StageCatalogue& catalogue, StageLog log, StageClock now) {
    bool added = script.addReplies("GetLevelRecords", [catalogue, now](GameCharacter& character,
                                                                       const std::vector<std::string>&) {
        return levelRecordsReplies(catalogue, character, now);
    });
    added = script.addReplies("AttackLevel",
                              [catalogue, log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                  return attackLevelReplies(catalogue, character, arguments, log);
                              }) &&
            added;
    added = script.addReplies("SweepLevel", [catalogue, log, now](GameCharacter& character,
                                                                  const std::vector<std::string>& arguments) {
        return sweepLevelReplies(catalogue, character, arguments, now, log);
    }) && added;
    added = script.addReplies("EatPeach",
                              [catalogue, log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                  return eatPeachReplies(catalogue, character, arguments, log);
                              }) &&
            added;
    return added;
}

}  // namespace accountloop
