// Mail read, the month card, the Lundao debate status, the Tianyuan collections, alchemy, the
// red-dot word, the top-up goods and the rows that read no field, through the real dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/controllers/SocialStatusMessages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace {

using controllerprobe::ModelSeed;
using gametest::HandlerCase;
using namespace socialmsg;

// Sends status messages by name and checks what they leave in the player, the Lundao record, the
// Tianyuan rows, the recharge list, alchemy and the red-dot flags. The table-driven cases pair a
// message body with a starting model, then state the expected posts, toasts, changed parts and log
// text. The other tests dispatch directly, because they compare several messages in a row or need
// to look at the same objects before and after. The managers are shared, so a test puts the values
// it depends on in place before it dispatches. Messages with a field left out are built with
// partialBody, mostly to show that nothing is stored.
class StatusEventsLundao : public gametest::HandlerCaseTest {};

Person* statusPlayer() { return PersonManager::getInstance()->getPerson(); }
// Called while a case table is being built, before its withGiven steps run, so the texts must
// already be loaded by then.
std::string statusText(int id) { return LangMgr::getInstance()->getText(id); }
LundaoStatusData* lundaoRecord() { return Singleton<LundaoManager>::getInstance()->getStatusData(); }
// Gives null for an id that is not in the table. The tests here ask for set 2, which the sample
// table holds.
TianyuanCollectData* collection(const char* id) { return TaskManager::getInstance()->findTianyuanCollect(id); }

// Three mails: unread without attachment, unread with one, read.
void threeMails(ModelSeed& seed) {
    ModelSeed::standard();
    Person* person = statusPlayer();
    // The list is emptied first so that the three mails below are the whole list.
    person->clearMailList();
    seed.mail("801", "a").mail("802", "b").mail("803", "c");
    // This mail must survive a successful read as unread, because its attachment has not been
    // taken.
    person->findMailById("802")->hasattachment = true;
    person->findMailById("803")->status = "1";
}

// Joins the statuses in id order, with 1 for a read mail. After a successful read the result is
// 101: 801 has just been marked, 802 is held back by its attachment, and 803 was read before. The
// three mails must exist, since the look-up result is used unchecked.
std::string mailStatuses() {
    std::string out;
    for (const char* id : {"801", "802", "803"}) out += statusPlayer()->findMailById(id)->status;
    return out;
}

