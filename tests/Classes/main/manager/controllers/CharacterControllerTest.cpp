// The character controller's login, creation, snapshot lists, player record and record
// conversions, each row dispatched through the real dispatcher onto a fresh player built on the
// sample tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/guide/FunctionOpen.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCUserDefault.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/RecordBuild.h"
#include "Classes/framework/net/Msg.h"

namespace {

using Post = gametest::PostRecorder::Post;

const std::vector<std::string>& kObserved = charhandlers::postedNames();

class CharacterControllerTest : public gametest::ModelControllerFixture {
protected:
    // Asked from GameManager on every call, so a test never holds on to a controller from before
    // resetModel().
    CharacterController* controller() { return GameManager::getInstance()->getCharacterController(); }

    // The body cut short: it never parses.
    static std::string truncated(const google::protobuf::MessageLite& message) {
        // Dropping the last byte leaves the final field short, which is what stops the parse. The
        // message must not be empty: there size() - 1 wraps round to the largest value and substr
        // returns the empty body unchanged.
        std::string bytes;
        EXPECT_TRUE(q7proto::serialize(message, &bytes));
        return bytes.substr(0, bytes.size() - 1);
    }
    // The body without its required fields.
    static std::string partial(const google::protobuf::MessageLite& message) {
        // The partial variant writes the message without insisting on its required fields, so the
        // bytes are well formed and only a required field is missing.
        return message.SerializePartialAsString();
    }

    // Built with the list of posted names, and as a fixture member it exists before a test's first
    // line. Tests that dispatch several times call clear() to look at one dispatch alone.
    gametest::PostRecorder posts{kObserved};
    // Lets the login test show that no reply, accepted or refused, makes the client send a
    // command.
    gametest::CommandRecorder commands;
};

// The suites by topic; the rest stay under the fixture's own name.
using CharacterLogin = CharacterControllerTest;
using PlayerSnapshot = CharacterControllerTest;
using RecordConversions = CharacterControllerTest;


// The record has a name as well as an id, so that a test can see whether a refused login applied
// any part of it.
Q7::Protocol::Login loginWith(int64_t id) {
    Q7::Protocol::Login login;
    login.set_label(1);
    *login.mutable_character() = gametest::characterInfo(id);
    login.mutable_character()->set_name("玩家");
    return login;
}

// Attack 321 serves as a marker: finding "321" on the held companion proves that the update was
// applied to it.
Q7::Protocol::UpdateNpcProperty npcUpdate(int64_t id, int64_t typeId, int evolveLevel) {
    Q7::Protocol::UpdateNpcProperty message;
    *message.mutable_npc() = gametest::npc(id, typeId, 1);
    message.mutable_npc()->set_evolvelevel(evolveLevel);
    message.mutable_npc()->set_attack(321);
    return message;
}

// Companion 7 stands at position 2, and weapon 70 names 7 as its bearer, so a test can check the
// link between the two.
Q7::Protocol::NewNpc newNpc(int64_t typeId) {
    Q7::Protocol::NewNpc message;
    *message.mutable_thenpc() = gametest::npc(7, typeId, 2);
    message.mutable_thenpc()->set_npcclass(2);
    *message.mutable_geniusmagic() = gametest::magic(70, 20002, 7);
    return message;
}

Q7::Protocol::GetEquip equipGain() {
    Q7::Protocol::GetEquip message;
    *message.mutable_equip() = gametest::equip(31, 30006, 0);
    return message;
}

Q7::Protocol::GetItem itemGain() {
    Q7::Protocol::GetItem message;
    *message.mutable_item() = gametest::item(41, 40013, 2);
    return message;
}

Q7::Protocol::GetMagic magicGain() {
    Q7::Protocol::GetMagic message;
    *message.mutable_magic() = gametest::magic(21, 20002, 0);
    return message;
}

Q7::Protocol::GetHorse horseGain() {
    Q7::Protocol::GetHorse message;
    *message.mutable_horse() = gametest::horse(61, 60001, 0);
    message.set_index(0);
    return message;
}

// The stone's own id is 0, as in the other single gains of stones below; the controller has to
// recognise a held stone by its template.
Q7::Protocol::GetSpirit spiritGain() {
    Q7::Protocol::GetSpirit message;
    *message.mutable_spirit() = gametest::spirit(0, 10002, 3);
    return message;
}

// ---- Login and creation ----

TEST_F(CharacterLogin, CharacterLogin) {
    // `edit` changes a login that is valid in all other respects, so each row shows the effect of
    // the error fields alone. An empty `log` means that the row makes no statement about the log.
    struct Row {
        const char* label;
        std::function<void(Q7::Protocol::Login&)> edit;
        const char* result;
        std::vector<std::string> boxes;
        const char* id;  // the player's id afterwards
        const char* log;
    };
    const std::vector<Row> rows = {
        {"accepted", [](Q7::Protocol::Login& l) { l.set_error(Q7::Protocol::LOGIN_ERROR_NONE); }, "1", {}, "77",
         "本大神的id号为77"},
        {"refused", [](Q7::Protocol::Login& l) { l.set_error(Q7::Protocol::LOGIN_ERROR_REFUSED); }, "0",
         {text(246)}, "", ""},
        {"banned", [](Q7::Protocol::Login& l) { l.set_error(Q7::Protocol::LOGIN_ERROR_BANNED); }, "0", {}, "",
         "该帐号已被封"},
        {"error text", [](Q7::Protocol::Login& l) { l.set_errormessage("维护中 %s %n"); }, "0", {"维护中 %s %n"},
         "", "errorMsg==维护中 %s %n"},
        {"both", [](Q7::Protocol::Login& l) {
             l.set_error(Q7::Protocol::LOGIN_ERROR_REFUSED);
             l.set_errormessage("x");
         },
         "0", {text(246), "x"}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Every row needs a new player, or the id 77 of the accepted row would still be there for
        // the refused ones. The boxes are not cleared separately: the "banned" row expects none
        // straight after "refused" showed one, so resetModel() has to empty them.
        resetModel();
        posts.clear();
        enginetest::LogCapture log;
        Q7::Protocol::Login login = loginWith(77);
        row.edit(login);
        gametest::dispatch("CharacterLogin", login);
        // The class belongs to the expectation: the result travels as a CCString with "1" or "0",
        // not as a number.
        EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UILoginResult", "CCString", row.result}}));
        EXPECT_EQ(boxes.boxTexts(), row.boxes);
        EXPECT_EQ(person()->id, row.id);
        // Refused replies carry the full record too. An empty id together with an empty name shows
        // that none of it was taken over.
        EXPECT_EQ(person()->name, std::string(row.id).empty() ? "" : "玩家");
        if (*row.log != '\0') {
            EXPECT_TRUE(log.contains(row.log));
        }
    }
    EXPECT_TRUE(commands.commands().empty());
}

TEST_F(CharacterLogin, LoginCreatesThePlayerAndKeepsTheGuideFlagWhenAbsent) {
    dropPerson();
    // Set to true beforehand so that "left alone" can be told from "reset to false". The first
    // login has no flag and must keep true; the second sends false explicitly and must store it.
    GameInfo::getInstance()->setNeedShowGuide(true);
    gametest::dispatch("CharacterLogin", loginWith(5));
    // Fatal, because the next line reads through the pointer: the login itself has to create the
    // player that dropPerson() removed.
    ASSERT_NE(person(), nullptr);
    EXPECT_EQ(person()->id, "5");
    EXPECT_TRUE(GameInfo::getInstance()->isNeedShowGuide());

    Q7::Protocol::Login login = loginWith(5);
    login.set_needshowguide(false);
    gametest::dispatch("CharacterLogin", login);
    EXPECT_FALSE(GameInfo::getInstance()->isNeedShowGuide());
}

// A login whose record lacks a required field, or a cut body, changes nothing and only
// reports the refusal.
TEST_F(CharacterLogin, LoginThatDoesNotParse) {
    Q7::Protocol::Login incomplete = loginWith(9);
    // Removes one required field of the nested record. partial() can still write the rest, so this
    // body fails for being incomplete, whereas the other one of the loop fails for ending early.
    incomplete.mutable_character()->clear_horseinterferecount();
    for (const std::string& body : {partial(incomplete), truncated(loginWith(9))}) {
        resetModel();
        posts.clear();
        enginetest::LogCapture log;
        gametest::dispatchBytes("CharacterLogin", body);
        // Even a body that cannot be read must be answered, or a listener waiting for the login
        // result would wait for good.
        EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UILoginResult", "CCString", "0"}}));
        EXPECT_EQ(person()->id, "");
        EXPECT_TRUE(boxes.boxTexts().empty());
        EXPECT_EQ(log.count("not applied"), 1u);
    }
}

TEST_F(CharacterLogin, CreateCharacterResult) {
    struct Row {
        int error;  // -1: absent
        std::vector<std::string> boxes;
        bool posted;
    };
    const std::vector<Row> rows = {
        {0, {}, true}, {1, {text(334)}, true}, {2, {text(309)}, true}, {3, {text(269)}, true}, {-1, {}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        resetModel();
        posts.clear();
        Q7::Protocol::CreateCharacterResult message;
        // The field is set only for 0 and above, so the row with -1 tests a reply that has no
        // error field: no box and no post.
        if (row.error >= 0) message.set_error(static_cast<Q7::Protocol::CreateAccountError>(row.error));
        gametest::dispatch("CreateCharacterResult", message);
        EXPECT_EQ(boxes.boxTexts(), row.boxes);
        EXPECT_EQ(posts.names(), row.posted ? std::vector<std::string>{"UICreateHeroResult"}
                                            : std::vector<std::string>{});
    }
}

// ---- Snapshot lists ----

TEST_F(PlayerSnapshot, AllNpcSkipsAnUnknownTemplateAndRebuildsTheLineup) {
    // Four companions, each with its own reason: a plain one, an unknown template, one with an
    // evolution row and one whose evolution level has no row.
    Q7::Protocol::AllNpc message;
    *message.add_npclist() = gametest::npc(1, 10002, 1);
    *message.add_npclist() = gametest::npc(2, 99999, 2);
    Q7::Protocol::Npc evolved = gametest::npc(3, 10003, 2);
    evolved.set_evolvelevel(1);
    *message.add_npclist() = evolved;
    Q7::Protocol::Npc noEvolutionRow = gametest::npc(4, 10004, 0);
    noEvolutionRow.set_evolvelevel(99);
    *message.add_npclist() = noEvolutionRow;
    enginetest::LogCapture log;
    gametest::dispatch("AllNpc", message);
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"1", "3", "4"}));
    // Companion 4 has position 0 and is therefore held but not in the lineup; 1 and 3 stand at
    // positions 1 and 2.
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"1", "3"}));
    const NPC* first = dynamic_cast<NPC*>(person()->getNpcList()->objectAtIndex(0));
    // The names count the entries as sent. Entry 2 was skipped, so the third companion sits at
    // index 1 and the fourth at index 2.
    const NPC* third = dynamic_cast<NPC*>(person()->getNpcList()->objectAtIndex(1));
    const NPC* fourth = dynamic_cast<NPC*>(person()->getNpcList()->objectAtIndex(2));
    EXPECT_EQ(first->consumeMerit, "0");  // level 0: no evolution values
    EXPECT_EQ(third->consumeMerit, "100");
    EXPECT_EQ(third->buffHp, "100");
    EXPECT_EQ(fourth->consumeMerit, "0");  // no row for level 99: nothing copied
    // The log reports the 4 entries received, not the 3 that were kept.
    EXPECT_TRUE(log.contains("携带伙伴的数量为: 4"));
    EXPECT_TRUE(log.contains("copyHuashen: no evolution values"));
    EXPECT_TRUE(GameInfo::getInstance()->isRedDotDirty());

    // A second snapshot replaces the first.
    Q7::Protocol::AllNpc second;
    *second.add_npclist() = gametest::npc(8, 10002, 1);
    gametest::dispatch("AllNpc", second);
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"8"}));
}

