// The shop and event-list handlers of the activity controller.
#include <algorithm>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/ActivityControllerShared.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace {

namespace pb = Q7::Protocol;
using activitycontroller::CutLog;
using activitycontroller::decimal;
using activitycontroller::post;

// Each name goes to parseMsgBody together with the message type its handler expects. kAllOnceTopUp
// and kTreasureAwardsList also label the CutLog line, and they do so for the take replies as well,
// because a take reply's status runs through the same fill method.
const char* const kAllOnceTopUp = "DataGetAllOnceTopUpAwards";
const char* const kTakeOnceTopUp = "DataTakeOnceTopUpAwards";
const char* const kVipShopItems = "DataGetVIPShopItems";
const char* const kBuyVipShopItem = "DataBuyVIPShopItem";
const char* const kCurrentFateInfo = "DataGetCurrentFateInfo";
const char* const kTakeFate = "DataTakeFate";
const char* const kGemSaleList = "DataGemSaleList";
const char* const kBuyGemShopItem = "DataBuyGemShopItem";
const char* const kTreasureAwardsList = "DataGetTreasureAwardsList";
const char* const kTakeTreasureAwards = "DataTakeTreasureAwards";
const char* const kTopConsumptionList = "DataGetTopConsumptionList";
const char* const kJubaopenStatus = "DataJubaopenStatus";
const char* const kLevelUpJubaopen = "DataLevelUpJubaopen";

// The spending ranking's labels: text 430 takes the rank, text 68 the award's name and count;
// each is kept to 39 bytes.
constexpr int kRankLabelText = 430;
constexpr int kAwardLabelText = 68;
constexpr size_t kLabelBytes = 40;

// Replaces a list with one record per entry, built by `fill`; the list owns them.
template <class Record, class Entry, class Fill>
void rebuild(engine::CCArray* list, const google::protobuf::RepeatedPtrField<Entry>& entries, Fill fill) {
    // A list that does not exist is skipped without running `fill`, so callers may pass a member
    // straight in. They still post their notifications afterwards.
    if (list == nullptr) return;
    // The old records lose the list's reference here, so a screen must not keep a borrowed record
    // across a reply unless it has retained it.
    list->removeAllObjects();
    int index = 0;
    for (const Entry& entry : entries) {
        auto* record = new Record();
        // `fill` runs to its end inside this loop, which is why callers can pass lambdas that
        // capture their locals by reference. The index counts from 0 in message order.
        fill(entry, record, index++);
        list->addObject(record);
        // The new record starts with one reference and addObject adds a second. Dropping the first
        // leaves the list as sole owner, so the next removeAllObjects frees the record.
        record->release();
    }
}

}  // namespace

// Shared by the list reply and the take reply. It uses the player without testing for null, so
// both handlers check that first, and it posts nothing, so both handlers must post after it.
void ActivityController::fillOnceTopUpAwards(const pb::GetAllOnceTopUpAwards& message) {
    Person* person = activitycontroller::currentPerson();
    // Declared ahead of the rebuild so that it outlives every tier. Its destructor then logs one
    // line for the whole message, however many tiers were cut.
    CutLog cuts(kAllOnceTopUp);
    person->onceTopUpRemainingSeconds = message.remainingseconds();
    rebuild<TopUpOnceAwardData>(person->onceTopUpAwardList, message.awards(),
                                [&](const pb::OnceTopUpAwards& entry, TopUpOnceAwardData* tier, int i) {
                                    tier->dollar = entry.dollar();
                                    tier->takeCount = entry.takecount();
                                    tier->totalTopUpCount = entry.totaltopupcount();
                                    tier->maxCount = entry.maxcount();
                                    // The tier keeps its position in the message, counted from 0.
                                    tier->index = i;
                                    CCLog("takecount==%d,totaltakecount==%d", entry.takecount(),
                                          entry.totaltopupcount());
                                    const int room = static_cast<int>(tier->awardArr.size());
                                    // The slots are fixed in number, so surplus awards are dropped
                                    // and noted. With room for 3 and 5 awards sent, slots 0 to 2
                                    // are filled and the cut is logged; with 2 sent, slot 2 keeps
                                    // the value a new record gives it.
                                    if (entry.awards_size() > room) cuts.note();
                                    for (int k = 0; k < std::min(entry.awards_size(), room); ++k) {
                                        tier->awardArr[static_cast<size_t>(k)] = RecordFill::awardString(entry.awards(k));
                                        CCLog("data->awardArr[%d]==%s", k, tier->awardArr[static_cast<size_t>(k)].c_str());
                                    }
                                });
}

