/*
 * Receives the server's messages as notifications and writes what they carry into the current
 * Person. A static table binds each notification name to a handler method, and init registers
 * those rows with the notification center. Login comes first, because updatePersonInfo creates the
 * player that the snapshot handlers need; without one they refuse the message. A snapshot handler
 * parses its body, looks up the player, empties one list and refills it from the records, dropping
 * its own reference to each object once the list has it. CharacterAllInfo then sorts all the
 * lists, and results for the screens leave as further notifications.
 */
#include "Classes/main/manager/CharacterController.h"

#include <cinttypes>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCSelectors.h"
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

// Names used by the table and, where a handler below parses its own body, by that parseMsgBody
// call too. Sharing the constant keeps the two from drifting apart when a name is edited.
const char* const kCharacterLogin = "CharacterLogin";
const char* const kCharacterAllInfo = "CharacterAllInfo";
const char* const kAllNpc = "AllNpc";
const char* const kAllEquip = "AllEquip";
const char* const kAllMagic = "AllMagic";
const char* const kAllItem = "AllItem";
const char* const kAllSpirit = "AllSpirit";
const char* const kAllHorse = "AllHorse";
const char* const kAllFragment = "AllFragment";
const char* const kCharacterUpProperty = "CharacterUpProperty";
const char* const kCreateCharacterResult = "CreateCharacterResult";

// Fourth column of the rows. The grouping is loose: kTopicMounts also marks DataDeleteNpc,
// CombineEquip and DataSectViewTeam, so a message's subject can't be read from its topic.
const char* const kTopicLogin = "login";
const char* const kTopicSnapshot = "snapshot";
const char* const kTopicPlayer = "player";
const char* const kTopicPossessions = "possessions";
const char* const kTopicMounts = "mounts";
const char* const kTopicRecruiting = "recruiting";
const char* const kTopicQuests = "quests";
const char* const kTopicSocial = "social";
const char* const kTopicStatus = "status";
const char* const kTopicPurchases = "purchases";

using CharacterSelf = CharacterController;

