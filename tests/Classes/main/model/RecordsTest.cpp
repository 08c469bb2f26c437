/*
 * Exercises the player's records: defaults, cloning, destruction, the mount's genius slots and the
 * lists a Character builds from its numbered fields. The _ALL_FIELDS macros join the field lists
 * that make up a class, and the RECORDTEST macros expand them to one statement per field, working
 * on local variables named record, source, copy and cloned. The Character tests fill fields, call
 * the build method and only then look entries up, since before the build the lookups answer an
 * empty text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"
#include "tests/support/TestSupport.h"

namespace {

#define ITEM_ALL_FIELDS(X) SORTABLE_FIELDS(X) QUALITYABLE_FIELDS(X) SCLIENT_ITEM_FIELDS(X)
#define EQUIPE_ALL_FIELDS(X) \
    ITEM_ALL_FIELDS(X) EQUIPEABLE_FIELDS(X) SELECTOBJECTDATA_FIELDS(X) ILLUSTRATIONDATA_FIELDS(X) EQUIPE_FIELDS(X)
#define SALEITEM_ALL_FIELDS(X) ITEM_ALL_FIELDS(X) SALEITEMDATA_FIELDS(X)
#define WUGONG_ALL_FIELDS(X) QUALITYABLE_FIELDS(X) ILLUSTRATIONDATA_FIELDS(X) WUGONG_FIELDS(X)
#define MAGICWEAPON_ALL_FIELDS(X) \
    WUGONG_ALL_FIELDS(X) EQUIPEABLE_FIELDS(X) SELECTOBJECTDATA_FIELDS(X) MAGICWEAPON_FIELDS(X)
// The mount template's gallery index starts at "0".
#define HORSEDATA_ALL_FIELDS(X) QUALITYABLE_FIELDS(X) X(std::string, gallaryIndex, "0") HORSEDATA_FIELDS(X)
#define HORSEONE_ALL_FIELDS(X) \
    HORSEDATA_ALL_FIELDS(X) EQUIPEABLE_FIELDS(X) SELECTOBJECTDATA_FIELDS(X) HORSEONE_FIELDS(X)
#define CHARACTER_ALL_FIELDS(X)                                                                   \
    INFO_FIELDS(X) SORTABLE_FIELDS(X) QUALITYABLE_FIELDS(X) ILLUSTRATIONDATA_FIELDS(X)           \
    SELECTOBJECTDATA_FIELDS(X) CHARACTER_FIELDS(X)
#define NPC_ALL_FIELDS(X) CHARACTER_ALL_FIELDS(X) HUASHENABLE_FIELDS(X) NPC_FIELDS(X)
#define SOULNPC_ALL_FIELDS(X) CHARACTER_ALL_FIELDS(X) SOULNPC_FIELDS(X)

using recordtest::Owned;

TEST(RecordsTest, FreshRecordsHoldTheirDefaults) {
#define CHECK_DEFAULTS(Class, FIELDS) RECORDTEST_CHECK_DEFAULTS(Class, FIELDS)
    CHECK_DEFAULTS(sClient::Item, ITEM_ALL_FIELDS)
    CHECK_DEFAULTS(Equipe, EQUIPE_ALL_FIELDS)
    CHECK_DEFAULTS(sClient::SaleItemData, SALEITEM_ALL_FIELDS)
    CHECK_DEFAULTS(WuGong, WUGONG_ALL_FIELDS)
    CHECK_DEFAULTS(MagicWeapon, MAGICWEAPON_ALL_FIELDS)
    CHECK_DEFAULTS(Mifa, MIFA_FIELDS)
    CHECK_DEFAULTS(HorseData, HORSEDATA_ALL_FIELDS)
    CHECK_DEFAULTS(HorseOne, HORSEONE_ALL_FIELDS)
    CHECK_DEFAULTS(Info, INFO_FIELDS)
    CHECK_DEFAULTS(Character, CHARACTER_ALL_FIELDS)
    CHECK_DEFAULTS(NPC, NPC_ALL_FIELDS)
    CHECK_DEFAULTS(SoulNPC, SOULNPC_ALL_FIELDS)
    CHECK_DEFAULTS(XPlayerData, XPLAYERDATA_FIELDS)
    CHECK_DEFAULTS(VipAwardV, VIPAWARDV_FIELDS)
    CHECK_DEFAULTS(StrengthenData, STRENGTHENDATA_FIELDS)
    CHECK_DEFAULTS(HuashenData, HUASHENDATA_FIELDS)
    CHECK_DEFAULTS(CombineBuddaData, COMBINEBUDDADATA_FIELDS)
    CHECK_DEFAULTS(VIPData, VIPDATA_FIELDS)
    CHECK_DEFAULTS(CollectHeroAward, COLLECTHEROAWARD_FIELDS)
    CHECK_DEFAULTS(RechargeData, RECHARGEDATA_FIELDS)
#undef CHECK_DEFAULTS
}

// The values the tables of the records name, written out.
TEST(RecordsTest, DefaultsNamedByTheRecordTables) {
    // The list-driven test takes its expected values from the field lists, so a default changed
    // there could still pass it; these literals would not.
    Owned<sClient::Item> item;
    EXPECT_EQ(item.record->maxIncrease, "0");
    EXPECT_EQ(item.record->useLimitCount, "9999");
    EXPECT_EQ(item.record->mainAttrType, 1);
    EXPECT_FALSE(item.record->inShop || item.record->inOffer || item.record->canOpenBatch);
    Owned<Equipe> equipe;
    EXPECT_EQ(equipe.record->equiptorid, "0");
    EXPECT_EQ(equipe.record->getSelectIndex(), -1);
    EXPECT_FALSE(equipe.record->isSelected());
    EXPECT_EQ(equipe.record->growth, "0");
    Owned<sClient::SaleItemData> sale;
    EXPECT_EQ(sale.record->saleId, "-1");
    EXPECT_EQ(sale.record->coin, "0");
    Owned<MagicWeapon> weapon;
    EXPECT_EQ(weapon.record->buffType, 0);
    EXPECT_EQ(weapon.record->equiptorid, "0");
    Owned<HorseData> horse;
    EXPECT_EQ(horse.record->gallaryIndex, "0");
    EXPECT_EQ(horse.record->geniusids, (GeniusIds{"-1", "-1", "-1", "-1", "-1"}));
    Owned<NPC> npc;
    EXPECT_EQ(npc.record->position, "-1");
    EXPECT_EQ(npc.record->potential, "0");
    EXPECT_EQ(npc.record->drugNum, "0");
    EXPECT_EQ(npc.record->activatedmifaindex, 0);
    Owned<CollectHeroAward> award;
    EXPECT_EQ(award.record->id, "1");
    EXPECT_EQ(award.record->collectionType, "1");
}

TEST(RecordsTest, ClonesCopyTheirListedFieldsOnly) {
// Fills the fields of source with values unlike their defaults, so a field copied by mistake and
// one left out both show. For example mainAttrType, default 1 with a 12-letter name, becomes 1 +
// 100 + 12 = 113; the copy must hold 113 if CLONED names it and 1 if not. Only the item fields are
// compared. The clone comes with one reference, which the caller has to release.
#define CHECK_CLONE(Class, FIELDS, CLONED, CopyClass)                     \
    {                                                                     \
        SCOPED_TRACE(#Class);                                             \
        Owned<Class> owned;                                               \
        Class* source = owned.record;                                     \
        FIELDS(RECORDTEST_SET_DISTINCT)                                   \
        std::set<std::string> cloned;                                     \
        CLONED(RECORDTEST_NOTE_CLONED)                                    \
        sClient::Item* made = source->clone();                            \
        CopyClass* copy = dynamic_cast<CopyClass*>(made);                 \
        ASSERT_NE(copy, nullptr);                                         \
        EXPECT_EQ(made->retainCount(), 1u);                               \
        ITEM_ALL_FIELDS(RECORDTEST_EXPECT_COPIED)                         \
        made->release();                                                  \
    }
    CHECK_CLONE(sClient::Item, ITEM_ALL_FIELDS, SCLIENT_ITEM_CLONED, sClient::Item)
    CHECK_CLONE(Equipe, EQUIPE_ALL_FIELDS, EQUIPE_CLONED, Equipe)
    CHECK_CLONE(sClient::SaleItemData, SALEITEM_ALL_FIELDS, SCLIENT_ITEM_CLONED, sClient::Item)
#undef CHECK_CLONE

    // The equipment's own fields, owner and selection.
    Owned<Equipe> owned;
    // The RECORDTEST macros need the names source, cloned and copy. This pass compares all of
    // EQUIPE_ALL_FIELDS, where CHECK_CLONE stops at the item fields.
    Equipe* source = owned.record;
    EQUIPE_ALL_FIELDS(RECORDTEST_SET_DISTINCT)
    std::set<std::string> cloned;
    EQUIPE_CLONED(RECORDTEST_NOTE_CLONED)
    Equipe* copy = source->clone();
    EQUIPE_ALL_FIELDS(RECORDTEST_EXPECT_COPIED)
    copy->release();
}

TEST(RecordsTest, CloneOfASaleEntryIsAPlainItem) {
    Owned<sClient::SaleItemData> sale;
    sClient::Item* copy = sale.record->clone();
    // The cast in CHECK_CLONE would accept a SaleItemData as an Item too; the null result here
    // proves that the copy has the plain type.
    EXPECT_EQ(dynamic_cast<sClient::SaleItemData*>(copy), nullptr);
    copy->release();
}

TEST(RecordsTest, DestroyedSelectablesLogTheirLine) {
    // Equipe, MagicWeapon, HorseOne and NPC have SELECTOBJECTDATA_FIELDS among their lists and log
    // the line once each; Item and HorseData don't, so six releases give four lines.
    enginetest::LogCapture log;
    (new Equipe())->release();
    (new MagicWeapon())->release();
    (new HorseOne())->release();
    (new NPC())->release();
    (new sClient::Item())->release();
    (new HorseData())->release();
    EXPECT_EQ(log.count("SelectObjectData进入析构函数"), 4u);
}

TEST(RecordsTest, MountGeniusSlotsRefuseIndexesOutsideTheFive) {
    Owned<HorseOne> horse;
    // 0 and 4 are the ends of the valid range. 5 and -1 return false, log one line each and leave
    // the five slots as they were.
    EXPECT_TRUE(horse.record->setGeniusId(0, "7"));
    EXPECT_TRUE(horse.record->setGeniusId(4, "9"));
    enginetest::LogCapture log;
    EXPECT_FALSE(horse.record->setGeniusId(5, "x"));
    EXPECT_FALSE(horse.record->setGeniusId(-1, "x"));
    EXPECT_EQ(horse.record->geniusids, (GeniusIds{"7", "-1", "-1", "-1", "9"}));
    EXPECT_EQ(log.count("horse: genius slot"), 2u);
}

// Null gets a text of its own, so a lookup that returned null can't pass for one that answered an
// empty string.
std::string textOf(engine::CCString* s) {
    return s == nullptr ? "(null)" : s->getCString();
}

TEST(CharacterTest, ArcaneTalentsSkipNonPositiveIdsAndClampTheGrade) {
    Owned<Character> owned;
    Character* c = owned.record;
    c->arcaneTalentId1 = "101";
    c->arcaneTalentId2 = "0";
    c->arcaneTalentId3 = "103";
    c->arcaneTalentId4 = "";
    c->arcaneTalentId5 = "105";
    c->arcaneTalentId6 = "-106";
    c->arcaneTalentId7 = "107";
    // Before the build the list is empty: every grade answers an empty text.
    EXPECT_EQ(textOf(c->getArcaneTalentByGrade("1")), "");
    c->buildArcaneTalentList();
    // Of the seven ids "0", "" and "-106" are skipped, which leaves 101, 103, 105 and 107 without
    // gaps.
    ASSERT_EQ(c->getArcaneTalentList()->count(), 4u);
    // Grades count from 1: "2" picks the second entry, 103, even though it came from
    // arcaneTalentId3. Grades below 1 give the first entry and those past 4 the last. The two
    // eleven-digit grades don't fit in 32 bits and must still clamp by their sign instead of
    // wrapping round.
    const struct {
        const char* grade;
        const char* talent;
    } cases[] = {{"1", "101"}, {"2", "103"}, {"3", "105"}, {"4", "107"}, {"0", "101"}, {"-3", "101"},
                 {"5", "107"}, {"9", "107"}, {"-99999999999", "101"}, {"99999999999", "107"}};
    for (const auto& g : cases) EXPECT_EQ(textOf(c->getArcaneTalentByGrade(g.grade)), g.talent) << g.grade;
}

TEST(CharacterTest, GradeNeedsClampToTheSevenEntries) {
    Owned<Character> owned;
    Character* c = owned.record;
    EXPECT_EQ(textOf(c->getGradeNeedByGrade("3")), "");
    c->gradeNeedStr1 = "a1";
    c->gradeNeedStr2 = "a2";
    c->gradeNeedStr3 = "a3";
    c->gradeNeedStr4 = "a4";
    c->gradeNeedStr5 = "a5";
    c->gradeNeedStr6 = "a6";
    c->gradeNeedStr7 = "a7";
    c->buildGradeNeedList();
    // Unlike the talent grades, these count from 0: "3" gives a4 and "6" the last entry, a7.
    // Higher grades stay at a7, while negative and empty ones give a1.
    const struct {
        const char* grade;
        const char* need;
    } cases[] = {{"0", "a1"}, {"3", "a4"}, {"6", "a7"}, {"9", "a7"}, {"-1", "a1"}, {"", "a1"}};
    for (const auto& g : cases) EXPECT_EQ(textOf(c->getGradeNeedByGrade(g.grade)), g.need) << g.grade;
}

TEST(CharacterTest, RelationListsHoldSixEntriesEmptyOnesIncluded) {
    Owned<Character> owned;
    Character* c = owned.record;
    EXPECT_EQ(textOf(c->getRelationName(0)), "");
    c->relationName1 = "r1";
    c->relationName2 = "r2";
    c->relationName4 = "r4";
    c->karma1DemandTypeInt = "1";
    // The bytes EF BC 8C are a fullwidth comma in UTF-8. The literal is split after them because a
    // hex escape takes in all hex digits that follow, so "10061" would become part of it. The list
    // keeps this text whole, separators included.
    c->karma1DemandId = "10023:10045\xEF\xBC\x8C" "10061";
    c->buildRelationLists();
    EXPECT_EQ(c->getKarmaTypeList()->count(), 6u);
    EXPECT_EQ(c->getKarmaIdList()->count(), 6u);
    EXPECT_EQ(textOf(static_cast<engine::CCString*>(c->getKarmaTypeList()->objectAtIndex(0))), "1");
    EXPECT_EQ(textOf(static_cast<engine::CCString*>(c->getKarmaIdList()->objectAtIndex(0))), c->karma1DemandId);
    // Empty names keep their place, so r4 stays at index 3 although relationName3 was not set; the
    // talent list would close such a gap. Indexes 6 and -1 lie outside and give an empty text.
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "r1"}, {1, "r2"}, {2, ""}, {3, "r4"}, {5, ""}, {6, ""}, {-1, ""}};
    for (const auto& r : cases) EXPECT_EQ(textOf(c->getRelationName(r.index)), r.name) << r.index;
}

TEST(CharacterTest, ListCopyOfCompanionsSharesTheRecordsWithBalancedCounts) {
    // createWithArray hands back an autoreleased array, so a pool must exist, and the copy lives
    // until drainPool().
    enginetest::ensurePool();
    engine::CCArray* source = new engine::CCArray();
    source->init();
    NPC* npcs[3];
    for (NPC*& npc : npcs) {
        npc = new NPC();
        source->addObject(npc);
        npc->release();
    }
    engine::CCArray* copy = engine::CCArray::createWithArray(source);
    ASSERT_NE(copy, nullptr);
    // Each record's creator reference was given up above, so with the source gone the copy alone
    // keeps them alive: same pointers, one reference each.
    source->release();
    ASSERT_EQ(copy->count(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->objectAtIndex(i), npcs[i]);
        EXPECT_EQ(npcs[i]->retainCount(), 1u);
    }
    // Capture begins just before the drain, so the three lines counted come from the records dying
    // with the copy. The pointers in npcs are no longer valid after it.
    enginetest::LogCapture log;
    enginetest::drainPool();  // the copy goes, and the records with it
    EXPECT_EQ(log.count("SelectObjectData进入析构函数"), 3u);
}

}  // namespace
