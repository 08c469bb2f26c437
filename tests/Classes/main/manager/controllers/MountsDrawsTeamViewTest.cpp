// Mount capture, gained batches, companion list changes, mount talents, things taken apart or
// combined, the ten-fold draw, the battle power and the viewed team.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Post = gametest::PostRecorder::Post;

// Sends protobuf messages by handler name and compares what they leave behind with literal values:
// the player's lists, the recorded posts, the boxes and toasts, the log and the purchase reports.
// Table tests call seed() at the top of a row, so their rows can be reordered freely; the battle
// power steps are the exception, because each starts from the value recorded by the one before.
// LogCapture and AnalyticsRecorder are locals that must exist before the dispatch they observe.
// The viewed team is read from ArenaManager instead of the player.
class MountsDrawsTeamView : public charhandlers::CharacterHandlerFixture {};

// ---- Mount capture ----

TEST_F(MountsDrawsTeamView, CaptureHorseResult) {
    struct Row {
        const char* label;
        bool success;
        // Kept apart from 0 because the message field is optional: a negative value leaves it
        // unset, and the failure box then shows text 0 instead of the sentence with the amount.
        int payback;  // -1: absent
        bool horse;
        std::vector<std::string> boxes;
        std::vector<std::string> toasts;
        std::vector<Post> posts;
    };
    // The success flag and the carried horse are independent inputs. The last row pairs a failure
    // with a horse: the box names the 7 returned, and the horse is still added and announced, so
    // the flag alone does not decide whether the mount list grows.
    const std::vector<Row> rows = {
        {"success with a horse", true, -1, true, {}, {text(54)}, {{"UISHOWCATCHHORSEAWARD", "CCString", "63"}}},
        {"failure with payback", false, 500, false, {"收服失败，返还500元宝"}, {}, {}},
        {"failure without payback", false, -1, false, {text(0)}, {}, {}},
        {"failure still adds a carried horse", false, 7, true, {"收服失败，返还7元宝"}, {},
         {{"UISHOWCATCHHORSEAWARD", "CCString", "63"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        // Box texts and toasts are compared as whole lists below, so an entry left from the
        // previous row would fail this one.
        boxes.clear();
        Q7::Protocol::CaptureHorseResult message;
        message.set_success(row.success);
        if (row.payback >= 0) message.set_payback(row.payback);
        // The third argument is the rider, and 0 means that nobody rides the captured mount. Id 63
        // is the one the post carries as its payload.
        if (row.horse) *message.mutable_horse() = gametest::horse(63, 60015, 0);
        gametest::dispatch("DataCaptureHorseResult", message);
        EXPECT_EQ(boxes.boxTexts(), row.boxes);
        EXPECT_EQ(boxes.toasts(), row.toasts);
        EXPECT_EQ(posts.posts(), row.posts);
        EXPECT_EQ(person()->findHorseById("63") != nullptr, row.horse);
    }
}

// A text 230 whose conversions do not match the payback is shown unformatted, within 99 bytes.
TEST_F(MountsDrawsTeamView, CaptureWithAMismatchedText) {
    // load() has to follow the rewrite so that the changed table is the one read, and seed() then
    // puts a player back on top of it. The new text is 12 bytes of prefix plus 200 letters, 212
    // bytes in all, well past the 99 allowed. Given the integer 5, a real %s would take it for a
    // pointer and %n would write through one, so the text must not reach a formatter.
    rewrite("lang/zh.xml", "收服失败，返还%d元宝", "回报 %s %n" + std::string(200, 'x'));
    load();
    seed();
    Q7::Protocol::CaptureHorseResult message;
    message.set_success(false);
    message.set_payback(5);
    gametest::dispatch("DataCaptureHorseResult", message);
    // Stops the test here when no box was shown, since the next line reads element 0.
    ASSERT_EQ(boxes.boxTexts().size(), 1u);
    const std::string shown = boxes.boxTexts()[0];
    // rfind with start 0 can match only at index 0, so this means "begins with". The conversions
    // must still be there, letter for letter.
    EXPECT_EQ(shown.rfind("回报 %s %n", 0), 0u);
    EXPECT_LE(shown.size(), 99u);
}

// ---- Gained batches ----

TEST_F(MountsDrawsTeamView, GetAllAwardList) {
    struct Row {
        const char* label;
        std::vector<Q7::Protocol::Item> items;
        std::vector<std::string> itemIds;
        // Expected value after the dispatch, not a change to the 5 set beforehand. One new item
        // gives 1; one item out and another in leaves the list as long as it was and gives 0.
        int rowShift;
        bool restApplied;  // the horse, equipment, weapon and stone that follow
    };
    // Count 0 means removal, so an item that is not held cannot satisfy it, and the handler stops
    // there. Order matters in the last row: 42 is added and counted first, then 43 at 0 ends the
    // run, so 42 and the shift of 1 stay while the horse, equipment, weapon and stone are never
    // reached.
    const std::vector<Row> rows = {
        {"an unknown item at count 0 stops everything", {gametest::item(42, 40013, 0)}, {"41"}, 0, false},
        {"an owned item at 0 goes, a new one comes", {gametest::item(41, 40016, 0), gametest::item(42, 40013, 2)},
         {"42"}, 0, true},
        {"an owned item gets its count", {gametest::item(41, 40016, 9)}, {"41"}, 0, true},
        {"a new item raises the shift", {gametest::item(42, 40013, 1)}, {"41", "42"}, 1, true},
        {"the stop comes after what was applied", {gametest::item(42, 40013, 1), gametest::item(43, 40017, 0)},
         {"41", "42"}, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        // 5 matches no expected shift, so a handler that kept the old value, even on the path that
        // stops early, would fail every row.
        GameInfo::getInstance()->setBagRowShift(5);
        Q7::Protocol::GetAwardList message;
        // Assigning to the added element copies the item, so the table row stays intact. The other
        // four kinds are put into every message, which lets restApplied tell a full run from a
        // stopped one.
        for (const Q7::Protocol::Item& item : row.items) *message.add_items() = item;
        *message.add_horses() = gametest::horse(64, 60015, 0);
        *message.add_equips() = gametest::equip(33, 30006, 0);
        *message.add_magics() = gametest::magic(23, 20002, 0);
        *message.add_spirits() = gametest::spirit(0, 10003, 6);
        gametest::dispatch("DataGetAllAwardList", message);
        EXPECT_EQ(charhandlers::ids<sClient::Item>(person()->itemList), row.itemIds);
        EXPECT_EQ(GameInfo::getInstance()->getBagRowShift(), row.rowShift);
        EXPECT_EQ(person()->findHorseById("64") != nullptr, row.restApplied);
        EXPECT_EQ(person()->findEquipById("33") != nullptr, row.restApplied);
        EXPECT_EQ(person()->findMagicById("23") != nullptr, row.restApplied);
        EXPECT_EQ(person()->findSpiritByTemplateId("10003") != nullptr, row.restApplied);
        EXPECT_TRUE(posts.posts().empty());
    }
    // Reads the state left by the last row. Its message does not name item 41, so the count is
    // still the one that seed() gave it.
    sClient::Item* counted = person()->findItemById("41");
    EXPECT_EQ(counted->count, "2");
}

// Soul stones are matched by template, not by id: all three are sent with id 0. One message mixes
// a removal, an addition and entries that cannot be built, to show that a bad stone or weapon is
// passed over and does not end the batch as an unheld item at count 0 does.
TEST_F(MountsDrawsTeamView, GetAllAwardListStonesAndWeapons) {
    Q7::Protocol::GetAwardList message;
    *message.add_spirits() = gametest::spirit(0, 10002, 0);  // owned, count 0: removed
    *message.add_spirits() = gametest::spirit(0, 10003, 5);  // new: added with "5"
    *message.add_spirits() = gametest::spirit(0, 99999, 5);  // no template: skipped
    *message.add_magics() = gametest::magic(24, 0, 0);
    *message.add_magics() = gametest::magic(25, 20002, 0);
    enginetest::LogCapture log;
    gametest::dispatch("DataGetAllAwardList", message);
    // The seeded 10002 is gone and 99999 was never built, so exactly one stone remains. The
    // assertion also guards the read of index 0 and the cast that follow.
    ASSERT_EQ(person()->getSpiritList()->count(), 1u);
    auto* stone = static_cast<SoulNPC*>(person()->getSpiritList()->objectAtIndex(0));
    EXPECT_EQ(stone->typeID, "10003");
    EXPECT_EQ(stone->count, "5");
    EXPECT_EQ(log.count("配置表里没有该数据"), 1u);
    // Type id 0 is reported in a box, whereas the stone without a template is only logged. Weapon
    // 24 is left out, yet 25, which follows it in the same list, is still added.
    EXPECT_EQ(boxes.boxTexts(), (std::vector<std::string>{"error,携带法宝typeid为零"}));
    EXPECT_NE(person()->findMagicById("25"), nullptr);
    EXPECT_EQ(person()->findMagicById("24"), nullptr);
}

// ---- Companion list changes ----

TEST_F(MountsDrawsTeamView, UpdateNpcList) {
    struct Row {
        const char* label;
        int64_t id;
        int64_t typeId;
        int evolveLevel;
        const char* heldType;
        const char* consumeMerit;
        const char* log;
    };
    // The level picks the evolution row to copy: for 10002, level 1 turns the merit from 7 into
    // 100, level 0 asks for no row, and 99 finds none and logs that. A changed template builds a
    // new record, so 10003 at level 2 shows 200. When that template is unknown, the old record
    // must survive with its type and its 7.
    const std::vector<Row> rows = {
        {"same template, level 1 copies its row", 1, 10002, 1, "10002", "100", ""},
        {"same template, level 0 copies nothing", 1, 10002, 0, "10002", "7", ""},
        {"no row for the level: nothing copied", 1, 10002, 99, "10002", "7", "copyHuashen: no evolution values"},
        {"new template replaces the record", 1, 10003, 2, "10003", "200", ""},
        {"unknown new template keeps the old record", 1, 99999, 1, "10002", "7", "no companion template 99999"},
        {"a companion not held changes nothing", 5, 10003, 1, "10002", "7", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        // 7 is a marker that differs from the 100 and 200 of the evolution rows. If it is still
        // there after the dispatch, nothing was copied and the record was not replaced.
        person()->findNpcById("1")->consumeMerit = "7";
        Q7::Protocol::UpdateNpcList message;
        *message.add_list() = gametest::npc(row.id, row.typeId, 1);
        message.mutable_list(0)->set_evolvelevel(row.evolveLevel);
        enginetest::LogCapture log;
        gametest::dispatch("DataUpdateNpcList", message);
        // Id 5 must not be added as a new companion, and a replaced record must take the place of
        // the old one rather than stand beside it.
        ASSERT_EQ(person()->getNpcList()->count(), 1u);
        const NPC* held = person()->findNpcById("1");
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->typeID, row.heldType);
        EXPECT_EQ(held->consumeMerit, row.consumeMerit);
        // Holds for the replaced record too: the line-up must lead to companion 1 after the swap.
        EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"1"}));
        // The screen is told to refresh in every row, including those where nothing changed.
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdateNPC"}));
        // An empty text means that the row makes no claim about the log.
        if (*row.log != '\0') {
            EXPECT_EQ(log.count(row.log), 1u);
        }
    }
}

// After an update the companions are in their order again (the line-up position first).
TEST_F(MountsDrawsTeamView, UpdateNpcListSortsTheCompanionsAgain) {
    seed();
    // The factory hands over a reference that the test has to give up. The player's list keeps the
    // companion alive after release(), so it must be added first.
    NPC* other = modeltest::npc("2", "10003", "2");
    person()->addNpc(other);
    other->release();
    // Fixes the starting order. The message repeats both companions with the same templates, so
    // the later 2, 1 shows that the handler sorted and did not merely keep the order of arrival.
    ASSERT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"1", "2"}));
    Q7::Protocol::UpdateNpcList message;
    *message.add_list() = gametest::npc(1, 10002, 1);
    *message.add_list() = gametest::npc(2, 10003, 2);
    gametest::dispatch("DataUpdateNpcList", message);
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"2", "1"}));
}

