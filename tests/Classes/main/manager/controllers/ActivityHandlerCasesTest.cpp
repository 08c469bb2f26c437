// The activity controller's handlers as HandlerCase rows, one test per topic: each row from the
// standard player and fresh event holders, through the real dispatcher.  A message whose lists
// had to be cut logs one line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/Classes/main/manager/controllers/HolderCases.h"

namespace {

namespace pb = Q7::Protocol;
using gametest::HandlerCase;
using holdercases::given;
using holdercases::with;

// Adds nothing to its base; it gives these tests a suite name of their own.
class ActivityHandlerCases : public holdercases::HolderCaseTest {};

// The log text expected by the cases that cut something. It has to follow the wording of the
// controller's message.
const char* const kCut = "lists of unequal length or past their slots were cut";

// The cases call this from inside their lambdas, so the player is looked up when the check runs
// and not when the table of cases is built.
Person* player() { return PersonManager::getInstance()->getPerson(); }

template <class T>
T* entry(engine::CCArray* list, unsigned i) {
    // A null list, an index past the end and a record of another type all give null.
    return list != nullptr && i < list->count() ? dynamic_cast<T*>(list->objectAtIndex(i)) : nullptr;
}

// A tier of `entities` item awards 40001, 40002, ...
void tier(pb::TopUpAwardList* list, int dollar, int entities) {
    // One call adds one element to the amounts, the taken flags and the award entries, which keeps
    // these parallel lists equal in length. The awards count up from 1, so the third reads
    // "7:40003:3".
    list->add_dollar(dollar);
    list->add_taken(false);
    pb::TopUpAward* award = list->add_awardlist();
    for (int i = 0; i < entities; ++i) {
        award->add_entityidlist(40001 + i);
        award->add_entitycount(i + 1);
        award->add_entitytypelist(pb::ENTITY_TYPE_ITEM);
    }
}

pb::TopUpAwardList tiers(std::vector<int> entities) {
    pb::TopUpAwardList list;
    list.set_remainingseconds(600);
    list.set_toppedup(150);
    int dollar = 100;
    // The amount is doubled before it is used, so the first tier asks for 200, the second for 400.
    // The vector gives the number of awards per tier: {2, 3} means two awards at 200 and three at
    // 400.
    for (int count : entities) tier(&list, dollar *= 2, count);
    return list;
}

// The player's own figures that a tier list changes besides the tiers. The cases add their event
// entries to these through with().
const std::vector<std::string> kTopUpFigures = {"person.topUpAwardRemainingSeconds", "person.toppedup"};

TEST_F(ActivityHandlerCases, TopUp) {
    pb::TopUpAwardList uneven = tiers({2, 3});
    // A third amount without a flag or an award entry. The shortest list has two elements, so two
    // tiers are still built and the 9000 is dropped.
    uneven.add_dollar(9000);
    pb::TakeTopUpAward take;
    // Three flags for the two tiers seeded in the case below. The first marks tier 0, the second
    // leaves tier 1 unmarked, and the third has no tier.
    for (bool taken : {true, false, true}) take.add_taken(taken);
    runEach({
        HandlerCase("tiers of two and three awards fill their slots in order", "TopUpAwardList", "topup",
                    gametest::body(tiers({2, 3})))
            .expectPosts({gametest::posted("UITopUpAwardList")})
            .expectChanged(with(kTopUpFigures, {"event.topup[0]", "event.topup[1]"}))
            .expectModel([] {
                // The first tier has two awards and shows "0" in its last slot, the second fills
                // all three. Its requirement of 400 is its own, while the progress of 150 is the
                // message's toppedup figure.
                auto* first = entry<TopUpAwardData>(player()->topUpAwardList, 0);
                auto* second = entry<TopUpAwardData>(player()->topUpAwardList, 1);
                return first->awardArr == TierAwardTexts{"7:40001:1", "7:40002:2", "0"} &&
                       second->awardArr[2] == "7:40003:3" && second->requirement == "400" &&
                       second->progress == "150";
            }),
        HandlerCase("five awards keep three slots, logged", "TopUpAwardList", "topup", gametest::body(tiers({5})))
            .expectPosts({gametest::posted("UITopUpAwardList")})
            .expectChanged(with(kTopUpFigures, {"event.topup[0]"}))
            .expectLog(kCut)
            .expectModel([] {
                // Awards 40004 and 40005 find no slot; the first three keep their order.
                return entry<TopUpAwardData>(player()->topUpAwardList, 0)->awardArr ==
                       TierAwardTexts{"7:40001:1", "7:40002:2", "7:40003:3"};
            }),
        HandlerCase("an amount without its tier is left out, logged", "TopUpAwardList", "topup",
                    gametest::body(uneven))
            .expectPosts({gametest::posted("UITopUpAwardList")})
            .expectChanged(with(kTopUpFigures, {"event.topup[0]", "event.topup[1]"}))
            .expectLog(kCut),
        HandlerCase("a take list longer than the tiers marks the tiers only, logged", "TakeTopUpAward", "topup",
                    gametest::body(take))
            .withGiven(given([](controllerprobe::ModelSeed& seed) {
                // A take does not create tiers, it marks existing ones, so the case puts two into
                // the player's list before the dispatch.
                for (int i = 0; i < 2; ++i) {
                    auto* tier = new TopUpAwardData();
                    tier->index = i;
                    seed.person()->topUpAwardList->addObject(tier);
                    // The array holds its own reference after addObject. Giving up the one from
                    // new leaves the array as the owner, so the tier is freed together with the
                    // list.
                    tier->release();
                }
            }))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("UITopUpAwardList")})
            .expectChanged({"event.topup[0]"})
            .expectLog(kCut),
    });
}

