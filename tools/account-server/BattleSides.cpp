/*
 * Turns rows of the monster, companion and stage tables into the sides a battle is fought with.
 * FighterTables::fromTables reads the tables into two maps by id, and the side builders take those
 * maps as read-only input. Character, stage and opponent sides get their fighters from fighterOf,
 * which scales a template's figures by level and grade; the builder then sets id and position, and
 * for a character's side the worn weapon. A field that is not a plain number reads as 0, so a bad
 * cell falls back to a default instead of stopping the load.
 */
#include "tools/account-server/BattleSides.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/framework/utils/CSVFile.h"
#include "engine/support/CCLog.h"

namespace accountloop {

namespace {

// Digits only: a sign, a blank or a decimal point gives 0, the same as an empty cell. Eighteen
// digits always fit in 64 bits, so the conversion cannot overflow.
int64_t number(const std::string& text) {
    if (text.empty() || text.size() > 18) return 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
    }
    return std::atoll(text.c_str());
}

// The value starts empty, so a column the read leaves untouched counts as 0 once it goes through
// number.
std::string column(CSVFile& table, const char* name) {
    std::string value;
    table.CSVRead(name, value);
    return value;
}

// Capped while still 64 bits wide, so an 18-digit cell becomes 1000000 rather than a wrapped int.
int small(const std::string& text) { return static_cast<int>(std::min<int64_t>(number(text), 1000000)); }

void readTemplates(const char* path, bool monster, FighterTables& tables) {
    CSVFile table;
    if (!table.Open(true, path)) {
        CCLog("game battles: no table %s", path);
        return;
    }
    while (table.NextRow()) {
        const int64_t id = number(column(table, "id"));
        if (id <= 0) continue;
        FighterTables::Template row;
        row.name = column(table, "name");
        row.code = column(table, "code");
        row.quality = small(column(table, "quality"));
        row.monster = monster;
        if (!monster) {
            row.attack = small(column(table, "baseAttack"));
            row.defence = small(column(table, "baseDefense"));
            row.magic = small(column(table, "baseMagic"));
            row.hp = small(column(table, "baseHp"));
            row.secretArt = number(column(table, "mifaId1"));
        }
        // Monster rows skip the base columns above, so they arrive here with 0 hit points; a
        // companion row without hit points has its other three figures replaced too. Quality 2
        // gives attack 140, defence 120, magic 100 and 1200 hit points.
        if (row.hp <= 0) {
            row.attack = 100 + 20 * row.quality;
            row.defence = 80 + 20 * row.quality;
            row.magic = 60 + 20 * row.quality;
            row.hp = 1000 + 100 * row.quality;
        }
        tables.templates.emplace(id, row);  // the first table read keeps an id both have
    }
}

// Adds a tenth of the base per level, rounded down: 105 at level 1 is 105 * 11 / 10 = 115. The
// product is formed in 64 bits because a large base times the level can pass the int range before
// the division.
int grown(int base, int level) { return static_cast<int>(int64_t{base} * (10 + level) / 10); }

}  // namespace

FighterTables FighterTables::fromTables() {
    FighterTables tables;
    // Monsters go in first, so an id found in both tables stays a monster, with its figure code
    // and quality-made figures.
    readTemplates("config/XMonster.csv", true, tables);
    readTemplates("config/XNpc.csv", false, tables);
    CSVFile table;
    if (!table.Open(true, "config/XLevel.csv")) {
        CCLog("game battles: no stage table");
        return tables;
    }
    while (table.NextRow()) {
        const int64_t id = number(column(table, "id"));
        if (id <= 0) continue;
        Stage stage;
        stage.name = column(table, "name");
        stage.difficulty = small(column(table, "difficulty"));
        stage.monsters = small(column(table, "monsterNum"));
        stage.monster = number(column(table, "stance1"));
        stage.experience = small(column(table, "expAward"));
        stage.coins = small(column(table, "coinAward"));
        stage.staminaCost = small(column(table, "staminaCost"));
        stage.dailyLimit = small(column(table, "dailyLimit"));
        stage.clearanceAward = column(table, "clearanceAwardString");
        stage.rareAward = column(table, "rareAwardString");
        tables.stages.emplace(id, stage);
    }
    return tables;
}

const FighterTables::Template* FighterTables::templateOf(int64_t id) const {
    auto it = templates.find(id);
    return it != templates.end() ? &it->second : nullptr;
}

const FighterTables::Stage* FighterTables::stageOf(int64_t id) const {
    auto it = stages.find(id);
    return it != stages.end() ? &it->second : nullptr;
}

