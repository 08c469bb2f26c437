/*
 * Keeps the player's collections in reference-counted lists and finds, filters and orders the
 * records in them. Lookups run through findFirst and filtered, which skip null lists and elements
 * of another class. The lineup is derived data: updateLineup must run after companions or their
 * positions change, or the lineup, the bench and their sorted copies stay as they were. Returned
 * lists follow three ownership rules: getEquipsByType hands its caller a reference, the filtered
 * getters answer autoreleased lists, and the rest lend a member that later calls may refill or
 * reorder.
 */
#include "Classes/main/model/Person.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>
#include <string>

#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/ZhumoData.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

using engine::CCArray;
using engine::CCObject;

namespace {

// The caller owns the one reference of the new list and gives it up through dropList or release.
CCArray* newList() { return new CCArray(); }

// Takes the pointer by reference so that the member itself becomes null; a second call on it then
// does nothing.
void dropList(CCArray*& list) {
    if (list) list->release();
    list = nullptr;
}

int num(const std::string& text) { return engine::c_atoi(text.c_str()); }

void markRedDot() { GameInfo::getInstance()->setRedDotDirty(true); }

// A null list counts as empty, so loops bounded by this never touch it.
unsigned countOf(const CCArray* list) { return list ? list->count() : 0u; }

// The first element of `list` of class T for which `match` holds.
template <typename T, typename Match>
T* findFirst(CCArray* list, Match match) {
    // The match is lent, not retained: it stays valid only while the list or another holder keeps
    // it.
    for (unsigned i = 0; i < countOf(list); ++i) {
        T* element = dynamic_cast<T*>(list->objectAtIndex(i));
        if (element && match(element)) return element;
    }
    return nullptr;
}

// A new autoreleased list of the elements of class T for which `match` holds, in list order.
template <typename T, typename Match>
CCArray* filtered(CCArray* list, Match match) {
    // The answer is a list even when nothing matches or the source is null, so callers need no
    // null check. A caller that wants to keep it must retain it.
    CCArray* out = CCArray::create();
    for (unsigned i = 0; i < countOf(list); ++i) {
        T* element = dynamic_cast<T*>(list->objectAtIndex(i));
        if (element && match(element)) out->addObject(element);
    }
    return out;
}

// Drops every element of a list whose elements carry the reference their creator handed over.
void dropAdopted(CCArray* list) {
    while (countOf(list) > 0) list->removeObjectAtIndex(0);
}

// Weapons of these two templates are left out by getUnequippedMagics and hasMagicToEquip.
bool isDefaultWeapon(const std::string& typeId) { return typeId == "20001" || typeId == "20002"; }

// Owner text of the record families that have one, or null.
const std::string* ownerOf(CCObject* element) {
    // The pointer leads into the record and lives no longer than it. When either record has no
    // owner text, topToLow skips its owner step and starts with quality.
    if (auto* equip = dynamic_cast<EquipeAble*>(element)) return &equip->equiptorid;
    return nullptr;
}

int battlePowerOf(CCObject* element) {
    // A record without a battle power counts as 0 and so ranks with those whose power is 0.
    const SortAble* sortable = dynamic_cast<SortAble*>(element);
    return sortable ? num(sortable->battlepower) : 0;
}

}  // namespace

// Each list made here belongs to this object with one reference. A list added here must also be
// named in the destructor, or it is never released.
Person::Person()
    : sectShopItemList(newList()),
      sectRankTempleList(newList()),
      sectCreditAwardList(newList()),
      announcementList(newList()),
      topUpAwardList(newList()),
      consumptionAwardList(newList()),
      onceTopUpAwardList(newList()),
      gemItemList(newList()),
      treasureAwardList(newList()),
      topConsumptionList(newList()),
      topConsumptionAwardList(newList()),
      yuekaData(new YuekaData()),
      shilianchouNpcList(newList()),
      shilianchouAwardList(newList()),
      npcList(newList()),
      equipList(newList()),
      magicList(newList()),
      itemList(newList()),
      horseList(newList()),
      spiritList(newList()),
      mailList(newList()),
      friendList(newList()),
      speakList(newList()),
      boughtVipGiftList(newList()),
      lineupList(newList()),
      benchList(newList()),
      lineupCopy(newList()),
      benchCopy(newList()),
      followList(newList()),
      fanList(newList()),
      enemyList(newList()),
      unEquipWugongList(newList()),
      materialMagicList(newList()),
      horseChoiceList(newList()),
      zhumoData(new ZhumoData()) {}

Person::~Person() {
    // The chat and ten-draw award elements carry a reference of their own.
    dropAdopted(speakList);
    dropAdopted(shilianchouAwardList);
    // The loop holds the addresses of the members, not their values, so dropList can set each
    // member to null.
    for (CCArray** list :
         {&sectShopItemList, &sectRankTempleList, &sectCreditAwardList, &announcementList, &topUpAwardList,
          &consumptionAwardList, &onceTopUpAwardList, &gemItemList, &treasureAwardList, &topConsumptionList,
          &topConsumptionAwardList, &shilianchouNpcList, &shilianchouAwardList, &npcList, &equipList, &magicList,
          &itemList, &horseList, &spiritList, &mailList, &friendList, &speakList, &boughtVipGiftList, &lineupList,
          &benchList, &lineupCopy, &benchCopy, &followList, &fanList, &enemyList, &unEquipWugongList,
          &materialMagicList, &horseChoiceList}) {
        dropList(*list);
    }
    if (yuekaData) yuekaData->release();
    if (zhumoData) zhumoData->release();
}

