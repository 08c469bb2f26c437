/*
 * Drives the PersonManager singleton over small tables that the tests write themselves. A table
 * test writes its rows, hands the fixture's ConfigHelper to the matching load method and reads the
 * result back through the lookups, so the load has to come first. Some tests expect lists that
 * were never loaded, which means the manager must start each test with nothing left from the one
 * before. Companions made by createNpc belong to the test, which releases them, while rows and
 * lists from the getters stay with the manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <set>
#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class PersonManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // An array from create() leaves its first reference to the autorelease pool, so a pool
        // must exist before a test makes one.
        enginetest::ensurePool();
    }
    // The pointer is taken when the fixture is constructed, before SetUp runs, so SetUp must keep
    // the same instance.
    PersonManager* persons = PersonManager::getInstance();
    ConfigHelper helper;
};

TEST_F(PersonManagerTest, MonsterReplacesTheCompanionOfItsId) {
    writeTable("XNpc.csv", "id,name,code,gender,quality,baseAttack,description", {"7,hero,c7,1,3,100,d", "8,other,c8,0,2,5,d"});
    writeTable("XMonster.csv", "id,name,code,gender,quality,baseAttack", {"7,beast,m7,0,1,999"});
    persons->loadNpc(&helper);
    persons->loadMonster(&helper);
    Character* seven = persons->getNpcData("7");
    ASSERT_NE(dynamic_cast<NPC*>(seven), nullptr);
    EXPECT_EQ(seven->name, "beast");
    EXPECT_EQ(seven->code, "m7");
    EXPECT_EQ(seven->quality, "1");
    EXPECT_EQ(seven->baseAttack, "");  // only the monster columns are read
    EXPECT_EQ(seven->description, "");
    EXPECT_EQ(persons->getNpcData("8")->name, "other");
    EXPECT_EQ(persons->getNpcCode("8"), "c8");
    EXPECT_EQ(persons->getNpcCode("9"), "");
}

// getNpcData answers an unknown id with the row of 10001, so a non-null result does not prove that
// the id exists; its typeID does. createNpc and getNpcCode do not fall back.
TEST_F(PersonManagerTest, NpcLookupFallsBackButCreationDoesNot) {
    writeTable("XNpc.csv", "id,name", {"10001,fallback"});
    persons->loadNpc(&helper);
    EXPECT_EQ(persons->getNpcData("5")->typeID, "10001");
    EXPECT_EQ(persons->createNpc("5", 0), nullptr);
    EXPECT_EQ(persons->getNpcCode("5"), "");
}

TEST_F(PersonManagerTest, CreatedCompanionsCopyTheTemplateAndEstimateBattlePower) {
    // The battle power takes in the innate weapon's baseBattlePower, which comes from ItemManager,
    // so the weapons are loaded before a companion is made.
    writeTable("XMagic.csv", "id,baseBattlePower", {"20001,7", "301,40"});
    ItemManager::getInstance()->loadMagic(&helper);
    // A talent id of 0 means none, so row 7 ends up with one talent. Row 8 asks for weapon 999,
    // which XMagic.csv lacks.
    writeTable("XNpc.csv",
               "id,name,code,baseAttack,baseDefense,baseHp,baseMagic,geniusMagicType,gallaryIndex,quality,"
               "arcaneTalentId1,arcaneTalentId2,gradeNeedStr1,relationName1,karma1DemandTypeInt",
               {"7,hero,c7,100,80,500,60,301,g7,3,101,0,n1,r1,1", "8,weak,c8,1,1,1,1,999,g8,1,,,,,"});
    persons->loadNpc(&helper);
    // The kind picks the class: 1 gives an NPC, 2 a SoulNPC and 0 a Character that is neither. A
    // SoulNPC is not an NPC, so a cast to NPC gives null for kind 2.
    const struct {
        int kind;
        bool isNpc, isSoul;
    } kinds[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& k : kinds) {
        Character* npc = persons->createNpc("7", k.kind);
        ASSERT_NE(npc, nullptr) << k.kind;
        EXPECT_EQ(dynamic_cast<NPC*>(npc) != nullptr, k.isNpc);
        EXPECT_EQ(dynamic_cast<SoulNPC*>(npc) != nullptr, k.isSoul);
        EXPECT_EQ(npc->npcKind, k.kind);
        EXPECT_EQ(npc->typeID, "7");
        EXPECT_EQ(npc->name, "hero");
        EXPECT_EQ(npc->quality, "3");
        // The row has g7 here, but a made companion does not take it over.
        EXPECT_EQ(npc->gallaryIndex, "");
        // The figure agrees with twice attack and defence plus hp, magic and weapon: 200 + 160 +
        // 500 + 60 + 40 = 960. The same sum gives 13 for row 8: 2 + 2 + 1 + 1 + 7.
        EXPECT_EQ(npc->battlePowerEstimate, "960");
        EXPECT_EQ(npc->getArcaneTalentList()->count(), 1u);
        EXPECT_EQ(npc->getKarmaTypeList()->count(), 6u);
        EXPECT_STREQ(npc->getRelationName(0)->getCString(), "r1");
        // Grades count from 0 and columns from 1, so grade "0" reads gradeNeedStr1.
        EXPECT_STREQ(npc->getGradeNeedByGrade("0")->getCString(), "n1");
        // The one reference is the caller's; without the release the companion would leak.
        EXPECT_EQ(npc->retainCount(), 1u);
        npc->release();
    }
    // The template's lists stay empty.
    EXPECT_EQ(persons->getNpcData("7")->getArcaneTalentList()->count(), 0u);
    // An unknown innate weapon falls back to "20001".
    Character* weak = persons->createNpc("8", 1);
    EXPECT_EQ(weak->battlePowerEstimate, "13");
    weak->release();

    enginetest::LogCapture log;
    EXPECT_EQ(persons->createNpc("7", 3), nullptr);
    EXPECT_EQ(persons->createNpc("7", -1), nullptr);
    EXPECT_EQ(log.count("person: no companion of kind"), 2u);
}

TEST_F(PersonManagerTest, TheStoryCompanionIsMadeFromItsRowAndAddedOnce) {
    // 10001 has a row, so the null for id 5 further down shows that the fallback of getNpcData is
    // not used here.
    writeTable("XNpc.csv", "id,name,evoluationLevel,evoluationTargetId", {"7,fox,2,8", "10001,fallback,0,0"});
    persons->loadNpc(&helper);
    auto* person = new Person();
    NPC* companion = persons->addStoryCompanion(person, "7");
    ASSERT_NE(companion, nullptr);
    // The companion is filed under the fixed id 1000, not under its type id 7.
    EXPECT_EQ(person->findNpcById("1000"), companion);
    EXPECT_EQ(companion->typeID, "7");
    EXPECT_EQ(companion->name, "fox");
    EXPECT_EQ(companion->evoluationLevel, "2");
    EXPECT_EQ(companion->evoluationTargetId, "8");
    EXPECT_FALSE(companion->ismain);
    EXPECT_EQ(companion->position, "2");
    EXPECT_EQ(companion->level, "1");
    EXPECT_EQ(companion->retainCount(), 1u) << "held by the person alone";
    // No row (no fallback) or no person: nothing is made.
    EXPECT_EQ(persons->addStoryCompanion(person, "5"), nullptr);
    EXPECT_EQ(persons->addStoryCompanion(nullptr, "7"), nullptr);
    EXPECT_EQ(person->getNpcList()->count(), 1u);
    // This lets go of the companion too, as the person holds its only reference; the pointer must
    // not be used from here on.
    person->release();
}

TEST_F(PersonManagerTest, BattlePowerEstimateSaturates) {
    // Attack and defence together, 4000000000, already pass INT_MAX at 2147483647, and the second
    // row falls below INT_MIN likewise. The estimate has to stop at the limit instead of wrapping
    // to the other sign.
    writeTable("XNpc.csv", "id,baseAttack,baseDefense,baseHp,baseMagic",
               {"1,2000000000,2000000000,2000000000,2000000000", "2,-2000000000,-2000000000,-5,-5"});
    persons->loadNpc(&helper);
    Character* high = persons->createNpc("1", 0);
    Character* low = persons->createNpc("2", 0);
    EXPECT_EQ(high->battlePowerEstimate, std::to_string(INT_MAX));
    EXPECT_EQ(low->battlePowerEstimate, std::to_string(INT_MIN));
    high->release();
    low->release();
}

TEST_F(PersonManagerTest, RandomNamesJoinAFamilyAndAGivenName) {
    writeTable("HeroFirstName.csv", "FirstName", {"Li", "Wang"});
    writeTable("HeroMan.csv", "ManName", {"Fei"});
    writeTable("HeroWoman.csv", "WomanName", {"Yan"});
    persons->loadFirstNames(&helper);
    persons->loadManNames(&helper);
    persons->loadWomanNames(&helper);
    // Gender 1 takes the given name from HeroMan.csv; the other values tried take it from
    // HeroWoman.csv. The family name from HeroFirstName.csv comes first.
    const struct {
        int gender;
        std::set<std::string> outcomes;
    } cases[] = {{1, {"LiFei", "WangFei"}}, {0, {"LiYan", "WangYan"}}, {2, {"LiYan", "WangYan"}}};
    for (const auto& c : cases) {
        std::set<std::string> seen;
        // With two names drawn evenly, the chance that 200 draws miss one is 2 in 2 to the power
        // of 200. Comparing whole sets also catches a name that should not occur.
        for (int i = 0; i < 200; ++i) seen.insert(persons->getRandomName(c.gender)->getCString());
        EXPECT_EQ(seen, c.outcomes) << c.gender;
    }
}

TEST_F(PersonManagerTest, EmptyNameListsContributeNothing) {
    // This table has its header but no rows, while HeroWoman.csv is never loaded; both leave their
    // part of the name out.
    writeTable("HeroFirstName.csv", "FirstName", {});
    writeTable("HeroMan.csv", "ManName", {"Fei"});
    persons->loadFirstNames(&helper);
    persons->loadManNames(&helper);
    EXPECT_STREQ(persons->getRandomName(1)->getCString(), "Fei");
    EXPECT_STREQ(persons->getRandomName(0)->getCString(), "");  // women's names never loaded
}

TEST_F(PersonManagerTest, StrengthenRowsByQualityAndLevel) {
    writeTable("XNpcStrengthen.csv", "quality,diyerLv,attackAdd,defendAdd,hpAdd,mpAdd",
               {"1,3,10,11,12,13", "1,4,20,21,22,23", "2,1,5,6,7,8", "2,3,100,50,70,9", "2,4,150,30,70,9"});
    persons->loadNpcStrengthen(&helper);
    // A level may reach quality + 2. Quality 1 thus ends at 3 and its row for level 4 is not given
    // out, while quality 2 ends at 4. The level is matched as text, so 04 finds nothing although 4
    // does.
    const struct {
        const char* quality;
        const char* level;
        const char* attack;  // null: no row
    } cases[] = {{"1", "3", "10"}, {"1", "4", nullptr}, {"2", "4", "150"}, {"2", "04", nullptr},
                 {"9", "1", nullptr}, {"", "1", nullptr}, {"2", "2", nullptr}};
    for (const auto& c : cases) {
        StrengthenData* row = persons->getStrengthenData(c.quality, c.level);
        if (c.attack == nullptr) {
            EXPECT_EQ(row, nullptr) << c.quality << '/' << c.level;
        } else {
            ASSERT_NE(row, nullptr) << c.quality << '/' << c.level;
            EXPECT_EQ(row->attackAdd, c.attack);
        }
    }
    // The result is the second value less the first, 100 - 150 = -50, and an empty value counts as
    // 0.
    EXPECT_EQ(persons->getIncrement("150", "100"), "-50");
    EXPECT_EQ(persons->getIncrement("", "7"), "7");
}

TEST_F(PersonManagerTest, FillStrengthenDataGivesTheGainOfOneStep) {
    writeTable("XNpcStrengthen.csv", "quality,diyerLv,attackAdd,defendAdd,hpAdd,mpAdd",
               {"2,1,5,6,7,8", "2,3,100,50,70,9", "2,4,150,30,70,9"});
    persons->loadNpcStrengthen(&helper);
    // Level n yields row n + 1 less row n: from 3 to 4 attack gains 150 - 100 = 50 and defence 30
    // - 50 = -20. Where the next row cannot be had, all four fields are left alone.
    const struct {
        const char* quality;
        int level;
        const char *attack, *defend, *hp, *mp;
    } cases[] = {
        {"2", 0, "5", "6", "7", "8"},         // level 0: the level-1 row itself
        {"2", -3, "old", "old", "old", "old"},  // no row of level -2
        {"2", 3, "50", "-20", "0", "0"},       // the difference of levels 3 and 4
        {"2", 1, "old", "old", "old", "old"},   // no level 2: unchanged
        {"2", 4, "old", "old", "old", "old"},   // level 5 lies above quality + 2
        {"7", 0, "old", "old", "old", "old"},   // unknown quality
    };
    for (const auto& c : cases) {
        StrengthenData* target = new StrengthenData();
        // The marker tells a field that was left alone from one that was set to 0.
        target->attackAdd = target->defendAdd = target->hpAdd = target->mpAdd = "old";
        target->quality = "q";
        persons->fillStrengthenData(target, c.quality, c.level);
        EXPECT_EQ(target->attackAdd, c.attack) << c.level;
        EXPECT_EQ(target->defendAdd, c.defend) << c.level;
        EXPECT_EQ(target->hpAdd, c.hp) << c.level;
        EXPECT_EQ(target->mpAdd, c.mp) << c.level;
        EXPECT_EQ(target->quality, "q");
        EXPECT_EQ(target->diyerLv, "");
        target->release();
    }
    // A null target has to be accepted; the test passes if the call returns.
    persons->fillStrengthenData(nullptr, "2", 0);
}

TEST_F(PersonManagerTest, TransformationValuesByLevel) {
    // Each column has its own number, so a value read from a neighbouring column would show.
    writeTable("XNpcEvolution.csv", "id,consumeMerit,buffAttack,buffDefense,buffHp,buffMagic,drugNum", {"1,10,11,12,13,14,15"});
    persons->loadNpcEvolution(&helper);
    auto part = persons->createHuashenAble("1");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->consumeMerit, "10");
    EXPECT_EQ(part->buffAttack, "11");
    EXPECT_EQ(part->buffDefense, "12");
    EXPECT_EQ(part->buffHp, "13");
    EXPECT_EQ(part->buffMagic, "14");
    EXPECT_EQ(part->drugNum, "15");
    EXPECT_EQ(persons->createHuashenAble("2"), nullptr);
}

// A list that was never loaded and a target that is not in it both give null; the logged message
// tells them apart. The inner block ends the first capture before the second is made.
TEST_F(PersonManagerTest, CombinedCompanionsByTarget) {
    {
        enginetest::LogCapture log;
        EXPECT_EQ(persons->findCombineNpc("5"), nullptr);
        EXPECT_TRUE(log.contains("没有合体npc"));
    }
    // Target 5 has two rows, and the first in the table, id 1, is returned. The empty requirement8
    // of row 3 is read as 0. Targets are matched as text, so 05 is not 5.
    writeTable("XEvolution.csv", "id,targetId,requirement8,vipRequirement", {"1,5,9,2", "2,5,8,3", "3,6,,"});
    persons->loadEvolution(&helper);
    EXPECT_EQ(persons->getCombineNpcList()->count(), 3u);
    ASSERT_NE(persons->findCombineNpc("5"), nullptr);
    EXPECT_EQ(persons->findCombineNpc("5")->id, "1");
    EXPECT_EQ(persons->findCombineNpc("6")->requirement8, "0");
    enginetest::LogCapture log;
    EXPECT_EQ(persons->findCombineNpc("05"), nullptr);
    EXPECT_TRUE(log.contains("合体npc中没有没找到该合体npc"));
}

TEST_F(PersonManagerTest, VipLevelsAreTextKeysClampedToTheTop) {
    // Sixteen levels and the odd row 01 make 17 entries, since 1 and 01 are different text keys.
    // The highest level is 15, so 99 is cut down to it, while -1 is not raised to 0 and finds
    // nothing.
    std::vector<std::string> rows;
    for (int level = 0; level <= 15; ++level) rows.push_back("v" + std::to_string(level) + "," + std::to_string(level) + ",d");
    rows.push_back("odd,01,x");
    writeTable("XVip.csv", "id,level,description", rows);
    persons->loadVip(&helper);
    EXPECT_EQ(persons->getVipMaxLevel(), 15);
    EXPECT_EQ(persons->getVipData(99)->id, "v15");
    EXPECT_EQ(persons->getVipData(3)->id, "v3");
    EXPECT_EQ(persons->getVipData(-1), nullptr);
    EXPECT_EQ(persons->getVipData(1)->id, "v1");
    EXPECT_EQ(persons->findVipData("01")->id, "odd");
    EXPECT_EQ(persons->getVipDict()->count(), 17u);
}

TEST_F(PersonManagerTest, VipLevelWrittenWithAZeroIsNotFoundByItsNumber) {
    // The highest level is worked out as a number, 01 being 1, but the lookup turns 1 into the
    // text "1", which has no row. The top level can therefore lack data under its own number.
    writeTable("XVip.csv", "id,level", {"a,0", "b,01"});
    persons->loadVip(&helper);
    EXPECT_EQ(persons->getVipData(1), nullptr);
    EXPECT_EQ(persons->getVipMaxLevel(), 1);
}

TEST_F(PersonManagerTest, RewardRowsGetTheirIndexesAndOpenRowsAreListed) {
    // An empty collectionType becomes 1, and progress and requirement, which have no column here,
    // become 0.
    writeTable("XRewardCollection.csv", "id,description,collectionType", {"1,a,2", "2,b,"});
    writeTable("XRewardLevel.csv", "level,npcId", {"10,1", "5,2", "30,3"});
    writeTable("XPlayer.csv", "id,upgradeNeed,rewardStr", {"1,100,2:1:3"});
    persons->loadRewardCollection(&helper);
    persons->loadRewardLevel(&helper);
    persons->loadPlayer(&helper);
    engine::CCArray* collection = persons->getCollectionAwards();
    ASSERT_EQ(collection->count(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        auto* row = static_cast<CollectHeroAward*>(collection->objectAtIndex(i));
        EXPECT_EQ(row->index, static_cast<int>(i));
        EXPECT_EQ(row->progress, "0");
        EXPECT_EQ(row->requirement, "0");
    }
    EXPECT_EQ(static_cast<CollectHeroAward*>(collection->objectAtIndex(1))->collectionType, "1");

    // Without a target the manager's own list is returned, not a copy, so marking a row in it
    // changes what later calls see. The rows keep the table's order 10, 5, 30 and are numbered 0,
    // 1, 2.
    engine::CCArray* levels = persons->addCollectionStatus(nullptr);
    ASSERT_EQ(levels->count(), 3u);
    EXPECT_EQ(persons->getRewardLevelList(), levels);
    EXPECT_EQ(persons->getLevelAwardList(), levels);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(static_cast<VipAwardV*>(levels->objectAtIndex(i))->index, static_cast<int>(i));
    // Level 5 is now taken, so a given array receives the rows for 10 and 30 alone.
    static_cast<VipAwardV*>(levels->objectAtIndex(1))->taken = true;
    engine::CCArray* open = engine::CCArray::create();
    EXPECT_EQ(persons->addCollectionStatus(open), open);
    ASSERT_EQ(open->count(), 2u);
    EXPECT_EQ(static_cast<VipAwardV*>(open->objectAtIndex(0))->level, "10");
    EXPECT_EQ(static_cast<VipAwardV*>(open->objectAtIndex(1))->level, "30");

    // This lookup goes by the id in XPlayer.csv: XRewardLevel.csv has three rows, yet id 2 finds
    // nothing.
    EXPECT_EQ(persons->getRewardLevelData("1")->rewardStr, "2:1:3");
    EXPECT_EQ(persons->getRewardLevelData("2"), nullptr);
}

// A reward row's index is its id less one; an id whose index would leave the int range is
// refused with one line naming the table and row, and the rows around it load as before.
TEST_F(PersonManagerTest, RewardRowsWithIdsBeyondTheIntRangeAreRefused) {
    // The id -2147483647 less one is exactly INT_MIN and passes. 2147483648 is refused although
    // one less would fit, so the id itself has to be an int as well. The lowest id here less one
    // would overflow even 64 bits, so the range has to be checked before subtracting.
    writeTable("XRewardCollection.csv", "id,description,collectionType",
               {"1,a,2", "-9223372036854775808,b,1", "9223372036854775807,c,1", "2147483648,d,1",
                "-2147483648,e,1", "2147483647,f,1", "-2147483647,g,1", "3,h,0"});
    enginetest::LogCapture log;
    persons->loadRewardCollection(&helper);
    const struct {
        const char* description;
        int index;
    } kept[] = {{"a", 0}, {"f", 2147483646}, {"g", INT_MIN}, {"h", 2}};
    engine::CCArray* collection = persons->getCollectionAwards();
    ASSERT_EQ(collection->count(), std::size(kept));
    for (unsigned i = 0; i < std::size(kept); ++i) {
        auto* row = static_cast<CollectHeroAward*>(collection->objectAtIndex(i));
        EXPECT_EQ(row->description, kept[i].description);
        EXPECT_EQ(row->index, kept[i].index);
    }
    // Rows are counted from 1 without the header, so 2147483648, the fourth data row, is named as
    // row 4.
    for (const char* refused : {"row 2 refused: id -9223372036854775808", "row 3 refused: id 9223372036854775807",
                                "row 4 refused: id 2147483648", "row 5 refused: id -2147483648"}) {
        EXPECT_EQ(log.count(std::string("config: XRewardCollection.csv ") + refused), 1u) << refused;
    }
    EXPECT_EQ(log.count("XRewardCollection.csv"), 4u);
}

TEST_F(PersonManagerTest, LevelRewardsBeforeLoadingAreNull) {
    // A null target asks for the manager's own list, which does not exist before loading; a given
    // array comes back as it was.
    EXPECT_EQ(persons->addCollectionStatus(nullptr), nullptr);
    engine::CCArray* target = engine::CCArray::create();
    EXPECT_EQ(persons->addCollectionStatus(target), target);
    EXPECT_EQ(target->count(), 0u);
    EXPECT_EQ(persons->getCollectionAwards(), nullptr);
}

// getRechargeData is a lookup that also writes: it appends rows until the index exists, so asking
// for 5 with two rows makes six. A reader that must not change the list has to check its count
// first. A negative index appends nothing.
TEST_F(PersonManagerTest, RechargeRowsAreAppendedUpToTheIndex) {
    EXPECT_EQ(persons->getRechargeList()->count(), 0u);
    RechargeData* first = persons->getRechargeData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(persons->getRechargeList()->count(), 1u);
    EXPECT_EQ(persons->getRechargeData(0), first);
    RechargeData* second = persons->getRechargeData(1);
    EXPECT_EQ(second, persons->getRechargeList()->objectAtIndex(1));
    EXPECT_EQ(persons->getRechargeList()->count(), 2u);
    persons->getRechargeData(5);
    EXPECT_EQ(persons->getRechargeList()->count(), 6u);
    enginetest::LogCapture log;
    EXPECT_EQ(persons->getRechargeData(-1), nullptr);
    EXPECT_TRUE(log.contains("person: no recharge row -1"));
    EXPECT_EQ(persons->getRechargeList()->count(), 6u);
}

// A shorter goods list drops the rows past its end and keeps the rows before it.
TEST_F(PersonManagerTest, RechargeListIsCutToASize) {
    persons->truncateRechargeList(2);  // no list yet: nothing
    // Index 3 makes four rows. Cutting to 5 then adds nothing, and cutting to 2 leaves the same
    // row object at index 1, so a pointer to it stays good.
    persons->getRechargeData(3);
    RechargeData* kept = persons->getRechargeData(1);
    persons->truncateRechargeList(5);
    EXPECT_EQ(persons->getRechargeList()->count(), 4u);
    persons->truncateRechargeList(2);
    EXPECT_EQ(persons->getRechargeList()->count(), 2u);
    EXPECT_EQ(persons->getRechargeList()->objectAtIndex(1), kept);
    persons->truncateRechargeList(0);
    EXPECT_EQ(persons->getRechargeList()->count(), 0u);
}

TEST_F(PersonManagerTest, TypeTextsByTheFirstCharacter) {
    // The texts come from LangMgr, which finds its file through game.cfg, so loadLangFile has to
    // run before the lookups.
    put("game.cfg", "LangFile=t.xml\n");
    put("lang/t.xml", "<r><e key=\"234\"><t>t0</t></e><e key=\"206\"><t>t1</t></e><e key=\"109\"><t>t2</t></e>"
                      "<e key=\"9\"><t>t3</t></e><e key=\"16\"><t>t4</t></e><e key=\"339\"><t>t5</t></e>"
                      "<e key=\"22\"><t>t6</t></e></r>");
    LangMgr::getInstance()->loadLangFile();
    // The first character decides: 1x leads to the text with key 206, and 5x to key 339. Codes
    // that do not start with 0 to 6 have no text.
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"0", "t0"}, {"1x", "t1"}, {"2", "t2"}, {"3", "t3"}, {"4", "t4"}, {"5x", "t5"},
                 {"6", "t6"}, {"7", ""},    {"", ""},    {"a", ""}};
    for (const auto& c : cases) EXPECT_EQ(persons->getTypeText(c.code), c.text) << c.code;
}

// Both setters write the same list. Setting retains the new array and releases the old, and the
// first reference belongs to the pool, hence a count of 2 while set and 1 after. Setting the same
// array again must leave the count alone. Null lets go of the list but does not touch the login
// day count.
TEST_F(PersonManagerTest, NewcomerListHoldsOneReference) {
    engine::CCArray* first = engine::CCArray::create();
    engine::CCArray* second = engine::CCArray::create();
    persons->setLoginDayCount(3);
    persons->setNewcomerAwardList(first);
    EXPECT_EQ(first->retainCount(), 2u);
    persons->setNewcomerAwards(first);  // the same list: nothing changes
    EXPECT_EQ(first->retainCount(), 2u);
    persons->setNewcomerAwardList(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    EXPECT_EQ(persons->getNewcomerAwards(), second);
    persons->setNewcomerAwardList(nullptr);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(persons->getNewcomerAwardList(), nullptr);
    EXPECT_EQ(persons->getLoginDayCount(), 3);
}

TEST_F(PersonManagerTest, HandOverValuesKeepTheirLastValue) {
    EXPECT_EQ(persons->getInfoMode(), 0);
    EXPECT_EQ(persons->getInfoNpcId(), "");
    EXPECT_EQ(persons->getPerson(), nullptr);
    persons->setInfoMode(2);
    persons->setInfoNpcId("10934");
    persons->setSelectedPosition(4);
    persons->setInfoFlag(true);
    EXPECT_EQ(persons->getInfoMode(), 2);
    EXPECT_EQ(persons->getInfoNpcId(), "10934");
    EXPECT_EQ(persons->getSelectedPosition(), 4);
    EXPECT_TRUE(persons->getInfoFlag());
    // Unlike the newcomer list, this one is not retained: the count stays 1, so whoever sets it
    // must keep it alive for as long as it may be read.
    engine::CCArray* announcements = engine::CCArray::create();
    persons->setLoginAnnouncements(announcements);
    EXPECT_EQ(persons->getLoginAnnouncements(), announcements);
    EXPECT_EQ(announcements->retainCount(), 1u);
}

}  // namespace
