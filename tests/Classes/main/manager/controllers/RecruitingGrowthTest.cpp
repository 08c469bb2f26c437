// Recruiting draws and state, recruiting with soul stones, feeding magic weapons, releasing
// souls, raising a realm, transforming and merging companions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCObject.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using Post = gametest::PostRecorder::Post;

// Sends recruiting and growth replies and checks the player's companions, weapons and soul stones,
// the posts and the records they carry. What the rows expect rests on the seeded player: companion
// 1, weapons 21 and 22, and four soul stones of template 10002. Because most replies use something
// up, tables call seed() before each row. Draws also depend on PendingRequests and on the
// analytics object, which tests set before sending and put back at the end.
class RecruitingGrowth : public charhandlers::CharacterHandlerFixture {
protected:
    // Drains the autorelease pool as a frame does.
    void drain() { running.step(1.0 / 30); }
};

TEST_F(RecruitingGrowth, RecruitInfo) {
    // The argument counts the free draws already used out of five. Seven would leave -2, which is
    // held at 0; with 1, as in the draws below, 4 are left.
    gametest::dispatch("DataGetRecruitInfo", charhandlers::recruitInfo(7));
    EXPECT_EQ(person()->getFreeLowRecruitsLeft(), 0) << "seven draws of five leave none";
    EXPECT_EQ(person()->getnextrecruitmiddletime(), 120);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UICardsUpdate"}));
}

// A pending single draw bought with gold is reported once, under the item of its price.
TEST_F(RecruitingGrowth, DrawReportsThePendingPurchase) {
    struct Row {
        int pending;
        int price;
        std::vector<std::string> reports;
    };
    // The price alone chooses the item name: 50, 100 and 300 each have one, and any other price,
    // such as 7, is reported with an empty name. A pending value of 0 or 2 reports nothing, even
    // at a price that has a name.
    const std::vector<Row> rows = {
        {1, 50, {"onPurchase(十里挑一,单抽卡牌,1,50)"}},
        {1, 100, {"onPurchase(百里挑一,单抽卡牌,1,100)"}},
        {1, 300, {"onPurchase(万里挑一,单抽卡牌,1,300)"}},
        {1, 7, {"onPurchase(,1,7)"}},
        {0, 100, {}},
        {2, 100, {}},
    };
    Kelvoran_Analytics* facade = Singleton<Kelvoran_Analytics>::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.pending) + "/" + std::to_string(row.price));
        seed();
        // The flag and price stand for a draw that the player has just paid for and that still
        // waits for its reply.
        facade->m_nPendingDraw = row.pending;
        facade->m_nPendingDrawPrice = row.price;
        gametest::AnalyticsRecorder analytics;
        Q7::Protocol::RecruitNpc message;
        *message.mutable_recruitinfo() = charhandlers::recruitInfo(1);
        *message.add_awardlist() = modeltest::award(2, 10003, 4);
        // The reply shows its cards only if a matching request was noted as sent. Without this
        // line the UICharacterShowNPC post expected below would be absent.
        PendingRequests::noteSent("RecruitNpc 1 true");
        gametest::dispatch("DataRecruitNpc", message);
        EXPECT_EQ(analytics.texts(), row.reports);
        // Reporting uses the flag up, so 1 becomes 0. A value of 2 is not a single draw and has to
        // be left as it is.
        EXPECT_EQ(facade->m_nPendingDraw, row.pending == 1 ? 0 : row.pending);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UICharacterShowNPC", "UICardsUpdate"}));
        EXPECT_EQ(person()->getFreeLowRecruitsLeft(), 4);
        // A second draw without a new pending flag reports nothing.
        analytics.clear();
        gametest::dispatch("DataRecruitNpc", message);
        // By now the flag is 0 or 2, so the right-hand side is true and the second reply must
        // report nothing.
        EXPECT_EQ(analytics.texts().empty(), facade->m_nPendingDraw != 1);
    }
    // The analytics object is a singleton that outlives this test, so no pending draw may be left
    // behind in it.
    facade->m_nPendingDraw = 0;
}