pb::TakeLevelAchievementAward levelAward(int vipexp) {
    pb::TakeLevelAchievementAward message;
    message.mutable_status()->add_taken(true);
    // The experience is set even when it is 0. The case with 0 therefore covers a field that is
    // present with the value zero, which must show the awards just like an absent one.
    message.set_vipexp(vipexp);
    return message;
}

TEST_F(ActivityHandlerCases, Achievements) {
    pb::LevelAchievementStatus longer;
    // Forty flags are meant to outnumber the rows of the level table, so the surplus has to be
    // cut. If the sample table ever grows to forty rows, this number must grow too.
    for (int i = 0; i < 40; ++i) longer.add_taken(true);
    runEach({
        HandlerCase("VIP experience 5 is a toast, no award notice", "TakeLevelAchievementAward", "achievements",
                    gametest::body(levelAward(5)))
            .expectPosts({gametest::posted("UILevelAchievementStatus")})
            .expectToasts({LangMgr::getInstance()->formatText(304, "dd", 100, 5, 5)})
            .expectChanged({"activity.levelawardtaken"}),
        HandlerCase("VIP experience 0 shows the awards", "TakeLevelAchievementAward", "achievements",
                    gametest::body(levelAward(0)))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("UILevelAchievementStatus")})
            .expectChanged({"activity.levelawardtaken"}),
        HandlerCase("the VIP salary is marked even without awards", "CollectTodayVipSalary", "topup",
                    gametest::body(pb::CollectTodayVipSalary()))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("UIGetCollectTodayVipSalary")})
            .expectChanged({"person.todaytaken"}),
        HandlerCase("taken marks past the table are cut, logged", "LevelAchievementStatus", "achievements",
                    gametest::body(longer))
            .expectPosts({gametest::posted("UILevelAchievementStatus")})
            .expectChanged({"activity.levelawardtaken"})
            .expectLog(kCut),
    });
}

// Fills a complete item award and returns the same pointer, so a caller can change a field in the
// same statement. With id 40001 and count 2 the records show it as "7:40001:2".
pb::Award* itemAward(pb::Award* award, int64_t typeId, int count) {
    award->mutable_shadowentity()->set_typeid_(typeId);
    award->mutable_shadowentity()->set_count(count);
    award->set_entitytype(pb::ENTITY_TYPE_ITEM);
    award->set_preview(true);
    award->set_satisfied(true);
    return award;
}

pb::GetTreasureAwardsList treasure(int costs) {
    pb::GetTreasureAwardsList list;
    list.set_remainingseconds(60);
    pb::TreasureAwardInfo* rule = list.add_rules();
    rule->set_index(1);
    rule->set_totaltakecount(5);
    rule->set_takencount(1);
    itemAward(rule->mutable_newitems(), 40003, 1);
    // The costs are 40001, 40002 and so on with a count of 2 each, so the number passed in decides
    // whether the two cost slots are partly used, full or exceeded.
    for (int i = 0; i < costs; ++i) itemAward(rule->add_costitems(), 40001 + i, 2);
    return list;
}

TEST_F(ActivityHandlerCases, Shops) {
    pb::GemSaleList gems;
    gems.set_gemcount(12);
    gems.set_remainingseconds(90);
    pb::GemItem* gem = gems.add_shopitems();
    gem->set_id(40001);
    gem->set_hasbought(true);
    gem->set_price(30);
    itemAward(gem->mutable_award(), 40001, 1);
    runEach({
        HandlerCase("one cost leaves the second slot unused", "DataGetTreasureAwardsList", "shops",
                    gametest::body(treasure(1)))
            .expectPosts({gametest::posted("UIGet_GetTreasureAwardsList")})
            .expectChanged({"person.treasureRemainingSeconds", "event.treasure[0]"})
            .expectModel([] {
                // With a single cost the second slot holds the text "0", the same mark that unused
                // tier slots carry.
                return entry<XianbaoData>(player()->treasureAwardList, 0)->costStrs ==
                       TreasureCostTexts{"7:40001:2", "0"};
            }),
        HandlerCase("three costs keep two, logged", "DataGetTreasureAwardsList", "shops", gametest::body(treasure(3)))
            .expectPosts({gametest::posted("UIGet_GetTreasureAwardsList")})
            .expectChanged({"person.treasureRemainingSeconds", "event.treasure[0]"})
            .expectLog(kCut)
            .expectModel([] {
                // The third cost, 40003, is the one dropped; the first two stay in message order.
                return entry<XianbaoData>(player()->treasureAwardList, 0)->costStrs ==
                       TreasureCostTexts{"7:40001:2", "7:40002:2"};
            }),
        HandlerCase("a bought gem reads 1", "DataGemSaleList", "shops", gametest::body(gems))
            .expectPosts({gametest::posted("UIGet_GemSaleList")})
            .expectChanged({"person.gemcount", "person.gemSaleRemainingSeconds", "event.gem[0]"})
            .expectModel([] { return entry<BaoyuData>(player()->gemItemList, 0)->hasBought == "1"; }),
    });
}