// ---- State ----

void Person::clearLoginFlags() {
    // Only the two marks fall; friendList keeps its entries until clearFriendList.
    setFansLoaded(false);
    setFriendsLoaded(false);
}

ZhumoData* Person::getZhumoData() {
    // The record is lent: this object keeps the reference and releases it in the destructor.
    if (!zhumoData) zhumoData = new ZhumoData();
    return zhumoData;
}

void Person::setLevelawardretrieved(int index, bool value) {
    // The check has to come before the cast, since a negative index would turn into a huge size_t.
    // Valid indexes run from 0 to kLevelAwardFlags - 1; the two setters below guard their arrays
    // the same way.
    CC_REFUSE_IF(index < 0 || index >= kLevelAwardFlags, "level award flag index out of range");
    levelawardretrieved[static_cast<size_t>(index)] = value;
}

void Person::setActivityopening(int index, bool value) {
    CC_REFUSE_IF(index < 0 || index >= kActivityFlags, "activity flag index out of range");
    activityopening[static_cast<size_t>(index)] = value;
}

void Person::setMaincharacterskillenabled(int index, bool value) {
    CC_REFUSE_IF(index < 0 || index >= kSkillFlags, "skill flag index out of range");
    maincharacterskillenabled[static_cast<size_t>(index)] = value;
}

// ---- Companions ----

void Person::addNpc(NPC* npc) {
    // Ids are not checked for duplicates: a second companion with the same id is appended, and
    // findNpcById goes on answering the first. The new companion reaches the lineup or the bench
    // only with the next updateLineup.
    if (!npcList) npcList = newList();
    if (npc) npcList->addObject(npc);
    markRedDot();
}

void Person::removeNpc(NPC* npc) {
    if (!npc) return;
    // The lineup, the bench and their copies hold references of their own, so a removed companion
    // stays alive in them until updateLineup rebuilds them. The same holds after clearNpcList.
    if (npcList) npcList->removeObject(npc);
    markRedDot();
}

void Person::clearNpcList() {
    if (npcList) npcList->removeAllObjects();
}

NPC* Person::findNpcById(const std::string& wanted) const {
    return findFirst<NPC>(npcList, [&](NPC* npc) { return npc->id == wanted; });
}

NPC* Person::findNpcByTemplateId(const std::string& typeId) const {
    return findFirst<NPC>(npcList, [&](NPC* npc) { return npc->typeID == typeId; });
}

bool Person::hasNpcTemplate(const std::string& typeId) const { return findNpcByTemplateId(typeId) != nullptr; }

NPC* Person::getPlayerNpc() const {
    // Null until a companion marked as main is in the list, so callers have to allow for that.
    return findFirst<NPC>(npcList, [](NPC* npc) { return npc->ismain; });
}

CCArray* Person::getInhufaNpcs() const {
    return filtered<NPC>(npcList, [](NPC* npc) { return npc->inhufa; });
}

void Person::updateLineup() {
    if (!lineupList) lineupList = newList();
    if (!benchList) benchList = newList();
    // The two lists are emptied and refilled, not replaced, so a pointer from the unsorted getters
    // stays valid and shows the new lineup.
    lineupList->removeAllObjects();
    benchList->removeAllObjects();

    // Keyed by the position text, which a map orders as text ("10" before "2"); that is why the
    // loop below looks up each number instead of walking the map.
    std::map<std::string, NPC*> byPosition;
    for (unsigned i = 0; i < countOf(npcList); ++i) {
        NPC* npc = dynamic_cast<NPC*>(npcList->objectAtIndex(i));
        if (!npc) continue;
        // Position 0 or below means the companion is not placed; the bench keeps the order of
        // npcList.
        if (num(npc->position) <= 0) {
            benchList->addObject(npc);
        } else {
            byPosition[npc->position] = npc;  // a later companion replaces an earlier one
        }
    }
    // Positions are read as 1 to n: a gap skips its number and the positions past n are lost.
    const size_t n = byPosition.size();
    // With positions 1, 2 and 4, n is 3: 1 and 2 are found, 3 is missing and 4 is never asked for,
    // so the lineup gets two companions. The lookup is by text, so a position written "01" is not
    // found as 1.
    for (size_t k = 1; k <= n; ++k) {
        auto found = byPosition.find(std::to_string(k));
        if (found != byPosition.end()) lineupList->addObject(found->second);
    }

    // The copies are new objects after each update, so a list kept from a sorted getter is no
    // longer held here; callers must ask for it again. The copies share the companion records and
    // differ from the originals only in order.
    dropList(lineupCopy);
    dropList(benchCopy);
    lineupCopy = newList();
    lineupCopy->addObjectsFromArray(lineupList);
    benchCopy = newList();
    benchCopy->addObjectsFromArray(benchList);
}

CCArray* Person::getLineup(bool sorted, int order) {
    if (!sorted) return lineupList;
    // The sort is given the copy, so lineupList stays in position order whatever order is asked
    // for here.
    return sortNumericStringArray(lineupCopy, order);
}

CCArray* Person::getSecondLineup(bool sorted, int order) {
    // Works like getLineup, with the bench and its copy.
    if (!sorted) return benchList;
    return sortNumericStringArray(benchCopy, order);
}

