// The player's quest, stage progress and daily rewards: the current quest and its award,
// general awards, the newcomer award days, stage records with stars and today's attacks,
// sweeps and their cool-down, bought stage attacks, the daily peaches and the sign-in.
//
// Stage progress lives in TaskManager, the rest in the current player.  A stage or scene the
// tables lack skips that record only (one log line); the posts stay.
#include <cinttypes>
#include <cstdint>
#include <string>

#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/ControllerRecords.h"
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
using charactercontroller::kDescending;
using charactercontroller::kSortEquipment;
using charactercontroller::kSortMagic;

// Each name is handed to parseMsgBody together with the body, so it has to stay paired with the
// protobuf type its handler declares. Some names also serve as the prefix of the log lines for
// skipped stages and scenes. The texts in the CC_REFUSE_IF checks repeat the names by hand, so a
// change to a constant has to be made there too.
const char* const kGetNewcomerAwardList = "DataGetNewcomerAwardList";
const char* const kTakeNewcomerAward = "DataTakeNewcomerAward";
const char* const kCurrentTask = "Get_CurrentTask";
const char* const kTaskAward = "Get_TaskAward";
const char* const kTaskAccomplished = "Notify_TaskComplished";
const char* const kAwardGet = "AwardGet";
const char* const kLevelRecords = "GetLevelRecordsToClient";
const char* const kAttackLevel = "DataAttackLevel";
const char* const kSweepLevel = "SweepLevelRes";
const char* const kCoolDownSweepLevel = "CoolDownSweepLevel";
const char* const kBuyAttackLevelTimes = "BuyAttackLevelTimes";
const char* const kEatDailyPeach = "EatDailyPeach";
const char* const kTodayPeachStatus = "DataTodayPeachStatus";
const char* const kSignToday = "DataSignToday";
const char* const kEatPeach = "DataEatPeach";


// The stage row of a server stage id, or null with one log line.
TaskLevel* stageOf(int64_t levelId, const char* name) {
    // The table is keyed by text, so stage 1203 is looked up as "1203". The caller has to test the
    // result for null; name is used in the log line alone.
    TaskLevel* level = TaskManager::getInstance()->getTaskLevelByKey(longToString(levelId));
    if (level == nullptr) CCLog("%s: no stage %" PRId64 " in the tables, record skipped", name, levelId);
    return level;
}

// The quest the player is on; the player keeps its id as a 32-bit number.
void setTask(Person* person, const Q7::Protocol::Task& task) {
    person->setCurrentTaskId(static_cast<int>(task.taskid()));
    person->setCurrentTaskStatus(task.accomplished());
}

// Shared by getEatDailyPeachData and getTodayPeachStatusData, so that both replies write the same
// three values and the person never holds a noon flag from one reply beside a time from another.
void setPeachStatus(Person* person, const Q7::Protocol::TodayPeachStatus& status) {
    person->setnoon(status.noon());
    person->setnight(status.night());
    person->setcurrenttime(status.currenttime());
}

}  // namespace

// Rebuilds the whole list on every call instead of editing the old one. With seven days of which
// two are taken, the new list holds five rows. When every day is taken the manager gets an empty
// array, not null. The login day count and the list are both stored before the post, so a listener
// reads matching values.
void CharacterController::updateNewcomerAwards(const Q7::Protocol::GetNewcomerAwardList& list) {
    PersonManager* persons = PersonManager::getInstance();
    persons->setLoginDayCount(list.logindaycount());
    engine::CCArray* days = engine::CCArray::create();
    for (const Q7::Protocol::NewcomerAward& award : list.award()) {
        // Taken days leave the list.
        if (award.istaken()) continue;
        auto* day = new NoviceWelfareData();
        // new leaves one reference with this function. autorelease gives it up later, after the
        // array has taken its own, so the array ends up as the holder and no release is needed
        // here.
        day->autorelease();
        RecordFill::noviceDay(award, day);
        days->addObject(day);
    }
    persons->setNewcomerAwardList(days);
    m_notificationCenter->postNotification("UINewcomerAwardList");
}

// As in the other handlers here, a body that does not parse ends the call at once: the stored data
// stays as it was and nothing is posted.
void CharacterController::getNewcomerAwardListData(engine::CCObject* object) {
    Q7::Protocol::GetNewcomerAwardList message;
    if (!parseMsgBody(object, kGetNewcomerAwardList, &message)) return;
    updateNewcomerAwards(message);
}

// The reply carries both the awards and a complete new list in status. The list goes through the
// same rebuild as getNewcomerAwardListData, so the day just taken drops out without a second
// request.
void CharacterController::getTakeNewcomerAwardData(engine::CCObject* object) {
    Q7::Protocol::TakeNewcomerAward message;
    if (!parseMsgBody(object, kTakeNewcomerAward, &message)) return;
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    updateNewcomerAwards(message.status());
}

