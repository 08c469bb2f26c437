/*
 * Turns server replies about achievements, top-up and spending tiers and the VIP salary into
 * changes of the player model, then posts a UI notice. One static table ties message names to
 * handlers; init registers from it and onExit removes by it. List replies rebuild the tier records
 * whole, while take replies only mark existing records by position, so the order of a list is what
 * links the two. Handlers that walk lists keep a CutLog on the stack and pass it through the
 * helpers, which lets one message log its mismatches once, when the handler returns.
 */
#include "Classes/main/manager/ActivityController.h"

#include <algorithm>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityControllerShared.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

namespace pb = Q7::Protocol;
using activitycontroller::post;

// These names are shared by the table row, the parse call and, in handlers that walk lists, the
// CutLog. Using one constant keeps the registered name and the name given to parseMsgBody from
// drifting apart.
const char* const kCollectionStatus = "CollectionAchievementStatus";
const char* const kTakeCollection = "TakeCollectionAchievement";
const char* const kTopUpAwardList = "TopUpAwardList";
const char* const kTakeTopUpAward = "TakeTopUpAward";
const char* const kVipSalaryStatus = "VipSalaryStatus";
const char* const kCollectVipSalary = "CollectTodayVipSalary";
const char* const kLevelAchievementStatus = "LevelAchievementStatus";
const char* const kTakeLevelAchievement = "TakeLevelAchievementAward";
const char* const kConsumptionAwardList = "GetConsumptionAwardList";
const char* const kTakeConsumptionAward = "TakeConsumptionAward";

// Values for the fourth column of the table; rows with the same topic share one constant so the
// spelling stays equal.
const char* const kTopicAchievements = "achievements";
const char* const kTopicTopUp = "topup";
const char* const kTopicShops = "shops";
const char* const kTopicEvents = "events";

using ActivitySelf = ActivityController;

