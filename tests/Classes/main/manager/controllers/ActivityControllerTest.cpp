// The activity controller: achievements, top-up and spending tiers, the VIP salary and shop,
// fate, gems, treasure rules, the spending ranking and the treasure bowl, each row dispatched
// through the real dispatcher onto a fresh player built on the sample tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"

namespace {

namespace pb = Q7::Protocol;
using Post = gametest::PostRecorder::Post;

// The names handed to the recorder below. The tests compare names() with exact sequences, so the
// order and the number of repeats matter as well as the names themselves.
const std::vector<std::string> kActivityPosts = {
    "UIGetAwardRemind",   "UICollectionAchievementStatus", "UITopUpAwardList", "UIGetVipSalaryStatus",
    "UIGetCollectTodayVipSalary", "UILevelAchievementStatus", "UITopUpOnceAwardList", "UIVIPShopItems",
    "UIDollarChange",     "UIGetCurrentFateInfo", "UITakeFate", "UIGet_GemSaleList",
    "UIGet_GetTreasureAwardsList", "UIGet_GetTopConsumptionList", "UICostAwardList", "UIUpdateTreasureBowl"};

// The shared fixture of this program's award and shop tests. ActivityAwards and ActivityShops are
// aliases of this one class, so both groups get the same helpers and recorder while gtest reports
// them as separate suites. A member added here is visible in both.
class ActivityControllerTest : public gametest::ModelControllerFixture {
protected:
    // Asks the manager on every call instead of keeping a pointer, so a check after a dispatch
    // reads the player that is current at that moment.
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    std::vector<std::string> names() const { return recorder.names(); }

    // A tier entry of `n` entities (type 7, ids 40001.., counts 1..).
    static void tier(pb::TopUpAward* entry, int n) {
        // Each turn adds one element to all three parallel lists, so they stay equal in length.
        // With n = 2 the entry holds 40001 with count 1 and 40002 with count 2, which the records
        // show as "7:40001:1" and "7:40002:2". A test that wants unequal lists has to add the
        // extra element itself afterwards.
        for (int j = 0; j < n; ++j) {
            entry->add_entitytypelist(pb::ENTITY_TYPE_ITEM);
            entry->add_entityidlist(40001 + j);
            entry->add_entitycount(1 + j);
        }
    }
    template <class T>
    static T* at(engine::CCArray* list, unsigned i) {
        // Yields null for a null list, for an index past the end and for an element of another
        // record type. The tests can therefore turn a wrong list into an ordinary failed assertion
        // by checking for null before they read fields.
        return list != nullptr && i < list->count() ? dynamic_cast<T*>(list->objectAtIndex(i)) : nullptr;
    }

