#pragma once
// The model of the logged-in player: the character's own values and everything it owns.  One
// per process, held by PersonManager.  The controllers' handlers write it when replies and
// pushes arrive; the screens read it.  Main thread only; it sends nothing and applies no rules.
//
// Numbers that the character data carries are decimal text; values other messages deliver one
// at a time are numbers or flags behind virtual accessor pairs.  Every list is an engine array
// that holds one reference to each element.  Lookups answer the first match in list order, or
// null; text is compared exactly.  Operations marked "red dot" mark GameInfo's red dots dirty.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/helper/GameClock.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCObject.h"

namespace engine {
class CCArray;
}
namespace sClient {
class Item;
}
class AwardData;
class CollectHeroAward;
class Equipe;
class FriendArena;
class HorseOne;
class MagicWeapon;
class MailInfo;
class NPC;
class SoulNPC;
class Speaks;
class YuekaData;
class ZhumoData;

// The player's properties with their accessors: (type, name, accessor suffix, start value,
// what the setter does after storing).  The three recruit countdowns stamp the moment they
// were stored from the game clock; a screen shows the countdown minus the seconds since.
#define PERSON_PROPERTIES(X)                                                                                  \
    X(bool, donefirstrecruitmiddle, donefirstrecruitmiddle, false, (void)0)                                  \
    X(bool, donefirstrecruithigh, donefirstrecruithigh, false, (void)0)                                      \
    X(int64_t, nextrecruitlowtime, nextrecruitlowtime, 0, (m_lowRecruitTimeSetAt = gameclock::now()))        \
    X(int64_t, nextrecruitmiddletime, nextrecruitmiddletime, 0, (m_middleRecruitTimeSetAt = gameclock::now())) \
    X(int64_t, nextrecruithightime, nextrecruithightime, 0, (m_highRecruitTimeSetAt = gameclock::now()))     \
    X(int, freeLowRecruitsLeft, FreeLowRecruitsLeft, 0, (void)0)                                             \
    X(int64_t, lowRecruitTimeSetAt, LowRecruitTimeSetAt, 0, (void)0)                                         \
    X(int64_t, middleRecruitTimeSetAt, MiddleRecruitTimeSetAt, 0, (void)0)                                   \
    X(int64_t, highRecruitTimeSetAt, HighRecruitTimeSetAt, 0, (void)0)                                       \
    X(bool, noon, noon, false, (void)0)                                                                      \
    X(bool, night, night, false, (void)0)                                                                    \
    X(int64_t, currenttime, currenttime, 0, (void)0)                                                         \
    X(bool, fansLoaded, FansLoaded, false, (void)0)                                                          \
    X(int, todayrefreshhorsegeniuscount, todayrefreshhorsegeniuscount, 0, (void)0)                           \
    X(bool, friendsLoaded, FriendsLoaded, false, (void)0)                                                    \
    X(int, todaydollarrefreshhorsetime, todaydollarrefreshhorsetime, 0, (void)0)                             \
    X(int, lingshicount, lingshicount, 0, (void)0)                                                           \
    X(int, ganwu, ganwu, 0, (void)0)                                                                         \
    X(int, zhihui, zhihui, 0, (void)0)                                                                       \
    X(bool, cantakearenatopaward, cantakearenatopaward, false, (void)0)                                      \
    X(int, horseinterferecount, horseinterferecount, 99, (void)0)                                            \
    X(int, lowrecruititemcount, lowrecruititemcount, 0, (void)0)                                             \
    X(int, midrecruititemcount, midrecruititemcount, 0, (void)0)                                             \
    X(int, highrecruititemcount, highrecruititemcount, 0, (void)0)                                           \
    X(int, horsegeniusinterferecount, horsegeniusinterferecount, 99, (void)0)                                \
    X(bool, hastakendailytopupaward, hastakendailytopupaward, false, (void)0)                                \
    X(bool, hastoppeduptoday, hastoppeduptoday, false, (void)0)                                              \
    X(int, gemcount, gemcount, 0, (void)0)                                                                   \
    X(int, templedefence, templedefence, 0, (void)0)                                                         \
    X(int, mapoftemple, mapoftemple, 0, (void)0)                                                             \
    X(int, secttype, secttype, 0, (void)0)                                                                   \
    X(int, sectcredit, sectcredit, 0, (void)0)                                                               \
    X(int, sectfeats, sectfeats, 0, (void)0)                                                                 \
    X(std::string, sectjob, sectjob, LangMgr::getInstance()->getText(27), (void)0)                           \
    X(std::string, secttitle, secttitle, "0", (void)0)                                                       \
    X(bool, hastakesecttitledailyaward, hastakesecttitledailyaward, false, (void)0)                          \
    X(int, secttaofaling, secttaofaling, 0, (void)0)                                                         \
    X(int, changetemplemapremainingseconds, changetemplemapremainingseconds, 0, (void)0)                     \
    X(int, secttitleid, secttitleid, 1, (void)0)                                                             \
    X(int, secttitlelv, secttitlelv, 0, (void)0)                                                             \
    X(int, secttotalcredit, secttotalcredit, 0, (void)0)                                                     \
    X(int, sectcreditrank, sectcreditrank, 0, (void)0)                                                       \
    X(int, maxtempledefence, maxtempledefence, 0, (void)0)                                                   \
    X(bool, hastakenallawards, hastakenallawards, false, (void)0)                                            \
    X(bool, cantakenextaward, cantakenextaward, false, (void)0)                                              \
    X(int, nextawardneedcredit, nextawardneedcredit, 0, (void)0)                                             \
    X(int, sectjobid, sectjobid, 0, (void)0)                                                                 \
    X(int, todaybuytaofalingtimes, todaybuytaofalingtimes, 0, (void)0)                                       \
    X(int, activitytopupdollar, activitytopupdollar, 0, (void)0)                                             \
    X(int, consumeddollar, consumeddollar, 0, (void)0)

