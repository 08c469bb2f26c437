#pragma once
// Turns the server's messages about the player into the player model: the login reply, the
// snapshot lists that follow it (companions, equipment, magic weapons, items, soul stones,
// mounts) and the partial updates of the player's own record.
//
// Every handler parses its body through parseMsgBody under its own name constant; a body that
// does not parse changes nothing and posts nothing (the rows that read no field act anyway,
// as the observer table says).  A handler that needs the player and finds none is refused
// with one log line.  Indexes the server sends are bounded by the model's own arrays.
//
// The observers are one static table (observerTable), registered in its order by init.  Created
// second of the six controllers by the game manager and kept for the run.  Main thread only;
// nothing here sends a command.
#include <cstddef>

#include "Classes/main/manager/Controller.h"

namespace Q7 {
namespace Protocol {
class CharacterInfo;
class Equip;
class GetNewcomerAwardList;
class GetRecruitInfo;
class LundaoStatus;
class TianYuanCollectStatus;
class Horse;
class Item;
class Magic;
class Npc;
class RecruitNpc;
class Spirit;
class TeamInfo;
}  // namespace Protocol
}  // namespace Q7
namespace sClient {
class Item;
}
class Equipe;
class HorseOne;
class HuashenAble;
class MagicWeapon;
class NPC;
class Person;
class SoulNPC;

class CharacterController : public Controller {
public:
    static CharacterController* create();
    CharacterController() = default;

    // Controller::init, then one observer per row of observerTable, in its order.  True.
    bool init() override;

    // The observed messages, as static data in registration order.
    using ObserverRow = ControllerObserverRow<CharacterController>;
    static const ObserverRow* observerTable(size_t* count);

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // ---- Login and snapshots ----
    void getCharacterLoginData(engine::CCObject* object);
    void getCharacterAllInfoData(engine::CCObject* object);
    void getAllNpcData(engine::CCObject* object);
    // The magic-weapon snapshot, under the name "AllEquip" (see the table's pairing).
    void getAllEquipData(engine::CCObject* object);
    // The equipment snapshot, under the name "AllMagic".
    void getAllMagicData(engine::CCObject* object);
    void getAllItemData(engine::CCObject* object);
    void getAllSpiritData(engine::CCObject* object);
    void getAllHorseData(engine::CCObject* object);
    void getAllFragmentData(engine::CCObject* object);
    void createResult(engine::CCObject* object);
    void getCharacterUpPropertyData(engine::CCObject* object);

    // ---- Single gains and changes between snapshots ----
    void getNpcUpPropertyData(engine::CCObject* object);
    void getEquip(engine::CCObject* object);
    void getItemGetData(engine::CCObject* object);
    void getMagic(engine::CCObject* object);
    void getHorseGetData(engine::CCObject* object);
    void getSpiritData(engine::CCObject* object);
    // A new companion and its innate weapon; also called directly by the tutorial.
    void getNpcData(engine::CCObject* object);

    // ---- Line-up moves, mounts and consumed companions ----
    void getChangeNpcPositionData(engine::CCObject* object);
    void getRearrangeNpcData(engine::CCObject* object);
    void getEquipHorseData(engine::CCObject* object);
    void getUpdateHorsePropertyData(engine::CCObject* object);
    void getSellHorseData(engine::CCObject* object);
    void getNpcEatenData(engine::CCObject* object);

    // ---- Captures, gained batches, companion list changes, talents, draws, team views ----
    // Also called directly by the tutorial.
    void getCaptureHorseResultData(engine::CCObject* object);
    void getAllAwardListData(engine::CCObject* object);
    void getUpdateNpcListData(engine::CCObject* object);
    void getActivateHorseGeniusData(engine::CCObject* object);
    void getRefreshHorseGeniusData(engine::CCObject* object);
    void getDeleteNpcData(engine::CCObject* object);
    void getDessembleEquipData(engine::CCObject* object);
    void getDessembleMagicData(engine::CCObject* object);
    void getCombineEquipData(engine::CCObject* object);
    void getShilianchouData(engine::CCObject* object);
    void getSectViewTeamData(engine::CCObject* object);
    void getUpdateBattlePowerData(engine::CCObject* object);
    // Replaces the viewed team of another player (ArenaManager) list by list, then posts
    // "UIViewTeam".  Unknown companion templates and evolution levels without a row are skipped.
    void showViewTeam(const Q7::Protocol::TeamInfo& team);