    // gtest builds a new fixture object for each test, so the recorder starts empty there. Inside
    // one test the posts add up over several dispatches unless the test clears it.
    gametest::PostRecorder recorder{kActivityPosts};
};

using ActivityAwards = ActivityControllerTest;
using ActivityShops = ActivityControllerTest;

TEST_F(ActivityAwards, ObserverTableInRegistrationOrder) {
    // Vectors are compared element by element, so a new, missing or moved observer fails this test
    // even if the handlers themselves still work.
    EXPECT_EQ(gametest::observedNames<ActivityController>(),
              (std::vector<std::string>{
                  "CollectionAchievementStatus", "TakeCollectionAchievement", "TopUpAwardList", "TakeTopUpAward",
                  "VipSalaryStatus", "CollectTodayVipSalary", "LevelAchievementStatus", "TakeLevelAchievementAward",
                  "DataGetAllOnceTopUpAwards", "DataTakeOnceTopUpAwards", "DataGetVIPShopItems", "DataBuyVIPShopItem",
                  "DataGetCurrentFateInfo", "DataTakeFate", "DataGemSaleList", "DataBuyGemShopItem",
                  "DataGetTreasureAwardsList", "DataTakeTreasureAwards", "DataGetTopConsumptionList",
                  "GetConsumptionAwardList", "TakeConsumptionAward", "DataJubaopenStatus", "DataLevelUpJubaopen"}));
}

TEST_F(ActivityAwards, TopUpTiersAreRebuiltWithTheirThreeAwardSlots) {
    pb::TopUpAwardList list;
    list.set_remainingseconds(600);
    list.set_toppedup(120);
    // The loop value is both the number of awards and the base of the other figures. The first
    // tier gets 200 dollars, a taken flag of true and two awards; the second gets 400 dollars,
    // false and four awards. No figure is shared, so mixed-up tiers would show.
    for (int entities : {2, 4}) {
        list.add_dollar(100 * entities);
        list.add_taken(entities == 2);
        tier(list.add_awardlist(), entities);
    }
    enginetest::LogCapture log;
    gametest::dispatch("TopUpAwardList", list);
    EXPECT_EQ(person()->topUpAwardRemainingSeconds, 600);
    EXPECT_EQ(person()->toppedup, "120");
    ASSERT_EQ(person()->topUpAwardList->count(), 2u);
    // The pointers to both tier records are kept on purpose. The later take message is expected to
    // update these same objects in place, and the checks after it read through them.
    auto* two = at<TopUpAwardData>(person()->topUpAwardList, 0);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->taken);
    EXPECT_EQ(two->requirement, "200");
    // The progress is the toppedup figure of the whole message, 120, while the requirement above
    // is the tier's own dollar amount, 200.
    EXPECT_EQ(two->progress, "120");
    EXPECT_EQ(two->index, 0);
    // A used slot reads type:id:count. With two awards for three slots the last one holds the text
    // "0" and not an empty string.
    EXPECT_EQ(two->awardArr, (TierAwardTexts{"7:40001:1", "7:40002:2", "0"}));
    // Four entities: three slots, the fourth dropped with one line.
    auto* four = at<TopUpAwardData>(person()->topUpAwardList, 1);
    EXPECT_EQ(four->awardArr, (TierAwardTexts{"7:40001:1", "7:40002:2", "7:40003:3"}));
    EXPECT_EQ(log.count("were cut"), 1u);

    // A take marks the tiers it covers; a longer list is cut.
    pb::TakeTopUpAward take;
    // Flags are matched to tiers by position. The first two are the reverse of what the list
    // message set, so both records must change, and the third has no tier to go to.
    for (bool taken : {false, true, true}) take.add_taken(taken);
    gametest::dispatch("TakeTopUpAward", take);
    EXPECT_FALSE(two->taken);
    EXPECT_TRUE(four->taken);

    // An empty list empties the tiers and still shows.
    pb::TopUpAwardList empty;
    empty.set_remainingseconds(0);
    empty.set_toppedup(0);
    gametest::dispatch("TopUpAwardList", empty);
    EXPECT_EQ(person()->topUpAwardList->count(), 0u);
    // Traced over the three dispatches: the first list posts once, the take posts the award notice
    // and then the list, and the empty list posts once more.
    EXPECT_EQ(names(), (std::vector<std::string>{"UITopUpAwardList", "UIGetAwardRemind", "UITopUpAwardList",
                                                 "UITopUpAwardList"}));
}

TEST_F(ActivityAwards, ParallelListsOfUnequalLengthAreWalkedToTheShortest) {
    // The message has two amounts, two award entries and one taken flag. The shortest list has one
    // element, so one tier is built from the first of each.
    pb::ConsumptionAwardList list;
    list.set_remainingseconds(60);
    list.set_consumeddollar(300);
    list.add_dollar(100);
    list.add_dollar(200);
    list.add_taken(true);  // one taken flag for two tiers
    tier(list.add_awardlist(), 1);
    // This entry is second, so the single taken flag already leaves it out. It is uneven inside as
    // well, with two types, two ids and three counts, yet the whole message is expected to log one
    // line.
    pb::TopUpAward* ragged = list.add_awardlist();
    tier(ragged, 2);
    ragged->add_entitycount(9);  // a count without its type and id
    enginetest::LogCapture log;
    gametest::dispatch("GetConsumptionAwardList", list);
    EXPECT_EQ(person()->consumptionAwardDollar, "300");
    ASSERT_EQ(person()->consumptionAwardList->count(), 1u);
    EXPECT_EQ(at<TopUpAwardData>(person()->consumptionAwardList, 0)->progress, "300");
    EXPECT_EQ(log.count("were cut"), 1u);
    EXPECT_EQ(names(), std::vector<std::string>{"UICostAwardList"});
}

