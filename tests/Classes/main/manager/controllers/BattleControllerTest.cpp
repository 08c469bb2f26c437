// The battle controller: resolved battles handed to the battle screen, the arena standing and
// list, the level run and the ghost lords, each row dispatched through the real dispatcher onto
// a fresh player built on the sample tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/ZhumoData.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/main/manager/controllers/BattleMessages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/model/RecordBuild.h"

namespace {

namespace pb = Q7::Protocol;

// The recorder is built on this list, so an empty names() in a test means that none of these names
// was posted. A post under a name missing here goes unseen, so a new screen notice of the
// controller has to be added before a test can assert it or rule it out.
const std::vector<std::string> kBattlePosts = {
    "UIGetAwardRemind", "UI_Battle_Start", "uiArenaData",      "UIUpdataArenna_Points", "UI_UpdateArenaUI",
    "uiUpdataMerit",    "uiLiudaoPlayBuf", "uiLiudaoPlay",     "uiLiudaoStart",         "UI_LIUDAO_REFRESH",
    "uiUpdataLiudaoRank", "UIGetGhostLordList"};

// The handlers write into process-wide managers, so one test's run, pending commands or in-battle
// mark would reach the next if SetUp did not put them back. The two aliases below name the same
// class, which groups the tests into two suites without a second fixture.
class BattleControllerTest : public gametest::ModelControllerFixture {
protected:
    // The base fixture goes first, and the managers are reset on top of what it built. Figures not
    // reset here, such as the run's buff choices and gained merit, keep whatever an earlier test
    // left, so a test that reads them gives them a start value itself.
    void SetUp() override {
        ModelControllerFixture::SetUp();
        // A clean run state: the holders live for the process.
        ArenaManager::getInstance()->clearArenaList();
        LiudaoManager* run = LiudaoManager::getInstance();
        // The rank list is handed to the screen as the run's current data, so a list left from an
        // earlier test has to go before a test looks at it.
        run->setCurrentData(nullptr);
        run->levelid = run->levelIndex = run->levelsLeftInFive = run->levelsLeftInThree = 0;
        run->historystars = {};
        run->firstwinawardtaken = {};
        run->merit = run->yesterdayrank = 0;
        run->choosebuff = false;
        // Tests read this mark to tell whether a battle was shown, so it has to start false.
        GameInfo::getInstance()->setInBattle(false);
        PendingRequests::clear();
    }
    // Guide mode is switched off here and not at the end of the tutorial test, because gtest runs
    // TearDown even when a fatal assertion leaves the test early. The base teardown comes last,
    // mirroring SetUp.
    void TearDown() override {
        PendingRequests::clear();
        GameInfo::getInstance()->setGuideMode(false);
        ModelControllerFixture::TearDown();
    }

    // The player's attack went out: the battle it brings is shown.
    static void attackSent() { PendingRequests::noteSent("AttackLevel 50001"); }

    // The player is asked for on each call and not kept in a member, because resetModel() and
    // dropPerson() change who the current player is in the middle of a test.
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    BattleController* controller() { return GameManager::getInstance()->getBattleController(); }
    std::vector<std::string> names() const { return recorder.names(); }

    // The smallest complete battle of a kind.
    static pb::BattleResult battle(int type = 0) { return battlemessages::battle(type); }
    // Luck and a rank change of -2 belong to the player's own standing here. The list test finds
    // them again on the player's row, next to an opponent with a change of 3, so a mix-up of the
    // two sources would show.
    static pb::MyArenaData arenaData() {
        pb::MyArenaData data = battlemessages::arenaData();
        data.set_isluck(true);
        data.set_rankchange(-2);
        return data;
    }
    static pb::Others* opponent(google::protobuf::RepeatedPtrField<pb::Others>* list, int64_t id, int rank) {
        return battlemessages::opponent(list, id, rank);
    }
    static pb::LiudaoStatus status(int64_t levelId) { return battlemessages::liudaoStatus(levelId); }
    // Flattens the arena list to its names in row order, so one comparison checks both content and
    // order. No list at all reads as an empty result. The cast is unchecked and relies on the list
    // holding nothing but ArenaData.
    static std::vector<std::string> arenaRowNames() {
        std::vector<std::string> out;
        engine::CCArray* list = ArenaManager::getInstance()->getArenaList();
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            out.push_back(static_cast<ArenaData*>(list->objectAtIndex(i))->name);
        }
        return out;
    }

    // gtest builds a new fixture object for each test, so the record starts empty every time.
    // Within a test it keeps growing, which is why tests with several dispatches clear it before
    // the one they judge.
    gametest::PostRecorder recorder{kBattlePosts};
};

using ArenaLiudaoZhumo = BattleControllerTest;
using BattleResultConversion = BattleControllerTest;

// ---- The observer table ----

