// The temple controller: ghosts sent and received, kicks, ranks, and the sect game with its
// temple maps, shop, credit awards, attacks and strike-backs, each row dispatched through the
// real dispatcher onto a fresh player built on the sample tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

namespace pb = Q7::Protocol;
using Post = gametest::PostRecorder::Post;

// The recorder is built from these names, so a post that a test expects in names() has to be
// listed here first. The order of this list carries no meaning; the tests compare the order in
// which posts arrive.
const std::vector<std::string> kTemplePosts = {
    "uiUpdataTemple", "uiShowTempleResult", "uiUpdataXintu", "uiKickGhost", "UILevelUpTower", "UI_AdvanceResult",
    "UIGetAwardRemind", "UIReduceActor", "UIGetTempleListOfMap", "UI_UpdateSectarianBaseInfo",
    "UIGetSectAllJobInfo", "UIGet_GetSectItemList", "UITakeSectTitleAward", "UIChangeTempleMap",
    "UIGet_GetSectRankInfo", "UIUpdatePersonData", "UIUpdateSectarianOenTempleInfo", "UIGetMapTempleCount",
    "UISectAttackReportList", "UISectStrikeback", "UIAttackTempleNeedRefresh", "UISectStrikebackResult",
    "UISectTempleReturnToBase"};

// Each test sends protocol messages through the dispatcher, then reads the result back from the
// temple and sect managers, the player, the recorded posts and the recorded toasts and boxes. The
// managers are process-wide singletons, so what one test leaves in them would reach the next
// unless SetUp empties it.
class TempleControllerTest : public gametest::ModelControllerFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, so the clearing below works on managers in the state that
        // the base set-up leaves behind.
        ModelControllerFixture::SetUp();
        TempleManager* temple = TempleManager::getInstance();
        temple->clearGhostLists();
        temple->clearFriendArenas();
        // The counter is a plain field beside the lists, so it is zeroed on its own. Tests compare
        // it with exact values: a leftover 1 would turn an expected 1 into 2 wherever a handler
        // adds to it.
        temple->sentGhostCount = 0;
        // Map temples and attack reports are looked up by id, so a row left from an earlier test
        // could satisfy a lookup that this test's message should have filled.
        SectarianManager::getInstance()->clearMapTemples();
        SectarianManager::getInstance()->clearAttackReports();
    }

    // Fetched anew on each call instead of being kept, because the player belongs to PersonManager
    // and dropPerson() takes it away in the last test.
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    std::vector<std::string> names() const { return recorder.names(); }

    // The group is passed as a raw number and cast, so a test can write the wire value next to the
    // relationType it expects. Level and rank are fixed filler that no test here checks.
    static void addFriend(pb::GhostStatus* message, int64_t id, const std::string& name, int group) {
        pb::Others* entry = message->add_friendlist();
        entry->set_id(id);
        entry->set_name(name);
        entry->set_level(10);
        entry->set_rank(1);
        entry->set_friendtype(static_cast<pb::FriendGroup>(group));
    }
    // Sent ghosts, returned ghosts and the reply to a sending all use the same entry type, so one
    // helper fills all three lists. What an entry means depends on the list it is added to, not on
    // its fields.
    static void addSent(google::protobuf::RepeatedPtrField<pb::MySentGhost>* list, int64_t target, bool success) {
        pb::MySentGhost* entry = list->Add();
        entry->set_targetid(target);
        entry->set_success(success);
        entry->set_finished(true);
    }
    // Gives every caller the same temple apart from id and name. A test that needs another value
    // overrides it afterwards, as the attack test does when it lowers the defence from 70 to 12.
    static pb::CharacterSectInfo sectInfo(int64_t id, const std::string& name) {
        pb::CharacterSectInfo info;
        info.set_id(id);
        info.set_name(name);
        info.set_lv(20);
        info.set_battlepower(3000);
        info.set_templelv(4);
        info.set_templedefence(70);
        info.set_mapoftemple(2);
        info.set_secttype(1);
        info.set_sectcredit(11);
        info.set_sectfeats(12);
        info.set_sectjob("job");
        info.set_secttitle("title");
        info.set_costtaofaling(1);
        info.set_distance(3);
        info.set_sectcreditrank(9);
        info.set_secttitleid(1);
        info.set_secttitlelv(2);
        info.set_sectjobid(3);
        info.set_servername("S1");
        info.set_serverid(1);
        return info;
    }
    // Gives null for a null list, an index past the end and an element of another type alike. An
    // ASSERT_NE on the result therefore checks presence and type together; callers that
    // dereference it directly rely on an earlier count check or a known list.
    template <class T>
    static T* at(engine::CCArray* list, unsigned i) {
        return list != nullptr && i < list->count() ? dynamic_cast<T*>(list->objectAtIndex(i)) : nullptr;
    }

    // googletest builds a new fixture object for each test, so the recorded names start empty
    // every time. Within a test they pile up until clear() is called.
    gametest::PostRecorder recorder{kTemplePosts};
};