// Rows in the order the observers are registered.  "AllEquip" carries the magic-weapon list
// and "AllMagic" the equipment list: the server sends equipment under 402 and magic weapons
// under 403, whatever the names say.
const CharacterSelf::ObserverRow kCharacterRows[] = {
    {kCharacterLogin, &CharacterSelf::getCharacterLoginData, "Q7.Protocol.Login", kTopicLogin, true, false},
    {kCharacterAllInfo, &CharacterSelf::getCharacterAllInfoData, "Q7.Protocol.AllInfo", kTopicSnapshot, false,
     true},
    {kAllNpc, &CharacterSelf::getAllNpcData, "Q7.Protocol.AllNpc", kTopicSnapshot, true, true},
    {kAllEquip, &CharacterSelf::getAllEquipData, "Q7.Protocol.AllMagic", kTopicSnapshot, true, true},
    {kAllMagic, &CharacterSelf::getAllMagicData, "Q7.Protocol.AllEquip", kTopicSnapshot, true, true},
    {kAllItem, &CharacterSelf::getAllItemData, "Q7.Protocol.AllItem", kTopicSnapshot, true, true},
    {kAllSpirit, &CharacterSelf::getAllSpiritData, "Q7.Protocol.AllSpirit", kTopicSnapshot, true, true},
    {kAllHorse, &CharacterSelf::getAllHorseData, "Q7.Protocol.AllHorse", kTopicSnapshot, true, true},
    {kAllFragment, &CharacterSelf::getAllFragmentData, "", kTopicSnapshot, false, false},
    {"NpcUpProperty", &CharacterSelf::getNpcUpPropertyData, "Q7.Protocol.UpdateNpcProperty",
     kTopicPossessions, true, true},
    {kCharacterUpProperty, &CharacterSelf::getCharacterUpPropertyData, "Q7.Protocol.UpdateCharacterProperty",
     kTopicPlayer, true, false},
    {"EquipGet", &CharacterSelf::getEquip, "Q7.Protocol.GetEquip", kTopicPossessions, true, true},
    {"ItemGet", &CharacterSelf::getItemGetData, "Q7.Protocol.GetItem", kTopicPossessions, true, true},
    {"MagicGet", &CharacterSelf::getMagic, "Q7.Protocol.GetMagic", kTopicPossessions, true, true},
    {"HorseGet", &CharacterSelf::getHorseGetData, "Q7.Protocol.GetHorse", kTopicPossessions, true, true},
    {"DataGetNewcomerAwardList", &CharacterSelf::getNewcomerAwardListData, "Q7.Protocol.GetNewcomerAwardList",
     kTopicQuests, true, false},
    {"DataTakeNewcomerAward", &CharacterSelf::getTakeNewcomerAwardData, "Q7.Protocol.TakeNewcomerAward",
     kTopicQuests, true, false},
    {"Get_CurrentTask", &CharacterSelf::getCurrentTaskData, "Q7.Protocol.CurrentTask", kTopicQuests, true,
     true},
    {"Get_TaskAward", &CharacterSelf::getTaskAwardData, "Q7.Protocol.TakeTaskAward", kTopicQuests, true,
     true},
    {"Notify_TaskComplished", &CharacterSelf::getNotifyTaskComplishedData, "Q7.Protocol.TaskAccomplished",
     kTopicQuests, true, true},
    {"AwardGet", &CharacterSelf::getAwardGetData, "Q7.Protocol.GetAward", kTopicQuests, true, false},
    {"DataGetRecruitInfo", &CharacterSelf::getRecruitInfoData, "Q7.Protocol.GetRecruitInfo", kTopicRecruiting,
     true, true},
    {"RecruitBySpiritNPC", &CharacterSelf::getRecruitBySpiritNPCData, "Q7.Protocol.RecruitBySpirit",
     kTopicRecruiting, true, true},
    {"DataGetSpirit", &CharacterSelf::getSpiritData, "Q7.Protocol.GetSpirit", kTopicPossessions, true, true},
    {"DataRecruitNpc", &CharacterSelf::getRecruitNpcData, "Q7.Protocol.RecruitNpc", kTopicRecruiting, true,
     true},
    {"MailGetMail", &CharacterSelf::getMailGetMailData, "Q7.Protocol.GetMails", kTopicSocial, true, true},
    {"SendMail", &CharacterSelf::sendMailResult, "Q7.Protocol.SendMail", kTopicSocial, true, false},
    {"MailReceived", &CharacterSelf::getMailReceivedData, "Q7.Protocol.MailReceived", kTopicSocial, true,
     true},
    {"DataGetAttach", &CharacterSelf::getAttachData, "Q7.Protocol.GetAttach", kTopicSocial, true, true},
    {"GetNpc", &CharacterSelf::getNpcData, "Q7.Protocol.NewNpc", kTopicPossessions, true, true},
    {kCreateCharacterResult, &CharacterSelf::createResult, "Q7.Protocol.CreateCharacterResult", kTopicLogin,
     true, false},
    {"GetFriendsToClient", &CharacterSelf::getFriendsData, "Q7.Protocol.GetFriends", kTopicSocial, true,
     true},
    {"AddFriendsToClient", &CharacterSelf::getAddFriendsData, "Q7.Protocol.AddFriend", kTopicSocial, true,
     true},
    {"DataDeleteFriend", &CharacterSelf::getDeleteFriendData, "Q7.Protocol.DeleteFriend", kTopicSocial, true,
     true},
    {"DataGetFans", &CharacterSelf::getFansData, "Q7.Protocol.GetFans", kTopicSocial, true, true},
    {"GetLevelRecordsToClient", &CharacterSelf::getLevelRecordsData, "Q7.Protocol.GetLevelRecords",
     kTopicQuests, true, false},
    {"Speak", &CharacterSelf::getSpeakData, "Q7.Protocol.Speak", kTopicSocial, true, true},
    {"AllAnnouncements", &CharacterSelf::getAllAnnouncementsData, "Q7.Protocol.AllAnnouncements",
     kTopicSocial, true, true},
    {"ChangeNpcPosition", &CharacterSelf::getChangeNpcPositionData, "Q7.Protocol.ChangeNpcPosition",
     kTopicPossessions, true, true},
    {"RearrangeNpc", &CharacterSelf::getRearrangeNpcData, "Q7.Protocol.RearrangeNpc", kTopicPossessions, true,
     true},
    {"DataEquipHorse", &CharacterSelf::getEquipHorseData, "Q7.Protocol.EquipHorse", kTopicPossessions, true,
     true},
    {"DataUpdateHorseProperty", &CharacterSelf::getUpdateHorsePropertyData, "Q7.Protocol.UpdateHorseProperty",
     kTopicPossessions, true, true},
    {"DataSellHorse", &CharacterSelf::getSellHorseData, "Q7.Protocol.SellHorse", kTopicPossessions, true,
     true},
    {"DataNpcEaten", &CharacterSelf::getNpcEatenData, "Q7.Protocol.NpcEaten", kTopicPossessions, true, true},
    {"DataAttackLevel", &CharacterSelf::getAttackLevelData, "Q7.Protocol.AttackLevel", kTopicQuests, true,
     false},
    {"SweepLevelRes", &CharacterSelf::getSweepLevelResData, "Q7.Protocol.SweepLevel", kTopicQuests, true,
     false},
    {"CoolDownSweepLevel", &CharacterSelf::getCoolDownSweepLevelData, "Q7.Protocol.CoolDownSweepLevel",
     kTopicQuests, true, true},
    {"BuyAttackLevelTimes", &CharacterSelf::getBuyAttackLevelTimesData, "Q7.Protocol.BuyAttackLevelTimes",
     kTopicQuests, true, true},
    {"DataLevelUpMagic", &CharacterSelf::getLevelUpMagicData, "Q7.Protocol.LevelUpMagic", kTopicRecruiting,
     true, true},
    {"DataReleaseSoul", &CharacterSelf::getReleaseSoulData, "Q7.Protocol.ReleaseSoul", kTopicRecruiting, true,
     true},
    {"DataEvolveLevel", &CharacterSelf::getEvolveLevelData, "Q7.Protocol.EvolveLevel", kTopicRecruiting, true,
     false},
    {"DataEvolve", &CharacterSelf::getEvolveData, "Q7.Protocol.Evolve", kTopicRecruiting, true, true},
    {"DataCombineBudda", &CharacterSelf::geCombineBuddaData, "Q7.Protocol.CombineBudda", kTopicRecruiting,
     true, true},
    {"DataBoughtVipGifts", &CharacterSelf::getBoughtVipGiftsData, "Q7.Protocol.BoughtVipGifts",
     kTopicPurchases, true, true},
    {"EatDailyPeach", &CharacterSelf::getEatDailyPeachData, "Q7.Protocol.EatDailyPeach", kTopicQuests, true,
     true},
    {"DataTodayPeachStatus", &CharacterSelf::getTodayPeachStatusData, "Q7.Protocol.TodayPeachStatus",
     kTopicQuests, true, true},
    {"DataSignToday", &CharacterSelf::getSignTodayData, "Q7.Protocol.SignToday", kTopicQuests, true, false},
    {"DataEatPeach", &CharacterSelf::getEatPeachData, "Q7.Protocol.EatPeach", kTopicQuests, true, false},
    {"DataGetFirstTopUpAward", &CharacterSelf::getFirstTopUpAwardData, "Q7.Protocol.GetFirstTopUpAward",
     kTopicPurchases, true, false},
    {"DataGetSecondTopUpAward", &CharacterSelf::getSecondTopUpAwardData, "Q7.Protocol.GetSecondTopUpAward",
     kTopicPurchases, true, false},
    {"DataBuyStamina", &CharacterSelf::getBuyStaminaData, "Q7.Protocol.BuyStamina", kTopicPurchases, true,
     true},
    {"DataViewTeam", &CharacterSelf::getViewTeamData, "Q7.Protocol.TeamInfo", kTopicSocial, true, false},
    {"DataTopUp", &CharacterSelf::getTopUpData, "Q7.Protocol.TopUp", kTopicPurchases, true, false},
    {"DataBuyQi", &CharacterSelf::getBuyQiData, "Q7.Protocol.BuyQi", kTopicPurchases, true, true},
    {"DataBuyGodStamina", &CharacterSelf::getBuyGodStaminaData, "Q7.Protocol.BuyGodStamina", kTopicPurchases,
     true, true},
    {"ReadMaikl", &CharacterSelf::getReadMaiklData, "Q7.Protocol.ReadMail", kTopicStatus, true, true},
    {"DataCaptureHorseResult", &CharacterSelf::getCaptureHorseResultData, "Q7.Protocol.CaptureHorseResult",
     kTopicMounts, true, true},
    {"DataFinishGuide", &CharacterSelf::getFinishGuideData, "Q7.Protocol.FinishGuide", kTopicStatus, false,
     false},
    {"DataGetAllAwardList", &CharacterSelf::getAllAwardListData, "Q7.Protocol.GetAwardList", kTopicMounts,
     true, true},
    {"DataUpdateNpcList", &CharacterSelf::getUpdateNpcListData, "Q7.Protocol.UpdateNpcList", kTopicMounts,
     true, true},
    {"LiudaoNextDay", &CharacterSelf::getLiudaoNextDayData, "", kTopicStatus, false, false},
    {"DataActivateHorseGenius", &CharacterSelf::getActivateHorseGeniusData, "Q7.Protocol.ActivateHorseGenius",
     kTopicMounts, true, true},
    {"DataRefreshHorseGenius", &CharacterSelf::getRefreshHorseGeniusData, "Q7.Protocol.RefreshHorseGenius",
     kTopicMounts, true, true},
    {"DataDeleteNpc", &CharacterSelf::getDeleteNpcData, "Q7.Protocol.DeleteNpc", kTopicMounts, true, true},
    {"DataChangeName", &CharacterSelf::getChangeNameData, "Q7.Protocol.ChangeName", kTopicStatus, false,
     false},
    {"DataLundaoStatus", &CharacterSelf::getLundaoStatusData, "Q7.Protocol.LundaoStatus", kTopicStatus, true,
     false},
    {"DataAdmireLundao", &CharacterSelf::getAdmireLundaoData, "Q7.Protocol.AdmireLundao", kTopicStatus, false,
     false},
    {"DataAttackLundao", &CharacterSelf::getAttackLundaoData, "Q7.Protocol.AttackLundao", kTopicStatus, true,
     false},
    {"DataTaskFinished", &CharacterSelf::getTaskFinishedData, "", kTopicStatus, false, false},
    {"MonthVipStatus", &CharacterSelf::getMonthVipStatusData, "Q7.Protocol.MonthVipStatus", kTopicStatus,
     true, true},
    {"TakeDailyMonthVipAward", &CharacterSelf::getTakeDailyMonthVipAwardData,
     "Q7.Protocol.TakeDailyMonthVipAward", kTopicStatus, true, true},
    {"DessembleEquip", &CharacterSelf::getDessembleEquipData, "Q7.Protocol.DessembleEquip", kTopicMounts,
     true, true},
    {"DessembleMagic", &CharacterSelf::getDessembleMagicData, "Q7.Protocol.DessembleMagic", kTopicMounts,
     true, true},
    {"CombineEquip", &CharacterSelf::getCombineEquipData, "Q7.Protocol.CombineEquip", kTopicMounts, true,
     false},
    {"DataShilianchou", &CharacterSelf::getShilianchouData, "Q7.Protocol.RecruitNpcsList", kTopicMounts, true,
     true},
    {"DataGetDailyTopUpAward", &CharacterSelf::getDailyTopUpAwardData, "Q7.Protocol.GetDailyTopUpAward",
     kTopicStatus, true, false},
    {"DataTianYuanCollectStatus", &CharacterSelf::getTianYuanCollectStatusData,
     "Q7.Protocol.TianYuanCollectStatus", kTopicStatus, true, false},
    {"DataTakeTianYuanCollectAward", &CharacterSelf::getTakeTianYuanCollectAwardData,
     "Q7.Protocol.TakeTianYuanCollectAward", kTopicStatus, true, false},
    {"ReturnGiftTaken", &CharacterSelf::getReturnGiftTakenData, "Q7.Protocol.ReturnGiftTaken", kTopicStatus,
     true, false},
    {"DataSectViewTeam", &CharacterSelf::getSectViewTeamData, "Q7.Protocol.TeamInfo", kTopicMounts, true,
     false},
    {"DataUpdateBattlePower", &CharacterSelf::getUpdateBattlePowerData, "Q7.Protocol.UpdateBattlePower",
     kTopicMounts, true, true},
    {"DataGetAlchimestStatus", &CharacterSelf::getAlchimestStatusData, "Q7.Protocol.AlchemistStatus",
     kTopicStatus, true, false},
    {"DataMakeAlchimest", &CharacterSelf::getMakeAlchimestData, "Q7.Protocol.MakeAlchemist", kTopicStatus,
     true, false},
    {"DataHasUnopitionStatus", &CharacterSelf::getHasUnopitionStatusData, "Q7.Protocol.HasUnOpitionStatus",
     kTopicStatus, true, false},
    {"DataTopUpGoodList", &CharacterSelf::getTopUpGoodListData, "Q7.Protocol.TopUpGoodList", kTopicStatus,
     true, false},
    // The gift code's answer: granted here, so awards reach the player with the panel closed.
    {"UseActivationCode", &CharacterSelf::useActivationCodeResult, "Q7.Protocol.UseActivationCode",
     kTopicPurchases, true, true},
};

