/*
 * Routes each observed server message to a handler that parses it, changes held records or the
 * sale list, and then posts to the screens. The kItemRows table ties a notification name to its
 * handler and body type, and init registers it. Ids and amounts arrive as numbers and are turned
 * into decimal text, the form the model stores and searches by. Replies that carry the same data
 * share one path: applySaleList serves both sale replies, and storeWorshipStatus with
 * fillFenbaoAwards serves both worship replies. Conversions of whole records are passed on to the
 * character controller.
 */
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/ItemController.h"

#include <cinttypes>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

namespace pb = Q7::Protocol;
using controllers::currentPerson;
using controllers::decimal;

// Each name is used twice, in its kItemRows row and in its handler's parseMsgBody call, and the
// two must agree. The name need not match the body type: "MagicEquip" carries
// Q7.Protocol.EquipMagic.
const char* const kEquipEquip = "EquipEquip";
const char* const kMagicEquip = "MagicEquip";
const char* const kLvUpEquip = "LvUpEquip";
const char* const kItemUse = "ItemUse";
const char* const kItemBuy = "ItemBuy";
const char* const kUpdateMagic = "DataUpdateMagic";
const char* const kUpdateEquip = "UpdateEquip";
const char* const kUpdateHorse = "UpdateHorse";
const char* const kFenbaoStatus = "GetFenbaoStatus";
const char* const kFenbaoResult = "GetFenbaoResult";
const char* const kSaleList = "DataSaleList";
const char* const kBuySaleItem = "DataBuySaleItem";
const char* const kEquipEvolve = "DataEquipEvolve";

const char* const kTopicWear = "wear";
const char* const kTopicItems = "items";
const char* const kTopicUpdates = "updates";
const char* const kTopicWorship = "worship";
const char* const kTopicSale = "sale";

using ItemSelf = ItemController;

// Rows in the order the observers are registered.
const ItemSelf::ObserverRow kItemRows[] = {
    {kEquipEquip, &ItemSelf::getEquipEquipData, "Q7.Protocol.EquipEquip", kTopicWear, true, true},
    {kMagicEquip, &ItemSelf::getMagicEquipData, "Q7.Protocol.EquipMagic", kTopicWear, true, true},
    {kLvUpEquip, &ItemSelf::getLvUpEquipData, "Q7.Protocol.LevelUpEquip", kTopicWear, true, true},
    {kItemUse, &ItemSelf::getItemUseData, "Q7.Protocol.UseItem", kTopicItems, true, true},
    {kItemBuy, &ItemSelf::getItemBuyData, "Q7.Protocol.Buy", kTopicItems, true, true},
    {kUpdateMagic, &ItemSelf::getUpdateMagicData, "Q7.Protocol.UpdateMagic", kTopicUpdates, true, true},
    {kUpdateEquip, &ItemSelf::getUpdateEquipData, "Q7.Protocol.UpdateEquip", kTopicUpdates, true, true},
    {kUpdateHorse, &ItemSelf::getUpdateHorseData, "Q7.Protocol.UpdateHorse", kTopicUpdates, true, true},
    {kFenbaoStatus, &ItemSelf::getFenbaoStatusData, "Q7.Protocol.FenbaoStatus", kTopicWorship, true, false},
    {kFenbaoResult, &ItemSelf::getFenbaoResultData, "Q7.Protocol.FenbaoResult", kTopicWorship, true, false},
    {kSaleList, &ItemSelf::getSaleListData, "Q7.Protocol.SaleList", kTopicSale, true, false},
    {kBuySaleItem, &ItemSelf::getBuySaleItemData, "Q7.Protocol.BuySaleItem", kTopicSale, true, false},
    {kEquipEvolve, &ItemSelf::getEquipEvolveData, "Q7.Protocol.EquipEvolve", kTopicWear, true, false},
};