// Companion 2 is put into the line-up first, so that its absence afterwards proves that deletion
// clears both the list and the line-up. The unheld 77 is passed over without harm to the rest, and
// no screen is told.
TEST_F(MountsDrawsTeamView, DeleteNpc) {
    NPC* other = modeltest::npc("2", "10003", "2");
    person()->addNpc(other);
    other->release();
    person()->updateLineup();
    Q7::Protocol::DeleteNpc message;
    message.add_npcids(2);
    message.add_npcids(77);
    gametest::dispatch("DataDeleteNpc", message);
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(posts.posts().empty());
}

// ---- Mount talents ----

// Slot 4 is the last of five; any other index writes nothing and logs once, and the posts and
// the purchase report stay: the server has charged.
TEST_F(MountsDrawsTeamView, HorseTalentIndexes) {
    struct Row {
        int index;
        bool written;
    };
    // Covers both ends of the valid range, the first index past it, a negative one and the largest
    // 32-bit value, which would reach far outside the array if it were used unchecked.
    const std::vector<Row> rows = {{0, true}, {4, true}, {-1, false}, {5, false}, {6, false}, {INT32_MAX, false}};
    for (const char* name : {"DataActivateHorseGenius", "DataRefreshHorseGenius"}) {
        const bool activate = std::string(name) == "DataActivateHorseGenius";
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(row.index));
            seed();
            // Created anew for each row, so the exact comparisons below see the single dispatch of
            // that row and nothing from earlier ones.
            gametest::AnalyticsRecorder analytics;
            enginetest::LogCapture log;
            if (activate) {
                Q7::Protocol::ActivateHorseGenius message;
                message.set_horseid(61);
                message.set_geniusid(900);
                message.set_index(row.index);
                gametest::dispatch(name, message);
            } else {
                Q7::Protocol::RefreshHorseGenius message;
                message.set_horseid(61);
                message.set_geniusid(900);
                message.set_index(row.index);
                gametest::dispatch(name, message);
            }
            // Starts from the untouched slots and fills one only for a valid row, so the cast to
            // size_t is never made with -1. Comparing the whole array also catches a write to a
            // wrong slot: index 4 must give "900" in the last place and leave the other four
            // alone.
            GeniusIds expected = kNoGeniusIds;
            if (row.written) expected[static_cast<size_t>(row.index)] = "900";
            EXPECT_EQ(person()->findHorseById("61")->geniusids, expected);
            EXPECT_EQ(log.count("nothing written"), row.written ? 0u : 1u);
            // Activation also refreshes the mount list, while a refresh of a talent touches only
            // the talent screen.
            const std::vector<std::string> screens =
                activate ? std::vector<std::string>{"UIUpdateActiveHorseGenius", "UIUpdateHorseList"}
                         : std::vector<std::string>{"UIUpdateActiveHorseGenius"};
            EXPECT_EQ(posts.names(), screens);
            // The two reports differ in more than the label: the refresh one includes the name of
            // the mount, so it depends on mount 61 being found.
            EXPECT_EQ(analytics.texts(), (std::vector<std::string>{activate ? "onPurchase(激活坐骑,1,100)"
                                                                            : "onPurchase(洗炼坐骑:青鬃马,1,15)"}));
        }
    }
}

