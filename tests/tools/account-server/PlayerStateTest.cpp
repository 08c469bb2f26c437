// The rules the scripted game server keeps each player by: the tables' award texts, granting
// as the protocol carries awards, costs, the refill clocks, levels and the temple's level,
// battle power against the battle resolver's, and the updates a change calls for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/BattleResolver.h"
#include "tools/account-server/PlayerState.h"

namespace {

using namespace accountloop;
namespace pb = Q7::Protocol;

// The shared tables come back by const reference, so the tests here read one set and cannot change
// it for one another.
const PlayerTables& tables() { return PlayerTables::shared(); }

// Each test takes its own copy and may change it freely. Balances not set here still matter: the
// cost cases expect 10000 coins, 100 ingots and 30 stamina from this character, so a changed
// starting figure breaks them.
GameCharacter player() {
    GameCharacter character;
    character.id = 10001;
    character.name = "青鸾";
    character.sex = 2;
    character.level = 30;
    // Cases reach stacks by position: items[0] is the 25 of 40011 and items[1] the 12 of 40012.
    // Reordering them changes what those cases test.
    character.items = {{200001, 40011, 25}, {200002, 40012, 12}};
    character.souls = {{300001, 10006, 60}};
    // The first companion stands at position 2, in the line-up, and the second at position 0, the
    // reserve. The battle power cases need one of each.
    character.companions = {{100001, 10002, 28, 2, 0}, {100002, 10004, 25, 0, 0}};
    character.temple = GameTemple{3, 600, 5};
    // battlePower is a stored figure that settle works out from the line-up. Without this call a
    // later settle would move it, and comparisons with the starting character would show a change
    // no case made.
    settle(tables(), character);
    return character;
}

TEST(PlayerTables, TheBundlesTablesAreRead) {
    // The figures the client reads from the same files.
    ASSERT_NE(tables().item(40006), nullptr);
    EXPECT_EQ(tables().item(40006)->coins, 3000);
    EXPECT_EQ(tables().item(40007)->gold, 20);
    // A chest names the item that opens it by template, and player() holds both the chest 40011
    // and its key 40012.
    EXPECT_EQ(tables().item(40011)->key, 40012);
    EXPECT_EQ(tables().item(40011)->contents.size(), 6u) << "a chest lists what may come out";
    // The figure is the cost of leaving the given level, not a running total: 100 takes a
    // character from level 1 to 2.
    EXPECT_EQ(tables().experienceToRise(1), 100);
    EXPECT_EQ(tables().experienceToRise(30), 90000);
    // Believers are asked for by the level to be reached, unlike experience: 800 is what a temple
    // of level 3 needs to become level 4.
    EXPECT_EQ(tables().believersFor(4), 800);
    // -1 marks a level the table does not have. Level 36 is therefore the last, and callers must
    // check the sign before comparing believers with the result.
    EXPECT_EQ(tables().believersFor(37), -1);
    ASSERT_NE(tables().fighters.stageOf(50008), nullptr);
    EXPECT_EQ(tables().fighters.stageOf(50008)->staminaCost, 6);
    EXPECT_EQ(tables().fighters.stageOf(50008)->rareAward, "2:10004:1");
    EXPECT_FALSE(tables().topUpGifts.empty());
    EXPECT_EQ(tables().arenaExchange.at(1).points, 100);
}

// A text is parts joined by "|", each with three fields split by ":". A bad part is dropped alone:
// "7:x:1|7:40016:2" still yields two of 40016. A missing field, a zero count or a negative type or
// template also drops the part.
TEST(PlayerRules, AwardTextsReadAsTheClientWritesThem) {
    struct Case {
        const char* text;
        // For the currencies the second field moves into the count and the template becomes the
        // currency's item, so "101:5000:1" reads as 5000 of kCoinItem and its last field is not
        // the amount.
        std::vector<std::vector<int64_t>> grants;  // type, template, count
    };
    const Case cases[] = {
        {"7:40001:2", {{7, 40001, 2}}},
        {"7:40013:1|5:30012:1", {{7, 40013, 1}, {5, 30012, 1}}},
        // Coins and ingots: the amount is the second field.
        {"101:5000:1", {{101, kCoinItem, 5000}}},
        {"105:88:1", {{105, kDollarItem, 88}}},
        {"0", {}},
        {"", {}},
        {"7:40001", {}},
        {"7:x:1|7:40016:2", {{7, 40016, 2}}},
        {"7:40001:0|7:-1:1|-7:40001:1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::vector<int64_t>> read;
        // Grants are flattened to plain numbers so that one comparison covers the fields, the
        // number of grants and their order.
        for (const Grant& g : parseGrants(c.text)) read.push_back({g.type, g.templateId, g.count});
        EXPECT_EQ(read, c.grants);
    }
}

TEST(PlayerRules, EachKindOfAwardGoesWhereItBelongsAndIsCarriedAsTheProtocolHasIt) {
    struct Case {
        const char* name;
        Grant grant;
        // 0 means the template is not checked, as for stamina, which has no template of its own.
        int64_t shadowType;
        int coin, dollar;  // the award's own amount fields
        std::function<void(const GameCharacter& before, const GameCharacter& after)> check;
        const char* record;  // the reply that tells the client, "" none
    };
    const Case cases[] = {
        {"coins", {kGrantCoin, kCoinItem, 500}, kCoinItem, 500, 0,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.coin, b.coin + 500); }, ""},
        {"ingots", {kGrantDollar, kDollarItem, 88}, kDollarItem, 0, 88,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.dollar, b.dollar + 88); }, ""},
        {"the coin item", {kGrantItem, kCoinsItem, 2}, kCoinsItem, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) {
             // The coin item pays one coin for each one counted, so two of it add 2 coins. The
             // award's own coin field stays 0 here, unlike the plain coins case, which sets it to
             // 500.
             EXPECT_EQ(a.coin, b.coin + 2);
             EXPECT_EQ(a.items.size(), b.items.size()) << "a currency is no bag item";
         },
         ""},
        {"the ingot item", {kGrantItem, kIngotsItem, 88}, kIngotsItem, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.dollar, b.dollar + 88); }, ""},
        {"the merit item", {kGrantItem, kMeritItem, 3}, kMeritItem, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.merit, b.merit + 3); }, ""},
        {"stamina", {kGrantStamina, 0, 20}, 0, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.stamina, b.stamina + 20); }, ""},
        {"an item held", {kGrantItem, 40012, 3}, 40012, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) {
             // The 3 join the stack already held, 12 + 3 = 15, and no second stack of the same
             // template appears.
             EXPECT_EQ(a.items[1].count, b.items[1].count + 3);
             EXPECT_EQ(a.items.size(), b.items.size());
         },
         ""},
        {"a new item", {kGrantItem, 40016, 2}, 40016, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) {
             // A failed ASSERT in a lambda leaves only the lambda, so the loop goes on to its
             // other checks. It still keeps back() from being read when nothing was added.
             ASSERT_EQ(a.items.size(), b.items.size() + 1);
             EXPECT_EQ(a.items.back().templateId, 40016);
             EXPECT_EQ(a.items.back().count, 2);
             // The character has been given nothing before, so the new stack takes the first id of
             // the range kept for given things.
             EXPECT_EQ(a.items.back().id, kFirstGivenId);
         },
         ""},
        {"soul stones held", {kGrantSoul, 10006, 5}, 10006, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) { EXPECT_EQ(a.souls[0].count, b.souls[0].count + 5); }, ""},
        {"equipment", {kGrantEquip, 30012, 1}, 30012, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) {
             ASSERT_EQ(a.equips.size(), b.equips.size() + 1);
             EXPECT_EQ(a.equips.back().templateId, 30012);
         },
         "EquipGet"},
        {"a companion", {kGrantCompanion, 10003, 1}, 10003, 0, 0,
         [](const GameCharacter& b, const GameCharacter& a) {
             ASSERT_EQ(a.companions.size(), b.companions.size() + 1);
             EXPECT_EQ(a.companions.back().templateId, 10003);
             EXPECT_EQ(a.companions.back().position, 0) << "into the reserve";
             EXPECT_EQ(a.battlePower, b.battlePower) << "the reserve does not fight";
         },
         "GetNpc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh character for each case keeps one grant from changing the balances, stack
        // positions or next free id that another case relies on.
        GameCharacter character = player();
        const GameCharacter before = character;
        pb::Award award;
        std::vector<GameReply> records;
        // A refused grant ends the whole test here, as the award and the records would have
        // nothing to check.
        ASSERT_TRUE(grant(tables(), character, c.grant, &award, &records));
        c.check(before, character);
        EXPECT_EQ(award.entitytype(), c.grant.type);
        // True only when every required field of the message, nested ones included, has been set.
        EXPECT_TRUE(award.IsInitialized());
        if (c.shadowType != 0) EXPECT_EQ(award.shadowentity().typeid_(), c.shadowType);
        // The count is carried for currencies too: 88 ingots show as count 88 as well as dollar
        // 88, while 88 of the ingot item show only in the count.
        EXPECT_EQ(award.shadowentity().count(), c.grant.count);
        EXPECT_EQ(award.coin(), c.coin);
        EXPECT_EQ(award.dollar(), c.dollar);
        if (c.grant.type == kGrantCompanion) EXPECT_EQ(award.npc().typeid_(), c.grant.templateId);
        if (*c.record == '\0') {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].name, c.record);
            EXPECT_TRUE(records[0].complete);
        }
    }
    // A kind the server does not grant changes nothing.
    GameCharacter character = player();
    const GameCharacter before = character;
    pb::Award award;
    // Refusal must leave both sides alone: the balance keeps its figure and the award is not even
    // given a type. The records pointer is null here, which a refused grant has to accept.
    EXPECT_FALSE(grant(tables(), character, {12, 200031, 1}, &award, nullptr));
    EXPECT_EQ(character.coin, before.coin);
    EXPECT_FALSE(award.has_entitytype());
}