void ActivityController::getAllOnceTopUpAwardsData(engine::CCObject* object) {
    pb::GetAllOnceTopUpAwards message;
    if (!parseMsgBody(object, kAllOnceTopUp, &message)) return;
    // The fill writes through the player pointer, so this check has to stand between parsing and
    // filling.
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataGetAllOnceTopUpAwards: no player yet");
    fillOnceTopUpAwards(message);
    // Posted last, so that whoever listens finds the rebuilt list and the new remaining time.
    post("UITopUpOnceAwardList", nullptr);
}

// The reply carries the awards won and a complete new status, so the tiers are rebuilt from it in
// full rather than adjusted one by one.
void ActivityController::getTakeOnceTopUpAwardsData(engine::CCObject* object) {
    pb::TakeOnceTopUpAwards message;
    if (!parseMsgBody(object, kTakeOnceTopUp, &message)) return;
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataTakeOnceTopUpAwards: no player yet");
    // The list is rebuilt before the awards are shown, unlike the other take replies.
    fillOnceTopUpAwards(message.status());
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    post("UITopUpOnceAwardList", nullptr);
}

// Ends with both notifications, so the list reply and the buy reply announce themselves alike and
// neither handler posts on its own. The list belongs to ActivityManager, which is why these two
// handlers need no player.
void ActivityController::fillVipShopItems(const pb::GetVIPShopItems& message) {
    rebuild<VIPShopItemData>(ActivityManager::getInstance()->getVIPShopItemList(), message.itemlist(),
                             [](const pb::VIPShopItem& item, VIPShopItemData* gift, int) {
                                 gift->vipLevel = item.viplv();
                                 gift->isBought = item.isbought();
                                 gift->canBuy = item.canbuy();
                                 gift->cost = item.cost();
                                 gift->itemStr = RecordFill::awardString(item.awardpreview());
                                 CCLog("data->itemStr==%s", gift->itemStr.c_str());
                             });
    post("UIVIPShopItems", nullptr);
    post("UIDollarChange", nullptr);
}

void ActivityController::getVIPShopItemsData(engine::CCObject* object) {
    pb::GetVIPShopItems message;
    if (!parseMsgBody(object, kVipShopItems, &message)) return;
    fillVipShopItems(message);
}

void ActivityController::getBuyVIPShopItemData(engine::CCObject* object) {
    pb::BuyVIPShopItem message;
    if (!parseMsgBody(object, kBuyVipShopItem, &message)) return;
    // The bought items are handed over before the fill, because the fill posts the notifications
    // and listeners should find the items already taken.
    GameHelper::takeAwards(message.items(), nullptr, 0);
    fillVipShopItems(message.status());
}

void ActivityController::getCurrentFateInfoData(engine::CCObject* object) {
    pb::GetCurrentFateInfo message;
    if (!parseMsgBody(object, kCurrentFateInfo, &message)) return;
    // The id is kept as decimal text, the form in which the fate table is keyed, so 7 is stored as
    // "7" and can be given to getFateItemData.
    ActivityManager::getInstance()->setFateId(decimal(message.fateid()));
    ActivityManager::getInstance()->setFeeFateUsed(message.feefateused());
    post("UIGetCurrentFateInfo", nullptr);
}

// Stores the same two values as the fate info reply. Only the notification differs, which lets a
// screen tell a draw from a plain refresh.
void ActivityController::getTakeFateData(engine::CCObject* object) {
    pb::TakeFate message;
    if (!parseMsgBody(object, kTakeFate, &message)) return;
    ActivityManager::getInstance()->setFateId(decimal(message.fateid()));
    ActivityManager::getInstance()->setFeeFateUsed(message.feefateused());
    post("UITakeFate", nullptr);
}