#define PERSON_DECLARE_ACCESSORS(type, name, Suffix, start, after) \
    virtual type get##Suffix() const { return m_##name; }          \
    virtual void set##Suffix(type value) {                         \
        m_##name = value;                                          \
        after;                                                     \
    }
#define PERSON_DECLARE_MEMBER(type, name, Suffix, start, after) type m_##name = start;

class Person : public engine::CCObject {
public:
    static constexpr int kLevelAwardFlags = 8;
    static constexpr int kActivityFlags = 20;
    static constexpr int kSkillFlags = 4;

    // Start values, every list created empty (the collection-status list excepted), one
    // month-card record and one empty ghost-lord record.
    Person();
    // Releases every list it owns and its two records.
    ~Person() override;
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    PERSON_PROPERTIES(PERSON_DECLARE_ACCESSORS)

    // ---- State ----

    // Forgets that the friend and fan lists were loaded (a new login asks for both again).
    void clearLoginFlags();
    void setInvitationCodeEntered(bool entered) { invitationcodeentered = entered; }
    void setCurrentTaskId(int id) { currentTaskId = id; }
    void setCurrentTaskStatus(bool accomplished) { currentTaskStatus = accomplished; }
    // The owned ghost-lord record, made first if it is missing.
    ZhumoData* getZhumoData();
    // Element setters of the flag arrays; an index outside the array is refused.
    void setLevelawardretrieved(int index, bool value);
    void setActivityopening(int index, bool value);
    void setMaincharacterskillenabled(int index, bool value);

    // ---- Companions ----