// Payment is all or nothing. With 10000 coins, a cost of 10000 leaves 0, but 10001 is refused and
// leaves the full 10000. A cost of 0 counts as paid, and a negative cost is refused, so paying
// cannot add to a balance.
TEST(PlayerRules, CostsArePaidWhenHeldAndNeverBelowZero) {
    struct Case {
        Purse purse;
        int64_t amount;
        bool paid;
        int64_t left;
    };
    const Case cases[] = {
        {Purse::Coin, 10000, true, 0},   {Purse::Coin, 10001, false, 10000}, {Purse::Dollar, 50, true, 50},
        {Purse::Stamina, 6, true, 24},   {Purse::Stamina, 31, false, 30},    {Purse::Qi, 0, true, 30},
        {Purse::Qi, -1, false, 30},      {Purse::GodStamina, 5, true, 0},    {Purse::GodStamina, 6, false, 5},
        {Purse::ArenaPoints, 300, true, 0},
    };
    for (const Case& c : cases) {
        // The purse and the amount together name the case in a failure message, since the cases
        // have no names.
        SCOPED_TRACE(static_cast<int>(c.purse));
        SCOPED_TRACE(c.amount);
        GameCharacter character = player();
        EXPECT_EQ(pay(character, c.purse, c.amount), c.paid);
        EXPECT_EQ(balance(character, c.purse), c.left);
    }
}