// Worship experience toast: language text 491 takes the experience as its one integer.
constexpr int kWorshipExpText = 491;
constexpr size_t kWorshipExpBytes = 256;
constexpr int kVipGiftBoughtText = 324;
// Award type whose amount is the award's coin field.
constexpr int kCoinAward = 101;

void toast(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->toast(text.c_str());
}

// Sets an item's count; a count that reads as 0 takes the item out of the bag.
void setItemCount(Person* person, int64_t id, int32_t count) {
    sClient::Item* item = person->findItemById(decimal(id));
    // An item the player does not hold is ignored; this helper changes or removes entries and does
    // not add them.
    if (item == nullptr) return;
    // Written before the removal, because taking the item out of the list can drop the last
    // reference to it.
    item->count = decimal(count);
    if (count == 0 && person->getItemList() != nullptr) person->getItemList()->removeObject(item);
}

// Shared by the status and the result reply, so both leave the same three fields up to date before
// the worship screen is told.
void storeWorshipStatus(const pb::FenbaoStatus& status) {
    GameInfo* info = GameInfo::getInstance();
    info->canfenbao = status.canfenbao();
    info->totaldays = status.totaldays();
    info->accdays = status.accdays();
}

}  // namespace

ItemController* ItemController::create() {
    return createController<ItemController>();
}

const ItemController::ObserverRow* ItemController::observerTable(size_t* count) {
    return observerRows(kItemRows, count);
}

bool ItemController::init() {
    // When the base fails, init stops here and no observer is registered.
    if (!Controller::init()) return false;
    registerObserverRows(m_notificationCenter, this, kItemRows);
    return true;
}

// The three message box callbacks only write a log line; no answer to a box changes any state
// here.
void ItemController::msgBoxCallBackOK(engine::CCObject*) {
    CCLog("ItemController::msgBoxCallBackOK");
}

void ItemController::msgBoxCallBackCancel(engine::CCObject*) {
    CCLog("ItemController::msgBoxCallBackCancel");
}

void ItemController::msgBoxCallBackClose(engine::CCObject*) {
    CCLog("ItemController::msgBoxCallBackClose");
}

// ---- Conversions ----

void ItemController::fillMagicWeapon(MagicWeapon* magic, const pb::Magic& message) {
    // The character controller is fetched on every call and not kept. When the game manager has
    // none, the record stays as it was; the other two conversions behave the same way.
    if (CharacterController* convert = GameManager::getInstance()->getCharacterController()) {
        convert->fillMagicWeapon(magic, message);
    }
}

void ItemController::fillEquipe(Equipe* equip, const pb::Equip& message) {
    // Needed ahead of the log line, which already reads from the piece.
    if (equip == nullptr) return;
    // Logged before the conversion, so the first number is the old value and the second is the
    // server's.
    CCLog("e->satisfied==%d,equip.satisfied()==%d", equip->satisfied ? 1 : 0, message.satisfied() ? 1 : 0);
    if (CharacterController* convert = GameManager::getInstance()->getCharacterController()) {
        convert->fillEquipe(equip, message);
    }
}

void ItemController::fillHorse(HorseOne* horse, const pb::Horse& message) {
    if (CharacterController* convert = GameManager::getInstance()->getCharacterController()) {
        convert->fillHorse(horse, message);
    }
}

// ---- Wearing and strengthening ----