// A draw's cards show once per draw sent: a reply that comes twice, unasked or for another kind
// of draw updates the recruit state and the shop, with one line, and shows no card.
TEST_F(RecruitingGrowth, ADrawsCardsShowOncePerDrawSent) {
    // A case lists the commands sent, then one entry per reply telling whether that reply shows
    // its cards.
    struct Case {
        const char* name;
        std::vector<std::string> sent;
        std::vector<bool> shown;  // one reply each
    };
    // One noted draw pays for one reply, so with a single request the second reply shows nothing.
    // The ten-fold draw is another command and does not let a single draw's reply through.
    const Case cases[] = {
        {"nothing sent", {}, {false}},
        {"the ten-fold draw sent", {"RecruitNpcInBatch 2"}, {false}},
        {"one draw, its reply twice", {"RecruitNpc 1 true"}, {true, false}},
        {"two draws", {"RecruitNpc 1 true", "RecruitNpc 2 false"}, {true, true}},
    };
    Q7::Protocol::RecruitNpc message;
    *message.mutable_recruitinfo() = charhandlers::recruitInfo(1);
    *message.add_awardlist() = modeltest::award(2, 10003, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        // Requests that an earlier case left unanswered must not count for this one.
        PendingRequests::clear();
        for (const std::string& command : c.sent) PendingRequests::noteSent(command);
        for (bool shown : c.shown) {
            // Cleared for each reply and not just for each case, so the names below belong to one
            // reply alone.
            posts.clear();
            // Set to 0 so that the 4 checked below proves the recruit state was updated, including
            // by the replies that show no card.
            person()->setFreeLowRecruitsLeft(0);
            enginetest::LogCapture log;
            gametest::dispatch("DataRecruitNpc", message);
            EXPECT_EQ(posts.names(), shown ? (std::vector<std::string>{"UICharacterShowNPC", "UICardsUpdate"})
                                           : (std::vector<std::string>{"UICardsUpdate"}));
            EXPECT_EQ(person()->getFreeLowRecruitsLeft(), 4);
            EXPECT_EQ(log.count("DataRecruitNpc: no draw waits for it; its cards are not shown"),
                      shown ? 0u : 1u);
            // Lets a frame pass between the replies, so objects kept only by the autorelease pool
            // are gone before the next one arrives.
            drain();
        }
    }
    // The request list is shared, so it is left empty for whatever test runs next.
    PendingRequests::clear();
}

