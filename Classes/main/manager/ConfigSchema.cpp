/*
 * Describes the config tables: which columns each file has and what kind of value a cell in each
 * column holds. tableColumns is the single list of files and columns, and findTable searches it by
 * file name. Kinds are not stored with the columns but worked out from the column's name by
 * cellKindOf, with a per-file exception checked first. numberColumns joins the two, picking out
 * the columns of one file that must hold integers. The lists are built on first use and never
 * change afterwards.
 */
#include "Classes/main/manager/ConfigSchema.h"

#include <set>

namespace configschema {

namespace {

// Both ends are included: numbered("karma", 1, 6, "DemandId") gives karma1DemandId up to
// karma6DemandId. The number is not padded, and a first above last gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int first, int last,
                                  const std::string& tail = "") {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i) + tail);
    return out;
}

// Appends the parts in the order given and keeps duplicates, so fixed names and numbered runs can
// be mixed in one table entry.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The one table whose columns are assembled in a function of their own, since most of its 64 names
// come in numbered runs.
std::vector<std::string> npcColumns() {
    std::vector<std::string> relations;
    // The name and description of each relation stand side by side (relationName1,
    // relationDescription1, relationName2 and so on). numbered would give all the names first and
    // then all the descriptions, hence the loop.
    for (int i = 1; i <= 6; ++i) {
        relations.push_back("relationName" + std::to_string(i));
        relations.push_back("relationDescription" + std::to_string(i));
    }
    return join({{"id", "name", "code", "description", "gender", "quality", "baseAttack", "baseDefense",
                  "baseMagic", "baseHp", "geniusMagicType", "spiritToRecruit"},
                 relations,
                 {"evoluationLevel", "evoluationTargetId", "OffsetX", "OffsetY", "evolveRequiredLevel",
                  "gallaryIndex", "compelPrice", "cardMeritNum", "spiritMeritNum", "mifaId1", "mifaId2",
                  "mifaId3", "ActorRankID", "BookLimit"},
                 numbered("arcaneTalentId", 1, 7),
                 numbered("gradeNeedStr", 1, 7),
                 numbered("karma", 1, 6, "DemandTypeInt"),
                 numbered("karma", 1, 6, "DemandId")});
}

}  // namespace

