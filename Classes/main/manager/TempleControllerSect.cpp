// The sect and temple-map handlers of the temple controller.
#include <cinttypes>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/TempleControllerShared.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace {

namespace pb = Q7::Protocol;
using templecontroller::decimal;
using templecontroller::post;

// The same names are spelled out as literals in kTempleRows in TempleController.cpp. A renamed
// message has to be changed in both places, or the observer and the parse no longer use the same
// name.
const char* const kTempleListOfMap = "DataGetTempleListOfMap";
const char* const kSelectSect = "DataSelectSect";
const char* const kChangeSect = "DataChangeSect";
const char* const kSectAllJobInfo = "DataGetSectAllJobInfo";
const char* const kSectItemList = "DataGetSectItemList";
const char* const kBuySectItem = "DataBuySectItem";
const char* const kTakeSectTitleAward = "DataTakeSectTitleAward";
const char* const kChangeTempleMap = "DataChangeTempleMap";
const char* const kSectRankInfo = "DataGetSectRankInfo";
const char* const kTakeSectCreditAward = "DataTakeSectCreditAward";
const char* const kClearChangeTempleMapTime = "DataClearChangeTempleMapTime";
const char* const kAttackTemple = "DataAttackTemple";
const char* const kBuyTaoFaLing = "DataBuyTaoFaLing";
const char* const kMapTempleCount = "DataGetMapTempleCount";
const char* const kSectAttackReportList = "DataSectAttackReportList";
const char* const kSectStrikeback = "DataSectStrikeback";
const char* const kAttackTempleNeedRefresh = "DataAttackTempleNeedRefresh";
const char* const kSectStrikebackResult = "DataSectStrikebackResult";
const char* const kSectTempleReturnToBase = "DataSectTempleReturnToBase";

// Language texts of the sect feedback.
constexpr int kSectChangedText = 240;
constexpr int kTitleAwardTakenText = 125;
constexpr int kTempleMovedText = 252;
// Which of this text and the next is shown depends on issuccess in the reply to clearing the map
// time.
constexpr int kMapTimeClearedText = 539;
constexpr int kMapTimeNotClearedText = 474;
constexpr int kTokensBoughtText = 324;
constexpr int kAttackNeedsRefreshText = 335;
constexpr int kReturnedToBaseText = 478;

SectarianManager* sect() {
    return SectarianManager::getInstance();
}

// A new temple record filled from the standing; the caller owns its reference.
TempleOneInfoData* newTempleInfo(const pb::CharacterSectInfo& info) {
    // The reference from new passes to the caller, who must either hand it to a list that takes it
    // over or autorelease it, as getSectStrikebackData does.
    auto* record = new TempleOneInfoData();
    RecordFill::templeOneInfo(info, record);
    return record;
}

// Replaces a Person list with one record per entry; the list owns them.
template <class Record, class Entry, class Fill>
void refill(engine::CCArray* list, const google::protobuf::RepeatedPtrField<Entry>& entries, Fill fill) {
    // A list the player does not have is skipped, and the other values of the same reply still
    // apply.
    if (list == nullptr) return;
    // Emptied before filling, so a reply without entries leaves an empty list, not the old rows.
    list->removeAllObjects();
    for (const Entry& entry : entries) {
        auto* record = new Record();
        fill(entry, record);
        list->addObject(record);
        // The count goes from 1 at new to 2 in the list and back to 1 here, which leaves the list
        // as sole owner; the next removeAllObjects then frees the record unless someone else
        // retained it.
        record->release();
    }
}

}  // namespace

// Fills the given record in place, which lets getAttackTempleData refresh a temple that is already
// in the map's list without replacing the object.
void TempleController::fillTempleInfo(const pb::CharacterSectInfo& info, TempleOneInfoData* record) {
    RecordFill::templeOneInfo(info, record);
}

// Rows are looked up by the map index as decimal text, and the count is stored as text too: index
// 3 with 12 temples finds the row "3" and sets its templeCount to "12".
bool TempleController::applyTempleCount(const pb::MapTempleCount& entry) {
    SectarianMapData* row = sect()->getSectMapData(decimal(entry.mapindex()));
    if (row == nullptr) return false;
    row->templeCount = decimal(entry.templecount());
    return true;
}

