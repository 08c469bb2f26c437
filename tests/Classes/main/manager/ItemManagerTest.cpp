/*
 * Checks the item tables: equipment, items, magic, skills, strengthening and magic experience,
 * plus the sale list kept beside them. Each test writes only the CSV files it needs, loads them
 * through the shared ConfigHelper and then queries the singleton manager. Lookups return templates
 * the manager keeps, while the create functions return separate objects that the test releases or
 * hands to the sale list. Many cases fix what happens with blank cells, unknown ids and levels
 * outside the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

// Turns a null result into a readable text, so a failed lookup shows as a mismatch instead of
// crashing the comparison.
std::string text(engine::CCString* s) {
    return s == nullptr ? "(null)" : s->getCString();
}

class ItemManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        enginetest::ensurePool();
    }
    // Fetched while the fixture object is constructed, which is before SetUp runs.
    ItemManager* items = ItemManager::getInstance();
    ConfigHelper helper;
};

TEST_F(ItemManagerTest, EquipmentGrowthIsTheFirstNonZeroOfAttackDefenseAndHp) {
    // Row 1 has 0, 0 and 12, so its growth is 12; row 2 has all three set and takes the attack
    // value 5. Blank cells, as in row 4, count as zero and end in "0". The magicGrowth of 9 must
    // not be picked, even where the other three are zero.
    writeTable("XEquip.csv", "id,name,attackGrowth,defenseGrowth,hpGrowth,magicGrowth,quality,gallaryIndex",
               {"1,a,0,0,12,9,3,g", "2,b,5,7,8,9,3,g", "3,c,0,6,8,9,3,g", "4,d,,,,9,3,g", "5,e,0,0,0,9,3,g",
                "30012,fallback,1,1,1,1,1,1"});
    items->loadEquip(&helper);
    const struct {
        const char* id;
        const char* growth;
    } cases[] = {{"1", "12"}, {"2", "5"}, {"3", "6"}, {"4", "0"}, {"5", "0"}};
    for (const auto& c : cases) {
        Equipe* equipe = items->getEquipData(c.id);
        ASSERT_NE(equipe, nullptr) << c.id;
        EXPECT_EQ(equipe->typeID, c.id);
        EXPECT_EQ(equipe->growth, c.growth) << c.id;
    }
    EXPECT_EQ(items->getEquipData("1")->quality, "3");
    EXPECT_EQ(items->getEquipData("1")->gallaryIndex, "g");
}

TEST_F(ItemManagerTest, AbsentIdsAnswerTheFallbackTemplates) {
    // Rows 30012, 40095 and 20001 answer for absent equipment, item and magic ids. Skills have no
    // such row, so an absent skill id gives null.
    writeTable("XEquip.csv", "id,name", {"30012,fallback", "7,seven"});
    writeTable("XItem.csv", "id,name", {"40095,fallback"});
    writeTable("XMagic.csv", "id,name", {"20001,fallback"});
    writeTable("XSkill.csv", "id,name", {"1,s"});
    items->loadEquip(&helper);
    items->loadItem(&helper);
    items->loadMagic(&helper);
    items->loadSkill(&helper);
    EXPECT_EQ(items->getEquipData("99")->typeID, "30012");
    // An id that has its own row must win over the fallback.
    EXPECT_EQ(items->getEquipData("7")->typeID, "7");
    EXPECT_EQ(items->getItemData("99")->typeID, "40095");
    EXPECT_EQ(items->getMagicData("99")->typeID, "20001");
    EXPECT_EQ(items->getSkillData("99"), nullptr);
    EXPECT_EQ(items->getSkillData("1")->name, "s");
    Equipe* equipe = items->createEquipe("99");
    ASSERT_NE(equipe, nullptr);
    EXPECT_EQ(equipe->typeID, "30012");
    // The created object must be a separate one. Were it the template itself, the release below
    // would take a reference that belongs to the table.
    EXPECT_NE(equipe, items->getEquipData("30012"));
    equipe->release();
    sClient::Item* item = items->createItem("99");
    EXPECT_EQ(item->typeID, "40095");
    item->release();
}

TEST_F(ItemManagerTest, WithoutFallbackTemplatesLookupsAndCreatorsGiveNull) {
    // Equipment is loaded but lacks row 30012, and the item and magic tables are not loaded at
    // all. Both situations must end in null from the lookup and from the creators built on it.
    writeTable("XEquip.csv", "id,name", {"7,seven"});
    items->loadEquip(&helper);
    EXPECT_EQ(items->getEquipData("99"), nullptr);
    EXPECT_EQ(items->createEquipe("99"), nullptr);
    EXPECT_EQ(items->getItemData("1"), nullptr);
    EXPECT_EQ(items->createItem("1"), nullptr);
    EXPECT_EQ(items->createMagicWeapon("1"), nullptr);
    EXPECT_EQ(items->createSaleItem("1"), nullptr);
}

TEST_F(ItemManagerTest, MagicMainAttributeIsTheLastNonZero) {
    // The types are 1 attack, 2 defense, 3 magic and 4 hp, and a later non-zero value overrides an
    // earlier one. Row 1 has attack 30 and hp 80, giving type 4 with "80"; row 3 has 30 and 40,
    // giving type 2 with "40". A blank cell is not the same as "0" here: the blank attack in row 5
    // yields type 1 with an empty value. Row 2, all zeros, stays at type 0.
    writeTable("XMagic.csv", "id,baseAttack,baseDefense,baseMagic,baseHp,baseBattlePower",
               {"1,30,0,0,80,5", "2,0,0,0,0,5", "3,30,40,0,0,5", "4,0,0,9,0,5", "5,,0,0,0,5"});
    items->loadMagic(&helper);
    const struct {
        const char* id;
        int type;
        const char* value;
    } cases[] = {{"1", 4, "80"}, {"2", 0, ""}, {"3", 2, "40"}, {"4", 3, "9"}, {"5", 1, ""}};
    for (const auto& c : cases) {
        WuGong* magic = items->getMagicData(c.id);
        ASSERT_NE(magic, nullptr) << c.id;
        EXPECT_EQ(magic->mainAttrType, c.type) << c.id;
        EXPECT_EQ(magic->mainAttrValue, c.value) << c.id;
    }
}

TEST_F(ItemManagerTest, CreatedMagicWeaponCarriesTheTemplateAndItsMainAttribute) {
    // Defense stands before attack in this header, yet the weapon must still report type 2, so the
    // cells are matched by column name and not by position.
    writeTable("XMagic.csv", "id,code,name,baseDefense,baseAttack,baseMagic,baseHp,gallaryIndex,baseBattlePower,quality",
               {"20001,c1,sword,40,0,0,0,g7,12,4"});
    items->loadMagic(&helper);
    MagicWeapon* weapon = items->createMagicWeapon("20001");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->typeID, "20001");
    EXPECT_EQ(weapon->code, "c1");
    EXPECT_EQ(weapon->name, "sword");
    EXPECT_EQ(weapon->quality, "4");
    EXPECT_EQ(weapon->baseBattlePower, "12");
    // The main attribute worked out for the template arrives in the buff fields: defense 40
    // becomes type 2 with "40".
    EXPECT_EQ(weapon->buffType, 2);
    EXPECT_EQ(weapon->buffValue, "40");
    // The weapon's own main attribute and gallery index keep their defaults.
    EXPECT_EQ(weapon->mainAttrType, 0);
    EXPECT_EQ(weapon->mainAttrValue, "");
    EXPECT_EQ(weapon->gallaryIndex, "");
    EXPECT_EQ(weapon->equiptorid, "0");
    weapon->release();
}

TEST_F(ItemManagerTest, ItemFlagsShareOneScratchText) {
    // Within a row a blank flag takes the text read for the flag before it, in the order inShop,
    // inOffer, canOpenBatch. Row 2 has 0, blank, 1, so inOffer repeats the 0 and is false; row 3
    // has 0, 1, blank, so canOpenBatch repeats the 1 and is true. Row 1 has no text at all and all
    // its flags are true. Changing the order of the reads would change these results.
    writeTable("XItem.csv", "id,inShop,inOffer,canOpenBatch,useLimitCount,maxIncrease",
               {"1,,,,,", "2,0,,1,5,3", "3,0,1,,,", "4,1,0,0,,", "5,2,0,,,"});
    items->loadItem(&helper);
    const struct {
        const char* id;
        bool inShop, inOffer, canOpenBatch;
    } cases[] = {{"1", true, true, true},
                 {"2", false, false, true},
                 {"3", false, true, true},
                 {"4", true, false, false},
                 {"5", true, false, false}};
    for (const auto& c : cases) {
        sClient::Item* item = items->getItemData(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->inShop, c.inShop) << c.id;
        EXPECT_EQ(item->inOffer, c.inOffer) << c.id;
        EXPECT_EQ(item->canOpenBatch, c.canOpenBatch) << c.id;
    }
    // A blank useLimitCount becomes "9999", while a filled one is kept as written.
    EXPECT_EQ(items->getItemData("1")->useLimitCount, "9999");
    EXPECT_EQ(items->getItemData("2")->useLimitCount, "5");
    EXPECT_EQ(items->getItemData("2")->maxIncrease, "3");
}

TEST_F(ItemManagerTest, LaterRowReplacesAnEarlierTemplateOfTheSameId) {
    writeTable("XEquip.csv", "id,name", {"7,first", "7,second"});
    items->loadEquip(&helper);
    EXPECT_EQ(items->getEquipData("7")->name, "second");
}

TEST_F(ItemManagerTest, StrengthenValuesByLevel) {
    // The rows carry no level column: level 1 is the first row, level 3 the third. The second
    // argument chooses between strengthenMultiple and total.
    writeTable("XEquipStrengthen.csv", "strengthenMultiple,total", {"1.1,10", "1.2,25", "1.5,45"});
    items->loadEquipStrengthen(&helper);
    const struct {
        const char* level;
        bool multiple;
        const char* value;
    } cases[] = {{"0", true, "0"},  {"0", false, "0"},  {"abc", false, "0"}, {"1", false, "10"},
                 {"1", true, "1.1"}, {"3", false, "45"}, {"4", false, "45"},  {"99999999999", true, "1.5"},
                 {"-1", false, "0"}, {"-1", true, "0"}};
    // Levels past the end, even one too large for an int, answer the last row. Zero, negative and
    // non-numeric levels answer "0" instead of null.
    for (const auto& c : cases) EXPECT_EQ(text(items->getStrengthenValue(c.level, c.multiple)), c.value) << c.level;
}

TEST_F(ItemManagerTest, StrengthenValueOnAnEmptyTableIsZero) {
    items->loadEquipStrengthen(&helper);  // no file
    EXPECT_EQ(text(items->getStrengthenValue("1", true)), "0");
}

TEST_F(ItemManagerTest, MagicExperienceByQualityAndClampedLevel) {
    // Each cell names its column and level, such as "y3", so a wrong column or an index off by one
    // is visible in the answer.
    std::vector<std::string> rows;
    for (int level = 1; level <= 100; ++level) {
        const std::string l = std::to_string(level);
        rows.push_back("ss" + l + ",j" + l + ",y" + l + ",b" + l + ",d" + l + ",s" + l);
    }
    writeTable("XMagicExp.csv", "talismanEXPSS,talismanEXPJ,talismanEXPY,talismanEXPB,talismanEXPD,talismanEXPS", rows);
    items->loadMagicExp(&helper);
    EXPECT_EQ(items->getMagicMaxLevel(), 100);
    const struct {
        const char* quality;
        const char* level;
        const char* exp;
    } cases[] = {{"0", "1", "d1"},     {"1", "2", "b2"},   {"2", "3", "y3"},  {"3", "150", "j100"},
                 {"4", "100", "s100"}, {"5", "7", "ss7"}, {"3", " 5x", "j5"}};
    // Qualities 0 to 5 select the columns D, B, Y, J, S and SS, which is not the header's order.
    // Level 150 is cut to 100 and gives "j100"; the text " 5x" is read as 5.
    for (const auto& c : cases) EXPECT_EQ(text(items->getMagicExp(c.quality, c.level)), c.exp) << c.quality << c.level;

    enginetest::LogCapture log;
    // Only the upper end is clamped. A level of zero or less gives null and a log line, unlike the
    // strengthening lookup, which answers "0".
    EXPECT_EQ(items->getMagicExp("3", "0"), nullptr);
    EXPECT_EQ(items->getMagicExp("3", "-4"), nullptr);
    EXPECT_EQ(log.count("数据错误,index==0"), 2u);
    // An empty quality is refused like the unknown "6" and is not taken as quality 0.
    EXPECT_EQ(items->getMagicExp("6", "1"), nullptr);
    EXPECT_EQ(items->getMagicExp("", "1"), nullptr);
    EXPECT_EQ(log.count("magic exp: unknown quality"), 2u);
}

TEST_F(ItemManagerTest, SaleEntriesComeFromItemTemplates) {
    writeTable("XItem.csv", "id,name,description,price,maxIncrease,useLimitCount,awardShowString,inShop",
               {"5,gem,shiny,30,4,7,1:2:3,0"});
    items->loadItem(&helper);
    enginetest::LogCapture log;
    sClient::SaleItemData* entry = items->createSaleItem("5");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(log.contains("item->description==shiny"));
    EXPECT_EQ(entry->typeID, "5");
    EXPECT_EQ(entry->name, "gem");
    EXPECT_EQ(entry->price, "30");
    EXPECT_FALSE(entry->inShop);
    // Not copied: the sale entry keeps its defaults.
    EXPECT_EQ(entry->maxIncrease, "0");
    EXPECT_EQ(entry->useLimitCount, "9999");
    EXPECT_EQ(entry->awardShowString, "");
    EXPECT_EQ(entry->saleId, "-1");
    EXPECT_EQ(items->createSaleItem("6"), nullptr);  // no fallback
    entry->release();
}

TEST_F(ItemManagerTest, ClearingTheSaleListFreesEveryEntry) {
    writeTable("XItem.csv", "id,name", {"5,gem"});
    items->loadItem(&helper);
    items->clearSaleItems();  // empty: nothing happens
    // Counted after the table is loaded, so the templates are in both the before and the after
    // figure.
    const int64_t before = engine::CCObject::liveObjectCount();
    // The entry is not released here: the list takes over the caller's reference. If it kept an
    // extra one, the live count would stay above the start value after clearing.
    items->addSaleItem(items->createSaleItem("5"));
    items->addSaleItem(items->createSaleItem("5"));
    EXPECT_EQ(items->getSaleItems()->count(), 2u);
    items->clearSaleItems();
    EXPECT_EQ(items->getSaleItems()->count(), 0u);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
    // This value needs more than 32 bits, so a narrower field anywhere between setter and getter
    // would lose it.
    items->setSaleRefreshTime(int64_t{1} << 40);
    EXPECT_EQ(items->getSaleRefreshTime(), int64_t{1} << 40);
}

TEST_F(ItemManagerTest, TablesStartEmpty) {
    // Other tests fill the same singleton, so this holds only when a test starts with the
    // manager's tables empty.
    EXPECT_EQ(items->getItemDict()->count(), 0u);
    EXPECT_EQ(items->getMagicMaxLevel(), 0);
    EXPECT_EQ(items->getSaleItems()->count(), 0u);
    EXPECT_FALSE(items->getMagicUpgradeFlag());
    items->setMagicUpgradeFlag(true);
    EXPECT_TRUE(items->getMagicUpgradeFlag());
}

}  // namespace