// The boxes of this controller: mode 0, no target, dimmed, no close button.
void showBox(const std::string& text) {
    // The pointer passed on is valid only while the caller's string lives. For a call such as
    // showBox(text(246)) that string is a temporary, which ends with the calling statement.
    Singleton<MessageBoxManager>::getInstance()->show(text.c_str(), 0, nullptr, true, false);
}

// Returns the string by value, so each call yields its own copy and the result of c_str() on it
// holds only until the end of that statement. Inside showBox the parameter of the same name hides
// this function.
std::string text(int id) {
    return LangMgr::getInstance()->getText(id);
}

}  // namespace

CharacterController* CharacterController::create() {
    return createController<CharacterController>();
}

// The array has static storage, so the pointer stays valid for the whole run and nobody frees it.
// The count travels separately because a bare pointer doesn't carry the number of rows.
const CharacterController::ObserverRow* CharacterController::observerTable(size_t* count) {
    return observerRows(kCharacterRows, count);
}

// The base class goes first, and the rows are bound only once it has succeeded.
bool CharacterController::init() {
    // Leaving here means no row has been registered, so no notification is bound to a controller
    // that failed to initialise.
    if (!Controller::init()) return false;
    // The array goes in whole, without a count, so adding a row to the table needs no change here.
    // Registration follows table order, which makes moving a row a change in behaviour and not
    // just in layout.
    registerObserverRows(m_notificationCenter, this, kCharacterRows);
    return true;
}

