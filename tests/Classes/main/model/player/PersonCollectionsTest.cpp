// The player model's collections: lookups, line-ups, sort keys and orders, chat, friends,
// items, horses, soul stones, gifts and which operations mark the red dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/RecordBuild.h"
#include "tests/support/model/SettledPools.h"

using modeltest::equip;
using modeltest::horse;
using modeltest::item;
using modeltest::magic;
using modeltest::npc;
using modeltest::soul;

namespace {

// Exercises the player model's lists of records on a fresh model for each case. Builder functions
// make the records, the fixture hands them over with their reference, and a case then compares
// lists as plain id strings in order. Two kinds of hand-over occur: most add calls take a
// reference of their own, while chat messages and ten-draw awards pass over the maker's. The
// red-dot flag lives in a shared game object rather than in the model, so a case that reads it
// resets it first.
class PersonCollectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lists made with CCArray::create() are not released by the cases that make them, so a
        // pool has to exist before any case runs.
        enginetest::ensurePool();
        person = new Person();
    }
    void TearDown() override { person->release(); }

    // Hands a new record to the model and drops the maker's reference.
    template <typename T, typename Add>
    T* give(T* record, Add add) {
        (person->*add)(record);
        // The model took its own reference in the add call, so this one is surplus. From here the
        // returned pointer is borrowed: it stays valid while the model holds the record and
        // dangles once the record is replaced or removed.
        record->release();
        return record;
    }
    NPC* addNpc(NPC* n) { return give(n, &Person::addNpc); }
    Equipe* addEquip(Equipe* e) { return give(e, &Person::addEquip); }
    MagicWeapon* addMagic(MagicWeapon* m) { return give(m, &Person::addMagic); }
    HorseOne* addHorse(HorseOne* h) { return give(h, &Person::addHorse); }
    sClient::Item* addItem(sClient::Item* i) { return give(i, &Person::addItem); }
    SoulNPC* addSpirit(SoulNPC* s) { return give(s, &Person::addSpirit); }

    // Flattens a list to ids so that content and order can be compared in one expectation. The
    // classes are tried one after another by dynamic_cast, and a record that matches none adds "?"
    // instead of being skipped, so the result keeps the list's length.
    static std::vector<std::string> ids(engine::CCArray* list) {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            engine::CCObject* o = list->objectAtIndex(i);
            if (auto* n = dynamic_cast<Info*>(o)) out.push_back(n->id);
            else if (auto* e = dynamic_cast<sClient::Item*>(o)) out.push_back(e->id);
            else if (auto* m = dynamic_cast<MagicWeapon*>(o)) out.push_back(m->id);
            else if (auto* h = dynamic_cast<HorseOne*>(o)) out.push_back(h->id);
            else if (auto* f = dynamic_cast<FriendArena*>(o)) out.push_back(f->id);
            else if (auto* mail = dynamic_cast<MailInfo*>(o)) out.push_back(mail->id);
            else out.push_back("?");
        }
        return out;
    }
    using Ids = std::vector<std::string>;

    Person* person = nullptr;
};

