#pragma once
// The sides of the scripted game server's battles, from the sample tables and the character
// as the server keeps it:
//
//   - the character's side: the character itself (the hero template of its sex, its level, its
//     line-up place) and its companions in the line-up ("companion" lines with a position of 2
//     to 8, or 1 after a rearrangement put the character elsewhere; their levels and grades), each with the first magic weapon it wears ("magic" lines) and the
//     first secret art of its template;
//   - a stage's side: "monsterNum" fighters of the stage's "stance1" template ("XLevel.csv"),
//     read from the monster table ("XMonster.csv") or the companion table ("XNpc.csv"), at the
//     level of the stage's "difficulty";
//   - an arena opponent's side: the templates and level of its row.
//
// Figures: a template's base attack, defence, magic and hit points ("XNpc.csv"; a monster row
// without them takes 100 + 20 q, 80 + 20 q, 60 + 20 q and 1000 + 100 q for its quality q),
// times (10 + level) / 10, then times (10 + grade) / 10 for a companion's advancement grade,
// the hit points a quarter of that; speed 10 q + level.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/account-server/BattleResolver.h"
#include "tools/account-server/GameScript.h"

namespace accountloop {

struct FighterTables {
    struct Template {
        std::string name;
        std::string code;
        int quality = 0;
        int attack = 0, defence = 0, magic = 0, hp = 0;
        int64_t secretArt = 0;
        bool monster = false;
    };
    struct Stage {
        std::string name;
        int difficulty = 0;
        int monsters = 0;
        int64_t monster = 0;
        int experience = 0;
        int coins = 0;
        int staminaCost = 0;
        int dailyLimit = 0;
        std::string clearanceAward;  // "TYPE:ID:COUNT"
        std::string rareAward;       // the same form
    };
    std::map<int64_t, Template> templates;
    std::map<int64_t, Stage> stages;

    // Read through the file layer; empty maps (logged) when the tables cannot be read.
    static FighterTables fromTables();
    const Template* templateOf(int64_t id) const;
    const Stage* stageOf(int64_t id) const;
};

// The level a stage's monsters fight at.
int monsterLevel(int difficulty);

// One fighter of `templateId` at `level` and advancement `grade` (each grade adds a tenth of the
// figures its level gives); a template the tables lack gives a quality-0 monster.
battlesim::Fighter fighterOf(const FighterTables& tables, int64_t templateId, int level, int grade = 0);

battlesim::Side characterSide(const FighterTables& tables, const GameCharacter& character);
// Empty (no fighters) for a stage the tables lack.
battlesim::Side stageSide(const FighterTables& tables, int64_t stage);
battlesim::Side opponentSide(const FighterTables& tables, int64_t leaderId, const std::string& name, int level,
                             const std::vector<int64_t>& templates);

}  // namespace accountloop