NPC* Person::getLineupNpcAtPosition(int position) const {
    // Searches the lineup only, so a benched companion, or one that updateLineup left out after a
    // gap, is not found. Position 0 always gives null.
    const std::string wanted = std::to_string(position);
    return findFirst<NPC>(lineupList, [&](NPC* npc) { return npc->position == wanted; });
}

// ---- Equipment ----

void Person::addEquip(Equipe* equip) {
    if (!equipList) equipList = newList();
    if (equip) equipList->addObject(equip);
    markRedDot();
}

void Person::removeEquipById(const std::string& wanted) {
    // A hit proves that equipList is not null, so the removal needs no check. The red dot is
    // marked even when no piece had that id.
    if (Equipe* equip = findEquipById(wanted)) equipList->removeObject(equip);
    markRedDot();
}

void Person::clearEquipList() {
    if (equipList) equipList->removeAllObjects();
}

Equipe* Person::findEquipById(const std::string& wanted) const {
    return findFirst<Equipe>(equipList, [&](Equipe* equip) { return equip->id == wanted; });
}

Equipe* Person::findEquipByTemplateId(const std::string& typeId) const {
    // Several pieces can share a template; the first in list order is answered.
    return findFirst<Equipe>(equipList, [&](Equipe* equip) { return equip->typeID == typeId; });
}

CCArray* Person::getEquipsByType(int type, bool sort, int order, bool unwornOnly, const std::string& ownerId,
                                 bool bestFirst) {
    // The list comes back with the reference made here, so the caller must release it, as
    // getNpcEquipOfType does.
    CCArray* out = newList();
    for (unsigned i = 0; i < countOf(equipList); ++i) {
        Equipe* equip = dynamic_cast<Equipe*>(equipList->objectAtIndex(i));
        if (!equip) continue;
        // Type 0 stands for every type.
        if (type != 0 && num(equip->type) != type) continue;
        // With unwornOnly the owner id is ignored and only pieces owned by "0" pass. Without it,
        // owner "7" takes each piece that 7 does not wear, unworn ones included, and an empty
        // owner takes all pieces.
        const bool take = unwornOnly ? equip->equiptorid == "0" : (ownerId.empty() || equip->equiptorid != ownerId);
        if (take) out->addObject(equip);
    }
    if (sort) {
        // bestFirst ignores `order` and puts unworn pieces first. The other branch sorts by
        // getSortKey, where worn pieces have the greater key, and leaves the list as it is when
        // `order` is neither 0 nor 1.
        if (bestFirst) {
            sortTopToLow(0, out);
        } else {
            sortCollections(0, out, order);
        }
    }
    return out;
}

Equipe* Person::getNpcEquipOfType(int type, const std::string& ownerId) {
    // The empty owner asks for all pieces of the type, and the loop then picks by owner. If the
    // owner has two such pieces, the later one in the list wins.
    CCArray* pieces = getEquipsByType(type, false, 1, false, "", false);
    Equipe* last = nullptr;
    for (unsigned i = 0; i < pieces->count(); ++i) {
        auto* equip = static_cast<Equipe*>(pieces->objectAtIndex(i));
        if (equip->equiptorid == ownerId) last = equip;
    }
    // Gives back the reference from getEquipsByType. The piece in `last` stays valid because
    // equipList still holds it.
    pieces->release();
    return last;
}

CCArray* Person::getNpcEquips(const std::string& ownerId) const {
    // Asked with "0", this answers the pieces nobody wears.
    return filtered<Equipe>(equipList, [&](Equipe* equip) { return equip->equiptorid == ownerId; });
}

bool Person::hasUnwornEquipOfType(int type) const {
    return findFirst<Equipe>(equipList, [&](Equipe* equip) {
               // Type 0 is no wildcard here, unlike in getEquipsByType: it matches only pieces
               // whose own type reads as 0.
               return num(equip->equiptorid) == 0 && num(equip->type) == type;
           }) != nullptr;
}

// ---- Magic weapons ----

void Person::addMagic(MagicWeapon* magic) {
    if (!magicList) magicList = newList();
    if (magic) magicList->addObject(magic);
    markRedDot();
}

void Person::removeMagicById(const std::string& wanted) {
    // As with equipment, the red dot is marked whether or not a weapon was found.
    if (MagicWeapon* magic = findMagicById(wanted)) magicList->removeObject(magic);
    markRedDot();
}

void Person::clearMagicList() {
    if (magicList) magicList->removeAllObjects();
}

MagicWeapon* Person::findMagicById(const std::string& wanted) const {
    return findFirst<MagicWeapon>(magicList, [&](MagicWeapon* magic) { return magic->id == wanted; });
}

MagicWeapon* Person::findMagicByTemplateId(const std::string& typeId) const {
    return findFirst<MagicWeapon>(magicList, [&](MagicWeapon* magic) { return magic->typeID == typeId; });
}

CCArray* Person::getNpcMagicList(const std::string& ownerId) const {
    // Leaves out the weapon in part "1", which findNpcPartOneMagic answers; getNpcMagicListAll
    // includes it.
    return filtered<MagicWeapon>(
        magicList, [&](MagicWeapon* magic) { return magic->equiptorid == ownerId && magic->equippart != "1"; });
}

CCArray* Person::getNpcMagicListAll(const std::string& ownerId) const {
    return filtered<MagicWeapon>(magicList, [&](MagicWeapon* magic) { return magic->equiptorid == ownerId; });
}

MagicWeapon* Person::findNpcMagicByPart(const std::string& part, const std::string& ownerId) const {
    return findFirst<MagicWeapon>(
        magicList, [&](MagicWeapon* magic) { return magic->equiptorid == ownerId && magic->equippart == part; });
}