TEST_F(BattleResultConversion, ObserverTableInRegistrationOrder) {
    // Comparing whole vectors makes order, duplicates and extra entries count, so adding, removing
    // or moving an observer in the controller means changing this list too.
    EXPECT_EQ(gametest::observedNames<BattleController>(), (std::vector<std::string>{"BattleResult", "ArenaDataGet", "ArenaDataPointsGet", "ArenaDataAwardGet",
                                             "GetLiudaoStatus", "GetLiudaoSummary", "GetAttackLiudao",
                                             "Buy_LiudaoReviveTime", "GetLiudaoRankList", "DataAttackArena",
                                             "GetGhostLordList", "FightGhostLord", "SummonGhostLord",
                                             "DataTakeTopArenaAward"}));
}

TEST_F(BattleResultConversion, ADestroyedControllerStopsObserving) {
    // init() is called by hand because this controller is not the game manager's. The release()
    // that follows gives up the reference from new, so the controller is destroyed before the
    // message goes out.
    auto* second = new BattleController();
    ASSERT_TRUE(second->init());
    second->release();
    // Only the game manager's controller is left to hear it (a dangling observer would be
    // called on freed memory).
    attackSent();
    gametest::dispatch("BattleResult", battle());
    const std::vector<std::string> posted = names();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::string("UI_Battle_Start")), 1);
}

// ---- Battles ----

TEST_F(BattleResultConversion, ABattleShowsItsExtraAwardsThenStartsTheBattleScreen) {
    // The fixture's recorder keeps names and short texts, while this one gives access to the
    // posted object, which is needed to look inside the battle result. It lives outside the loop,
    // so it ends up with one entry per pass.
    modeltest::NotificationRecorder battles({"UI_Battle_Start"});
    // The battle message carries 500 coins in its award. If the handler credited them, the player
    // would no longer hold 100, so the unchanged figure shows that the award is only passed along
    // for display.
    person()->coin = "100";
    for (bool withAwards : {false, true}) {
        SCOPED_TRACE(withAwards);
        recorder.clear();
        // The previous pass left the mark set. Without this reset the check below would hold in
        // the second pass even if the handler had not set it.
        GameInfo::getInstance()->setInBattle(false);
        pb::BattleResult message = battle(0);
        message.set_levelid(50001);
        message.mutable_award()->set_cexp(40);
        if (withAwards) {
            // The extra awards travel in a field of their own, apart from the battle's award. Two
            // entries make the notice's text \"2\": it counts entries, not the three pieces they
            // add up to.
            gametest::award(message.mutable_otheraward(), 7, 40001, 2);
            gametest::award(message.mutable_otheraward(), 7, 40002, 1);
        }
        // One noted attack pays for one battle, so each pass needs its own.
        attackSent();
        gametest::dispatch("BattleResult", message);
        // The award notice comes first, even empty; the battle's own counts are not applied.
        const std::vector<gametest::PostRecorder::Post> posts = recorder.posts();
        // A fatal check, because the lines below index both posts and would read past the end if
        // one were absent.
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[0].name, "UIGetAwardRemind");
        EXPECT_EQ(posts[0].text, withAwards ? "2" : "0");
        EXPECT_EQ(posts[1].name, "UI_Battle_Start");
        EXPECT_TRUE(GameInfo::getInstance()->isInBattle());
        EXPECT_EQ(person()->coin, "100");
    }
    ASSERT_EQ(battles.entries().size(), 2u);
    // Entry 1 is the pass with extra awards. The dynamic cast yields null for an object of another
    // type, so the following assertion checks the type as well as the presence.
    auto* result = dynamic_cast<DT_BattleResult*>(battles.entries()[1].object);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getLevelId(), 50001);
    EXPECT_EQ(result->getAward()->getCoin(), 500);
    EXPECT_EQ(result->getAward()->getCexp(), 40);
    EXPECT_EQ(result->getAttacker()->getLeaderName(), "Lead");
}

TEST_F(BattleResultConversion, ABattleThatDoesNotParseOpensNothingAndLeavesTheInBattleMark) {
    pb::BattleResult incomplete = battle();
    incomplete.mutable_rounds()->Add()->add_turns()->set_actorid(3);  // a turn without its kind
    // Both start values are tried, because a handler that cleared the mark on failure would pass
    // with false alone, and one that set it would pass with true alone.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        GameInfo::getInstance()->setInBattle(before);
        // The partial serializer writes the bytes although a required field is absent, which lets
        // the broken message reach the controller's own parsing.
        gametest::dispatchBytes("BattleResult", incomplete.SerializePartialAsString());
        gametest::dispatchBytes("BattleResult", "");
        EXPECT_TRUE(names().empty());
        EXPECT_EQ(GameInfo::getInstance()->isInBattle(), before);
    }
}