// This and the two callbacks below only log and change no state. showBox passes no target, so the
// boxes opened in this file don't name this controller as their receiver.
void CharacterController::msgBoxCallBackOK(engine::CCObject*) {
    CCLog("CharacterController::msgBoxCallBackOK");
}

void CharacterController::msgBoxCallBackCancel(engine::CCObject*) {
    CCLog("CharacterController::msgBoxCallBackCancel");
}

void CharacterController::msgBoxCallBackClose(engine::CCObject*) {
    CCLog("CharacterController::msgBoxCallBackClose");
}

// Every path posts "UILoginResult" exactly once, with "1" for an accepted login and "0" otherwise.
// In between, the error code and the error text can each turn the login down, and only a login
// that passes both updates the player.
void CharacterController::getCharacterLoginData(engine::CCObject* object) {
    Q7::Protocol::Login message;
    // Unlike the snapshot lists, an unreadable body still gets an answer here. Without this post,
    // an observer waiting for the login result would hear nothing.
    if (!parseMsgBody(object, kCharacterLogin, &message)) {
        m_notificationCenter->postNotification("UILoginResult", engine::CCString::create("0"));
        return;
    }
    // Starts as true and is only ever cleared, so one refusal is enough and no later check can
    // undo it.
    bool accepted = true;
    // The presence check matters: reading an unset error would return the field's default value,
    // which can't be told apart from one the server sent.
    if (message.has_error()) {
        if (message.error() == Q7::Protocol::LOGIN_ERROR_REFUSED) {
            // Box and error text are independent. A reply with the REFUSED code and an
            // errormessage shows two boxes, this one and the server's own text below.
            showBox(text(246));
            accepted = false;
        } else if (message.error() == Q7::Protocol::LOGIN_ERROR_BANNED) {
            // A ban is only logged at this point. The player sees a text for it only if the reply
            // also carries an errormessage.
            CCLog("该帐号已被封");
            accepted = false;
        }
    }
    // Presence alone refuses the login, whatever the error code says. A reply with no code but
    // with a text ends as "0", and its character record is not applied.
    if (message.has_errormessage()) {
        CCLog("errorMsg==%s", message.errormessage().c_str());
        showBox(message.errormessage());
        accepted = false;
    }
    if (accepted) {
        // An accepted login without its record has nothing to apply; the parse already
        // refused a record that lacks its required fields.
        const Q7::Protocol::CharacterInfo& info = message.character();
        // The cast makes the argument match PRId64 on every platform, as the 64-bit type can be
        // long on one and long long on another.
        CCLog("本大神的id号为%" PRId64, static_cast<int64_t>(info.id()));
        // Has to come before the post at the end, so that observers of a "1" already find the
        // player in place.
        updatePersonInfo(info);
    }
    // Runs for refused logins as well, since it stands outside the accepted branch. A reply
    // without the field leaves the earlier setting as it was. Setting it before the post lets
    // observers read the new value.
    if (message.has_needshowguide()) GameInfo::getInstance()->setNeedShowGuide(message.needshowguide());
    // The verdict travels as a string object, so observers compare text and not a number.
    m_notificationCenter->postNotification("UILoginResult", engine::CCString::create(accepted ? "1" : "0"));
}

