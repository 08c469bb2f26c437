#pragma once
// Keeps the events and rewards: collection and level achievements, the top-up, spending and
// one-time top-up awards, the VIP salary and shop, the fate draw, the gem sale, the treasure
// rules, the spending ranking and the treasure bowl.  Lists go into the player model, the VIP
// shop, fate and treasure-bowl state into ActivityManager.
//
// Every handler parses its body through parseMsgBody under its own name constant; a body that
// does not parse changes nothing and posts nothing.  A handler that needs the player and finds
// none is refused with one log line.  Awards are announced with GameHelper::takeAwards (kind 0)
// before the model changes, except where a handler says otherwise.  Lists the server sends side
// by side are walked to the shortest, award slots past the record's are dropped, and a take
// list longer than the model's list is cut; each with one log line per message.
//
// A node of its own (not a Controller): init registers the observers of the static table on
// the shared centre, onExit removes them (it never enters a scene, so they stay for the run).
// Created last of the six controllers by the game manager.  Main thread only; nothing here
// sends a command.
#include <cstddef>

#include "Classes/main/manager/Controller.h"
#include "engine/base/CCNode.h"

namespace Q7 {
namespace Protocol {
class CollectionAchievementStatus;
class GemSaleList;
class GetAllOnceTopUpAwards;
class GetTreasureAwardsList;
class GetVIPShopItems;
class JubaopenStatus;
class TopUpAward;
}  // namespace Protocol
}  // namespace Q7
namespace engine {
class CCArray;
}

class ActivityController : public engine::CCNode {
public:
    static ActivityController* create();
    ActivityController() = default;

    // One observer per row of observerTable, in its order, on the shared centre.  True.
    bool init() override;
    // Removes the observers of the table.
    void onExit() override;

    // The observed messages, as static data in registration order.
    using ObserverRow = ControllerObserverRow<ActivityController>;
    static const ObserverRow* observerTable(size_t* count);

    // ---- Achievements, top-up and spending awards, VIP salary ----
    void getCollectionAchievementStatusData(engine::CCObject* object);
    void getTakeCollectionAchievementData(engine::CCObject* object);
    void getTopUpAwardListData(engine::CCObject* object);
    void getTakeTopUpAwardData(engine::CCObject* object);
    void getVipSalaryStatusData(engine::CCObject* object);
    void getCollectTodayVipSalaryData(engine::CCObject* object);
    void getLevelAchievementStatusData(engine::CCObject* object);
    void getTakeLevelAchievementAwardData(engine::CCObject* object);
    void getConsumptionAwardListData(engine::CCObject* object);
    void getTakeConsumptionAwardData(engine::CCObject* object);

    // ---- Shops and event lists ----
    void getAllOnceTopUpAwardsData(engine::CCObject* object);
    void getTakeOnceTopUpAwardsData(engine::CCObject* object);
    void getVIPShopItemsData(engine::CCObject* object);
    void getBuyVIPShopItemData(engine::CCObject* object);
    void getCurrentFateInfoData(engine::CCObject* object);
    void getTakeFateData(engine::CCObject* object);
    void getGemSaleListData(engine::CCObject* object);
    void getBuyGemShopItemData(engine::CCObject* object);
    void getTreasureAwardsListData(engine::CCObject* object);
    void getTakeTreasureAwardsData(engine::CCObject* object);
    void getTopConsumptionListData(engine::CCObject* object);
    void getJubaopenStatusData(engine::CCObject* object);
    void getLevelUpJubaopenData(engine::CCObject* object);

    void fillOnceTopUpAwards(const Q7::Protocol::GetAllOnceTopUpAwards& message);
    void fillVipShopItems(const Q7::Protocol::GetVIPShopItems& message);

private:
    void applyCollectionStatus(const Q7::Protocol::CollectionAchievementStatus& status);
    void applyGemSale(const Q7::Protocol::GemSaleList& list, bool logAwards);
    void applyTreasureRules(const Q7::Protocol::GetTreasureAwardsList& list);
    void applyTreasureBowl(const Q7::Protocol::JubaopenStatus& status);
};
