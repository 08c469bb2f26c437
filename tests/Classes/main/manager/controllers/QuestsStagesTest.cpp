// Quests, stage records, sweeps, bought attacks, daily peaches, sign-in and the newcomer
// award days, on the sample stage tables (scene 1: stages 50001, 50002, 50003, 50007, 50008,
// 50901; scene 2: 50004 to 50006; scene 3: 50009 to 50011; scene 101: 51001).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using Post = gametest::PostRecorder::Post;

// Drives the stage, quest, peach, sign-in and newcomer replies and reads the outcome from
// TaskManager, the player and the recorded posts. The helpers look stages and scenes up on each
// call, so they stay right after a table row calls seed() again. Posts pile up until seed() or
// posts.clear(), which is why tests without either list the posts of all their messages together.
class QuestsStages : public charhandlers::CharacterHandlerFixture {
protected:
    static TaskLevel* stage(int id) { return TaskManager::getInstance()->getTaskLevel(id); }
    static TaskScene* scene(int id) { return TaskManager::getInstance()->getTaskScene(id); }
    // Joins the stars and today's attacks, such as "3/1", so that one comparison covers both. The
    // lookup is used unchecked, so the id must be one of the sample stages.
    static std::string stars(int id) { return stage(id)->star + "/" + stage(id)->attackCountToday; }
};

// The peach argument has three states: a negative value leaves the field out, 0 sends false and
// any other value sends true. The scene tests need absent and false as separate cases.
Q7::Protocol::LevelRecord record(int64_t levelId, int star, int attacks, int peach) {
    Q7::Protocol::LevelRecord out;
    out.set_levelid(levelId);
    out.set_star(star);
    out.set_attackcounttoday(attacks);
    if (peach >= 0) out.set_peacheaten(peach != 0);
    return out;
}

// The current scene and stage are fixed at 1 and 50001. The tests here vary only the list and the
// sweep time, which may be negative.
Q7::Protocol::GetLevelRecords records(const std::vector<Q7::Protocol::LevelRecord>& list, int nextSweep) {
    Q7::Protocol::GetLevelRecords out;
    out.set_currentsceneid(1);
    out.set_currentlevelid(50001);
    for (const Q7::Protocol::LevelRecord& entry : list) *out.add_recordlist() = entry;
    out.set_nextsweeptime(nextSweep);
    return out;
}

// ---- Stage records ----

TEST_F(QuestsStages, NoRecordsResetEveryStage) {
    // The state is made dirty first: the stage, the scene flag and the refresh flag all hold the
    // opposite of what is expected afterwards. On a fresh model the checks would pass even if the
    // reply did nothing.
    stage(50002)->star = "3";
    stage(50002)->attackCountToday = "4";
    scene(2)->peacheaten = true;
    TaskManager::getInstance()->setNeedRefresh(true);
    gametest::dispatch("GetLevelRecordsToClient", records({}, 45));
    EXPECT_EQ(stars(50002), "0/0");
    EXPECT_FALSE(scene(2)->peacheaten);
    EXPECT_EQ(TaskManager::getInstance()->getSweepCoolDown(), 45);
    EXPECT_FALSE(TaskManager::getInstance()->isNeedRefresh());
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetLevelRecord"}));
}

