// Single records gained or changed between two snapshots: companions, equipment, magic
// weapons, items, soul stones and mounts; line-up moves, mounts equipped, updated or released,
// and companions consumed.  A record the server names but the player does not hold is
// skipped with a log line; the posts stay.
#include <cinttypes>
#include <cstdint>
#include <memory>
#include <string>

#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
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

// One message name for each handler below, given to parseMsgBody together with the received
// object. The refusal and log texts spell the same names out by hand, so a renamed message needs
// both places changed.
const char* const kNpcUpProperty = "NpcUpProperty";
const char* const kEquipGet = "EquipGet";
const char* const kItemGet = "ItemGet";
const char* const kMagicGet = "MagicGet";
const char* const kHorseGet = "HorseGet";
const char* const kGetSpirit = "DataGetSpirit";
const char* const kGetNpc = "GetNpc";
const char* const kChangeNpcPosition = "ChangeNpcPosition";
const char* const kRearrangeNpc = "RearrangeNpc";
const char* const kEquipHorse = "DataEquipHorse";
const char* const kUpdateHorseProperty = "DataUpdateHorseProperty";
const char* const kSellHorse = "DataSellHorse";
const char* const kNpcEaten = "DataNpcEaten";

// Person::getHorseList order that keeps the list as held.
constexpr int kHeldOrder = 2;

using charactercontroller::createCompanion;

}  // namespace

// Brings one held companion up to date. The same template is refilled in place, a different
// template swaps the object for a new one, and an unknown template keeps the old companion. A
// companion the player does not hold changes nothing, but the sort and the post still run.
void CharacterController::getNpcUpPropertyData(engine::CCObject* object) {
    Q7::Protocol::UpdateNpcProperty message;
    if (!parseMsgBody(object, kNpcUpProperty, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "NpcUpProperty: no player yet");
    const Q7::Protocol::Npc& record = message.npc();
    const std::string id = longToString(record.id());
    CCLog("updataNpc data ,npcID==%s,npc.id()==%" PRId64, id.c_str(), static_cast<int64_t>(record.id()));
    PersonManager* persons = PersonManager::getInstance();
    if (NPC* held = person->findNpcById(id)) {
        const std::string typeId = longToString(record.typeid_());
        // Template ids are compared as text, the form the model stores. On a match the object
        // stays the same, so pointers to this companion held elsewhere remain valid.
        if (held->typeID == typeId) {
            fillNpc(held, record);
            // The evolve level is read from the companion after fillNpc, so the values belong to
            // the level the record leaves behind and not to the earlier one. The replacement
            // branch keeps the same order.
            std::unique_ptr<HuashenAble> values = persons->createHuashenAble(held->evolvelevel);
            copyHuashen(held, values.get());
        } else if (NPC* replacement = createCompanion(typeId)) {
            // The new form is made before the old one goes, so an unknown template keeps it.
            fillNpc(replacement, record);
            std::unique_ptr<HuashenAble> values = persons->createHuashenAble(replacement->evolvelevel);
            copyHuashen(replacement, values.get());
            // From here on held must not be used, as removing it can drop its last reference. The
            // line-up is rebuilt after both list changes, so it is worked out with the new
            // companion and without the old one.
            person->removeNpc(held);
            person->addNpc(replacement);
            person->updateLineup();
            // Gives up the reference that came with createCompanion; the player's list keeps its
            // own. Releasing before addNpc could destroy the object.
            replacement->release();
        } else {
            CCLog("NpcUpProperty: no companion template %s, companion %s kept", typeId.c_str(), id.c_str());
        }
    }
    // Sorting follows the update because the new values, or the appended replacement, may belong
    // at another place in the order.
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);
    m_notificationCenter->postNotification("UIUpdateNPC");
}