// An unknown mount ends the handler before the posts and the purchase report. An invalid index on
// a held mount is treated differently: there only the write is skipped.
TEST_F(MountsDrawsTeamView, TalentOfAMountNotHeld) {
    gametest::AnalyticsRecorder analytics;
    enginetest::LogCapture log;
    Q7::Protocol::ActivateHorseGenius message;
    message.set_horseid(99);
    message.set_geniusid(900);
    message.set_index(0);
    gametest::dispatch("DataActivateHorseGenius", message);
    EXPECT_EQ(log.count("没有该坐骑。"), 1u);
    EXPECT_TRUE(posts.posts().empty());
    EXPECT_TRUE(analytics.calls().empty());
}

// ---- Taking apart and combining ----

TEST_F(MountsDrawsTeamView, TakingApartAndCombining) {
    struct Row {
        const char* name;
        std::string body;
        const char* screen;
        std::vector<std::string> equips;
        std::vector<std::string> magics;
    };
    // The three messages are of different types, so they are turned into bytes and the table can
    // hold them side by side. Ids 31 and 21 belong to the seeded player; the combine message names
    // nothing to remove, so both lists must stay whole.
    Q7::Protocol::DessembleEquip equip;
    equip.set_equipid(31);
    *equip.add_awards() = modeltest::award(7, 40013, 3);
    Q7::Protocol::DessembleMagic magic;
    magic.set_magicid(21);
    *magic.add_awards() = modeltest::award(7, 40013, 3);
    Q7::Protocol::CombineEquip combine;
    *combine.add_awards() = modeltest::award(7, 40013, 3);
    const std::vector<Row> rows = {
        {"DessembleEquip", charhandlers::bytesOf(equip), "UIUpdateEquip", {}, {"21", "22"}},
        {"DessembleMagic", charhandlers::bytesOf(magic), "UIUpdateMagic", {"31"}, {"22"}},
        {"CombineEquip", charhandlers::bytesOf(combine), "uiUpdataBag", {"31"}, {"21", "22"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seed();
        gametest::dispatchBytes(row.name, row.body);
        EXPECT_EQ(charhandlers::ids<Equipe>(person()->getEquipList()), row.equips);
        EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), row.magics);
        // Order is part of the check: the award reminder goes out before the screen is refreshed.
        EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UIGetAwardRemind", "CCArray", "1"}, {row.screen, "none", ""}}));
    }
}