TEST_F(RecruitingGrowth, RecruitBySpirit) {
    struct Row {
        const char* label;
        int64_t typeId;
        int newCount;
        std::vector<std::string> stones;  // "template:count" held afterwards
        bool shown;
    };
    // The new count replaces the held one: four stones become 3, and 0 takes the entry out of the
    // list. For template 10003 no entry is made, yet its companion is shown. With an unknown
    // template there is no companion to show, and the stones stay at 4.
    const std::vector<Row> rows = {
        {"new count", 10002, 3, {"10002:3"}, true},
        {"count 0 removes the stone and still shows", 10002, 0, {}, true},
        {"a stone not held is left alone", 10003, 2, {"10002:4"}, true},
        {"an unknown template shows nothing", 99999, 2, {"10002:4"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        modeltest::NotificationRecorder shown({"UICharacterShowNPC"});
        Q7::Protocol::RecruitBySpirit message;
        // The underscore comes from the protobuf generator, because typeid is a C++ keyword.
        message.set_typeid_(row.typeId);
        message.set_newcount(row.newCount);
        gametest::dispatch("RecruitBySpiritNPC", message);
        std::vector<std::string> stones;
        for (unsigned i = 0; i < person()->getSpiritList()->count(); ++i) {
            auto* stone = static_cast<SoulNPC*>(person()->getSpiritList()->objectAtIndex(i));
            stones.push_back(stone->typeID + ":" + stone->count);
        }
        EXPECT_EQ(stones, row.stones);
        // Has to stop the test on a mismatch, since the first entry is read right after it.
        ASSERT_EQ(shown.entries().size(), row.shown ? 1u : 0u);
        if (row.shown) {
            auto* npc = dynamic_cast<NPC*>(shown.entries()[0].object);
            ASSERT_NE(npc, nullptr);
            EXPECT_EQ(npc->typeID, std::to_string(row.typeId));
        }
        EXPECT_EQ(person()->getNpcList()->count(), 1u);  // shown, not added
    }
}

// Feeds weapon 21. The award says 55 experience, new level 2 and old level 1; its kind is left to
// the caller, because the handler accepts only kind 3. Of the consumed ids 22 is held and 99 is
// not, so each use also covers an id that has to be passed over.
Q7::Protocol::LevelUpMagic feeding(int awardType) {
    Q7::Protocol::LevelUpMagic message;
    message.set_id(21);
    *message.mutable_expaward() = charhandlers::expAward(awardType, 55, 2, 1);
    message.add_consumedmagics(22);
    message.add_consumedmagics(99);
    return message;
}

// The main buff: each positive value replaces the one before, in the order attack, defence,
// max hp (kind 4), magic (kind 3); values are truncated.
TEST_F(RecruitingGrowth, LevelUpMagicBuffs) {
    struct Row {
        double attack, defense, maxhp, magic;
        int kind;
        const char* value;
    };
    // With attack 12.5 and magic 3 the buff is first kind 1 with "12" and then kind 3 with "3".
    // Attack 1, defence 2 and max hp 3 end at kind 4. Negative values and NaN are not positive, so
    // the old buff stays. Values too large for 64 bits stop at the largest one,
    // 9223372036854775807, while 9.2e18 still fits and is written out in full.
    const std::vector<Row> rows = {
        {12.5, 0, 0, 3, 3, "3"},      {12.5, 0, 0, 0, 1, "12"}, {0, 7.9, 0, 0, 2, "7"},
        {0, 7.9, 4.2, 0, 4, "4"},     {1, 2, 3, 0, 4, "3"},     {0, 0, 4.2, 3.7, 3, "3"},
        {0, 0, 0, 0, 9, "t"},
        {-5, 0, 0, 0, 9, "t"},        {1e300, 0, 0, 0, 1, "9223372036854775807"},
        {std::numeric_limits<double>::infinity(), 0, 0, 0, 1, "9223372036854775807"},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 9, "t"},
        {9.2e18, 0, 0, 0, 1, "9200000000000000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + row.value);
        seed();
        MagicWeapon* fed = person()->findMagicById("21");
        // Values that no reply here produces: finding 9 and "t" afterwards means that the buff was
        // not touched.
        fed->buffType = 9;
        fed->buffValue = "t";
        Q7::Protocol::LevelUpMagic message = feeding(3);
        // Zero leaves the field out of the message. NaN differs from 0, so it is sent.
        if (row.attack != 0) message.set_attack(row.attack);
        if (row.defense != 0) message.set_defense(row.defense);
        if (row.maxhp != 0) message.set_maxhp(row.maxhp);
        if (row.magic != 0) message.set_magic(row.magic);
        gametest::dispatch("DataLevelUpMagic", message);
        // Looked up again, since the reply changes the weapon list and the earlier pointer should
        // not be relied on.
        fed = person()->findMagicById("21");
        ASSERT_NE(fed, nullptr);
        EXPECT_EQ(fed->buffType, row.kind);
        EXPECT_EQ(fed->buffValue, row.value);
    }
}

TEST_F(RecruitingGrowth, LevelUpMagic) {
    struct Row {
        const char* label;
        int levelUp;  // -1: absent
        int oldLevel;
        const char* level;
        const char* nextLevelExp;
    };
    // The weapon is of quality 1: the experience table's column for it reads 40 at level 2
    // and 60 at level 3.
    const std::vector<Row> rows = {
        {"a new level", 2, 1, "2", "60"},
        {"new level 0 keeps the old level", 0, 1, "1", "40"},
        {"no new level", -1, 2, "2", "60"},
    };
    // The experience needed is read one level above the weapon's own: at level 2 it is the 60 of
    // level 3, at level 1 the 40 of level 2. A new level that is 0 or absent makes the old level
    // from the message count.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        // The quality selects the column of the experience table, so it must be set before the
        // reply arrives.
        person()->findMagicById("21")->quality = "1";
        modeltest::NotificationRecorder shown({"UIMagicWeaponExpAward"});
        Q7::Protocol::LevelUpMagic message = feeding(3);
        *message.mutable_expaward() = charhandlers::expAward(3, 55, row.levelUp, row.oldLevel);
        message.set_power(40);
        message.set_magicpower(41);
        gametest::dispatch("DataLevelUpMagic", message);
        // Weapon 22 was eaten, and the unknown id 99 did no harm to the rest of the list.
        EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"21"}));
        MagicWeapon* fed = person()->findMagicById("21");
        EXPECT_EQ(fed->exp, "55");
        EXPECT_EQ(fed->level, row.level);
        EXPECT_EQ(fed->nextlevelexp, row.nextLevelExp);
        EXPECT_EQ(fed->power, "40");
        EXPECT_EQ(fed->magicpower, "41");
        ASSERT_EQ(shown.entries().size(), 1u);
        auto* award = dynamic_cast<NpcExpAwardData*>(shown.entries()[0].object);
        ASSERT_NE(award, nullptr);
        EXPECT_EQ(award->newexp, "55");
        EXPECT_EQ(award->type, 3);
    }
}