// Rows in the order the observers are registered.
const ActivitySelf::ObserverRow kActivityRows[] = {
    {kCollectionStatus, &ActivitySelf::getCollectionAchievementStatusData,
     "Q7.Protocol.CollectionAchievementStatus", kTopicAchievements, true, true},
    {kTakeCollection, &ActivitySelf::getTakeCollectionAchievementData,
     "Q7.Protocol.TakeCollectionAchievement", kTopicAchievements, true, true},
    {kTopUpAwardList, &ActivitySelf::getTopUpAwardListData, "Q7.Protocol.TopUpAwardList", kTopicTopUp, true,
     true},
    {kTakeTopUpAward, &ActivitySelf::getTakeTopUpAwardData, "Q7.Protocol.TakeTopUpAward", kTopicTopUp, true,
     true},
    {kVipSalaryStatus, &ActivitySelf::getVipSalaryStatusData, "Q7.Protocol.VipSalaryStatus", kTopicTopUp,
     true, true},
    {kCollectVipSalary, &ActivitySelf::getCollectTodayVipSalaryData, "Q7.Protocol.CollectTodayVipSalary",
     kTopicTopUp, true, true},
    {kLevelAchievementStatus, &ActivitySelf::getLevelAchievementStatusData,
     "Q7.Protocol.LevelAchievementStatus", kTopicAchievements, true, false},
    {kTakeLevelAchievement, &ActivitySelf::getTakeLevelAchievementAwardData,
     "Q7.Protocol.TakeLevelAchievementAward", kTopicAchievements, true, false},
    {"DataGetAllOnceTopUpAwards", &ActivitySelf::getAllOnceTopUpAwardsData,
     "Q7.Protocol.GetAllOnceTopUpAwards", kTopicTopUp, true, true},
    {"DataTakeOnceTopUpAwards", &ActivitySelf::getTakeOnceTopUpAwardsData, "Q7.Protocol.TakeOnceTopUpAwards",
     kTopicTopUp, true, true},
    {"DataGetVIPShopItems", &ActivitySelf::getVIPShopItemsData, "Q7.Protocol.GetVIPShopItems", kTopicShops,
     true, false},
    {"DataBuyVIPShopItem", &ActivitySelf::getBuyVIPShopItemData, "Q7.Protocol.BuyVIPShopItem", kTopicShops,
     true, false},
    {"DataGetCurrentFateInfo", &ActivitySelf::getCurrentFateInfoData, "Q7.Protocol.GetCurrentFateInfo",
     kTopicEvents, true, false},
    {"DataTakeFate", &ActivitySelf::getTakeFateData, "Q7.Protocol.TakeFate", kTopicEvents, true, false},
    {"DataGemSaleList", &ActivitySelf::getGemSaleListData, "Q7.Protocol.GemSaleList", kTopicShops, true,
     true},
    {"DataBuyGemShopItem", &ActivitySelf::getBuyGemShopItemData, "Q7.Protocol.BuyGemShopItem", kTopicShops,
     true, true},
    {"DataGetTreasureAwardsList", &ActivitySelf::getTreasureAwardsListData,
     "Q7.Protocol.GetTreasureAwardsList", kTopicShops, true, true},
    {"DataTakeTreasureAwards", &ActivitySelf::getTakeTreasureAwardsData, "Q7.Protocol.TakeTreasureAwards",
     kTopicShops, true, true},
    {"DataGetTopConsumptionList", &ActivitySelf::getTopConsumptionListData, "Q7.Protocol.TopConsumptionList",
     kTopicEvents, true, true},
    {kConsumptionAwardList, &ActivitySelf::getConsumptionAwardListData, "Q7.Protocol.ConsumptionAwardList",
     kTopicTopUp, true, true},
    {kTakeConsumptionAward, &ActivitySelf::getTakeConsumptionAwardData, "Q7.Protocol.TakeConsumptionAward",
     kTopicTopUp, true, true},
    {"DataJubaopenStatus", &ActivitySelf::getJubaopenStatusData, "Q7.Protocol.JubaopenStatus", kTopicEvents,
     true, false},
    {"DataLevelUpJubaopen", &ActivitySelf::getLevelUpJubaopenData, "Q7.Protocol.LevelUpJubaopen",
     kTopicEvents, true, false},
};

// The VIP-experience toast: language text 304 with the experience twice, in a 100-byte buffer.
constexpr int kVipExpText = 304;
constexpr size_t kVipExpBytes = 100;

// Rebuilds a tier list of the top-up or spending event; `total` is the player's amount.
void rebuildTiers(engine::CCArray* list, const google::protobuf::RepeatedField<int32_t>& dollars,
                  const google::protobuf::RepeatedField<bool>& taken,
                  const google::protobuf::RepeatedPtrField<pb::TopUpAward>& awards, const std::string& total,
                  activitycontroller::CutLog& cuts) {
    // A null list is left alone, so a caller that wants the tiers kept must supply the array
    // first, as the spending handler does.
    if (list == nullptr) return;
    list->removeAllObjects();
    // A tier needs an entry at the same index in all three lists, so the shortest decides. With 5
    // awards, 5 amounts and 4 taken flags, tiers 0 to 3 are built and the cut is noted; without
    // this, Get(4) on the flags would read past their end.
    const int tiers = cuts.shortest({awards.size(), dollars.size(), taken.size()});
    for (int i = 0; i < tiers; ++i) {
        auto* tier = new TopUpAwardData();
        tier->taken = taken.Get(i);
        tier->requirement = activitycontroller::decimal(dollars.Get(i));
        // The player's amount is the same for the whole event, so the same text goes into each
        // tier beside that tier's own requirement.
        tier->progress = total;
        tier->index = i;
        activitycontroller::fillTierAwards(awards.Get(i), &tier->awardArr, cuts);
        for (size_t j = 0; j < tier->awardArr.size(); ++j) CCLog("data->awardArr[j]==%s", tier->awardArr[j].c_str());
        list->addObject(tier);
        // The array retained the record in addObject, so this gives up the reference from new. The
        // list is then the owner, and removeAllObjects on the next rebuild lets the old records
        // go.
        tier->release();
    }
}