TEST_F(ActivityAwards, CollectionsUpdateTheirRowsByIdAndSkipMissingOnes) {
    pb::TakeCollectionAchievement take;
    gametest::award(take.mutable_awards(), 7, 40001, 1);
    pb::CollectionAchievementStatus* status = take.mutable_status();
    status->set_remainingseconds(99);
    // Row 0 gets progress 5 and taken, row 1 gets progress 6 and not taken. The status travels
    // inside the take message, so this covers the take handler and the status update together.
    for (int i = 0; i < 2; ++i) {
        status->add_progress(5 + i);
        status->add_requirement(10);
        status->add_taken(i == 0);
    }
    gametest::dispatch("TakeCollectionAchievement", take);
    // The award notice is expected before the refreshed status, and the comparison fixes that
    // order.
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UICollectionAchievementStatus"}));
    // The table's ids are texts counted from one, so position 0 of the message's lists belongs to
    // the row with id "1".
    CollectHeroAward* first = person()->findCollectionStatus("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->progress, "5");
    EXPECT_EQ(first->requirement, "10");
    EXPECT_TRUE(first->taken);
    EXPECT_EQ(person()->collectionRemainingSeconds, 99);

    // An index past the table's rows changes nothing and logs once.
    const unsigned rows = PersonManager::getInstance()->getCollectionAwards()->count();
    pb::CollectionAchievementStatus far;
    far.set_remainingseconds(1);
    // The bound is inclusive, so the lists are one longer than the table: with 10 rows they would
    // hold 11 elements. The row count is read from the loaded table, which keeps the test valid
    // when the sample data grows.
    for (unsigned i = 0; i <= rows; ++i) {
        far.add_progress(1);
        far.add_requirement(1);
        far.add_taken(false);
    }
    enginetest::LogCapture log;
    gametest::dispatch("CollectionAchievementStatus", far);
    EXPECT_EQ(log.count("were cut"), 1u);
}

TEST_F(ActivityAwards, ALevelAwardWithVipExperienceIsAToastInsteadOfThePopUp) {
    struct Row {
        int vipexp;  // 0: absent
        bool popUp;
    };
    // The value 1 stands next to 5 to show that the smallest positive experience already switches
    // to the toast.
    for (const Row& row : {Row{5, false}, Row{1, false}, Row{0, true}}) {
        SCOPED_TRACE(row.vipexp);
        // All rows run within one test and share the recorder and the boxes. Without clearing
        // both, a row would also see the posts and toasts of the rows before it.
        recorder.clear();
        boxes.clear();
        pb::TakeLevelAchievementAward take;
        gametest::award(take.mutable_awards(), 7, 40001, 1);
        take.mutable_status()->add_taken(true);
        // For 0 the field is left unset, so the last row covers a message that does not carry the
        // experience at all.
        if (row.vipexp != 0) take.set_vipexp(row.vipexp);
        gametest::dispatch("TakeLevelAchievementAward", take);
        auto* first = at<VipAwardV>(PersonManager::getInstance()->getRewardLevelList(), 0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->taken);
        if (row.popUp) {
            EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UILevelAchievementStatus"}));
            EXPECT_TRUE(boxes.toasts().empty());
        } else {
            // The award notice is absent here although the message does carry an award; the single
            // toast takes its place, and the status post still follows.
            EXPECT_EQ(names(), std::vector<std::string>{"UILevelAchievementStatus"});
            EXPECT_EQ(boxes.toasts().size(), 1u);
        }
    }
}

TEST_F(ActivityAwards, TheVipSalaryIsMarkedEvenWithoutAwards) {
    // The message is sent empty. The mark must still be set, and the award notice is posted with
    // an empty array.
    gametest::dispatch("CollectTodayVipSalary", pb::CollectTodayVipSalary());
    EXPECT_TRUE(person()->todaytaken);
    pb::VipSalaryStatus status;
    // Sends the opposite of the mark set just before, so the check proves that a status message
    // overwrites it in both directions.
    status.set_todaytaken(false);
    gametest::dispatch("VipSalaryStatus", status);
    EXPECT_FALSE(person()->todaytaken);
    EXPECT_EQ(recorder.posts(), (std::vector<Post>{{"UIGetAwardRemind", "CCArray", "0"},
                                                   {"UIGetCollectTodayVipSalary", "none", ""},
                                                   {"UIGetVipSalaryStatus", "none", ""}}));
}

// Runs a check when a notification is posted.
class OnPost : public engine::CCObject {
public:
    // The object registers itself as the observer while it is being built, so it reacts from its
    // declaration on. The name is also copied into m_name, because the destructor needs it again
    // to unregister.
    OnPost(const char* name, std::function<void()> check) : m_name(name), m_check(std::move(check)) {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(OnPost::run),
                                                                           name, nullptr);
    }
    // A probe is a local variable of its test. If it stayed registered after its scope ends, a
    // later post of the same name would call run on a destroyed object.
    ~OnPost() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, m_name.c_str()); }
    void run(engine::CCObject*) { m_check(); }