// Another award kind shows text 558 and changes nothing; a fed weapon not held still gets
// the consumed weapons removed and the award posted.
TEST_F(RecruitingGrowth, LevelUpMagicEdges) {
    // The refused award must leave everything alone, including weapon 22, which the same message
    // lists as consumed.
    const std::string before = charhandlers::modelState();
    gametest::dispatch("DataLevelUpMagic", feeding(1));
    EXPECT_EQ(boxes.boxTexts(), (std::vector<std::string>{text(558)}));
    EXPECT_EQ(charhandlers::modelState(), before);
    EXPECT_TRUE(posts.posts().empty());

    // Now the kind is right but weapon 98 does not exist. Weapon 22 is gone all the same, and the
    // attack of 5 must not land on weapon 21, whose buff text stays empty.
    Q7::Protocol::LevelUpMagic message = feeding(3);
    message.set_id(98);
    message.set_attack(5);
    enginetest::LogCapture log;
    gametest::dispatch("DataLevelUpMagic", message);
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"21"}));
    EXPECT_EQ(person()->findMagicById("21")->buffValue, "");
    EXPECT_EQ(log.count("fed weapon 98 not held"), 1u);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIMagicWeaponExpAward"}));
}

// The posted award record lives only as long as an observer keeps it.
TEST_F(RecruitingGrowth, PostedRecordsAreNotLeaked) {
    // The body is kept as bytes so that three different message types fit into one table.
    struct Row {
        const char* name;
        std::string body;
    };
    Q7::Protocol::CombineBudda combine;
    combine.set_targetid(10003);
    combine.set_newdollar(1);
    Q7::Protocol::RecruitBySpirit bySpirit;
    bySpirit.set_typeid_(10002);
    bySpirit.set_newcount(2);
    const std::vector<Row> rows = {
        {"DataLevelUpMagic", charhandlers::bytesOf(feeding(3))},
        {"DataCombineBudda", charhandlers::bytesOf(combine)},
        {"RecruitBySpiritNPC", charhandlers::bytesOf(bySpirit)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seed();
        // Drained before counting, or objects left over from the seeding would raise the first
        // count and could hide a leak in the second.
        drain();
        const int64_t live = engine::CCObject::liveObjectCount();
        gametest::dispatchBytes(row.name, row.body);
        ASSERT_EQ(posts.posts().size(), 1u);
        // The posts are cleared and the pool drained before counting again, so that only objects
        // still held by someone remain.
        posts.clear();
        drain();
        // Not an exact match, because a reply may also free objects: the feeding one removes
        // weapon 22.
        EXPECT_LE(engine::CCObject::liveObjectCount(), live);
    }
}

TEST_F(RecruitingGrowth, ReleaseSoul) {
    NPC* moved = person()->findNpcById("1");
    moved->position = "0";  // the line-up is rebuilt from the list
    Q7::Protocol::ReleaseSoul message;
    // 12 is the merit gained and goes out with the post; 340 is the new total and is stored.
    message.set_merit(12);
    message.set_newmerit(340);
    enginetest::LogCapture log;
    gametest::dispatch("DataReleaseSoul", message);
    EXPECT_EQ(person()->merit, "340");
    // The position was changed above without updating the line-up, so an empty line-up here shows
    // that the reply rebuilt it.
    EXPECT_EQ(person()->getLineup(false, 0)->count(), 0u);
    EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UIReleaseSoul", "CCString", "12"}}));
    EXPECT_TRUE(log.contains("getReleaseSoulData 获得功德值12,当前总功德值340"));
}

TEST_F(RecruitingGrowth, EvolveLevelAlsoFromTheTutorial) {
    // Each outcome is sent twice, through the dispatcher and by a direct call, so two posts and
    // two log lines are expected. Success and failure post the same name; the model stays as it
    // was in both cases.
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        // Nothing is seeded between the two outcomes, so the posts have to be cleared by hand.
        posts.clear();
        const std::string before = charhandlers::modelState();
        enginetest::LogCapture log;
        Q7::Protocol::EvolveLevel message;
        message.set_success(success);
        gametest::dispatch("DataEvolveLevel", message);
        callDirectly(&CharacterController::getEvolveLevelData, message);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIEvolveLevel", "UIEvolveLevel"}));
        EXPECT_EQ(log.count(success ? "提升伙伴境界成功!" : "提升伙伴境界失败!"), 2u);
        EXPECT_EQ(charhandlers::modelState(), before);
    }
}