using SectTempleMaps = TempleControllerTest;
using TempleGhosts = TempleControllerTest;

// The comparison covers order as well as content, so adding, removing or moving an observer in the
// controller means changing this list in the same way.
TEST_F(TempleGhosts, ObserverTableInRegistrationOrder) {
    EXPECT_EQ(gametest::observedNames<TempleController>(), (std::vector<std::string>{
                       "GhostStatus", "SendGhostResult", "KickGhost", "LevelUpTower", "DataGetTempleListOfMap",
                       "DataSelectSect", "DataChangeSect", "DataGetSectAllJobInfo", "DataGetSectItemList",
                       "DataBuySectItem", "DataTakeSectTitleAward", "DataChangeTempleMap", "DataGetSectRankInfo",
                       "DataTakeSectCreditAward", "DataClearChangeTempleMapTime", "DataAttackTemple",
                       "DataBuyTaoFaLing", "DataGetMapTempleCount", "DataSectAttackReportList",
                       "DataSectStrikeback", "DataUpgradeActorRank", "DataReduceActorRank",
                       "DataAttackTempleNeedRefresh", "DataSectStrikebackResult", "DataSectTempleReturnToBase",
                       "DataTakeBelieverRankAward"}));
}

// ---- Ghosts ----

TEST_F(TempleGhosts, TheGhostStatusReplacesFriendsGhostsAndResults) {
    // One message fills every list the handler reads, with entries chosen so that each list leaves
    // a different trace: a mark on a friend, a count, a visitor or a result row.
    pb::GhostStatus message;
    // This id is 2^31 + 5, too large for a signed 32-bit integer. If it were narrowed on the way,
    // the sent ghost and the return below would no longer match this friend.
    addFriend(&message, 2147483653LL, "far", 1);
    addFriend(&message, 8, "near", 3);
    addSent(message.mutable_sentghostlist(), 2147483653LL, false);
    pb::GhostInMyTemple* visitor = message.add_ghostlistinmytemple();
    visitor->set_senderid(31);
    visitor->set_sendername("visitor");
    addSent(message.mutable_returnlist(), 8, true);
    addSent(message.mutable_returnlist(), 999, true);  // no longer a friend: no result
    addSent(message.mutable_returnlist(), 2147483653LL, false);  // came back without success
    pb::GhostInMyTemple* escaped = message.add_escapedghostlist();
    escaped->set_senderid(32);
    escaped->set_sendername("runner");
    // Sent twice to prove replacement. If the handler appended, the second round would leave four
    // friends, two visitors and six results instead of two, one and three.
    for (int round = 0; round < 2; ++round) gametest::dispatch("GhostStatus", message);

    TempleManager* temple = TempleManager::getInstance();
    ASSERT_EQ(temple->getFriendArenaList()->count(), 2u);
    auto* far = at<FriendArena>(temple->getFriendArenaList(), 0);
    auto* near = at<FriendArena>(temple->getFriendArenaList(), 1);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    // The first friend is marked because the sent list names its id. The second appears in the
    // return list alone, and a ghost that has come back does not haunt.
    EXPECT_TRUE(far->haunted);
    EXPECT_FALSE(near->haunted);
    // The relation is not the group number copied over: group 1 becomes 2 and group 3 becomes 1.
    EXPECT_EQ(far->relationType, 2);
    EXPECT_EQ(near->relationType, 1);
    // Counts the single entry of the sent list. The three returned ghosts do not add to it, and
    // the second round does not raise it to 2.
    EXPECT_EQ(temple->sentGhostCount, 1);
    EXPECT_EQ(temple->ghostsInMyTempleCount, 1);
    ASSERT_EQ(temple->getGhostsInMyTemple()->count(), 1u);
    EXPECT_EQ(at<TempleGhostInMy>(temple->getGhostsInMyTemple(), 0)->sendername, "visitor");
    // Three returns and one escape come in, and the return for 999 is dropped, which leaves three.
    // Returns stand first in message order, with the escape after them.
    ASSERT_EQ(temple->getSentGhosts()->count(), 3u);
    auto* back = at<TempleGoastResult>(temple->getSentGhosts(), 0);
    // The success field tells three outcomes apart: 1 for a return with success, 0 for a return
    // without it and 2 for an escaped ghost. Returns take targetname from the friend list, while
    // the escape carries its sendername.
    EXPECT_EQ(back->success, 1);
    EXPECT_EQ(back->targetname, "near");
    auto* failed = at<TempleGoastResult>(temple->getSentGhosts(), 1);
    EXPECT_EQ(failed->success, 0);
    EXPECT_EQ(failed->targetname, "far");
    auto* away = at<TempleGoastResult>(temple->getSentGhosts(), 2);
    EXPECT_EQ(away->success, 2);
    EXPECT_EQ(away->sendername, "runner");
    // Two posts per round, the temple refresh before the results.
    EXPECT_EQ(names(), (std::vector<std::string>{"uiUpdataTemple", "uiShowTempleResult", "uiUpdataTemple",
                                                 "uiShowTempleResult"}));
}