private:
    std::string m_name;
    // The callable may capture locals by reference, so declare those before the probe; they then
    // outlive it.
    std::function<void()> m_check;
};

TEST_F(ActivityShops, TheOneTimeTopUpTakeShowsItsAwardsAfterTheRebuild) {
    // The award pop-up already finds the rebuilt tiers.
    int tiersAtAwards = -1;
    // The lambda runs during the dispatch, at the moment the award notice is posted, and stores
    // the tier count seen then. The start value -1 tells a notice that never came apart from one
    // that found an empty list.
    OnPost probe("UIGetAwardRemind", [&] { tiersAtAwards = static_cast<int>(person()->onceTopUpAwardList->count()); });
    // With the list emptied first, a count of 1 at the award notice can only come from the tier in
    // this message.
    person()->onceTopUpAwardList->removeAllObjects();
    pb::TakeOnceTopUpAwards take;
    gametest::award(take.mutable_awards(), 7, 40001, 1);
    pb::GetAllOnceTopUpAwards* status = take.mutable_status();
    status->set_remainingseconds(30);
    pb::OnceTopUpAwards* entry = status->add_awards();
    entry->set_dollar(60);
    entry->set_takecount(1);
    entry->set_totaltopupcount(2);
    entry->set_maxcount(3);
    // Four awards are offered for three slots, so the fourth, 40004, must be missing from awardArr
    // below.
    for (int k = 0; k < 4; ++k) gametest::award(entry->mutable_awards(), 7, 40001 + k, 1);
    gametest::dispatch("DataTakeOnceTopUpAwards", take);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UITopUpOnceAwardList"}));
    EXPECT_EQ(tiersAtAwards, 1);
    auto* once = at<TopUpOnceAwardData>(person()->onceTopUpAwardList, 0);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->dollar, 60);
    EXPECT_EQ(once->takeCount, 1);
    EXPECT_EQ(once->totalTopUpCount, 2);
    EXPECT_EQ(once->maxCount, 3);
    EXPECT_EQ(once->index, 0);
    EXPECT_EQ(once->awardArr, (TierAwardTexts{"7:40001:1", "7:40002:1", "7:40003:1"}));
    EXPECT_EQ(person()->onceTopUpRemainingSeconds, 30);
}