// The turn of a round is action level 1 and already lies two messages below the outer one, so
// level n lies n + 1 below. 99 levels therefore reach depth 100, the default recursion limit of
// protobuf, and one more level goes past it.
TEST_F(BattleResultConversion, ConsequencesNestUpToTheParsersLimit) {
    // A round, then a turn whose consequences nest: 99 action levels parse, 100 do not.
    auto nested = [](int levels) {
        pb::BattleResult message = battle();
        pb::BattleActionResult* action = message.add_rounds()->add_turns();
        // The loop leaves before adding another child, so the innermost action is as complete as
        // the others. Otherwise an empty last consequence could make the parse fail for a reason
        // other than depth.
        for (int level = 1;; ++level) {
            action->set_leaderid(1);
            action->set_actorid(level);
            action->set_action(static_cast<pb::BattleActionType>(3));
            action->set_value(level);
            if (level == levels) break;
            action = action->add_consequence();
        }
        // The chain above kept only the pointer to the turn, so the round is reached again by its
        // index.
        message.mutable_rounds(0)->set_finished(true);
        return message;
    };
    modeltest::NotificationRecorder battles({"UI_Battle_Start"});
    attackSent();
    gametest::dispatch("BattleResult", nested(99));
    ASSERT_EQ(battles.entries().size(), 1u);
    auto* result = dynamic_cast<DT_BattleResult*>(battles.entries()[0].object);
    ASSERT_NE(result, nullptr);
    auto* action = static_cast<DT_BattleActionResult*>(
        static_cast<DT_BattleRoundResult*>(result->getRounds()->objectAtIndex(0))->getTurns()->objectAtIndex(0));
    // Counting starts at 1 because the turn itself is the first level. With 99 levels the walk
    // then takes 98 steps before it meets an action without consequences.
    int depth = 1;
    while (action->getConsequence()->count() > 0) {
        action = static_cast<DT_BattleActionResult*>(action->getConsequence()->objectAtIndex(0));
        ++depth;
    }
    EXPECT_EQ(depth, 99);
    // Each action's actor id was set to its level, so 99 at the end shows that the walk arrived at
    // the true innermost action with its own fields in place.
    EXPECT_EQ(action->getActorId(), 99);

    battles.clear();
    recorder.clear();
    // The 99-level battle set the mark and used up its attack. Clearing the one and noting another
    // attack leaves the depth as the reason why the second message shows nothing.
    GameInfo::getInstance()->setInBattle(false);
    attackSent();
    gametest::dispatch("BattleResult", nested(100));
    EXPECT_TRUE(battles.entries().empty());
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(GameInfo::getInstance()->isInBattle());
}

// The tutorial answers its own battle while it runs: no command went out, and the battle shows.
TEST_F(BattleResultConversion, TheTutorialsDirectCallWithANamelessMsgWorksTheSame) {
    // In guide mode a battle is accepted without a waiting command. No attack is noted in this
    // test, so the posts below depend on this switch.
    GameInfo::getInstance()->setGuideMode(true);
    std::string body;
    ASSERT_TRUE(q7proto::serialize(battle(2), &body));
    // The message is put together by hand, since the dispatcher is bypassed and there is no row
    // name to give. The body is binary and may contain zero bytes, so its size has to be passed as
    // the length and cannot be found from the data.
    auto* msg = new Msg();
    msg->name = nullptr;
    msg->length = static_cast<int>(body.size());
    msg->data = new char[body.size()];
    std::copy(body.begin(), body.end(), msg->data);
    // The handler is called directly, the way a caller inside the program would, so it must not
    // read the message's name on this path.
    controller()->getBattleResultData(msg);
    msg->release();
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UI_Battle_Start"}));
    EXPECT_TRUE(GameInfo::getInstance()->isInBattle());
}

// A battle shows only for a command that a battle answers and that waits for it, once per
// command; otherwise nothing is posted, the in-battle mark stays as it was, and one line says
// why.  The commands are taken in turn: two attacks show two battles, the third is unasked.
TEST_F(BattleResultConversion, ABattleShowsOnlyForAnAttackOrSweepThatWaitsForIt) {
    // One row sends its commands first and then dispatches the given number of battles. shown is
    // indexed by battle, so it needs one entry for each of them; a shorter list would be read past
    // its end.
    struct Case {
        const char* name;
        std::vector<std::string> sent;
        int battles;  // dispatched one after another
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"nothing sent", {}, 1, {false}},
        {"another command sent", {"GetLevelRecords", "RecruitNpc 2 true"}, 1, {false}},
        {"a stage attack", {"AttackLevel 50001"}, 1, {true}},
        {"an arena attack", {"AttackArena 7"}, 1, {true}},
        {"a level-run attack", {"AttackLiudao 2"}, 1, {true}},
        {"a debate attack", {"AttackLundao 1 3"}, 1, {true}},
        {"a ghost lord fight", {"FightGhostLord 1 2 false"}, 1, {true}},
        {"a sweep", {"SweepLevel 50001"}, 1, {true}},
        {"the temple's battle task", {"CompleteBattleTempleTask 17"}, 1, {true}},
        {"one attack answered twice", {"AttackLevel 50001"}, 2, {true, false}},
        {"two attacks, three battles", {"AttackLevel 50001", "AttackArena 7"}, 3, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rows leave commands waiting, for example the one that sends GetLevelRecords, and
        // those must not carry over into the next row.
        PendingRequests::clear();
        for (const std::string& command : c.sent) PendingRequests::noteSent(command);
        for (int i = 0; i < c.battles; ++i) {
            SCOPED_TRACE(i);
            recorder.clear();
            GameInfo::getInstance()->setInBattle(false);
            // The capture is made anew for each battle, so the count of 1 below speaks of this
            // dispatch alone and not of earlier refusals in the same row.
            enginetest::LogCapture log;
            gametest::dispatch("BattleResult", battle());
            if (c.shown[static_cast<size_t>(i)]) {
                EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UI_Battle_Start"}));
                EXPECT_TRUE(GameInfo::getInstance()->isInBattle());
            } else {
                EXPECT_TRUE(names().empty());
                EXPECT_FALSE(GameInfo::getInstance()->isInBattle());
                EXPECT_EQ(log.count("BattleResult: no attack or sweep waits for it"), 1u);
            }
        }
    }
    // What a battle answers is all it takes: the other waiting commands stay.
    PendingRequests::clear();
    PendingRequests::noteSent("AttackLevel 50001");
    PendingRequests::noteSent("GetLevelRecords");
    gametest::dispatch("BattleResult", battle());
    // waiting() is asked by the command's first word, without its arguments: the entry noted as
    // \"AttackLevel 50001\" is counted under AttackLevel. It falls from 1 to 0 while the unrelated
    // request stays at 1.
    EXPECT_EQ(PendingRequests::waiting("AttackLevel"), 0);
    EXPECT_EQ(PendingRequests::waiting("GetLevelRecords"), 1);
}