// Difficulty 0 gives level 5, 3 gives 20, and 10 or more gives 55.
int monsterLevel(int difficulty) { return 5 + 5 * std::clamp(difficulty, 0, 10); }

battlesim::Fighter fighterOf(const FighterTables& tables, int64_t templateId, int level, int grade) {
    FighterTables::Template fallback;
    fallback.attack = 100;
    fallback.defence = 80;
    fallback.magic = 60;
    fallback.hp = 1000;
    fallback.monster = true;
    const FighterTables::Template* row = tables.templateOf(templateId);
    if (row == nullptr) row = &fallback;
    level = std::clamp(level, 1, 999);
    battlesim::Fighter f;
    f.templateId = templateId;
    f.name = row->name;
    // A monster draws the figure its row names; a companion is drawn from its template.
    if (row->monster) f.code = row->code;
    f.quality = row->quality;
    grade = std::clamp(grade, 0, 10);
    // Level first, then grade on the rounded result. A quality-2 monster row at level 10 and grade
    // 3 has attack 140 -> 280 -> 364.
    f.attack = grown(grown(row->attack, level), grade);
    f.defence = grown(grown(row->defence, level), grade);
    f.magic = grown(grown(row->magic, level), grade);
    // Never below 1, so a fighter does not enter the battle already dead. The same row at level 10
    // and grade 0 has 1200 -> 2400 / 4 = 600.
    f.maxHp = std::max(1, grown(grown(row->hp, level), grade) / 4);
    f.speed = 10 * row->quality + level;
    f.secretArt = row->secretArt;
    return f;
}

battlesim::Side characterSide(const FighterTables& tables, const GameCharacter& character) {
    battlesim::Side side;
    side.leaderId = character.id;
    side.leaderName = character.name;
    // Finds the worn weapon in the lowest slot, whatever order the list is in; slot 0 does not
    // count, and on equal slots the earlier entry stays. Gives 0 for a wearer without one, which
    // the resolver reads as no magic weapon.
    auto weaponOf = [&character](int64_t wearer) -> int64_t {
        const GameGear* first = nullptr;
        for (const GameGear& magic : character.magics) {
            if (magic.wearerId == wearer && magic.slot > 0 && (first == nullptr || magic.slot < first->slot)) first = &magic;
        }
        return first != nullptr ? first->templateId : 0;
    };
    // The character itself has no advancement grade, so the default of 0 applies.
    battlesim::Fighter hero = fighterOf(tables, heroOfSex(character.sex), character.level);
    hero.id = character.id;
    hero.name = character.name;
    hero.position = character.heroPosition;
    hero.magicWeapon = weaponOf(kWornByHero);
    side.fighters.push_back(hero);
    for (const GameCompanion& companion : character.companions) {
        // The reserve (0) stays out; a rearranged line-up may put a companion at 1.
        if (companion.position < 1 || companion.position > 8) continue;
        battlesim::Fighter f = fighterOf(tables, companion.templateId, companion.level, companion.grade);
        f.id = companion.id;
        f.position = companion.position;
        f.magicWeapon = weaponOf(companion.id);
        side.fighters.push_back(f);
    }
    return side;
}

battlesim::Side stageSide(const FighterTables& tables, int64_t stage) {
    battlesim::Side side;
    // Set before the lookup, so a side for an unknown stage still carries this leader id, with no
    // fighters.
    side.leaderId = -1;
    const FighterTables::Stage* row = tables.stageOf(stage);
    if (row == nullptr) return side;
    side.leaderName = row->name;
    // A stage whose count is 0 or unreadable still fields one monster, and 12 would be cut to 8.
    const int count = std::clamp(row->monsters, 1, static_cast<int>(battlesim::kMaxFighters));
    for (int i = 1; i <= count; ++i) {
        battlesim::Fighter f = fighterOf(tables, row->monster, monsterLevel(row->difficulty));
        f.id = i;
        f.position = i;
        side.fighters.push_back(f);
    }
    return side;
}

battlesim::Side opponentSide(const FighterTables& tables, int64_t leaderId, const std::string& name, int level,
                             const std::vector<int64_t>& templates) {
    battlesim::Side side;
    side.leaderId = leaderId;
    side.leaderName = name;
    int position = 0;
    for (int64_t templateId : templates) {
        if (side.fighters.size() >= battlesim::kMaxFighters) break;
        battlesim::Fighter f = fighterOf(tables, templateId, level);
        f.id = ++position;
        f.position = position;
        side.fighters.push_back(f);
    }
    return side;
}

}  // namespace accountloop