// The entries follow the order of loadedTables() in ConfigLoader.cpp. Column names have to match
// exactly, odd spellings such as evoluationLevel included, because cellKindOf goes by the name and
// a changed word can land in another kind.
const std::vector<TableColumns>& tableColumns() {
    // A local static is built once, on the first call, and is not touched again. That is why
    // findTable can hand out pointers into it.
    static const std::vector<TableColumns> tables = {
        {"XNpc.csv", npcColumns()},
        {"XPlayer.csv", {"id", "upgradeNeed", "rewardStr"}},
        {"XMonster.csv", {"id", "name", "code", "gender", "quality"}},
        {"XEvolution.csv", join({{"id", "targetId"},
                                 numbered("requirement", 1, 8),
                                 {"drugCount", "prerequisite", "openLevel", "vipRequirement"}})},
        {"XNpcStrengthen.csv", {"quality", "diyerLv", "attackAdd", "defendAdd", "hpAdd", "mpAdd"}},
        {"XMagic.csv",
         {"id",
          "code",
          "name",
          "description",
          "affectScope",
          "quality",
          "category",
          "performType",
          "increment",
          "basePower",
          "baseAttack",
          "baseDefense",
          "baseHp",
          "baseMagic",
          "attackGrowth",
          "defenseGrowth",
          "hpGrowth",
          "magicGrowth",
          "baseMagicPower",
          "magicPowerIncrement",
          "magicPowerType",
          "gallaryIndex",
          "canDessemble",
          "baseBattlePowerGrowth",
          "baseBattlePower"}},
        {"XEquip.csv",
         {"id", "name", "description", "type", "quality", "code", "baseAttack", "baseDefense", "baseHp",
          "baseMagic", "baseStrengthenCost", "attackGrowth", "talentTypeId", "gallaryIndex", "canDessemble"}},
        {"XItem.csv",
         {"id",        "name",          "description",    "code",          "subType",        "maxIncrease",
          "price",     "dollar",        "originalDollar", "inShop",        "inOffer",        "vipLevel",
          "operation", "consumeItemId", "sortIndex",      "panelType",     "panelTab",       "quality",
          "useLv",     "canOpenBatch",  "useLimitCount",  "awardToString", "awardShowString"}},
        {"XMagicExp.csv",
         {"talismanEXPSS", "talismanEXPJ", "talismanEXPY", "talismanEXPB", "talismanEXPD", "talismanEXPS"}},
        {"XEquipStrengthen.csv", {"strengthenMultiple", "total"}},
        {"XSpiritPrice.csv", {"spiritPrice"}},
        {"XLevelTalk.csv", {"levelId", "sequenceNum", "k", "l", "talkAbout"}},
        {"XScene.csv", {"id", "name", "description", "treasureLevel", "type", "awardStr"}},
        {"XLevel.csv",
         {"id", "name", "description", "groupID", "difficulty", "groupName", "monsterNum", "staminaCost",
          "dailyLimit", "expAward", "coinAward", "stance1", "clearanceAwardString", "rareAwardString"}},
        {"XRewardLogin.csv", {"id", "itemID", "count"}},
        {"XRewardRelation.csv", join({{"id", "name", "award1ID", "award2ID", "award1Type", "award2Type",
                                       "awardCount1", "awardCount2"},
                                      numbered("Npc", 1, 8)})},
        {"XLevelReset.csv", {"price"}},
        {"HeroFirstName.csv", {"FirstName"}},
        {"HeroMan.csv", {"ManName"}},
        {"HeroWoman.csv", {"WomanName"}},
        {"XNpcEvolution.csv",
         {"id", "consumeMerit", "buffAttack", "buffDefense", "buffHp", "buffMagic", "drugNum"}},
        {"XVip.csv",
         {"id", "level", "exp", "buyStaminaLimit", "trainHorseLimit", "description", "dailyArenaPoint",
          "vipAwardID"}},
        {"XRewardCollection.csv", {"id", "description", "awardString", "collectionType"}},
        {"XRewardLevel.csv", {"level", "npcId", "vipExp", "vipExpTitle", "discipleSynopsis"}},
        {"XLevelSix.csv",
         {"id", "groupID", "groupName", "firstWinItemDisplayCode", "awardStr", "levelIndex", "stance1",
          "npcCount", "baseCoin", "baseMerit"}},
        {"XHorse.csv",
         {"id", "code", "name", "description", "quality", "baseAttack", "baseDefense", "baseHp", "baseMagic",
          "attackGrowth", "defenseGrowth", "hpGrowth", "magicGrowth", "geniusTypeId", "geniusMaxNumber",
          "gallaryIndex", "freeAwardId"}},
        {"XLevelTemple.csv",
         {"id", "taskType", "name", "code", "request", "response1", "response2", "enemyTypeId", "cutType",
          "shakeType", "specialTargetId", "baseBelieverIncrease", "baseMeritIncrease"}},
        {"XTempleExp.csv", {"level", "name", "code", "believerRequirement", "backgroundPeople", "rewardStr"}},
        {"XRewareIntegral.csv", {"id", "points", "configText"}},
        {"XRewardRank.csv", {"id", "rankingNum", "rankingDepict", "awardStr"}},
        {"XSkill.csv", {"id", "code", "name", "description", "addPower", "code1"}},
        {"XLuck.csv", {"id", "fateType", "name", "describe1", "describe2", "itemID", "itemCount"}},
        {"DRward.csv", {"reward", "awardStr"}},
        {"SectTitle.csv",
         {"ID", "Lv", "Name", "NeedCredit", "Attack", "Defense", "Hp", "Magic", "DailyMerit", "DailyCoin",
          "DailyFeat"}},
        {"SectMap.csv", {"ID", "Name", "IsBase", "SectType"}},
        {"XTalent.csv", {"id", "inbornName", "description", "inbornType", "quality", "addFighting"}},
        {"XAlchemistRecipe.csv",
         {"id", "goldMetallurgyType", "needGoldMetallurgyLv", "getEXP", "needStr", "awardStr"}},
        {"XAlchemistExp.csv", {"id", "upgradeExp", "rewardStr"}},
    };
    return tables;
}