    // ---- Recruiting and companion growth ----
    void getRecruitInfoData(engine::CCObject* object);
    void getRecruitBySpiritNPCData(engine::CCObject* object);
    void getRecruitNpcData(engine::CCObject* object);
    // Posts "UIMagicWeaponExpAward" with an autoreleased NpcExpAwardData: an observer that
    // keeps the record retains it, and never releases what it did not retain.
    void getLevelUpMagicData(engine::CCObject* object);
    void getReleaseSoulData(engine::CCObject* object);
    // Also called directly by the tutorial.
    void getEvolveLevelData(engine::CCObject* object);
    // Also called directly by the tutorial.
    void getEvolveData(engine::CCObject* object);
    void geCombineBuddaData(engine::CCObject* object);

    // ---- Quests, stages and daily rewards ----
    void getNewcomerAwardListData(engine::CCObject* object);
    void getTakeNewcomerAwardData(engine::CCObject* object);
    void getCurrentTaskData(engine::CCObject* object);
    void getTaskAwardData(engine::CCObject* object);
    void getNotifyTaskComplishedData(engine::CCObject* object);
    void getAwardGetData(engine::CCObject* object);
    // Also called directly by the tutorial.
    void getLevelRecordsData(engine::CCObject* object);
    void getAttackLevelData(engine::CCObject* object);
    void getSweepLevelResData(engine::CCObject* object);
    void getCoolDownSweepLevelData(engine::CCObject* object);
    void getBuyAttackLevelTimesData(engine::CCObject* object);
    void getEatDailyPeachData(engine::CCObject* object);
    void getTodayPeachStatusData(engine::CCObject* object);
    void getSignTodayData(engine::CCObject* object);
    void getEatPeachData(engine::CCObject* object);
    // Rebuilds the newcomer award days that are not taken yet, stores the login day count and
    // posts "UINewcomerAwardList".
    void updateNewcomerAwards(const Q7::Protocol::GetNewcomerAwardList& list);

    // ---- Mail, friends, chat, announcements and viewed teams ----
    void getMailGetMailData(engine::CCObject* object);
    // Text 213 in a box when the mail went out, toast 446 when it did not.
    void sendMailResult(engine::CCObject* object);
    void getMailReceivedData(engine::CCObject* object);
    // A mail id that is not in the mail box skips the mail step (one log line); the awards,
    // the post and the red dot stay.
    void getAttachData(engine::CCObject* object);
    void getFriendsData(engine::CCObject* object);
    void getAddFriendsData(engine::CCObject* object);
    void getDeleteFriendData(engine::CCObject* object);
    void getFansData(engine::CCObject* object);
    void getSpeakData(engine::CCObject* object);
    void getAllAnnouncementsData(engine::CCObject* object);
    void getViewTeamData(engine::CCObject* object);