// Takes over a complete sale status and posts the notification itself, so callers must not post it
// again. The player must exist already; `logAwards` chooses between two log lines and changes
// nothing that is stored.
void ActivityController::applyGemSale(const pb::GemSaleList& list, bool logAwards) {
    Person* person = activitycontroller::currentPerson();
    person->setgemcount(list.gemcount());
    person->gemSaleRemainingSeconds = list.remainingseconds();
    rebuild<BaoyuData>(person->gemItemList, list.shopitems(), [&](const pb::GemItem& item, BaoyuData* good, int) {
        good->typeID = decimal(item.id());
        good->price = decimal(item.price());
        // The flag is held as text, so readers have to compare with "1" or "0"; as a string, "0"
        // is not empty.
        good->hasBought = item.hasbought() ? "1" : "0";
        good->awardStr = RecordFill::awardString(item.award());
        if (logAwards) {
            CCLog("str==%s", good->awardStr.c_str());
        } else {
            // The cast makes the argument match %lld whatever integer type the message uses for
            // the id.
            CCLog("data->typeID==%s,item.id()==%lld", good->typeID.c_str(), static_cast<long long>(item.id()));
        }
    });
    post("UIGet_GemSaleList", nullptr);
}

void ActivityController::getGemSaleListData(engine::CCObject* object) {
    pb::GemSaleList message;
    if (!parseMsgBody(object, kGemSaleList, &message)) return;
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataGemSaleList: no player yet");
    applyGemSale(message, false);
}

void ActivityController::getBuyGemShopItemData(engine::CCObject* object) {
    pb::BuyGemShopItem message;
    if (!parseMsgBody(object, kBuyGemShopItem, &message)) return;
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataBuyGemShopItem: no player yet");
    // Runs before applyGemSale, which overwrites the gem count with the one in the status and then
    // posts. The count left standing is therefore the status's own.
    GameHelper::takeAwards(message.newitems(), nullptr, 0);
    applyGemSale(message.status(), true);
}

// Replaces the remaining time and all rules but posts nothing, since the two callers announce
// different things. Both check for the player first, as this method does not.
void ActivityController::applyTreasureRules(const pb::GetTreasureAwardsList& list) {
    Person* person = activitycontroller::currentPerson();
    CutLog cuts(kTreasureAwardsList);
    person->treasureRemainingSeconds = list.remainingseconds();
    rebuild<XianbaoData>(person->treasureAwardList, list.rules(),
                         [&](const pb::TreasureAwardInfo& rule, XianbaoData* record, int) {
                             record->index = decimal(rule.index());
                             record->totalTakeCount = decimal(rule.totaltakecount());
                             record->takenCount = decimal(rule.takencount());
                             record->awardStr = RecordFill::awardString(rule.newitems());
                             const int room = static_cast<int>(record->costStrs.size());
                             // Cost items beyond the record's slots are dropped and noted, as with
                             // the top-up tiers; slots without an item keep their start value.
                             if (rule.costitems_size() > room) cuts.note();
                             for (int k = 0; k < std::min(rule.costitems_size(), room); ++k) {
                                 record->costStrs[static_cast<size_t>(k)] = RecordFill::awardString(rule.costitems(k));
                             }
                         });
}

void ActivityController::getTreasureAwardsListData(engine::CCObject* object) {
    pb::GetTreasureAwardsList message;
    if (!parseMsgBody(object, kTreasureAwardsList, &message)) return;
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataGetTreasureAwardsList: no player yet");
    applyTreasureRules(message);
    post("UIGet_GetTreasureAwardsList", nullptr);
}

void ActivityController::getTakeTreasureAwardsData(engine::CCObject* object) {
    pb::TakeTreasureAwards message;
    if (!parseMsgBody(object, kTakeTreasureAwards, &message)) return;
    CC_REFUSE_IF(activitycontroller::currentPerson() == nullptr, "DataTakeTreasureAwards: no player yet");
    // The awards are taken before the rules are rebuilt, and both notifications wait until the two
    // steps are done.
    GameHelper::takeAwards(message.newitems(), nullptr, 0);
    applyTreasureRules(message.status());
    post("UIGet_GetTreasureAwardsList", nullptr);
    // Posted only for a take; the plain list reply leaves it out.
    post("UIDollarChange", nullptr);
}

