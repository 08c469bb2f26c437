// The conversions of the server's records into the player model's records.  Each writes into
// a record its caller created from the template; none looks a template up for itself, except
// the recruiting draw, which only shows what was drawn.
#include <cinttypes>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

// Award entity types of a draw.
constexpr int kAwardSoulStone = 2;
// An award whose entity type is neither of these two matches no branch in applyRecruitResults and
// is passed over without a log line.
constexpr int kAwardCompanion = 10;

}  // namespace

// Overwrites the companion in place, so it serves both a fresh template copy (makeCompanion) and
// one the player already holds (getUpdateNpcListData). The name is guarded, so a record without
// one keeps the present name; the other fields are written unconditionally, and one left out of
// the message arrives as its protobuf default. The evolution values are not touched here; callers
// run copyHuashen afterwards, because the row is chosen by the evolvelevel written below.
void CharacterController::fillNpc(NPC* npc, const Q7::Protocol::Npc& message) {
    if (npc == nullptr) return;
    if (message.has_name()) npc->name = message.name();
    npc->id = longToString(message.id());
    npc->typeID = longToString(message.typeid_());
    npc->attack = longToString(message.attack());
    npc->defense = longToString(message.defense());
    npc->level = longToString(message.level());
    npc->magic = longToString(message.magic());
    npc->maxhp = longToString(message.maxhp());
    npc->position = longToString(message.position());
    // The quality is taken from the record's npcclass; the two sides use different names for it.
    npc->quality = longToString(message.npcclass());
    npc->ismain = message.ismain();
    npc->battlepower = longToString(message.battlepower());
    npc->potential = longToString(message.potential());
    npc->relation = longToString(message.relation());
    npc->evolvelevel = longToString(message.evolvelevel());
    npc->inhufa = message.inhufa();
    npc->baseAttack = longToString(message.baseattack());
    npc->baseDefense = longToString(message.basedefense());
    npc->baseHp = longToString(message.basehp());
    npc->baseMagic = longToString(message.basemagic());
    npc->activatedmifaindex = message.activatedmifaindex();
}

// Copies the six values of one evolution row. With no row they keep what they held before, which
// on an updated companion means the values of its earlier level. The row is only read, so the
// caller still owns it.
void CharacterController::copyHuashen(NPC* npc, const HuashenAble* from) {
    if (npc == nullptr) return;
    if (from == nullptr) {
        CCLog("copyHuashen: no evolution values for companion %s at level %s", npc->id.c_str(),
              npc->evolvelevel.c_str());
        return;
    }
    npc->consumeMerit = from->consumeMerit;
    npc->buffAttack = from->buffAttack;
    npc->buffDefense = from->buffDefense;
    npc->buffHp = from->buffHp;
    npc->buffMagic = from->buffMagic;
    npc->drugNum = from->drugNum;
}

void CharacterController::fillMagicWeapon(MagicWeapon* magic, const Q7::Protocol::Magic& message) {
    if (magic == nullptr) return;
    magic->id = longToString(message.id());
    // The last positive buff wins, truncated toward zero.
    const double buffs[] = {message.buffattack(), message.buffdefense(), message.buffmagic(), message.buffhp()};
    // The position gives the type: attack 1, defense 2, magic 3, hp 4. There is no break, so
    // attack 5.7 with hp 12.9 first writes type 1 and ends as type 4 with the value cut from 12.9.
    // If no buff is positive, the type and value the weapon already had stay.
    for (size_t kind = 0; kind < std::size(buffs); ++kind) {
        if (buffs[kind] > 0) {
            magic->buffType = static_cast<int>(kind) + 1;
            magic->buffValue = charactercontroller::truncatedBuff(buffs[kind]);
        }
    }
    magic->magicpower = longToString(message.magicpower());
    magic->power = longToString(message.power());
    magic->level = longToString(message.level());
    magic->equiptorid = longToString(message.equiptorid());
    magic->equippart = longToString(message.equippart());
    magic->exp = longToString(message.exp());
    // A negative next-level value is replaced by the current experience, so both fields read the
    // same: exp 500 with nextlevelexp -1 stores "500" twice.
    magic->nextlevelexp = longToString(message.nextlevelexp() < 0 ? message.exp() : message.nextlevelexp());
    magic->satisfied = message.satisfied();
}