TEST_F(StatusEventsLundao, MailReadAndMonthCard) {
    ReadMail read;
    read.set_success(true);
    ReadMail failed;
    failed.set_success(false);
    // The -1 arguments leave the accumulated amount and the remaining days out of the status.
    // MonthVipStatus stores such absent values as "0", while the daily award stores them as empty
    // text.
    TakeDailyMonthVipAward daily;
    *daily.mutable_status() = monthVip(305, -1, -1);
    *daily.add_awards() = modeltest::award(7, 40013, 1);
    // With every value present the daily award keeps a tenth of both amounts, rounded down: 300
    // becomes "30" and 125 becomes "12", while the 7 days stay "7". It carries no award, yet the
    // award notice is still expected, with an empty array.
    TakeDailyMonthVipAward dailyWithAll;
    *dailyWithAll.mutable_status() = monthVip(300, 125, 7);
    // Builds a check for the three values that differ between cases; activation, the takeable
    // award and the 30 days are the same in all of them. The inner lambda looks up the card when
    // it is called, so it sees the model after the message and not while the table is being built.
    auto cardIs = [](const char* needed, const char* acc, const char* remaining) {
        return [needed, acc, remaining] {
            const YuekaData* c = statusPlayer()->yuekaData;
            return c->vipdollarneeded == needed && c->accdollar == acc && c->remainingdays == remaining &&
                   c->activated && c->cantakeaward && c->viplastdays == "30";
        };
    };
    // The same 305 is told apart by message name: MonthVipStatus keeps "305",
    // TakeDailyMonthVipAward keeps "30". The last case leaves out the status and expects the
    // seeded card to stay as it was.
    run({
        HandlerCase("one success marks every unread mail without attachment", "ReadMaikl", "status",
                    gametest::body(read))
            .withGiven(threeMails)
            .expectChanged({"mail[0]"})
            .expectModel([] { return mailStatuses() == "101"; })
            .expectLog("读取邮件成功"),
        HandlerCase("a failed read changes nothing", "ReadMaikl", "status", gametest::body(failed))
            .withGiven(threeMails)
            .expectChanged({})
            .expectLog("ReadMail 读取邮件失败！ false"),
        HandlerCase("month card as received, absent values 0", "MonthVipStatus", "status",
                    gametest::body(monthVip(305, -1, -1)))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectPosts({gametest::posted("UIMonthVipStatus")})
            .expectChanged({"yueka"})
            .expectModel(cardIs("305", "0", "0")),
        HandlerCase("daily award: 305 stored as 30, absent values empty", "TakeDailyMonthVipAward", "status",
                    gametest::body(daily))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectPosts({gametest::posted("UIMonthVipStatus"),
                          gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "1")})})
            .expectChanged({"yueka"})
            .expectModel(cardIs("30", "", "")),
        HandlerCase("daily award with every value", "TakeDailyMonthVipAward", "status", gametest::body(dailyWithAll))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectPosts({gametest::posted("UIMonthVipStatus"), gametest::postedArray("UIGetAwardRemind", {})})
            .expectChanged({"yueka"})
            .expectModel(cardIs("30", "12", "7")),
        HandlerCase("daily award without status keeps the card", "TakeDailyMonthVipAward", "status",
                    gametest::partialBody(TakeDailyMonthVipAward()))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectChanged({})
            .expectLog("not applied"),
    });
}

TEST_F(StatusEventsLundao, Lundao) {
    AttackLundao both;
    both.set_emptyposition(true);
    *both.mutable_status() = lundao(2);
    both.set_needrefresh(true);
    AttackLundao noStatus;
    noStatus.set_emptyposition(true);
    noStatus.set_needrefresh(true);
    AdmireLundao admire;
    admire.set_ganwu(8);
    // Copied once the full message is complete, so the missing canadmire inside the nested status
    // is the one difference. That alone is enough to have the whole attack rejected, toasts and
    // seats included.
    AttackLundao incomplete = both;
    incomplete.mutable_status()->clear_canadmire();
    // The record is reset on top of the standard model, so seats filled by an earlier case cannot
    // satisfy a later check.
    auto fresh = [](ModelSeed&) {
        ModelSeed::standard();
        lundaoRecord()->reset();
    };
    // Looks at both seats through different fields, the first by its occupant's id 80 and the
    // second by its 11 minutes and its name, so swapped or repeated seats would fail. The record
    // is read when the check runs, after the dispatch.
    auto twoSeatsFilled = [] {
        LundaoFightStatusData* fight = lundaoRecord()->getFightStatus();
        LundaoPositionStatusData* first = fight->getPosition(0);
        LundaoPositionStatusData* second = fight->getPosition(1);
        return lundaoRecord()->getCanfight() && lundaoRecord()->getOtherPlayer()->getName() == "榜首" &&
               fight->getGanwutoday() == 12 && first->getHasPlayer() && first->getOther()->getActorid() == 80 &&
               second->getOccupiedminutes() == 11 && second->getOther()->getName() == "座1";
    };
    // For a complete attack the toasts are expected in the order 117, 90. Both rejected attacks
    // expect no model change and the "not applied" log line.
    run({
        HandlerCase("a status with two seats", "DataLundaoStatus", "status", gametest::body(lundao(2)))
            .withGiven(fresh)
            .expectPosts({gametest::posted("UIUpdateLundao")})
            .expectModel(twoSeatsFilled),
        HandlerCase("a status without fight status leaves it reset", "DataLundaoStatus", "status",
                    gametest::body(lundao(-1)))
            .withGiven([](ModelSeed&) {
                ModelSeed::standard();
                // An old value of 50 is planted so that the 0 checked below proves a reset and not
                // merely an untouched record.
                lundaoRecord()->getFightStatus()->setGanwutoday(50);
            })
            .expectPosts({gametest::posted("UIUpdateLundao")})
            .expectModel([] {
                // The fight part is cleared although the message has none, while the outer status
                // is still applied, as canadmire shows.
                return lundaoRecord()->getFightStatus()->getGanwutoday() == 0 &&
                       !lundaoRecord()->getFightStatus()->getPosition(0)->getHasPlayer() &&
                       lundaoRecord()->getCanadmire();
            }),
        HandlerCase("an attack: toast 117, the status, toast 90", "DataAttackLundao", "status", gametest::body(both))
            .withGiven(fresh)
            .expectToasts({statusText(117), statusText(90)})
            .expectPosts({gametest::posted("UIUpdateLundao")})
            .expectModel(twoSeatsFilled),
        HandlerCase("an attack without status applies nothing", "DataAttackLundao", "status",
                    gametest::partialBody(noStatus))
            .withGiven(fresh)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("an attack with an incomplete status applies nothing", "DataAttackLundao", "status",
                    gametest::partialBody(incomplete))
            .withGiven(fresh)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("homage: no more admiring, toast 215", "DataAdmireLundao", "status", gametest::body(admire))
            .withGiven([](ModelSeed&) {
                ModelSeed::standard();
                // Starts as true because homage turns it off; from false there would be no change
                // to detect.
                lundaoRecord()->setCanadmire(true);
            })
            .expectToasts({statusText(215)})
            .expectPosts({gametest::posted("UIUpdateAdmireLundao")})
            .expectChanged({"lundao.canadmire"}),
    });
}