// The own character "5" (template 10200, transforms into 10201) with its innate weapon "52".
class Transformations : public RecruitingGrowth {
protected:
    // The base class has to seed the player first, as the own character is added on top of that.
    void SetUp() override {
        RecruitingGrowth::SetUp();
        seedOwnCharacter();
    }
    // Kept apart from SetUp because the table calls seed() for each row, which drops the own
    // character again; rows that need it call this a second time.
    void seedOwnCharacter() {
        NPC* self = modeltest::npc("5", "10200", "2");
        self->ismain = true;
        self->evoluationTargetId = "10201";
        person()->addNpc(self);
        // The player's list holds its own reference after addNpc, so the one from creation is
        // given up here. The weapon below is handled the same way.
        self->release();
        MagicWeapon* innate = modeltest::magic("52", "20001", "5", "1");
        person()->addMagic(innate);
        innate->release();
        // Adding a companion does not by itself settle the line-up, so it is rebuilt once both
        // objects are in place.
        person()->updateLineup();
        // Whatever the preparation posted must not count among the posts that a test expects.
        posts.clear();
    }
};

TEST_F(Transformations, EvolveFourWays) {
    struct Row {
        const char* label;
        int64_t original;       // -1: absent
        bool newMagic;
        bool withOwnCharacter;
        std::vector<std::string> npcs;
        std::vector<std::string> magics;
        std::vector<Post> posts;
    };
    // An original that is held leaves the list, and its target 10201 is shown. A new weapon alone
    // replaces the innate 52 with 80 and shows the character's own template 10200. With both, the
    // character is gone before the weapon is dealt with, so 52 stays beside 80. Without an own
    // character the weapon is still added, but nothing is shown.
    const std::vector<Row> rows = {
        {"only the original", 5, false, true, {"1"}, {"21", "22", "52"}, {{"UIShowHuashenBudda", "CCString", "10201"}}},
        {"only a new weapon", -1, true, true, {"5", "1"}, {"21", "22", "80"},
         {{"UIShowHuashenBudda", "CCString", "10200"}}},
        {"neither", -1, false, true, {"5", "1"}, {"21", "22", "52"}, {}},
        // The own character left with the original: its old weapon stays, the new one comes.
        {"both", 5, true, true, {"1"}, {"21", "22", "52", "80"}, {{"UIShowHuashenBudda", "CCString", "10201"}}},
        {"an original not held", 9, false, true, {"5", "1"}, {"21", "22", "52"}, {}},
        {"a new weapon without an own character", -1, true, false, {"1"}, {"21", "22", "80"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        if (row.withOwnCharacter) seedOwnCharacter();
        Q7::Protocol::Evolve message;
        if (row.original >= 0) message.set_originalactor(row.original);
        if (row.newMagic) *message.mutable_newgeniusmagic() = gametest::magic(80, 20003, 5);
        callDirectly(&CharacterController::getEvolveData, message);
        // Compared in list order: the own character comes before companion 1 although it was added
        // later.
        EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), row.npcs);
        std::vector<std::string> magics = charhandlers::ids<MagicWeapon>(person()->getMagicList());
        // The order of the weapons is not part of the check. All ids have two digits, so sorting
        // them as text also puts them in number order.
        std::sort(magics.begin(), magics.end());
        EXPECT_EQ(magics, row.magics);
        EXPECT_EQ(posts.posts(), row.posts);
    }
}

