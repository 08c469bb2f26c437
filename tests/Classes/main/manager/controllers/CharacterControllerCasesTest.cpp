// The character controller's landed handlers as HandlerCase rows, one test per topic: each row
// from a fresh model, through the real dispatcher, with its posts, boxes, analytics calls and
// the digest keys it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "tests/support/game/HandlerCase.h"
#include "tests/support/game/ProtoFactories.h"
#include "tools/controller-replay/ModelSeed.h"

namespace {

using controllerprobe::ModelSeed;
using gametest::HandlerCase;

// Gives these rows a suite name of their own; running the rows and checking their expectations
// comes from the base fixture.
class HandlerCases : public gametest::HandlerCaseTest {};

// Fetched anew on each call instead of being kept, because every row starts from a fresh model and
// the expectModel lambdas run later than the line that builds them.
Person* me() { return PersonManager::getInstance()->getPerson(); }

Q7::Protocol::Login login(int64_t id) {
    Q7::Protocol::Login message;
    message.set_label(1);
    *message.mutable_character() = gametest::characterInfo(id);
    return message;
}

// A negative error and a null text leave their fields unset, which differs from sending 0 or an
// empty text. The "error text only" row depends on this: it has a text and no error field at all.
Q7::Protocol::Login loginWithError(int error, const char* text) {
    Q7::Protocol::Login message = login(8);
    if (error >= 0) message.set_error(static_cast<Q7::Protocol::LoginError>(error));
    if (text != nullptr) message.set_errormessage(text);
    return message;
}

// The 8 is the id that login(8) and loginWithError() put into the record, so the two must change
// together. Only the accepted logins expect these calls; the refused ones list no analytics.
const std::vector<std::string> kAccount = {"setAccount(8)", "updateAccount()"};

TEST_F(HandlerCases, Login) {
    Q7::Protocol::Login guided = login(8);
    guided.set_needshowguide(true);
    // Looked up through LangMgr and not written out, so the rows follow the language table. Two
    // rows use it: error 1 alone, and error 1 together with a text.
    const std::string refused = LangMgr::getInstance()->getText(246);
    // Acceptance shows as "1" plus a changed person.id; every other row answers "0" and changes no
    // key although the record with id 8 was in most bodies. The text "停服 %s" must appear unaltered
    // in box and log, which proves that a server text is not used as a format string.
    run({
        HandlerCase("error 0", "CharacterLogin", "login", gametest::body(loginWithError(0, nullptr)))
            .expectPosts({gametest::postedText("UILoginResult", "1")})
            .expectAnalytics(kAccount)
            .expectChanged({"person.id"})
            .expectLog("本大神的id号为8"),
        HandlerCase("error 1", "CharacterLogin", "login", gametest::body(loginWithError(1, nullptr)))
            .expectPosts({gametest::postedText("UILoginResult", "0")})
            .expectBoxes({refused})
            .expectChanged({}),
        HandlerCase("error 2 logs only", "CharacterLogin", "login", gametest::body(loginWithError(2, nullptr)))
            .expectPosts({gametest::postedText("UILoginResult", "0")})
            .expectChanged({})
            .expectLog("该帐号已被封"),
        HandlerCase("error text only", "CharacterLogin", "login", gametest::body(loginWithError(-1, "停服 %s")))
            .expectPosts({gametest::postedText("UILoginResult", "0")})
            .expectBoxes({"停服 %s"})
            .expectChanged({})
            .expectLog("errorMsg==停服 %s"),
        HandlerCase("error 1 and a text: two boxes", "CharacterLogin", "login", gametest::body(loginWithError(1, "x")))
            .expectPosts({gametest::postedText("UILoginResult", "0")})
            .expectBoxes({refused, "x"})
            .expectChanged({}),
        HandlerCase("the guide flag follows the reply", "CharacterLogin", "login", gametest::body(guided))
            .expectPosts({gametest::postedText("UILoginResult", "1")})
            .expectAnalytics(kAccount)
            .expectChanged({"person.id", "gameinfo.needShowGuide"}),
        HandlerCase("a cut body answers 0 and changes nothing", "CharacterLogin", "login",
                    gametest::truncatedBody(login(8)))
            .expectPosts({gametest::postedText("UILoginResult", "0")})
            .expectChanged({})
            .expectLog("not applied"),
    });
}

TEST_F(HandlerCases, CreateCharacter) {
    // Builds the reply body; -1 leaves the error field out. That case is worth a row because
    // success is sent as an explicit 0, so a missing field must not pass for it.
    auto result = [](int error) {
        Q7::Protocol::CreateCharacterResult message;
        if (error >= 0) message.set_error(static_cast<Q7::Protocol::CreateAccountError>(error));
        return gametest::body(message);
    };
    const char* name = "CreateCharacterResult";
    // Success and refusal post the same name, and what tells them apart is the box with the
    // reason. Without the error field there is neither a post nor a box.
    run({
        HandlerCase("created", name, "login", result(0))
            .expectPosts({gametest::posted("UICreateHeroResult")})
            .expectChanged({})
            .expectLog("正常创建，成功"),
        HandlerCase("invalid name", name, "login", result(2))
            .expectPosts({gametest::posted("UICreateHeroResult")})
            .expectBoxes({LangMgr::getInstance()->getText(309)})
            .expectChanged({}),
        HandlerCase("no error field: nothing", name, "login", result(-1)).expectChanged({}),
    });
}

// Copies the given companions in order. The order matters to the caller, which puts an unknown
// template between two known ones to show that skipping it does not end the list.
Q7::Protocol::AllNpc companions(const std::vector<Q7::Protocol::Npc>& list) {
    Q7::Protocol::AllNpc message;
    for (const auto& npc : list) *message.add_npclist() = npc;
    return message;
}

TEST_F(HandlerCases, Snapshot) {
    Q7::Protocol::AllEquip equipment;
    *equipment.add_equiplist() = gametest::equip(33, 30006, 2);
    // The second weapon has type id 0, so the row that sends this list expects one box and one
    // weapon instead of two.
    Q7::Protocol::AllMagic magics;
    *magics.add_magiclist() = gametest::magic(23, 20002, 2);
    *magics.add_magiclist() = gametest::magic(24, 0, 0);
    // Both items share template 40016. The later takes the earlier one's place, so only "item[0]"
    // appears among the changed keys.
    Q7::Protocol::AllItem items;
    *items.add_itemlist() = gametest::item(44, 40016, 5);
    *items.add_itemlist() = gametest::item(45, 40016, 6);
    // Changed keys also cover entries that disappear. Two seeded pieces of equipment replaced by
    // one change both "equip[0]", which now holds another piece, and "equip[1]", which is gone. In
    // the last row the companion at position 1 moves ahead of the one at position 0, so both
    // places change.
    run({
        HandlerCase("an unknown second companion is skipped", "AllNpc", "snapshot",
                    gametest::body(companions(
                        {gametest::npc(4, 10002, 1), gametest::npc(5, 99999, 2), gametest::npc(6, 10003, 0)})))
            .withGiven([](ModelSeed& s) { s.player("1", "p", "3"); })
            .expectModel([] { return me()->getNpcList()->count() == 2u && me()->lineupList->count() == 1u; })
            .expectChanged({"npc[0]", "npc[1]", "lineup", "bench", "gameinfo.redDotDirty"}),
        HandlerCase("equipment under \"AllMagic\" replaces the list", "AllMagic", "snapshot", gametest::body(equipment))
            .withGiven([](ModelSeed& s) { s.equip("31", "30006", "1").equip("32", "30006", "0"); })
            .expectModel([] { return me()->getEquipList()->count() == 1u; })
            .expectChanged({"equip[0]", "equip[1]"}),
        HandlerCase("equipment under \"AllEquip\" is not applied", "AllEquip", "snapshot", gametest::body(equipment))
            .withGiven([](ModelSeed& s) { s.magic("21", "20002", "1"); })
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("magic weapons under \"AllEquip\"; typeid 0 is a box", "AllEquip", "snapshot",
                    gametest::body(magics))
            .expectBoxes({"error,携带法宝typeid为零"})
            .expectModel([] { return me()->getMagicList()->count() == 1u; })
            .expectChanged({"magic[0]", "gameinfo.redDotDirty"}),
        HandlerCase("one item per template, the later in place", "AllItem", "snapshot", gametest::body(items))
            .expectChanged({"item[0]"}),
        HandlerCase("the end of the burst sorts and posts", "CharacterAllInfo", "snapshot",
                    gametest::body(Q7::Protocol::AllInfo()))
            .withGiven([](ModelSeed& s) { s.companion("1", "10002", "0").companion("2", "10003", "1"); })
            .expectPosts({gametest::posted("uiCreateHelpPage")})
            .expectChanged({"npc[0]", "npc[1]"}),
    });
}

Q7::Protocol::UpdateCharacterProperty property(const Q7::Protocol::CharacterInfo& info) {
    Q7::Protocol::UpdateCharacterProperty message;
    *message.mutable_character() = info;
    return message;
}

TEST_F(HandlerCases, Player) {
    // All three records carry id 3 and differ in one thing each, so a changed key can be traced to
    // the field that caused it.
    Q7::Protocol::CharacterInfo power = gametest::characterInfo(3);
    power.set_battlepower(1500);
    Q7::Protocol::CharacterInfo second = gametest::characterInfo(3);
    second.set_secondtoppedup(true);
    Q7::Protocol::CharacterInfo flags = gametest::characterInfo(3);
    // Only flags 0 and 24 are true. With 20 kept, flag 24 falls away and flag 0 alone is left to
    // change the model, both in the player's list and in gameinfo.activityopening0.
    for (int i = 0; i < 25; ++i) flags.add_activityopening(i == 0 || i == 24);
    const std::vector<std::string> account = {"setAccount(3)", "updateAccount()"};
    const char* name = "CharacterUpProperty";
    // Rows that seed the player with id 3 do not expect "person.id" to change, because the
    // snapshot brings the same id. Rows without a seed start from a player without that id and
    // therefore list it.
    run({
        HandlerCase("only the id", name, "player", gametest::body(property(gametest::characterInfo(3))))
            .withGiven([](ModelSeed& s) { s.player("3", "p", "5"); })
            .expectPosts({gametest::posted("UIUpdatePersonData")})
            .expectAnalytics(account)
            .expectChanged({}),
        HandlerCase("the battle-power pair keeps its first value", name, "player", gametest::body(property(power)))
            .withGiven([](ModelSeed& s) {
                // The pair already holds 1200 before the snapshot brings 1500. Only
                // person.battlepower may change; if the handler touched the pair as well, its keys
                // would appear as unexpected changes.
                s.player("3", "p", "5");
                s.person()->battlepower = "1200";
                s.person()->battlePowerBefore = "1200";
                s.person()->battlePowerAfter = "1200";
            })
            .expectPosts({gametest::posted("UIUpdatePersonData")})
            .expectAnalytics(account)
            .expectModel([] { return me()->battlePowerBefore == "1200"; })
            .expectChanged({"person.battlepower"}),
        HandlerCase("secondtoppedup without hastoppedup", name, "player", gametest::body(property(second)))
            .expectPosts({gametest::posted("UIUpdatePersonData")})
            .expectAnalytics(account)
            .expectModel([] { return me()->secondtoppedup && !me()->hastoppedup; })
            .expectChanged({"person.id", "person.secondtoppedup"}),
        HandlerCase("25 activity flags: 20 kept", name, "player", gametest::body(property(flags)))
            .expectPosts({gametest::posted("UIUpdatePersonData")})
            .expectAnalytics(account)
            .expectChanged({"person.id", "person.activityopening", "gameinfo.activityopening0"})
            .expectLog("activityopening: 25 flags, 20 kept"),
    });
}

TEST_F(HandlerCases, Possessions) {
    // Items and soul stones differ at count 0: an item that is not held stays out of the list,
    // while a soul stone is added with the count "0". The first two rows put the two side by side.
    Q7::Protocol::GetItem noCount;
    *noCount.mutable_item() = gametest::item(46, 40013, 0);
    Q7::Protocol::GetSpirit unheld;
    *unheld.mutable_spirit() = gametest::spirit(0, 10003, 0);
    // The weapon is made for companion 7, the id of the companion in the same message. With the
    // unknown template 99999 the weapon must be left out too, although its own template 20002 is
    // used successfully elsewhere.
    Q7::Protocol::NewNpc unknown;
    *unknown.mutable_thenpc() = gametest::npc(7, 99999, 2);
    *unknown.mutable_geniusmagic() = gametest::magic(70, 20002, 7);
    // The copy is taken once both parts are filled, so `known` differs from `unknown` in the
    // companion's template alone, and the different outcome can only come from that.
    Q7::Protocol::NewNpc known = unknown;
    known.mutable_thenpc()->set_typeid_(10004);
    // The last row calls the handler directly instead of going through the dispatcher and still
    // expects the companion, its weapon and the red-dot mark.
    run({
        HandlerCase("an unheld item with count 0 adds nothing", "ItemGet", "possessions", gametest::body(noCount))
            .expectChanged({}),
        HandlerCase("an unheld soul stone with count 0 is added with \"0\"", "DataGetSpirit", "possessions",
                    gametest::body(unheld))
            .expectModel([] { return me()->getSpiritList()->count() == 1u; })
            .expectChanged({"spirit[0]"}),
        HandlerCase("an unknown companion template adds neither it nor its weapon", "GetNpc", "possessions",
                    gametest::body(unknown))
            .expectChanged({})
            .expectLog("GetNpc: no companion template"),
        HandlerCase("the tutorial's direct call adds the companion and its weapon", "GetNpc", "possessions",
                    gametest::body(known))
            .directCall()
            .expectChanged({"npc[0]", "magic[0]", "gameinfo.redDotDirty"}),
    });
}

}  // namespace