// What the cases of one process rely on: the manager as the first call of a process gives
// it, and the next load reads its tables again.
TEST_F(TempleGhosts, TheManagerStartsOverAndReadsItsTablesAgain) {
    // Fills the lists through a real message first, so that the null checks after the reset show
    // something being removed and not a state that was never set.
    pb::GhostStatus message;
    addFriend(&message, 8, "near", 0);
    addSent(message.mutable_returnlist(), 8, true);
    pb::GhostInMyTemple* visitor = message.add_ghostlistinmytemple();
    visitor->set_senderid(31);
    visitor->set_sendername("visitor");
    gametest::dispatch("GhostStatus", message);
    TempleManager* temple = TempleManager::getInstance();
    ASSERT_NE(temple->getGhostsInMyTemple(), nullptr);
    // The task id and the counter are given values that differ from their starting ones; otherwise
    // the checks for an empty id and zero would pass even if the reset skipped them.
    temple->setCurrentTaskId("7");
    temple->sentGhostCount = 4;
    ASSERT_NE(temple->getTempleLevelData("1"), nullptr);
    // Held as a string of its own because the row it is read from belongs to the table that the
    // reset drops.
    const std::string levelName = temple->getTempleLevelData("1")->name;

    temple->resetForTesting();
    // After a reset the tables and lists are null pointers, not empty containers, so code that
    // runs before the next load or GhostStatus has to test for null before asking for a count.
    EXPECT_EQ(temple->templeTasks, nullptr);
    EXPECT_EQ(temple->templeLevels, nullptr);
    EXPECT_EQ(temple->getSentGhosts(), nullptr);
    EXPECT_EQ(temple->getGhostsInMyTemple(), nullptr);
    EXPECT_EQ(temple->getFriendArenaList(), nullptr);
    EXPECT_EQ(temple->getCurrentTaskId(), "");
    EXPECT_EQ(temple->ghostsInMyTempleCount, 0);
    EXPECT_EQ(temple->sentGhostCount, 0);

    {
        // The inner block ends the capture right after the two loads, so the log output of the
        // assertions below is not caught by it.
        enginetest::LogCapture quiet;
        temple->loadTempleTasks(&reader);
        temple->loadTempleLevels(&reader);
    }
    ASSERT_NE(temple->templeTasks, nullptr);
    EXPECT_GT(temple->templeTasks->count(), 0u);
    ASSERT_NE(temple->getTempleLevelData("1"), nullptr);
    // The same name under the same id shows that the second load read the same data, not just that
    // some table exists again.
    EXPECT_EQ(temple->getTempleLevelData("1")->name, levelName);
}