// Turns the server's answer to a character creation into a log line and, for the failures, a box.
// A body that doesn't parse, or one without an error field, ends early and posts nothing.
void CharacterController::createResult(engine::CCObject* object) {
    Q7::Protocol::CreateCharacterResult message;
    if (!parseMsgBody(object, kCreateCharacterResult, &message)) return;
    CCLog("CharacterController::createResult");
    // Success arrives as an explicit code, CREATE_ACCOUNT_ERROR_NONE, so a missing field is not
    // taken for success.
    if (!message.has_error()) return;
    // A number outside the enum doesn't get this far: proto2 parsing files it with the unknown
    // fields and leaves has_error false, so the check above has already returned.
    switch (message.error()) {
        case Q7::Protocol::CREATE_ACCOUNT_ERROR_NONE:
            CCLog("正常创建，成功");
            break;
        case Q7::Protocol::CREATE_ACCOUNT_ERROR_REFUSED:
            // The text goes through "%s" and not in as the format itself, so a percent sign in a
            // translation can't be read as a conversion.
            CCLog("%s", text(334).c_str());
            showBox(text(334));
            break;
        case Q7::Protocol::CREATE_ACCOUNT_ERROR_INVALID_NAME:
            CCLog("该名称不合法");
            showBox(text(309));
            break;
        case Q7::Protocol::CREATE_ACCOUNT_ERROR_BLOCKED_WORD:
            CCLog("该名称包含关键字");
            showBox(text(269));
            break;
    }
    // Reached after success and failure alike. It carries no object, so it tells observers that an
    // answer came, not which one.
    m_notificationCenter->postNotification("UICreateHeroResult");
}