// Each family is searched by whole-text comparison and the earliest added match wins. Near misses
// are checked too: a prefix, another letter case, or a template given where an id is asked for.
TEST_F(PersonCollectionsTest, LookupsPerFamilyAnswerTheFirstMatchOrNull) {
    NPC* main = addNpc(npc("n1", "10001", "1"));
    main->ismain = true;
    NPC* second = addNpc(npc("n2", "10002", "0"));
    second->inhufa = true;
    // Shares template 10002 with n2, which was added earlier, so the template lookup below must
    // answer n2.
    addNpc(npc("n3", "10002", "2"));
    EXPECT_EQ(person->findNpcById("n2"), second);
    EXPECT_EQ(person->findNpcByTemplateId("10002"), second);
    EXPECT_TRUE(person->hasNpcTemplate("10001"));
    // "1000" is a prefix of the held "10001" and must not match.
    EXPECT_FALSE(person->hasNpcTemplate("1000"));
    EXPECT_EQ(person->findNpcById("N2"), nullptr);
    EXPECT_EQ(person->getPlayerNpc(), main);
    EXPECT_EQ(ids(person->getInhufaNpcs()), (Ids{"n2"}));

    Equipe* e1 = addEquip(equip("e1", "30012", "n1", "1", "1", "2"));
    addEquip(equip("e2", "30013", "0", "1", "1", "2"));
    EXPECT_EQ(person->findEquipById("e1"), e1);
    EXPECT_EQ(person->findEquipByTemplateId("30013")->id, "e2");
    EXPECT_EQ(person->findEquipById("e9"), nullptr);
    EXPECT_EQ(ids(person->getNpcEquips("n1")), (Ids{"e1"}));
    // Both pieces are of type 2, the last builder argument. e2 has owner "0" and so counts as
    // unworn; no piece has type 1, which makes the next answer false.
    EXPECT_TRUE(person->hasUnwornEquipOfType(2));
    EXPECT_FALSE(person->hasUnwornEquipOfType(1));

    MagicWeapon* m1 = addMagic(magic("m1", "20005", "n1", "1"));
    MagicWeapon* m2 = addMagic(magic("m2", "20006", "n1", "2"));
    EXPECT_EQ(person->findMagicById("m2"), m2);
    EXPECT_EQ(person->findMagicByTemplateId("20005"), m1);
    EXPECT_EQ(person->findNpcPartOneMagic("n1"), m1);
    EXPECT_EQ(person->findNpcMagicByPart("2", "n1"), m2);
    EXPECT_EQ(person->findNpcMagicByPart("2", "n2"), nullptr);
    // The plain list leaves out the weapon in part 1, which has its own lookup above; the "All"
    // variant returns both.
    EXPECT_EQ(ids(person->getNpcMagicList("n1")), (Ids{"m2"}));
    EXPECT_EQ(ids(person->getNpcMagicListAll("n1")), (Ids{"m1", "m2"}));
    EXPECT_EQ(person->findNpcMagicByTemplate("20005", "n1", "1"), nullptr) << "slot must differ";
    // The third argument names a slot to exclude, not one to find. m1 sits in slot 1, so "1" hides
    // it, while "-1" and "3" exclude nothing here and find it.
    EXPECT_EQ(person->findNpcMagicByTemplate("20005", "n1", "-1"), m1);
    EXPECT_EQ(person->findNpcMagicByTemplate("20005", "n1", "3"), m1);

    // Owner ids are numbers: "reads as 0" is the unridden test.
    HorseOne* h1 = addHorse(horse("h1", "60001", "501"));
    EXPECT_EQ(person->findHorseById("h1"), h1);
    EXPECT_EQ(person->findHorseByTemplateId("60001"), h1);
    EXPECT_EQ(person->findHorseByOwner("501"), h1);
    EXPECT_EQ(person->findHorseByOwner("n2"), nullptr);
    EXPECT_TRUE(person->hasHorse("h1"));
    // The one horse so far is owned by 501. Adding h2 with owner "0" below turns the answer to
    // true.
    EXPECT_FALSE(person->hasUnriddenHorse());
    addHorse(horse("h2", "60002", "0"));
    EXPECT_TRUE(person->hasUnriddenHorse());

    sClient::Item* i1 = addItem(item("i1", "40016"));
    EXPECT_EQ(person->findItemById("i1"), i1);
    EXPECT_EQ(person->findItemByTemplateId("40016"), i1);
    EXPECT_EQ(person->findItemById("40016"), nullptr);

    SoulNPC* s1 = addSpirit(soul("10009", "3", "30", "2"));
    EXPECT_EQ(person->findSpiritByTemplateId("10009"), s1);

    auto* mail = new MailInfo();
    mail->id = "77";
    person->addMail(mail);
    mail->release();
    EXPECT_EQ(person->findMailById("77"), mail);
    EXPECT_EQ(person->findMailById("7"), nullptr);
}

// The line-up is built by asking for position 1, then 2, and so on until one is missing. A
// companion whose position does not read as a positive number goes to the bench. One that is
// placed but not reached ends in neither list.
TEST_F(PersonCollectionsTest, LineupsAreReadAsPositionsOneToN) {
    // In the second row a and b both claim position 1: the later b wins and a disappears from both
    // lists. In the third row nobody holds 3, so the walk stops after b and c at 4 is dropped. In
    // the fourth, "-1" and "x" go to the bench, while c at 3 is lost because 2 is empty.
    const struct {
        std::vector<std::pair<std::string, std::string>> companions;  // id, position
        Ids lineup;
        Ids bench;
    } rows[] = {
        {{{"a", "2"}, {"b", "1"}, {"c", "0"}}, {"b", "a"}, {"c"}},
        {{{"a", "1"}, {"b", "1"}}, {"b"}, {}},
        {{{"a", "1"}, {"b", "2"}, {"c", "4"}}, {"a", "b"}, {}},
        {{{"a", "-1"}, {"b", "x"}, {"c", "3"}, {"d", "1"}}, {"d"}, {"a", "b"}},
        {{}, {}, {}},
    };
    for (const auto& row : rows) {
        // One model serves all rows, so the companions of the previous row must go before the next
        // are added.
        person->clearNpcList();
        for (const auto& [id, position] : row.companions) addNpc(npc(id, "10001", position));
        // The line-up is computed here from the positions, not while companions are added, so the
        // getters and the copies are read after this call.
        person->updateLineup();
        EXPECT_EQ(ids(person->getLineup(false, 0)), row.lineup);
        EXPECT_EQ(ids(person->getSecondLineup(false, 0)), row.bench);
        EXPECT_EQ(ids(person->lineupCopy), row.lineup);
        EXPECT_EQ(ids(person->benchCopy), row.bench);
    }
    person->clearNpcList();
    for (const char* position : {"1", "2", "3"}) addNpc(npc(std::string("p") + position, "1", position));
    person->updateLineup();
    EXPECT_EQ(person->getLineupNpcAtPosition(2)->id, "p2");
    // Positions count from 1: with three companions placed, both 4 and 0 lie outside and give
    // null.
    EXPECT_EQ(person->getLineupNpcAtPosition(4), nullptr);
    EXPECT_EQ(person->getLineupNpcAtPosition(0), nullptr);
}

