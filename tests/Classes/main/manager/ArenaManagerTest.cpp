/*
 * Checks the arena manager's list of opponents, the equipment, magic weapons and horses of viewed
 * players, and the two reward tables. The helpers build reference-counted objects, hand them to
 * the singleton manager and drop their own reference, so the manager's lists keep them alive.
 * Lookups then run through tables of cases whose owners and ids are prefixes of one another, such
 * as "1", "10" and "100", to catch partial matches. The reward cases write CSV files into the
 * fixture's bundle before loading them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class ArenaManagerTest : public configtest::ConfigFixture {
protected:
    ArenaManager* manager() { return ArenaManager::getInstance(); }
    void addArena(bool isMe) {
        auto* entry = new ArenaData();
        entry->isMe = isMe;
        manager()->addArenaData(entry);
        // A new object starts with a reference count of 1. The list has taken its own reference by
        // now, so giving up this one leaves the list as the owner, and clearing the list can free
        // the entry. The helpers below follow the same order.
        entry->release();
    }
    // A viewed equipment piece: its template id names it in the checks.
    void addEquip(const std::string& typeID, const std::string& type, const std::string& owner) {
        auto* equip = new Equipe();
        equip->typeID = typeID;
        equip->type = type;
        equip->equiptorid = owner;
        manager()->addViewEquip(equip);
        equip->release();
    }
    void addMagic(const std::string& id, const std::string& typeID, const std::string& part, const std::string& owner) {
        auto* magic = new MagicWeapon();
        magic->id = id;
        magic->typeID = typeID;
        magic->equippart = part;
        magic->equiptorid = owner;
        manager()->addViewMagic(magic);
        magic->release();
    }
    void addHorse(const std::string& id, const std::string& owner) {
        auto* horse = new HorseOne();
        horse->id = id;
        horse->equiptorid = owner;
        manager()->addViewHorse(horse);
        horse->release();
    }
    // A missing piece becomes the word "null", so a failed lookup shows up as a text mismatch and
    // not as a crash on a null pointer. Equipment is named by typeID, but magic weapons by id,
    // because several of them share a template id below.
    static std::string idOf(Equipe* equip) { return equip == nullptr ? "null" : equip->typeID; }
    static std::string idOf(MagicWeapon* magic) { return magic == nullptr ? "null" : magic->id; }
    ConfigHelper helper;
};

TEST_F(ArenaManagerTest, FreshManagerIsEmpty) {
    ArenaManager* m = manager();
    for (const std::string* text : {&m->myrank, &m->buytimes, &m->lefttimes, &m->arenapoints, &m->exp, &m->nextlevelexp})
        EXPECT_EQ(*text, "");
    EXPECT_EQ(m->arenaawardactivated, 0);
    EXPECT_EQ(m->arenaawardtookstatus, 0);
    EXPECT_EQ(m->yesterdayarenarank, 0);
    EXPECT_EQ(m->getArenaList(), nullptr);
    EXPECT_EQ(m->getViewNpcs(), nullptr);
    EXPECT_EQ(m->getIntegralRewards(), nullptr);
    EXPECT_EQ(m->getRankRewards(), nullptr);
    // Clearing lists that were never made must neither crash nor create them: getArenaList is
    // still null afterwards, and the lookups must cope with the absent lists too.
    m->clearArenaList();
    m->clearViewNpcs();
    m->clearViewEquips();
    m->clearViewMagics();
    m->clearViewHorses();
    EXPECT_EQ(m->getArenaList(), nullptr);
    EXPECT_EQ(m->getViewNpcEquip(0, "1"), nullptr);
    EXPECT_EQ(m->findViewMagicByOwner("1", "1"), nullptr);
    EXPECT_EQ(m->findViewMagicById("1"), nullptr);
    EXPECT_EQ(m->findViewMagicByTemplate("1", "1", "-1"), nullptr);
    EXPECT_EQ(m->findViewHorseByOwner("1"), nullptr);
}

TEST_F(ArenaManagerTest, MyArenaIndexTellsAMissingListFromAMissingEntry) {
    // This must come before the first addArena, since -1 stands for a list that does not exist
    // yet.
    EXPECT_EQ(manager()->getMyArenaIndex(), -1);
    const struct {
        std::vector<bool> marks;
        // With several marked entries the last one wins, so true, false, true gives 2. A list
        // without a mark gives -2. The case with no entries relies on the earlier ones having made
        // the list, because clearing empties it but keeps it; run first, it would meet no list and
        // get -1.
        int index;
    } cases[] = {
        {{false, false, true, false}, 2},
        {{true}, 0},
        {{true, false, true}, 2},
        {{false, false}, -2},
        {{}, -2},
    };
    for (const auto& c : cases) {
        manager()->clearArenaList();
        for (bool mark : c.marks) addArena(mark);
        EXPECT_EQ(manager()->getMyArenaIndex(), c.index);
    }
}

TEST_F(ArenaManagerTest, ViewedEquipmentByTypeAndOwner) {
    // The piece of owner "100" goes in first, so a lookup for "10" that compared only the start of
    // the owner would return 30001 instead of 30002.
    addEquip("30001", "2", "100");
    addEquip("30002", "1", "10");
    addEquip("30003", "2", "10");
    addEquip("30004", "3abc", "10");
    // Type 0 matches whatever type the owner has and gives the first piece added, so owner "10"
    // gets 30002. Other types are compared with the leading number of the type text, which is why
    // 3 finds "3abc". Type -1 is no wildcard and finds nothing.
    const struct {
        int type;
        const char* owner;
        const char* found;
    } cases[] = {
        {0, "10", "30002"},  {2, "10", "30003"}, {1, "10", "30002"}, {3, "10", "30004"},
        {4, "10", "null"},   {0, "100", "30001"}, {1, "100", "null"}, {0, "1", "null"},
        {0, "010", "null"},  {-1, "10", "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(manager()->getViewNpcEquip(c.type, c.owner)), c.found) << c.type << ' ' << c.owner;
        // Both lookups must agree on each case, so a change to one has to be carried over to the
        // other.
        EXPECT_EQ(idOf(manager()->getViewNpcEquips(c.type, c.owner)), c.found);
    }
}

TEST_F(ArenaManagerTest, ViewedMagicWeaponsByOwnerPartAndId) {
    addMagic("m1", "20001", "1", "100");
    addMagic("m2", "20002", "2", "10");
    addMagic("m3", "20003", "1", "10");
    // Part and owner are both compared as whole text: "01" does not find part "1", and owner "10"
    // passes over m1, which belongs to "100", to reach m3.
    const struct {
        const char* part;
        const char* owner;
        const char* found;
    } byOwner[] = {{"1", "10", "m3"}, {"2", "10", "m2"}, {"3", "10", "null"}, {"1", "100", "m1"}, {"2", "100", "null"},
                   {"1", "1", "null"}, {"01", "10", "null"}};
    for (const auto& c : byOwner)
        EXPECT_EQ(idOf(manager()->findViewMagicByOwner(c.part, c.owner)), c.found) << c.part << ' ' << c.owner;
    const struct {
        const char* id;
        const char* found;
    } byId[] = {{"m2", "m2"}, {"m", "null"}, {"m22", "null"}};
    for (const auto& c : byId) EXPECT_EQ(idOf(manager()->findViewMagicById(c.id)), c.found) << c.id;
}

TEST_F(ArenaManagerTest, ViewedMagicWeaponsByTemplateSkipTheExcludedPart) {
    addMagic("a", "20059", "1", "100");
    addMagic("b", "20059", "1", "10");
    addMagic("c", "20008", "2", "10");
    addMagic("d", "20059", "3", "10");
    // A weapon whose part text is "-1" itself: "-1" as the excluded part excludes nothing.
    addMagic("e", "20077", "-1", "10");
    // The excluded part skips a weapon that otherwise matches, and the search goes on. For 20059
    // and owner "10", excluding "1" passes over b and finds d, while excluding "2" changes nothing
    // and gives b. For 20008 the sole candidate sits in part "2", so excluding "2" leaves nothing.
    const struct {
        const char* templateId;
        const char* owner;
        const char* excluded;
        const char* found;
    } cases[] = {
        {"20059", "10", "-1", "b"},   {"20059", "10", "1", "d"},    {"20059", "10", "3", "b"},
        {"20059", "10", "2", "b"},    {"20008", "10", "2", "null"}, {"20008", "10", "-1", "c"},
        {"20059", "100", "1", "null"}, {"20059", "1", "-1", "null"}, {"2005", "10", "-1", "null"},
        {"20077", "10", "-1", "e"},    {"20077", "10", "1", "e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(manager()->findViewMagicByTemplate(c.templateId, c.owner, c.excluded)), c.found)
            << c.templateId << ' ' << c.owner << ' ' << c.excluded;
        EXPECT_EQ(idOf(manager()->getViewNpcMagicBySlot(c.templateId, c.owner, c.excluded)), c.found);
    }
}

TEST_F(ArenaManagerTest, ViewedHorsesByWholeOwner) {
    // The longer owner is added first, so finding h2 for "10" shows that h1 was compared in full
    // and passed over.
    addHorse("h1", "100");
    addHorse("h2", "10");
    const struct {
        const char* owner;
        const char* found;
    } cases[] = {{"10", "h2"}, {"100", "h1"}, {"1", "null"}, {"1000", "null"}};
    for (const auto& c : cases) {
        HorseOne* horse = manager()->findViewHorseByOwner(c.owner);
        EXPECT_EQ(horse == nullptr ? std::string("null") : horse->id, c.found) << c.owner;
    }
}

TEST_F(ArenaManagerTest, ViewListsHoldTheirEntriesUntilCleared) {
    auto* npc = new NPC();
    manager()->addViewNpc(npc);
    // A null entry is dropped without a trace: the count checked below stays at 1.
    manager()->addViewNpc(nullptr);
    // One reference belongs to this test and one to the list. Clearing the list gives back its
    // own, which leaves 1 for the release below.
    EXPECT_EQ(npc->retainCount(), 2u);
    EXPECT_EQ(manager()->getViewNpcs()->count(), 1u);
    manager()->clearViewNpcs();
    EXPECT_EQ(npc->retainCount(), 1u);
    // After a clear the list is still there but empty, whereas a fresh manager returns null.
    EXPECT_EQ(manager()->getViewNpcs()->count(), 0u);
    npc->release();
    addEquip("30001", "1", "10");
    manager()->clearViewEquips();
    EXPECT_EQ(manager()->getViewNpcEquip(0, "10"), nullptr);
    addMagic("m", "1", "1", "10");
    manager()->clearViewMagics();
    EXPECT_EQ(manager()->findViewMagicById("m"), nullptr);
    addHorse("h", "10");
    manager()->clearViewHorses();
    EXPECT_EQ(manager()->findViewHorseByOwner("10"), nullptr);
}

TEST_F(ArenaManagerTest, RewardRowsAreAppendedInFileOrderOnEveryLoad) {
    // Id 1 appears twice on purpose: the rows go into a plain list and not a table keyed by id, so
    // both are kept and index 1 holds the one with 200 points.
    writeTable("XRewareIntegral.csv", "id,points,configText", {"1,100,2:10001:1", "1,200,7:40001:5", "3,300,x"});
    writeTable("XRewardRank.csv", "id,rankingNum,rankingDepict,awardStr", {"1,10,top,7:40094:1", "2,50,good,7:40001:1"});
    manager()->loadRewardIntegral(&helper);
    manager()->loadRewardRank(&helper);
    engine::CCArray* points = manager()->getIntegralRewards();
    ASSERT_EQ(points->count(), 3u);
    auto* second = static_cast<ArenaPointAward*>(points->objectAtIndex(1));
    EXPECT_EQ(second->id, "1");
    EXPECT_EQ(second->points, "200");
    EXPECT_EQ(second->configText, "7:40001:5");
    // ArenaPointAward has an id of its own that hides the one inherited from Arena. The loader
    // fills the derived field, and the base field stays empty.
    EXPECT_EQ(second->Arena::id, "");
    engine::CCArray* ranks = manager()->getRankRewards();
    ASSERT_EQ(ranks->count(), 2u);
    auto* rank = static_cast<RewardRankData*>(ranks->objectAtIndex(0));
    EXPECT_EQ(rank->id, "1");
    EXPECT_EQ(rank->rankingNum, "10");
    EXPECT_EQ(rank->rankingDepict, "top");
    EXPECT_EQ(rank->awardStr, "7:40094:1");
    // A count of 1 means the list is the row's sole owner, with no reference left over from the
    // loader that would keep the row alive after the list lets it go.
    EXPECT_EQ(rank->retainCount(), 1u);
    manager()->loadRewardIntegral(&helper);
    manager()->loadRewardRank(&helper);
    // The pointers taken before the second load are still good, because loading appends to the
    // same lists. Index 5 is the third row of the second pass, so its id is 3.
    EXPECT_EQ(points->count(), 6u);
    EXPECT_EQ(static_cast<ArenaPointAward*>(points->objectAtIndex(5))->id, "3");
    EXPECT_EQ(ranks->count(), 4u);
}

TEST_F(ArenaManagerTest, MissingFilesLeaveEmptyLists) {
    enginetest::LogCapture log;
    manager()->loadRewardIntegral(&helper);
    manager()->loadRewardRank(&helper);
    EXPECT_EQ(log.count("config: cannot open"), 2u);
    EXPECT_EQ(log.count("config: cannot open config/XRewareIntegral.csv"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/XRewardRank.csv"), 1u);
    // A load makes its list even when the file cannot be opened, so callers get an empty list here
    // and null only before loading.
    ASSERT_NE(manager()->getIntegralRewards(), nullptr);
    ASSERT_NE(manager()->getRankRewards(), nullptr);
    EXPECT_EQ(manager()->getIntegralRewards()->count(), 0u);
    EXPECT_EQ(manager()->getRankRewards()->count(), 0u);
}

}  // namespace