    void addNpc(NPC* npc);      // red dot
    void removeNpc(NPC* npc);   // red dot; nothing at all for null
    void clearNpcList();
    engine::CCArray* getNpcList() const { return npcList; }
    NPC* findNpcById(const std::string& id) const;
    NPC* findNpcByTemplateId(const std::string& typeId) const;
    bool hasNpcTemplate(const std::string& typeId) const;
    // The player's own character: the first companion marked main.
    NPC* getPlayerNpc() const;
    // A new autoreleased list of the guardians, in list order.
    engine::CCArray* getInhufaNpcs() const;
    // Rebuilds the line-up (positions 1 to n, n being the number of distinct positions above
    // 0; a gap ends nothing but skips its number), the bench (positions 0 or less) and their
    // copies.
    void updateLineup();
    // The line-up; sorted: its copy, sorted in place by battle power (order 0 ascending,
    // 1 descending, other orders leave it).
    engine::CCArray* getLineup(bool sorted, int order);
    engine::CCArray* getSecondLineup(bool sorted, int order);
    NPC* getLineupNpcAtPosition(int position) const;

    // ---- Equipment ----

    void addEquip(Equipe* equip);                // red dot
    void removeEquipById(const std::string& id);  // red dot, found or not
    void clearEquipList();
    engine::CCArray* getEquipList() const { return equipList; }
    Equipe* findEquipById(const std::string& id) const;
    Equipe* findEquipByTemplateId(const std::string& typeId) const;
    // A new list (type 0: every type) that the caller must release: unworn pieces only, or the
    // pieces whose owner differs from ownerId (an empty ownerId takes every piece); sorted best
    // first, or by the numeric key in `order`, when asked.
    engine::CCArray* getEquipsByType(int type, bool sort, int order, bool unwornOnly, const std::string& ownerId,
                                     bool bestFirst);
    // The last piece of that type worn by ownerId.
    Equipe* getNpcEquipOfType(int type, const std::string& ownerId);
    // A new autoreleased list of the pieces ownerId wears.
    engine::CCArray* getNpcEquips(const std::string& ownerId) const;
    bool hasUnwornEquipOfType(int type) const;

    // ---- Magic weapons ----

    void addMagic(MagicWeapon* magic);           // red dot
    void removeMagicById(const std::string& id);  // red dot, found or not
    void clearMagicList();
    engine::CCArray* getMagicList() const { return magicList; }
    MagicWeapon* findMagicById(const std::string& id) const;
    MagicWeapon* findMagicByTemplateId(const std::string& typeId) const;
    // New autoreleased lists of ownerId's weapons: outside slot "1", and all.
    engine::CCArray* getNpcMagicList(const std::string& ownerId) const;
    engine::CCArray* getNpcMagicListAll(const std::string& ownerId) const;
    MagicWeapon* findNpcMagicByPart(const std::string& part, const std::string& ownerId) const;
    MagicWeapon* findNpcPartOneMagic(const std::string& ownerId) const;
    // ownerId's weapon of that template in a slot other than `part` ("-1" accepts any slot).
    MagicWeapon* findNpcMagicByTemplate(const std::string& typeId, const std::string& ownerId,
                                        const std::string& part) const;
    // The weapons that may replace `current`, best first.
    engine::CCArray* getUnequippedMagics(MagicWeapon* current);
    // The weapons that may be fed to another: unworn, in slot "0", quality below 3.
    engine::CCArray* getLevelUpMaterials(const std::string& excludeId);
    bool hasMagicToEquip(const std::string& ownerId) const;

    // ---- Items ----

    // Replaces the held item of the same template in its place, or appends.
    void addItem(sClient::Item* item);
    // addItem for each of `items` in order, with one look-up table for the batch: a snapshot
    // brings hundreds, and a scan of the list for each would be quadratic.
    void addItems(const std::vector<sClient::Item*>& items);
    // The item list, sorted by its sort index first.
    engine::CCArray* getItemList();
    static void sortItems(engine::CCArray* list);
    void clearItemList();
    sClient::Item* findItemById(const std::string& id) const;
    sClient::Item* findItemByTemplateId(const std::string& typeId) const;
    // Kind 0 "40016", 1 "40017", 2 "40013"; null for other kinds or when not held.
    sClient::Item* getConsumeItem(int kind) const;