// The last builder argument is the battle power by which the sorted views order. The unsorted view
// is read again after the sorts, to show that they left the position order alone.
TEST_F(PersonCollectionsTest, SortedLineupSortsTheCopyOnly) {
    addNpc(npc("a", "1", "1", "1", "300"));
    addNpc(npc("b", "1", "2", "1", "100"));
    addNpc(npc("c", "1", "3", "1", "200"));
    addNpc(npc("d", "1", "0", "1", "5"));
    addNpc(npc("e", "1", "0", "1", "50"));
    person->updateLineup();
    // Order 0 is ascending: b has 100, c 200, a 300.
    EXPECT_EQ(ids(person->getLineup(true, 0)), (Ids{"b", "c", "a"}));
    EXPECT_EQ(ids(person->getLineup(true, 1)), (Ids{"a", "c", "b"}));
    // An order other than 0 or 1, here 5, gives the same descending result as 1.
    EXPECT_EQ(ids(person->getLineup(true, 5)), (Ids{"a", "c", "b"}));
    EXPECT_EQ(ids(person->getLineup(false, 0)), (Ids{"a", "b", "c"}));
    EXPECT_EQ(ids(person->getSecondLineup(true, 1)), (Ids{"e", "d"}));
    // Without the sort flag the order argument has no effect, so the bench comes back in the order
    // it was added.
    EXPECT_EQ(ids(person->getSecondLineup(false, 1)), (Ids{"d", "e"}));
}

// A key packs what a list is ordered by into one number: 1,000,000,000 if worn, ridden or placed,
// plus (quality + 1) times 100,000,000, plus level times 100,000, plus the template id. The worn
// piece has quality 3, level 12 and template 30012: 1,000,000,000 + 400,000,000 + 1,200,000 +
// 30,012 = 1,401,230,012.
TEST_F(PersonCollectionsTest, SortKeys) {
    Equipe* worn = equip("w", "30012", "n1", "3", "12");
    Equipe* unworn = equip("u", "30012", "0", "3", "12");
    // Quality -2 makes the quality part negative, and the unsigned key wraps to a huge value, so
    // this piece ranks above all the others in the table.
    Equipe* negative = equip("q", "1", "0", "-2", "0");
    // Position 2 adds the 1,000,000,000 once, not twice: the key records that a companion is
    // placed, not where.
    NPC* placed = npc("p", "10001", "2", "1");
    placed->level = "3";
    HorseOne* ridden = horse("h", "60009", "n1", "0", "1");
    MagicWeapon* weapon = magic("m", "20001", "0", "0", "5", "2");
    const struct {
        // The kind selects which class the element is read as: 0 equipment, 1 horse, 2 magic
        // weapon, 3 companion. A null element, an element of another class or an unknown kind
        // gives key 0 instead of failing.
        int kind;
        engine::CCObject* element;
        uint64_t key;
    } rows[] = {
        {0, worn, 1401230012ull},
        {0, unworn, 401230012ull},
        {0, negative, 18446744073609551617ull},  // (-2 + 1) × 1e8 wraps as unsigned, + 1
        {3, placed, 1000000000ull + 200000000ull + 300000ull + 10001ull},
        {1, ridden, 1000000000ull + 100000000ull + 100000ull + 60009ull},
        {2, weapon, 600000000ull + 200000ull + 20001ull},
        {1, worn, 0},    // not a horse
        {4, worn, 0},    // no such kind
        {0, nullptr, 0},
    };
    for (const auto& row : rows) EXPECT_EQ(Person::getSortKey(row.kind, row.element), row.key) << row.kind;
    // These records were not given to the model, so the test holds the sole reference to each and
    // drops it here.
    for (engine::CCObject* o : std::vector<engine::CCObject*>{worn, unworn, negative, placed, ridden, weapon}) {
        o->release();
    }
}

TEST_F(PersonCollectionsTest, BubbleOrdersOfTheNumericKey) {
    // Two pieces of equal key: order 0 keeps them, order 1 swaps them, order 2 does nothing.
    const struct {
        // With equal keys the swap in order 1 shows that descending order is not stable, so
        // callers cannot count on the order of ties there.
        int order;
        Ids expected;
    } rows[] = {{0, {"a", "b"}}, {1, {"b", "a"}}, {2, {"a", "b"}}};
    for (const auto& row : rows) {
        // A new list for each row, because the sort changes the list it is given.
        engine::CCArray* list = engine::CCArray::create();
        for (const char* id : {"a", "b"}) {
            Equipe* e = equip(id, "30012", "0", "2", "5");
            list->addObject(e);
            e->release();
        }
        Person::sortCollections(0, list, row.order);
        EXPECT_EQ(ids(list), row.expected) << row.order;
    }
    // The keys are worn 1,100,130,001, highq 500,130,001, hightype 200,930,009 and lowq
    // 200,930,001. Being worn outweighs quality 4, and the template id separates the last two,
    // which share quality and level.
    engine::CCArray* mixed = engine::CCArray::create();
    for (auto* e : {equip("lowq", "30001", "0", "1", "9"), equip("worn", "30001", "n", "0", "1"),
                    equip("highq", "30001", "0", "4", "1"), equip("hightype", "30009", "0", "1", "9")}) {
        mixed->addObject(e);
        e->release();
    }
    Person::sortCollections(0, mixed, 1);
    EXPECT_EQ(ids(mixed), (Ids{"worn", "highq", "hightype", "lowq"}));
    Person::sortCollections(0, mixed, 0);
    EXPECT_EQ(ids(mixed), (Ids{"lowq", "hightype", "highq", "worn"}));
}