void ItemController::getEquipEquipData(engine::CCObject* object) {
    pb::EquipEquip message;
    if (!parseMsgBody(object, kEquipEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "EquipEquip: no player yet");
    CCLog("equipEquip time==%ld", static_cast<long>(gameclock::now()));
    const std::string off = decimal(message.unequipedequip());
    // Id 0 means nothing was taken off. With 17, the held piece "17" gets the wearer "0", which
    // stands for worn by nobody.
    if (off != "0") {
        if (Equipe* old = person->findEquipById(off)) old->equiptorid = "0";
    }
    // Taking off comes before putting on: should both ids name the same piece, the later write
    // wins and the piece ends up worn.
    const std::string on = decimal(message.equipid());
    if (Equipe* piece = person->findEquipById(on)) piece->equiptorid = decimal(message.equiptorid());
    // Posted even when neither piece is held, so the screen is refreshed after every reply that
    // got this far.
    m_notificationCenter->postNotification("uiBackPanel", nullptr);
    CCLog("unequipedEquipID = %s , equipId = %s", off.c_str(), on.c_str());
    GameInfo::getInstance()->setRedDotDirty(true);
}

void ItemController::getMagicEquipData(engine::CCObject* object) {
    pb::EquipMagic message;
    if (!parseMsgBody(object, kMagicEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "MagicEquip: no player yet");
    const std::string off = decimal(message.unequipedequip());
    if (off != "0") {
        if (MagicWeapon* old = person->findMagicById(off)) {
            // A magic weapon stores its wearer and its part separately, so both go back to "0".
            // Clearing the wearer alone would leave an unworn weapon still naming a part.
            old->equiptorid = "0";
            old->equippart = "0";
        }
    }
    // Same order as for equipment: the old weapon is cleared first, then the new one gets its
    // wearer and its part.
    if (MagicWeapon* weapon = person->findMagicById(decimal(message.equipid()))) {
        weapon->equiptorid = decimal(message.equiptorid());
        weapon->equippart = decimal(message.equippart());
    }
    m_notificationCenter->postNotification("uiBackPanel", nullptr);
    GameInfo::getInstance()->setRedDotDirty(true);
}

void ItemController::getLvUpEquipData(engine::CCObject* object) {
    pb::LevelUpEquip message;
    if (!parseMsgBody(object, kLvUpEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "LvUpEquip: no player yet");
    Equipe* piece = person->findEquipById(decimal(message.id()));
    if (piece == nullptr) {
        CCLog("LvUpEquip: no equipment %" PRId64 " held", static_cast<int64_t>(message.id()));
    } else {
        // The reply carries the new level itself, not a step, so applying it twice gives the same
        // result.
        piece->level = decimal(message.newlevel());
        // The first positive stat is the one the piece shows; with none the old one stays.
        const int32_t stats[] = {message.attack(), message.defense(), message.magic(), message.maxhp()};
        // The position in the array gives the type: attack 1, defense 2, magic 3, max hp 4, the
        // same codes ItemManager::loadMagic uses. For {0, 35, 0, 120} the loop stops at index 1
        // and stores type 2 with value "35"; the 120 is not looked at. Reordering the array would
        // change the codes.
        for (size_t kind = 0; kind < sizeof(stats) / sizeof(stats[0]); ++kind) {
            if (stats[kind] > 0) {
                piece->mainAttrType = static_cast<int>(kind) + 1;
                piece->mainAttrValue = decimal(stats[kind]);
                break;
            }
        }
        piece->battlepower = decimal(message.battlepower());
        CCLog("装备的新等级为: %s", piece->level.c_str());
        // Hands the piece itself to the listeners, so it goes out only after level, stat and
        // battle power have been written.
        m_notificationCenter->postNotification("UIQianghuaUpdate", piece);
    }
    m_notificationCenter->postNotification("UIUpdateEquip", nullptr);
}

void ItemController::getEquipEvolveData(engine::CCObject* object) {
    pb::EquipEvolve message;
    if (!parseMsgBody(object, kEquipEvolve, &message)) return;
    // Shown only: the player's list changes through the update messages that follow.
    Equipe* evolved = ItemManager::getInstance()->createEquipe(decimal(message.newequip().typeid_()));
    // createEquipe falls back to template "30012", so an unknown type id alone does not lead here.
    if (evolved == nullptr) {
        CCLog("DataEquipEvolve: no equipment template %" PRId64, static_cast<int64_t>(message.newequip().typeid_()));
        return;
    }
    // The copy starts with the template's values, and the server's values are then laid over them.
    fillEquipe(evolved, message.newequip());
    m_notificationCenter->postNotification("UIShowQualityUpEqip", evolved);
    // Gives up the reference that came with the new copy. A listener that wants to keep the piece
    // after the post must retain it.
    evolved->release();
    m_notificationCenter->postNotification("UIUpdateEquipPanelList", nullptr);
}

// ---- Items ----

void ItemController::getItemUseData(engine::CCObject* object) {
    pb::UseItem message;
    if (!parseMsgBody(object, kItemUse, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ItemUse: no player yet");
    CCLog("SOCKET############## itm.itemid()==%lld,time==%ld", static_cast<long long>(message.itemid()),
          static_cast<long>(gameclock::now()));
    // Both counts are new totals, not differences: first the item used, then the one consumed
    // along with it. A total of 0 removes the entry, so the bag is already right when
    // "uiUpdataBag" is posted at the end.
    setItemCount(person, message.itemid(), message.newcount());
    setItemCount(person, message.consumeditemid(), message.consumeditemnewcount());
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
    // The text is optional in the reply; without it no toast is shown.
    if (message.has_message()) {
        CCLog("使用物品 message==%s", message.message().c_str());
        toast(message.message());
    }
    m_notificationCenter->postNotification("uiUpdataBag", nullptr);
}

void ItemController::getItemBuyData(engine::CCObject* object) {
    pb::Buy message;
    if (!parseMsgBody(object, kItemBuy, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ItemBuy: no player yet");
    // The shop sends its gift list on every visit: a gift is recorded once.
    if (message.isvipgift() && !person->isVipGiftBought(decimal(message.itemid()))) {
        person->addBoughtVipGift(static_cast<int>(message.itemid()));
    }
    // The toast and the bag refresh run for every reply that got this far, including an ordinary
    // purchase and a gift already recorded.
    toast(LangMgr::getInstance()->getText(kVipGiftBoughtText));
    m_notificationCenter->postNotification("uiUpdataBag", nullptr);
}

// ---- Bulk updates ----

void ItemController::getUpdateMagicData(engine::CCObject* object) {
    pb::UpdateMagic message;
    if (!parseMsgBody(object, kUpdateMagic, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataUpdateMagic: no player yet");
    for (const pb::Magic& record : message.magic()) {
        // The held record is filled in place and not replaced, so pointers to it elsewhere stay
        // valid and see the new values.
        if (MagicWeapon* held = person->findMagicById(decimal(record.id()))) fillMagicWeapon(held, record);
    }
}

void ItemController::getUpdateEquipData(engine::CCObject* object) {
    pb::UpdateEquip message;
    if (!parseMsgBody(object, kUpdateEquip, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "UpdateEquip: no player yet");
    for (const pb::Equip& record : message.equip()) {
        if (Equipe* held = person->findEquipById(decimal(record.id()))) fillEquipe(held, record);
    }
    // One refresh after the whole loop instead of one per piece; it is posted even when no record
    // matched.
    m_notificationCenter->postNotification("UIUpdateEquip", nullptr);
}

void ItemController::getUpdateHorseData(engine::CCObject* object) {
    pb::UpdateHorse message;
    if (!parseMsgBody(object, kUpdateHorse, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "UpdateHorse: no player yet");
    for (const pb::Horse& record : message.horse()) {
        // Mounts are changed without a notification, as magic weapons are; of the three bulk
        // updates only equipment posts one.
        if (HorseOne* held = person->findHorseById(decimal(record.id()))) fillHorse(held, record);
    }
}

// ---- Worship ----

void ItemController::fillFenbaoAwards(const pb::FenbaoStatus& status, engine::CCArray* array) {
    // The same looks as award strings get: a coin award's amount is its coin field.
    for (const pb::Award& award : status.awards()) {
        // The type decides where the middle argument comes from. Type 101 with coin 500 gives
        // (101, "500", 0); another type with type id 40095 and count 3 gives (type, "40095", 3).
        const int type = award.entitytype();
        const std::string text =
            type == kCoinAward ? GameHelper::makeAwardString(type, decimal(award.coin()), 0)
                               : GameHelper::makeAwardString(type, decimal(award.shadowentity().typeid_()),
                                                             award.shadowentity().count());
        // The award goes through text so that parseAward, which also decides which types are
        // shown, builds the display record and appends it to the array.
        GameHelper::parseAward(array, text);
    }
}

void ItemController::getFenbaoStatusData(engine::CCObject* object) {
    pb::FenbaoStatus message;
    if (!parseMsgBody(object, kFenbaoStatus, &message)) return;
    storeWorshipStatus(message);
    // create returns an autoreleased array, so it is not released here; a listener that keeps it
    // must retain it.
    engine::CCArray* awards = engine::CCArray::create();
    fillFenbaoAwards(message, awards);
    m_notificationCenter->postNotification("UIGetFenbaoStatus", awards);
}

void ItemController::getFenbaoResultData(engine::CCObject* object) {
    pb::FenbaoResult message;
    if (!parseMsgBody(object, kFenbaoResult, &message)) return;
    storeWorshipStatus(message.status());
    // The reply carries the experience as a value to store, not to add; the toast at the end shows
    // the same number.
    GameInfo::getInstance()->exp = message.exp();
    engine::CCArray* awards = engine::CCArray::create();
    // Two award lists are in play: the status's own awards are for the worship screen to display,
    // while the reply's awardlist is announced through takeAwards.
    fillFenbaoAwards(message.status(), awards);
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
    // The same notification the status reply posts, so one listener covers both replies.
    m_notificationCenter->postNotification("UIGetFenbaoStatus", awards);
    toast(LangMgr::getInstance()->formatText(kWorshipExpText, "d", kWorshipExpBytes, message.exp()));
}

// ---- The special sale ----

void ItemController::fillSaleItem(sClient::SaleItemData* record, const pb::SaleItem& item) {
    if (record == nullptr) return;
    record->itemid = decimal(item.itemid());
    record->saleDollar = decimal(item.dollar());
    record->coin = decimal(item.coin());
    record->remainingcount = decimal(item.remainingcount());
    record->remainingquota = decimal(item.remainingquota());
    // The sale entry's own id, distinct from itemid, which names the item being sold.
    record->saleId = decimal(item.id());
}

void ItemController::applySaleList(const pb::SaleList& list) {
    ItemManager* items = ItemManager::getInstance();
    items->setSaleRefreshTime(list.saleremainingseconds());
    // Must precede the loop, or the old entries would stand beside the new ones. It also releases
    // the old records, so pointers to earlier sale entries must not be used after this call.
    items->clearSaleItems();
    for (const pb::SaleItem& item : list.items()) {
        sClient::SaleItemData* record = items->createSaleItem(decimal(item.itemid()));
        if (record == nullptr) continue;  // no item template: not on sale
        fillSaleItem(record, item);
        items->addSaleItem(record);  // the list takes over the made reference
    }
    // Posted once, after the loop, so a listener that reads the sale list finds it complete.
    m_notificationCenter->postNotification("UIUpdateSaleList",
                                           engine::CCString::create(list.items_size() > 0 ? "1" : "0"));
}

void ItemController::getSaleListData(engine::CCObject* object) {
    pb::SaleList message;
    if (!parseMsgBody(object, kSaleList, &message)) return;
    applySaleList(message);
}

void ItemController::getBuySaleItemData(engine::CCObject* object) {
    pb::BuySaleItem message;
    if (!parseMsgBody(object, kBuySaleItem, &message)) return;
    CCLog("特卖物品temCount==%d", message.list().items_size());
    // A purchase reply brings the whole list again, so remaining counts and quotas are replaced by
    // the server's and not reduced here. The bought items are announced afterwards.
    applySaleList(message.list());
    GameHelper::takeAwards(message.items(), nullptr, 0);
}