MagicWeapon* Person::findNpcPartOneMagic(const std::string& ownerId) const { return findNpcMagicByPart("1", ownerId); }

MagicWeapon* Person::findNpcMagicByTemplate(const std::string& typeId, const std::string& ownerId,
                                            const std::string& part) const {
    return findFirst<MagicWeapon>(magicList, [&](MagicWeapon* magic) {
        // Here `part` names the part to leave out, the reverse of findNpcMagicByPart, and "-1"
        // leaves out none. With part "1", a weapon in part "2" matches and one in part "1" does
        // not.
        return magic->equiptorid == ownerId && magic->typeID == typeId && (part == "-1" || magic->equippart != part);
    });
}

CCArray* Person::getUnequippedMagics(MagicWeapon* current) {
    if (!unEquipWugongList) unEquipWugongList = newList();
    CCLog("unEquipWugongList->retainCount==%d,count==%d", static_cast<int>(unEquipWugongList->retainCount()),
          static_cast<int>(unEquipWugongList->count()));
    // One member list serves each call, so the next call overwrites the result of this one.
    unEquipWugongList->removeAllObjects();
    for (unsigned i = 0; i < countOf(magicList); ++i) {
        MagicWeapon* magic = dynamic_cast<MagicWeapon*>(magicList->objectAtIndex(i));
        // Only part 1 is tested and not the owner, so a weapon worn in another part is still
        // offered. The weapon passed as `current` is left out by pointer, so null leaves out
        // nothing.
        if (!magic || magic == current || num(magic->equippart) == 1 || isDefaultWeapon(magic->typeID)) continue;
        unEquipWugongList->addObject(magic);
    }
    // Weapons without an owner come first, then higher quality, then higher level, as topToLow
    // compares them.
    sortTopToLow(2, unEquipWugongList);
    return unEquipWugongList;
}

CCArray* Person::getLevelUpMaterials(const std::string& excludeId) {
    if (!materialMagicList) materialMagicList = newList();
    // Refilled on each call like the list above, but kept in the order of magicList.
    materialMagicList->removeAllObjects();
    for (unsigned i = 0; i < countOf(magicList); ++i) {
        MagicWeapon* magic = dynamic_cast<MagicWeapon*>(magicList->objectAtIndex(i));
        if (!magic) continue;
        // A material must be in no part, have no owner, differ from the weapon to level up and
        // have a quality below 3: "2" passes, "3" does not.
        if (magic->equippart == "0" && magic->id != excludeId && magic->equiptorid == "0" && num(magic->quality) < 3) {
            materialMagicList->addObject(magic);
        }
    }
    return materialMagicList;
}

bool Person::hasMagicToEquip(const std::string& ownerId) const {
    // Includes the weapon in part "1", so its template counts as worn too.
    CCArray* worn = getNpcMagicListAll(ownerId);
    return findFirst<MagicWeapon>(magicList, [&](MagicWeapon* magic) {
               if (num(magic->equiptorid) != 0 || isDefaultWeapon(magic->typeID)) return false;
               // A free weapon counts only if its owner-to-be wears none of the same template. If
               // the owner wears template A and the free weapons are A and B, B makes the answer
               // true; with a second A alone it is false.
               return findFirst<MagicWeapon>(worn, [&](MagicWeapon* w) { return w->typeID == magic->typeID; }) ==
                      nullptr;
           }) != nullptr;
}

// ---- Items ----

void Person::addItem(sClient::Item* item) {
    // Holds one entry per template: a newer record takes the place of the old one at the same
    // index. Counts are not added up, so the incoming record must carry the full count.
    if (!item) return;
    if (!itemList) itemList = newList();
    for (unsigned i = 0; i < itemList->count(); ++i) {
        auto* held = dynamic_cast<sClient::Item*>(itemList->objectAtIndex(i));
        if (held && held->typeID == item->typeID) {
            itemList->replaceObjectAtIndex(i, item);
            return;
        }
    }
    itemList->addObject(item);
}

void Person::addItems(const std::vector<sClient::Item*>& items) {
    if (!itemList) itemList = newList();
    // The first held entry of each template, as addItem's scan finds it.
    std::unordered_map<std::string, unsigned> held;
    // emplace keeps the first index when a template is held twice, so the later entry is never the
    // one replaced. The index map spares a scan of the whole list for each new item.
    for (unsigned i = 0; i < itemList->count(); ++i) {
        auto* item = dynamic_cast<sClient::Item*>(itemList->objectAtIndex(i));
        if (item) held.emplace(item->typeID, i);
    }
    for (sClient::Item* item : items) {
        if (!item) continue;
        // The count is read before the item is added, so it is the index addObject will fill. With
        // 3 entries held, a new template is noted at 3, and another item of that template later in
        // the same batch replaces entry 3.
        const auto [at, added] = held.emplace(item->typeID, itemList->count());
        if (added) {
            itemList->addObject(item);
        } else {
            itemList->replaceObjectAtIndex(at->second, item);
        }
    }
}

CCArray* Person::getItemList() {
    // Sorts the live list in place, so indexes taken before this call may point at other items
    // afterwards.
    sortItems(itemList);
    return itemList;
}