TEST_F(TempleGhosts, ASentGhostMarksItsTargetsAndARefusalChangesNothing) {
    pb::GhostStatus status;
    // Two friends, so that the final checks can tell marking the named target from marking
    // everyone.
    addFriend(&status, 8, "near", 0);
    addFriend(&status, 9, "other", 0);
    gametest::dispatch("GhostStatus", status);
    // Drops the posts of the GhostStatus message, so the names checked below come from
    // SendGhostResult alone.
    recorder.clear();

    struct Row {
        int error;
        const char* box;
    };
    for (const Row& row : {Row{1, "对方神殿的鬼魂已满，无法再派遣"}, Row{2, "今日派遣次数已用完，明天再来吧"}}) {
        SCOPED_TRACE(row.error);
        pb::SendGhostResult refused;
        refused.set_error(static_cast<pb::SendGhostResultError>(row.error));
        // The refused reply still names friend 8. That makes the zero count and the missing post
        // below meaningful: the handler has a target at hand and must leave it alone.
        addSent(refused.mutable_list(), 8, false);
        // Boxes add up over the rows, so each row checks for exactly one more than before and then
        // reads the last text.
        const size_t before = boxes.boxTexts().size();
        gametest::dispatch("SendGhostResult", refused);
        ASSERT_EQ(boxes.boxTexts().size(), before + 1);
        EXPECT_EQ(boxes.boxTexts().back(), row.box);
    }
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(TempleManager::getInstance()->sentGhostCount, 0);
    // An error the protocol does not know makes the body fail: nothing at all.
    gametest::dispatchBytes("SendGhostResult", std::string("\x08\x03", 2));
    // The two boxes are those of the refused rows. The raw message above adds none, so an unknown
    // error does not fall through to either text.
    EXPECT_EQ(boxes.boxTexts().size(), 2u);

    pb::SendGhostResult sent;
    sent.set_error(pb::SEND_GHOST_RESULT_ERROR_NONE);
    addSent(sent.mutable_list(), 8, false);
    gametest::dispatch("SendGhostResult", sent);
    // Success is told with a toast where a refusal uses a box. The count goes from 0 to 1, and
    // friend 8 is marked while friend 9 stays as it was.
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"鬼魂已派出，静候佳音吧"});
    EXPECT_EQ(TempleManager::getInstance()->sentGhostCount, 1);
    EXPECT_TRUE(at<FriendArena>(TempleManager::getInstance()->getFriendArenaList(), 0)->haunted);
    EXPECT_FALSE(at<FriendArena>(TempleManager::getInstance()->getFriendArenaList(), 1)->haunted);
    EXPECT_EQ(names(), std::vector<std::string>{"uiUpdataXintu"});
}