void ActivityController::getTopConsumptionListData(engine::CCObject* object) {
    pb::TopConsumptionList message;
    if (!parseMsgBody(object, kTopConsumptionList, &message)) return;
    Person* person = activitycontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetTopConsumptionList: no player yet");
    person->setconsumeddollar(message.consumeddollar());
    person->topConsumptionRemainingSeconds = message.remainingseconds();
    // Records keep the order of the message, and the place shown comes from the line's own order
    // field, not from its position.
    rebuild<ConsumptionData>(person->topConsumptionList, message.list(),
                             [](const pb::ConsumptionInfo& line, ConsumptionData* record, int) {
                                 record->characterId = decimal(line.characterid());
                                 record->characterName = line.charactername();
                                 record->characterLevel = decimal(line.characterlevel());
                                 record->consumedDollar = decimal(line.consumeddollar());
                                 record->order = decimal(line.order());
                             });
    // The display records give each award its name and count; an award whose template the
    // tables lack has none, and its label stays empty.
    engine::CCArray* shown = GameHelper::getAward(message.awardlist(), engine::CCArray::create());
    LangMgr* texts = LangMgr::getInstance();
    rebuild<xiaohaoawardData>(
        person->topConsumptionAwardList, message.awardlist(), [&](const pb::Award& award, xiaohaoawardData* rank, int n) {
            // Ranks are counted from the position in the award list: entry 0 gets rank 1, entry 4
            // gets rank 5.
            rank->rankText = texts->formatText(kRankLabelText, "d", kLabelBytes, n + 1);
            // The bounds test comes before objectAtIndex because the display array can be shorter
            // than the award list. An object of another type casts to null and ends in the same
            // empty label.
            auto* display = static_cast<unsigned>(n) < shown->count()
                                ? dynamic_cast<AwardData*>(shown->objectAtIndex(static_cast<unsigned>(n)))
                                : nullptr;
            rank->awardText = display != nullptr ? texts->formatText(kAwardLabelText, "ss", kLabelBytes,
                                                                     display->name.c_str(), display->count.c_str())
                                                 : std::string();
            // Built from the message rather than the display record, so it is filled even when the
            // label stays empty.
            rank->awardStr = RecordFill::awardString(award);
        });
    post("UIGet_GetTopConsumptionList", nullptr);
}

// Stores the four values that both bowl replies share. The award dollar is not among them, so a
// status reply leaves the last winnings as they were.
void ActivityController::applyTreasureBowl(const pb::JubaopenStatus& status) {
    ActivityManager* activities = ActivityManager::getInstance();
    activities->setTreasureBowlLevel(status.level());
    activities->setTreasureBowlCoin(status.coin());
    activities->setTreasureBowlRemainingSeconds(status.remainingseconds());
    activities->setTreasureBowlMaxLevel(status.maxlevel());
}

void ActivityController::getJubaopenStatusData(engine::CCObject* object) {
    pb::JubaopenStatus message;
    if (!parseMsgBody(object, kJubaopenStatus, &message)) return;
    applyTreasureBowl(message);
    // The payload tells the two bowl replies apart under one notification name: "0" for a status,
    // "1" for a level-up.
    post("UIUpdateTreasureBowl", engine::CCString::create("0"));
}

void ActivityController::getLevelUpJubaopenData(engine::CCObject* object) {
    pb::LevelUpJubaopen message;
    if (!parseMsgBody(object, kLevelUpJubaopen, &message)) return;
    applyTreasureBowl(message.status());
    // The winnings are the first award's; a reply without one won nothing.
    ActivityManager::getInstance()->setTreasureBowlAwardDollar(q7proto::at_or_default(message.awards(), 0).dollar());
    // Posted after the winnings are stored, so a listener that sees "1" can read them from
    // ActivityManager at once.
    post("UIUpdateTreasureBowl", engine::CCString::create("1"));
}