// This comparison ranks the other way from the numeric key in one respect: free pieces go before
// worn ones. After that the higher quality wins, then the higher level.
TEST_F(PersonCollectionsTest, BestFirstComparisons) {
    Equipe* unwornLow = equip("u", "1", "0", "1", "1");
    Equipe* wornHigh = equip("w", "1", "n", "5", "1");
    Equipe* worn20 = equip("w20", "1", "n", "3", "20");
    Equipe* worn10 = equip("w10", "1", "n", "3", "10");
    EXPECT_TRUE(Person::topToLow<Equipe>(unwornLow, wornHigh));
    EXPECT_FALSE(Person::topToLow<Equipe>(wornHigh, unwornLow));
    // Quality 5 at level 1 goes before quality 3 at level 20: level counts only between equal
    // qualities.
    EXPECT_TRUE(Person::topToLow<Equipe>(wornHigh, worn20));
    EXPECT_TRUE(Person::topToLow<Equipe>(worn20, worn10));
    // Equal elements answer false, as a strict ordering must; answering true both ways would break
    // a standard sort.
    EXPECT_FALSE(Person::topToLow<Equipe>(worn10, worn10));
    // Equipment is passed to the horse comparison, which finds no horse and answers false.
    EXPECT_FALSE(Person::topToLow<HorseOne>(worn20, worn10)) << "another family never goes first";

    NPC* a = npc("a", "1", "0", "2");
    NPC* b = npc("b", "1", "3", "1");
    EXPECT_TRUE(Person::topToLow<NPC>(a, b)) << "companions have no owner: quality decides";

    engine::CCArray* list = engine::CCArray::create();
    for (engine::CCObject* o : std::vector<engine::CCObject*>{worn10, wornHigh, unwornLow, worn20}) list->addObject(o);
    Person::sortTopToLow(0, list);
    EXPECT_EQ(ids(list), (Ids{"u", "w", "w20", "w10"}));
    // A null list must be accepted without effect.
    Person::sortTopToLow(0, nullptr);
    // The list took its own references when the pieces were added, so the test still owes one
    // release for each record it made.
    for (engine::CCObject* o : std::vector<engine::CCObject*>{unwornLow, wornHigh, worn20, worn10, a, b}) o->release();
}

// Companions go by position, highest first, then quality, then power, then template id, all
// descending. The four at position 2 differ in one step each, so every tie-break is reached.
// Equipment puts the owner before the quality.
TEST_F(PersonCollectionsTest, SortAllListsOrders) {
    // Position 0 puts this one last although its quality and power are the highest of all.
    addNpc(npc("bench", "10005", "0", "5", "900"));
    addNpc(npc("first", "10001", "1", "1", "100"));
    addNpc(npc("third", "10002", "3", "1", "100"));
    addNpc(npc("secondLowQ", "10003", "2", "1", "100"));
    addNpc(npc("secondHighPower", "10001", "2", "1", "500"));
    addNpc(npc("secondHighQ", "10001", "2", "4", "1"));
    addNpc(npc("secondHighType", "10009", "2", "1", "100"));
    // Quality 5 does not help here: with owner "0" it still comes after both worn pieces of
    // quality 0.
    addEquip(equip("free", "30001", "0", "5"));
    addEquip(equip("big", "30001", "9007199254740993", "0"));
    addEquip(equip("small", "30001", "12", "0"));
    // The two items share sort index 0, so the last argument decides, and 50 goes before 5.
    addItem(item("i1", "40001", "0", "5"));
    addItem(item("i2", "40002", "0", "50"));
    person->sortAllLists();
    EXPECT_EQ(ids(person->getNpcList()),
              (Ids{"third", "secondHighQ", "secondHighPower", "secondHighType", "secondLowQ", "first", "bench"}));
    EXPECT_EQ(ids(person->getEquipList()), (Ids{"big", "small", "free"}));
    EXPECT_EQ(ids(person->itemList), (Ids{"i2", "i1"}));

    // The companion comparison on its own, and a list holding another class: nothing is lost.
    NPC* high = person->findNpcById("third");
    NPC* low = person->findNpcById("first");
    EXPECT_TRUE(Person::compareNpc(high, low));
    EXPECT_FALSE(Person::compareNpc(low, high));
    EXPECT_FALSE(Person::compareNpc(high, high));
    Equipe* stray = equip("stray", "1", "0");
    // A piece of equipment is put straight into the companion list, past the add method, so that
    // the sort meets an element it cannot compare as a companion.
    person->npcList->insertObject(stray, 0);
    stray->release();
    person->sortAllLists();
    // Seven companions and the stray make eight. Together with the count of one below, this shows
    // the sort neither dropped nor doubled the foreign element.
    EXPECT_EQ(person->getNpcList()->count(), 8u);
    const Ids after = ids(person->getNpcList());
    EXPECT_EQ(std::count(after.begin(), after.end(), "stray"), 1);
}