TEST_F(ActivityShops, ShopsAndRulesKeepTheirSlotsAndFlags) {
    pb::BuyVIPShopItem buy;
    gametest::award(buy.mutable_items(), 7, 40001, 1);
    pb::VIPShopItem* gift = buy.mutable_status()->add_itemlist();
    gift->set_viplv(3);
    // The two flags have opposite values, so a handler that mixed them up would fail the checks
    // below.
    gift->set_isbought(false);
    gift->set_canbuy(true);
    gift->set_cost(88);
    gametest::setAward(gift->mutable_awardpreview(), 7, 40002, 2);
    gametest::dispatch("DataBuyVIPShopItem", buy);
    auto* item = at<VIPShopItemData>(ActivityManager::getInstance()->getVIPShopItemList(), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->vipLevel, 3);
    EXPECT_FALSE(item->isBought);
    EXPECT_TRUE(item->canBuy);
    EXPECT_EQ(item->cost, 88);
    EXPECT_EQ(item->itemStr, "7:40002:2");

    pb::GemSaleList gems;
    gems.set_gemcount(12);
    // Five billion does not fit into 32 bits, so a narrower type anywhere on the way to the player
    // would change the figure.
    gems.set_remainingseconds(5000000000LL);
    pb::GemItem* good = gems.add_shopitems();
    // This is 2 to the power of 32 plus 1. Cut to 32 bits it would become 1, so the text
    // "4294967297" below proves the full width is kept.
    good->set_id(4294967297LL);
    good->set_hasbought(true);
    good->set_price(30);
    gametest::setAward(good->mutable_award(), 7, 40001, 1);
    gametest::dispatch("DataGemSaleList", gems);
    EXPECT_EQ(person()->getgemcount(), 12);
    EXPECT_EQ(person()->gemSaleRemainingSeconds, 5000000000LL);
    auto* baoyu = at<BaoyuData>(person()->gemItemList, 0);
    ASSERT_NE(baoyu, nullptr);
    EXPECT_EQ(baoyu->typeID, "4294967297");
    EXPECT_EQ(baoyu->hasBought, "1");
    EXPECT_EQ(baoyu->awardStr, "7:40001:1");

    pb::GetTreasureAwardsList rules;
    rules.set_remainingseconds(7);
    pb::TreasureAwardInfo* rule = rules.add_rules();
    rule->set_index(1);
    rule->set_totaltakecount(5);
    rule->set_takencount(2);
    *rule->mutable_newitems() = good->award();
    // The rule has one cost for two slots, so costStrs must end with "0". Its new item is a copy
    // of the gem's award set up above.
    gametest::award(rule->mutable_costitems(), 7, 40003, 4);
    gametest::dispatch("DataGetTreasureAwardsList", rules);
    auto* xianbao = at<XianbaoData>(person()->treasureAwardList, 0);
    ASSERT_NE(xianbao, nullptr);
    EXPECT_EQ(xianbao->costStrs, (TreasureCostTexts{"7:40003:4", "0"}));
    EXPECT_EQ(xianbao->takenCount, "2");
    // The recorder is not cleared between the three dispatches, so this one sequence covers the
    // purchase, the gem sale and the rules.
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UIVIPShopItems", "UIDollarChange",
                                                 "UIGet_GemSaleList", "UIGet_GetTreasureAwardsList"}));
}

TEST_F(ActivityShops, RankAwardLabelsCountFromOneAndAreCutWhole) {
    // A name long enough to pass the 39-byte label, made of three-byte characters.
    rewrite("lang/zh.xml", "<t key=\"68\"><s>", "<t key=\"68\"><s>奖励奖励奖励奖励奖励奖励奖励奖励");
    // The tables must be loaded again after the rewrite, or the longer name would not be in use.
    // The inserted text is sixteen characters of three bytes, 48 bytes in all, which is well past
    // the 39 the label may hold.
    load();
    pb::TopConsumptionList list;
    list.set_remainingseconds(10);
    list.set_consumeddollar(77);
    pb::ConsumptionInfo* line = list.add_list();
    line->set_characterid(9);
    line->set_charactername("Big");
    line->set_characterlevel(40);
    line->set_order(1);
    line->set_consumeddollar(900);
    gametest::award(list.mutable_awardlist(), 7, 40001, 2);
    gametest::award(list.mutable_awardlist(), 2, 99999, 1);  // a soul of no companion: no display record
    gametest::dispatch("DataGetTopConsumptionList", list);
    EXPECT_EQ(person()->getconsumeddollar(), 77);
    auto* rank = at<ConsumptionData>(person()->topConsumptionList, 0);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->characterName, "Big");
    EXPECT_EQ(rank->consumedDollar, "900");
    ASSERT_EQ(person()->topConsumptionAwardList->count(), 2u);
    auto* first = at<xiaohaoawardData>(person()->topConsumptionAwardList, 0);
    auto* second = at<xiaohaoawardData>(person()->topConsumptionAwardList, 1);
    // The expected label is built from the same language text the game uses, with its %d replaced
    // by 1. The award at position 0 therefore has to carry rank 1.
    std::string rankOne = text(430);
    rankOne.replace(rankOne.find("%d"), 2, "1");
    EXPECT_EQ(first->rankText, rankOne);
    EXPECT_LE(first->awardText.size(), 39u);
    // As the characters take three bytes each, a cut inside one would leave a remainder: 38 bytes
    // would give 2, while 39 bytes are thirteen whole characters.
    EXPECT_EQ(first->awardText.size() % 3, 0u);  // whole characters only
    EXPECT_EQ(first->awardStr, "7:40001:2");
    // Without a display record the label stays empty, but the award is still listed and keeps its
    // own text.
    EXPECT_EQ(second->awardText, "");
    EXPECT_EQ(second->awardStr, "2:99999:1");
}

