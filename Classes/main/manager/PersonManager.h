#pragma once
// The tables about characters and the player: companion templates ("XNpc.csv", with the
// monsters of "XMonster.csv" in the same table), player levels ("XPlayer.csv"), companion
// strengthening ("XNpcStrengthen.csv") and transformation ("XNpcEvolution.csv"), combined
// companions ("XEvolution.csv"), VIP levels ("XVip.csv"), level and collection rewards
// ("XRewardLevel.csv", "XRewardCollection.csv") and the hero name lists ("HeroFirstName.csv",
// "HeroMan.csv", "HeroWoman.csv"); beside them the player model and the values one screen
// leaves for another.
//
// Lookups answer borrowed records; createNpc answers a new record holding one reference owned
// by the caller.  Ids, keys and levels are decimal text unless an int is named.
//
// Other names callers use for these members:
//   getRewardLevelList, getLevelAwardList  -> addCollectionStatus
//   getNewcomerAwards, setNewcomerAwards   -> getNewcomerAwardList, setNewcomerAwardList
#include <cstddef>
#include <memory>
#include <string>

#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"

class ConfigHelper;
class Person;
namespace engine {
class CCArray;
class CCDictionary;
class CCString;
}  // namespace engine

class PersonManager {
public:
    // Created on the first call, which seeds the C library's random generator with the
    // current time (once per process); never freed.
    static PersonManager* getInstance();
    virtual ~PersonManager() = default;

    // The player model; stored without a reference.
    Person* getPerson() const { return m_person; }
    void setPerson(Person* person) { m_person = person; }
    // Forgets that the player's friend and fan lists were loaded (the login screen opens); nothing
    // without a player.
    void clearPersonFlags();

    // Loaders, called once at start-up in this order.  A file that cannot be opened leaves
    // its table empty (one log line).
    void loadNpc(ConfigHelper* helper);
    void loadPlayer(ConfigHelper* helper);
    void loadMonster(ConfigHelper* helper);
    void loadEvolution(ConfigHelper* helper);
    void loadNpcStrengthen(ConfigHelper* helper);
    void loadFirstNames(ConfigHelper* helper);
    void loadManNames(ConfigHelper* helper);
    void loadWomanNames(ConfigHelper* helper);
    void loadNpcEvolution(ConfigHelper* helper);
    void loadVip(ConfigHelper* helper);
    void loadRewardCollection(ConfigHelper* helper);
    void loadRewardLevel(ConfigHelper* helper);

    // The companion or monster template of the id, or of "10001"; null when neither exists.
    Character* getNpcData(const std::string& id);
    // A new record made from the template of the id (no fallback): kind 0 a Character, 1 an
    // NPC, 2 a SoulNPC, with its lists built and its battle power estimated.  Null for an
    // absent id or any other kind.
    Character* createNpc(const std::string& id, int kind);
    // The companion the opening story gives a new player, added to `person`: made from the
    // template of `templateId` (createNpc, kind 1), instance id "1000", not the main
    // character, line-up position 2, level 1.  The added record (held by the person), or null
    // when the template is absent or there is no person.
    NPC* addStoryCompanion(Person* person, const std::string& templateId);
    // The template's figure code; "" for an absent id.
    std::string getNpcCode(const std::string& id);
    // A family name and a given name (male for gender 1, female otherwise) drawn at random,
    // as a new autoreleased text; an empty name list contributes "".
    engine::CCString* getRandomName(int gender);

    // The strengthen row of a quality at a level; null above quality + 2 or when absent.
    StrengthenData* getStrengthenData(const std::string& quality, const std::string& level);
    // The decimal text of to - from.
    std::string getIncrement(const std::string& from, const std::string& to);
    // The gain of one strengthen step, from level to level + 1, in the four bonus fields of
    // `target`; nothing changes when a row it needs is missing.
    void fillStrengthenData(StrengthenData* target, const std::string& quality, int level);
    // The transformation values of a level, or null when the table lacks the level.
    std::unique_ptr<HuashenAble> createHuashenAble(const std::string& level);
    engine::CCArray* getCombineNpcList() { return m_combineNpcList; }
    // The first recipe whose targetId is the id; null (with a log line) when there is none.
    CombineBuddaData* findCombineNpc(const std::string& targetId);