// The builder takes template, stones held, stones needed and quality. A companion can be recruited
// when the held stones reach the need and it is not owned yet. Within the recruitable group the
// qualities compare as text, descending, so "9" goes before "10" and "10" before "1".
TEST_F(PersonCollectionsTest, SoulStonesThatCanRecruitComeFirstThenQualityAsText) {
    // Owning 10002 moves its stones to the end, although 50 of 30 would be plenty.
    addNpc(npc("owned", "10002", "0"));
    addSpirit(soul("10002", "50", "30", "5"));  // companion owned
    addSpirit(soul("10001", "30", "30", "1"));  // can recruit now
    addSpirit(soul("10003", "29", "30", "9"));  // not enough
    addSpirit(soul("10004", "40", "30", "10"));  // can recruit, quality "10"
    addSpirit(soul("10005", "45", "30", "9"));   // can recruit, quality "9"
    SoulNPC* probe = person->findSpiritByTemplateId("10001");
    // The count is taken before the sort, because moving entries around must neither leak a
    // reference nor lose one.
    const unsigned refs = probe->retainCount();
    person->sortSpiritList();
    std::vector<std::string> order;
    for (unsigned i = 0; i < person->getSpiritList()->count(); ++i) {
        order.push_back(static_cast<SoulNPC*>(person->getSpiritList()->objectAtIndex(i))->typeID);
    }
    EXPECT_EQ(order, (Ids{"10005", "10004", "10001", "10003", "10002"}));
    EXPECT_EQ(probe->retainCount(), refs);
}

// An item is unique by template, not by id: d2 shares template 40004 with d and takes over its
// slot, so the count stays at 4. After that add, d is no longer held by the model and must not be
// used.
TEST_F(PersonCollectionsTest, ItemsReplaceInPlaceAndSortBySortIndex) {
    addItem(item("a", "40001", "3"));
    addItem(item("b", "40002", "1"));
    addItem(item("c", "40003", "2"));
    addItem(item("d", "40004", "1"));
    sClient::Item* replacement = addItem(item("d2", "40004", "0"));
    ASSERT_EQ(person->itemList->count(), 4u);
    // Checks the raw slot before the getter is called, since the getter answers in order of sort
    // index, lowest first: 0, 1, 2, 3.
    EXPECT_EQ(person->itemList->objectAtIndex(3), replacement);
    EXPECT_EQ(ids(person->getItemList()), (Ids{"d2", "b", "c", "a"}));
}

