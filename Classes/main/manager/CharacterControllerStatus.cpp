// The player's status and the timed events: mail read, tutorial step and quest finished, the
// daily reset of the level run, a name change, the Lundao debate ranking, the month card,
// daily top-up and return gifts, the Tianyuan companion collections, alchemy, the red-dot
// word and the list of top-up goods.
//
// Each holder is the one that owns the state: the player (mails, month card), TaskManager
// (collections), AlchemyManager, RemindManager, PersonManager (recharge goods) and
// LundaoManager (the debate status).
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

using charactercontroller::currentPerson;
using charactercontroller::kAnnounceAwards;
using charactercontroller::showToast;

// GameHelper::takeAwards kind that posts "UIReturnGiftTaken".
constexpr int kReturnGiftAwards = 1;

// These texts are passed to parseMsgBody as they stand, odd spellings such as "ReadMaikl" and
// "Alchimest" included. Changing one changes the name under which a reply is parsed.
const char* const kReadMail = "ReadMaikl";
const char* const kFinishGuide = "DataFinishGuide";
const char* const kChangeName = "DataChangeName";
const char* const kLundaoStatus = "DataLundaoStatus";
const char* const kAdmireLundao = "DataAdmireLundao";
const char* const kAttackLundao = "DataAttackLundao";
const char* const kMonthVipStatus = "MonthVipStatus";
const char* const kTakeDailyMonthVipAward = "TakeDailyMonthVipAward";
const char* const kDailyTopUpAward = "DataGetDailyTopUpAward";
const char* const kTianYuanStatus = "DataTianYuanCollectStatus";
const char* const kTakeTianYuanAward = "DataTakeTianYuanCollectAward";
const char* const kReturnGiftTaken = "ReturnGiftTaken";
const char* const kAlchemistStatus = "DataGetAlchimestStatus";
const char* const kMakeAlchemist = "DataMakeAlchimest";
const char* const kHasUnopitionStatus = "DataHasUnopitionStatus";
const char* const kTopUpGoodList = "DataTopUpGoodList";

// Both alchemy replies come through here. Level and experience are set to the values received, not
// added to the old ones, so applying the same status twice gives the same result.
void setAlchemy(const Q7::Protocol::AlchemistStatus& status) {
    AlchemyManager* alchemy = Singleton<AlchemyManager>::getInstance();
    alchemy->setAlchemyLevel(status.level());
    alchemy->setAlchemyExp(status.exp());
}

}  // namespace