// ---- Arena ----

TEST_F(ArenaLiudaoZhumo, TheArenaListReadsOpponentsThenThePlayerThenTheLosers) {
    person()->name = "Me";
    person()->level = "33";
    person()->battlepower = "4321";
    // Of positions 1 to 3 only 2 is taken; the player's own character stands at 4.
    NPC* self = modeltest::npc("1", "10934", "4");
    // The main character is put in first but stands behind the other one, so the order of type ids
    // on the player's row shows whether positions or insertion order decide.
    self->ismain = true;
    person()->addNpc(self);
    self->release();
    NPC* second = modeltest::npc("2", "10002", "2");
    person()->addNpc(second);
    second->release();
    // The lineup is worked out after both characters are in, because the player's own row takes
    // its type ids from it.
    person()->updateLineup();

    pb::MyArenaData data = arenaData();
    // The id is 2^32 + 1, which would become 1 if it passed through 32 bits on its way to the
    // row's text.
    pb::Others* first = opponent(data.mutable_canchallenge(), 4294967297LL, 16);
    first->add_actortypeids(10003);
    first->add_actortypeids(10004);
    first->set_real(true);
    first->set_battlepower(999);
    first->set_status(static_cast<pb::ArenaOpponentStatus>(2));
    first->set_isluck(true);
    first->set_rankchange(3);
    opponent(data.mutable_canchallenge(), 8, 15);
    opponent(data.mutable_losers(), 9, 18);
    gametest::award(data.mutable_awardlist(), 7, 40001, 1);
    gametest::dispatch("ArenaDataGet", data);

    // The arena screen is told before the awards are shown, and the notice goes out along with the
    // standing.
    EXPECT_EQ(names(), (std::vector<std::string>{"uiArenaData", "UIGetAwardRemind"}));
    EXPECT_EQ(arenaRowNames(), (std::vector<std::string>{"P4294967297", "P8", "Me", "P9"}));
    ArenaManager* arena = ArenaManager::getInstance();
    EXPECT_EQ(arena->myrank, "17");
    EXPECT_EQ(arena->lefttimes, "4");
    EXPECT_EQ(arena->buytimes, "1");
    EXPECT_EQ(arena->arenapoints, "300");
    EXPECT_EQ(arena->arenaawardactivated, 3);
    EXPECT_EQ(arena->arenaawardtookstatus, 1);
    EXPECT_EQ(arena->yesterdayarenarank, 20);
    // The index counts from 0. Two opponents to challenge come first, so the player is at 2, and
    // the loser follows at 3.
    EXPECT_EQ(arena->getMyArenaIndex(), 2);

    auto* row = static_cast<ArenaData*>(arena->getArenaList()->objectAtIndex(0));
    EXPECT_EQ(row->id, "4294967297");
    EXPECT_EQ(row->rank, "16");
    EXPECT_EQ(row->level, "30");
    EXPECT_EQ(row->status, "2");
    EXPECT_TRUE(row->real);
    EXPECT_EQ(row->battlePower, "999");
    EXPECT_EQ(row->actorTypeIds, (TextList{"10003", "10004"}));
    EXPECT_TRUE(row->isLuck);
    EXPECT_EQ(row->rankChange, 3);
    EXPECT_FALSE(row->isMe);

    auto* own = static_cast<ArenaData*>(arena->getArenaList()->objectAtIndex(2));
    EXPECT_TRUE(own->isMe);
    EXPECT_TRUE(own->real);
    // The player's row is built from the player and the standing, not from an opponent entry, so
    // it has no id or status. Code that looks rows up by id has to expect an empty one and use
    // isMe.
    EXPECT_EQ(own->id, "");
    EXPECT_EQ(own->status, "");
    EXPECT_EQ(own->rank, "17");
    EXPECT_EQ(own->level, "33");
    EXPECT_EQ(own->battlePower, "4321");
    // Position 2 comes before position 4, and the empty positions leave no gaps in the list.
    EXPECT_EQ(own->actorTypeIds, (TextList{"10002", "10934"}));
    EXPECT_TRUE(own->isLuck);
    EXPECT_EQ(own->rankChange, -2);

    // An attack's standing replaces the whole list: here only the player's row.
    recorder.clear();
    // This standing names no opponents. If the handler added to the list, the four earlier rows
    // would still be there; a single row shows that it was rebuilt.
    pb::AttackArena attack;
    attack.set_win(false);
    *attack.mutable_arenadata() = arenaData();
    gametest::dispatch("DataAttackArena", attack);
    EXPECT_EQ(names(), (std::vector<std::string>{"uiArenaData", "UIGetAwardRemind"}));
    EXPECT_EQ(arenaRowNames(), (std::vector<std::string>{"Me"}));
}