// A scene counts as taken once any of its records says so, in either order; a stage the
// tables lack skips that record only.
TEST_F(QuestsStages, RecordsPerScene) {
    // An empty log means that the row does not look at the log at all, not that the log must be
    // empty.
    struct Row {
        const char* label;
        std::vector<Q7::Protocol::LevelRecord> list;
        bool scene1;
        bool scene2;
        const char* log;
    };
    // Stages 50001 and 50002 share scene 1, so the first two rows send the same flag in both
    // orders; a later record without it must not undo an earlier one. In the last row the flag of
    // stage 59999 reaches no scene, so scene 1 stays false, while 50004 further down the list
    // still marks scene 2.
    const std::vector<Row> rows = {
        {"without, then with", {record(50001, 3, 1, -1), record(50002, 2, 0, 1)}, true, false, ""},
        {"with, then without", {record(50002, 2, 0, 1), record(50001, 3, 1, 0)}, true, false, ""},
        {"false only", {record(50001, 3, 1, 0), record(50004, 1, 2, 0)}, false, false, ""},
        {"an unknown stage", {record(59999, 3, 3, 1), record(50001, 3, 1, -1), record(50004, 1, 2, 1)}, false, true,
         "no stage 59999 in the tables"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Seeds again for each row, or a scene marked as taken by one row would stay marked for
        // the next. The recorded posts start afresh as well, so a single name is expected below.
        seed();
        enginetest::LogCapture log;
        // The sweep time of -5 must be stored as 0, as checked below.
        gametest::dispatch("GetLevelRecordsToClient", records(row.list, -5));
        EXPECT_EQ(scene(1)->peacheaten, row.scene1);
        EXPECT_EQ(scene(2)->peacheaten, row.scene2);
        // Holds for all rows, because each list has a record for 50001 with 3 stars and 1 attack.
        EXPECT_EQ(stars(50001), "3/1");
        EXPECT_EQ(TaskManager::getInstance()->getSweepCoolDown(), 0);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetLevelRecord"}));
        if (*row.log != '\0') {
            EXPECT_EQ(log.count(row.log), 1u);
        }
    }
}

// The tutorial calls the handler with a name-less message; it behaves the same.
TEST_F(QuestsStages, RecordsFromTheTutorial) {
    // Calls the controller method without going through the dispatcher, as the tutorial does. A
    // positive sweep time is kept as it is, here 8.
    callDirectly(&CharacterController::getLevelRecordsData, records({record(50003, 2, 1, -1)}, 8));
    EXPECT_EQ(stars(50003), "2/1");
    EXPECT_EQ(TaskManager::getInstance()->getSweepCoolDown(), 8);
}

TEST_F(QuestsStages, AttackLevelKeepsTheBestResult) {
    struct Row {
        const char* held;
        int star;
        int attacks;  // -1: absent
        const char* after;
    };
    // The better star count wins, while the attack count is taken from the message. With "3" held
    // and 2 won, 3 stays and the attacks become 1. Without an attack count the 5 set below stays,
    // giving "2/5". An empty star text counts as less than 1, so "1/4" follows.
    const std::vector<Row> rows = {
        {"3", 2, 1, "3/1"}, {"1", 3, 2, "3/2"}, {"2", 0, -1, "2/5"}, {"", 1, 4, "1/4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.held) + "<-" + std::to_string(row.star));
        seed();
        stage(50001)->star = row.held;
        stage(50001)->attackCountToday = "5";
        Q7::Protocol::AttackLevel message;
        message.set_levelid(50001);
        message.set_star(row.star);
        message.set_sceneid(1);
        // Left unset for -1, so the message carries no attack count at all, which is not the same
        // as sending 0.
        if (row.attacks >= 0) message.set_attackcounttoday(row.attacks);
        gametest::dispatch("DataAttackLevel", message);
        EXPECT_EQ(stars(50001), row.after);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetLevelRecord"}));
    }
    // A stage the tables lack changes nothing and still posts.
    posts.clear();
    // A snapshot of the model as text: comparing it afterwards also catches a change to some other
    // stage, which a look at one stage would miss.
    const std::string before = charhandlers::modelState();
    Q7::Protocol::AttackLevel unknown;
    unknown.set_levelid(59999);
    unknown.set_star(3);
    unknown.set_sceneid(1);
    gametest::dispatch("DataAttackLevel", unknown);
    EXPECT_EQ(charhandlers::modelState(), before);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetLevelRecord"}));
}

// Builds one swept battle. Each number in exps becomes one companion entry; with an empty list the
// battle has its coins and no companion entry.
Q7::Protocol::SweepLevelResult battle(int coin, std::vector<int> exps, std::vector<Q7::Protocol::Award> others) {
    Q7::Protocol::SweepLevelResult out;
    out.mutable_battleaward()->set_coin(coin);
    for (int exp : exps) {
        Q7::Protocol::NpcExpAward* entry = out.mutable_battleaward()->add_npcawards();
        *entry = charhandlers::expAward(1, 0, -1, 1);
        // Must follow the assignment above, which replaces the whole entry and would wipe an
        // experience value set earlier.
        entry->set_exp(exp);
    }
    for (const Q7::Protocol::Award& other : others) *out.add_otherawardlist() = other;
    return out;
}

// Three battles numbered 1 to 3; one without companion experience keeps it empty; a coin award
// names the coin item with its amount; with two other awards the second one's text stays.
TEST_F(QuestsStages, SweepOfThreeBattles) {
    Q7::Protocol::Award coin;
    // This award gives an amount in its coin field and no item. The expected text is
    // "101:40094:250", so the item id comes from the client and not from the message.
    coin.set_entitytype(static_cast<Q7::Protocol::EntityType>(101));
    coin.set_coin(250);
    coin.set_preview(false);
    coin.set_satisfied(false);
    Q7::Protocol::SweepLevel message;
    message.set_levelid(50002);
    message.set_updatedattackcount(3);
    message.set_nextsweeptime(0);
    *message.add_resultlist() = battle(100, {15, 16}, {modeltest::award(7, 40013, 1)});
    *message.add_resultlist() = battle(110, {}, {coin});
    *message.add_resultlist() = battle(120, {17}, {modeltest::award(7, 40013, 1), modeltest::award(5, 30006, 2)});
    // Set up before the dispatch, since it has to catch the posted object, which the test then
    // opens.
    modeltest::NotificationRecorder shown({"UISweepLevel"});
    // Any value other than 0 will do: the reply's next sweep time of 0 has to be seen to overwrite
    // it.
    TaskManager::getInstance()->setSweepCoolDown(99);
    gametest::dispatch("SweepLevelRes", message);
    EXPECT_EQ(stage(50002)->attackCountToday, "3");
    EXPECT_EQ(TaskManager::getInstance()->getSweepCoolDown(), 0);
    ASSERT_EQ(shown.entries().size(), 1u);
    // The recorder hands back a general object, so the cast checks that an array was posted. A
    // failed cast gives null and ends the test at the next line.
    auto* list = dynamic_cast<engine::CCArray*>(shown.entries()[0].object);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    std::vector<std::string> battles;
    for (unsigned i = 0; i < list->count(); ++i) {
        auto* entry = static_cast<TaskAttackAwardData*>(list->objectAtIndex(i));
        // The bars keep empty fields visible: the second battle, without companions, reads
        // "2|50002|110||101:40094:250".
        battles.push_back(entry->battleIndex + "|" + entry->levelid + "|" + entry->coin + "|" + entry->exp + "|" +
                          entry->otherAward);
    }
    // The first battle had experience 15 and 16 and shows 15, so the first companion's figure
    // counts. For other awards it is the last one: the third battle had 40013 and then 30006 and
    // shows 5:30006:2.
    EXPECT_EQ(battles, (std::vector<std::string>{"1|50002|100|15|7:40013:1", "2|50002|110||101:40094:250",
                                                 "3|50002|120|17|5:30006:2"}));

    // A positive next sweep time is stored; a stage the tables lack changes no stage.
    message.set_levelid(59999);
    // The message still holds its three battles; only the stage and the time differ from the first
    // send.
    message.set_nextsweeptime(30);
    gametest::dispatch("SweepLevelRes", message);
    EXPECT_EQ(TaskManager::getInstance()->getSweepCoolDown(), 30);
}

TEST_F(QuestsStages, CoolDownAndBoughtAttacks) {
    TaskManager* tasks = TaskManager::getInstance();
    // Starts above 0 so that the reset by the cool-down reply can be seen.
    tasks->setSweepCoolDown(50);
    Q7::Protocol::CoolDownSweepLevel coolDown;
    coolDown.set_newdollar(77);
    gametest::dispatch("CoolDownSweepLevel", coolDown);
    EXPECT_EQ(person()->dollar, "77");
    EXPECT_EQ(tasks->getSweepCoolDown(), 0);

    // Buying attacks sets the count used today back to 0, whatever it was. The 3 in the message is
    // the number of purchases so far and is kept by the manager, not by the stage.
    stage(50004)->attackCountToday = "10";
    Q7::Protocol::BuyAttackLevelTimes bought;
    bought.set_levelid(50004);
    bought.set_newdollar(60);
    bought.set_boughttimes(3);
    gametest::dispatch("BuyAttackLevelTimes", bought);
    EXPECT_EQ(person()->dollar, "60");
    EXPECT_EQ(stage(50004)->attackCountToday, "0");
    EXPECT_EQ(tasks->getBoughtResetTimes(), 3);

    bought.set_levelid(59999);
    bought.set_boughttimes(4);
    // Opened only before the last send, so the one line counted below belongs to the unknown
    // stage. The purchase count still moves to 4 and the post still goes out.
    enginetest::LogCapture log;
    gametest::dispatch("BuyAttackLevelTimes", bought);
    EXPECT_EQ(tasks->getBoughtResetTimes(), 4);
    EXPECT_EQ(log.count("no stage 59999 in the tables"), 1u);
    // One post from each of the three replies, as nothing is cleared in between.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetLevelRecord", "UIGetLevelRecord", "UIGetLevelRecord"}));
}

// ---- Daily peaches and sign-in ----

TEST_F(QuestsStages, DailyPeaches) {
    // The arguments are noon, night and the server's time, which the player object takes over as
    // they are.
    gametest::dispatch("DataTodayPeachStatus", charhandlers::peachStatus(true, false, 1234));
    EXPECT_TRUE(person()->getnoon());
    EXPECT_FALSE(person()->getnight());
    EXPECT_EQ(person()->getcurrenttime(), 1234);

    Q7::Protocol::EatDailyPeach eaten;
    *eaten.mutable_status() = charhandlers::peachStatus(true, true, 1300);
    // 80 is the new total and is stored. The 30 added is not stored; it only travels with the
    // post, for the screen to show.
    eaten.set_newstamina(80);
    eaten.set_staminaadded(30);
    gametest::dispatch("EatDailyPeach", eaten);
    EXPECT_TRUE(person()->getnight());
    EXPECT_EQ(person()->stamina, "80");
    // Without the added amount the peach still counts, but the post carries no object. The
    // expected list below shows "none" where the first one had a CCString.
    eaten.clear_staminaadded();
    gametest::dispatch("EatDailyPeach", eaten);
    // A recorded post holds the name, the kind of object and its content. For an array, as in the
    // next test, the content is the number of entries.
    EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UIUpdataTodayEatPeach", "none", ""},
                                                {"UIUpdataEatPeach", "CCString", "30"},
                                                {"UIUpdataEatPeach", "none", ""}}));
}

