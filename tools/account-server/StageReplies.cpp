#include "tools/account-server/StageReplies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "Classes/framework/utils/CSVFile.h"
#include "engine/support/CCLog.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

constexpr int64_t kLastOrdinaryStage = 50900;
constexpr int kMaxAttacksToday = 99;

// A whole decimal number of at most 18 digits, or -1.
int64_t decimalId(const std::string& text) {
    if (text.empty() || text.size() > 18) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoll(text.c_str());
}

GameStage& recordOf(GameCharacter& character, int64_t stage) {
    for (GameStage& held : character.stages) {
        if (held.id == stage) return held;
    }
    GameStage fresh;
    fresh.id = stage;
    character.stages.push_back(fresh);
    return character.stages.back();
}

void fillAward(Award* award, EntityType type, int64_t templateId, int count) {
    award->set_entitytype(type);
    award->set_preview(false);
    award->set_satisfied(true);
    award->mutable_shadowentity()->set_typeid_(templateId);
    award->mutable_shadowentity()->set_count(count);
}

// The one argument of a stage or scene command, if the catalogue knows it (else logged).
int64_t knownArgument(const std::vector<std::string>& arguments, const char* word, bool scene,
                      const StageCatalogue& catalogue, const StageLog& log) {
    const int64_t id = arguments.size() == 1 ? decimalId(arguments[0]) : -1;
    const bool known = id > 0 && (scene ? catalogue.hasScene(id) : catalogue.sceneOf(id) != 0);
    if (known) return id;
    if (log) log(std::string("game ") + word + " not answered: no such " + (scene ? "scene" : "stage"));
    return -1;
}

int64_t systemNow() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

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
        if (stage > 0 && scenes.count(scene) != 0) catalogue.stages.push_back({stage, scene});
    }
    return catalogue;
}

int64_t StageCatalogue::sceneOf(int64_t stage) const {
    for (const Stage& row : stages) {
        if (row.id == stage) return row.scene;
    }
    return 0;
}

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
        const bool last = i + 1 == ids.size();
        records.push_back({ids[i], last ? 0 : 3, last ? 1 : 0});
    }
    return records;
}

GetLevelRecords levelRecordsMessage(const StageCatalogue& catalogue, const GameCharacter& character, int64_t now) {
    GetLevelRecords message;
    message.set_currentsceneid(character.stages.empty() ? 1 : catalogue.sceneOf(character.stages.back().id));
    message.set_currentlevelid(character.stages.empty() ? 0 : character.stages.back().id);
    for (const GameStage& held : character.stages) {
        LevelRecord* record = message.add_recordlist();
        record->set_levelid(held.id);
        record->set_star(held.star);
        record->set_attackcounttoday(held.today);
        const int64_t scene = catalogue.sceneOf(held.id);
        if (scene != 0) {
            const bool taken = std::find(character.scenesAwarded.begin(), character.scenesAwarded.end(), scene) !=
                               character.scenesAwarded.end();
            record->set_peacheaten(taken);
        }
    }
    const int64_t left = character.sweepReadyAt > now ? character.sweepReadyAt - now : 0;
    message.set_nextsweeptime(static_cast<int32_t>(std::min<int64_t>(left, kSweepCoolDownSeconds)));
    return message;
}

AttackLevel attackLevelMessage(GameCharacter& character, int64_t stage, int64_t scene, int stars) {
    GameStage& record = recordOf(character, stage);
    record.star = std::max(record.star, std::clamp(stars, 0, 3));
    record.today = std::min(record.today + 1, kMaxAttacksToday);
    AttackLevel message;
    message.set_levelid(stage);
    message.set_star(std::clamp(stars, 0, 3));
    message.set_attackcounttoday(record.today);
    message.set_sceneid(scene);
    return message;
}