// A good standing is loaded first, with rank 17 and two rows, P8 and the player. The broken one
// says rank 1, so a handler that copied fields before the whole message had parsed would be caught
// by the changed rank.
TEST_F(ArenaLiudaoZhumo, AnOpponentWithoutItsRankLeavesTheArenaAsItWas) {
    pb::MyArenaData data = arenaData();
    opponent(data.mutable_canchallenge(), 8, 15);
    gametest::dispatch("ArenaDataGet", data);
    recorder.clear();
    pb::MyArenaData broken = arenaData();
    broken.set_myrank(1);
    // The helper fills in a complete opponent and the rank is then taken away, so that is the one
    // field this entry lacks.
    opponent(broken.mutable_canchallenge(), 9, 1)->clear_rank();
    gametest::dispatchBytes("ArenaDataGet", broken.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(ArenaManager::getInstance()->myrank, "17");
    EXPECT_EQ(arenaRowNames().size(), 2u);
}

TEST_F(ArenaLiudaoZhumo, ConvertedPointsSetTheHeldArenaItemsCount) {
    struct Row {
        const char* what;
        const char* heldTemplate;  // null: nothing held
        int totalDrugs;
        const char* count;         // the held item's count afterwards
    };
    const Row rows[] = {
        {"the arena item held", "40013", 6, "6"},
        {"a new total of 0 leaves the count", "40013", 0, "2"},
        {"another item is not the arena's", "40016", 6, "2"},
        {"nothing held", nullptr, 6, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new player for each row, so the item from the row before is not still held when the
        // next one looks for it.
        resetModel();
        recorder.clear();
        sClient::Item* held = nullptr;
        if (row.heldTemplate != nullptr) {
            held = modeltest::item("70", row.heldTemplate);
            held->count = "2";
            person()->addItem(held);
            // The player's item list keeps the item after this release, and the plain pointer
            // stays usable for the check below as long as that player does.
            held->release();
        }
        pb::ConvertPoints message;
        // One new piece against a total of 6 and a held count of 2: adding would give 3, while the
        // expected 6 shows that the total is taken over as it is.
        message.set_newdrugs(1);
        message.set_remainingpoints(120);
        message.set_totaldrugs(row.totalDrugs);
        gametest::dispatch("ArenaDataPointsGet", message);
        EXPECT_EQ(ArenaManager::getInstance()->arenapoints, "120");
        if (held != nullptr) {
            EXPECT_EQ(held->count, row.count);
        }
        EXPECT_EQ(names(), (std::vector<std::string>{"UIUpdataArenna_Points", "UIGetAwardRemind"}));
    }
}

// The first reply carries new figures and only refreshes the screen. The second carries awards,
// and there the award notice comes before the refresh.
TEST_F(ArenaLiudaoZhumo, ArenaAwardRepliesUpdateTheFiguresAndTheScreen) {
    pb::RetrieveFirstAchievedArenaAward taken;
    taken.set_success(true);
    taken.set_arenaawardtookstatus(7);
    taken.set_newarenapoints(55);
    gametest::dispatch("ArenaDataAwardGet", taken);
    EXPECT_EQ(ArenaManager::getInstance()->arenapoints, "55");
    EXPECT_EQ(ArenaManager::getInstance()->arenaawardtookstatus, 7);
    EXPECT_EQ(names(), (std::vector<std::string>{"UI_UpdateArenaUI"}));

    recorder.clear();
    pb::TakeArenaTopAward top;
    gametest::award(top.mutable_awards(), 7, 40001, 3);
    gametest::dispatch("DataTakeTopArenaAward", top);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UI_UpdateArenaUI"}));
}

// ---- Level run ----

TEST_F(ArenaLiudaoZhumo, AStatusPostsOneOfTheThreeScreensAndCopiesTheRun) {
    // Merit decides first: when the message has it, the merit screen opens whether or not there is
    // a buff choice. Only without merit does the buff choice decide between the other two screens.
    struct Row {
        bool merit, chooseBuff;
        const char* post;
    };
    const Row rows[] = {
        {true, true, "uiUpdataMerit"},
        {true, false, "uiUpdataMerit"},
        {false, true, "uiLiudaoPlayBuf"},
        {false, false, "uiLiudaoPlay"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.post) + (row.chooseBuff ? " with a buff choice" : ""));
        recorder.clear();
        LiudaoManager* run = LiudaoManager::getInstance();
        // These fields are sent only in some rows, and -1 is a value no row sends. Finding it
        // again afterwards means that an absent field left the old value alone and did not turn it
        // into 0.
        run->three = run->fifteen = run->thirty = -1;
        run->gainedMerit = run->coin = -1;
        pb::LiudaoStatus message = status(5);
        if (row.merit) {
            message.set_merit(80);
            message.set_coin(600);
        }
        if (row.chooseBuff) {
            message.mutable_choosebuff()->set_three(static_cast<pb::BuffType>(1));
            message.mutable_choosebuff()->set_fifteen(static_cast<pb::BuffType>(2));
            message.mutable_choosebuff()->set_thirty(static_cast<pb::BuffType>(3));
        }
        gametest::dispatch("GetLiudaoStatus", message);
        EXPECT_EQ(names(), std::vector<std::string>{row.post});
        EXPECT_EQ(run->levelid, 5);
        EXPECT_EQ(run->allstars, 12);
        EXPECT_EQ(run->remainingstars, 5);
        EXPECT_EQ(std::vector<int>({run->buffattack, run->buffdefense, run->buffhp, run->buffmagic}),
                  std::vector<int>({1, 2, 3, 4}));
        EXPECT_EQ(run->revivetime, 2);
        EXPECT_EQ(run->starsforaward, 9);
        EXPECT_EQ(run->three, row.chooseBuff ? 1 : -1);
        EXPECT_EQ(run->thirty, row.chooseBuff ? 3 : -1);
        EXPECT_EQ(run->gainedMerit, row.merit ? 80 : -1);
        EXPECT_EQ(run->coin, row.merit ? 600 : -1);
        if (row.merit) {
            EXPECT_EQ(run->merit, 80);
            // The merit screen hides the buff choice from the posts, so the run has to remember
            // that one is still open.
            EXPECT_EQ(run->choosebuff, row.chooseBuff);
        }
    }
}

// Both counts include the level itself. Level 7 is the second of the five from 6 to 10, which
// leaves 4, and the first of the three from 7 to 9, which leaves 3. Level 5 is the last of its
// five and the second of its three, giving 1 and 2.
TEST_F(ArenaLiudaoZhumo, TheLevelIndexGivesTheLevelsLeftInItsFiveAndThree) {
    struct Row {
        int level, five, three;
    };
    for (const Row& row : {Row{1, 5, 3}, Row{5, 1, 2}, Row{7, 4, 3}}) {
        SCOPED_TRACE(row.level);
        gametest::dispatch("GetLiudaoStatus", status(row.level));
        LiudaoManager* run = LiudaoManager::getInstance();
        EXPECT_EQ(run->levelIndex, row.level);
        EXPECT_EQ(run->levelsLeftInFive, row.five);
        EXPECT_EQ(run->levelsLeftInThree, row.three);
    }
    // A level the table lacks keeps the index and the counts; the rest is copied.
    enginetest::LogCapture log;
    gametest::dispatch("GetLiudaoStatus", status(987654));
    LiudaoManager* run = LiudaoManager::getInstance();
    EXPECT_EQ(run->levelid, 987654);
    // The index still belongs to level 7 from the last row while levelid already names the unknown
    // level, so after such a message the two no longer describe the same level.
    EXPECT_EQ(run->levelIndex, 7);
    EXPECT_EQ(run->levelsLeftInFive, 4);
    EXPECT_TRUE(log.contains("no level row 987654"));
}

TEST_F(ArenaLiudaoZhumo, HistoryStarsAndFirstWinsFillThreeSlots) {
    LiudaoManager* run = LiudaoManager::getInstance();
    // Starting from full slots shows which ones a message touches. One entry overwrites slot 0 and
    // leaves the 7s behind it.
    run->historystars = {7, 7, 7};
    run->firstwinawardtaken = {true, true, true};
    pb::LiudaoStatus shorter = status(1);
    shorter.add_historystars(1);
    shorter.add_firstwinawardtaken(false);
    gametest::dispatch("GetLiudaoStatus", shorter);
    EXPECT_EQ(run->historystars, (std::array<int, 3>{1, 7, 7}));
    EXPECT_EQ(run->firstwinawardtaken, (std::array<bool, 3>{false, true, true}));

    pb::LiudaoStatus longer = status(1);
    // Five entries for an array of three: the first three are kept and the two 9s dropped, so the
    // copy must stop at the array's size and not at the message's.
    for (int stars : {3, 2, 1, 9, 9}) longer.add_historystars(stars);
    gametest::dispatch("GetLiudaoStatus", longer);
    EXPECT_EQ(run->historystars, (std::array<int, 3>{3, 2, 1}));
}

TEST_F(ArenaLiudaoZhumo, SummaryAttackAndRevivalUpdateTheRun) {
    LiudaoManager* run = LiudaoManager::getInstance();
    pb::LiudaoSummary summary;
    summary.set_yesterdaystars(21);
    summary.set_yesterdaysceneid(3);
    summary.set_yesterdaylevelid(14);
    summary.set_todayrank(2);
    summary.set_yesterdayrank(6);
    summary.set_inheritedbuff(8);
    gametest::dispatch("GetLiudaoSummary", summary);
    EXPECT_EQ(std::vector<int>({run->yesterdaystars, run->yesterdaysceneid, run->yesterdaylevelid, run->yesterdayrank,
                                run->inheritedbuff}),
              std::vector<int>({21, 3, 14, 6, 8}));
    EXPECT_EQ(run->levelid, 0);  // no status carried
    *summary.mutable_status() = status(5);
    // The same summary is sent again, now with a status inside. Its level is resolved to an index
    // as in a status of its own, but no level-run screen is posted for it, only the start screen.
    gametest::dispatch("GetLiudaoSummary", summary);
    EXPECT_EQ(run->levelid, 5);
    EXPECT_EQ(run->levelIndex, 5);
    EXPECT_EQ(names(), (std::vector<std::string>{"uiLiudaoStart", "uiLiudaoStart"}));

    recorder.clear();
    pb::AttackLiudao attack;
    attack.set_success(true);
    attack.set_remainingrevivetime(1);
    attack.set_currentstars(15);
    attack.set_remainingstars(8);
    attack.set_isfirstwin(true);
    attack.set_stars(3);
    gametest::dispatch("GetAttackLiudao", attack);
    // The summary's status had left other figures, such as 2 revivals and 12 stars, so these
    // values can only come from the attack's reply.
    EXPECT_EQ(std::vector<int>({run->revivetime, run->allstars, run->remainingstars, run->stars}),
              std::vector<int>({1, 15, 8, 3}));
    EXPECT_TRUE(run->isfirstwin);
    pb::BuyLiudaoReviveTime revive;
    revive.set_revivetime(4);
    revive.set_dollar(50);
    gametest::dispatch("Buy_LiudaoReviveTime", revive);
    EXPECT_EQ(run->revivetime, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"UI_LIUDAO_REFRESH", "UIGetAwardRemind", "UI_LIUDAO_REFRESH"}));
}