TEST_F(ActivityShops, TheTreasureBowlAndTheFate) {
    pb::JubaopenStatus status;
    status.set_level(2);
    status.set_coin(300);
    status.set_remainingseconds(40);
    status.set_maxlevel(9);
    gametest::dispatch("DataJubaopenStatus", status);
    ActivityManager* activities = ActivityManager::getInstance();
    EXPECT_EQ(activities->getTreasureBowlLevel(), 2);
    EXPECT_EQ(activities->getTreasureBowlCoin(), 300);
    EXPECT_EQ(activities->getTreasureBowlRemainingSeconds(), 40);
    EXPECT_EQ(activities->getTreasureBowlMaxLevel(), 9);
    pb::LevelUpJubaopen up;
    *up.mutable_status() = status;
    // The level-up reuses the status sent before and changes just the level, from 2 to 3, so the
    // level check below shows that the nested status was applied.
    up.mutable_status()->set_level(3);
    gametest::award(up.mutable_awards(), 101, 0, 0)->set_dollar(55);
    gametest::dispatch("DataLevelUpJubaopen", up);
    EXPECT_EQ(activities->getTreasureBowlLevel(), 3);
    EXPECT_EQ(activities->getTreasureBowlAwardDollar(), 55);
    // Without an award nothing was won.
    up.clear_awards();
    // The previous dispatch left 55 as the winnings. Sending the same message without awards must
    // bring the figure back to 0 instead of keeping the old one.
    gametest::dispatch("DataLevelUpJubaopen", up);
    EXPECT_EQ(activities->getTreasureBowlAwardDollar(), 0);
    // The posted text tells the two messages apart: "0" for a plain status and "1" for a level-up,
    // including the one that won nothing.
    EXPECT_EQ(recorder.posts(), (std::vector<Post>{{"UIUpdateTreasureBowl", "CCString", "0"},
                                                   {"UIUpdateTreasureBowl", "CCString", "1"},
                                                   {"UIUpdateTreasureBowl", "CCString", "1"}}));

    pb::GetCurrentFateInfo fate;
    fate.set_fateid(4294967297LL);
    fate.set_feefateused(true);
    gametest::dispatch("DataGetCurrentFateInfo", fate);
    EXPECT_EQ(activities->getFateId(), "4294967297");
    EXPECT_TRUE(activities->isFeeFateUsed());
    // A draw moves the fate on in the same way.
    pb::TakeFate taken;
    taken.set_fateid(5);
    taken.set_feefateused(false);
    gametest::dispatch("DataTakeFate", taken);
    EXPECT_EQ(activities->getFateId(), "5");
    EXPECT_FALSE(activities->isFeeFateUsed());
    // An incomplete bowl status changes nothing.
    pb::JubaopenStatus broken;
    broken.set_level(8);
    // Just the level is set, so the bytes are written with the partial serializer, which does not
    // insist on required fields. The level must stay at 3 and not become 8.
    gametest::dispatchBytes("DataJubaopenStatus", broken.SerializePartialAsString());
    EXPECT_EQ(activities->getTreasureBowlLevel(), 3);
}

TEST_F(ActivityAwards, HandlersThatNeedThePlayerRefuseWithoutOne) {
    dropPerson();
    pb::VipSalaryStatus status;
    status.set_todaytaken(true);
    gametest::dispatch("VipSalaryStatus", status);
    pb::TopUpAwardList list;
    list.set_remainingseconds(1);
    list.set_toppedup(1);
    gametest::dispatch("TopUpAwardList", list);
    // The empty list of posts is the whole check. The player's fields cannot be read here, since
    // there is no player left to ask.
    EXPECT_TRUE(names().empty());
}

}  // namespace