// ---- The ten-fold draw ----

TEST_F(MountsDrawsTeamView, TenfoldDrawOfSevenCompanionsAndThreeStones) {
    Q7::Protocol::RecruitNpcsList message;
    *message.mutable_recruitinfo() = charhandlers::recruitInfo(2);
    // 99999 has no row and 10002 comes twice. Both cases must keep their places, because the lists
    // mirror the draw and do not merge equal companions.
    const int64_t companions[] = {10002, 10003, 99999, 10004, 10005, 10006, 10002};
    for (int64_t id : companions) {
        message.add_npcids(id);
        *message.add_awardlist() = modeltest::award(10, id, 1);
    }
    *message.add_awardlist() = modeltest::award(2, 10003, 8);
    *message.add_awardlist() = modeltest::award(2, 10004, 9);
    *message.add_awardlist() = modeltest::award(2, 10005, 10);
    *message.add_awardlist() = modeltest::award(7, 40013, 1);  // neither: nothing
    gametest::AnalyticsRecorder analytics;
    gametest::dispatch("DataShilianchou", message);

    // This list keeps the ids as they were sent, so index 2 is still 99999. The fallback is
    // applied only to the award list, where the same card appears as 10001.
    engine::CCArray* drawn = person()->getShilianchouNpcs();
    ASSERT_EQ(drawn->count(), 7u);
    EXPECT_STREQ(static_cast<engine::CCString*>(drawn->objectAtIndex(2))->getCString(), "99999");
    engine::CCArray* awards = person()->getShilianchouAwards();
    // Seven companions and three stones make 10. The eleventh award, of type 7, is left out.
    ASSERT_EQ(awards->count(), 10u);
    std::vector<std::string> shown;
    for (unsigned i = 0; i < awards->count(); ++i) {
        auto* entry = static_cast<AwardData*>(awards->objectAtIndex(i));
        // Joins type, id, count and kind into one text, such as "2:10003:8:soul", so that a single
        // comparison covers the content and order of all ten entries.
        shown.push_back(std::to_string(entry->type) + ":" + entry->id + ":" + entry->count + ":" +
                        (entry->isSoul ? "soul" : "npc"));
    }
    // An id without a row shows the fallback companion 10001.
    EXPECT_EQ(shown, (std::vector<std::string>{"10:10002:1:npc", "10:10003:1:npc", "10:10001:1:npc",
                                               "10:10004:1:npc", "10:10005:1:npc", "10:10006:1:npc",
                                               "10:10002:1:npc", "2:10003:8:soul", "2:10004:9:soul",
                                               "2:10005:10:soul"}));
    // Index 7 is the first stone, after the seven companions. Its name is the companion's name
    // with text 94 appended.
    auto* stone = static_cast<AwardData*>(awards->objectAtIndex(7));
    EXPECT_EQ(stone->name, "苏映雪" + text(94));
    EXPECT_EQ(stone->iconStyle, "0");
    EXPECT_EQ(person()->getFreeLowRecruitsLeft(), 3);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIShowShilianchouNPC", "UICardsUpdate"}));
    // The whole draw is reported as one purchase, not once for each card.
    EXPECT_EQ(analytics.texts(), (std::vector<std::string>{"onPurchase(万里挑一,卡牌十连抽,1,3000)"}));

    // The next draw replaces the lists; an unknown soul stone is skipped.
    Q7::Protocol::RecruitNpcsList second;
    *second.mutable_recruitinfo() = charhandlers::recruitInfo(2);
    *second.add_awardlist() = modeltest::award(2, 99999, 1);
    *second.add_awardlist() = modeltest::award(2, 10003, 1);
    // Opened after the first draw, so only messages of the second one are counted. It sends no
    // companion ids, which must leave the first list empty, and its unknown stone is dropped,
    // whereas an unknown companion gets a fallback.
    enginetest::LogCapture log;
    gametest::dispatch("DataShilianchou", second);
    EXPECT_EQ(person()->getShilianchouNpcs()->count(), 0u);
    EXPECT_EQ(person()->getShilianchouAwards()->count(), 1u);
    EXPECT_EQ(log.count("no soul stone template 99999"), 1u);
}

