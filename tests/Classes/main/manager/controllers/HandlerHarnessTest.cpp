// The controller test harness itself: the digest, the seed, the posted names and a
// HandlerCase row that catches each kind of slip it is there to catch.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "tests/support/game/HandlerCase.h"
#include "tests/support/game/ProtoFactories.h"
#include "tools/controller-replay/ModelDigest.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using controllerprobe::ModelDigest;
using controllerprobe::ModelSeed;

// Runs the controller test harness against itself. The digest tests seed or edit the live model,
// take a ModelDigest and look its keys up; the matcher test hands engine objects straight to the
// post matchers. The last test takes the row from loginRow, runs it as it stands, then breaks one
// expectation per copy and reads what the runner reports. failuresOf catches those reports, so an
// expected failure can be asserted on instead of failing the test.
class HandlerHarness : public gametest::HandlerCaseTest {};

TEST_F(HandlerHarness, TheStandardSeedIsInTheDigest) {
    ModelSeed::standard();
    const ModelDigest digest = ModelDigest::take();
    EXPECT_EQ(digest.value("person.id"), "1001");
    EXPECT_EQ(digest.value("lineup"), "1,2");
    EXPECT_EQ(digest.value("bench"), "3");
    // A list entry's value is one text of several fields, so these checks look for a fragment and
    // leave the rest of the entry open.
    EXPECT_NE(digest.value("equip[0]").find("id=31 typeID=30006 equiptorid=1"), std::string::npos);
    EXPECT_NE(digest.value("magic[0]").find("equippart=1"), std::string::npos);
    EXPECT_NE(digest.value("horse[1]").find("geniusids=-1,-1,-1,-1,-1"), std::string::npos);
    EXPECT_NE(digest.value("item[0]").find("count=3"), std::string::npos);
    EXPECT_NE(digest.value("spirit[0]").find("typeID=10002 count=4"), std::string::npos);
    EXPECT_NE(digest.value("mail[0]").find("id=501"), std::string::npos);
    const std::string first = std::to_string(TaskManager::getInstance()->getFirstLevelId());
    EXPECT_EQ(digest.value("task.stage." + first), "star=3 attackCountToday=1");
    // Characters 1 and 2 stand in the lineup and 3 on the bench, so a fourth entry, counted from
    // zero, must be absent.
    EXPECT_FALSE(digest.has("npc[3]"));
}

TEST_F(HandlerHarness, TheDigestNamesWhatChanged) {
    ModelSeed::standard();
    const ModelDigest before = ModelDigest::take();
    // Two digests of an untouched model must agree, or a row would report changes that its handler
    // never made.
    EXPECT_TRUE(before.changedKeys(ModelDigest::take()).empty());

    person()->coin = "77";
    Singleton<RemindManager>::getInstance()->setFlags(9);
    GameInfo::getInstance()->setInBattle(true);
    // This seeds on top of the player already there. The new item is reported as item[2], behind
    // the two that the standard seed holds.
    ModelSeed().item("43", "40017", "2").scenePeach("1", true);
    const ModelDigest after = ModelDigest::take();
    gametest::expectOnlyChanged(before, after,
                                {"person.coin", "remind.flags", "gameinfo.inBattle", "item[2]", "task.scene.1.peacheaten"});
    EXPECT_EQ(after.value("task.scene.1.peacheaten"), "true");

    // A list entry that goes away, and no player at all.
    dropPerson();
    // Without a player the digest says "none" under "person", and the keys below it are absent,
    // not empty.
    const ModelDigest none = ModelDigest::take();
    EXPECT_EQ(none.value("person"), "none");
    EXPECT_FALSE(none.has("person.id"));
    EXPECT_FALSE(none.has("item[0]"));
    // The remind flags sit in a singleton, not in the player, so they are set back by hand.
    Singleton<RemindManager>::getInstance()->setFlags(0);
    ModelSeed().scenePeach("1", false);
}

TEST_F(HandlerHarness, DigestTextIsOneLinePerKey) {
    // The name holds a real newline and a single backslash. The text must show the newline as a
    // backslash and an n and double the backslash, so that a value can't spill onto a second line.
    ModelSeed().player("1", "a\nb\\c", "3");
    const std::string text = ModelDigest::take().text();
    EXPECT_NE(text.find("person.name=a\\nb\\\\c\n"), std::string::npos);
}

TEST_F(HandlerHarness, ThePostedNamesAreTheScreenNotifications) {
    // The spellings differ on purpose of the check: "UI", "ui" and "UI_" in front, "UI" at the
    // end. A test for one prefix would not accept them all.
    for (const char* name : {"UILoginResult", "uiCreateHelpPage", "UIGetAwardRemind", "UIReturnGiftTaken",
                             "UICharacterShowNPC", "UI_ShowCombineBudda", "UICurrentTask", "MailUpdateUI"}) {
        EXPECT_TRUE(controllerprobe::isPostedName(name)) << name;
    }
    // Message names are observed, not posted.
    for (const char* name : {"CharacterLogin", "DataBuyQi", "AllNpc"}) EXPECT_FALSE(controllerprobe::isPostedName(name));
}