// A later status with fewer seats resets the rest and keeps them in the list.
TEST_F(StatusEventsLundao, FewerSeatsLaterStayReset) {
    ModelSeed::standard();
    // Three seats are filled first, so that the later message with one seat has two to clear.
    gametest::dispatch("DataLundaoStatus", lundao(3));
    LundaoFightStatusData* fight = lundaoRecord()->getFightStatus();
    // The pointer is kept across the second dispatch. This works because the seat object stays in
    // the list and is reset in place; removing or replacing it would break the checks below.
    LundaoPositionStatusData* third = fight->getPosition(2);
    ASSERT_TRUE(third->getHasPlayer());
    // Taken after the first status, so the comparison shows that the list does not shrink to the
    // new number of seats.
    const unsigned seats = fight->getPositions()->count();
    gametest::dispatch("DataLundaoStatus", lundao(1));
    EXPECT_EQ(fight->getPositions()->count(), seats);
    EXPECT_TRUE(fight->getPosition(0)->getHasPlayer());
    EXPECT_FALSE(fight->getPosition(1)->getHasPlayer());
    EXPECT_FALSE(third->getHasPlayer());
    // The occupant goes back to id 0 along with the flag, so no old player is left behind an empty
    // seat.
    EXPECT_EQ(third->getOther()->getActorid(), 0);
    EXPECT_EQ(lundaoRecord(), Singleton<LundaoManager>::getInstance()->getStatusData());
}