void Person::sortItems(CCArray* list) {
    const unsigned count = countOf(list);
    auto indexOf = [&](unsigned i) {
        auto* item = dynamic_cast<sClient::Item*>(list->objectAtIndex(i));
        // An element that is no item sorts as index 0.
        return item ? num(item->sortIndex) : 0;
    };
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned j = 0; j + 1 + i < count; ++j) {
            // The strict comparison leaves items with equal indexes in their old order. For 3, 1,
            // 2 the first pass swaps 3 past 1 and then past 2, giving 1, 2, 3.
            if (indexOf(j + 1) < indexOf(j)) list->exchangeObjectAtIndex(j, j + 1);
        }
    }
}

void Person::clearItemList() {
    if (itemList) itemList->removeAllObjects();
}

sClient::Item* Person::findItemById(const std::string& wanted) const {
    return findFirst<sClient::Item>(itemList, [&](sClient::Item* item) { return item->id == wanted; });
}

sClient::Item* Person::findItemByTemplateId(const std::string& typeId) const {
    return findFirst<sClient::Item>(itemList, [&](sClient::Item* item) { return item->typeID == typeId; });
}

sClient::Item* Person::getConsumeItem(int kind) const {
    // Null means either an unknown kind or an item the player does not hold; the caller cannot
    // tell the two apart.
    switch (kind) {
        case 0: return findItemByTemplateId("40016");
        case 1: return findItemByTemplateId("40017");
        case 2: return findItemByTemplateId("40013");
        default: return nullptr;
    }
}

// ---- Horses ----

void Person::addHorse(HorseOne* horse) {
    if (!horse) return;
    if (!horseList) horseList = newList();
    // The horse already held stays and the new record is ignored, the reverse of addItem, which
    // replaces. To bring in fresh values for a known id, the list has to be cleared first or the
    // held record changed.
    if (hasHorse(horse->id)) return;
    horseList->addObject(horse);
}

bool Person::hasHorse(const std::string& wanted) const { return findHorseById(wanted) != nullptr; }

CCArray* Person::getHorseList(int order) {
    if (!horseList) {
        horseList = newList();
    } else if (order != 2) {
        sortCollections(1, horseList, order);
    }
    return horseList;
}

void Person::clearHorseList() {
    if (horseList) horseList->removeAllObjects();
}

HorseOne* Person::findHorseById(const std::string& wanted) const {
    return findFirst<HorseOne>(horseList, [&](HorseOne* horse) { return horse->id == wanted; });
}

HorseOne* Person::findHorseByTemplateId(const std::string& typeId) const {
    return findFirst<HorseOne>(horseList, [&](HorseOne* horse) { return horse->typeID == typeId; });
}

HorseOne* Person::findHorseByOwner(const std::string& ownerId) const {
    // Asked with "0", this answers the first horse nobody rides.
    return findFirst<HorseOne>(horseList, [&](HorseOne* horse) { return horse->equiptorid == ownerId; });
}

CCArray* Person::getHorsesExcept(const std::string& excluded) {
    if (!horseChoiceList) horseChoiceList = newList();
    // The list is lent and refilled on each call; horseList itself keeps its order.
    horseChoiceList->removeAllObjects();
    for (unsigned i = 0; i < countOf(horseList); ++i) {
        HorseOne* horse = dynamic_cast<HorseOne*>(horseList->objectAtIndex(i));
        if (horse && horse->id != excluded) horseChoiceList->addObject(horse);
    }
    // Horses nobody rides come first, then higher quality, then higher level.
    GameHelper::sortArray(horseChoiceList, &Person::topToLow<HorseOne>);
    return horseChoiceList;
}

bool Person::hasUnriddenHorse() const {
    return findFirst<HorseOne>(horseList, [](HorseOne* horse) { return num(horse->equiptorid) == 0; }) != nullptr;
}

// ---- Soul stones ----

void Person::addSpirit(SoulNPC* spirit) {
    if (!spiritList) spiritList = newList();
    if (spirit) spiritList->addObject(spirit);
}

void Person::clearSpiritList() {
    if (spiritList) spiritList->removeAllObjects();
}

SoulNPC* Person::findSpiritByTemplateId(const std::string& typeId) const {
    return findFirst<SoulNPC>(spiritList, [&](SoulNPC* spirit) { return spirit->typeID == typeId; });
}

namespace {

// Quality compared as text, greater text first ("9" goes before "10").
bool qualityTextFirst(CCObject* a, CCObject* b) {
    auto* qa = dynamic_cast<QualityAble*>(a);
    auto* qb = dynamic_cast<QualityAble*>(b);
    // False in both directions makes the two elements count as equal.
    if (!qa || !qb) return false;
    return qa->quality > qb->quality;
}

}  // namespace

void Person::sortSpiritList() {
    if (countOf(spiritList) == 0) return;
    // The stones are split into two groups, each sorted by quality and then joined, so a stone
    // that can be recruited stands before the others whatever its quality.
    CCArray* canRecruit = newList();
    CCArray* others = newList();
    for (unsigned i = 0; i < spiritList->count(); ++i) {
        CCObject* element = spiritList->objectAtIndex(i);
        auto* spirit = dynamic_cast<SoulNPC*>(element);
        // Ready means that no companion of this template is held and enough stones are there: with
        // 30 needed, 30 is ready and 29 is not. An element of another class is never ready but
        // stays in the list.
        const bool ready =
            spirit && !hasNpcTemplate(spirit->typeID) && num(spirit->count) >= num(spirit->spiritToRecruit);
        (ready ? canRecruit : others)->addObject(element);
    }
    GameHelper::sortArray(canRecruit, qualityTextFirst);
    GameHelper::sortArray(others, qualityTextFirst);
    // The two groups hold references, so the stones survive the emptying; the groups may be
    // released only after the list has been refilled.
    spiritList->removeAllObjects();
    spiritList->addObjectsFromArray(canRecruit);
    spiritList->addObjectsFromArray(others);
    canRecruit->release();
    others->release();
}