    // ---- Status, events, Lundao ----
    void getReadMaiklData(engine::CCObject* object);
    void getFinishGuideData(engine::CCObject* object);
    void getLiudaoNextDayData(engine::CCObject* object);
    void getChangeNameData(engine::CCObject* object);
    void getLundaoStatusData(engine::CCObject* object);
    void getAdmireLundaoData(engine::CCObject* object);
    void getAttackLundaoData(engine::CCObject* object);
    void getTaskFinishedData(engine::CCObject* object);
    void getMonthVipStatusData(engine::CCObject* object);
    void getTakeDailyMonthVipAwardData(engine::CCObject* object);
    void getDailyTopUpAwardData(engine::CCObject* object);
    void getTianYuanCollectStatusData(engine::CCObject* object);
    void getTakeTianYuanCollectAwardData(engine::CCObject* object);
    void getReturnGiftTakenData(engine::CCObject* object);
    void getAlchimestStatusData(engine::CCObject* object);
    void getMakeAlchimestData(engine::CCObject* object);
    void getHasUnopitionStatusData(engine::CCObject* object);
    // A non-empty list resizes the recharge list to its goods; an empty one keeps it.
    void getTopUpGoodListData(engine::CCObject* object);
    // Resets LundaoManager's record and fills it from the status, then posts "UIUpdateLundao".
    void updateLundao(const Q7::Protocol::LundaoStatus& status);
    // The collection rows the status names; at most the row's eight owned companions are
    // kept.  Then sorts the rows and posts "UIGetTianYuanList".
    void updateTianyuanStatus(const Q7::Protocol::TianYuanCollectStatus& status);

    // ---- VIP gifts, top-up and purchases ----
    // Ids already listed are skipped (the list is re-sent on every shop visit).
    void getBoughtVipGiftsData(engine::CCObject* object);
    void getFirstTopUpAwardData(engine::CCObject* object);
    // A gift code's answer: result 0 grants the code's awards (announced as any awards are);
    // every result is posted as "UIUseActivationCode" with the result as a CCInteger.
    void useActivationCodeResult(engine::CCObject* object);
    void getSecondTopUpAwardData(engine::CCObject* object);
    void getBuyStaminaData(engine::CCObject* object);
    // Shows the credited amount; the player's gold is not changed here.
    void getTopUpData(engine::CCObject* object);
    void getBuyQiData(engine::CCObject* object);
    void getBuyGodStaminaData(engine::CCObject* object);

    // ---- The player's own record ----

    // Copies the record into the current player, creating and registering it on first use.
    void updatePersonInfo(const Q7::Protocol::CharacterInfo& info);
    // "CharacterUpProperty": applies the carried record, then posts "UIUpdatePersonData".
    void updateCharacterProperty(engine::CCObject* object);
    // The recruiting state; refused without a player.
    void applyRecruitInfo(const Q7::Protocol::GetRecruitInfo& info);

    // ---- Conversions: each fills an existing record from its protocol record ----
    void fillNpc(NPC* npc, const Q7::Protocol::Npc& message);
    // Copies the six transformation texts; a null `from` copies nothing (one log line).
    void copyHuashen(NPC* npc, const HuashenAble* from);
    void fillMagicWeapon(MagicWeapon* magic, const Q7::Protocol::Magic& message);
    void fillEquipe(Equipe* equip, const Q7::Protocol::Equip& message);
    void fillItem(sClient::Item* item, const Q7::Protocol::Item& message);
    void fillSpirit(SoulNPC* spirit, const Q7::Protocol::Spirit& message);
    // Talents beyond the horse's slots are dropped, with one log line.
    void fillHorse(HorseOne* horse, const Q7::Protocol::Horse& message);
    // Shows each drawn companion and soul stone ("UICharacterShowNPC"); adds nothing.
    void applyRecruitResults(const Q7::Protocol::RecruitNpc& message);

private:
    // Records made from their templates and filled from the server's record, each holding one
    // reference for the caller; null when no template fits (one log line).  A companion gets
    // the evolution values of its level when the level reads above 0 (`aboveZeroOnly`) or
    // other than 0.  A magic weapon of template 0 shows the box "error,携带法宝typeid为零".
    NPC* makeCompanion(const Q7::Protocol::Npc& record, bool aboveZeroOnly);
    MagicWeapon* makeMagicWeapon(const Q7::Protocol::Magic& record);
    Equipe* makeEquipe(const Q7::Protocol::Equip& record);
    HorseOne* makeHorse(const Q7::Protocol::Horse& record);
    // A soul-stone change: a held stone takes a positive count or leaves the list; a stone not
    // held is added whatever its count.  True when a stone was added.
    bool applySpiritChange(Person* person, const Q7::Protocol::Spirit& record);
};