TEST_F(ArenaLiudaoZhumo, TheRankListSkipsUnreachedLevelsAndFindsThePlayerByTheWholeId) {
    struct Row {
        const char* playerId;
        int rank;  // the run's rank afterwards
    };
    // The entry of 2^31 + 5 is the player's only when ids are compared whole.
    for (const Row& row : {Row{"2147483653", 4}, Row{"4294967297", 0}}) {
        SCOPED_TRACE(row.playerId);
        recorder.clear();
        // The handler writes the rank when it finds the player in the list. With 0 put back for
        // each row, the second row shows that an absent player leaves the figure alone.
        LiudaoManager::getInstance()->yesterdayrank = 0;
        person()->id = row.playerId;
        pb::LiudaoRankList list;
        int64_t ids[] = {2147483653LL, 5, 6};
        // The middle entry has level 0 and is the one left out, so two rows remain, R0 and R2, in
        // the order of the message.
        int64_t levels[] = {12, 0, 9};
        for (int i = 0; i < 3; ++i) {
            pb::LiudaoRankData* entry = list.add_list();
            entry->set_id(ids[i]);
            entry->set_name("R" + std::to_string(i));
            entry->set_levelid(levels[i]);
            entry->set_rank(4 + i);
            entry->set_level(40 + i);
        }
        gametest::dispatch("GetLiudaoRankList", list);
        EXPECT_EQ(names(), std::vector<std::string>{"uiUpdataLiudaoRank"});
        EXPECT_EQ(LiudaoManager::getInstance()->yesterdayrank, row.rank);
        auto* rows = dynamic_cast<engine::CCArray*>(LiudaoManager::getInstance()->getCurrentData());
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->count(), 2u);
        auto* first = static_cast<LiudaoArena*>(rows->objectAtIndex(0));
        EXPECT_EQ(first->levelId, 12);
        EXPECT_EQ(first->id, "2147483653");
        EXPECT_EQ(first->rank, "4");
        EXPECT_EQ(first->level, "40");
        EXPECT_EQ(first->name, "R0");
        EXPECT_EQ(static_cast<LiudaoArena*>(rows->objectAtIndex(1))->name, "R2");
    }
    // Nobody past level 0: an empty list, still shown.
    recorder.clear();
    // The single entry is dropped like the one above. The screen must then receive an array with
    // nothing in it, not null, and not the two rows of the earlier list.
    pb::LiudaoRankList none;
    pb::LiudaoRankData* entry = none.add_list();
    entry->set_id(1);
    entry->set_name("Z");
    entry->set_levelid(0);
    entry->set_rank(1);
    entry->set_level(1);
    gametest::dispatch("GetLiudaoRankList", none);
    EXPECT_EQ(names(), std::vector<std::string>{"uiUpdataLiudaoRank"});
    auto* rows = dynamic_cast<engine::CCArray*>(LiudaoManager::getInstance()->getCurrentData());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), 0u);
}