// ---- Mail, friends, chat, gifts, ten-draw, collections ----

void Person::addMail(MailInfo* mail) {
    if (!mailList) mailList = newList();
    if (mail) mailList->addObject(mail);
    markRedDot();
}

void Person::clearMailList() {
    if (mailList) mailList->removeAllObjects();
}

MailInfo* Person::findMailById(const std::string& wanted) const {
    return findFirst<MailInfo>(mailList, [&](MailInfo* mail) { return mail->id == wanted; });
}

// Works on indexes, not on mails: the answer lists the places in sendTimes, newest first. Times 5,
// 9, 5 give 1, 0, 2, because the stable sort keeps equal times in list order.
std::vector<size_t> Person::newestMails(const std::vector<int64_t>& sendTimes) {
    std::vector<size_t> order(sendTimes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&sendTimes](size_t newer, size_t older) { return sendTimes[newer] > sendTimes[older]; });
    if (order.size() > kMaxMails) {
        CCLog("mail box: %u mails, the oldest %u dropped (at most %u are kept)", static_cast<unsigned>(order.size()),
              static_cast<unsigned>(order.size() - kMaxMails), kMaxMails);
        // The order is newest first, so cutting the end drops the oldest.
        order.resize(kMaxMails);
    }
    return order;
}

void Person::sortMailList() {
    const unsigned count = countOf(mailList);
    if (count == 0) return;
    // Each send time is read once; the list keeps its references while the order is found.
    std::vector<int64_t> sendTimes;
    std::vector<CCObject*> mails;
    sendTimes.reserve(count);
    mails.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        CCObject* object = mailList->objectAtIndex(i);
        auto* mail = dynamic_cast<MailInfo*>(object);
        // An element that is no mail gets time 0, which puts it behind mails with a later time and
        // among the first to be dropped.
        sendTimes.push_back(mail ? engine::c_atol(mail->sendtime.c_str()) : 0);
        mails.push_back(object);
    }
    const std::vector<size_t> kept = newestMails(sendTimes);
    // removeAllObjects gives up the list's references, which may be the last ones; these extra
    // ones keep the mails alive until the kept ones are back in.
    for (CCObject* mail : mails) mail->retain();
    mailList->removeAllObjects();
    for (size_t i : kept) mailList->addObject(mails[i]);
    // Balances the retain for every mail, kept or not. A dropped mail with no other holder goes
    // away here, so pointers from findMailById must not be used across a sort.
    for (CCObject* mail : mails) mail->release();
}

void Person::addFriend(FriendArena* entry) {
    if (!friendList) friendList = newList();
    if (entry) friendList->addObject(entry);
}

void Person::clearFriendList() {
    if (friendList) friendList->removeAllObjects();
}

FriendArena* Person::findFriend(const std::string& wanted, int relationType) const {
    // Both id and relation must match, as the same id can stand in friendList once for each
    // relation.
    return findFirst<FriendArena>(
        friendList, [&](FriendArena* entry) { return entry->id == wanted && entry->relationType == relationType; });
}

CCArray* Person::getFriendsByKind(int kind) {
    for (CCArray** list : {&followList, &fanList, &enemyList}) {
        if (!*list) *list = newList();
    }
    // Empties the target and refills it from friendList, so each answer is current but overwrites
    // the previous one of that kind.
    auto fill = [&](CCArray* target, auto match) {
        target->removeAllObjects();
        for (unsigned i = 0; i < countOf(friendList); ++i) {
            auto* entry = dynamic_cast<FriendArena*>(friendList->objectAtIndex(i));
            if (entry && match(entry->relationType)) target->addObject(entry);
        }
        return target;
    };
    if (kind == 0) {
        fill(followList, [](int relation) { return relation == 0; });
        if (friendList) {
            CCLog("关注人数Friend_Focus==%d,friendsList->count==%d", static_cast<int>(followList->count()),
                  static_cast<int>(friendList->count()));
        }
        return followList;
    }
    if (kind == 1) {
        fill(fanList, [](int relation) { return relation == 1; });
        CCLog("粉丝人数Friend_Focus==%d", static_cast<int>(fanList->count()));
        return fanList;
    }
    // Reached for every kind other than 0 and 1. Relations 2 and 3 share this list; an entry with
    // a relation outside 0 to 3 appears in none of the three lists.
    fill(enemyList, [](int relation) { return relation == 3 || relation == 2; });
    CCLog("仇敌人数Friend_Focus==%d", static_cast<int>(enemyList->count()));
    return enemyList;
}

void Person::addSpeak(Speaks* speak) {
    // Takes over the caller's reference, so a caller that goes on using the message must hold
    // another one.
    if (!speak) return;
    if (!speakList) speakList = newList();
    speakList->addObject(speak);
    speak->release();  // the list now holds the reference the caller made
    // At most 20 messages are kept: the 21st pushes out the one at index 0, which is the oldest
    // because new ones go to the end.
    if (speakList->count() > 20) speakList->removeObjectAtIndex(0);
}

void Person::clearSpeakList() { dropAdopted(speakList); }