void CharacterController::getCurrentTaskData(engine::CCObject* object) {
    Q7::Protocol::CurrentTask message;
    if (!parseMsgBody(object, kCurrentTask, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "Get_CurrentTask: no player yet");
    // A reply without a task keeps the quest already stored and posts nothing.
    if (!message.has_task()) return;
    setTask(person, message.task());
    m_notificationCenter->postNotification("UICurrentTask");
}

// Pays the award and moves the player on to the next quest in one step. The player check comes
// before takeAwards, ahead of any change to the player's data.
void CharacterController::getTaskAwardData(engine::CCObject* object) {
    Q7::Protocol::TakeTaskAward message;
    if (!parseMsgBody(object, kTaskAward, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "Get_TaskAward: no player yet");
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    // The award has been paid by now. Without a following quest the old id and status stay on the
    // player, and neither quest notification goes out.
    if (!message.has_newtask()) return;
    setTask(person, message.newtask());
    m_notificationCenter->postNotification("UICurrentTaskUI");
    m_notificationCenter->postNotification("UICurrentTask");
}

// Updates the quest's id and status and pays nothing. The award arrives in its own message,
// handled by getTaskAwardData.
void CharacterController::getNotifyTaskComplishedData(engine::CCObject* object) {
    Q7::Protocol::TaskAccomplished message;
    if (!parseMsgBody(object, kTaskAccomplished, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "Notify_TaskComplished: no player yet");
    setTask(person, message.task());
    m_notificationCenter->postNotification("UICurrentTask");
}

void CharacterController::getAwardGetData(engine::CCObject* object) {
    Q7::Protocol::GetAward message;
    if (!parseMsgBody(object, kAwardGet, &message)) return;
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
}

// Takes in the full set of stage records, where getAttackLevelData and getSweepLevelResData each
// change a single stage. The records, the cool-down and the refresh flag are all set before the
// one post at the end, so listeners see them together.
void CharacterController::getLevelRecordsData(engine::CCObject* object) {
    Q7::Protocol::GetLevelRecords message;
    if (!parseMsgBody(object, kLevelRecords, &message)) return;
    CCLog("CharacterController::getLevelRecordsData");
    TaskManager* tasks = TaskManager::getInstance();
    // Must come before the loop, or it would wipe the records just written. A stage that the
    // message leaves out keeps whatever state this reset gives it.
    tasks->resetLevelRecords();
    CCLog("收到%d个关卡的详细信息", message.recordlist_size());
    for (const Q7::Protocol::LevelRecord& record : message.recordlist()) {
        TaskLevel* level = stageOf(record.levelid(), kLevelRecords);
        if (level == nullptr) continue;
        // The row was found by its key, so its own id field can still differ from the id asked
        // for. A difference is logged and does not stop the record; the field is then overwritten
        // with the server's id.
        if (sortTextValue(level->id.c_str()) != record.levelid()) {
            CCLog("is not same,name==%s,id==%s", level->name.c_str(), level->id.c_str());
        }
        level->id = longToString(record.levelid());
        level->star = longToString(record.star());
        level->attackCountToday = longToString(record.attackcounttoday());
        // Stars and attacks are already stored at this point, so this continue skips the scene
        // step and nothing else.
        if (!record.has_peacheaten()) continue;
        // The stage's groupID is the id of its scene. This lookup takes a number, while
        // getSceneByKey in getEatPeachData takes the id as text.
        TaskScene* scene = tasks->getTaskScene(sortTextValue(level->groupID.c_str()));
        if (scene == nullptr) {
            CCLog("%s: no scene %s in the tables, its peach not recorded", kLevelRecords, level->groupID.c_str());
            continue;
        }
        // A scene counts as taken once any of its records says so.
        if (!scene->peacheaten) scene->peacheaten = record.peacheaten();
    }
    // A negative value is stored as 0, meaning no wait: -5 becomes 0 and 90 stays 90.
    tasks->setSweepCoolDown(message.nextsweeptime() < 0 ? 0 : message.nextsweeptime());
    tasks->setNeedRefresh(false);
    m_notificationCenter->postNotification("UIGetLevelRecord");
}

// Brings one stage up to date after a fight. The attack count is replaced when the message carries
// one, while the star value can only rise: with "2" stored, a 3 is written, and a 1 or a 0 changes
// nothing.
void CharacterController::getAttackLevelData(engine::CCObject* object) {
    Q7::Protocol::AttackLevel message;
    if (!parseMsgBody(object, kAttackLevel, &message)) return;
    CCLog("更新战斗后TaskPanel显示信息");
    if (TaskLevel* level = stageOf(message.levelid(), kAttackLevel)) {
        if (message.has_attackcounttoday()) level->attackCountToday = longToString(message.attackcounttoday());
        // The best result stays.
        if (message.star() != 0 && sortTextValue(level->star.c_str()) < message.star()) {
            level->star = longToString(message.star());
        }
    }
    m_notificationCenter->postNotification("UIGetLevelRecord");
}

// Stores the new attack count and cool-down first, then posts the sweep results as the
// notification's object, since they are not kept in TaskManager here.
void CharacterController::getSweepLevelResData(engine::CCObject* object) {
    Q7::Protocol::SweepLevel message;
    if (!parseMsgBody(object, kSweepLevel, &message)) return;
    CCLog("扫荡信息");
    TaskManager* tasks = TaskManager::getInstance();
    TaskLevel* level = stageOf(message.levelid(), kSweepLevel);
    // The count is written only if the row's own id agrees with the message, a stricter rule than
    // in getLevelRecordsData, which corrects the id and carries on.
    if (level != nullptr && sortTextValue(level->id.c_str()) == message.levelid()) {
        level->attackCountToday = longToString(message.updatedattackcount());
    }
    tasks->setSweepCoolDown(message.nextsweeptime() > 0 ? message.nextsweeptime() : 0);
    m_notificationCenter->postNotification("UISweepLevel", RecordFill::sweepResults(message));
}

void CharacterController::getCoolDownSweepLevelData(engine::CCObject* object) {
    Q7::Protocol::CoolDownSweepLevel message;
    if (!parseMsgBody(object, kCoolDownSweepLevel, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "CoolDownSweepLevel: no player yet");
    CCLog("清除扫荡cd");
    // newdollar replaces the stored balance; it is not a difference to add or subtract. The same
    // holds in getBuyAttackLevelTimesData.
    person->dollar = longToString(message.newdollar());
    // The message's cool-down is not consulted: a successful reply itself means the wait is over,
    // so zero is set directly.
    TaskManager::getInstance()->setSweepCoolDown(0);
    m_notificationCenter->postNotification("UIGetLevelRecord");
}

void CharacterController::getBuyAttackLevelTimesData(engine::CCObject* object) {
    Q7::Protocol::BuyAttackLevelTimes message;
    if (!parseMsgBody(object, kBuyAttackLevelTimes, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "BuyAttackLevelTimes: no player yet");
    CCLog("购买关卡次数");
    person->dollar = longToString(message.newdollar());
    // Bought attacks show as a fresh start: today's count returns to zero and the daily limit
    // itself is left alone.
    if (TaskLevel* level = stageOf(message.levelid(), kBuyAttackLevelTimes)) level->attackCountToday = "0";
    // Stored even when the stage is unknown, because the number of purchases does not depend on
    // the stage row.
    TaskManager::getInstance()->setBoughtResetTimes(message.boughttimes());
    m_notificationCenter->postNotification("UIGetLevelRecord");
}

// The peach flags and the new stamina total are both in place before the post, so a listener can
// read them from the player at once.
void CharacterController::getEatDailyPeachData(engine::CCObject* object) {
    Q7::Protocol::EatDailyPeach message;
    if (!parseMsgBody(object, kEatDailyPeach, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "EatDailyPeach: no player yet");
    CCLog("吃蟠桃CharacterController::getEatDailyPeachData");
    setPeachStatus(person, message.status());
    person->stamina = longToString(message.newstamina());
    // The same notification goes out with or without an object, so its listeners have to accept
    // both. When present, the gain travels as text: 20 arrives as "20".
    if (message.has_staminaadded()) {
        m_notificationCenter->postNotification("UIUpdataEatPeach",
                                               engine::CCString::createWithFormat("%d", message.staminaadded()));
    } else {
        m_notificationCenter->postNotification("UIUpdataEatPeach");
    }
}

// Refreshes the flags and the time without touching stamina, and posts under a different name from
// getEatDailyPeachData, so a plain status reply is not mistaken for a peach just eaten.
void CharacterController::getTodayPeachStatusData(engine::CCObject* object) {
    Q7::Protocol::TodayPeachStatus message;
    if (!parseMsgBody(object, kTodayPeachStatus, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataTodayPeachStatus: no player yet");
    CCLog("每日体力信息CharacterController::getTodayPeachStatusData");
    setPeachStatus(person, message);
    m_notificationCenter->postNotification("UIUpdataTodayEatPeach");
}

// Hands out the awards and posts nothing of its own; no sign-in state is stored here.
void CharacterController::getSignTodayData(engine::CCObject* object) {
    Q7::Protocol::SignToday message;
    if (!parseMsgBody(object, kSignToday, &message)) return;
    CCLog("每日签到CharacterController::getSignTodayData");
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
}

// Marks the scene's peach as taken and pays its awards. An unknown scene costs the mark and not
// the awards. Both posts come last, so the stage view and the player view read finished data.
void CharacterController::getEatPeachData(engine::CCObject* object) {
    Q7::Protocol::EatPeach message;
    if (!parseMsgBody(object, kEatPeach, &message)) return;
    CCLog("副本三星吃体力CharacterController::getEatPeachData");
    if (TaskScene* scene = TaskManager::getInstance()->getSceneByKey(longToString(message.sceneid()))) {
        scene->peacheaten = true;
    } else {
        // The cast makes the argument fit PRId64 whatever the width of the protobuf field; a
        // variadic call would not convert it.
        CCLog("%s: no scene %" PRId64 " in the tables, its peach not recorded", kEatPeach,
              static_cast<int64_t>(message.sceneid()));
    }
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIGetLevelRecord");
    m_notificationCenter->postNotification("UIUpdatePersonData");
}