    // ---- Horses ----

    // Appends unless a horse with the same id is held.
    void addHorse(HorseOne* horse);
    bool hasHorse(const std::string& id) const;
    // Sorted first by the numeric key in `order`, unless order is 2.
    engine::CCArray* getHorseList(int order);
    void clearHorseList();
    HorseOne* findHorseById(const std::string& id) const;
    HorseOne* findHorseByTemplateId(const std::string& typeId) const;
    HorseOne* findHorseByOwner(const std::string& ownerId) const;
    // Every horse but `id`, best first.
    engine::CCArray* getHorsesExcept(const std::string& id);
    bool hasUnriddenHorse() const;

    // ---- Soul stones ----

    void addSpirit(SoulNPC* spirit);
    engine::CCArray* getSpiritList() const { return spiritList; }
    void clearSpiritList();
    SoulNPC* findSpiritByTemplateId(const std::string& typeId) const;
    // Stones that can recruit a companion not yet owned first, each group by quality text,
    // greater first.
    void sortSpiritList();

    // ---- Mail, friends, chat, gifts, ten-draw, collections ----

    void addMail(MailInfo* mail);  // red dot
    engine::CCArray* getMailList() const { return mailList; }
    void clearMailList();
    MailInfo* findMailById(const std::string& id) const;
    // Newest first by send time; equal times keep their order.  Only the newest kMaxMails stay
    // (a server may send a mail box of tens of thousands); the rest are dropped with one log line.
    void sortMailList();
    static constexpr unsigned kMaxMails = 1000;
    // The positions of the mails kept of mails sent at `sendTimes`: newest first, equal times in
    // the order given, at most kMaxMails, the rest dropped with sortMailList's log line.  A mail
    // box is cut with it before its mails are made, so a box of tens of thousands makes only the
    // mails it keeps.
    static std::vector<size_t> newestMails(const std::vector<int64_t>& sendTimes);
    void addFriend(FriendArena* entry);
    engine::CCArray* getFriendList() const { return friendList; }
    void clearFriendList();
    FriendArena* findFriend(const std::string& id, int relationType) const;
    // Kind 0 the followed, 1 the fans, any other the enemies (relation 3 or 2).
    engine::CCArray* getFriendsByKind(int kind);
    // Takes over the reference the caller made; beyond 20 messages the oldest is dropped.
    void addSpeak(Speaks* speak);
    engine::CCArray* getSpeakList() const { return speakList; }
    void clearSpeakList();
    void addBoughtVipGift(int giftId);
    bool isVipGiftBought(const std::string& giftId) const;
    void clearShilianchouLists();
    void addShilianchouNpc(engine::CCObject* typeId);
    // Takes over the reference the caller made.
    void addShilianchouAward(AwardData* award);
    engine::CCArray* getShilianchouNpcs() const { return shilianchouNpcList; }
    engine::CCArray* getShilianchouAwards() const { return shilianchouAwardList; }
    CollectHeroAward* findCollectionStatus(const std::string& id) const;

    // ---- Sorting ----

    // Best first: within one record family (owner "0" first where records have an owner, then
    // higher quality, then higher level).
    template <typename T>
    static bool topToLow(engine::CCObject* a, engine::CCObject* b);
    // Kind 0 equipment, 1 horses, 2 magic weapons, 3 companions.
    static void sortTopToLow(int kind, engine::CCArray* list);
    // W × 1e9 + (quality + 1) × 1e8 + level × 1e5 + template id, unsigned 64-bit with wrap-around;
    // W is 1 for a worn piece or a placed companion.  0 for null, another class or kind.
    static uint64_t getSortKey(int kind, engine::CCObject* element);
    // Bubble sort by the key: order 0 ascending (equal keys stay), 1 descending (equal
    // neighbours swap), any other order nothing.
    static void sortCollections(int kind, engine::CCArray* list, int order);
    // By battle power: order 1 descending, any other ascending.
    static void sortByBattlePower(engine::CCArray* list, int order);
    // The companion order of sortAllLists: higher position, quality, battle power, template id.
    static bool compareNpc(engine::CCObject* a, engine::CCObject* b);
    // The sorts made once the full character data has arrived.
    void sortAllLists();