// Needs a current player: the pointer is used unchecked, and both callers, the item list and the
// purchase, refuse beforehand when there is none. The feats and the whole item list are replaced
// together, so the balance and the goods come from the same message.
void TempleController::fillSectShop(const pb::GetSectShopItemList& list) {
    Person* person = templecontroller::currentPerson();
    person->setsectfeats(static_cast<int>(list.nowfeats()));
    refill<SectaeianitemData>(person->sectShopItemList, list.shopitems(), RecordFill::sectShopItem);
}

// Like fillSectShop this relies on its callers to have checked for a player. The rank screen and
// the award reply both pass through here, so the flags, the credit needed and the award list
// change as one.
void TempleController::fillCreditAwards(const pb::SectCreditAward& status) {
    Person* person = templecontroller::currentPerson();
    person->sethastakenallawards(status.hastakenallawards());
    person->setcantakenextaward(status.cantakenextaward());
    person->setnextawardneedcredit(status.nextawardneedcredit());
    refill<sectrankawardData>(person->sectCreditAwardList, status.nextawardview(), RecordFill::sectRankAward);
}

// Replaces the temples of the map being viewed. Later attack replies look for their defender in
// this list, so it decides which temples they can refresh.
void TempleController::getTempleListOfMapData(engine::CCObject* object) {
    pb::OtherTempleListInfo message;
    if (!parseMsgBody(object, kTempleListOfMap, &message)) return;
    // Done only after a successful parse, so a bad body keeps the temples already listed.
    sect()->clearMapTemples();
    for (const pb::CharacterSectInfo& info : message.temples()) {
        TempleOneInfoData* record = newTempleInfo(info);
        CCLog("temData->id==%lld", static_cast<long long>(info.id()));
        sect()->addMapTemple(record);  // the list takes over the reference
    }
    // The reply also brings the count of temples for a map. The result is ignored: if that map has
    // no row, the list just stored is still valid and is posted all the same.
    applyTempleCount(message.templeinfo());
    post("UIGetTempleListOfMap", nullptr);
}