// Builds the piece from its template, fills it from the record, adds it and sorts the list.
// Nothing is posted, so a screen showing equipment is not told from here.
void CharacterController::getEquip(engine::CCObject* object) {
    Q7::Protocol::GetEquip message;
    if (!parseMsgBody(object, kEquipGet, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "EquipGet: no player yet");
    CCLog("CharacterController::getEquip");
    Equipe* equip = ItemManager::getInstance()->createEquipe(longToString(message.equip().typeid_()));
    // No template object means there is nothing to fill or add, so the held equipment and its
    // order stay as they were.
    if (equip == nullptr) return;
    fillEquipe(equip, message.equip());
    person->addEquip(equip);
    // The list holds the piece by now, so the creator's reference can go. The sort comes after the
    // add, or the new piece would stay at the place where addEquip put it.
    equip->release();
    Person::sortCollections(kSortEquipment, person->getEquipList(), kDescending);
}

// Follows the same create, fill, add, release and sort order as getEquip, on the magic weapon
// list. A weapon without a template ends the handler before the list is touched.
void CharacterController::getMagic(engine::CCObject* object) {
    Q7::Protocol::GetMagic message;
    if (!parseMsgBody(object, kMagicGet, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "MagicGet: no player yet");
    CCLog("CharacterController::getMagic");
    MagicWeapon* magic = ItemManager::getInstance()->createMagicWeapon(longToString(message.magic().typeid_()));
    if (magic == nullptr) return;
    fillMagicWeapon(magic, message.magic());
    person->addMagic(magic);
    magic->release();
    Person::sortCollections(kSortMagic, person->getMagicList(), kDescending);
}

void CharacterController::getHorseGetData(engine::CCObject* object) {
    Q7::Protocol::GetHorse message;
    if (!parseMsgBody(object, kHorseGet, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "HorseGet: no player yet");
    // makeHorse covers both the creation and the filling, so a null result is the single failure
    // to check. Unlike equipment and magic weapons, mounts are not sorted on arrival.
    HorseOne* horse = makeHorse(message.horse());
    if (horse == nullptr) return;
    person->addHorse(horse);
    horse->release();
}

// One message covers gain, change and loss of an item stack, told apart by whether the id is held
// and whether the count is zero. Held with a count is refilled, held with zero is removed, not
// held with a count is created, and not held with zero is ignored.
void CharacterController::getItemGetData(engine::CCObject* object) {
    Q7::Protocol::GetItem message;
    if (!parseMsgBody(object, kItemGet, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ItemGet: no player yet");
    const Q7::Protocol::Item& record = message.item();
    const std::string id = longToString(record.id());
    // The lookup goes by the record's own id and not by its template, so two stacks of the same
    // template stay separate.
    sClient::Item* held = person->findItemById(id);
    if (held != nullptr) {
        if (record.count() != 0) {
            fillItem(held, record);
            CCLog("name==%s,nCount==%s", held->name.c_str(), held->count.c_str());
        } else {
            CCLog("haveItem->id==%s", id.c_str());
            // The list may own the last reference, so held is not used after this call; the log
            // line above prints the id from the message for the same reason.
            person->getItemList()->removeObject(held);
        }
        return;
    }
    // A zero count for an item the player does not hold has nothing to remove. Without this check
    // an empty stack would be created and added.
    if (record.count() == 0) return;
    sClient::Item* item = ItemManager::getInstance()->createItem(longToString(record.typeid_()));
    if (item == nullptr) return;
    fillItem(item, record);
    person->addItem(item);
    item->release();
}

void CharacterController::getSpiritData(engine::CCObject* object) {
    Q7::Protocol::GetSpirit message;
    if (!parseMsgBody(object, kGetSpirit, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetSpirit: no player yet");
    // The parsing and the player check happen here; the change itself is left entirely to
    // applySpiritChange.
    applySpiritChange(person, message.spirit());
}

// Adds a new companion together with its innate magic weapon. The companion comes first, and the
// weapon is looked at only once the companion is in the list.
void CharacterController::getNpcData(engine::CCObject* object) {
    Q7::Protocol::NewNpc message;
    if (!parseMsgBody(object, kGetNpc, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "GetNpc: no player yet");
    const std::string typeId = longToString(message.thenpc().typeid_());
    NPC* npc = createCompanion(typeId);
    // Without the companion its innate weapon has nobody to belong to: neither is added.
    CC_REFUSE_IF(npc == nullptr, "GetNpc: no companion template; neither the companion nor its weapon added");
    // Filled before the add and the sort, because compareNpc needs the record's values to place
    // the companion among the others.
    fillNpc(npc, message.thenpc());
    CCLog("addDisciple addNPC->npcClass==%s", npc->quality.c_str());
    person->addNpc(npc);
    npc->release();
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);

    const Q7::Protocol::Magic& innate = message.geniusmagic();
    MagicWeapon* magic = ItemManager::getInstance()->createMagicWeapon(longToString(innate.typeid_()));
    // A weapon without a template is left out, but the companion already added stays. That is the
    // reverse of a missing companion, which keeps the weapon out too.
    if (magic != nullptr) {
        magic->id = longToString(innate.id());
        fillMagicWeapon(magic, innate);
        person->addMagic(magic);
        magic->release();
    }
    // Runs whether or not a weapon was added, and after both additions, so the line-up is worked
    // out once on the final state.
    person->updateLineup();
}

// Moves one companion to a new position and, when another companion is affected by the move, gives
// that one its new position and hands its equipment, magic weapons and mount to the moved one.
void CharacterController::getChangeNpcPositionData(engine::CCObject* object) {
    Q7::Protocol::ChangeNpcPosition message;
    if (!parseMsgBody(object, kChangeNpcPosition, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ChangeNpcPosition: no player yet");
    NPC* moved = person->findNpcById(longToString(message.id()));
    NPC* affected = nullptr;
    // An absent id and an id of 0 both mean that nobody else is affected, so neither produces a
    // log line. Only a real id the player does not hold is reported.
    if (message.has_affectednpcid() && message.affectednpcid() != 0) {
        affected = person->findNpcById(longToString(message.affectednpcid()));
        if (affected == nullptr) {
            CCLog("ChangeNpcPosition: affected companion %" PRId64 " not held, nothing transferred",
                  static_cast<int64_t>(message.affectednpcid()));
        }
    }
    if (moved == nullptr) {
        // Without the moved companion nobody can take the place or the gear: nothing moves.
        CCLog("ChangeNpcPosition: companion %" PRId64 " not held, nothing moved", static_cast<int64_t>(message.id()));
        m_notificationCenter->postNotification("uiBackPanel");
        return;
    }
    // The affected companion is written first. If both ids name the same companion, the position
    // meant for the moved one is written last and stands.
    if (affected != nullptr) affected->position = longToString(message.affectednpcposition());
    moved->position = longToString(message.position());
    person->updateLineup();
    // The transfer is skipped when nobody is affected and when both ids are the same companion,
    // which would only hand its gear to itself.
    if (affected != nullptr && affected != moved) {
        // The three collections are taken before any owner changes.
        engine::CCArray* equips = person->getNpcEquips(affected->id);
        engine::CCArray* magics = person->getNpcMagicList(affected->id);
        HorseOne* horse = person->findHorseByOwner(affected->id);
        for (unsigned i = 0; i < equips->count(); ++i) {
            // Ownership is a text id on the piece, so a transfer only rewrites that id and moves
            // nothing between lists. If companion 12 is affected and 7 moved, each piece owned by
            // "12" ends up owned by "7".
            static_cast<Equipe*>(equips->objectAtIndex(i))->equiptorid = moved->id;
        }
        for (unsigned i = 0; i < magics->count(); ++i) {
            static_cast<MagicWeapon*>(magics->objectAtIndex(i))->equiptorid = moved->id;
        }
        if (horse != nullptr) horse->equiptorid = moved->id;
    }
    // Also posted on the early return above, so the panel gets its notice either way. The red dot
    // is marked only here, where positions have really changed.
    m_notificationCenter->postNotification("uiBackPanel");
    GameInfo::getInstance()->setRedDotDirty(true);
}

void CharacterController::getRearrangeNpcData(engine::CCObject* object) {
    Q7::Protocol::RearrangeNpc message;
    if (!parseMsgBody(object, kRearrangeNpc, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "RearrangeNpc: no player yet");
    for (int i = 0; i < message.npcidlist_size(); ++i) {
        if (NPC* npc = person->findNpcById(longToString(message.npcidlist(i)))) {
            // Positions count from 1 while the list counts from 0: for ids 30, 10, 20 the
            // companions get "1", "2" and "3". If 10 is not held, its number stays unused and 20
            // still gets "3", so the positions keep matching the server's list.
            npc->position = longToString(i + 1);
        } else {
            CCLog("RearrangeNpc: companion %" PRId64 " not held, skipped", static_cast<int64_t>(message.npcidlist(i)));
        }
    }
    // Once after the loop, since in the middle of it some companions still carry their earlier
    // positions.
    person->updateLineup();
    m_notificationCenter->postNotification("uiBackPanel");
}

void CharacterController::getEquipHorseData(engine::CCObject* object) {
    Q7::Protocol::EquipHorse message;
    if (!parseMsgBody(object, kEquipHorse, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataEquipHorse: no player yet");
    const std::string unequipped = longToString(message.unequipedequip());
    // An id of "0" means no mount was taken off, so no lookup is made and nothing is logged.
    if (unequipped != "0") {
        if (HorseOne* previous = person->findHorseById(unequipped)) {
            // An owner of "0" marks a mount as free. This happens before the new mount gets its
            // rider, so if both ids name the same mount it ends up with the rider and not freed.
            previous->equiptorid = "0";
        } else {
            CCLog("DataEquipHorse: unequipped mount %s not held", unequipped.c_str());
        }
    }
    const std::string rider = longToString(message.equiptorid());
    if (HorseOne* horse = person->findHorseById(longToString(message.equipid()))) {
        horse->equiptorid = rider;
        CCLog("装备npc的id==%s", horse->equiptorid.c_str());
    } else {
        CCLog("DataEquipHorse: mount %" PRId64 " not held, not equipped", static_cast<int64_t>(message.equipid()));
    }
    // Reached even when one of the mounts was not held: a missing mount is logged, and the other
    // half of the exchange still counts.
    m_notificationCenter->postNotification("uiBackPanel");
    GameInfo::getInstance()->setRedDotDirty(true);
}

void CharacterController::getUpdateHorsePropertyData(engine::CCObject* object) {
    Q7::Protocol::UpdateHorseProperty message;
    if (!parseMsgBody(object, kUpdateHorseProperty, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataUpdateHorseProperty: no player yet");
    CCLog("更新坐骑数据");
    HorseOne* horse = person->findHorseById(longToString(message.horse().id()));
    if (horse == nullptr) {
        CCLog("DataUpdateHorseProperty: mount %" PRId64 " not held, not updated",
              static_cast<int64_t>(message.horse().id()));
        return;
    }
    // The mount is refilled in place, so pointers to it stay valid. Nothing is posted, and an
    // unknown id returns above without creating a mount.
    fillHorse(horse, message.horse());
}

void CharacterController::getSellHorseData(engine::CCObject* object) {
    Q7::Protocol::SellHorse message;
    if (!parseMsgBody(object, kSellHorse, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataSellHorse: no player yet");
    CCLog("放生坐骑数据");
    // The server names at least one mount; an empty list reads as mount "0", which nobody holds.
    const int64_t first = message.id_size() > 0 ? message.id(0) : 0;
    // The payload carries the id as text because the mount itself may be gone by the time of the
    // post. The string comes from a create method and is not released here.
    engine::CCString* payload = engine::CCString::createWithFormat("%" PRId64, first);
    // Removal works only if this is the player's own list, which is why the order that keeps it as
    // held is asked for.
    engine::CCArray* horses = person->getHorseList(kHeldOrder);
    for (int64_t id : message.id()) {
        if (HorseOne* horse = person->findHorseById(longToString(id))) horses->removeObject(horse);
    }
    // Awards are handed out after the mounts are gone and before the post, so a listener
    // refreshing the mount list sees both results.
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIUpdateHorseList", payload);
}

void CharacterController::getNpcEatenData(engine::CCObject* object) {
    Q7::Protocol::NpcEaten message;
    if (!parseMsgBody(object, kNpcEaten, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataNpcEaten: no player yet");
    CCLog("getNpcEatenData吞噬伙伴,更新伙伴和灵魂石数据");
    for (int64_t id : message.npcids()) {
        // Ids the player does not hold are skipped, which also covers an id listed twice: the
        // second lookup finds nothing. The list is sorted once, after the last removal.
        if (NPC* npc = person->findNpcById(longToString(id))) person->removeNpc(npc);
    }
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);
}