// "AllEquip" carries magic weapons and "AllMagic" equipment; the other pairing never parses.
TEST_F(PlayerSnapshot, TheEquipmentAndMagicNamesAreCrossed) {
    Q7::Protocol::AllEquip equipment;
    *equipment.add_equiplist() = gametest::equip(31, 30006, 0);
    *equipment.add_equiplist() = gametest::equip(32, 39999, 1);  // fallback template
    Q7::Protocol::AllMagic magics;
    *magics.add_magiclist() = gametest::magic(21, 20002, 0);
    *magics.add_magiclist() = gametest::magic(22, 0, 0);
    *magics.add_magiclist() = gametest::magic(23, 0, 0);
    *magics.add_magiclist() = gametest::magic(24, 20001, 1);

    {
        // This capture covers the first pairing alone, so its two reports are one per dispatch.
        // Nothing may be stored either, as a body read as the wrong class could otherwise leave
        // records behind.
        enginetest::LogCapture log;
        gametest::dispatch("AllEquip", equipment);
        gametest::dispatch("AllMagic", magics);
        EXPECT_EQ(log.count("not applied"), 2u);
        EXPECT_EQ(person()->getEquipList()->count(), 0u);
        EXPECT_EQ(person()->getMagicList()->count(), 0u);
    }
    // The same two messages again under the other names. Only the names differ from the block
    // above, so the crossing alone decides whether they are applied.
    gametest::dispatch("AllMagic", equipment);
    gametest::dispatch("AllEquip", magics);
    EXPECT_EQ(charhandlers::ids<Equipe>(person()->getEquipList()), (std::vector<std::string>{"31", "32"}));
    // Template 39999 is unknown, yet the piece is kept, with the fallback's type id 30012.
    // Companions and soul stones with an unknown template are dropped instead.
    EXPECT_EQ(dynamic_cast<Equipe*>(person()->getEquipList()->objectAtIndex(1))->typeID, "30012");
    // The two weapons with type id 0 are left out, each with its own box, and the list goes on to
    // weapon 24 after them.
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"21", "24"}));
    EXPECT_EQ(boxes.boxTexts(),
              (std::vector<std::string>{"error,携带法宝typeid为零", "error,携带法宝typeid为零"}));
    EXPECT_TRUE(posts.posts().empty());
}