// Marks the first records of a list taken as the reply says; a longer reply is cut.
template <class Record>
void applyTaken(engine::CCArray* list, const google::protobuf::RepeatedField<bool>& taken,
                activitycontroller::CutLog& cuts, bool logEach) {
    // A null list counts as empty: nothing is marked, and a reply that does carry flags is noted
    // as cut.
    const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
    // Flag i belongs to record i. With 3 flags for 5 records, the first three are set, the last
    // two keep their earlier state, and the difference is noted too, since shortest notes unequal
    // sizes in either direction.
    const int marked = cuts.shortest({taken.size(), count});
    for (int i = 0; i < marked; ++i) {
        // A record of another type gives null here and is skipped without shifting the flags of
        // the records after it.
        auto* record = dynamic_cast<Record*>(list->objectAtIndex(static_cast<unsigned>(i)));
        if (record == nullptr) continue;
        record->taken = taken.Get(i);
        if (logEach) CCLog("data->taken==%d", record->taken ? 1 : 0);
    }
}

}  // namespace

namespace activitycontroller {

// Meant to be a local of one handler call: the name labels the log line, and the object's lifetime
// sets when that line is written.
CutLog::CutLog(const char* name) : m_name(name) {}

// Writes at most one line however many cuts were noted, because the helpers only raise a flag and
// the logging waits for the end of the scope.
CutLog::~CutLog() {
    if (m_cut) CCLog("%s: lists of unequal length or past their slots were cut", m_name);
}

// Returns the smallest size and remembers whether the sizes differed: {3, 3, 2} gives 2 and notes
// a cut, {3, 3, 3} gives 3 and notes nothing. The list must hold at least one size, since both
// results are dereferenced unchecked.
int CutLog::shortest(std::initializer_list<int> sizes) {
    const int least = *std::min_element(sizes.begin(), sizes.end());
    const int most = *std::max_element(sizes.begin(), sizes.end());
    if (least != most) m_cut = true;
    return least;
}

void fillTierAwards(const pb::TopUpAward& entry, TierAwardTexts* slots, CutLog& cuts) {
    // Count, type and id of one award sit at the same index of three parallel lists, so only
    // complete triples are used.
    const int entities =
        cuts.shortest({entry.entitycount_size(), entry.entitytypelist_size(), entry.entityidlist_size()});
    // The slot count is compared apart from shortest on purpose: a tier with fewer awards than
    // slots is normal and must not be logged, so only an overflow is noted. Slots past the last
    // award are not written and keep what they held.
    const int room = static_cast<int>(slots->size());
    if (entities > room) cuts.note();
    for (int j = 0; j < std::min(entities, room); ++j) {
        (*slots)[static_cast<size_t>(j)] = GameHelper::makeAwardString(
            entry.entitytypelist(j), decimal(entry.entityidlist(j)), entry.entitycount(j));
    }
}

}  // namespace activitycontroller

ActivityController* ActivityController::create() {
    return createController<ActivityController>();
}

// Exposes the same rows that init and onExit walk, so a reader of the table sees exactly what is
// registered.
const ActivityController::ObserverRow* ActivityController::observerTable(size_t* count) {
    return observerRows(kActivityRows, count);
}

// If the base node fails to initialise, this returns before registering anything, so no observer
// is left pointing at a node that was never ready.
bool ActivityController::init() {
    if (!engine::CCNode::init()) return false;
    registerObserverRows(engine::CCNotificationCenter::sharedNotificationCenter(), this, kActivityRows);
    return true;
}

void ActivityController::onExit() {
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // Removal goes by this node and the row's name, from the table used for registration, so a new
    // row needs no second edit here.
    for (const ObserverRow& row : kActivityRows) centre->removeObserver(this, row.name);
    engine::CCNode::onExit();
}