TEST_F(QuestsStages, ScenePeachAndSignIn) {
    Q7::Protocol::EatPeach peach;
    peach.set_sceneid(2);
    peach.set_stamina(5);
    peach.set_newstamina(60);
    *peach.add_awardlist() = modeltest::award(7, 40013, 1);
    gametest::dispatch("DataEatPeach", peach);
    EXPECT_TRUE(scene(2)->peacheaten);
    EXPECT_EQ(person()->stamina, "");  // the stamina figures are not read

    // The same message now names an unknown scene. It is logged, yet the awards and both refresh
    // posts go out as before, so the expected list holds this group of three posts twice.
    peach.set_sceneid(777);
    enginetest::LogCapture log;
    gametest::dispatch("DataEatPeach", peach);
    EXPECT_EQ(log.count("no scene 777 in the tables"), 1u);

    // Signing in only announces its awards. It adds a single post, with both awards in one array,
    // and no refresh posts.
    Q7::Protocol::SignToday sign;
    *sign.add_awardlist() = modeltest::award(7, 40013, 2);
    *sign.add_awardlist() = modeltest::award(7, 40016, 2);
    gametest::dispatch("DataSignToday", sign);
    EXPECT_EQ(posts.posts(),
              (std::vector<Post>{{"UIGetAwardRemind", "CCArray", "1"}, {"UIGetLevelRecord", "none", ""},
                                 {"UIUpdatePersonData", "none", ""}, {"UIGetAwardRemind", "CCArray", "1"},
                                 {"UIGetLevelRecord", "none", ""}, {"UIUpdatePersonData", "none", ""},
                                 {"UIGetAwardRemind", "CCArray", "2"}}));
}

