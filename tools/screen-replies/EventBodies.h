#pragma once
// The event hub's server replies as protocol messages: builders of each body the event pages'
// commands are answered with, and the sample event that the demo, the screen cost cases and
// the scripted game server's road show (one sample, so the three show the same hub).  Plain
// message building: it links the protocol messages only.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace eventbodies {

namespace pb = Q7::Protocol;

// An award as the protocol carries it: entity type, template id, count.
struct AwardSpec {
    int type = 7;
    int64_t id = 40001;
    int count = 1;
};
pb::Award award(const AwardSpec& spec);

// One milestone of the top-up or the consumption event.
struct Tier {
    int dollar = 0;
    bool taken = false;
    std::vector<AwardSpec> awards;
};
pb::TopUpAwardList topUpAwardList(int remainingSeconds, int toppedUp, const std::vector<Tier>& tiers);
pb::ConsumptionAwardList consumptionAwardList(int remainingSeconds, int consumed,
                                              const std::vector<Tier>& tiers);
// A claim's reply: the taken flags by position, and the awards granted.
pb::TakeTopUpAward takeTopUpAward(const std::vector<bool>& taken, const std::vector<AwardSpec>& awards);

struct ShopItem {
    int vipLevel = 0;
    bool bought = false;
    bool canBuy = false;
    int cost = 0;
    AwardSpec award;
};
pb::GetVIPShopItems vipShopItems(const std::vector<ShopItem>& items);

pb::MonthVipStatus monthVipStatus(int dollarNeeded, int lastDays, bool activated, int accumulated,
                                  int remainingDays, bool canTake);

struct Rule {
    int index = 0;
    int total = 1;
    int taken = 0;
    AwardSpec newItem;
    std::vector<AwardSpec> costs;
};
pb::GetTreasureAwardsList treasureAwards(int64_t remainingSeconds, const std::vector<Rule>& rules);

pb::JubaopenStatus jubaopenStatus(int level, int cost, int remainingSeconds, int maxLevel);
// A level-up's reply: the new status and the dollars won.
pb::LevelUpJubaopen levelUpJubaopen(const pb::JubaopenStatus& status, int win);

struct Achievement {
    int progress = 0;
    int requirement = 0;
    bool taken = false;
};
pb::CollectionAchievementStatus collectionStatus(int remainingSeconds, const std::vector<Achievement>& rows);
pb::VipSalaryStatus vipSalaryStatus(bool takenToday);

// ---- the sample event ----

// The snapshot's event flags that open every page of the hub.
const std::vector<int>& sampleOpenFlags();
pb::TopUpAwardList sampleTopUpAwards();
pb::ConsumptionAwardList sampleConsumptionAwards();
pb::GetVIPShopItems sampleVipShop();
pb::MonthVipStatus sampleMonthCard();
pb::GetTreasureAwardsList sampleTreasureAwards();
pb::JubaopenStatus sampleBowl();
// The sample bowl one level up, with a win of 12345.
pb::LevelUpJubaopen sampleBowlLevelUp();
constexpr int kSampleWin = 12345;
pb::CollectionAchievementStatus sampleCollection();

}  // namespace eventbodies