    XPlayerData* getRewardLevelData(const std::string& level);
    engine::CCDictionary* getVipDict() { return m_vipTable; }
    int getVipMaxLevel() const { return m_vipMaxLevel; }
    VIPData* findVipData(const std::string& level);
    // The row of a VIP level, lowered to the highest level of the table when above it.
    VIPData* getVipData(int level);
    engine::CCArray* getCollectionAwards() { return m_collectionAwards; }
    // With null: the level reward list itself.  Otherwise appends to `target` the level
    // reward rows not yet taken, in file order, and returns it.
    engine::CCArray* addCollectionStatus(engine::CCArray* target);
    engine::CCArray* getRewardLevelList(engine::CCArray* target = nullptr) { return addCollectionStatus(target); }
    engine::CCArray* getLevelAwardList(engine::CCArray* target = nullptr) { return addCollectionStatus(target); }
    engine::CCArray* getRechargeList() { return m_rechargeList; }
    // The recharge row at `index`, appending default rows until it exists; null (with a log
    // line) for a negative index.
    RechargeData* getRechargeData(int index);
    // Drops the recharge rows from `size` on, so a shorter goods list offers no stale goods;
    // nothing when the list is no longer than that.
    void truncateRechargeList(size_t size);

    void setInfoMode(int mode) { m_infoMode = mode; }
    int getInfoMode() const { return m_infoMode; }
    void setInfoNpcId(const std::string& id) { m_infoNpcId = id; }
    std::string getInfoNpcId() const { return m_infoNpcId; }
    void setSelectedPosition(int position) { m_selectedPosition = position; }
    int getSelectedPosition() const { return m_selectedPosition; }
    void setInfoFlag(bool flag) { m_infoFlag = flag; }
    bool getInfoFlag() const { return m_infoFlag; }
    // Stored without a reference: the caller keeps the list for good.
    void setLoginAnnouncements(engine::CCArray* list) { m_loginAnnouncements = list; }
    engine::CCArray* getLoginAnnouncements() const { return m_loginAnnouncements; }

    virtual int getLoginDayCount() { return m_loginDayCount; }
    virtual void setLoginDayCount(int count) { m_loginDayCount = count; }
    virtual engine::CCArray* getNewcomerAwardList() { return m_newcomerAwardList; }
    // Holds one reference to the new list and drops the old one's.
    virtual void setNewcomerAwardList(engine::CCArray* list);
    engine::CCArray* getNewcomerAwards() { return getNewcomerAwardList(); }
    void setNewcomerAwards(engine::CCArray* list) { setNewcomerAwardList(list); }

    // The language text of an equipment type code, by its first character; "" for an empty
    // code or another character.
    std::string getTypeText(const std::string& code);

    // The tables as loaded (null before their loader ran), for whole-table checks and tools.
    engine::CCDictionary* getNpcDict() const { return m_npcTable; }
    engine::CCDictionary* getPlayerLevelDict() const { return m_playerLevelTable; }
    // quality -> (strengthen level -> StrengthenData).
    engine::CCDictionary* getStrengthenDict() const { return m_strengthenTable; }
    engine::CCDictionary* getNpcEvolutionDict() const { return m_npcEvolutionTable; }
    int getFirstNameCount() const { return m_firstNameCount; }
    int getManNameCount() const { return m_manNameCount; }
    int getWomanNameCount() const { return m_womanNameCount; }

    // Tests only: every table and list released (the recharge list made again, empty), the player
    // model, the announcements and the hand-over values forgotten, as the first call of a
    // process gives it; the random generator keeps its seed.  Records handed out before are
    // released with their tables; the player model and the announcements, held without a
    // reference, are not.
    void resetForTesting();

private:
    PersonManager();
    void loadNames(ConfigHelper* helper, const char* fileName, const char* column, engine::CCArray*& list,
                   int& count);

    int m_loginDayCount = 0;
    engine::CCArray* m_newcomerAwardList = nullptr;
    int m_infoMode = 0;
    std::string m_infoNpcId;
    int m_selectedPosition = 0;
    bool m_infoFlag = false;
    engine::CCArray* m_collectionAwards = nullptr;
    Person* m_person = nullptr;
    engine::CCDictionary* m_npcTable = nullptr;
    engine::CCDictionary* m_strengthenTable = nullptr;
    engine::CCDictionary* m_npcEvolutionTable = nullptr;
    engine::CCDictionary* m_vipTable = nullptr;
    engine::CCArray* m_rewardLevelList = nullptr;
    engine::CCArray* m_firstNames = nullptr;
    engine::CCArray* m_manNames = nullptr;
    engine::CCArray* m_womanNames = nullptr;
    engine::CCArray* m_combineNpcList = nullptr;
    int m_firstNameCount = 0;
    int m_manNameCount = 0;
    int m_womanNameCount = 0;
    engine::CCArray* m_loginAnnouncements = nullptr;
    int m_vipMaxLevel = 0;
    engine::CCDictionary* m_playerLevelTable = nullptr;
    engine::CCArray* m_rechargeList = nullptr;
};