// The common starting status for the bowl cases. The level-up messages carry a copy of it, so they
// differ from each other just in their awards.
pb::JubaopenStatus bowl() {
    pb::JubaopenStatus status;
    status.set_level(2);
    status.set_coin(200);
    status.set_remainingseconds(3600);
    status.set_maxlevel(7);
    return status;
}

// The bowl figures expected to change whenever this status arrives, alone or inside a level-up.
// The level-up cases add the winnings to them.
const std::vector<std::string> kBowl = {"activity.treasureBowlLevel", "activity.treasureBowlCoin",
                                        "activity.treasureBowlRemainingSeconds"};

TEST_F(ActivityHandlerCases, Events) {
    pb::LevelUpJubaopen won;
    *won.mutable_status() = bowl();
    // The winnings are a plain dollar amount: the entity type is none and no item is attached, so
    // the 80 has to come from the dollar field.
    pb::Award* winnings = won.add_awards();
    winnings->set_dollar(80);
    winnings->set_entitytype(pb::ENTITY_TYPE_NONE);
    winnings->set_preview(false);
    winnings->set_satisfied(true);
    // The same bowl without any award, for the case in which nothing was won.
    pb::LevelUpJubaopen none;
    *none.mutable_status() = bowl();
    pb::TopConsumptionList ranking;
    ranking.set_remainingseconds(100);
    ranking.set_consumeddollar(70);
    pb::ConsumptionInfo* line = ranking.add_list();
    line->set_characterid(1001);
    line->set_charactername("Top");
    line->set_characterlevel(30);
    line->set_order(1);
    line->set_consumeddollar(900);
    itemAward(ranking.add_awardlist(), 40001, 2);
    // A soul stone of no companion: no display record.
    itemAward(ranking.add_awardlist(), 99999, 1)->set_entitytype(pb::ENTITY_TYPE_SPIRIT);
    runEach({
        HandlerCase("the treasure bowl's status", "DataJubaopenStatus", "events", gametest::body(bowl()))
            .expectPosts({gametest::postedText("UIUpdateTreasureBowl", "0")})
            .expectChanged(kBowl),
        HandlerCase("a level-up with winnings", "DataLevelUpJubaopen", "events", gametest::body(won))
            .withGiven(given([](controllerprobe::ModelSeed&) {
                // The winnings start at 5, so the case shows that 80 replaces the old figure and
                // is not added to it.
                ActivityManager::getInstance()->setTreasureBowlAwardDollar(5);
            }))
            .expectPosts({gametest::postedText("UIUpdateTreasureBowl", "1")})
            .expectChanged(with(kBowl, {"activity.treasureBowlAwardDollar"}))
            .expectModel([] { return ActivityManager::getInstance()->getTreasureBowlAwardDollar() == 80; }),
        HandlerCase("a level-up without awards won nothing", "DataLevelUpJubaopen", "events", gametest::body(none))
            .withGiven(given([](controllerprobe::ModelSeed&) {
                // Starting from 5 makes the reset visible: if the handler left the figure alone
                // when no awards came, it would still read 5 and not 0.
                ActivityManager::getInstance()->setTreasureBowlAwardDollar(5);
            }))
            .expectPosts({gametest::postedText("UIUpdateTreasureBowl", "1")})
            .expectChanged(with(kBowl, {"activity.treasureBowlAwardDollar"}))
            .expectModel([] { return ActivityManager::getInstance()->getTreasureBowlAwardDollar() == 0; }),
        HandlerCase("an award without a template has no label", "DataGetTopConsumptionList", "events",
                    gametest::body(ranking))
            .expectPosts({gametest::posted("UIGet_GetTopConsumptionList")})
            .expectChanged({"person.consumeddollar", "person.topConsumptionRemainingSeconds", "event.ranking[0]",
                            "event.rankaward[0]", "event.rankaward[1]"})
            .expectModel([] {
                // Both awards must be in the list. The first has a label, the second has none but
                // keeps "2:99999:1", so a missing display record costs the label and not the
                // entry.
                auto* known = entry<xiaohaoawardData>(player()->topConsumptionAwardList, 0);
                auto* missing = entry<xiaohaoawardData>(player()->topConsumptionAwardList, 1);
                return !known->awardText.empty() && missing->awardText.empty() && missing->awardStr == "2:99999:1";
            }),
    });
}

}  // namespace