// ---- Battle power ----

TEST_F(MountsDrawsTeamView, UpdateBattlePower) {
    struct Step {
        const char* label;
        int value;
        bool inBattle;
        bool levelUpAward;
        bool posted;
        const char* before;
    };
    // Each step takes its "before" from the value stored by the step ahead of it, so a step cannot
    // be moved or inserted without adjusting its neighbour. The 1500 received in battle is stored
    // silently; when it arrives again outside battle it equals the stored value and is still not
    // posted. Only the change to 1800 posts again, with 1700 as the value before.
    const std::vector<Step> steps = {
        {"unchanged", 0, false, false, false, "0"},
        {"new value", 1200, false, false, true, "0"},
        {"new value in battle: recorded, not posted", 1500, true, false, false, "1200"},
        {"the same value again", 1500, false, false, false, "1500"},
        {"after a level-up flag", 1700, false, true, false, "1500"},
        {"next change posts", 1800, false, false, true, "1700"},
    };
    GameInfo* game = GameInfo::getInstance();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // There is no seed() in this loop because the stored value must carry over. Posts are
        // cleared by hand, and both flags are set in every step so that none lingers.
        posts.clear();
        game->setInBattle(step.inBattle);
        game->setLevelUpAward1(step.levelUpAward);
        Q7::Protocol::UpdateBattlePower message;
        message.set_battlepower(step.value);
        gametest::dispatch("DataUpdateBattlePower", message);
        EXPECT_EQ(posts.names(), step.posted ? std::vector<std::string>{"UIUpdateBattlePower"}
                                             : std::vector<std::string>{});
        // The earlier value is recorded even when nothing is posted or changed: after the repeated
        // 1500, before and after are equal.
        EXPECT_EQ(person()->battlePowerBefore, step.before);
        EXPECT_EQ(person()->battlePowerAfter, std::to_string(step.value));
        EXPECT_EQ(person()->battlepower, std::to_string(step.value));
    }
}