// The tick is the moment counted up to. It moves by whole periods, so after two periods and 100
// seconds stamina goes from 10 to 12 and the tick stands two periods on, leaving 100 seconds
// towards the next point. At or above the bar the tick moves to now, so waiting time is not saved
// up. A tick of 0 means the clock has not started.
TEST(PlayerRules, StaminaAndQiRefillAPointAPeriodUpToTheBar) {
    struct Case {
        const char* name;
        int stamina;
        int64_t tick;
        int64_t now;
        int staminaAfter;
        int64_t tickAfter;
    };
    const int64_t t = 1700000000;
    const Case cases[] = {
        {"the first count starts the clock", 10, 0, t, 10, t},
        {"not a whole period", 10, t, t + kStaminaRefillSeconds - 1, 10, t},
        {"one period", 10, t, t + kStaminaRefillSeconds, 11, t + kStaminaRefillSeconds},
        {"the rest of a period is kept", 10, t, t + 2 * kStaminaRefillSeconds + 100, 12, t + 2 * kStaminaRefillSeconds},
        {"up to the bar, then the clock waits", 28, t, t + 10 * kStaminaRefillSeconds, kRefillCap,
         t + 10 * kStaminaRefillSeconds},
        {"a full bar does not count", kRefillCap, t - 9999, t, kRefillCap, t},
        {"above the bar stays", kRefillCap + 20, t - 9999, t, kRefillCap + 20, t},
        {"a clock going back restarts", 10, t, t - 100, 10, t - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCharacter character;
        character.stamina = c.stamina;
        character.staminaTick = c.tick;
        // refill works on both clocks in one call, so qi gets a plain starting state here even
        // though only stamina is checked.
        character.qi = 0;
        character.qiTick = t;
        refill(character, c.now);
        EXPECT_EQ(character.stamina, c.staminaAfter);
        EXPECT_EQ(character.staminaTick, c.tickAfter);
    }
    // Qi on its own, slower clock.
    GameCharacter character;
    character.qi = 0;
    character.qiTick = t;
    // Three periods and 5 seconds give three points; the 5 seconds do not round up to a fourth.
    refill(character, t + 3 * kQiRefillSeconds + 5);
    EXPECT_EQ(character.qi, 3);
}

TEST(PlayerRules, ExperienceRaisesTheLevelAndBelieversTheTemple) {
    struct Case {
        int level;
        int64_t exp;
        int levelAfter;
        int64_t expAfter;
    };
    // Each rise spends its cost and the rest carries on: 505 at level 1 pays 100, then 400, and
    // leaves 5 at level 3. Exactly the cost is enough, one less is not.
    const Case cases[] = {{1, 99, 1, 99}, {1, 100, 2, 0}, {1, 100 + 400 + 5, 3, 5}, {30, 90000, 31, 0}, {30, 89999, 30, 89999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        GameCharacter character;
        character.level = c.level;
        character.exp = c.exp;
        settle(tables(), character);
        EXPECT_EQ(character.level, c.levelAfter);
        EXPECT_EQ(character.exp, c.expAfter);
    }
    struct Temple {
        int level;
        int believers;
        int levelAfter;
    };
    // The level is reached at the exact figure: 799 stays at 3 and 800 makes 4. One settle may
    // climb many levels, 3 to 15 with 12000, and stops at 36 whatever the believers.
    const Temple temples[] = {{3, 600, 3}, {3, 799, 3}, {3, 800, 4}, {3, 12000, 15}, {1, 0, 1}, {36, 999999, 36}};
    for (const Temple& c : temples) {
        SCOPED_TRACE(c.believers);
        GameCharacter character;
        character.temple = GameTemple{c.level, c.believers, 0};
        settle(tables(), character);
        EXPECT_EQ(character.temple->level, c.levelAfter);
        // The screen's "believers/next level's need" never reads as past the need.
        if (tables().believersFor(character.temple->level + 1) >= 0) {
            EXPECT_LT(character.temple->believers, tables().believersFor(character.temple->level + 1));
        }
    }
}

TEST(PlayerRules, BattlePowerIsTheFightsOwnFigure) {
    GameCharacter character = player();
    // A real fight is resolved so that the figure shown to the player and the one in the battle
    // record cannot drift apart when either calculation changes.
    battlesim::Outcome outcome = battlesim::resolve(characterSide(tables().fighters, character),
                                                    stageSide(tables().fighters, 50008), 7, pb::BATTLE_TYPE_STAGE, "");
    EXPECT_EQ(character.battlePower, outcome.record.attacker().battlepower());
    EXPECT_GT(character.battlePower, 0);
    // The hero's and the companion in the line-up make it; the one in reserve does not.
    EXPECT_EQ(character.battlePower,
              heroBattlePowerOf(tables().fighters, character) + battlePowerOf(tables().fighters, character.companions[0]));
    // A grade up raises a line-up member's figures.
    GameCharacter graded = character;
    graded.companions[0].grade = 2;
    // Changing a grade or a position does not touch the stored battlePower; settle must run again
    // before it is compared.
    settle(tables(), graded);
    EXPECT_GT(graded.battlePower, character.battlePower);
    // Into the line-up from the reserve: more.
    GameCharacter more = character;
    more.companions[1].position = 3;
    settle(tables(), more);
    // The gain is exactly the companion's own figure, worked out while it still stood in reserve,
    // so the total is a plain sum over the line-up.
    EXPECT_EQ(more.battlePower, character.battlePower + battlePowerOf(tables().fighters, character.companions[1]));
}

TEST(PlayerRules, EquipmentCarriesItsTemplatesFigureGrownByItsLevel) {
    struct Case {
        const char* name;
        int64_t templateId;
        int level;
        // Growth counts the levels above the first: 30001 at level 12 gives 20 + 11 * 2 = 42, and
        // 30012 at level 5 gives 40 + 4 * 6 = 64.
        int attack;
    };
    // The equipment table: the sword 30001 starts at attack 20 and grows 2 a level, 30012 at 40
    // and 6 a level.  The client shows the first figure given, so only one is.
    const Case cases[] = {
        {"level 1: the template's own", 30001, 1, 20},
        {"level 12", 30001, 12, 42},
        {"another row", 30012, 5, 64},
        {"a template the table lacks", 39999, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template missing from the table still yields a complete record, with its level and
        // wearer kept and an attack of 0.
        const pb::Equip record = equipRecord(tables(), GameGear{900001, c.templateId, c.level, kWornByHero, 0}, 10001);
        EXPECT_TRUE(record.IsInitialized());
        EXPECT_EQ(record.typeid_(), c.templateId);
        EXPECT_EQ(record.level(), c.level);
        // kWornByHero is a marker, not an id; the record carries the character id passed as the
        // last argument in its place.
        EXPECT_EQ(record.equiptorid(), 10001) << "worn by the hero";
        EXPECT_EQ(record.attack(), c.attack);
        EXPECT_EQ(record.defense(), 0);
        EXPECT_EQ(record.magic(), 0);
        EXPECT_EQ(record.hp(), 0);
    }
}

TEST(PlayerRules, TheUpdatesTellEachChange) {
    struct Case {
        const char* name;
        std::function<void(GameCharacter&)> change;
        // The order counts: when coins and a stack both change, the property update comes before
        // the item's.
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"nothing", [](GameCharacter&) {}, {}},
        {"coins", [](GameCharacter& c) { c.coin -= 9000; }, {"CharacterUpProperty"}},
        {"stamina", [](GameCharacter& c) { c.stamina = 24; }, {"CharacterUpProperty"}},
        {"merit", [](GameCharacter& c) { c.merit += 4; }, {"CharacterUpProperty"}},
        {"believers", [](GameCharacter& c) { c.temple->believers += 7; }, {"CharacterUpProperty"}},
        {"a stack lowered", [](GameCharacter& c) { c.items[0].count = 24; }, {"ItemGet"}},
        {"a stack gone", [](GameCharacter& c) { c.items.erase(c.items.begin()); }, {"ItemGet"}},
        {"a stack new", [](GameCharacter& c) { addItem(c, 40016, 2); }, {"ItemGet"}},
        {"soul stones", [](GameCharacter& c) { c.souls[0].count = 50; }, {"DataGetSpirit"}},
        {"the line-up",
         [](GameCharacter& c) {
             c.companions[1].position = 3;
             // Only the line-up case needs settle, because the update follows the stored
             // battlePower and moving the companion alone leaves that figure as it was.
             settle(tables(), c);
         },
         {"DataUpdateBattlePower"}},
        {"coins and a stack",
         [](GameCharacter& c) {
             c.coin += 2000;
             c.items[1].count = 11;
         },
         {"CharacterUpProperty", "ItemGet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameCharacter before = player();
        GameCharacter after = before;
        c.change(after);
        // The last argument holds the frames the handler has sent already; empty here, so every
        // change has to be told.
        const std::vector<GameReply> frames = updatesAfter(before, after, {});
        std::vector<std::string> names;
        for (const GameReply& frame : frames) {
            names.push_back(frame.name);
            EXPECT_TRUE(frame.complete);
        }
        EXPECT_EQ(names, c.names);
        for (const GameReply& frame : frames) {
            if (frame.name == "CharacterUpProperty") {
                pb::UpdateCharacterProperty update;
                ASSERT_EQ(q7proto::parse(frame.body.data(), frame.body.size(), &update), q7proto::ParseResult::Ok);
                // The property update carries current totals, not differences, and includes these
                // figures even when only one of them changed.
                EXPECT_EQ(update.character().coin(), after.coin);
                EXPECT_EQ(update.character().stamina(), after.stamina);
                EXPECT_EQ(update.character().merit(), after.merit);
                EXPECT_EQ(update.character().believernumber(), after.temple->believers);
                EXPECT_FALSE(update.character().has_level()) << "the level only when it moved";
                EXPECT_FALSE(update.character().has_battlepower()) << "its own update moves it";
            } else if (frame.name == "ItemGet") {
                pb::GetItem item;
                ASSERT_EQ(q7proto::parse(frame.body.data(), frame.body.size(), &item), q7proto::ParseResult::Ok);
                // Stays 0 when the stack is no longer held, so a stack that is gone must be told
                // by its old id with a count of 0.
                int held = 0;
                for (const GameItem& each : after.items) {
                    if (each.id == item.item().id()) held = each.count;
                }
                EXPECT_EQ(item.item().count(), held);
            } else if (frame.name == "DataUpdateBattlePower") {
                pb::UpdateBattlePower power;
                ASSERT_EQ(q7proto::parse(frame.body.data(), frame.body.size(), &power), q7proto::ParseResult::Ok);
                EXPECT_EQ(power.battlepower(), after.battlePower);
            }
        }
        // A frame the handler sent already is not sent twice.
        EXPECT_TRUE(updatesAfter(before, after, frames).empty());
    }
    // A handler's own property update that tells every figure changed is enough; one that
    // tells another figure is not.
    GameCharacter before = player();
    GameCharacter after = before;
    after.coin += 30;
    pb::UpdateCharacterProperty own;
    own.mutable_character()->set_id(before.id);
    own.mutable_character()->set_horseinterferecount(0);
    own.mutable_character()->set_horsegeniusinterferecount(0);
    own.mutable_character()->set_coin(after.coin);
    // The handler's frame already carries the new coin total, so nothing is left to tell.
    EXPECT_TRUE(updatesAfter(before, after, {makeReply("CharacterUpProperty", own)}).empty());
    // The same message is used again, now with the old coin total and an ingot figure that did not
    // change. A frame is judged by the figures in it and not by its name, so one update is still
    // due.
    own.mutable_character()->set_coin(before.coin);
    own.mutable_character()->set_dollar(after.dollar);
    EXPECT_EQ(updatesAfter(before, after, {makeReply("CharacterUpProperty", own)}).size(), 1u);
    // A level up is told with the level.
    before = player();
    after = before;
    // Exactly the cost of leaving level 30, so settle raises the character to 31 with 0 left over.
    after.exp = 90000;
    settle(tables(), after);
    const std::vector<GameReply> frames = updatesAfter(before, after, {});
    // Guards the read of frames[0]. The number of frames is left open, but the property update
    // must come first.
    ASSERT_FALSE(frames.empty());
    pb::UpdateCharacterProperty update;
    ASSERT_EQ(q7proto::parse(frames[0].body.data(), frames[0].body.size(), &update), q7proto::ParseResult::Ok);
    EXPECT_EQ(update.character().level(), 31);
    EXPECT_EQ(update.character().exp(), 0);
    // The need sent is that of the level just reached, 31, not the 90000 just paid for leaving 30.
    EXPECT_EQ(update.character().nextlevelexp(), tables().experienceToRise(31));
}

}  // namespace