void CharacterController::fillEquipe(Equipe* equip, const Q7::Protocol::Equip& message) {
    if (equip == nullptr) return;
    equip->id = longToString(message.id());
    // The first positive stat is the one the piece shows.
    const int stats[] = {message.attack(), message.defense(), message.magic(), message.hp()};
    // Uses the same numbering as the magic weapon buffs, but stops at the first hit: attack 0,
    // defense 30, magic 0, hp 200 gives type 2 with "30", and the hp is not looked at. With no
    // positive stat both fields stay as they were.
    for (size_t kind = 0; kind < std::size(stats); ++kind) {
        if (stats[kind] > 0) {
            equip->mainAttrType = static_cast<int>(kind) + 1;
            equip->mainAttrValue = longToString(stats[kind]);
            break;
        }
    }
    equip->level = longToString(message.level());
    equip->equiptorid = longToString(message.equiptorid());
    equip->battlepower = longToString(message.battlepower());
    equip->satisfied = message.satisfied();
}

// Writes only the id and the count. The rest comes from the template, so a new item must be
// created from the record's typeid before it is passed here.
void CharacterController::fillItem(sClient::Item* item, const Q7::Protocol::Item& message) {
    if (item == nullptr) return;
    item->id = longToString(message.id());
    item->count = longToString(message.count());
}

void CharacterController::fillSpirit(SoulNPC* spirit, const Q7::Protocol::Spirit& message) {
    if (spirit == nullptr) return;
    spirit->id = longToString(message.id());
    spirit->typeID = longToString(message.typeid_());
    spirit->count = longToString(message.count());
}

void CharacterController::fillHorse(HorseOne* horse, const Q7::Protocol::Horse& message) {
    if (horse == nullptr) return;
    horse->id = longToString(message.id());
    horse->equiptorid = longToString(message.equiptorid());
    horse->level = longToString(message.level());
    horse->attack = longToString(message.attack());
    horse->defense = longToString(message.defense());
    horse->hp = longToString(message.hp());
    horse->magic = longToString(message.magic());
    // The number of talent slots is the size of the GeniusIds container, and the smaller of that
    // and the sent count bounds the loop, so setGeniusId does not get an index past the end. With
    // 4 slots and 6 ids, slots 0 to 3 are written and two ids are dropped; with 2 ids, the later
    // slots keep their content.
    const int room = static_cast<int>(GeniusIds().size());
    const int count = message.geniusids_size() < room ? message.geniusids_size() : room;
    for (int i = 0; i < count; ++i) horse->setGeniusId(i, longToString(message.geniusids(i)));
    if (message.geniusids_size() > room) {
        CCLog("fillHorse: horse %s has %d talents, %d kept", horse->id.c_str(), message.geniusids_size(), room);
    }
    horse->satisfied = message.satisfied();
}

// Returns a companion with one reference that the caller must release after storing it, as
// showViewTeam does, or null when the typeid has no template.
NPC* CharacterController::makeCompanion(const Q7::Protocol::Npc& record, bool aboveZeroOnly) {
    NPC* npc = charactercontroller::createCompanion(longToString(record.typeid_()));
    if (npc == nullptr) {
        CCLog("no companion template %" PRId64 ", skipped", static_cast<int64_t>(record.typeid_()));
        return nullptr;
    }
    fillNpc(npc, record);
    const int level = sortTextValue(npc->evolvelevel.c_str());
    // Level 0 skips the lookup either way; the flag matters only for a negative level. At -1, true
    // skips the evolution values and false still looks for a row.
    if (aboveZeroOnly ? level > 0 : level != 0) {
        std::unique_ptr<HuashenAble> values = PersonManager::getInstance()->createHuashenAble(npc->evolvelevel);
        copyHuashen(npc, values.get());
    }
    return npc;
}

MagicWeapon* CharacterController::makeMagicWeapon(const Q7::Protocol::Magic& record) {
    // A zero typeid is told to the player in a box, while an unknown one is only logged. Both
    // return null, and the callers then go on with the next record.
    if (record.typeid_() == 0) {
        Singleton<MessageBoxManager>::getInstance()->show("error,携带法宝typeid为零", 0, nullptr, true, false);
        return nullptr;
    }
    MagicWeapon* magic = ItemManager::getInstance()->createMagicWeapon(longToString(record.typeid_()));
    if (magic == nullptr) {
        CCLog("no magic weapon template %" PRId64 ", skipped", static_cast<int64_t>(record.typeid_()));
        return nullptr;
    }
    fillMagicWeapon(magic, record);
    return magic;
}

