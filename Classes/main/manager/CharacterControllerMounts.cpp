// What the server resolves for the player's actions on possessions: a captured mount, a batch
// of gained things, companion list changes, mount talents, things taken apart or combined,
// the ten-fold draw and the battle power; and the team of another player, shown on request.
//
// A record the server names but the player does not hold, or a template the tables lack, is
// skipped with a log line; the posts and the analytics calls stay, since the server has already
// charged for the action.
#include <cinttypes>
#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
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

// These names are handed to parseMsgBody as they stand, including the uneven use of the Data
// prefix. The two talent names also open the log line of setTalent.
const char* const kCaptureHorseResult = "DataCaptureHorseResult";
const char* const kGetAllAwardList = "DataGetAllAwardList";
const char* const kUpdateNpcList = "DataUpdateNpcList";
const char* const kActivateHorseGenius = "DataActivateHorseGenius";
const char* const kRefreshHorseGenius = "DataRefreshHorseGenius";
const char* const kDeleteNpc = "DataDeleteNpc";
const char* const kDessembleEquip = "DessembleEquip";
const char* const kDessembleMagic = "DessembleMagic";
const char* const kCombineEquip = "CombineEquip";
const char* const kShilianchou = "DataShilianchou";
const char* const kSectViewTeam = "DataSectViewTeam";
const char* const kUpdateBattlePower = "DataUpdateBattlePower";

// Award entity types of the ten-fold draw.
constexpr int kAwardSoulStone = 2;
// drawAward stores the same number as the type of the shown entry, so these values reach the award
// list as well as the branches below.
constexpr int kAwardCompanion = 10;
// A text of the capture reply keeps at most this many bytes, its end included.
constexpr size_t kCaptureTextBytes = 100;

// The boxes of this controller: mode 0, no target, dimmed, no close button.
void showBox(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->show(text.c_str(), 0, nullptr, true, false);
}

// The evolution values of the companion's level copied in when that level reads above 0; a
// level without a row copies nothing (copyHuashen logs it).
void copyEvolutionAboveZero(CharacterController* controller, NPC* npc) {
    // Must run after fillNpc, which writes the level read here. It follows the same rule as
    // makeCompanion with aboveZeroOnly set, but for a companion that already exists. At level 0 or
    // below the evolution values it holds are left alone.
    if (sortTextValue(npc->evolvelevel.c_str()) <= 0) return;
    std::unique_ptr<HuashenAble> values = PersonManager::getInstance()->createHuashenAble(npc->evolvelevel);
    controller->copyHuashen(npc, values.get());
}

// Writes talent slot `index` of the mount, or nothing (one log line) when the index is outside
// its slots.
void setTalent(HorseOne* horse, int index, int64_t geniusId, const char* name) {
    const int room = static_cast<int>(GeniusIds().size());
    // The index comes from the message and is checked before it reaches the mount. With 4 slots, 0
    // to 3 pass, while 4 and -1 are logged. The caller is not told, so its posts and analytics
    // call still follow.
    if (index < 0 || index >= room) {
        CCLog("%s: talent slot %d outside 0..%d, nothing written", name, index, room - 1);
        return;
    }
    horse->setGeniusId(index, longToString(geniusId));
}

// One entry of the ten-fold draw's list, shown with the companion look (one reference, which
// Person::addShilianchouAward takes over).
AwardData* drawAward(int type, const Character* from, const std::string& name, const std::string& count) {
    auto* shown = new AwardData();
    shown->type = type;
    shown->name = name;
    shown->code = from->code;
    shown->quality = from->quality;
    shown->description = from->description;
    // The entry's id is the template id, not the id of an owned record; the draw's entries are for
    // showing.
    shown->id = from->typeID;
    shown->count = count;
    shown->displayMode = 0;
    shown->iconStyle = "0";
    // True for soul stones only; the companion branch of the draw leaves it false.
    shown->isSoul = type == kAwardSoulStone;
    return shown;
}

}  // namespace