battlesim::Outcome stageBattle(const StageCatalogue& catalogue, GameCharacter& character, int64_t stage) {
    const FighterTables& tables = catalogue.fighters;
    const FighterTables::Stage* row = tables.stageOf(stage);
    battlesim::Outcome outcome =
        battlesim::resolve(characterSide(tables, character), stageSide(tables, stage),
                           battlesim::seedOf(++character.battles, stage), BATTLE_TYPE_STAGE, row != nullptr ? row->name : "");
    BattleResult& record = outcome.record;
    const int stars = battlesim::starsOf(outcome);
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
        award->set_cexp(row->experience);
        for (const GameCompanion& companion : character.companions) {
            if (companion.position < 2 || companion.position > 8) continue;
            NpcExpAward* experience = award->add_npcawards();
            experience->set_id(companion.id);
            experience->set_exp(row->experience);
            experience->set_newexp(row->experience);
            experience->set_type(EXP_TYPE_1);
        }
        // "TYPE:TEMPLATE:COUNT", as the stage rows write their awards.
        int type = 0, count = 0;
        long long templateId = 0;
        if (std::sscanf(row->clearanceAward.c_str(), "%d:%lld:%d", &type, &templateId, &count) == 3 &&
            EntityType_IsValid(type) && templateId > 0 && count > 0) {
            fillAward(record.add_otheraward(), static_cast<EntityType>(type), templateId, count);
        }
    }
    return outcome;
}

SweepLevel sweepLevelMessage(GameCharacter& character, int64_t stage, int64_t now) {
    GameStage& record = recordOf(character, stage);
    record.today = std::max(record.today, kSweptAttacks);
    character.sweepReadyAt = now + kSweepCoolDownSeconds;
    SweepLevel message;
    message.set_levelid(stage);
    message.set_updatedattackcount(record.today);
    message.set_nextsweeptime(kSweepCoolDownSeconds);
    // Each round's extra award: an item, a piece of equipment, a companion's soul stone.
    struct Extra {
        EntityType type;
        int64_t id;
    };
    const Extra extras[kSweepRounds] = {{ENTITY_TYPE_ITEM, 40001}, {ENTITY_TYPE_EQUIP, 30012}, {ENTITY_TYPE_SPIRIT, 10004}};
    for (const Extra& extra : extras) {
        SweepLevelResult* round = message.add_resultlist();
        BattleAward* battle = round->mutable_battleaward();
        battle->set_coin(kSweepRoundCoins);
        NpcExpAward* experience = battle->add_npcawards();
        experience->set_id(1);
        experience->set_exp(kSweepRoundExperience);
        experience->set_newexp(kSweepRoundExperience);
        experience->set_type(EXP_TYPE_1);
        fillAward(round->add_otherawardlist(), extra.type, extra.id, 1);
    }
    return message;
}

EatPeach eatPeachMessage(GameCharacter& character, int64_t scene) {
    if (std::find(character.scenesAwarded.begin(), character.scenesAwarded.end(), scene) ==
        character.scenesAwarded.end()) {
        character.scenesAwarded.push_back(scene);
    }
    EatPeach message;
    message.set_sceneid(scene);
    message.set_stamina(character.stamina);
    message.set_newstamina(character.stamina);
    fillAward(message.add_awardlist(), ENTITY_TYPE_ITEM, 40001, 2);
    return message;
}

std::vector<GameReply> levelRecordsReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                           const StageClock& now) {
    return {makeReply("GetLevelRecordsToClient", levelRecordsMessage(catalogue, character, now ? now() : systemNow()))};
}

std::vector<GameReply> attackLevelReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                          const std::vector<std::string>& arguments, const StageLog& log) {
    const int64_t stage = knownArgument(arguments, "AttackLevel", false, catalogue, log);
    if (stage < 0) return {};
    battlesim::Outcome outcome = stageBattle(catalogue, character, stage);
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
    return {makeReply("SweepLevelRes", sweepLevelMessage(character, stage, now ? now() : systemNow()))};
}

std::vector<GameReply> eatPeachReplies(const StageCatalogue& catalogue, GameCharacter& character,
                                       const std::vector<std::string>& arguments, const StageLog& log) {
    const int64_t scene = knownArgument(arguments, "EatPeach", true, catalogue, log);
    if (scene < 0) return {};
    return {makeReply("DataEatPeach", eatPeachMessage(character, scene))};
}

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