// Shared by the status reply and the take reply, which carries a status inside it. The caller must
// have checked that there is a player, as the pointer is used here without a test. Cuts are logged
// under the status name in both cases.
void ActivityController::applyCollectionStatus(const pb::CollectionAchievementStatus& status) {
    Person* person = activitycontroller::currentPerson();
    activitycontroller::CutLog cuts(kCollectionStatus);
    // Assigned before the loop, which asks the person for its rows.
    person->collectionStatusList = PersonManager::getInstance()->getCollectionAwards();
    const int entries = cuts.shortest({status.progress_size(), status.requirement_size(), status.taken_size()});
    for (int i = 0; i < entries; ++i) {
        // Rows are found by key, not by position: keys are decimal text counted from 1, so entry 0
        // updates the row with key "1" and entry 2 the row with key "3".
        CollectHeroAward* row = person->findCollectionStatus(activitycontroller::decimal(i + 1));
        if (row == nullptr) {
            // An entry without a row is noted like a cut and skipped; later entries are still
            // applied.
            cuts.note();
            continue;
        }
        row->progress = activitycontroller::decimal(status.progress(i));
        row->requirement = activitycontroller::decimal(status.requirement(i));
        row->taken = status.taken(i);
    }
    person->collectionRemainingSeconds = status.remainingseconds();
    // Posted after the rows and the remaining time are set, so a screen that reads the model on
    // this notice finds the new values.
    post("UICollectionAchievementStatus", nullptr);
}

void ActivityController::getCollectionAchievementStatusData(engine::CCObject* object) {
    pb::CollectionAchievementStatus message;
    if (!parseMsgBody(object, kCollectionStatus, &message)) return;
    // This test has to stay ahead of applyCollectionStatus, which does not check the player
    // itself.
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "CollectionAchievementStatus: no player yet");
    applyCollectionStatus(message);
}

void ActivityController::getTakeCollectionAchievementData(engine::CCObject* object) {
    pb::TakeCollectionAchievement message;
    if (!parseMsgBody(object, kTakeCollection, &message)) return;
    // Refusing before takeAwards means that a reply with no player to update announces no awards
    // either.
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "TakeCollectionAchievement: no player yet");
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    // Goes through the same path as a plain status reply, so screens get the same notice. If the
    // reply has no status set, protobuf hands back an empty default message and no row is touched.
    applyCollectionStatus(message.status());
}