TEST_F(PlayerSnapshot, ItemsSpiritsAndHorses) {
    // Items are unique by template and a later one takes over the place. 41 opens place 0 and 42
    // place 1; 43 replaces 41, 44 opens place 2, and 45 replaces 42. That gives 43, 45, 44 with
    // the counts 9, 7, 2.
    Q7::Protocol::AllItem items;
    *items.add_itemlist() = gametest::item(41, 40016, 3);
    *items.add_itemlist() = gametest::item(42, 40013, 1);
    *items.add_itemlist() = gametest::item(43, 40016, 9);  // same template: replaces the first
    *items.add_itemlist() = gametest::item(44, 40017, 2);
    *items.add_itemlist() = gametest::item(45, 40013, 7);  // and the second, in its place
    gametest::dispatch("AllItem", items);
    std::vector<std::string> itemIds;
    std::vector<std::string> counts;
    for (unsigned i = 0; i < person()->itemList->count(); ++i) {
        auto* held = dynamic_cast<sClient::Item*>(person()->itemList->objectAtIndex(i));
        itemIds.push_back(held->id);
        counts.push_back(held->count);
    }
    EXPECT_EQ(itemIds, (std::vector<std::string>{"43", "45", "44"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"9", "7", "2"}));

    Q7::Protocol::AllSpirit spirits;
    *spirits.add_spiritlist() = gametest::spirit(51, 10002, 4);
    *spirits.add_spiritlist() = gametest::spirit(52, 99999, 4);
    enginetest::LogCapture log;
    gametest::dispatch("AllSpirit", spirits);
    // Fatal, since the next line reads element 0. The stone with template 99999 is missing from
    // the list and is only mentioned in the log.
    ASSERT_EQ(charhandlers::ids<SoulNPC>(person()->getSpiritList()), (std::vector<std::string>{"51"}));
    EXPECT_EQ(dynamic_cast<SoulNPC*>(person()->getSpiritList()->objectAtIndex(0))->count, "4");
    EXPECT_TRUE(log.contains("配置表里没有该数据"));

    Q7::Protocol::AllHorse horses;
    *horses.add_horselist() = gametest::horse(61, 60001, 1);
    *horses.add_horselist() = gametest::horse(61, 60015, 0);  // a listed id is ignored
    *horses.add_horselist() = gametest::horse(62, 60002, 0);  // fallback template
    gametest::dispatch("AllHorse", horses);
    EXPECT_EQ(charhandlers::ids<HorseOne>(person()->horseList), (std::vector<std::string>{"61", "62"}));
    // Still the template of the first entry: the second one with id 61 did not overwrite it. Items
    // behave the other way round, where the later entry wins.
    EXPECT_EQ(dynamic_cast<HorseOne*>(person()->horseList->objectAtIndex(0))->typeID, "60001");
    EXPECT_EQ(dynamic_cast<HorseOne*>(person()->horseList->objectAtIndex(1))->typeID, "60009");
    EXPECT_TRUE(posts.posts().empty());
}

// "CharacterAllInfo" reads no field: it sorts and posts whatever its body; "AllFragment" does
// nothing.
TEST_F(CharacterControllerTest, TheRowsThatReadNoField) {
    Q7::Protocol::AllNpc message;
    *message.add_npclist() = gametest::npc(1, 10002, 0);
    *message.add_npclist() = gametest::npc(2, 10003, 1);
    gametest::dispatch("AllNpc", message);
    // Both bytes announce a continuation that never comes, so no message class could parse this.
    // The length is passed explicitly, and the handler has to act all the same.
    gametest::dispatchBytes("CharacterAllInfo", std::string("\xff\xff", 2));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"uiCreateHelpPage"}));
    // Sent as 1, 2 and sorted to 2, 1: the companion at position 1 comes before the one at
    // position 0.
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"2", "1"}));
    posts.clear();
    gametest::dispatchBytes("AllFragment", std::string("\x01", 1));
    EXPECT_TRUE(posts.posts().empty());
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"2", "1"}));
}

// Before the first login reply there is no player: every handler that needs one is refused.
TEST_F(CharacterLogin, ListsBeforeAnyLoginAreRefused) {
    dropPerson();
    // Each body can be parsed as the class its name expects, with equipment and magic crossed
    // again. Otherwise the refusal could come from the parse and would say nothing about the
    // missing player.
    const std::vector<std::pair<const char*, std::string>> bodies = {
        {"AllNpc", Q7::Protocol::AllNpc().SerializeAsString()},
        {"AllEquip", Q7::Protocol::AllMagic().SerializeAsString()},
        {"AllMagic", Q7::Protocol::AllEquip().SerializeAsString()},
        {"AllItem", Q7::Protocol::AllItem().SerializeAsString()},
        {"AllSpirit", Q7::Protocol::AllSpirit().SerializeAsString()},
        {"AllHorse", Q7::Protocol::AllHorse().SerializeAsString()},
        {"NpcUpProperty", npcUpdate(1, 10002, 1).SerializeAsString()},
        {"EquipGet", equipGain().SerializeAsString()},
        {"ItemGet", itemGain().SerializeAsString()},
        {"MagicGet", magicGain().SerializeAsString()},
        {"HorseGet", horseGain().SerializeAsString()},
        {"DataGetSpirit", spiritGain().SerializeAsString()},
        {"GetNpc", newNpc(10002).SerializeAsString()},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        enginetest::LogCapture log;
        gametest::dispatchBytes(name, body);
        EXPECT_EQ(log.count("no player yet"), 1u);
        // Refusing also means that none of these handlers creates a player on the way; that is
        // left to the login.
        EXPECT_EQ(person(), nullptr);
    }
    EXPECT_TRUE(posts.posts().empty());
}

// ---- The player's record ----

Q7::Protocol::UpdateCharacterProperty update(const Q7::Protocol::CharacterInfo& info) {
    Q7::Protocol::UpdateCharacterProperty message;
    *message.mutable_character() = info;
    return message;
}

// An update treats missing fields in two ways. Name and dollar keep their values, while the skill
// flags and the two daily top-up flags fall back to false, so all of them are set beforehand to
// make the difference visible.
TEST_F(PlayerSnapshot, OnlyTheIdClearsTheSkillAndDailyFlags) {
    Person* me = person();
    me->name = "keep";
    me->dollar = "12";
    me->setMaincharacterskillenabled(2, true);
    me->sethastoppeduptoday(true);
    me->sethastakendailytopupaward(true);
    gametest::AnalyticsRecorder analytics;
    // The id is sent as 0, which is a value and not an absence, so the player's id becomes "0".
    gametest::dispatch("CharacterUpProperty", update(gametest::characterInfo(0)));
    EXPECT_EQ(me->id, "0");
    EXPECT_EQ(me->name, "keep");
    EXPECT_EQ(me->dollar, "12");
    EXPECT_FALSE(me->maincharacterskillenabled[2]);
    EXPECT_FALSE(me->gethastoppeduptoday());
    EXPECT_FALSE(me->gethastakendailytopupaward());
    // id 0 is not an account.
    for (const std::string& call : analytics.texts()) EXPECT_EQ(call.find("setAccount("), std::string::npos);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdatePersonData"}));
}