// ---- The viewed team ----

TEST_F(MountsDrawsTeamView, SectViewTeam) {
    Q7::Protocol::TeamInfo team;
    // Points into team, which owns the part, so team has to outlive every use of it.
    Q7::Protocol::AllInfo* info = team.mutable_info();
    info->set_exp(40);
    info->set_nextlevelexp(90);
    *info->add_npclist() = gametest::npc(101, 10002, 1);
    *info->add_npclist() = gametest::npc(102, 99999, 2);  // unknown template: skipped
    // The level is set before the companion is copied into the list; a change made to this local
    // afterwards would not reach the message.
    Q7::Protocol::Npc evolved = gametest::npc(103, 10003, 3);
    evolved.set_evolvelevel(2);
    *info->add_npclist() = evolved;
    // Level 99 has no evolution row. Unlike 102, whose template is missing, this companion is kept
    // and only the copying is skipped, so 104 appears in the result.
    Q7::Protocol::Npc noRow = gametest::npc(104, 10004, 0);
    noRow.set_evolvelevel(99);
    *info->add_npclist() = noRow;
    *info->add_equiplist() = gametest::equip(201, 30006, 101);
    *info->add_magiclist() = gametest::magic(301, 0, 101);
    *info->add_magiclist() = gametest::magic(302, 20002, 101);
    *info->add_horselist() = gametest::horse(401, 60001, 101);
    *info->add_itemlist() = gametest::item(501, 40013, 1);  // not read
    enginetest::LogCapture log;
    dropPerson();  // the viewed team needs no player of our own
    gametest::dispatch("DataSectViewTeam", team);
    // With the player dropped, everything is read from the arena's own lists from here on.
    ArenaManager* arena = ArenaManager::getInstance();
    EXPECT_EQ(arena->exp, "40");
    EXPECT_EQ(arena->nextlevelexp, "90");
    EXPECT_EQ(charhandlers::ids<NPC>(arena->viewNpcs), (std::vector<std::string>{"101", "103", "104"}));
    // Index 1 is companion 103, because 102 was skipped. The 200 comes from the level 2 row, so
    // evolution values are applied to viewed companions as well.
    EXPECT_EQ(static_cast<NPC*>(arena->viewNpcs->objectAtIndex(1))->consumeMerit, "200");
    EXPECT_EQ(charhandlers::ids<Equipe>(arena->viewEquips), (std::vector<std::string>{"201"}));
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(arena->viewMagics), (std::vector<std::string>{"302"}));
    EXPECT_EQ(charhandlers::ids<HorseOne>(arena->viewHorses), (std::vector<std::string>{"401"}));
    EXPECT_EQ(boxes.boxTexts(), (std::vector<std::string>{"error,携带法宝typeid为零"}));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIViewTeam"}));
    EXPECT_EQ(log.count("no companion template 99999"), 1u);
    EXPECT_EQ(log.count("copyHuashen: no evolution values"), 1u);

    // A second view replaces the first list by list.
    Q7::Protocol::TeamInfo empty;
    // Calling mutable_info() makes the part present but empty. The lists then have nothing to copy
    // and the experience reads as the default 0, which must overwrite the 40 of the first view.
    empty.mutable_info();
    gametest::dispatch("DataSectViewTeam", empty);
    EXPECT_EQ(arena->viewNpcs->count(), 0u);
    EXPECT_EQ(arena->viewHorses->count(), 0u);
    EXPECT_EQ(arena->exp, "0");
}

}  // namespace