// Closes the snapshot by sorting the player's lists, then tells the screens. Both the parse and
// the player lookup may fail without stopping the final post.
void CharacterController::getCharacterAllInfoData(engine::CCObject* object) {
    // No field is read: the lists came with the snapshot messages before this one.
    Q7::Protocol::AllInfo message;
    // The result is ignored because neither the sort nor the post needs anything from the body, so
    // an unreadable message has the same effect as a good one.
    parseMsgBody(object, kCharacterAllInfo, &message);
    Person* person = currentPerson();
    if (person != nullptr) {
        // The snapshot handlers in this file don't call a sort themselves; one pass here, over the
        // filled lists, settles the order.
        person->sortAllLists();
    } else {
        // Only logged, where the list handlers use CC_REFUSE_IF, because a refusal would leave the
        // method and skip the post below.
        CCLog("CharacterAllInfo: no player yet, nothing to sort");
    }
    m_notificationCenter->postNotification("uiCreateHelpPage");
}

// Replaces the companion list as a whole, so receiving the same snapshot twice doesn't double the
// companions. The other list handlers below follow the same pattern.
void CharacterController::getAllNpcData(engine::CCObject* object) {
    Q7::Protocol::AllNpc message;
    if (!parseMsgBody(object, kAllNpc, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllNpc: no player yet");
    CCLog("携带伙伴的数量为: %d", message.npclist_size());
    // Stands after both refusals, so a bad body or a missing player leaves the old list untouched.
    // A valid message with no records does empty it.
    person->clearNpcList();
    for (const Q7::Protocol::Npc& record : message.npclist()) {
        // With true, a companion whose level reads -1 gets no evolution values; with false it
        // would get them. Levels 0 and 1 come out the same either way: none for 0, values for 1.
        NPC* npc = makeCompanion(record, true);
        // A record without a fitting template costs that one companion, and the rest of the
        // snapshot still loads.
        if (npc == nullptr) continue;
        person->addNpc(npc);
        // Gives back the reference that makeCompanion handed over. Without it the objects would
        // outlive the next clearNpcList and leak with each snapshot. The local pointer is not to
        // be used after this.
        npc->release();
    }
    // Runs once, after the loop, so the line-up is worked out from the complete list and not a
    // half-filled one. It also runs when the list ended up empty.
    person->updateLineup();
}

// Loads magic weapons. The name given to parseMsgBody is that of the notification, while the
// message type is that of the content, so the two differ here on purpose; making them "agree"
// would break the pairing in the table.
void CharacterController::getAllEquipData(engine::CCObject* object) {
    Q7::Protocol::AllMagic message;
    if (!parseMsgBody(object, kAllEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllEquip: no player yet");
    CCLog("携带法宝的数量为: %d", message.magiclist_size());
    // The list to clear follows the content, not the notification name. Clearing the equipment
    // here would wipe what getAllMagicData loads.
    person->clearMagicList();
    for (const Q7::Protocol::Magic& record : message.magiclist()) {
        MagicWeapon* magic = makeMagicWeapon(record);
        if (magic == nullptr) continue;
        person->addMagic(magic);
        magic->release();
    }
}

// Loads equipment, as the counterpart of getAllEquipData with the names crossed the other way. A
// change to how equipment is loaded belongs here.
void CharacterController::getAllMagicData(engine::CCObject* object) {
    Q7::Protocol::AllEquip message;
    if (!parseMsgBody(object, kAllMagic, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllMagic: no player yet");
    CCLog("携带装备的数量为: %d", message.equiplist_size());
    person->clearEquipList();
    for (const Q7::Protocol::Equip& record : message.equiplist()) {
        Equipe* equip = makeEquipe(record);
        if (equip == nullptr) continue;
        person->addEquip(equip);
        // Balances the reference from makeEquipe, so from here on the list's hold is what keeps
        // the piece alive.
        equip->release();
    }
}

// Works in three passes, unlike the other lists: build and fill all items, hand them over in one
// addItems call, then release them. With five records of which one has no template, four items are
// added and four released.
void CharacterController::getAllItemData(engine::CCObject* object) {
    Q7::Protocol::AllItem message;
    if (!parseMsgBody(object, kAllItem, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllItem: no player yet");
    CCLog("携带道具的数量为: %d", message.itemlist_size());
    person->clearItemList();
    std::vector<sClient::Item*> items;
    // The record count is an upper bound, as skipped records leave the vector shorter. The cast is
    // there because protobuf reports sizes as int.
    items.reserve(static_cast<size_t>(message.itemlist_size()));
    for (const Q7::Protocol::Item& record : message.itemlist()) {
        // The trailing underscore in typeid_ comes from protoc, since typeid is a C++ keyword. The
        // number is turned into a string because templates are looked up by string id.
        sClient::Item* item = ItemManager::getInstance()->createItem(longToString(record.typeid_()));
        if (item == nullptr) continue;
        // Filled before it joins the batch, so addItems receives items that already hold the
        // server's values.
        fillItem(item, record);
        items.push_back(item);
    }
    person->addItems(items);
    // Must come after addItems: until then the vector holds bare pointers, and the creation
    // reference is what keeps each item alive.
    for (sClient::Item* item : items) item->release();
}

// Makes soul stones directly from createSoulStone and fillSpirit, without a make helper as
// companions and mounts have, so the missing-template case is logged here.
void CharacterController::getAllSpiritData(engine::CCObject* object) {
    Q7::Protocol::AllSpirit message;
    if (!parseMsgBody(object, kAllSpirit, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllSpirit: no player yet");
    CCLog("携带灵魂石的数量为: %d", message.spiritlist_size());
    person->clearSpiritList();
    for (const Q7::Protocol::Spirit& record : message.spiritlist()) {
        SoulNPC* spirit = charactercontroller::createSoulStone(longToString(record.typeid_()));
        if (spirit == nullptr) {
            // Logs that the configuration table has no entry for this template; the stone is left
            // out and the loop goes on.
            CCLog("配置表里没有该数据");
            continue;
        }
        // The stone is complete before addSpirit sees it, so the list doesn't receive one with
        // only its template values.
        fillSpirit(spirit, record);
        person->addSpirit(spirit);
        spirit->release();
    }
}

// Rebuilds the mounts in the same clear, make, add and release order as the companions, but with
// no line-up step at the end.
void CharacterController::getAllHorseData(engine::CCObject* object) {
    Q7::Protocol::AllHorse message;
    if (!parseMsgBody(object, kAllHorse, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllHorse: no player yet");
    CCLog("携带坐骑的数量为：%d", message.horselist_size());
    person->clearHorseList();
    for (const Q7::Protocol::Horse& record : message.horselist()) {
        HorseOne* horse = makeHorse(record);
        if (horse == nullptr) continue;
        person->addHorse(horse);
        horse->release();
    }
}

void CharacterController::getAllFragmentData(engine::CCObject*) {}

// Only forwards. Parsing, applying the record and the closing post all happen in
// updateCharacterProperty, so a check added here would run before the body has been read.
void CharacterController::getCharacterUpPropertyData(engine::CCObject* object) {
    updateCharacterProperty(object);
}