// Tells the player how the attempt ended, then adds the mount if the reply carries one. The two
// parts are separate: the mount depends on has_horse, not on the success flag.
void CharacterController::getCaptureHorseResultData(engine::CCObject* object) {
    Q7::Protocol::CaptureHorseResult message;
    if (!parseMsgBody(object, kCaptureHorseResult, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataCaptureHorseResult: no player yet");
    LangMgr* texts = LangMgr::getInstance();
    if (message.success()) {
        Singleton<MessageBoxManager>::getInstance()->toast(texts->getText(54).c_str());
    } else if (message.has_payback()) {
        // Reached only when the capture failed but something is paid back; the amount fills the
        // single number in the text. A failure without payback shows the plain text 0 instead.
        showBox(texts->formatText(230, "d", kCaptureTextBytes, message.payback()));
    } else {
        showBox(texts->formatText(0, "", kCaptureTextBytes));
    }
    if (!message.has_horse()) return;
    HorseOne* horse = makeHorse(message.horse());
    if (horse == nullptr) return;
    person->addHorse(horse);
    // The id is copied into a string before the release, since the mount may not be read through
    // this pointer afterwards. Observers receive that id, not the mount.
    engine::CCString* shown = engine::CCString::createWithFormat("%s", horse->id.c_str());
    horse->release();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISHOWCATCHHORSEAWARD", shown);
}

// Brings the bag and the other possession lists in line with one batch. Item records are matched
// by record id and carry totals, not differences; mounts, equipment and magic weapons are added as
// new ones; soul stones go through applySpiritChange. Sorting waits until everything has been
// added.
void CharacterController::getAllAwardListData(engine::CCObject* object) {
    Q7::Protocol::GetAwardList message;
    if (!parseMsgBody(object, kGetAllAwardList, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetAllAwardList: no player yet");
    GameInfo* game = GameInfo::getInstance();
    ItemManager* items = ItemManager::getInstance();
    // The shift counts the net change in bag rows made by this message, so it starts again from
    // zero. Two new items and one used up leave 0 + 1 + 1 - 1 = 1; a changed count on a held item
    // leaves it alone.
    game->setBagRowShift(0);

    bool itemAdded = false;
    for (const Q7::Protocol::Item& record : message.items()) {
        const std::string id = longToString(record.id());
        sClient::Item* held = person->findItemById(id);
        if (held != nullptr && record.count() > 0) {
            fillItem(held, record);
            CCLog("haveItem->name==%s,count==%s", held->name.c_str(), held->count.c_str());
        } else if (held != nullptr && record.count() == 0) {
            CCLog("haveItem->id==%s", id.c_str());
            // Only the id is logged and held is not read again, because the removal may free the
            // item.
            person->getItemList()->removeObject(held);
            game->setBagRowShift(game->getBagRowShift() - 1);
        } else if (held == nullptr && record.count() == 0) {
            // An unknown item at count 0 ends the whole message: nothing after it is applied.
            CCLog("DataGetAllAwardList: item %s neither held nor counted, the rest not applied", id.c_str());
            // Leaving here also skips the sorting below, while the records before this one stay
            // applied.
            return;
        } else if (sClient::Item* item = items->createItem(longToString(record.typeid_()))) {
            fillItem(item, record);
            person->addItem(item);
            // The person has the item now, so the reference from createItem is given up; the
            // mounts, equipment and magic weapons below follow the same pattern.
            item->release();
            game->setBagRowShift(game->getBagRowShift() + 1);
            itemAdded = true;
        }
    }
    for (const Q7::Protocol::Horse& record : message.horses()) {
        if (HorseOne* horse = makeHorse(record)) {
            person->addHorse(horse);
            horse->release();
        }
    }
    for (const Q7::Protocol::Equip& record : message.equips()) {
        if (Equipe* equip = makeEquipe(record)) {
            person->addEquip(equip);
            equip->release();
        }
    }
    for (const Q7::Protocol::Magic& record : message.magics()) {
        if (MagicWeapon* magic = makeMagicWeapon(record)) {
            person->addMagic(magic);
            magic->release();
        }
    }
    bool spiritAdded = false;
    for (const Q7::Protocol::Spirit& record : message.spirits()) {
        if (applySpiritChange(person, record)) spiritAdded = true;
    }
    // Items and soul stones are sorted only when a new one joined, so changed counts or removals
    // alone leave the order as it is. Equipment and magic weapons are sorted whenever the message
    // listed any, even if each record was skipped.
    if (message.items_size() > 0 && itemAdded) Person::sortByBattlePower(person->getItemList(), kDescending);
    if (message.equips_size() > 0) Person::sortCollections(kSortEquipment, person->getEquipList(), kDescending);
    if (message.magics_size() > 0) Person::sortCollections(kSortMagic, person->getMagicList(), kDescending);
    if (message.spirits_size() > 0 && spiritAdded) Person::sortByBattlePower(person->getSpiritList(), kDescending);
}

// Refreshes companions the player already holds. One that keeps its template is updated in place,
// so pointers to it stay valid; one whose template changed is replaced by a new object. Ids that
// are not held are skipped without a log line.
void CharacterController::getUpdateNpcListData(engine::CCObject* object) {
    Q7::Protocol::UpdateNpcList message;
    if (!parseMsgBody(object, kUpdateNpcList, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataUpdateNpcList: no player yet");
    for (const Q7::Protocol::Npc& record : message.list()) {
        NPC* held = person->findNpcById(longToString(record.id()));
        if (held == nullptr) continue;
        const std::string typeId = longToString(record.typeid_());
        // The template decides the path: a record with the held typeid changes only values, while
        // another typeid needs a companion built from the other template.
        if (held->typeID == typeId) {
            fillNpc(held, record);
            copyEvolutionAboveZero(this, held);
            continue;
        }
        // The new form is made before the old one goes, so an unknown template keeps it.
        NPC* replacement = charactercontroller::createCompanion(typeId);
        if (replacement == nullptr) {
            CCLog("DataUpdateNpcList: no companion template %s, companion %s kept", typeId.c_str(), held->id.c_str());
            continue;
        }
        fillNpc(replacement, record);
        // After this line held must not be used, as the removal may free it; the log line above
        // reads its id while it is still in the list.
        person->removeNpc(held);
        person->addNpc(replacement);
        // The lineup is rebuilt after each swap, once the old companion is out and the new one is
        // in.
        person->updateLineup();
        // Runs after fillNpc has set the new level, and before the release gives up this method's
        // reference.
        copyEvolutionAboveZero(this, replacement);
        replacement->release();
    }
    // Sorted once after the loop, since both new levels and swapped companions can change the
    // order; the post follows, so observers find the finished list.
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);
    m_notificationCenter->postNotification("UIUpdateNPC");
}

void CharacterController::getActivateHorseGeniusData(engine::CCObject* object) {
    Q7::Protocol::ActivateHorseGenius message;
    if (!parseMsgBody(object, kActivateHorseGenius, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataActivateHorseGenius: no player yet");
    HorseOne* horse = person->findHorseById(longToString(message.horseid()));
    // A mount that is not held ends the handler before the posts and the analytics call. An index
    // outside the slots does not: setTalent logs it and the rest still runs.
    if (horse == nullptr) {
        CCLog("没有该坐骑。");
        return;
    }
    setTalent(horse, message.index(), message.geniusid(), kActivateHorseGenius);
    m_notificationCenter->postNotification("UIUpdateActiveHorseGenius");
    m_notificationCenter->postNotification("UIUpdateHorseList");
    Singleton<Kelvoran_Analytics>::getInstance()->onPurchase("激活坐骑", 1, 100);
}

void CharacterController::getRefreshHorseGeniusData(engine::CCObject* object) {
    Q7::Protocol::RefreshHorseGenius message;
    if (!parseMsgBody(object, kRefreshHorseGenius, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataRefreshHorseGenius: no player yet");
    HorseOne* horse = person->findHorseById(longToString(message.horseid()));
    if (horse == nullptr) {
        CCLog("没有该坐骑。");
        return;
    }
    setTalent(horse, message.index(), message.geniusid(), kRefreshHorseGenius);
    // The mount's name is part of the purchase name, so refreshes are reported separately for
    // differently named mounts.
    Singleton<Kelvoran_Analytics>::getInstance()->onPurchase("洗炼坐骑:" + horse->name, 1, 15);
    m_notificationCenter->postNotification("UIUpdateActiveHorseGenius");
}

void CharacterController::getDeleteNpcData(engine::CCObject* object) {
    Q7::Protocol::DeleteNpc message;
    if (!parseMsgBody(object, kDeleteNpc, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataDeleteNpc: no player yet");
    for (int64_t id : message.npcids()) {
        // Ids that are no longer held are passed over, so a repeated id in the message does no
        // harm.
        if (NPC* npc = person->findNpcById(longToString(id))) person->removeNpc(npc);
    }
    // One rebuild after the loop covers all the removals, and it also runs when nothing was
    // removed.
    person->updateLineup();
}

void CharacterController::getDessembleEquipData(engine::CCObject* object) {
    Q7::Protocol::DessembleEquip message;
    if (!parseMsgBody(object, kDessembleEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DessembleEquip: no player yet");
    // The piece goes first, then its yield is taken in, and the post comes last, so observers see
    // both changes together. The awards are taken whether or not the player held the piece.
    person->removeEquipById(longToString(message.equipid()));
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIUpdateEquip");
}

void CharacterController::getDessembleMagicData(engine::CCObject* object) {
    Q7::Protocol::DessembleMagic message;
    if (!parseMsgBody(object, kDessembleMagic, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DessembleMagic: no player yet");
    // Same order as for equipment: the weapon is removed, the awards are taken, then the observers
    // are told.
    person->removeMagicById(longToString(message.magicid()));
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIUpdateMagic");
}

void CharacterController::getCombineEquipData(engine::CCObject* object) {
    Q7::Protocol::CombineEquip message;
    if (!parseMsgBody(object, kCombineEquip, &message)) return;
    // Only the awards are handled here; nothing is removed from the player, which is why this
    // handler needs no person check of its own.
    GameHelper::takeAwards(message.awards(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("uiUpdataBag");
}

void CharacterController::getShilianchouData(engine::CCObject* object) {
    Q7::Protocol::RecruitNpcsList message;
    if (!parseMsgBody(object, kShilianchou, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataShilianchou: no player yet");
    applyRecruitInfo(message.recruitinfo());
    // Both lists of the previous draw are emptied before the two loops fill them; otherwise old
    // results would be shown along with the new ones.
    person->clearShilianchouLists();
    for (int64_t id : message.npcids()) {
        person->addShilianchouNpc(engine::CCString::createWithFormat("%" PRId64, static_cast<int64_t>(id)));
    }
    PersonManager* persons = PersonManager::getInstance();
    for (const Q7::Protocol::Award& award : message.awardlist()) {
        // Read before the entity type is checked, which protobuf allows: an unset submessage reads
        // as its default instance. Companions of this draw are also described by the shadow
        // entity, whereas applyRecruitResults takes theirs from the award's npc record.
        const Q7::Protocol::ShadowEntity& shadow = award.shadowentity();
        const std::string typeId = longToString(shadow.typeid_());
        if (award.entitytype() == kAwardCompanion) {
            // This row is only read and is not released here, unlike the soul stone below, which
            // is created for this entry and has to be released.
            Character* row = persons->getNpcData(typeId);
            if (row == nullptr) {
                CCLog("DataShilianchou: no companion template %s, entry skipped", typeId.c_str());
                continue;
            }
            // Companion entries carry no count of their own, so each is shown as "1"; a soul stone
            // shows the count from its record.
            person->addShilianchouAward(drawAward(kAwardCompanion, row, row->name, "1"));
        } else if (award.entitytype() == kAwardSoulStone) {
            SoulNPC* stone = charactercontroller::createSoulStone(typeId);
            if (stone == nullptr) {
                CCLog("DataShilianchou: no soul stone template %s, entry skipped", typeId.c_str());
                continue;
            }
            // Set before drawAward is called, because the entry takes its count from the stone.
            stone->count = longToString(shadow.count());
            person->addShilianchouAward(
                drawAward(kAwardSoulStone, stone, stone->name + LangMgr::getInstance()->getText(94), stone->count));
            // The entry has taken its values from the stone by now, so the stone can go. The
            // AwardData itself is not released here, since addShilianchouAward takes over its
            // reference.
            stone->release();
        }
    }
    // Reported once per draw, even when entries were skipped for lack of a template.
    Singleton<Kelvoran_Analytics>::getInstance()->onPurchase("万里挑一,卡牌十连抽", 1, 3000);
    m_notificationCenter->postNotification("UIShowShilianchouNPC");
    m_notificationCenter->postNotification("UICardsUpdate");
}

void CharacterController::getSectViewTeamData(engine::CCObject* object) {
    Q7::Protocol::TeamInfo message;
    if (!parseMsgBody(object, kSectViewTeam, &message)) return;
    showViewTeam(message);
}

// Loads another player's team into the view lists of ArenaManager; the current player's own
// possessions are not changed. Each list is cleared before it is refilled, so an empty list in the
// message leaves an empty view instead of the last team's. Records without a template are left
// out.
void CharacterController::showViewTeam(const Q7::Protocol::TeamInfo& team) {
    const Q7::Protocol::AllInfo& info = team.info();
    ArenaManager* arena = ArenaManager::getInstance();
    arena->exp = longToString(info.exp());
    arena->nextlevelexp = longToString(info.nextlevelexp());

    CCLog("携带伙伴的数量为: %d", info.npclist_size());
    arena->clearViewNpcs();
    for (const Q7::Protocol::Npc& record : info.npclist()) {
        // False asks for evolution values at any level other than 0, so a negative level is looked
        // up here, unlike in getUpdateNpcListData.
        if (NPC* npc = makeCompanion(record, false)) {
            arena->addViewNpc(npc);
            npc->release();
        }
    }

    CCLog("携带装备的数量为: %d", info.equiplist_size());
    arena->clearViewEquips();
    for (const Q7::Protocol::Equip& record : info.equiplist()) {
        if (Equipe* equip = makeEquipe(record)) {
            arena->addViewEquip(equip);
            equip->release();
        }
    }

    CCLog("携带法宝的数量为: %d", info.magiclist_size());
    arena->clearViewMagics();
    for (const Q7::Protocol::Magic& record : info.magiclist()) {
        // A record with typeid 0 makes makeMagicWeapon show its error box, even though the weapon
        // belongs to another player.
        if (MagicWeapon* magic = makeMagicWeapon(record)) {
            arena->addViewMagic(magic);
            magic->release();
        }
    }

    CCLog("携带坐骑的数量为：%d", info.horselist_size());
    arena->clearViewHorses();
    for (const Q7::Protocol::Horse& record : info.horselist()) {
        if (HorseOne* horse = makeHorse(record)) {
            arena->addViewHorse(horse);
            horse->release();
        }
    }
    // Posted once, after all four lists are filled, so an observer does not meet a half-loaded
    // team.
    m_notificationCenter->postNotification("UIViewTeam");
}

void CharacterController::getUpdateBattlePowerData(engine::CCObject* object) {
    Q7::Protocol::UpdateBattlePower message;
    if (!parseMsgBody(object, kUpdateBattlePower, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataUpdateBattlePower: no player yet");
    const int value = message.battlepower();
    // The old "after" value must move to "before" first, or it would be overwritten. From "1200",
    // a message with 1350 leaves before "1200" and after "1350"; a second message with 1350 makes
    // both "1350" and stops at the comparison below.
    person->battlePowerBefore = person->battlePowerAfter;
    person->battlePowerAfter = longToString(value);
    person->battlepower = person->battlePowerAfter;
    // Compared as numbers, since the stored value is text. All three fields are already written
    // here, so the early return skips only the post.
    if (sortTextValue(person->battlePowerBefore.c_str()) == value) {
        CCLog("仙力无变化");
        return;
    }
    GameInfo* game = GameInfo::getInstance();
    // During a battle or a level-up award the change stays recorded for the next pop-up.
    if (game->isInBattle() || game->isLevelUpAward0() || game->isLevelUpAward1() || game->isLevelUpAward2()) return;
    // Sent without an object, so observers have to read the before and after values from the
    // person.
    m_notificationCenter->postNotification("UIUpdateBattlePower");
}