// ---- Quests ----

TEST_F(QuestsStages, QuestState) {
    // A reply without a task means that there is none: the id becomes -1 and nothing is posted.
    Q7::Protocol::CurrentTask none;
    gametest::dispatch("Get_CurrentTask", none);
    EXPECT_EQ(person()->currentTaskId, -1);
    EXPECT_TRUE(posts.posts().empty());

    Q7::Protocol::CurrentTask current;
    *current.mutable_task() = charhandlers::task(12, false);
    gametest::dispatch("Get_CurrentTask", current);
    EXPECT_EQ(person()->currentTaskId, 12);
    EXPECT_FALSE(person()->currentTaskStatus);

    // The finished task in the message replaces the current one entirely, so the id moves from 12
    // to 13 along with the status.
    Q7::Protocol::TaskAccomplished accomplished;
    *accomplished.mutable_task() = charhandlers::task(13, true);
    gametest::dispatch("Notify_TaskComplished", accomplished);
    EXPECT_EQ(person()->currentTaskId, 13);
    EXPECT_TRUE(person()->currentTaskStatus);

    Q7::Protocol::TakeTaskAward award;
    *award.add_awards() = modeltest::award(7, 40013, 1);
    // The current task stays at 13 here. The reply accounts for a single UIGetAwardRemind in the
    // list below; the next one, with a new task, adds UICurrentTaskUI and UICurrentTask after its
    // awards.
    gametest::dispatch("Get_TaskAward", award);  // no new task: only the awards
    *award.mutable_newtask() = charhandlers::task(14, false);
    gametest::dispatch("Get_TaskAward", award);
    EXPECT_EQ(person()->currentTaskId, 14);

    Q7::Protocol::GetAward general;
    *general.add_awardlist() = modeltest::award(7, 40013, 1);
    gametest::dispatch("AwardGet", general);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UICurrentTask", "UICurrentTask", "UIGetAwardRemind",
                                                       "UIGetAwardRemind", "UICurrentTaskUI", "UICurrentTask",
                                                       "UIGetAwardRemind"}));
}