TEST_F(HandlerHarness, PayloadMatchers) {
    auto* text = engine::CCString::create("1");
    auto* number = engine::CCInteger::create(4);
    auto* flag = engine::CCBool::create(true);
    auto* list = engine::CCArray::create();
    auto* first = new AwardData();
    first->type = 3;
    first->id = "40016";
    first->count = "2";
    list->addObject(first);
    // The list holds its own reference, so giving up this one leaves the award alive for the
    // checks below.
    first->release();
    auto* npc = new NPC();
    npc->id = "7";
    npc->autorelease();

    // A matcher without a payload wants null; an unexpected object is a mismatch.
    EXPECT_TRUE(gametest::posted("x").matches(nullptr));
    EXPECT_FALSE(gametest::posted("x").matches(text));
    EXPECT_TRUE(gametest::postedText("x", "1").matches(text));
    EXPECT_FALSE(gametest::postedText("x", "0").matches(text));
    // The payload's class counts too: a number must be turned down by a text matcher.
    EXPECT_FALSE(gametest::postedText("x", "1").matches(number));
    EXPECT_TRUE(gametest::postedInteger("x", 4).matches(number));
    EXPECT_FALSE(gametest::postedInteger("x", 5).matches(number));
    EXPECT_TRUE(gametest::postedFlag("x", true).matches(flag));
    EXPECT_FALSE(gametest::postedFlag("x", false).matches(flag));
    EXPECT_TRUE(gametest::postedArray("x", {gametest::award(3, "40016", "2")}).matches(list));
    // Only the count differs here, "3" against "2", so entries are compared by content and not
    // just by number.
    EXPECT_FALSE(gametest::postedArray("x", {gametest::award(3, "40016", "3")}).matches(list));
    // An empty expected list means an empty array; it is no wildcard.
    EXPECT_FALSE(gametest::postedArray("x", {}).matches(list));
    const auto seven = gametest::postedRecord<NPC>("x", "NPC 7", [](const NPC& r) { return r.id == "7"; });
    EXPECT_TRUE(seven.matches(npc));
    // The predicate reads an NPC, so an object of another class has to be rejected before the
    // predicate sees it.
    EXPECT_FALSE(seven.matches(first));
    EXPECT_EQ(controllerprobe::summarize(list), "CCArray 1 [AwardData type=3 id=40016 count=2]");
    EXPECT_EQ(controllerprobe::summarize(npc), "NPC id=7 typeID=");
}

// Builds the one correct row that the slips are made from. Character 55 in the reply is the source
// of both the account in the analytics calls and the changed person.id.
gametest::HandlerCase loginRow() {
    Q7::Protocol::Login login;
    login.set_label(1);
    *login.mutable_character() = gametest::characterInfo(55);
    gametest::HandlerCase row;
    row.label = "accepted";
    row.message = "CharacterLogin";
    row.topic = "login";
    row.body = gametest::body(login);
    row.posts = {gametest::postedText("UILoginResult", "1")};
    row.analytics = {"setAccount(55)", "updateAccount()"};
    row.changed = std::vector<std::string>{"person.id"};
    return row;
}

// The failure messages `body` reports, joined.
std::string failuresOf(const std::function<void()>& body) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // While the reporter lives, failures on this thread go into the results array and not to
        // the running test; the inner block ends that before the array is read.
        body();
    }
    std::string out;
    for (int i = 0; i < results.size(); ++i) out += std::string(results.GetTestPartResult(i).message()) + "\n";
    return out;
}

// What the row runner catches: a name not listed, a wrong payload, a missing post, a change
// not declared.  The correct row passes.
TEST_F(HandlerHarness, ARowFailsOnEachKindOfSlip) {
    gametest::HandlerCase row = loginRow();
    run({row});
    if (HasFailure()) return;  // the row itself must hold for the slips below to mean anything

    // Each slip starts from a new copy of the good row, so just one expectation is wrong at a
    // time.
    gametest::HandlerCase unlisted = row;
    unlisted.posts.push_back(gametest::posted("UINotAScreenName"));
    EXPECT_NE(failuresOf([&] { runRow(unlisted); }).find("not listed in PostedNames.inc"), std::string::npos);

    gametest::HandlerCase payload = row;
    // The name is right and only the payload is wrong: "0" where the handler posts "1".
    payload.posts = {gametest::postedText("UILoginResult", "0")};
    EXPECT_NE(failuresOf([&] { runRow(payload); }).find("posts:"), std::string::npos);

    gametest::HandlerCase undeclared = row;
    // An empty list declares that nothing changes, so the report must name the key with its value
    // before and after.
    undeclared.changed = std::vector<std::string>{};
    EXPECT_NE(failuresOf([&] { runRow(undeclared); }).find("person.id: \"\" -> \"55\""), std::string::npos);

    gametest::HandlerCase quiet = row;
    // A call that was made but not expected counts as a slip, just like a missing one.
    quiet.analytics.clear();
    EXPECT_NE(failuresOf([&] { runRow(quiet); }).find("setAccount(55)"), std::string::npos);

    gametest::HandlerCase wrongModel = row;
    // The model check sees the player after the reply, with id "55", so it returns false.
    wrongModel.model = [] { return PersonManager::getInstance()->getPerson()->id == "56"; };
    EXPECT_NE(failuresOf([&] { runRow(wrongModel); }).find("model check"), std::string::npos);

    gametest::HandlerCase missingLog = row;
    missingLog.log = "a line no handler writes";
    EXPECT_NE(failuresOf([&] { runRow(missingLog); }).find("a line no handler writes"), std::string::npos);
}

}  // namespace