// Collects values whose stored form is not simply the sent one. Qi -3 becomes "0" while dollar -5
// stays "-5". The sect credit 4294967297, that is 2^32 + 1, ends up as 1, because only its low 32
// bits are kept.
TEST_F(PlayerSnapshot, PlayerSnapshotValues) {
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(42);
    info.set_qi(-3);
    info.set_dollar(-5);
    info.set_sectcredit((int64_t{1} << 32) + 1);
    info.set_sectcreditrank(7);
    info.set_templelevel(3);
    info.set_secondtoppedup(true);
    info.set_sectjob("长老 %s");
    info.set_lingshicount(15);
    info.set_boughtattackleveltime(2);
    // Even places are true. 25 flags are more than the player keeps, and the surplus must be
    // dropped with a log line instead of being written past the array.
    for (int i = 0; i < 25; ++i) info.add_activityopening(i % 2 == 0);
    // All true, because the checks below expect every slot of the two arrays to be set; the lists
    // sent must not be shorter than those arrays.
    for (int i = 0; i < 6; ++i) info.add_maincharacterskillenabled(true);
    for (int i = 0; i < 9; ++i) info.add_levelawardretrieved(true);
    enginetest::LogCapture log;
    gametest::dispatch("CharacterUpProperty", update(info));
    Person* me = person();
    EXPECT_EQ(me->id, "42");
    EXPECT_EQ(me->qi, "0");
    EXPECT_EQ(me->dollar, "-5");
    EXPECT_EQ(me->getsectcredit(), 1);
    EXPECT_EQ(me->getsectcreditrank(), 7);
    EXPECT_EQ(me->templelevel, "3");
    EXPECT_EQ(me->believernumber, "0");
    EXPECT_TRUE(me->secondtoppedup);
    EXPECT_FALSE(me->hastoppedup);
    EXPECT_EQ(me->getsectjob(), "长老 %s");
    EXPECT_EQ(me->getlingshicount(), 15);
    EXPECT_EQ(TaskManager::getInstance()->getBoughtResetTimes(), 2);
    for (int i = 0; i < Person::kActivityFlags; ++i) EXPECT_EQ(me->activityopening[i], i % 2 == 0) << i;
    // Places 0 and 6 are even and so were sent as true; GameInfo holds its own copies of these
    // two.
    EXPECT_TRUE(GameInfo::getInstance()->activityopening0);
    EXPECT_TRUE(GameInfo::getInstance()->activityopening6);
    for (bool flag : me->maincharacterskillenabled) EXPECT_TRUE(flag);
    for (bool flag : me->levelawardretrieved) EXPECT_TRUE(flag);
    EXPECT_TRUE(log.contains("activityopening: 25 flags, 20 kept"));
    EXPECT_TRUE(log.contains("info.sectjob()==长老 %s"));
    EXPECT_EQ(me->horseList->count(), 0u);
}

// The server's reminder word is stored whole, and only when the snapshot carries it.
TEST_F(PlayerSnapshot, TheReminderFlagsFollowTheSnapshot) {
    RemindManager* remind = Singleton<RemindManager>::getInstance();
    // The manager is a singleton, so its flags could still hold a value from an earlier test.
    remind->setFlags(0);
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(1);
    info.set_hasunopitionstatus(0x15);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(remind->getFlags(), 0x15);
    gametest::dispatch("CharacterUpProperty", update(gametest::characterInfo(1)));
    EXPECT_EQ(remind->getFlags(), 0x15);
    // An explicit 0 has to clear the word, whereas the update before it, without the field, had to
    // leave 0x15 alone. A handler that tested the value instead of its presence would fail here.
    info.set_hasunopitionstatus(0);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(remind->getFlags(), 0);
}

// The first battle power fills all three values with 1200. The second moves only the current one
// to 1500, so the before and after values are not a running record of each snapshot.
TEST_F(PlayerSnapshot, TheBattlePowerPairStartsAtTheFirstValue) {
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(1);
    info.set_battlepower(1200);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(person()->battlepower, "1200");
    EXPECT_EQ(person()->battlePowerBefore, "1200");
    EXPECT_EQ(person()->battlePowerAfter, "1200");
    info.set_battlepower(1500);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(person()->battlepower, "1500");
    EXPECT_EQ(person()->battlePowerBefore, "1200");
    EXPECT_EQ(person()->battlePowerAfter, "1200");
}

TEST_F(PlayerSnapshot, ANewFunctionAtALevelIsAnnouncedOnce) {
    // A device that has not announced the temple yet, in a run that has not either.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("KeyOpenTemple", false);
    // There are two memories of an announcement: the stored key and the flags of the present run.
    // Both have to be cleared, or an earlier test in the same process could suppress the
    // announcement.
    resetFunctionOpenRunFlagsForTests();
    gametest::AnalyticsRecorder analytics;
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(3);
    info.set_level(10);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(person()->level, "10");
    EXPECT_EQ(GameInfo::getInstance()->newFunctionId, NewFunType_Temple);
    // The order counts: the new function is posted before the general update of the player's data.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"uiNewFun", "UIUpdatePersonData"}));
    posts.clear();
    // Set to a value no announcement leaves behind. If the same snapshot announced the temple
    // again, the id would no longer be -1 afterwards.
    GameInfo::getInstance()->newFunctionId = -1;
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(GameInfo::getInstance()->newFunctionId, -1);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdatePersonData"}));
    bool levelSeen = false;
    // find() == 0 means that the call starts with this text; the rest of the call is left open.
    for (const std::string& call : analytics.texts()) levelSeen = levelSeen || call.find("setLevel(10") == 0;
    EXPECT_TRUE(levelSeen);
}

TEST_F(CharacterLogin, TheGuideStepStartsOnlyWhileGuiding) {
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(3);
    info.set_userguidestep(6);
    // With guiding off the same snapshot must leave the segment as it was. The value is read first
    // because the manager is shared and may hold one from an earlier test.
    guide->setGuiding(false);
    const int before = guide->getSegment();
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_EQ(guide->getSegment(), before);

    // Now the step 6 in the record becomes the segment, and the handler turns guiding off again,
    // so a further snapshot would not start it anew.
    guide->setGuiding(true);
    gametest::dispatch("CharacterUpProperty", update(info));
    EXPECT_FALSE(guide->isGuiding());
    EXPECT_EQ(guide->getSegment(), 6);
    // The segment's first step is set on a new overlay that lets touches through.
    ASSERT_NE(guide->getGuidePanel(), nullptr);
    EXPECT_FALSE(guide->getGuidePanel()->isTouchEnabled());
    ASSERT_NE(guide->getGuidePanel()->getStep(), nullptr);
    EXPECT_EQ(guide->getGuidePanel()->getStep()->getStepNumber(), 19);
    EXPECT_FALSE(guide->getGuidePanel()->getStep()->isTouchEnabled());
    // The manager outlives this test, so the overlay is taken down here and not left for the next
    // one.
    guide->removeGuidePanel();
}

TEST_F(PlayerSnapshot, AnUpdateWithoutItsRequiredCountersIsNotApplied) {
    Q7::Protocol::CharacterInfo info = gametest::characterInfo(8);
    // A valid field next to the missing one: dollar staying empty shows that the update is refused
    // as a whole and not applied up to the gap.
    info.set_dollar(100);
    info.clear_horsegeniusinterferecount();
    enginetest::LogCapture log;
    gametest::dispatchBytes("CharacterUpProperty", partial(update(info)));
    EXPECT_EQ(person()->id, "");
    EXPECT_EQ(person()->dollar, "");
    EXPECT_TRUE(posts.posts().empty());
    EXPECT_EQ(log.count("not applied"), 1u);
}

// ---- Conversions ----