    // ---- Fields ----

    engine::CCArray* sectShopItemList;
    engine::CCArray* sectRankTempleList;
    engine::CCArray* sectCreditAwardList;
    int64_t nextrefreshdate = 0;
    std::string id;
    std::string name;
    std::string level = "1";
    std::string exp;
    std::string dollar;
    std::string coin;
    std::string vip = "0";
    std::string stamina;
    std::string qi;
    std::string qishi;
    std::string nextlevelexp;
    std::string merit = "0";
    std::string vipexp = "0";
    std::string battlepower = "0";
    std::string battlePowerBefore = "0";
    std::string battlePowerAfter = "0";
    std::array<bool, kLevelAwardFlags> levelawardretrieved{};
    std::string buystaminatime;
    std::string buyqitime;
    bool hastoppedup = false;
    bool hastakenfirsttopupaward = false;
    bool secondtoppedup = false;
    bool hastakensecondtopupaward = false;
    std::string towerlevel = "0";
    std::string jinshenlevel = "0";
    engine::CCArray* announcementList;
    std::string templelevel = "1";
    std::string believernumber;
    std::string godstamina;
    std::string buygodstaminatime;
    int64_t collectionRemainingSeconds = 0;
    int64_t topUpAwardRemainingSeconds = 0;
    int64_t consumptionAwardRemainingSeconds = 0;
    // PersonManager's list, stored without a reference of the model's own.
    engine::CCArray* collectionStatusList = nullptr;
    engine::CCArray* topUpAwardList;
    engine::CCArray* consumptionAwardList;
    std::string toppedup;
    std::string consumptionAwardDollar;
    engine::CCArray* onceTopUpAwardList;
    int64_t onceTopUpRemainingSeconds = 0;
    int64_t gemSaleRemainingSeconds = 0;
    engine::CCArray* gemItemList;
    int64_t treasureRemainingSeconds = 0;
    engine::CCArray* treasureAwardList;
    int64_t topConsumptionRemainingSeconds = 0;
    engine::CCArray* topConsumptionList;
    engine::CCArray* topConsumptionAwardList;
    std::array<bool, kActivityFlags> activityopening{};
    bool todaytaken = false;
    std::array<bool, kSkillFlags> maincharacterskillenabled{};
    YuekaData* yuekaData;
    bool monthvipactivated = false;
    bool invitationcodeentered = false;
    engine::CCArray* shilianchouNpcList;
    engine::CCArray* shilianchouAwardList;
    int currentTaskId = -1;
    bool currentTaskStatus = false;

    engine::CCArray* npcList;
    engine::CCArray* equipList;
    engine::CCArray* magicList;
    engine::CCArray* itemList;
    engine::CCArray* horseList;
    engine::CCArray* spiritList;
    engine::CCArray* mailList;
    engine::CCArray* friendList;
    engine::CCArray* speakList;
    engine::CCArray* boughtVipGiftList;
    engine::CCArray* lineupList;
    engine::CCArray* benchList;
    engine::CCArray* lineupCopy;
    engine::CCArray* benchCopy;
    engine::CCArray* followList;
    engine::CCArray* fanList;
    engine::CCArray* enemyList;
    engine::CCArray* unEquipWugongList;
    engine::CCArray* materialMagicList;
    engine::CCArray* horseChoiceList;

    ZhumoData* zhumoData;

private:
    PERSON_PROPERTIES(PERSON_DECLARE_MEMBER)
};

#undef PERSON_DECLARE_ACCESSORS
#undef PERSON_DECLARE_MEMBER