void Person::addBoughtVipGift(int giftId) {
    if (!boughtVipGiftList) boughtVipGiftList = newList();
    // The string is autoreleased and lives on through the list's reference. A repeated id is added
    // again, which does not change what isVipGiftBought answers.
    boughtVipGiftList->addObject(engine::CCString::create(std::to_string(giftId)));
}

bool Person::isVipGiftBought(const std::string& giftId) const {
    // Both sides are compared as numbers, so the way the id is written does not have to match.
    const int wanted = num(giftId);
    return findFirst<engine::CCString>(boughtVipGiftList, [&](engine::CCString* held) {
               return engine::c_atoi(held->getCString()) == wanted;
           }) != nullptr;
}

void Person::clearShilianchouLists() {
    if (shilianchouNpcList) shilianchouNpcList->removeAllObjects();
    dropAdopted(shilianchouAwardList);
}

void Person::addShilianchouNpc(CCObject* typeId) {
    if (!typeId) return;
    if (!shilianchouNpcList) shilianchouNpcList = newList();
    // Unlike addShilianchouAward, this leaves the caller's own reference alone; the caller still
    // has to give it up.
    shilianchouNpcList->addObject(typeId);
}

void Person::addShilianchouAward(AwardData* award) {
    if (!award) return;
    if (!shilianchouAwardList) shilianchouAwardList = newList();
    shilianchouAwardList->addObject(award);
    award->release();  // the list now holds the reference the caller made
}

CollectHeroAward* Person::findCollectionStatus(const std::string& wanted) const {
    // A null list counts as empty, so the answer is then null.
    return findFirst<CollectHeroAward>(collectionStatusList,
                                       [&](CollectHeroAward* entry) { return entry->id == wanted; });
}

// ---- Sorting ----

template <typename T>
bool Person::topToLow(CCObject* a, CCObject* b) {
    // Serves as the comparison for GameHelper::sortArray: true means that `a` goes before `b`.
    T* first = dynamic_cast<T*>(a);
    T* second = dynamic_cast<T*>(b);
    if (!first || !second) return false;
    const std::string* ownerA = ownerOf(first);
    const std::string* ownerB = ownerOf(second);
    if (ownerA && ownerB) {
        const bool freeA = *ownerA == "0";
        const bool freeB = *ownerB == "0";
        // Being free outranks everything else: a free record of quality 2 goes before a worn one
        // of quality 5. Only when both are free or both are worn does quality decide, and then
        // level.
        if (freeA != freeB) return freeA;
    }
    const int qa = num(first->quality);
    const int qb = num(second->quality);
    if (qa != qb) return qa > qb;
    return num(first->level) > num(second->level);
}

// The template's body is in this file, so other files can link only to the classes named here; a
// further record class needs its own line.
template bool Person::topToLow<Equipe>(CCObject*, CCObject*);
template bool Person::topToLow<MagicWeapon>(CCObject*, CCObject*);
template bool Person::topToLow<HorseOne>(CCObject*, CCObject*);
template bool Person::topToLow<NPC>(CCObject*, CCObject*);

void Person::sortTopToLow(int kind, CCArray* list) {
    if (countOf(list) == 0) return;
    // The kinds are numbered as in getSortKey and must stay in step with it. An unknown kind
    // leaves the list untouched.
    switch (kind) {
        case 0: GameHelper::sortArray(list, &Person::topToLow<Equipe>); break;
        case 1: GameHelper::sortArray(list, &Person::topToLow<HorseOne>); break;
        case 2: GameHelper::sortArray(list, &Person::topToLow<MagicWeapon>); break;
        case 3: GameHelper::sortArray(list, &Person::topToLow<NPC>); break;
        default: break;
    }
}

namespace {

template <typename T>
uint64_t keyOf(CCObject* element, bool (*placed)(T*)) {
    T* record = dynamic_cast<T*>(element);
    // An element of another class gets key 0. A fitting record of quality 0 already has 100000000
    // from the + 1, so it still ranks above such an element.
    if (!record) return 0;
    const uint64_t w = placed(record) ? 1 : 0;
    // Unsigned arithmetic: a negative quality or level wraps around, as the key is unsigned.
    const uint64_t q = static_cast<uint64_t>(static_cast<int64_t>(num(record->quality)) + 1);
    const uint64_t l = static_cast<uint64_t>(static_cast<int64_t>(num(record->level)));
    const uint64_t t = static_cast<uint64_t>(static_cast<int64_t>(num(record->typeID)));
    // Packs four ranks into one number. Worn, quality 3, level 45 and typeID 20001 give 1000000000
    // + 400000000 + 4500000 + 20001 = 1404520001. The ranks stay apart only for quality 0 to 8,
    // level 0 to 999 and typeID 0 to 99999; a greater value carries into the rank above it.
    return w * 1000000000ull + q * 100000000ull + l * 100000ull + t;
}

template <typename T>
bool worn(T* record) {
    return record->equiptorid != "0";
}

// The same test by which updateLineup tells the lineup from the bench.
bool placedNpc(NPC* npc) { return num(npc->position) > 0; }

}  // namespace

uint64_t Person::getSortKey(int kind, CCObject* element) {
    // Null and unknown kinds get 0. In a descending sort by this key worn or placed records come
    // first, whereas topToLow puts free ones first, so the two orders cannot stand in for each
    // other.
    if (!element) return 0;
    switch (kind) {
        case 0: return keyOf<Equipe>(element, &worn<Equipe>);
        case 1: return keyOf<HorseOne>(element, &worn<HorseOne>);
        case 2: return keyOf<MagicWeapon>(element, &worn<MagicWeapon>);
        case 3: return keyOf<NPC>(element, &placedNpc);
        default: return 0;
    }
}