TEST_F(TempleGhosts, KicksRanksAndTheTowerPostTheirResults) {
    // The fixture's recorder is read for names and their order; this second one keeps the posted
    // objects of two notifications so that their contents can be checked.
    modeltest::NotificationRecorder objects({"uiKickGhost", "UI_AdvanceResult"});
    pb::KickGhost kick;
    kick.mutable_ghost()->set_senderid(31);
    kick.mutable_ghost()->set_sendername("visitor");
    kick.set_merit(5);
    kick.set_believer(7);
    gametest::dispatch("KickGhost", kick);
    // The handler needs nothing from the body: an empty one still leads to its post.
    gametest::dispatchBytes("LevelUpTower", "");
    pb::UpgradeActorRank upgrade;
    upgrade.set_issuccess(true);
    upgrade.set_originalactorid(1);
    upgrade.set_newactorid(2);
    gametest::dispatch("DataUpgradeActorRank", upgrade);
    pb::ReduceActorRank reduce;
    reduce.set_issuccess(true);
    reduce.set_originalactorid(1);
    reduce.set_newactorid(2);
    // With items in the reply the award reminder comes before the result post. The upgrade above
    // carries none and posts its result alone.
    gametest::award(reduce.mutable_items(), 7, 40001, 1);
    gametest::dispatch("DataReduceActorRank", reduce);
    pb::TakeBelieverRankAward believers;
    believers.set_success(true);
    gametest::award(believers.mutable_award(), 7, 40001, 2);
    gametest::dispatch("DataTakeBelieverRankAward", believers);

    // A kick, a tower level and an upgrade give one post each, the reduction gives the reminder
    // and its own post, and the believer award gives just the reminder.
    EXPECT_EQ(names(), (std::vector<std::string>{"uiKickGhost", "UILevelUpTower", "UI_AdvanceResult",
                                                 "UIGetAwardRemind", "UIReduceActor", "UIGetAwardRemind"}));
    ASSERT_EQ(objects.entries().size(), 2u);
    auto* kicked = dynamic_cast<KickGhosts*>(objects.entries()[0].object);
    ASSERT_NE(kicked, nullptr);
    // The message holds numbers but the posted record holds text, so merit 5 is compared as "5".
    EXPECT_EQ(kicked->merit, "5");
    EXPECT_EQ(kicked->believer, "7");
    ASSERT_NE(kicked->getGhost(), nullptr);
    EXPECT_EQ(kicked->getGhost()->sendername, "visitor");
    // A notification carries an object, not a plain bool, so the success flag travels boxed. The
    // cast gives null if anything else was posted.
    auto* advanced = dynamic_cast<engine::CCBool*>(objects.entries()[1].object);
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->getValue());
}

// ---- Sect ----

TEST_F(SectTempleMaps, MovingTheTempleCountsTemplesOnlyOnKnownMaps) {
    SectarianManager* sect = SectarianManager::getInstance();
    pb::ChangeTempleMap message;
    message.set_newmap(3);
    message.set_oldmap(1);
    // Map 2 has a row in the sample tables and map 77 has none, so one message covers both the
    // update and the skipped entry.
    pb::MapTempleCount* known = message.add_status();
    known->set_mapindex(2);
    known->set_templecount(14);
    pb::MapTempleCount* unknown = message.add_status();
    unknown->set_mapindex(77);
    unknown->set_templecount(5);
    gametest::dispatch("DataChangeTempleMap", message);
    EXPECT_EQ(person()->getmapoftemple(), 3);
    EXPECT_EQ(sect->getSectMapData("2")->templeCount, "14");
    // An unknown map is passed over without a row being created for it.
    EXPECT_EQ(sect->getSectMapData("77"), nullptr);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"神殿迁移成功"});
    EXPECT_EQ(names(), std::vector<std::string>{"UIChangeTempleMap"});

    // A map without a row still moves the temple.
    recorder.clear();
    // With the counts removed, what follows depends on the new map alone, which is now one that
    // the tables do not know.
    message.clear_status();
    message.set_newmap(77);
    gametest::dispatch("DataChangeTempleMap", message);
    EXPECT_EQ(person()->getmapoftemple(), 77);
    EXPECT_EQ(names(), std::vector<std::string>{"UIChangeTempleMap"});
    // Without its new map the reply does nothing.
    recorder.clear();
    pb::ChangeTempleMap broken;
    broken.set_oldmap(1);
    // Partial serialization is needed because the message lacks a required field, and the normal
    // call is meant for complete messages. The handler then meets the incomplete body as it would
    // off the wire.
    gametest::dispatchBytes("DataChangeTempleMap", broken.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(person()->getmapoftemple(), 77);
}