// Use this form when the file is known. It settles the cases where one column name means different
// things in different tables, and leaves the rest to the name alone: description is a WordList in
// XVip.csv and a Word in XItem.csv.
CellKind cellKindOf(const std::string& file, const std::string& column) {
    // A VIP level's description lists its privileges, one a line on the VIP rows.
    if (file == "XVip.csv" && column == "description") return CellKind::WordList;
    return cellKindOf(column);
}

// Decides by name in a fixed order: words, then award lists, then id groups, and Integer for
// whatever is left. A new text column must therefore be added to one of the sets, or it will be
// treated as a number. Comparison is case-sensitive, which is why both name and Name are listed.
CellKind cellKindOf(const std::string& column) {
    static const std::set<std::string> words = {
        "name", "description", "code", "code1", "groupName", "talkAbout", "vipExpTitle", "discipleSynopsis",
        "FirstName", "ManName", "WomanName", "request", "response1", "response2", "rankingDepict",
        "describe1", "describe2", "Name", "inbornName", "firstWinItemDisplayCode", "gender", "subType",
        // The temple tasks' slash and shake effects, by their effect names.
        "cutType", "shakeType"};
    // Award columns are listed by full name because their endings vary. DRward.csv shows why:
    // awardStr is a list, while reward beside it is a plain integer.
    static const std::set<std::string> awards = {"rewardStr",       "awardStr",        "awardString",
                                                 "awardToString",   "awardShowString", "clearanceAwardString",
                                                 "rareAwardString", "needStr",         "configText"};
    // rfind with position 0 can match only at the start, so it serves as a prefix test. It covers
    // relationName1 to relationName6 and the matching descriptions without listing each one.
    if (words.count(column) != 0 || column.rfind("relationName", 0) == 0 ||
        column.rfind("relationDescription", 0) == 0) {
        return CellKind::Word;
    }
    if (awards.count(column) != 0 || column.rfind("gradeNeedStr", 0) == 0) return CellKind::AwardList;
    // Both karma runs share the prefix, so the ending decides: karma1DemandId is 14 characters
    // long, its last 8 are DemandId, and it holds id groups. karma1DemandTypeInt ends differently
    // and falls through to Integer. The size test must come first, since for a shorter name size()
    // - 8 would wrap round to a huge position and compare would throw.
    if (column.rfind("karma", 0) == 0 && column.size() > 8 &&
        column.compare(column.size() - 8, 8, "DemandId") == 0) {
        return CellKind::IdGroups;
    }
    return CellKind::Integer;
}

// Compares the bare file name, case included, so "XNpc.csv" is found and "config/XNpc.csv" is not.
// The pointer leads into the static list: it stays valid, and the caller must not free it.
const TableColumns* findTable(const std::string& file) {
    for (const TableColumns& table : tableColumns()) {
        if (file == table.file) return &table;
    }
    return nullptr;
}

// Keeps the table's column order. For XPlayer.csv the result is id and upgradeNeed, because
// rewardStr is an award list. An unknown file gives an empty result, and so does HeroMan.csv,
// whose single column is a word; a caller that has to tell these apart should ask findTable.
std::vector<std::string> numberColumns(const std::string& file) {
    std::vector<std::string> numbers;
    if (const TableColumns* table = findTable(file)) {
        for (const std::string& column : table->columns) {
            // Goes through the form that takes the file, so that per-file exceptions count here as
            // well.
            if (cellKindOf(file, column) == CellKind::Integer) numbers.push_back(column);
        }
    }
    return numbers;
}

}  // namespace configschema