// Companions 1 and 2 are merged away and 3 is there to survive. Companion 2 gets an innate weapon
// of its own, so the test can see that the weapons of all consumed companions go and not just that
// of the first.
TEST_F(RecruitingGrowth, CombineBudda) {
    NPC* second = modeltest::npc("2", "10003", "2");
    person()->addNpc(second);
    second->release();
    MagicWeapon* innate = modeltest::magic("23", "20001", "2", "1");
    person()->addMagic(innate);
    innate->release();
    NPC* kept = modeltest::npc("3", "10004", "1");
    person()->addNpc(kept);
    kept->release();
    // Brings the line-up up to date with the added companions before the merge, so the later check
    // starts from a consistent state.
    person()->updateLineup();
    modeltest::NotificationRecorder shown({"UI_ShowCombineBudda"});
    Q7::Protocol::CombineBudda message;
    message.set_targetid(10005);
    message.set_newdollar(88);
    message.add_consumednpc(1);
    message.add_consumednpc(2);
    // An id that the player does not hold; it has to be passed over without stopping the merge.
    message.add_consumednpc(99);
    gametest::dispatch("DataCombineBudda", message);
    EXPECT_EQ(person()->dollar, "88");
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"3"}));
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"3"}));
    // Both innate weapons go; the worn one of slot 0 stays.
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"21"}));
    ASSERT_EQ(shown.entries().size(), 1u);
    // The merged companion is only posted for display. The list checked above holds 3 alone, so
    // the target is not added to the player by this reply.
    auto* target = dynamic_cast<Character*>(shown.entries()[0].object);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->typeID, "10005");

    shown.clear();
    enginetest::LogCapture log;
    message.set_targetid(99999);
    // Without consumed ids the second message tests just the unknown target, which is logged and
    // not posted.
    message.clear_consumednpc();
    gametest::dispatch("DataCombineBudda", message);
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_EQ(log.count("no companion template 99999, nothing shown"), 1u);
}

}  // namespace