// The rows are shown in their order after a status: those not yet taken first, the takeable
// ones ahead, then by companions owned.
TEST_F(StatusEventsLundao, ATianyuanStatusSortsTheRows) {
    ModelSeed::standard();
    TianYuanCollectStatus status;
    // Set 1 has its award taken and so goes last, although its 3 companions outnumber those of set
    // 3.
    TianYuanCollect taken = tianyuan(1, 3);
    taken.set_hastakenaward(true);
    TianYuanCollect waiting = tianyuan(2, 5);
    // Set 2 is not takeable and falls behind set 3 despite owning 5 companions against 1. It still
    // precedes sets 4 to 10, which are not takeable either and own none.
    waiting.set_cantakeaward(false);
    *status.add_collectinfo() = taken;
    *status.add_collectinfo() = waiting;
    *status.add_collectinfo() = tianyuan(3, 1);
    gametest::dispatch("DataTianYuanCollectStatus", status);
    std::vector<std::string> order;
    // Read after the dispatch, without a sort call in the test, so the order comes from handling
    // the message.
    engine::CCArray* rows = TaskManager::getInstance()->getTianyuanList();
    for (unsigned i = 0; i < rows->count(); ++i) order.push_back(static_cast<TianyuanCollectData*>(rows->objectAtIndex(i))->id);
    // The sample's other sets, not in the status, keep their table order after set 2.
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "4", "5", "6", "7", "8", "9", "10", "1"}));
}

TEST_F(StatusEventsLundao, TianyuanCollections) {
    // One run of the loop: how many companions the message lists, the eight stored slots joined by
    // commas, the stored count, and how often the overflow is logged. Three companions give three
    // ids followed by five zeros; eleven give the first eight ids, a count of 8 and one log line.
    struct Row {
        const char* label;
        int owned;
        const char* ids;
        int count;
        int logged;
    };
    const std::vector<Row> rows = {
        {"three companions", 3, "10001,10002,10003,0,0,0,0,0", 3, 0},
        {"eleven companions: the first eight kept", 11, "10001,10002,10003,10004,10005,10006,10007,10008", 8, 1},
        {"none", 0, "0,0,0,0,0,0,0,0", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ModelSeed::standard();
        // All eight slots start with a value no row expects, so a slot that was not overwritten
        // would show up, even in the row without companions.
        collection("2")->ownedNpcIds = {"9", "9", "9", "9", "9", "9", "9", "9"};
        TianYuanCollectStatus status;
        *status.add_collectinfo() = tianyuan(2, row.owned);
        *status.add_collectinfo() = tianyuan(999, 1);  // not in the table: skipped
        // The recorder and the log capture are created inside the loop, after seeding, so their
        // counts cover one dispatch.
        gametest::PostRecorder posts;
        enginetest::LogCapture log;
        gametest::dispatch("DataTianYuanCollectStatus", status);
        std::string ids;
        for (const std::string& id : collection("2")->ownedNpcIds) ids += (ids.empty() ? "" : ",") + id;
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(collection("2")->ownedNpcCount, row.count);
        EXPECT_TRUE(collection("2")->canTakeAward);
        EXPECT_EQ(log.count("owned companions, 8 kept"), static_cast<size_t>(row.logged));
        // Set 999 costs one log line and nothing more: set 2 from the same message is still
        // stored, and the list post still goes out once.
        EXPECT_EQ(log.count("该id的天缘配置表里不存在"), 1u);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetTianYuanList"}));
    }
    // Taking the award announces it first; without a status no row changes.
    ModelSeed::standard();
    TakeTianYuanCollectAward taken;
    *taken.add_awards() = modeltest::award(7, 40013, 1);
    TianYuanCollect done = tianyuan(2, 2);
    // This flag is what the handler has to carry over to the row; the award added above feeds the
    // first of the two posts.
    done.set_hastakenaward(true);
    *taken.mutable_status()->add_collectinfo() = done;
    gametest::PostRecorder posts;
    gametest::dispatch("DataTakeTianYuanCollectAward", taken);
    EXPECT_TRUE(collection("2")->hasTakenAward);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetAwardRemind", "UIGetTianYuanList"}));
    // Put back by hand so that the message without a status has a visible effect to fail on: if it
    // touched the row, the flag could become true again.
    collection("2")->hasTakenAward = false;
    taken.clear_status();
    gametest::dispatchBytes("DataTakeTianYuanCollectAward", gametest::partialBody(taken));
    EXPECT_FALSE(collection("2")->hasTakenAward);
}

// Four goods, then two (the list shrinks to them), then none (the list stays).
TEST_F(StatusEventsLundao, TopUpGoods) {
    PersonManager* persons = PersonManager::getInstance();
    // This test does not seed the standard model, so it empties the list itself and does the same
    // at the end, leaving no goods to later tests.
    persons->truncateRechargeList(0);
    gametest::PostRecorder posts;
    // Writes the goods as id/index/dollar, each followed by a space, so the second good of the
    // first message reads "a1/1/120 ". The list is fetched anew for every call, and the text shows
    // length, order and content in one comparison.
    auto ids = [persons] {
        std::string out;
        engine::CCArray* list = persons->getRechargeList();
        for (unsigned i = 0; i < list->count(); ++i) {
            const auto* good = static_cast<RechargeData*>(list->objectAtIndex(i));
            out += good->id + "/" + std::to_string(good->index) + "/" + std::to_string(good->dollar) + " ";
        }
        return out;
    };
    gametest::dispatch("DataTopUpGoodList", goods(4, "a"));
    EXPECT_EQ(ids(), "a0/0/60 a1/1/120 a2/2/180 a3/3/240 ");
    // The new prefix shows that the two remaining entries were rewritten, not just cut from the
    // first four.
    gametest::dispatch("DataTopUpGoodList", goods(2, "b"));
    EXPECT_EQ(ids(), "b0/0/60 b1/1/120 ");
    // An empty message leaves the two goods in place but still counts as an update: it accounts
    // for the third post expected below.
    gametest::dispatch("DataTopUpGoodList", goods(0, "c"));
    EXPECT_EQ(ids(), "b0/0/60 b1/1/120 ");
    // A good missing a field rejects the whole list.
    TopUpGoodList broken = goods(3, "d");
    // The flaw sits in the last good, behind two complete ones. Since the list keeps its b
    // entries, the message is rejected before any of its goods is stored.
    broken.mutable_goods(2)->clear_vipexp();
    gametest::dispatchBytes("DataTopUpGoodList", gametest::partialBody(broken));
    EXPECT_EQ(ids(), "b0/0/60 b1/1/120 ");
    // Three posts for four dispatches: 4, 2 and 0 goods each send one, and the rejected list sends
    // none.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdateRechargeData", "UIUpdateRechargeData",
                                                       "UIUpdateRechargeData"}));
    persons->truncateRechargeList(0);
}

