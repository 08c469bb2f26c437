/*
 * Copies plain arguments field by field into messages returned by value, checking none of them.
 * Lists travel in two shapes: parallel lists matched by position, and nested messages that each
 * hold a whole row. Claim replies, shop items and exchange rules wrap their awards with award(),
 * while the milestone lists go through fillTiers(). The sample bodies at the end pass fixed values
 * to these same builders, so a change to a builder shows in its sample too.
 */
#include "tools/screen-replies/EventBodies.h"

namespace eventbodies {

// The id and count go into the nested shadow entity, the type onto the award itself. The cast to
// the enum is unchecked, so spec.type must be a number the protocol defines. Preview is always on
// here; levelUpJubaopen() needs it off and fills its award by hand.
pb::Award award(const AwardSpec& spec) {
    pb::Award out;
    out.mutable_shadowentity()->set_typeid_(spec.id);
    out.mutable_shadowentity()->set_count(spec.count);
    out.set_entitytype(static_cast<pb::EntityType>(spec.type));
    out.set_preview(true);
    out.set_satisfied(true);
    return out;
}

namespace {

// One body serves both milestone messages because their fields share these names. Each tier adds
// exactly one entry to dollar, taken and awardlist, so position i means the same tier in all
// three.
template <class Message>
void fillTiers(Message* list, const std::vector<Tier>& tiers) {
    for (const Tier& tier : tiers) {
        list->add_dollar(tier.dollar);
        list->add_taken(tier.taken);
        // Added even for a tier without awards: a skipped entry would shift the awards of the
        // tiers after it. Its ids, counts and types are parallel lists again.
        pb::TopUpAward* awards = list->add_awardlist();
        for (const AwardSpec& spec : tier.awards) {
            awards->add_entityidlist(spec.id);
            awards->add_entitycount(spec.count);
            awards->add_entitytypelist(static_cast<pb::EntityType>(spec.type));
        }
    }
}

constexpr int kDay = 86400;

// These shorthands share entity type 7; the samples write an award of type 5 out as {5, id,
// count}.
AwardSpec coins(int count) { return {7, 40001, count}; }
AwardSpec dollars(int count) { return {7, 40002, count}; }
AwardSpec item(int64_t id, int count) { return {7, id, count}; }

}  // namespace

pb::TopUpAwardList topUpAwardList(int remainingSeconds, int toppedUp, const std::vector<Tier>& tiers) {
    pb::TopUpAwardList list;
    list.set_remainingseconds(remainingSeconds);
    list.set_toppedup(toppedUp);
    fillTiers(&list, tiers);
    return list;
}

pb::ConsumptionAwardList consumptionAwardList(int remainingSeconds, int consumed,
                                              const std::vector<Tier>& tiers) {
    pb::ConsumptionAwardList list;
    list.set_remainingseconds(remainingSeconds);
    list.set_consumeddollar(consumed);
    fillTiers(&list, tiers);
    return list;
}

pb::TakeTopUpAward takeTopUpAward(const std::vector<bool>& taken, const std::vector<AwardSpec>& awards) {
    pb::TakeTopUpAward reply;
    for (bool flag : taken) reply.add_taken(flag);
    for (const AwardSpec& spec : awards) *reply.add_awards() = award(spec);
    return reply;
}

pb::GetVIPShopItems vipShopItems(const std::vector<ShopItem>& items) {
    pb::GetVIPShopItems list;
    for (const ShopItem& spec : items) {
        pb::VIPShopItem* entry = list.add_itemlist();
        entry->set_viplv(spec.vipLevel);
        entry->set_isbought(spec.bought);
        entry->set_canbuy(spec.canBuy);
        entry->set_cost(spec.cost);
        *entry->mutable_awardpreview() = award(spec.award);
    }
    return list;
}

pb::MonthVipStatus monthVipStatus(int dollarNeeded, int lastDays, bool activated, int accumulated,
                                  int remainingDays, bool canTake) {
    pb::MonthVipStatus status;
    status.set_vipdollarneeded(dollarNeeded);
    status.set_viplastdays(lastDays);
    status.set_activated(activated);
    status.set_accdollar(accumulated);
    status.set_remainingdays(remainingDays);
    status.set_cantakeaward(canTake);
    return status;
}

pb::GetTreasureAwardsList treasureAwards(int64_t remainingSeconds, const std::vector<Rule>& rules) {
    pb::GetTreasureAwardsList list;
    list.set_remainingseconds(remainingSeconds);
    for (const Rule& spec : rules) {
        pb::TreasureAwardInfo* rule = list.add_rules();
        rule->set_index(spec.index);
        rule->set_totaltakecount(spec.total);
        rule->set_takencount(spec.taken);
        *rule->mutable_newitems() = award(spec.newItem);
        for (const AwardSpec& cost : spec.costs) *rule->add_costitems() = award(cost);
    }
    return list;
}

pb::JubaopenStatus jubaopenStatus(int level, int cost, int remainingSeconds, int maxLevel) {
    pb::JubaopenStatus status;
    status.set_level(level);
    status.set_coin(cost);
    status.set_remainingseconds(remainingSeconds);
    status.set_maxlevel(maxLevel);
    return status;
}

pb::LevelUpJubaopen levelUpJubaopen(const pb::JubaopenStatus& status, int win) {
    pb::LevelUpJubaopen reply;
    *reply.mutable_status() = status;
    // The win sits in the award's own dollar field, with entity type none and no shadow entity, so
    // award() cannot build it.
    pb::Award* won = reply.add_awards();
    won->set_dollar(win);
    won->set_entitytype(pb::ENTITY_TYPE_NONE);
    won->set_preview(false);
    won->set_satisfied(true);
    return reply;
}

pb::CollectionAchievementStatus collectionStatus(int remainingSeconds, const std::vector<Achievement>& rows) {
    pb::CollectionAchievementStatus status;
    status.set_remainingseconds(remainingSeconds);
    for (const Achievement& row : rows) {
        // Row i fills position i of all three lists.
        status.add_progress(row.progress);
        status.add_requirement(row.requirement);
        status.add_taken(row.taken);
    }
    return status;
}

pb::VipSalaryStatus vipSalaryStatus(bool takenToday) {
    pb::VipSalaryStatus status;
    status.set_todaytaken(takenToday);
    return status;
}

// ---- the sample event: a few days left of each event, some milestones reached ----

const std::vector<int>& sampleOpenFlags() {
    // Built at the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::vector<int> flags = {2, 3, 10, 12, 19};
    return flags;
}

pb::TopUpAwardList sampleTopUpAwards() {
    // The time left is 259200 + 18000 + 2520 + 7 = 279727 seconds. With 680 topped up, the
    // milestones 100 and 500 are reached: the first is taken, the second still unclaimed, and the
    // other three lie ahead.
    return topUpAwardList(3 * kDay + 5 * 3600 + 42 * 60 + 7, 680,
                          {{100, true, {coins(20000), item(40016, 5)}},
                           {500, false, {dollars(88), item(40013, 10), {5, 30012, 1}}},
                           {1000, false, {dollars(188), item(40021, 2)}},
                           {2000, false, {dollars(388), {5, 30067, 1}}},
                           {5000, false, {dollars(888), item(40022, 5)}}});
}

pb::ConsumptionAwardList sampleConsumptionAwards() {
    // 320 consumed passes only the 200 milestone, which is left untaken.
    return consumptionAwardList(5 * kDay + 3600, 320,
                                {{200, false, {coins(50000)}},
                                 {500, false, {item(40016, 20), item(40017, 10)}},
                                 {1000, false, {dollars(100), item(40019, 2)}}});
}

pb::GetVIPShopItems sampleVipShop() {
    return vipShopItems({{1, true, false, 20, item(40016, 10)},
                         {2, false, true, 60, item(40013, 20)},
                         {3, false, false, 120, item(40021, 3)},
                         {4, false, false, 300, {5, 30012, 1}},
                         {6, false, false, 12000, item(40022, 10)}});
}

pb::MonthVipStatus sampleMonthCard() { return monthVipStatus(300, 30, false, 120, 0, false); }

pb::GetTreasureAwardsList sampleTreasureAwards() {
    // Each row is index, total takes, takes used, new item, costs. The third rule is used up, at 1
    // of 1.
    return treasureAwards(2 * kDay + 7 * 3600, {{1, 3, 0, {5, 30012, 1}, {item(40016, 5), coins(12000)}},
                                                {2, 5, 1, item(40019, 1), {item(40013, 2)}},
                                                {3, 1, 1, item(40022, 2), {item(40017, 1500)}}});
}

pb::JubaopenStatus sampleBowl() { return jubaopenStatus(2, 50, 4 * kDay + 10 * 3600, 7); }

pb::LevelUpJubaopen sampleBowlLevelUp() {
    // Read back from the sample bowl so that the two stay in step: level 2 becomes 3 and coin 50
    // becomes 100, while the remaining seconds and the top level 7 carry over.
    const pb::JubaopenStatus before = sampleBowl();
    return levelUpJubaopen(
        jubaopenStatus(before.level() + 1, before.coin() * 2, before.remainingseconds(), before.maxlevel()),
        kSampleWin);
}

pb::CollectionAchievementStatus sampleCollection() {
    // The rows cover the cases: complete but untaken (2 of 2, 3 of 3), complete and taken, partly
    // done, and not begun (0 of 1).
    return collectionStatus(
        6 * kDay + 2 * 3600 + 30 * 60,
        {{2, 2, false}, {1, 3, false}, {2, 2, true}, {0, 1, false}, {3, 3, false}, {2, 5, false}});
}

}  // namespace eventbodies