TEST_F(RecordConversions, EquipmentShowsItsFirstPositiveStat) {
    // The stats are tried in the order attack, defense, magic, hp, and the first one above zero
    // gives type and value. {0, 5, 7, 0} shows defense as type 2 with "5", though magic is larger.
    // In {-1, 0, 2, 0} the negative attack does not count and magic shows as type 3 with "2".
    struct Row {
        int attack, defense, magic, hp;
        int type;
        const char* value;
    };
    const std::vector<Row> rows = {
        {0, 5, 7, 0, 2, "5"}, {3, 5, 0, 0, 1, "3"}, {0, 0, 0, 9, 4, "9"}, {-1, 0, 2, 0, 3, "2"}, {0, 0, 0, 0, 8, "t"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Equipe target;
        // Type 8 and value "t" are none of the four stats' results. The row without any positive
        // stat must still find them, which shows that the template's values are kept.
        target.mainAttrType = 8;
        target.mainAttrValue = "t";
        Q7::Protocol::Equip message = gametest::equip(5, 30006, 77);
        message.set_attack(row.attack);
        message.set_defense(row.defense);
        message.set_magic(row.magic);
        message.set_hp(row.hp);
        message.set_battlepower(310);
        message.set_satisfied(true);
        controller()->fillEquipe(&target, message);
        EXPECT_EQ(target.mainAttrType, row.type);
        EXPECT_EQ(target.mainAttrValue, row.value);
        EXPECT_EQ(target.id, "5");
        EXPECT_EQ(target.equiptorid, "77");
        EXPECT_EQ(target.battlepower, "310");
        EXPECT_TRUE(target.satisfied);
    }
}

// The opposite rule to equipment: a later positive buff overrides an earlier one. {2.9, 0, 0, 3.5}
// gives hp as type 4, and the fraction is cut off and not rounded, so 3.5 shows "3" and 2.9 shows
// "2". With no positive buff the preset 9 and "t" remain.
TEST_F(RecordConversions, AMagicWeaponShowsItsLastPositiveBuff) {
    struct Row {
        double attack, defense, magic, hp;
        int type;
        const char* value;
    };
    const std::vector<Row> rows = {
        {2.9, 0, 0, 3.5, 4, "3"}, {2.9, 0, 0, 0, 1, "2"}, {0, 1.5, 7.9, 0, 3, "7"}, {0, 0, 0, 0, 9, "t"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        MagicWeapon target;
        target.buffType = 9;
        target.buffValue = "t";
        Q7::Protocol::Magic message = gametest::magic(6, 20002, 0);
        message.set_buffattack(row.attack);
        message.set_buffdefense(row.defense);
        message.set_buffmagic(row.magic);
        message.set_buffhp(row.hp);
        controller()->fillMagicWeapon(&target, message);
        EXPECT_EQ(target.buffType, row.type);
        EXPECT_EQ(target.buffValue, row.value);
    }
    MagicWeapon top;
    Q7::Protocol::Magic message = gametest::magic(6, 20002, 4);
    message.set_exp(800);
    // A next-level value of -1 is replaced by the weapon's own experience, so the target reads
    // "800" and -1 is not shown.
    message.set_nextlevelexp(-1);
    message.set_equippart(Q7::Protocol::MAGIC_PART_2);
    controller()->fillMagicWeapon(&top, message);
    EXPECT_EQ(top.nextlevelexp, "800");
    EXPECT_EQ(top.equippart, "2");
    EXPECT_EQ(top.equiptorid, "4");
}

// Missing fields behave differently again: without a name the template's one stays, without a
// position the companion gets "0". The sent class ends up in `quality`.
TEST_F(RecordConversions, ACompanionKeepsItsTemplateNameWithoutOne) {
    NPC target;
    target.name = "模板";
    Q7::Protocol::Npc message = gametest::npc(9, 10002, 0);
    message.clear_position();
    message.set_npcclass(3);
    message.set_ismain(true);
    message.set_activatedmifaindex(2);
    controller()->fillNpc(&target, message);
    EXPECT_EQ(target.name, "模板");
    EXPECT_EQ(target.position, "0");
    EXPECT_EQ(target.quality, "3");
    EXPECT_EQ(target.typeID, "10002");
    EXPECT_TRUE(target.ismain);
    EXPECT_EQ(target.activatedmifaindex, 2);
    // The same target is filled a second time, now with a name, so a sent name wins over one that
    // is already there.
    message.set_name("新名");
    controller()->fillNpc(&target, message);
    EXPECT_EQ(target.name, "新名");
}

// Talents fill the horse's slots from the first; more than it has are dropped.
TEST_F(RecordConversions, HorseTalents) {
    // A horse has five slots, and "-1" marks an empty one. Three talents leave two slots at "-1",
    // five fill them without a log line, and of seven the last two, 105 and 106, are dropped and
    // reported.
    struct Row {
        int count;
        GeniusIds expected;
        bool logged;
    };
    const std::vector<Row> rows = {
        {3, {"100", "101", "102", "-1", "-1"}, false},
        {5, {"100", "101", "102", "103", "104"}, false},
        {7, {"100", "101", "102", "103", "104"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        HorseOne target;
        Q7::Protocol::Horse message = gametest::horse(3, 60001, 0);
        for (int i = 0; i < row.count; ++i) message.add_geniusids(100 + i);
        enginetest::LogCapture log;
        controller()->fillHorse(&target, message);
        EXPECT_EQ(target.geniusids, row.expected);
        EXPECT_EQ(log.contains("talents, 5 kept"), row.logged);
    }
}

// ---- Recruiting ----

using charhandlers::recruitInfo;

// The free draws left stay within the day's five whatever count the server sends.
TEST_F(PlayerSnapshot, RecruitInfoClampsTheCountBeforeFreeDrawsLeft) {
    // The count is first brought into 0 to 5 and then taken from 5: 2 leaves 3, 7 becomes 5 and
    // leaves 0, -1 becomes 0 and leaves 5. The order matters for INT32_MIN, where subtracting
    // first would overflow.
    struct Row {
        int used;
        int left;
        bool logged;
    };
    const Row rows[] = {
        {2, 3, false},
        {0, 5, false},
        {5, 0, false},
        {7, 0, true},
        {-1, 5, true},
        {INT32_MIN, 5, true},
        {INT32_MAX, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.used);
        resetModel();
        enginetest::LogCapture log;
        controller()->applyRecruitInfo(recruitInfo(row.used));
        EXPECT_EQ(person()->getFreeLowRecruitsLeft(), row.left);
        // Only a count outside 0 to 5 is reported; the bounds themselves, 0 and 5, pass silently.
        EXPECT_EQ(log.count("today's low draw count"), row.logged ? 1u : 0u);
        // The remaining values come from recruitInfo() and are the same in every row, so an odd
        // draw count must not keep the rest of the reply from being applied.
        EXPECT_TRUE(person()->getdonefirstrecruitmiddle());
        EXPECT_EQ(person()->getnextrecruithightime(), 180);
        EXPECT_EQ(person()->getLowRecruitTimeSetAt(), 1700000000);
        EXPECT_EQ(person()->getlowrecruititemcount(), 3);
        EXPECT_EQ(person()->getmidrecruititemcount(), 2);
        EXPECT_TRUE(GameInfo::getInstance()->isRedDotDirty());
    }
    // Called directly as above, without the dispatcher, so the check for a missing player has to
    // sit in the controller's own method.
    dropPerson();
    enginetest::LogCapture log;
    controller()->applyRecruitInfo(recruitInfo(1));
    EXPECT_EQ(log.count("no player yet"), 1u);
}

// The entity type and the filled sub-message belong together: here the companion record is set,
// while stoneAward() uses another type and describes its stone by template and count.
Q7::Protocol::Award companionAward(int64_t typeId) {
    Q7::Protocol::Award award;
    award.set_entitytype(static_cast<Q7::Protocol::EntityType>(10));
    *award.mutable_npc() = gametest::npc(0, typeId, 0);
    return award;
}

Q7::Protocol::Award stoneAward(int64_t typeId, int count) {
    Q7::Protocol::Award award;
    award.set_entitytype(static_cast<Q7::Protocol::EntityType>(2));
    award.mutable_shadowentity()->set_typeid_(typeId);
    award.mutable_shadowentity()->set_count(count);
    return award;
}

TEST_F(CharacterControllerTest, ADrawShowsEachCompanionAndStoneAndAddsNothing) {
    modeltest::NotificationRecorder shown({"UICharacterShowNPC"});
    // The number of live objects before the draw. The end of the test compares against it, so an
    // object that is shown and never released makes the test fail.
    const int64_t live = engine::CCObject::liveObjectCount();
    {
        Q7::Protocol::RecruitNpc message;
        *message.mutable_recruitinfo() = recruitInfo(1);
        *message.add_awardlist() = companionAward(10002);
        *message.add_awardlist() = stoneAward(10003, 12);
        *message.add_awardlist() = stoneAward(99999, 1);  // unknown stone: skipped
        // An award of another kind, with nothing else filled in. It must be passed over without
        // ending the list, because the companion after it is still expected.
        message.add_awardlist()->set_entitytype(static_cast<Q7::Protocol::EntityType>(3));
        *message.add_awardlist() = companionAward(10004);
        controller()->applyRecruitResults(message);
    }
    // Five awards go in and three objects come out, in the order sent: companion 10002, the stone
    // of 10003 and companion 10004. The unknown stone and the award of type 3 are missing.
    ASSERT_EQ(shown.entries().size(), 3u);
    const auto* first = dynamic_cast<Character*>(shown.entries()[0].object);
    const auto* stone = dynamic_cast<SoulNPC*>(shown.entries()[1].object);
    const auto* last = dynamic_cast<Character*>(shown.entries()[2].object);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->typeID, "10002");
    EXPECT_EQ(stone->count, "12");
    EXPECT_EQ(last->typeID, "10004");
    // A draw is only shown here; the possessions themselves stay empty. The recruit info in the
    // same message is applied, though: one draw used leaves 5 - 1 = 4.
    EXPECT_EQ(person()->getNpcList()->count(), 0u);
    EXPECT_EQ(person()->getSpiritList()->count(), 0u);
    EXPECT_EQ(person()->getFreeLowRecruitsLeft(), 4);
    // Both recorders are emptied and one frame is run before counting, so that objects kept by the
    // records or released only with the frame do not pass for leaks.
    shown.clear();
    posts.clear();
    running.step(1.0 / 30);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
}

// An unknown companion ends the draw, unlike an unknown stone, which is skipped. Companion 10002
// stands after it and is therefore not shown; the player gets a toast instead.
TEST_F(CharacterControllerTest, ADrawStopsAtAnUnknownCompanion) {
    modeltest::NotificationRecorder shown({"UICharacterShowNPC"});
    Q7::Protocol::RecruitNpc message;
    *message.mutable_recruitinfo() = recruitInfo(0);
    *message.add_awardlist() = companionAward(99999);
    *message.add_awardlist() = companionAward(10002);
    controller()->applyRecruitResults(message);
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_EQ(boxes.toasts(), (std::vector<std::string>{"npc数据没有，所有数据==0"}));
}

// ---- Gains and changes between snapshots ----

void seedCompanion(const char* id, const char* typeId, const char* position) {
    NPC* npc = modeltest::npc(id, typeId, position);
    PersonManager::getInstance()->getPerson()->addNpc(npc);
    // Gives up the reference from creating the companion; the player's list holds the one that
    // keeps it alive. The lineup is then rebuilt, since the companion has to appear there as well
    // for the lineup checks.
    npc->release();
    PersonManager::getInstance()->getPerson()->updateLineup();
}

TEST_F(CharacterControllerTest, PossessionUpdatesOfACompanion) {
    struct Row {
        const char* label;
        int64_t id;
        int64_t typeId;
        int evolveLevel;
        const char* heldType;     // template of companion "1" afterwards
        const char* attack;       // its attack afterwards
        const char* consumeMerit; // its evolution value afterwards
        const char* log;
    };
    // The evolution value tells three cases apart: "100" or "200" copied from a row, "0" copied
    // from the row of level 0, and "7" when nothing was copied. An unknown new template changes
    // nothing at all, so even the attack stays as it was.
    const std::vector<Row> rows = {
        {"same template", 1, 10002, 1, "10002", "321", "100", ""},
        {"evolution level 0 copies the zero row", 1, 10002, 0, "10002", "321", "0", ""},
        {"no evolution row", 1, 10002, 99, "10002", "321", "7", "copyHuashen: no evolution values"},
        {"new template", 1, 10003, 2, "10003", "321", "200", ""},
        {"unknown new template keeps the old", 1, 99999, 1, "10002", "", "7", "no companion template 99999"},
        {"unknown companion", 5, 10002, 1, "10002", "", "7", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        resetModel();
        seedCompanion("1", "10002", "1");
        // A value that none of the evolution rows used here gives, so finding "7" afterwards means
        // that no row was copied.
        dynamic_cast<NPC*>(person()->getNpcList()->objectAtIndex(0))->consumeMerit = "7";
        posts.clear();
        enginetest::LogCapture log;
        gametest::dispatch("NpcUpProperty", npcUpdate(row.id, row.typeId, row.evolveLevel));
        ASSERT_EQ(person()->getNpcList()->count(), 1u);
        const NPC* held = dynamic_cast<NPC*>(person()->getNpcList()->objectAtIndex(0));
        EXPECT_EQ(held->id, "1");
        EXPECT_EQ(held->typeID, row.heldType);
        // An empty entry in the row stands for "not updated", which on the seeded companion reads
        // "0".
        EXPECT_EQ(held->attack, std::string(row.attack).empty() ? "0" : row.attack);
        EXPECT_EQ(held->consumeMerit, row.consumeMerit);
        EXPECT_EQ(person()->getLineup(false, 0)->count(), 1u);
        // Posted for every row, also when the update named a companion the player does not hold or
        // a template that does not exist.
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdateNPC"}));
        if (*row.log != '\0') {
            EXPECT_EQ(log.count(row.log), 1u);
        }
    }
}

// Items are matched by id. Item 41 is seeded with count 2; a message for 41 sets its count, or
// removes it at 0. A message for 42 adds it only with a count above 0 and never touches 41.
TEST_F(CharacterControllerTest, PossessionUpdatesOfItems) {
    struct Row {
        const char* label;
        int64_t id;
        int count;
        std::vector<std::string> ids;
        std::vector<std::string> counts;
    };
    const std::vector<Row> rows = {
        {"held, new count", 41, 7, {"41"}, {"7"}},
        {"held, count 0 removes it", 41, 0, {}, {}},
        {"not held, count 0", 42, 0, {"41"}, {"2"}},
        {"not held, added", 42, 5, {"41", "42"}, {"2", "5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        resetModel();
        sClient::Item* seeded = modeltest::item("41", "40016");
        // Two differs from every count sent, so an untouched item can be told from an updated one.
        seeded->count = "2";
        person()->addItem(seeded);
        seeded->release();
        Q7::Protocol::GetItem message;
        *message.mutable_item() = gametest::item(row.id, 40013, row.count);
        gametest::dispatch("ItemGet", message);
        std::vector<std::string> ids;
        std::vector<std::string> counts;
        for (unsigned i = 0; i < person()->itemList->count(); ++i) {
            auto* held = dynamic_cast<sClient::Item*>(person()->itemList->objectAtIndex(i));
            ids.push_back(held->id);
            counts.push_back(held->count);
        }
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(counts, row.counts);
    }
}

// Stones are matched by template, as all messages here carry id 0. For a held stone 0 and negative
// counts both remove it. For one not held even 0 adds an entry, which is why the fourth row
// expects "4" and "0".
TEST_F(CharacterControllerTest, PossessionUpdatesOfSoulStones) {
    struct Row {
        const char* label;
        int64_t typeId;
        int count;
        std::vector<std::string> counts;  // of the stones held, in order
    };
    const std::vector<Row> rows = {
        {"held, new count", 10002, 3, {"3"}},
        {"held, count 0 removes it", 10002, 0, {}},
        {"held, negative removes it", 10002, -1, {}},
        {"not held, added even with 0", 10003, 0, {"4", "0"}},
        {"unknown template", 99999, 2, {"4"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        resetModel();
        auto* stone = new SoulNPC();
        stone->typeID = "10002";
        stone->count = "4";
        person()->addSpirit(stone);
        stone->release();
        Q7::Protocol::GetSpirit message;
        *message.mutable_spirit() = gametest::spirit(0, row.typeId, row.count);
        gametest::dispatch("DataGetSpirit", message);
        std::vector<std::string> counts;
        for (unsigned i = 0; i < person()->getSpiritList()->count(); ++i) {
            counts.push_back(dynamic_cast<SoulNPC*>(person()->getSpiritList()->objectAtIndex(i))->count);
        }
        EXPECT_EQ(counts, row.counts);
    }
}

// Each gain goes to the list of its own kind. Here the single messages are not crossed: "EquipGet"
// carries equipment and "MagicGet" a magic weapon, unlike "AllEquip" and "AllMagic".
TEST_F(CharacterControllerTest, SingleGainsOfEquipmentWeaponsAndMounts) {
    gametest::dispatch("EquipGet", equipGain());
    gametest::dispatch("MagicGet", magicGain());
    gametest::dispatch("HorseGet", horseGain());
    gametest::dispatch("HorseGet", horseGain());  // a listed id is ignored
    EXPECT_EQ(charhandlers::ids<Equipe>(person()->getEquipList()), (std::vector<std::string>{"31"}));
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"21"}));
    EXPECT_EQ(charhandlers::ids<HorseOne>(person()->horseList), (std::vector<std::string>{"61"}));
    EXPECT_TRUE(posts.posts().empty());
}

// A new companion comes with its innate weapon, also when the tutorial calls the handler with
// a message of no name; an unknown template adds neither.
TEST_F(CharacterControllerTest, ANewCompanionAndItsWeapon) {
    seedCompanion("1", "10002", "1");
    gametest::dispatch("GetNpc", newNpc(10003));
    // The newcomer is listed before the companion held already, although its position 2 comes
    // after that one's position 1.
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(charhandlers::ids<MagicWeapon>(person()->getMagicList()), (std::vector<std::string>{"70"}));
    EXPECT_EQ(dynamic_cast<MagicWeapon*>(person()->getMagicList()->objectAtIndex(0))->equiptorid, "7");
    EXPECT_EQ(person()->getLineup(false, 0)->count(), 2u);

    resetModel();
    enginetest::LogCapture log;
    gametest::dispatch("GetNpc", newNpc(99999));
    EXPECT_EQ(person()->getNpcList()->count(), 0u);
    EXPECT_EQ(person()->getMagicList()->count(), 0u);
    EXPECT_EQ(log.count("GetNpc: no companion template"), 1u);

    resetModel();
    std::string body;
    ASSERT_TRUE(q7proto::serialize(newNpc(10002), &body));
    auto* msg = new Msg();
    // The message has no name, so the handler must neither read it nor choose by it. This mirrors
    // a caller that goes round the dispatcher.
    msg->name = nullptr;
    msg->length = static_cast<int>(body.size());
    msg->data = new char[body.size()];
    // Copied by length and not as a C string, because a serialized body may contain zero bytes.
    std::copy(body.begin(), body.end(), msg->data);
    controller()->getNpcData(msg);
    msg->release();
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"7"}));
}

// ---- The observer table ----

// The whole table of the character controller, in registration order: name and the class its
// body is parsed as.  The registered table is exactly these rows, in this order.
TEST_F(CharacterControllerTest, ControllerObserverTable) {
    // `messageClass` is the full protobuf name, or empty for a row without a message. It is
    // written out for each row because the observer name is no guide: "AllEquip" is parsed as
    // AllMagic and "DataSectViewTeam" as TeamInfo.
    struct Expected {
        const char* name;
        const char* messageClass;
    };
    const std::vector<Expected> all = {
        {"CharacterLogin", "Q7.Protocol.Login"},
        {"CharacterAllInfo", "Q7.Protocol.AllInfo"},
        {"AllNpc", "Q7.Protocol.AllNpc"},
        {"AllEquip", "Q7.Protocol.AllMagic"},
        {"AllMagic", "Q7.Protocol.AllEquip"},
        {"AllItem", "Q7.Protocol.AllItem"},
        {"AllSpirit", "Q7.Protocol.AllSpirit"},
        {"AllHorse", "Q7.Protocol.AllHorse"},
        {"AllFragment", ""},
        {"NpcUpProperty", "Q7.Protocol.UpdateNpcProperty"},
        {"CharacterUpProperty", "Q7.Protocol.UpdateCharacterProperty"},
        {"EquipGet", "Q7.Protocol.GetEquip"},
        {"ItemGet", "Q7.Protocol.GetItem"},
        {"MagicGet", "Q7.Protocol.GetMagic"},
        {"HorseGet", "Q7.Protocol.GetHorse"},
        {"DataGetNewcomerAwardList", "Q7.Protocol.GetNewcomerAwardList"},
        {"DataTakeNewcomerAward", "Q7.Protocol.TakeNewcomerAward"},
        {"Get_CurrentTask", "Q7.Protocol.CurrentTask"},
        {"Get_TaskAward", "Q7.Protocol.TakeTaskAward"},
        {"Notify_TaskComplished", "Q7.Protocol.TaskAccomplished"},
        {"AwardGet", "Q7.Protocol.GetAward"},
        {"DataGetRecruitInfo", "Q7.Protocol.GetRecruitInfo"},
        {"RecruitBySpiritNPC", "Q7.Protocol.RecruitBySpirit"},
        {"DataGetSpirit", "Q7.Protocol.GetSpirit"},
        {"DataRecruitNpc", "Q7.Protocol.RecruitNpc"},
        {"MailGetMail", "Q7.Protocol.GetMails"},
        {"SendMail", "Q7.Protocol.SendMail"},
        {"MailReceived", "Q7.Protocol.MailReceived"},
        {"DataGetAttach", "Q7.Protocol.GetAttach"},
        {"GetNpc", "Q7.Protocol.NewNpc"},
        {"CreateCharacterResult", "Q7.Protocol.CreateCharacterResult"},
        {"GetFriendsToClient", "Q7.Protocol.GetFriends"},
        {"AddFriendsToClient", "Q7.Protocol.AddFriend"},
        {"DataDeleteFriend", "Q7.Protocol.DeleteFriend"},
        {"DataGetFans", "Q7.Protocol.GetFans"},
        {"GetLevelRecordsToClient", "Q7.Protocol.GetLevelRecords"},
        {"Speak", "Q7.Protocol.Speak"},
        {"AllAnnouncements", "Q7.Protocol.AllAnnouncements"},
        {"ChangeNpcPosition", "Q7.Protocol.ChangeNpcPosition"},
        {"RearrangeNpc", "Q7.Protocol.RearrangeNpc"},
        {"DataEquipHorse", "Q7.Protocol.EquipHorse"},
        {"DataUpdateHorseProperty", "Q7.Protocol.UpdateHorseProperty"},
        {"DataSellHorse", "Q7.Protocol.SellHorse"},
        {"DataNpcEaten", "Q7.Protocol.NpcEaten"},
        {"DataAttackLevel", "Q7.Protocol.AttackLevel"},
        {"SweepLevelRes", "Q7.Protocol.SweepLevel"},
        {"CoolDownSweepLevel", "Q7.Protocol.CoolDownSweepLevel"},
        {"BuyAttackLevelTimes", "Q7.Protocol.BuyAttackLevelTimes"},
        {"DataLevelUpMagic", "Q7.Protocol.LevelUpMagic"},
        {"DataReleaseSoul", "Q7.Protocol.ReleaseSoul"},
        {"DataEvolveLevel", "Q7.Protocol.EvolveLevel"},
        {"DataEvolve", "Q7.Protocol.Evolve"},
        {"DataCombineBudda", "Q7.Protocol.CombineBudda"},
        {"DataBoughtVipGifts", "Q7.Protocol.BoughtVipGifts"},
        {"EatDailyPeach", "Q7.Protocol.EatDailyPeach"},
        {"DataTodayPeachStatus", "Q7.Protocol.TodayPeachStatus"},
        {"DataSignToday", "Q7.Protocol.SignToday"},
        {"DataEatPeach", "Q7.Protocol.EatPeach"},
        {"DataGetFirstTopUpAward", "Q7.Protocol.GetFirstTopUpAward"},
        {"DataGetSecondTopUpAward", "Q7.Protocol.GetSecondTopUpAward"},
        {"DataBuyStamina", "Q7.Protocol.BuyStamina"},
        {"DataViewTeam", "Q7.Protocol.TeamInfo"},
        {"DataTopUp", "Q7.Protocol.TopUp"},
        {"DataBuyQi", "Q7.Protocol.BuyQi"},
        {"DataBuyGodStamina", "Q7.Protocol.BuyGodStamina"},
        {"ReadMaikl", "Q7.Protocol.ReadMail"},
        {"DataCaptureHorseResult", "Q7.Protocol.CaptureHorseResult"},
        {"DataFinishGuide", "Q7.Protocol.FinishGuide"},
        {"DataGetAllAwardList", "Q7.Protocol.GetAwardList"},
        {"DataUpdateNpcList", "Q7.Protocol.UpdateNpcList"},
        {"LiudaoNextDay", ""},
        {"DataActivateHorseGenius", "Q7.Protocol.ActivateHorseGenius"},
        {"DataRefreshHorseGenius", "Q7.Protocol.RefreshHorseGenius"},
        {"DataDeleteNpc", "Q7.Protocol.DeleteNpc"},
        {"DataChangeName", "Q7.Protocol.ChangeName"},
        {"DataLundaoStatus", "Q7.Protocol.LundaoStatus"},
        {"DataAdmireLundao", "Q7.Protocol.AdmireLundao"},
        {"DataAttackLundao", "Q7.Protocol.AttackLundao"},
        {"DataTaskFinished", ""},
        {"MonthVipStatus", "Q7.Protocol.MonthVipStatus"},
        {"TakeDailyMonthVipAward", "Q7.Protocol.TakeDailyMonthVipAward"},
        {"DessembleEquip", "Q7.Protocol.DessembleEquip"},
        {"DessembleMagic", "Q7.Protocol.DessembleMagic"},
        {"CombineEquip", "Q7.Protocol.CombineEquip"},
        {"DataShilianchou", "Q7.Protocol.RecruitNpcsList"},
        {"DataGetDailyTopUpAward", "Q7.Protocol.GetDailyTopUpAward"},
        {"DataTianYuanCollectStatus", "Q7.Protocol.TianYuanCollectStatus"},
        {"DataTakeTianYuanCollectAward", "Q7.Protocol.TakeTianYuanCollectAward"},
        {"ReturnGiftTaken", "Q7.Protocol.ReturnGiftTaken"},
        {"DataSectViewTeam", "Q7.Protocol.TeamInfo"},
        {"DataUpdateBattlePower", "Q7.Protocol.UpdateBattlePower"},
        {"DataGetAlchimestStatus", "Q7.Protocol.AlchemistStatus"},
        {"DataMakeAlchimest", "Q7.Protocol.MakeAlchemist"},
        {"DataHasUnopitionStatus", "Q7.Protocol.HasUnOpitionStatus"},
        {"DataTopUpGoodList", "Q7.Protocol.TopUpGoodList"},
        // The gift code's answer, handled whether or not its panel is still open.
        {"UseActivationCode", "Q7.Protocol.UseActivationCode"},
    };
    // A new observer has to be entered above at its place in the order and counted here as well;
    // otherwise the test stops before comparing single rows.
    ASSERT_EQ(all.size(), 96u);
    const std::vector<Expected>& expected = all;
    size_t count = 0;
    const CharacterController::ObserverRow* rows = CharacterController::observerTable(&count);
    // Fatal, because the loop below indexes both tables with the same counter.
    ASSERT_EQ(count, expected.size());
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Both sides are C strings, so their text has to be compared; plain equality would compare
        // addresses.
        EXPECT_STREQ(rows[i].name, expected[i].name);
        EXPECT_STREQ(rows[i].messageClass, expected[i].messageClass);
        EXPECT_NE(rows[i].handler, nullptr);
        EXPECT_NE(std::string(rows[i].topic), "");
        // Only these rows read no field: they act whatever the parse gave.
        const std::string name = rows[i].name;
        // An empty message class does not decide this on its own. Four of these names, such as
        // "DataChangeName", do have a class and still act without reading it, so the set is kept
        // separately from the table above.
        const std::set<std::string> readNothing = {"CharacterAllInfo", "AllFragment",   "DataFinishGuide",
                                                   "LiudaoNextDay",    "DataChangeName", "DataAdmireLundao",
                                                   "DataTaskFinished"};
        EXPECT_EQ(rows[i].readsBody, readNothing.count(name) == 0);
    }
}

// Every row that reads its body: a cut body changes nothing, posts and shows nothing
// ("CharacterLogin" answers "0"), and reports once.
TEST_F(CharacterControllerTest, ControllerParseFailure) {
    Q7::Protocol::AllNpc npcs;
    *npcs.add_npclist() = gametest::npc(1, 10002, 1);
    size_t count = 0;
    const CharacterController::ObserverRow* rows = CharacterController::observerTable(&count);
    for (size_t i = 0; i < count; ++i) {
        // Rows that ignore their body act even on broken bytes, so they would rightly fail the
        // checks below.
        if (!rows[i].readsBody) continue;
        SCOPED_TRACE(rows[i].name);
        resetModel();
        // A fresh player has an empty id. With "seed" in it, both overwriting and clearing the id
        // become visible.
        person()->id = "seed";
        posts.clear();
        enginetest::LogCapture log;
        // A field-1 record claiming more bytes than follow.
        gametest::dispatchBytes(rows[i].name, std::string("\x0a\x05\x08", 3));
        // The body's 0a opens field 1 as a length-delimited value and 05 promises five bytes, but
        // only one follows. It breaks off at that point whichever class the row parses it as, and
        // exactly one report is expected per row.
        EXPECT_EQ(log.count("not applied"), 1u);
        EXPECT_EQ(person()->id, "seed");
        EXPECT_EQ(person()->getNpcList()->count(), 0u);
        EXPECT_TRUE(boxes.boxTexts().empty());
        // The login alone has to answer even a broken body; for every other row a post would tell
        // the interface about a change that did not happen.
        const std::vector<std::string> expectedPosts =
            std::string(rows[i].name) == "CharacterLogin" ? std::vector<std::string>{"UILoginResult"}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(posts.names(), expectedPosts);
    }
}

}  // namespace