TEST_F(SectTempleMaps, BuyingTokensPostsItsThreeScreensBeforeTheToast) {
    // Posts and toasts are recorded in separate lists, which say nothing about their order
    // relative to each other. The watcher closes that gap by noting how many toasts exist at the
    // moment a post arrives.
    struct Watcher : engine::CCObject {
        gametest::BoxRecorder* boxes = nullptr;
        std::vector<size_t> toastsAtPost;
        void onPost(engine::CCObject*) { toastsAtPost.push_back(boxes->toasts().size()); }
    };
    auto* watcher = new Watcher();
    watcher->boxes = &boxes;
    // Listens to the last of the three posts. No toast at that point means that none came before
    // the other two either.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        watcher, callfuncO_selector(Watcher::onPost), "UIUpdatePersonData", nullptr);
    pb::BuyTaoFaLing message;
    message.set_taofalingcount(6);
    message.set_todaybuytaofalingtimes(2);
    message.set_costdollar(50);
    gametest::dispatch("DataBuyTaoFaLing", message);
    // Removed before release(), because a post arriving later would otherwise call into a deleted
    // object.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(watcher);
    // One entry with the value 0: the post came once, and the toast checked below had not been
    // shown yet.
    EXPECT_EQ(watcher->toastsAtPost, std::vector<size_t>{0});
    watcher->release();
    EXPECT_EQ(person()->getsecttaofaling(), 6);
    EXPECT_EQ(person()->gettodaybuytaofalingtimes(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"UI_UpdateSectarianBaseInfo", "UIUpdateSectarianOenTempleInfo",
                                                 "UIUpdatePersonData"}));
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"购买成功"});
}

TEST_F(SectTempleMaps, AnAttackRefreshesTheDefendersTempleOnTheMap) {
    // The first temple's id is 2^32 + 1, which would shrink to 1 in 32 bits. The manager is asked
    // for it by its decimal text, so the lookup succeeds only if the full value survived.
    pb::OtherTempleListInfo map;
    *map.add_temples() = sectInfo(4294967297LL, "defender");
    *map.add_temples() = sectInfo(6, "other");
    map.mutable_templeinfo()->set_mapindex(1);
    map.mutable_templeinfo()->set_templecount(2);
    gametest::dispatch("DataGetTempleListOfMap", map);
    SectarianManager* sect = SectarianManager::getInstance();
    EXPECT_EQ(sect->getSectMapData("1")->templeCount, "2");
    ASSERT_NE(sect->findMapTemple("4294967297"), nullptr);

    pb::AttackTemple attack;
    attack.set_issuccess(true);
    attack.set_stars(3);
    attack.set_getcredit(1);
    attack.set_getfeat(1);
    attack.set_nowtaofalingcount(4);
    *attack.mutable_defenderinfo() = sectInfo(4294967297LL, "defender");
    // The temple on the map was loaded with defence 70. Reading 12 after the attack proves that
    // the listed temple was refreshed from the defender data in the reply.
    attack.mutable_defenderinfo()->set_templedefence(12);
    recorder.clear();
    gametest::dispatch("DataAttackTemple", attack);
    EXPECT_EQ(person()->getsecttaofaling(), 4);
    EXPECT_EQ(sect->findMapTemple("4294967297")->templeDefence, "12");
    EXPECT_EQ(names(), (std::vector<std::string>{"UIUpdatePersonData", "UI_UpdateSectarianBaseInfo",
                                                 "UIUpdateSectarianOenTempleInfo"}));

    // A defender not on the map: logged, the posts still follow.
    enginetest::LogCapture log;
    // Cleared again so that the three names counted below belong to this second attack.
    recorder.clear();
    *attack.mutable_defenderinfo() = sectInfo(12345, "gone");
    gametest::dispatch("DataAttackTemple", attack);
    EXPECT_TRUE(log.contains("没找到该玩家的数据"));
    EXPECT_EQ(names().size(), 3u);
    // Without the token count nothing happens.
    recorder.clear();
    // The rest of the message stays filled in, so the missing token count is the sole reason for
    // the handler to stop.
    attack.clear_nowtaofalingcount();
    gametest::dispatchBytes("DataAttackTemple", attack.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(person()->getsecttaofaling(), 4);
}

TEST_F(SectTempleMaps, StrikeBacksAndReports) {
    modeltest::NotificationRecorder target({"UISectStrikeback"});
    pb::SectAttackReportList reports;
    // The two reports differ in nothing but their id, so a strike-back on 52 that changed 51 as
    // well would show up at the end.
    for (int64_t id : {51, 52}) {
        pb::SectAttackReport* report = reports.add_reports();
        report->set_attacktime(100);
        report->set_attacker(7);
        report->set_attackername("raider");
        report->set_report("text");
        report->set_serverid(1);
        report->set_id(id);
        report->set_isstrikeback(false);
    }
    gametest::dispatch("DataSectAttackReportList", reports);
    SectarianManager* sect = SectarianManager::getInstance();
    ASSERT_NE(sect->findAttackReport("52"), nullptr);

    pb::SectStrikeback strike;
    *strike.mutable_targetinfo() = sectInfo(7, "raider");
    strike.set_reportid(52);
    gametest::dispatch("DataSectStrikeback", strike);
    // What is remembered is the id of the report being answered, 52, not the id of the player
    // being struck, 7.
    EXPECT_EQ(sect->strikebackTarget, "52");
    ASSERT_EQ(target.entries().size(), 1u);
    // The screen receives a temple record built from the target info, not the report.
    auto* info = dynamic_cast<TempleOneInfoData*>(target.entries()[0].object);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "raider");

    pb::SectStrikebackResult result;
    result.set_id(52);
    result.set_isstrikeback(true);
    gametest::dispatch("DataSectStrikebackResult", result);
    EXPECT_TRUE(sect->findAttackReport("52")->isstrikeback);
    result.set_id(404);  // not listed: nothing changes, the screen still hears of it
    gametest::dispatch("DataSectStrikebackResult", result);
    // Report 51 is still unmarked after both results, the one for 52 and the one for the unlisted
    // id.
    EXPECT_FALSE(sect->findAttackReport("51")->isstrikeback);
    EXPECT_EQ(names(), (std::vector<std::string>{"UISectAttackReportList", "UISectStrikeback",
                                                 "UISectStrikebackResult", "UISectStrikebackResult"}));
}