void CharacterController::getReadMaiklData(engine::CCObject* object) {
    Q7::Protocol::ReadMail message;
    if (!parseMsgBody(object, kReadMail, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ReadMaikl: no player yet");
    // A refused read ends here, and every mail keeps its status.
    if (!message.success()) {
        CCLog("ReadMail 读取邮件失败！ false");
        return;
    }
    CCLog("ReadMail 读取邮件成功！ success");
    // The reply names no mail: every unread mail without an attachment counts as read.
    engine::CCArray* mails = person->getMailList();
    // The null test is part of the loop condition, so a player without a mail list simply gets no
    // pass through the loop.
    for (unsigned i = 0; mails != nullptr && i < mails->count(); ++i) {
        auto* mail = dynamic_cast<MailInfo*>(mails->objectAtIndex(i));
        // Status goes from "0" to "1" only for mails without an attachment. One that still has its
        // attachment stays at "0" until getAttachData clears the attachment and sets the status
        // itself.
        if (mail != nullptr && mail->status == "0" && !mail->hasattachment) mail->status = "1";
    }
}

void CharacterController::getFinishGuideData(engine::CCObject* object) {
    // Nothing is read: the tutorial moves on by itself.
    Q7::Protocol::FinishGuide message;
    // The result is dropped on purpose: nothing follows that depends on the body.
    parseMsgBody(object, kFinishGuide, &message);
}

// The message object is ignored, and the event itself is the whole signal.
void CharacterController::getLiudaoNextDayData(engine::CCObject*) {
    controllers::post("UILiudaoNewDay", nullptr);
}

void CharacterController::getChangeNameData(engine::CCObject* object) {
    // No field is read; the new name comes with the player's record.
    Q7::Protocol::ChangeName message;
    parseMsgBody(object, kChangeName, &message);
    // The toast and the two events below do not depend on what was parsed, as no field of the
    // reply is used.
    showToast(LangMgr::getInstance()->getText(273));
    m_notificationCenter->postNotification("UIUpdatePersonData");
    m_notificationCenter->postNotification("UIUpdateChangeName");
}

// The status reply and the attack reply share this step. The record that LundaoManager owns is
// filled in place, so holders of that pointer see the new values, and the event follows once the
// filling is done.
void CharacterController::updateLundao(const Q7::Protocol::LundaoStatus& status) {
    RecordFill::lundaoStatus(status, Singleton<LundaoManager>::getInstance()->getStatusData());
    m_notificationCenter->postNotification("UIUpdateLundao");
}

void CharacterController::getLundaoStatusData(engine::CCObject* object) {
    Q7::Protocol::LundaoStatus message;
    if (!parseMsgBody(object, kLundaoStatus, &message)) return;
    updateLundao(message);
}

void CharacterController::getAdmireLundaoData(engine::CCObject* object) {
    // The insight gained is not read; the status that follows carries it.
    Q7::Protocol::AdmireLundao message;
    parseMsgBody(object, kAdmireLundao, &message);
    // The right to admire is switched off locally at once, so it is already gone when the event
    // below goes out and before the next status arrives.
    Singleton<LundaoManager>::getInstance()->getStatusData()->setCanadmire(false);
    showToast(LangMgr::getInstance()->getText(215));
    m_notificationCenter->postNotification("UIUpdateAdmireLundao");
}

void CharacterController::getAttackLundaoData(engine::CCObject* object) {
    Q7::Protocol::AttackLundao message;
    if (!parseMsgBody(object, kAttackLundao, &message)) return;
    // The two toasts are independent. A reply with both flags shows text 117, then applies the
    // status, then shows text 90; the status is applied whichever flags are set.
    if (message.emptyposition()) showToast(LangMgr::getInstance()->getText(117));
    updateLundao(message.status());
    if (message.needrefresh()) showToast(LangMgr::getInstance()->getText(90));
}

void CharacterController::getTaskFinishedData(engine::CCObject*) {
    // Only a flag is raised here. The message object is not read and no event is posted, so
    // whoever reads the flag acts on it later.
    GameInfo::getInstance()->setPendingFlag(true);
}

void CharacterController::getMonthVipStatusData(engine::CCObject* object) {
    Q7::Protocol::MonthVipStatus message;
    if (!parseMsgBody(object, kMonthVipStatus, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "MonthVipStatus: no player yet");
    // The player's existing month card record is filled in place before the event, which carries
    // no object, so observers read the new values from the player.
    RecordFill::monthVipStatus(message, person->yuekaData);
    controllers::post("UIMonthVipStatus", nullptr);
}

void CharacterController::getTakeDailyMonthVipAwardData(engine::CCObject* object) {
    Q7::Protocol::TakeDailyMonthVipAward message;
    if (!parseMsgBody(object, kTakeDailyMonthVipAward, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "TakeDailyMonthVipAward: no player yet");
    // This reply brings only the daily status, so it goes through monthVipDailyStatus and not the
    // full fill used by getMonthVipStatusData. Status and event come before the awards are
    // announced.
    RecordFill::monthVipDailyStatus(message.status(), person->yuekaData);
    controllers::post("UIMonthVipStatus", nullptr);
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
}

void CharacterController::getDailyTopUpAwardData(engine::CCObject* object) {
    Q7::Protocol::GetDailyTopUpAward message;
    if (!parseMsgBody(object, kDailyTopUpAward, &message)) return;
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    // The awards are taken before this event, so its observers run after that step. The event
    // carries the fixed text "1", not a value from the reply.
    controllers::post("UIGetAwardDayFirst", engine::CCString::create("1"));
}

void CharacterController::updateTianyuanStatus(const Q7::Protocol::TianYuanCollectStatus& status) {
    TaskManager* tasks = TaskManager::getInstance();
    // Only the collections named in the reply are touched, and rows it leaves out keep their flags
    // and companions. The rows belong to TaskManager and are changed in place.
    for (const Q7::Protocol::TianYuanCollect& collect : status.collectinfo()) {
        TianyuanCollectData* row = tasks->findTianyuanCollect(controllers::decimal(collect.id()));
        if (row == nullptr) {
            CCLog("数据出错啦，该id的天缘配置表里不存在。");
            // An id without a row is logged and skipped, so one unknown collection does not stop
            // the others from being updated.
            continue;
        }
        row->hasTakenAward = collect.hastakenaward();
        row->canTakeAward = collect.cantakeaward();
        // All slots are reset first, so ids from a longer earlier list do not linger. If four
        // companions were owned and two are sent now, the third and fourth slots go back to their
        // starting value.
        row->ownedNpcIds = noOwnedNpcIds();
        // The row has room for a fixed number of companions; the rest are dropped.
        const int room = static_cast<int>(row->ownedNpcIds.size());
        // The smaller number bounds the copy loop and keeps it inside the row. With room for 6, a
        // reply with 8 companions keeps the first 6, and one with 2 keeps both.
        const int kept = std::min(collect.existsnpcs_size(), room);
        if (collect.existsnpcs_size() > room) {
            CCLog("Tianyuan %s: %d owned companions, %d kept", row->id.c_str(), collect.existsnpcs_size(), room);
        }
        // The count stored is the number kept, not the number sent, so it never points past the
        // slots that were filled.
        row->ownedNpcCount = kept;
        for (int j = 0; j < kept; ++j) row->ownedNpcIds[j] = controllers::decimal(collect.existsnpcs(j));
    }
    // Sorting comes after the loop, when all rows have their new flags, and before the event, so
    // observers find the list in its final order.
    tasks->sortTianyuanList();
    controllers::post("UIGetTianYuanList", nullptr);
}

void CharacterController::getTianYuanCollectStatusData(engine::CCObject* object) {
    Q7::Protocol::TianYuanCollectStatus message;
    if (!parseMsgBody(object, kTianYuanStatus, &message)) return;
    updateTianyuanStatus(message);
}

void CharacterController::getTakeTianYuanCollectAwardData(engine::CCObject* object) {
    Q7::Protocol::TakeTianYuanCollectAward message;
    if (!parseMsgBody(object, kTakeTianYuanAward, &message)) return;
    // The awards are taken first. The status that follows updates the rows and posts the list
    // event, so the list is redrawn after the awards step.
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    updateTianyuanStatus(message.status());
}

void CharacterController::getReturnGiftTakenData(engine::CCObject* object) {
    Q7::Protocol::ReturnGiftTaken message;
    if (!parseMsgBody(object, kReturnGiftTaken, &message)) return;
    // The kind passed here is kReturnGiftAwards, unlike the other award replies in this group, so
    // takeAwards posts the return gift event.
    GameHelper::takeAwards(message.list(), nullptr, kReturnGiftAwards);
}

void CharacterController::getAlchimestStatusData(engine::CCObject* object) {
    Q7::Protocol::AlchemistStatus message;
    if (!parseMsgBody(object, kAlchemistStatus, &message)) return;
    setAlchemy(message);
    m_notificationCenter->postNotification("UIUpdateAlchemy");
}

void CharacterController::getMakeAlchimestData(engine::CCObject* object) {
    Q7::Protocol::MakeAlchemist message;
    if (!parseMsgBody(object, kMakeAlchemist, &message)) return;
    // The new level and experience are stored before the awards are taken, so anything that the
    // awards set off already sees them.
    setAlchemy(message.status());
    GameHelper::takeAwards(message.award(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIUpdateMakeAlchemist");
}

void CharacterController::getHasUnopitionStatusData(engine::CCObject* object) {
    Q7::Protocol::HasUnOpitionStatus message;
    if (!parseMsgBody(object, kHasUnopitionStatus, &message)) return;
    // The flags are stored before the event, which has no object, so the panels read the new word
    // from RemindManager.
    Singleton<RemindManager>::getInstance()->setFlags(message.hasunopitionstatus());
    controllers::post("UPDATEPANELPOINT", nullptr);
}

void CharacterController::getTopUpGoodListData(engine::CCObject* object) {
    Q7::Protocol::TopUpGoodList message;
    if (!parseMsgBody(object, kTopUpGoodList, &message)) return;
    PersonManager* persons = PersonManager::getInstance();
    // A new list replaces the offer whole, so goods the server dropped are no longer shown;
    // an empty list keeps what is offered.
    if (message.goods_size() > 0) persons->truncateRechargeList(static_cast<size_t>(message.goods_size()));
    for (int i = 0; i < message.goods_size(); ++i) {
        const Q7::Protocol::TopUpGood& good = message.goods(i);
        RechargeData* entry = persons->getRechargeData(i);
        // A position without an entry is skipped, and the goods after it are still copied to their
        // own positions.
        if (entry == nullptr) continue;
        entry->id = good.id();
        entry->price = good.price();
        entry->dollar = good.dollar();
        entry->vipexp = good.vipexp();
        entry->firsttopup = good.firsttopup();
        // The index is the position in the server's list, counted from 0: the third good gets 2.
        // It is rewritten with the other fields, so it follows the new order when the list is
        // rearranged.
        entry->index = i;
    }
    // The event goes out for an empty list too, although no entry was changed.
    m_notificationCenter->postNotification("UIUpdateRechargeData");
}