TEST_F(StatusEventsLundao, EventsAlchemyAndTheRedDotWord) {
    HasUnOpitionStatus flags;
    flags.set_hasunopitionstatus(21);
    AlchemistStatus alchemy;
    alchemy.set_level(4);
    alchemy.set_exp(70);
    MakeAlchemist made;
    made.set_id(3);
    *made.mutable_status() = alchemy;
    *made.add_award() = modeltest::award(7, 40013, 1);
    // Keeps the id and the award, so the case shows that a missing status also holds back the
    // award notice and the pill post.
    MakeAlchemist madeWithoutStatus = made;
    madeWithoutStatus.clear_status();
    AlchemistStatus levelOnly;
    // Level 9 without an exp must not be stored by half; the case expects alchemy to stay at its
    // starting values.
    levelOnly.set_level(9);
    GetDailyTopUpAward daily;
    *daily.add_awardlist() = modeltest::award(7, 40013, 3);
    ReturnGiftTaken gift;
    *gift.add_list() = modeltest::award(7, 40016, 1);
    // Returns a check that asks the manager when it runs, so it compares the level and exp left by
    // the dispatch.
    auto alchemyAt = [](int level, int exp) {
        return [level, exp] {
            AlchemyManager* a = Singleton<AlchemyManager>::getInstance();
            return a->getAlchemyLevel() == level && a->getAlchemyExp() == exp;
        };
    };
    // Sets known values that differ from those in the messages: level 1 and exp 0 against 4 and
    // 70, flags 0 against 21. Without this, values left by an earlier case could hide a change or
    // pass for one.
    auto standardWithAlchemy = [](ModelSeed&) {
        ModelSeed::standard();
        Singleton<AlchemyManager>::getInstance()->setAlchemyLevel(1);
        Singleton<AlchemyManager>::getInstance()->setAlchemyExp(0);
        Singleton<RemindManager>::getInstance()->setFlags(0);
    };
    // Awards arrive as numbers and are posted as text, so item 40013 with count 3 is expected as
    // "40013" and "3". The return gift uses its own notice in place of UIGetAwardRemind. Two rows
    // at the end send an empty body, because those messages are handled without reading a field.
    // The finished quest leaves the compared model unchanged, and its effect is seen through
    // takePendingFlag instead.
    run({
        HandlerCase("the red-dot word", "DataHasUnopitionStatus", "status", gametest::body(flags))
            .withGiven(standardWithAlchemy)
            .expectPosts({gametest::posted("UPDATEPANELPOINT")})
            .expectChanged({"remind.flags"})
            .expectModel([] { return Singleton<RemindManager>::getInstance()->getFlags() == 21; }),
        HandlerCase("an empty red-dot word keeps the flags", "DataHasUnopitionStatus", "status",
                    gametest::partialBody(HasUnOpitionStatus()))
            .withGiven(standardWithAlchemy)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("alchemy status", "DataGetAlchimestStatus", "status", gametest::body(alchemy))
            .withGiven(standardWithAlchemy)
            .expectPosts({gametest::posted("UIUpdateAlchemy")})
            .expectChanged({"alchemy"})
            .expectModel(alchemyAt(4, 70)),
        HandlerCase("alchemy with the level only stores nothing", "DataGetAlchimestStatus", "status",
                    gametest::partialBody(levelOnly))
            .withGiven(standardWithAlchemy)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("a made pill: awards, then the post", "DataMakeAlchimest", "status", gametest::body(made))
            .withGiven(standardWithAlchemy)
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "1")}),
                          gametest::posted("UIUpdateMakeAlchemist")})
            .expectChanged({"alchemy"})
            .expectModel(alchemyAt(4, 70)),
        HandlerCase("a made pill without status stores nothing", "DataMakeAlchimest", "status",
                    gametest::partialBody(madeWithoutStatus))
            .withGiven(standardWithAlchemy)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("daily top-up award", "DataGetDailyTopUpAward", "status", gametest::body(daily))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "3")}),
                          gametest::postedText("UIGetAwardDayFirst", "1")})
            .expectChanged({}),
        HandlerCase("return gift: its own notice", "ReturnGiftTaken", "status", gametest::body(gift))
            .expectPosts({gametest::postedArray("UIReturnGiftTaken", {gametest::award(7, "40016", "1")})})
            .expectChanged({}),
        HandlerCase("name changed: toast 273 and two posts", "DataChangeName", "status", gametest::body(ChangeName()))
            .expectToasts({statusText(273)})
            .expectPosts({gametest::posted("UIUpdatePersonData"), gametest::posted("UIUpdateChangeName")})
            .expectChanged({}),
        HandlerCase("the level run's new day", "LiudaoNextDay", "status", "")
            .expectPosts({gametest::posted("UILiudaoNewDay")})
            .expectChanged({}),
        HandlerCase("a finished quest raises the one-shot flag", "DataTaskFinished", "status", "")
            .expectChanged({})
            .expectModel([] { return GameInfo::getInstance()->takePendingFlag(); }),
        HandlerCase("a finished guide step does nothing", "DataFinishGuide", "status",
                    gametest::partialBody(FinishGuide()))
            .expectChanged({}),
    });
}

}  // namespace