TEST_F(SectTempleMaps, CreditAwardsReplaceTheirViewsAndKeepTheRankTemples) {
    // The rank reply fills two separate lists on the player, the ranked temples and the next
    // credit award. The second half checks that taking an award touches just one of them.
    pb::GetSectRankInfo rank;
    *rank.add_temples() = sectInfo(5, "first");
    rank.set_nextrefreshdate(1700000000LL);
    rank.mutable_status()->set_hastakenallawards(false);
    rank.mutable_status()->set_cantakenextaward(true);
    rank.mutable_status()->set_nextawardneedcredit(40);
    gametest::award(rank.mutable_status()->mutable_nextawardview(), 5, 301, 2);
    gametest::dispatch("DataGetSectRankInfo", rank);
    EXPECT_EQ(person()->nextrefreshdate, 1700000000LL);
    EXPECT_TRUE(person()->getcantakenextaward());
    EXPECT_EQ(person()->getnextawardneedcredit(), 40);
    ASSERT_EQ(person()->sectRankTempleList->count(), 1u);
    ASSERT_EQ(person()->sectCreditAwardList->count(), 1u);
    // An award is flattened to text as type, id and count joined by colons, so the values 5, 301
    // and 2 given above read "5:301:2".
    EXPECT_EQ(at<sectrankawardData>(person()->sectCreditAwardList, 0)->nextawardview, "5:301:2");

    pb::TakeSectCreditAward take;
    gametest::award(take.mutable_awardview(), 5, 301, 2);
    // The new status has every award taken and brings no next view. The old "5:301:2" row must go,
    // which leaves the list empty, while the ranked temple stays.
    take.mutable_status()->set_hastakenallawards(true);
    take.mutable_status()->set_cantakenextaward(false);
    take.mutable_status()->set_nextawardneedcredit(0);
    gametest::dispatch("DataTakeSectCreditAward", take);
    EXPECT_TRUE(person()->gethastakenallawards());
    EXPECT_EQ(person()->sectCreditAwardList->count(), 0u);
    EXPECT_EQ(person()->sectRankTempleList->count(), 1u);
    // Taking an award ends with the same post as loading the ranks, so the rank screen has one
    // signal to refresh on.
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGet_GetSectRankInfo", "UIGetAwardRemind",
                                                 "UIGet_GetSectRankInfo"}));
}