// ---- Newcomer award days ----

Q7::Protocol::NewcomerAward day(int index, bool taken, bool canTake, int awards) {
    Q7::Protocol::NewcomerAward out;
    out.set_logindayindex(index);
    out.set_istaken(taken);
    out.set_cantake(canTake);
    // Gives awards that can be told apart: the first is one of 40013, the second two of 40014, the
    // third three of 40015, and so on.
    for (int i = 0; i < awards; ++i) *out.add_awards() = modeltest::award(7, 40013 + i, i + 1);
    return out;
}

TEST_F(QuestsStages, NewcomerAwardDays) {
    // Day 1 is already taken and must drop out, so the stored list starts with day 2. Day 3 cannot
    // be taken yet but stays in the list.
    Q7::Protocol::GetNewcomerAwardList list = charhandlers::newcomerList(3);
    *list.add_award() = day(1, true, false, 1);
    *list.add_award() = day(2, false, true, 5);
    *list.add_award() = day(3, false, false, 2);
    gametest::dispatch("DataGetNewcomerAwardList", list);
    PersonManager* persons = PersonManager::getInstance();
    EXPECT_EQ(persons->getLoginDayCount(), 3);
    engine::CCArray* days = persons->getNewcomerAwardList();
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->count(), 2u);
    auto* second = static_cast<NoviceWelfareData*>(days->objectAtIndex(0));
    auto* third = static_cast<NoviceWelfareData*>(days->objectAtIndex(1));
    EXPECT_EQ(second->logindayindex, 2);
    EXPECT_TRUE(second->cantake);
    // A day has three places for awards. Of the five sent for day 2 the first three are kept; day
    // 3 has two, and its last place is filled with "0".
    EXPECT_EQ(second->awardArr, (NoviceAwards{"7:40013:1", "7:40014:2", "7:40015:3"}));
    EXPECT_EQ(third->logindayindex, 3);
    EXPECT_EQ(third->awardArr, (NoviceAwards{"7:40013:1", "7:40014:2", "0"}));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UINewcomerAwardList"}));

    // Taking a day announces its awards, then stores the new status.
    posts.clear();
    // The reply brings both the awards and a full new status. Its only day is marked as taken, so
    // the stored list ends up empty, but it still exists and can be asked for its count.
    Q7::Protocol::TakeNewcomerAward taken;
    *taken.add_awards() = modeltest::award(7, 40013, 1);
    *taken.mutable_status() = charhandlers::newcomerList(4);
    *taken.mutable_status()->add_award() = day(2, true, false, 5);
    gametest::dispatch("DataTakeNewcomerAward", taken);
    EXPECT_EQ(persons->getLoginDayCount(), 4);
    EXPECT_EQ(persons->getNewcomerAwardList()->count(), 0u);
    EXPECT_EQ(posts.posts(),
              (std::vector<Post>{{"UIGetAwardRemind", "CCArray", "1"}, {"UINewcomerAwardList", "none", ""}}));
}

}  // namespace
