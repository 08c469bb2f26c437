#pragma once
// The alchemy tables: the recipe table "XAlchemistRecipe.csv" (keyed by "id" and split into
// one list per recipe kind) and the level table "XAlchemistExp.csv" (a list addressed by
// position), with the player's alchemy level and experience as the server last reported them.
//
// Other names callers use for these members: none.
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

class ConfigHelper;
namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

// A row of "XAlchemistRecipe.csv".  goldMetallurgyType is the recipe kind; needStr lists what
// the recipe needs and awardStr what it gives, as award strings.  A recipe without a level
// cell needs level 99.
#define ALCHEMYDATA_FIELDS(X)                      \
    X(std::string, id, "0")                        \
    X(std::string, goldMetallurgyType, "0")        \
    X(std::string, needGoldMetallurgyLv, "99")     \
    X(std::string, getEXP, "0")                    \
    X(std::string, needStr, "0")                   \
    X(std::string, awardStr, "0")

// A row of "XAlchemistExp.csv"; the upgradeExp of row n is the experience that reaches level n.
#define ALCHEMYLEVELDATA_FIELDS(X)                 \
    X(std::string, id, "0")                        \
    X(std::string, upgradeExp, "0")                \
    X(std::string, rewardStr, "")

class AlchemyData : public engine::CCObject {
public:
    AlchemyData() = default;
    ~AlchemyData() override = default;

    ALCHEMYDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class AlchemyLevelData : public engine::CCObject {
public:
    AlchemyLevelData() = default;
    ~AlchemyLevelData() override = default;

    ALCHEMYLEVELDATA_FIELDS(RECORD_DECLARE_FIELD)
};

// One instance, through Singleton<AlchemyManager>::getInstance; never freed.
class AlchemyManager {
public:
    // Loaders, called once at start-up, recipes first.  A file that cannot be opened leaves
    // its tables empty (one log line).
    void loadRecipes(ConfigHelper* helper);
    void loadLevels(ConfigHelper* helper);

    // Kind 0 and 1: the recipes whose kind text is exactly "0" or "1"; kind 2: every other
    // recipe; null for any other kind and before loading.
    engine::CCArray* getRecipeList(int kind);
    // Every recipe by its id text (a later row of an id replaces the earlier one here, while
    // both stay in their kind lists); null before loading.
    engine::CCDictionary* getRecipes() { return m_recipes; }
    // The level rows in file order; null before loading.
    engine::CCArray* getLevelList() { return m_levels; }
    // The level-th row of the level file (from 1), whatever its "id" says; null outside.
    AlchemyLevelData* getLevelData(int level);

    void setAlchemyLevel(int level) { m_alchemyLevel = level; }
    int getAlchemyLevel() const { return m_alchemyLevel; }
    void setAlchemyExp(int exp) { m_alchemyExp = exp; }
    int getAlchemyExp() const { return m_alchemyExp; }

    // Tests only: the tables and the kind lists released (absent again) and the level and
    // experience at their start values, as the first call of a process gives it.  Rows handed
    // out before are released with their tables.
    void resetForTesting();

private:
    friend class Singleton<AlchemyManager>;
    AlchemyManager() = default;

    engine::CCDictionary* m_recipes = nullptr;
    engine::CCArray* m_levels = nullptr;
    engine::CCArray* m_kindZero = nullptr;
    engine::CCArray* m_otherKinds = nullptr;
    engine::CCArray* m_kindOne = nullptr;
    int m_alchemyLevel = 1;
    // No status has arrived before the first alchemy status message: the screen shows 0.
    int m_alchemyExp = 0;
};