Equipe* CharacterController::makeEquipe(const Q7::Protocol::Equip& record) {
    Equipe* equip = ItemManager::getInstance()->createEquipe(longToString(record.typeid_()));
    if (equip == nullptr) {
        CCLog("no equipment template %" PRId64 ", skipped", static_cast<int64_t>(record.typeid_()));
        return nullptr;
    }
    fillEquipe(equip, record);
    return equip;
}

// The caller owns the returned reference, as with the other make methods, and must finish reading
// the mount before releasing it.
HorseOne* CharacterController::makeHorse(const Q7::Protocol::Horse& record) {
    HorseOne* horse = charactercontroller::createOwnedHorse(longToString(record.typeid_()));
    if (horse == nullptr) {
        CCLog("no mount template %" PRId64 ", skipped", static_cast<int64_t>(record.typeid_()));
        return nullptr;
    }
    fillHorse(horse, record);
    return horse;
}

// Returns true only when a new stone joined the list; an updated count or a removal gives false.
// getAllAwardListData uses this to decide whether the spirit list needs sorting. The person must
// not be null.
bool CharacterController::applySpiritChange(Person* person, const Q7::Protocol::Spirit& record) {
    const std::string typeId = longToString(record.typeid_());
    // Stones are matched by template id, not by record id, so a held kind is changed in place. The
    // count sent is the new total: holding 3 and receiving 5 leaves 5, not 8.
    if (SoulNPC* held = person->findSpiritByTemplateId(typeId)) {
        if (record.count() > 0) {
            held->count = longToString(record.count());
        } else {
            // The removal may drop the last reference, so held must not be used after it.
            person->getSpiritList()->removeObject(held);
        }
        return false;
    }
    SoulNPC* spirit = charactercontroller::createSoulStone(typeId);
    if (spirit == nullptr) {
        CCLog("配置表里没有该数据");
        return false;
    }
    fillSpirit(spirit, record);
    person->addSpirit(spirit);
    spirit->release();
    return true;
}

void CharacterController::applyRecruitResults(const Q7::Protocol::RecruitNpc& message) {
    // Applied before the awards, so that the early return on a missing companion template cannot
    // skip it.
    applyRecruitInfo(message.recruitinfo());
    PersonManager* persons = PersonManager::getInstance();
    for (const Q7::Protocol::Award& award : message.awardlist()) {
        if (award.entitytype() == kAwardCompanion) {
            const std::string typeId = longToString(award.npc().typeid_());
            // Made for display only: it is posted to the observers and not added to the player
            // here.
            Character* shown = persons->createNpc(typeId, 0);
            if (shown == nullptr) {
                Singleton<MessageBoxManager>::getInstance()->toast("npc数据没有，所有数据==0");
                // A missing companion template ends the loop, so later awards are not shown; a
                // missing soul stone template skips just its own entry.
                return;
            }
            CCLog("新增伙伴，name==%s，newNpc==%s", shown->name.c_str(), typeId.c_str());
            // Posted autoreleased: an observer that keeps it retains it.
            shown->autorelease();
            m_notificationCenter->postNotification("UICharacterShowNPC", shown);
        } else if (award.entitytype() == kAwardSoulStone) {
            const Q7::Protocol::ShadowEntity& stone = award.shadowentity();
            CCLog("为什么这里的打印count为零，000灵魂石 se.typeid_()===%" PRId64 ",count==%d",
                  static_cast<int64_t>(stone.typeid_()), stone.count());
            SoulNPC* shown = charactercontroller::createSoulStone(longToString(stone.typeid_()));
            if (shown == nullptr) {
                CCLog("applyRecruitResults: no soul stone template %" PRId64 ", skipped",
                      static_cast<int64_t>(stone.typeid_()));
                continue;
            }
            shown->count = longToString(stone.count());
            shown->autorelease();
            // Both kinds of award go out under the same notification name, so an observer has to
            // tell a companion from a soul stone by the object itself.
            m_notificationCenter->postNotification("UICharacterShowNPC", shown);
        }
    }
}