// A snapshot's batch keeps addItem's rule: one entry per template, the later one in the
// earlier one's place, whether that was held before or came earlier in the batch.
TEST_F(PersonCollectionsTest, ABatchOfItemsEndsAsTheSameAddsOneByOne) {
    using Rows = std::vector<std::pair<std::string, std::string>>;  // id, template
    // In the second case c takes the slot of a, then f that of c, while e replaces b, so the three
    // templates end as f, e, d. In the third, a takes the slot of h2, b is appended, and c then
    // replaces b.
    const struct {
        const char* name;
        Rows held;
        Rows batch;
        Ids want;
    } cases[] = {
        {"new templates append", {}, {{"a", "1"}, {"b", "2"}}, {"a", "b"}},
        {"repeats in the batch",
         {},
         {{"a", "1"}, {"b", "2"}, {"c", "1"}, {"d", "3"}, {"e", "2"}, {"f", "1"}},
         {"f", "e", "d"}},
        {"held entries replaced in place",
         {{"h1", "1"}, {"h2", "2"}, {"h3", "3"}},
         {{"a", "2"}, {"b", "4"}, {"c", "4"}},
         {"h1", "a", "h3", "c"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Ids got[2];
        // Runs the same input twice, first one by one and then as a batch, and both results must
        // equal the expected list.
        for (int batched = 0; batched < 2; ++batched) {
            person->clearItemList();
            for (const auto& [id, type] : row.held) addItem(item(id, type));
            std::vector<sClient::Item*> batch;
            for (const auto& [id, type] : row.batch) batch.push_back(item(id, type));
            if (batched == 1) {
                // A null in the middle of the batch must be skipped without disturbing the records
                // after it. The one-by-one run gets no null.
                batch.insert(batch.begin() + 1, nullptr);
                person->addItems(batch);
            } else {
                for (sClient::Item* one : batch) person->addItem(one);
            }
            // Drops the test's references before the ids are read, so the surviving records are
            // kept alive by the model alone and the replaced ones are gone.
            for (sClient::Item* one : batch) {
                if (one != nullptr) one->release();
            }
            got[batched] = ids(person->itemList);
        }
        EXPECT_EQ(got[0], row.want);
        EXPECT_EQ(got[1], row.want);
    }
}

// Each kind maps to one fixed template: 0 to 40016, 1 to 40017, 2 to 40013. A known kind whose
// item is not held and a kind outside 0 to 2 both give null.
TEST_F(PersonCollectionsTest, ConsumeItemsByKind) {
    sClient::Item* kind0 = addItem(item("x", "40016"));
    sClient::Item* kind1 = addItem(item("y", "40017"));
    EXPECT_EQ(person->getConsumeItem(0), kind0);
    EXPECT_EQ(person->getConsumeItem(1), kind1);
    EXPECT_EQ(person->getConsumeItem(2), nullptr);
    sClient::Item* kind2 = addItem(item("z", "40013"));
    EXPECT_EQ(person->getConsumeItem(2), kind2);
    EXPECT_EQ(person->getConsumeItem(3), nullptr);
    EXPECT_EQ(person->getConsumeItem(-1), nullptr);
}

TEST_F(PersonCollectionsTest, HorsesAreUniqueByIdAndSortedUnlessOrderTwo) {
    addHorse(horse("h1", "60001", "0", "1"));
    addHorse(horse("h2", "60002", "0", "4"));
    // Not passed through give(): the model refuses a second h1, so the release destroys the record
    // and a returned pointer would dangle.
    HorseOne* duplicate = horse("h1", "60009", "n", "5");
    person->addHorse(duplicate);
    duplicate->release();
    EXPECT_EQ(person->horseList->count(), 2u);
    EXPECT_EQ(ids(person->getHorseList(2)), (Ids{"h1", "h2"}));
    // This also proves that the first h1 was kept: with quality 5 and an owner the duplicate would
    // come before h2.
    EXPECT_EQ(ids(person->getHorseList(1)), (Ids{"h2", "h1"}));
    EXPECT_EQ(ids(person->getHorseList(0)), (Ids{"h1", "h2"}));
    addHorse(horse("h3", "60003", "n", "0"));
    // This list is ordered best first, not by the numeric key: the free h2 of quality 4, the free
    // h1 of quality 1, then the owned h3. An id that matches no horse excludes nothing.
    EXPECT_EQ(ids(person->getHorsesExcept("h1")), (Ids{"h2", "h3"}));
    EXPECT_EQ(ids(person->getHorsesExcept("none")), (Ids{"h2", "h1", "h3"}));
}

TEST_F(PersonCollectionsTest, ChatKeepsTwentyAndTheTwentyFirstDestroysTheFirst) {
    (new Speaks())->release();  // the director's shared objects, made by the first node
    const int64_t before = engine::CCObject::liveObjectCount();
    std::vector<Speaks*> made;
    for (int i = 0; i < 21; ++i) {
        auto* speak = new Speaks();
        speak->content = std::to_string(i + 1);
        made.push_back(speak);
        // No release follows, because the chat list takes over the maker's reference. That is why
        // the live count below can show the oldest message destroyed.
        person->addSpeak(speak);
    }
    EXPECT_EQ(person->getSpeakList()->count(), 20u);
    EXPECT_EQ(static_cast<Speaks*>(person->getSpeakList()->objectAtIndex(0))->content, "2");
    EXPECT_EQ(static_cast<Speaks*>(person->getSpeakList()->objectAtIndex(19))->content, "21");
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + 20) << "the first message is gone";

    // A message a screen still holds outlives the list.
    Speaks* kept = made[20];
    // With this extra reference the message survives the clearing as the one live object above the
    // starting count. made[0] was already destroyed and must not be touched.
    kept->retain();
    person->clearSpeakList();
    EXPECT_EQ(person->getSpeakList()->count(), 0u);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before + 1);
    kept->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

TEST_F(PersonCollectionsTest, TenDrawListsAndGifts) {
    // Objects still waiting in a pool from earlier work would be freed later and shift the live
    // count, so they are settled before it is taken.
    modeltest::settlePools();
    const int64_t before = engine::CCObject::liveObjectCount();
    // The award is handed over with its maker's reference, while the string from create() belongs
    // to the pool. Nulls are ignored by both adds, so each count stays at 1.
    person->addShilianchouAward(new AwardData());
    person->addShilianchouAward(nullptr);
    person->addShilianchouNpc(engine::CCString::create("10001"));
    person->addShilianchouNpc(nullptr);
    EXPECT_EQ(person->getShilianchouAwards()->count(), 1u);
    EXPECT_EQ(person->getShilianchouNpcs()->count(), 1u);
    person->clearShilianchouLists();
    // The pool may still hold the string after the lists are cleared, so it is drained before live
    // objects are compared.
    enginetest::drainPool();
    EXPECT_EQ(person->getShilianchouAwards()->count(), 0u);
    EXPECT_EQ(person->getShilianchouNpcs()->count(), 0u);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);

    person->addBoughtVipGift(7);
    EXPECT_TRUE(person->isVipGiftBought("7"));
    // The text is compared as a number, so "07" matches gift 7, while an empty text matches
    // nothing here.
    EXPECT_TRUE(person->isVipGiftBought("07"));
    EXPECT_FALSE(person->isVipGiftBought("8"));
    EXPECT_FALSE(person->isVipGiftBought(""));
}

// The caller owns the returned record and releases it after handing it to the model.
FriendArena* friendOf(const std::string& id, int relation) {
    auto* f = new FriendArena();
    f->id = id;
    f->relationType = relation;
    return f;
}