// ---- Ghost lords ----

TEST_F(ArenaLiudaoZhumo, GhostLordsOfThePlayerComeBeforeThoseOfFriends) {
    // Every field gets a value of its own where the checks below read it back, so swapped fields
    // would show. The finder's name tells the player's lords from a friend's.
    auto lord = [](google::protobuf::RepeatedPtrField<pb::GhostLord>* list, int64_t id, const std::string& finder) {
        pb::GhostLord* entry = list->Add();
        entry->set_lordid(id);
        entry->set_timeremaining(300);
        entry->set_numberremaining(2);
        entry->set_finderid(77);
        entry->set_findername(finder);
        entry->set_findertypeid(10002);
        entry->set_totalremaininghp(900);
        entry->set_totalhp(1000);
        entry->set_level(12);
        entry->set_lordtypeid(10934);
        entry->set_lordnumber(5);
    };
    pb::GetGhostLordList message;
    // The friend's lord is filled in first and still has to come out last, as id 3 behind 1 and 2.
    lord(message.mutable_friendlordlist(), 3, "friend");
    lord(message.mutable_mylordlist(), 1, "me");
    lord(message.mutable_mylordlist(), 2, "me");
    message.set_todaysummonlordremainingcount(2);
    message.set_cooldowntime(45);
    for (int round = 0; round < 2; ++round) gametest::dispatch("GetGhostLordList", message);  // replaced, not added

    ZhumoData* data = person()->getZhumoData();
    EXPECT_EQ(data->summonRemaining, "2");
    EXPECT_EQ(data->coolDown, "45");
    ASSERT_NE(data->getUnits(), nullptr);
    std::vector<std::string> ids;
    for (unsigned i = 0; i < data->getUnits()->count(); ++i) {
        auto* unit = static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(i));
        ids.push_back(unit->lordId);
        // A count above 1 would mean that the reference from creating the unit was never given up,
        // and the unit would outlive its list when the next message replaces it.
        EXPECT_EQ(unit->retainCount(), 1u);  // the list alone holds it
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    auto* unit = static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(2));
    EXPECT_EQ(unit->finderName, "friend");
    EXPECT_EQ(unit->timeRemaining, "300");
    EXPECT_EQ(unit->numberRemaining, "2");
    EXPECT_EQ(unit->totalRemainingHp, "900");
    EXPECT_EQ(unit->totalHp, "1000");
    EXPECT_EQ(unit->level, "12");
    EXPECT_EQ(unit->lordTypeId, "10934");
    EXPECT_EQ(unit->lordNumber, "5");
    EXPECT_EQ(unit->finderId, "77");
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetGhostLordList", "UIGetGhostLordList"}));
}