void Person::sortCollections(int kind, CCArray* list, int order) {
    // 0 is ascending and 1 descending; any other value leaves the list alone.
    if (order != 0 && order != 1) return;
    const unsigned count = countOf(list);
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned j = 0; j + 1 + i < count; ++j) {
            const uint64_t a = getSortKey(kind, list->objectAtIndex(j));
            const uint64_t b = getSortKey(kind, list->objectAtIndex(j + 1));
            // Descending swaps equal keys as well, so records with equal keys may change places on
            // each call: two equal records x, y come out as y, x. Ascending leaves them where they
            // were.
            const bool swap = order == 0 ? a > b : a <= b;
            if (swap) list->exchangeObjectAtIndex(j, j + 1);
        }
    }
}

void Person::sortByBattlePower(CCArray* list, int order) {
    if (countOf(list) == 0) return;
    // Every order other than 1 is passed on as 0.
    sortNumericStringArray(list, order == 1 ? 1 : 0);
}


namespace {

// Four keys compared in turn, greater first.
struct Keys {
    // The object pointer is borrowed. sortByKeys fills it in; it stays null where only the keys
    // are compared.
    int64_t k[4];
    CCObject* object;
};

bool greaterKeys(const Keys& a, const Keys& b) {
    for (size_t i = 0; i < 4; ++i) {
        // The first difference decides: 1, 5, 100, 7 goes before 1, 4, 900, 9 because 5 beats 4,
        // and the 900 is never looked at.
        if (a.k[i] != b.k[i]) return a.k[i] > b.k[i];
    }
    // Equal keys must answer false, since stable_sort needs a strict order.
    return false;
}

// Sorts a list whose elements are all of class T in place by keys read once per element: the
// same order as comparing the records each time, without reading their texts again on every
// comparison.  The list keeps its references; only their places change.
template <typename T, typename KeysOf>
void sortByKeys(CCArray* list, KeysOf keysOf) {
    // The cast below is unchecked, so the caller must have made sure of every element's class, as
    // sortList does.
    const unsigned count = countOf(list);
    if (count < 2) return;
    std::vector<Keys> keyed;
    keyed.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        CCObject* element = list->data->arr[i];
        keyed.push_back(keysOf(static_cast<T*>(element)));
        keyed.back().object = element;
    }
    std::stable_sort(keyed.begin(), keyed.end(), greaterKeys);
    // Writes the slots directly, without retain or release. The counts still balance because each
    // pointer taken out goes back exactly once.
    for (unsigned i = 0; i < count; ++i) list->data->arr[i] = keyed[i].object;
}

Keys npcKeys(NPC* npc) {
    // Greater goes first, so position 3 stands before position 1 and companions at position 0 come
    // after all placed ones.
    return Keys{{num(npc->position), num(npc->quality), battlePowerOf(npc), num(npc->typeID)}, nullptr};
}

Keys equipKeys(Equipe* equip) {
    // The owner id leads, so the pieces of one owner stand together, and unworn pieces with owner
    // 0 come after those of positive owner ids.
    return Keys{{engine::c_atol(equip->equiptorid.c_str()), num(equip->quality), battlePowerOf(equip),
                 num(equip->typeID)},
                nullptr};
}

bool compareEquip(CCObject* a, CCObject* b) {
    Equipe* first = dynamic_cast<Equipe*>(a);
    Equipe* second = dynamic_cast<Equipe*>(b);
    if (!first || !second) return false;
    // Uses the same keys as the fast path, so both ways through sortList follow one order.
    return greaterKeys(equipKeys(first), equipKeys(second));
}

// Sorts by keys when every element is of class T, else by the record comparison.
template <typename T, typename KeysOf>
void sortList(CCArray* list, KeysOf keysOf, GameHelper::Compare compare) {
    const unsigned count = countOf(list);
    for (unsigned i = 0; i < count; ++i) {
        // One element of another class, or a null one, sends the whole list to the slower sort,
        // whose comparison checks each cast itself.
        if (!dynamic_cast<T*>(list->data->arr[i])) {
            GameHelper::sortArray(list, compare);
            return;
        }
    }
    sortByKeys<T>(list, keysOf);  // every element checked above
}

}  // namespace

bool Person::compareNpc(CCObject* a, CCObject* b) {
    NPC* first = dynamic_cast<NPC*>(a);
    NPC* second = dynamic_cast<NPC*>(b);
    if (!first || !second) return false;
    // Shares npcKeys with sortAllLists, so a change to the keys there changes both orders
    // together.
    return greaterKeys(npcKeys(first), npcKeys(second));
}

// Sorts in place, so indexes into these lists do not carry over. Only the copies of the lineup and
// the bench are sorted, which leaves the originals in their own order; magicList, horseList and
// mailList are not touched.
void Person::sortAllLists() {
    sortList<NPC>(npcList, npcKeys, &Person::compareNpc);
    sortList<Equipe>(equipList, equipKeys, compareEquip);
    // Descending by key. The order lasts until getLevelUpMaterials refills the list.
    sortCollections(2, materialMagicList, 1);
    // This order holds only until getItemList, which sorts the same list by sortIndex on each
    // call.
    sortByBattlePower(itemList, 1);
    sortByBattlePower(spiritList, 1);
    sortByBattlePower(lineupCopy, 1);
    sortByBattlePower(benchCopy, 1);
}