TEST_F(PersonCollectionsTest, FriendKindsAndLookups) {
    // The id a appears twice with different relations. Both entries stay, so a friend is
    // identified by id and relation together, and the total is 7.
    for (auto [id, relation] : std::vector<std::pair<const char*, int>>{
             {"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 0}, {"a", 1}, {"f", 4}}) {
        FriendArena* f = friendOf(id, relation);
        person->addFriend(f);
        f->release();
    }
    enginetest::LogCapture log;
    EXPECT_EQ(ids(person->getFriendsByKind(0)), (Ids{"a", "e"}));
    EXPECT_TRUE(log.contains("关注人数Friend_Focus==2,friendsList->count==7"));
    EXPECT_EQ(ids(person->getFriendsByKind(1)), (Ids{"b", "a"}));
    EXPECT_TRUE(log.contains("粉丝人数Friend_Focus==2"));
    // Kind 5 gathers relations 2 and 3. The entry f with relation 4 appears under none of the
    // three kinds asked for here.
    EXPECT_EQ(ids(person->getFriendsByKind(5)), (Ids{"c", "d"}));
    EXPECT_TRUE(log.contains("仇敌人数Friend_Focus==2"));
    EXPECT_EQ(person->findFriend("a", 1)->relationType, 1);
    EXPECT_EQ(person->findFriend("b", 0), nullptr);
    person->clearFriendList();
    EXPECT_EQ(ids(person->getFriendsByKind(0)), Ids{});
}

// Type 0 means all types. An owner given as text excludes that companion's own pieces, and the
// unworn flag also excludes those worn by others: with n1, b and c remain, or b alone.
TEST_F(PersonCollectionsTest, EquipmentByTypeAndTheLastMatch) {
    addEquip(equip("a", "30001", "n1", "1", "1", "1"));
    addEquip(equip("b", "30002", "0", "4", "1", "1"));
    addEquip(equip("c", "30003", "n2", "2", "1", "2"));
    addEquip(equip("d", "30004", "n1", "3", "1", "1"));
    // The last two rows sort the same three pieces. By descending key the worn d and a come first;
    // best first puts the free b in front and overrides the requested order 0, which would give b,
    // a, d.
    const struct {
        int type;
        bool sort;
        int order;
        bool unworn;
        const char* owner;
        bool bestFirst;
        Ids expected;
    } rows[] = {
        {0, false, 0, false, "", false, {"a", "b", "c", "d"}},
        {1, false, 0, false, "", false, {"a", "b", "d"}},
        {0, false, 0, true, "n1", false, {"b"}},
        {0, false, 0, false, "n1", false, {"b", "c"}},
        {1, true, 1, false, "", false, {"d", "a", "b"}},
        {1, true, 0, false, "", true, {"b", "d", "a"}},
    };
    for (const auto& row : rows) {
        engine::CCArray* list = person->getEquipsByType(row.type, row.sort, row.order, row.unworn, row.owner,
                                                        row.bestFirst);
        EXPECT_EQ(ids(list), row.expected) << row.type << row.owner;
        // Here the caller must release the list, as the end of the loop does.
        EXPECT_EQ(list->retainCount(), 1u) << "the caller owns the list";
        list->release();
    }
    // Both a and d are type 1 on n1, and the one added last is returned.
    EXPECT_EQ(person->getNpcEquipOfType(1, "n1")->id, "d");
    EXPECT_EQ(person->getNpcEquipOfType(2, "n1"), nullptr);
}

// The builder takes id, template, owner, part, quality and level. The records differ in owner,
// part and template, so that each list has something to leave out.
TEST_F(PersonCollectionsTest, MagicWeaponChoiceLists) {
    MagicWeapon* current = addMagic(magic("cur", "20010", "n1", "2", "2", "1"));
    addMagic(magic("slot1", "20011", "0", "1", "5", "1"));
    addMagic(magic("default1", "20001", "0", "0", "5", "1"));
    addMagic(magic("default2", "20002", "0", "0", "5", "1"));
    addMagic(magic("free", "20012", "0", "0", "1", "3"));
    addMagic(magic("worn", "20013", "n2", "2", "4", "1"));
    addMagic(magic("highq", "20014", "0", "0", "3", "1"));
    // Left out are the current weapon, the one in part 1 and those with templates 20001 and 20002.
    // The free ones come first by quality, and the one worn by n2 follows despite its quality 4.
    EXPECT_EQ(ids(person->getUnequippedMagics(current)), (Ids{"highq", "free", "worn"}));
    EXPECT_EQ(ids(person->getLevelUpMaterials("x")), (Ids{"free"}));
    // The weapon named by the argument is not offered as material for itself, and here it was the
    // one candidate.
    EXPECT_EQ(ids(person->getLevelUpMaterials("free")), Ids{});
    EXPECT_TRUE(person->hasMagicToEquip("n1"));
    EXPECT_TRUE(person->hasMagicToEquip("n2"));
}

TEST_F(PersonCollectionsTest, WhichOperationsMarkTheRedDot) {
    GameInfo* info = GameInfo::getInstance();
    // The flag sits in the shared game object and stays set once marked, so it is cleared directly
    // before each action; otherwise an earlier action would answer for a later one.
    auto dirtyAfter = [&](auto action) {
        info->setRedDotDirty(false);
        action();
        return info->isRedDotDirty();
    };
    EXPECT_TRUE(dirtyAfter([&] { addNpc(npc("n", "1", "0")); }));
    EXPECT_TRUE(dirtyAfter([&] { person->removeNpc(person->findNpcById("n")); }));
    EXPECT_FALSE(dirtyAfter([&] { person->removeNpc(nullptr); }));
    EXPECT_TRUE(dirtyAfter([&] { addEquip(equip("e", "1", "0")); }));
    // Removal by id marks the dots even when nothing was found, unlike removing a null companion
    // above, which leaves them alone.
    EXPECT_TRUE(dirtyAfter([&] { person->removeEquipById("missing"); }));
    EXPECT_TRUE(dirtyAfter([&] { person->removeEquipById("e"); }));
    EXPECT_EQ(person->getEquipList()->count(), 0u);
    EXPECT_TRUE(dirtyAfter([&] { addMagic(magic("m", "1", "0", "0")); }));
    EXPECT_TRUE(dirtyAfter([&] { person->removeMagicById("missing"); }));
    EXPECT_TRUE(dirtyAfter([&] { give(new MailInfo(), &Person::addMail); }));
    // Adding items, horses or soul stones and rebuilding the line-up leave the flag as it was.
    EXPECT_FALSE(dirtyAfter([&] { addItem(item("i", "1")); }));
    EXPECT_FALSE(dirtyAfter([&] { addHorse(horse("h", "1", "0")); }));
    EXPECT_FALSE(dirtyAfter([&] { addSpirit(soul("1", "1", "1", "1")); }));
    EXPECT_FALSE(dirtyAfter([&] { person->updateLineup(); }));
}

// Later send times go first. Mails a and c share time 100 and keep their order of arrival, so the
// sort has to be stable.
TEST_F(PersonCollectionsTest, MailNewestFirstWithEqualTimesKept) {
    for (auto [id, time] : std::vector<std::pair<const char*, const char*>>{
             {"a", "100"}, {"b", "300"}, {"c", "100"}, {"d", "200"}}) {
        auto* mail = new MailInfo();
        mail->id = id;
        mail->sendtime = time;
        person->addMail(mail);
        mail->release();
    }
    person->sortMailList();
    EXPECT_EQ(ids(person->getMailList()), (Ids{"b", "d", "a", "c"}));
}

// A mail box larger than the client keeps: the newest stay, newest first, mails of one time in
// the order they came (the cut falls between two mails of one time), the rest dropped with one
// log line; a box at the bound is kept whole and silent.
TEST_F(PersonCollectionsTest, MailBoxKeepsTheNewestUpToItsBound) {
    struct Case {
        unsigned mails;
        unsigned dropped;
    };
    // The first case goes three over the bound, the second exactly meets it, so a cut made one too
    // early would show there.
    for (const Case& c : {Case{Person::kMaxMails + 3, 3}, Case{Person::kMaxMails, 0}}) {
        SCOPED_TRACE(c.mails);
        person->clearMailList();
        // Mail i is sent at i / 2: two mails share each time; the newest is sent alone.
        std::vector<MailInfo*> made;
        for (unsigned i = 0; i < c.mails; ++i) {
            auto* mail = new MailInfo();
            mail->id = "m" + std::to_string(i);
            mail->sendtime = std::to_string(i / 2);
            person->addMail(mail);
            made.push_back(mail);
            mail->retain();  // the test's own reference, to see which the box let go
            mail->release();
        }
        Ids expected;
        // Builds the expected order independently of the model: times from newest to oldest, and
        // the lower index first within a time. With 7 mails and 3 dropped this gives m6, m4, m5,
        // m2, so the cut separates m2 from m3.
        for (int time = static_cast<int>((c.mails - 1) / 2); time >= 0; --time) {
            for (unsigned i = 2 * time; i < 2u * time + 2 && i < c.mails; ++i) expected.push_back("m" + std::to_string(i));
        }
        // The oldest mails stand at the end, so shortening the list removes exactly those that
        // must be dropped.
        expected.resize(c.mails - c.dropped);
        enginetest::LogCapture log;
        person->sortMailList();
        EXPECT_EQ(ids(person->getMailList()), expected);
        EXPECT_EQ(log.count("mail box:"), c.dropped ? 1u : 0u);
        if (c.dropped) {
            EXPECT_TRUE(log.contains("mail box: " + std::to_string(c.mails) + " mails, the oldest " +
                                     std::to_string(c.dropped) + " dropped"));
        }
        // The kept mails are held once by the box, the dropped ones no more.
        for (unsigned i = 0; i < c.mails; ++i) {
            const bool kept = std::find(expected.begin(), expected.end(), made[i]->id) != expected.end();
            // A kept mail has the test's reference and the box's, a dropped one just the test's. A
            // count of 2 on a dropped mail would mean a leak.
            EXPECT_EQ(made[i]->retainCount(), kept ? 2u : 1u) << made[i]->id;
            made[i]->release();
        }
    }
}

TEST_F(PersonCollectionsTest, CollectionStatusIsFoundInTheStoredList) {
    engine::CCArray* statuses = engine::CCArray::create();
    for (const char* id : {"1", "2"}) {
        auto* entry = new CollectHeroAward();
        entry->id = id;
        statuses->addObject(entry);
        entry->release();
    }
    // The model stores this list as a bare pointer and takes no reference. The pool owns the
    // array, so it must outlive the model's use of it.
    person->collectionStatusList = statuses;
    const unsigned refs = statuses->retainCount();
    EXPECT_EQ(person->findCollectionStatus("2")->id, "2");
    EXPECT_EQ(person->findCollectionStatus("3"), nullptr);
    EXPECT_EQ(statuses->retainCount(), refs) << "the model keeps no reference";
    // Cleared before the pool can free the array, so that the model is not left with a dangling
    // pointer.
    person->collectionStatusList = nullptr;
}

}  // namespace