TEST_F(SectTempleMaps, TheSectShopIsReplacedAndAnEmptyOneStillShows) {
    pb::GetSectShopItemList shop;
    shop.set_nowfeats(90);
    pb::SectShopItem* entry = shop.add_shopitems();
    entry->set_index(1);
    entry->set_needfeat(30);
    gametest::award(entry->mutable_awardview(), 7, 40001, 3);
    pb::SectShopItem* bare = shop.add_shopitems();  // no award view: its award stays "0"
    bare->set_index(2);
    bare->set_needfeat(10);
    gametest::dispatch("DataGetSectItemList", shop);
    EXPECT_EQ(person()->getsectfeats(), 90);
    ASSERT_EQ(person()->sectShopItemList->count(), 2u);
    EXPECT_EQ(at<SectaeianitemData>(person()->sectShopItemList, 0)->awardview, "7:40001:3");
    EXPECT_EQ(at<SectaeianitemData>(person()->sectShopItemList, 1)->awardview, "0");

    pb::BuySectShopItem bought;
    gametest::award(bought.mutable_newitems(), 7, 40001, 3);
    // The new balance of 60 comes from the reply. The status lists no goods, so the two old
    // entries are cleared and the shop post is still sent.
    bought.mutable_status()->set_nowfeats(60);
    gametest::dispatch("DataBuySectItem", bought);
    EXPECT_EQ(person()->getsectfeats(), 60);
    EXPECT_EQ(person()->sectShopItemList->count(), 0u);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGet_GetSectItemList", "UIGetAwardRemind",
                                                 "UIGet_GetSectItemList"}));
}

TEST_F(SectTempleMaps, SectChoicesTitlesAndReturnsUpdateThePlayer) {
    // Choosing and then changing the sect produce a single UI_UpdateSectarianBaseInfo and a single
    // toast between them, as the full lists at the end show.
    pb::SelectSect select;
    select.set_newsecttype(2);
    gametest::dispatch("DataSelectSect", select);
    EXPECT_EQ(person()->getsecttype(), 2);
    pb::ChangeSect change;
    change.set_newsecttype(3);
    change.set_oldsecttype(2);
    // A change of sect also moves the temple: the player's map becomes 5 together with the new
    // sect type.
    change.set_nowmapindex(5);
    gametest::dispatch("DataChangeSect", change);
    EXPECT_EQ(person()->getsecttype(), 3);
    EXPECT_EQ(person()->getmapoftemple(), 5);
    // The title award reads no field: an empty body still counts.
    gametest::dispatchBytes("DataTakeSectTitleAward", "");
    EXPECT_TRUE(person()->gethastakesecttitledailyaward());
    gametest::dispatchBytes("DataAttackTempleNeedRefresh", "");
    pb::ClearChangeTempleMapTime cleared;
    // A failed clearing is still reported with a toast, but adds no entry to the recorded posts.
    cleared.set_issuccess(false);
    gametest::dispatch("DataClearChangeTempleMapTime", cleared);
    pb::SectTempleReturnToBase home;
    // The player takes the new map, 1, and leaves 5. This move is announced in a box, which is why
    // it is missing from the toasts.
    home.set_oldmap(5);
    home.set_newmap(1);
    gametest::dispatch("DataSectTempleReturnToBase", home);
    EXPECT_EQ(person()->getmapoftemple(), 1);
    EXPECT_EQ(boxes.toasts(), (std::vector<std::string>{"门派更换成功", "领取成功，今日俸禄已到账", "对方神殿已有变化，请刷新后再攻打", "清除迁移冷却失败"}));
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{"你的神殿已迁回门派驻地"});
    EXPECT_EQ(names(), (std::vector<std::string>{"UI_UpdateSectarianBaseInfo", "UITakeSectTitleAward",
                                                 "UIAttackTempleNeedRefresh", "UISectTempleReturnToBase"}));
}

TEST_F(SectTempleMaps, HandlersThatNeedThePlayerRefuseWithoutOne) {
    // From here on there is no player, so the test may look only at posts and toasts. With a
    // player these messages lead to some of both, so empty lists show that the handlers stopped
    // early.
    dropPerson();
    pb::SelectSect select;
    select.set_newsecttype(2);
    gametest::dispatch("DataSelectSect", select);
    gametest::dispatchBytes("DataTakeSectTitleAward", "");
    pb::GetSectShopItemList shop;
    shop.set_nowfeats(1);
    gametest::dispatch("DataGetSectItemList", shop);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(boxes.toasts().empty());
}

}  // namespace