// Stores the chosen sect only. In contrast to a change of sect, no map is set, no text is shown
// and no screen is told.
void TempleController::getSelectSectData(engine::CCObject* object) {
    pb::SelectSect message;
    if (!parseMsgBody(object, kSelectSect, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataSelectSect: no player yet");
    person->setsecttype(message.newsecttype());
}

void TempleController::getChangeSectData(engine::CCObject* object) {
    pb::ChangeSect message;
    if (!parseMsgBody(object, kChangeSect, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataChangeSect: no player yet");
    person->setsecttype(message.newsecttype());
    // A change of sect brings a map along, so the sect and the temple's map are both set before
    // the base screen is told to redraw.
    person->setmapoftemple(message.nowmapindex());
    templecontroller::toast(kSectChangedText);
    post("UI_UpdateSectarianBaseInfo", nullptr);
}

void TempleController::getSectAllJobInfoData(engine::CCObject* object) {
    pb::GetSectAllJobInfo message;
    if (!parseMsgBody(object, kSectAllJobInfo, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetSectAllJobInfo: no player yet");
    // The rank reply writes this same field, so it holds the date from whichever of the two
    // replies arrived last.
    person->nextrefreshdate = message.nextrefreshdate();
    sect()->clearSectJobs();
    CCLog("temples_size==%d", message.temples_size());
    // No release follows, because addSectJob is handed the reference made by newTempleInfo, as
    // addMapTemple is above.
    for (const pb::CharacterSectInfo& info : message.temples()) sect()->addSectJob(newTempleInfo(info));
    post("UIGetSectAllJobInfo", nullptr);
}

void TempleController::getSectItemListData(engine::CCObject* object) {
    pb::GetSectShopItemList message;
    if (!parseMsgBody(object, kSectItemList, &message)) return;
    // fillSectShop uses the player without a check of its own, so the refusal has to stand here.
    CC_REFUSE_IF(templecontroller::currentPerson() == nullptr, "DataGetSectItemList: no player yet");
    fillSectShop(message);
    post("UIGet_GetSectItemList", nullptr);
}

// The reply holds both the goods bought and a full new shop list. The awards are taken first, then
// the shop goes through the same fill and the same post as a plain list reply, so the screen needs
// no separate path for a purchase.
void TempleController::getBuySectItemData(engine::CCObject* object) {
    pb::BuySectShopItem message;
    if (!parseMsgBody(object, kBuySectItem, &message)) return;
    CC_REFUSE_IF(templecontroller::currentPerson() == nullptr, "DataBuySectItem: no player yet");
    GameHelper::takeAwards(message.newitems(), nullptr, 0);
    fillSectShop(message.status());
    post("UIGet_GetSectItemList", nullptr);
}

void TempleController::getTakeSectTitleAwardData(engine::CCObject* object) {
    // Reads no field: the reply itself says the award was taken.
    pb::TakeSectTitleAward message;
    // The result is dropped on purpose, but a missing player still ends the handler before the
    // toast and the flag.
    parseMsgBody(object, kTakeSectTitleAward, &message);
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataTakeSectTitleAward: no player yet");
    templecontroller::toast(kTitleAwardTakenText);
    // Set before the post, so a screen that reads the flag on the message finds the award already
    // taken.
    person->sethastakesecttitledailyaward(true);
    post("UITakeSectTitleAward", nullptr);
}

// Moves the temple to the map named in the reply and brings the listed maps' counts up to date.
// Maps without a row are passed over and the rest still apply.
void TempleController::getChangeTempleMapData(engine::CCObject* object) {
    pb::ChangeTempleMap message;
    if (!parseMsgBody(object, kChangeTempleMap, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataChangeTempleMap: no player yet");
    person->setmapoftemple(static_cast<int>(message.newmap()));
    for (const pb::MapTempleCount& entry : message.status()) {
        if (!applyTempleCount(entry)) continue;
        // This lookup cannot come back empty: applyTempleCount has just found the row under the
        // same key, and the loop skipped the entry otherwise.
        SectarianMapData* row = sect()->getSectMapData(decimal(entry.mapindex()));
        CCLog("myData->name==%s,myData->templeCount==%d", row->name.c_str(), entry.templecount());
    }
    templecontroller::toast(kTempleMovedText);
    post("UIChangeTempleMap", nullptr);
}

// Refreshes all the rank screen shows before the single post: the refresh date, the credit award
// state and the ranked temples. These temples go into the player's own list, not into the map list
// that attack replies search.
void TempleController::getSectRankInfoData(engine::CCObject* object) {
    pb::GetSectRankInfo message;
    if (!parseMsgBody(object, kSectRankInfo, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetSectRankInfo: no player yet");
    person->nextrefreshdate = message.nextrefreshdate();
    fillCreditAwards(message.status());
    refill<TempleOneInfoData>(person->sectRankTempleList, message.temples(), RecordFill::templeOneInfo);
    post("UIGet_GetSectRankInfo", nullptr);
}

// Only the credit award state is renewed; the ranked temples and the refresh date stay as the last
// rank reply left them. The post is the one used for the full rank reply, so that screen redraws
// from a mix of both.
void TempleController::getTakeSectCreditAwardData(engine::CCObject* object) {
    pb::TakeSectCreditAward message;
    if (!parseMsgBody(object, kTakeSectCreditAward, &message)) return;
    CC_REFUSE_IF(templecontroller::currentPerson() == nullptr, "DataTakeSectCreditAward: no player yet");
    GameHelper::takeAwards(message.awardview(), nullptr, 0);
    fillCreditAwards(message.status());
    post("UIGet_GetSectRankInfo", nullptr);
}

// The toast is the only effect for either outcome; no player data changes and no screen message
// goes out.
void TempleController::getClearChangeTempleMapTimeData(engine::CCObject* object) {
    pb::ClearChangeTempleMapTime message;
    if (!parseMsgBody(object, kClearChangeTempleMapTime, &message)) return;
    templecontroller::toast(message.issuccess() ? kMapTimeClearedText : kMapTimeNotClearedText);
}

void TempleController::getAttackTempleData(engine::CCObject* object) {
    pb::AttackTemple message;
    if (!parseMsgBody(object, kAttackTemple, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataAttackTemple: no player yet");
    // The count left is taken from the reply instead of being lowered by one here, so a repeated
    // reply cannot subtract twice.
    person->setsecttaofaling(message.nowtaofalingcount());
    CCLog("info.nowtaofalingcount()==%d", message.nowtaofalingcount());
    // The defender's temple on the current map shows its new state.
    if (TempleOneInfoData* defender = sect()->findMapTemple(decimal(message.defenderinfo().id()))) {
        fillTempleInfo(message.defenderinfo(), defender);
    } else {
        CCLog("没找到该玩家的数据");
    }
    post("UIUpdatePersonData", nullptr);
    post("UI_UpdateSectarianBaseInfo", nullptr);
    post("UIUpdateSectarianOenTempleInfo", nullptr);
}

// Both values are totals from the reply and overwrite the stored ones. A player holding 3 who
// receives a count of 8 then has 8, not 11.
void TempleController::getBuyTaoFaLingData(engine::CCObject* object) {
    pb::BuyTaoFaLing message;
    if (!parseMsgBody(object, kBuyTaoFaLing, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataBuyTaoFaLing: no player yet");
    person->setsecttaofaling(message.taofalingcount());
    person->settodaybuytaofalingtimes(message.todaybuytaofalingtimes());
    post("UI_UpdateSectarianBaseInfo", nullptr);
    post("UIUpdateSectarianOenTempleInfo", nullptr);
    post("UIUpdatePersonData", nullptr);
    templecontroller::toast(kTokensBoughtText);
}

void TempleController::getMapTempleCountData(engine::CCObject* object) {
    pb::GetMapTempleCount message;
    if (!parseMsgBody(object, kMapTempleCount, &message)) return;
    // The result is ignored entry by entry, so one map without a row does not stop the others, and
    // the post goes out once after the last.
    for (const pb::MapTempleCount& entry : message.maps()) applyTempleCount(entry);
    post("UIGetMapTempleCount", nullptr);
}

void TempleController::getSectAttackReportListData(engine::CCObject* object) {
    pb::SectAttackReportList message;
    if (!parseMsgBody(object, kSectAttackReportList, &message)) return;
    // Clearing drops the old reports, so a pointer from findAttackReport must not be kept across
    // this reply unless it was retained.
    sect()->clearAttackReports();
    for (const pb::SectAttackReport& entry : message.reports()) {
        auto* report = new AttackReportData();
        RecordFill::attackReport(entry, report);
        sect()->addAttackReport(report);  // the list takes over the reference
    }
    post("UISectAttackReportList", nullptr);
}

// Prepares a strike-back: the target travels with the post as a record of its own and is put into
// no list.
void TempleController::getSectStrikebackData(engine::CCObject* object) {
    pb::SectStrikeback message;
    if (!parseMsgBody(object, kSectStrikeback, &message)) return;
    TempleOneInfoData* target = newTempleInfo(message.targetinfo());
    // With no list to own it, the autorelease pool holds the record; an observer that keeps it
    // longer has to retain it.
    target->autorelease();
    // Remembers the id of the report, not of the target's temple, and does so before the post so
    // that the screen can already rely on it.
    sect()->setStrikebackTarget(decimal(message.reportid()));
    post("UISectStrikeback", target);
}

void TempleController::getAttackTempleNeedRefreshData(engine::CCObject* object) {
    // The message has no field: whatever the parse says, the screen must refresh.
    pb::AttackTempleNeedRefresh message;
    parseMsgBody(object, kAttackTempleNeedRefresh, &message);
    templecontroller::toast(kAttackNeedsRefreshText);
    post("UIAttackTempleNeedRefresh", nullptr);
}

// Updates the one matching report in place. An id that is not in the current list changes nothing,
// yet the post still goes out so the screen hears that the fight is over.
void TempleController::getSectStrikebackResultData(engine::CCObject* object) {
    pb::SectStrikebackResult message;
    if (!parseMsgBody(object, kSectStrikebackResult, &message)) return;
    if (AttackReportData* report = sect()->findAttackReport(decimal(message.id()))) {
        report->isstrikeback = message.isstrikeback();
    }
    post("UISectStrikebackResult", nullptr);
}

void TempleController::getSectTempleReturnToBaseData(engine::CCObject* object) {
    pb::SectTempleReturnToBase message;
    if (!parseMsgBody(object, kSectTempleReturnToBase, &message)) return;
    Person* person = templecontroller::currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataSectTempleReturnToBase: no player yet");
    // Sets the same map field as a normal move, but this reply brings no temple counts, so the map
    // rows keep theirs.
    person->setmapoftemple(message.newmap());
    templecontroller::box(kReturnedToBaseText);
    post("UISectTempleReturnToBase", nullptr);
}