void ActivityController::getTopUpAwardListData(engine::CCObject* object) {
    pb::TopUpAwardList message;
    if (!parseMsgBody(object, kTopUpAwardList, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "TopUpAwardList: no player yet");
    activitycontroller::CutLog cuts(kTopUpAwardList);
    person->topUpAwardRemainingSeconds = message.remainingseconds();
    // Stored before the rebuild because this text is then passed on as the progress of each tier.
    person->toppedup = activitycontroller::decimal(message.toppedup());
    rebuildTiers(person->topUpAwardList, message.dollar(), message.taken(), message.awardlist(), person->toppedup,
                 cuts);
    post("UITopUpAwardList", nullptr);
}

void ActivityController::getTakeTopUpAwardData(engine::CCObject* object) {
    pb::TakeTopUpAward message;
    if (!parseMsgBody(object, kTakeTopUpAward, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "TakeTopUpAward: no player yet");
    activitycontroller::CutLog cuts(kTakeTopUpAward);
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    // The reply brings only taken flags, so requirement, progress and awards stay as the last list
    // reply built them. The same notice as for the list follows, letting one screen refresh serve
    // both.
    applyTaken<TopUpAwardData>(person->topUpAwardList, message.taken(), cuts, true);
    post("UITopUpAwardList", nullptr);
}

void ActivityController::getConsumptionAwardListData(engine::CCObject* object) {
    pb::ConsumptionAwardList message;
    if (!parseMsgBody(object, kConsumptionAwardList, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "GetConsumptionAwardList: no player yet");
    activitycontroller::CutLog cuts(kConsumptionAwardList);
    // Created on first use, because rebuildTiers does nothing with a null list. The reference from
    // new is kept by the player's field, so the array is reused and refilled by later replies.
    if (person->consumptionAwardList == nullptr) {
        person->consumptionAwardList = new engine::CCArray();
    }
    person->consumptionAwardRemainingSeconds = message.remainingseconds();
    person->consumptionAwardDollar = activitycontroller::decimal(message.consumeddollar());
    rebuildTiers(person->consumptionAwardList, message.dollar(), message.taken(), message.awardlist(),
                 person->consumptionAwardDollar, cuts);
    post("UICostAwardList", nullptr);
}

void ActivityController::getTakeConsumptionAwardData(engine::CCObject* object) {
    pb::TakeConsumptionAward message;
    if (!parseMsgBody(object, kTakeConsumptionAward, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "TakeConsumptionAward: no player yet");
    activitycontroller::CutLog cuts(kTakeConsumptionAward);
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    // If no list reply has come yet, the array may still be null; applyTaken then marks nothing
    // and the notice is posted all the same.
    applyTaken<TopUpAwardData>(person->consumptionAwardList, message.taken(), cuts, false);
    post("UICostAwardList", nullptr);
}

void ActivityController::getVipSalaryStatusData(engine::CCObject* object) {
    pb::VipSalaryStatus message;
    if (!parseMsgBody(object, kVipSalaryStatus, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "VipSalaryStatus: no player yet");
    // The server's flag is taken as it stands, so this reply can also clear a flag that the
    // collect handler set earlier.
    person->todaytaken = message.todaytaken();
    post("UIGetVipSalaryStatus", nullptr);
}

void ActivityController::getCollectTodayVipSalaryData(engine::CCObject* object) {
    pb::CollectTodayVipSalary message;
    if (!parseMsgBody(object, kCollectVipSalary, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "CollectTodayVipSalary: no player yet");
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    // The handler reads no flag from this reply; a parsed reply itself counts as the salary having
    // been collected today.
    person->todaytaken = true;
    post("UIGetCollectTodayVipSalary", nullptr);
}

void ActivityController::getLevelAchievementStatusData(engine::CCObject* object) {
    pb::LevelAchievementStatus message;
    if (!parseMsgBody(object, kLevelAchievementStatus, &message)) return;
    activitycontroller::CutLog cuts(kLevelAchievementStatus);
    // The level list belongs to PersonManager rather than to the player, which is why this handler
    // needs no player check.
    applyTaken<VipAwardV>(PersonManager::getInstance()->getRewardLevelList(), message.taken(), cuts, false);
    post("UILevelAchievementStatus", nullptr);
}

void ActivityController::getTakeLevelAchievementAwardData(engine::CCObject* object) {
    pb::TakeLevelAchievementAward message;
    if (!parseMsgBody(object, kTakeLevelAchievement, &message)) return;
    activitycontroller::CutLog cuts(kTakeLevelAchievement);
    // Here the flags are marked before the award is announced, the reverse of the other take
    // handlers above.
    applyTaken<VipAwardV>(PersonManager::getInstance()->getRewardLevelList(), message.status().taken(), cuts, false);
    // The two ways exclude each other: a vipexp of 50 shows text 304 with 50 filled in twice and
    // skips takeAwards, while 0 leads to takeAwards. The "dd" stands for the two integers that
    // follow the buffer size, so the format and the arguments must change together.
    if (message.vipexp() >= 1) {
        // A VIP-experience award is told in a toast instead of the award pop-up.
        const std::string text =
            LangMgr::getInstance()->formatText(kVipExpText, "dd", kVipExpBytes, message.vipexp(), message.vipexp());
        Singleton<MessageBoxManager>::getInstance()->toast(text.c_str());
    } else {
        GameHelper::takeAwards(message.awards(), nullptr, 0);
    }
    // Reached from both branches, so the level screen refreshes whichever way the award was told.
    post("UILevelAchievementStatus", nullptr);
}