// Neither reply touches the ghost lord list here, and a summon is handled through the fight result
// it carries, so both end in the same single post.
TEST_F(ArenaLiudaoZhumo, GhostLordFightsOnlyShowTheirAwards) {
    pb::FightGhostLord fight;
    fight.set_lordid(1);
    gametest::award(fight.mutable_awardlist(), 7, 40001, 1);
    gametest::dispatch("FightGhostLord", fight);
    pb::SummonGhostLord summon;
    summon.set_lordid(2);
    *summon.mutable_fightresult() = fight;
    gametest::dispatch("SummonGhostLord", summon);
    // Whole posts are compared: the name, the kind of object sent and its text, which for an array
    // is the number of entries.
    EXPECT_EQ(recorder.posts(), (std::vector<gametest::PostRecorder::Post>{{"UIGetAwardRemind", "CCArray", "1"},
                                                                          {"UIGetAwardRemind", "CCArray", "1"}}));
    // A summon without its fight result does nothing.
    recorder.clear();
    pb::SummonGhostLord empty;
    empty.set_lordid(2);
    gametest::dispatchBytes("SummonGhostLord", empty.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
}

// The messages are complete and would be shown if there were a player; even an empty rank list
// posts its screen then. The silence therefore comes from the absent player, whom these handlers
// have to check for before using.
TEST_F(ArenaLiudaoZhumo, HandlersThatNeedThePlayerRefuseWithoutOne) {
    dropPerson();
    gametest::dispatch("ArenaDataGet", arenaData());
    pb::GetGhostLordList lords;
    lords.set_todaysummonlordremainingcount(1);
    lords.set_cooldowntime(1);
    gametest::dispatch("GetGhostLordList", lords);
    pb::LiudaoRankList ranks;
    gametest::dispatch("GetLiudaoRankList", ranks);
    EXPECT_TRUE(names().empty());
}

}  // namespace
