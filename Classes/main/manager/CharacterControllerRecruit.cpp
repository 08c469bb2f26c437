// Results of the actions that make or grow companions: recruiting draws, recruiting with soul
// stones, feeding magic weapons, releasing souls, raising a realm, transforming and merging.
//
// Records made only to be shown are posted autoreleased; an observer that keeps one retains
// it.  A fed weapon, the player's own character or a template that the model lacks skips the
// step that needs it (one log line); the posts stay.
#include <cinttypes>
#include <cstdint>
#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/MagicWeapon.h"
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

// These texts go to parseMsgBody together with the message object that belongs to them. They are
// not always spelled like their constants: kRecruitBySpirit holds "RecruitBySpiritNPC".
const char* const kGetRecruitInfo = "DataGetRecruitInfo";
const char* const kRecruitBySpirit = "RecruitBySpiritNPC";
const char* const kRecruitNpc = "DataRecruitNpc";
const char* const kLevelUpMagic = "DataLevelUpMagic";
const char* const kReleaseSoul = "DataReleaseSoul";
const char* const kEvolveLevel = "DataEvolveLevel";
const char* const kEvolve = "DataEvolve";
const char* const kCombineBudda = "DataCombineBudda";

// Main buff kinds of a magic weapon.
constexpr int kBuffAttack = 1;
constexpr int kBuffDefense = 2;
// The numbers give no precedence: getLevelUpMagicData tests hp (4) before magic (3), so a reply
// with both leaves the weapon on magic.
constexpr int kBuffMagic = 3;
constexpr int kBuffHp = 4;

// The analytics item of a single draw bought at that price.
const char* drawItem(int price) {
    // Only the exact prices have an item name. A draw at 100 gives "百里挑一,单抽卡牌", while 99 falls
    // through to the empty text. The results are literals, so the caller frees nothing.
    switch (price) {
        case 50:
            return "十里挑一,单抽卡牌";
        case 100:
            return "百里挑一,单抽卡牌";
        case 300:
            return "万里挑一,单抽卡牌";
        default:
            return "";
    }
}

}  // namespace

void CharacterController::getRecruitInfoData(engine::CCObject* object) {
    Q7::Protocol::GetRecruitInfo message;
    // A body that parseMsgBody turns down ends the handler here, before any state is changed or
    // any event is posted.
    if (!parseMsgBody(object, kGetRecruitInfo, &message)) return;
    CC_REFUSE_IF(currentPerson() == nullptr, "DataGetRecruitInfo: no player yet");
    // The recruit state is applied before the post, because the event carries no object and its
    // observers have to read the state for themselves.
    applyRecruitInfo(message);
    m_notificationCenter->postNotification("UICardsUpdate");
}

void CharacterController::getRecruitBySpiritNPCData(engine::CCObject* object) {
    Q7::Protocol::RecruitBySpirit message;
    if (!parseMsgBody(object, kRecruitBySpirit, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "RecruitBySpiritNPC: no player yet");
    const std::string typeId = longToString(message.typeid_());
    // This companion is made only for the display and is not put into the player's list here. The
    // stone step below does not depend on it, so a missing template still lets the stone count
    // change.
    NPC* shown = charactercontroller::createCompanion(typeId);
    if (SoulNPC* stone = person->findSpiritByTemplateId(typeId)) {
        CCLog("info.newcount()==%d", message.newcount());
        if (message.newcount() > 0) {
            // The reply carries the count that is left, not the number spent, so it overwrites the
            // old text: newcount 3 stores "3". Zero or less takes the whole stone out of the list
            // instead.
            stone->count = longToString(message.newcount());
        } else {
            person->getSpiritList()->removeObject(stone);
        }
    }
    if (shown == nullptr) {
        // Nothing to show: the observers expect a companion record.
        CCLog("RecruitBySpiritNPC: no companion template %s, nothing shown", typeId.c_str());
        return;
    }
    // createCompanion left one reference with this handler. Handing it to the autorelease pool
    // keeps the record alive through the post without a release afterwards.
    shown->autorelease();
    m_notificationCenter->postNotification("UICharacterShowNPC", shown);
}

void CharacterController::getRecruitNpcData(engine::CCObject* object) {
    Q7::Protocol::RecruitNpc message;
    if (!parseMsgBody(object, kRecruitNpc, &message)) return;
    CC_REFUSE_IF(currentPerson() == nullptr, "DataRecruitNpc: no player yet");
    // A draw's cards are shown once per draw the player made; a reply sent twice or unasked
    // updates the recruit state alone.
    if (PendingRequests::take({"RecruitNpc"})) {
        applyRecruitResults(message);
    } else {
        // Only the recruit state inside the reply is used on this path; the results themselves are
        // left alone.
        applyRecruitInfo(message.recruitinfo());
        CCLog("DataRecruitNpc: no draw waits for it; its cards are not shown");
    }
    m_notificationCenter->postNotification("UICardsUpdate");
    Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
    // The analytics flag is separate from PendingRequests, so this runs after either branch above.
    // Setting it back to 0 makes each flagged draw count as one purchase, even if another reply
    // arrives.
    if (analytics->m_nPendingDraw == 1) {
        analytics->onPurchase(drawItem(analytics->m_nPendingDrawPrice), 1, analytics->m_nPendingDrawPrice);
        analytics->m_nPendingDraw = 0;
    }
}

void CharacterController::getLevelUpMagicData(engine::CCObject* object) {
    Q7::Protocol::LevelUpMagic message;
    if (!parseMsgBody(object, kLevelUpMagic, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataLevelUpMagic: no player yet");
    CCLog("CharacterController::getLevelUpMagicData法宝吞噬数据");
    // An award of another kind stops here with a message box, before any weapon is removed or
    // changed and without the award event.
    if (message.expaward().type() != Q7::Protocol::EXP_TYPE_MAGIC) {
        Singleton<MessageBoxManager>::getInstance()->show(LangMgr::getInstance()->getText(558).c_str(), 0, nullptr,
                                                          true, false);
        return;
    }
    // The consumed weapons go first, so the lookup below searches the list as it stands afterwards
    // and cannot return a weapon that this loop has just dropped.
    for (int64_t id : message.consumedmagics()) person->removeMagicById(longToString(id));

    MagicWeapon* fed = person->findMagicById(longToString(message.id()));
    if (fed == nullptr) {
        CCLog("DataLevelUpMagic: fed weapon %" PRId64 " not held, only the award is shown",
              static_cast<int64_t>(message.id()));
    } else {
        // Each test on its own, so the last positive one stays.
        if (message.attack() > 0) {
            fed->buffType = kBuffAttack;
            // The fraction is cut off: attack 12.7 is stored as "12". A value such as 0.4 still
            // passes the test above and sets the kind, but its text is "0".
            fed->buffValue = charactercontroller::truncatedBuff(message.attack());
        }
        CCLog("info.attack()==%f", message.attack());
        if (message.defense() > 0) {
            fed->buffType = kBuffDefense;
            fed->buffValue = charactercontroller::truncatedBuff(message.defense());
        }
        if (message.maxhp() > 0) {
            fed->buffType = kBuffHp;
            fed->buffValue = charactercontroller::truncatedBuff(message.maxhp());
        }
        if (message.magic() > 0) {
            // Magic is tested last and so wins over the others. With attack 12.7 and magic 3.2 the
            // weapon ends with kind 3 and value "3"; the attack pair written earlier is
            // overwritten.
            fed->buffType = kBuffMagic;
            fed->buffValue = charactercontroller::truncatedBuff(message.magic());
        }
        // The two powers are replaced only when the reply has them; otherwise the weapon keeps its
        // earlier texts.
        if (message.has_power()) fed->power = longToString(message.power());
        if (message.has_magicpower()) fed->magicpower = longToString(message.magicpower());
    }

    auto* award = new NpcExpAwardData();
    // The pool takes the reference at once, so the award lives until the post at the end and no
    // path has to release it.
    award->autorelease();
    RecordFill::npcExpAward(message.expaward(), award);

    if (fed != nullptr) {
        fed->exp = award->newexp;
        // An empty or "0" levelup means that no level was gained, so the old level is used. With
        // oldlevel "7", levelup "0" gives "7" and levelup "9" gives "9".
        fed->level = !award->levelup.empty() && award->levelup != "0" ? award->levelup : award->oldlevel;
        // The experience needed is looked up for the level after the current one: a weapon at "9"
        // asks for the row of "10" in its own quality. If there is no row, nextlevelexp stays as
        // it was.
        const std::string nextLevel = longToString(sortTextValue(fed->level.c_str()) + 1L);
        if (engine::CCString* needed = ItemManager::getInstance()->getMagicExp(fed->quality, nextLevel)) {
            fed->nextlevelexp = needed->getCString();
        }
    }
    // Sorting waits until the weapon has its new level, experience and buff, so the order is
    // worked out from the updated values.
    Person::sortCollections(kSortMagic, person->getMagicList(), kDescending);
    m_notificationCenter->postNotification("UIMagicWeaponExpAward", award);
}

void CharacterController::getReleaseSoulData(engine::CCObject* object) {
    Q7::Protocol::ReleaseSoul message;
    if (!parseMsgBody(object, kReleaseSoul, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataReleaseSoul: no player yet");
    CCLog("超度CharacterController::getReleaseSoulData");
    CCLog("getReleaseSoulData 获得功德值%d,当前总功德值%d", message.merit(), message.newmerit());
    // The reply has two numbers: merit is the gain and newmerit the total. With merit 30 and
    // newmerit 530 the player stores "530", while the event below carries "30".
    person->merit = longToString(message.newmerit());
    person->updateLineup();
    m_notificationCenter->postNotification("UIReleaseSoul", engine::CCString::createWithFormat("%d", message.merit()));
}

// Success and failure post the same event without an object, and only the log line tells them
// apart. No player record is changed here.
void CharacterController::getEvolveLevelData(engine::CCObject* object) {
    Q7::Protocol::EvolveLevel message;
    if (!parseMsgBody(object, kEvolveLevel, &message)) return;
    CCLog("提升伙伴境界CharacterController::getEvolveLevelData");
    CCLog(message.success() ? "提升伙伴境界成功!" : "提升伙伴境界失败!");
    m_notificationCenter->postNotification("UIEvolveLevel");
}

void CharacterController::getEvolveData(engine::CCObject* object) {
    Q7::Protocol::Evolve message;
    if (!parseMsgBody(object, kEvolve, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataEvolve: no player yet");
    CCLog("伙伴直接化神CharacterController::getEvolveData");
    // "0" stands for nothing to show. It stays when no companion was found and no weapon of the
    // player's own character came with the reply, and the final post is then skipped.
    std::string evolvedType = "0";
    engine::CCArray* npcs = person->getNpcList();
    if (message.has_originalactor()) {
        for (unsigned i = 0; i < npcs->count(); ++i) {
            CCLog("化神前npc npcaaa name==%s", static_cast<NPC*>(npcs->objectAtIndex(i))->name.c_str());
        }
        if (NPC* original = person->findNpcById(longToString(message.originalactor()))) {
            CCLog("化神前npc name==%s", original->name.c_str());
            // The target type is copied before removeNpc, because the list may hold the last
            // reference and the original must not be read after it is removed.
            evolvedType = original->evoluationTargetId;
            person->removeNpc(original);
            CCLog("化神后，移除原来的伙伴id");
        } else {
            CCLog("DataEvolve: companion %" PRId64 " not held", static_cast<int64_t>(message.originalactor()));
        }
        for (unsigned i = 0; i < npcs->count(); ++i) {
            CCLog("化神后npc npc bbb name==%s，evoveTypeID==%s", static_cast<NPC*>(npcs->objectAtIndex(i))->name.c_str(),
                  evolvedType.c_str());
        }
    }
    if (message.has_newgeniusmagic()) {
        const Q7::Protocol::Magic& record = message.newgeniusmagic();
        NPC* self = person->getPlayerNpc();
        if (self == nullptr) {
            CCLog("DataEvolve: the player's own character is not held, its weapon kept");
        } else if (MagicWeapon* innate = person->findNpcPartOneMagic(self->id)) {
            // The old innate weapon leaves before the new one is added, so the player's own
            // character does not hold both.
            person->getMagicList()->removeObject(innate);
        }
        if (MagicWeapon* magic = ItemManager::getInstance()->createMagicWeapon(longToString(record.typeid_()))) {
            fillMagicWeapon(magic, record);
            person->addMagic(magic);
            // createMagicWeapon left a reference with this handler, and the list keeps its own.
            // The release has to follow addMagic, or the weapon could be gone before the list has
            // it.
            magic->release();
            CCLog("更新主角的法宝");
        } else {
            CCLog("DataEvolve: no weapon template %" PRId64 ", not added", static_cast<int64_t>(record.typeid_()));
        }
        // When one reply has both parts, this replaces the companion's target, so the player's own
        // character is the one shown.
        if (self != nullptr) evolvedType = self->typeID;
    }
    person->updateLineup();
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);
    if (evolvedType != "0") {
        m_notificationCenter->postNotification("UIShowHuashenBudda",
                                               engine::CCString::createWithFormat("%s", evolvedType.c_str()));
    }
}

void CharacterController::geCombineBuddaData(engine::CCObject* object) {
    Q7::Protocol::CombineBudda message;
    if (!parseMsgBody(object, kCombineBudda, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataCombineBudda: no player yet");
    CCLog("合体CharacterController::geCombineBuddaData");
    // newdollar is the balance after the merge, so it replaces the stored text and nothing is
    // subtracted here.
    person->dollar = longToString(message.newdollar());
    CCLog("targetID==%" PRId64, static_cast<int64_t>(message.targetid()));
    for (int64_t id : message.consumednpc()) {
        CCLog("consumeID==%" PRId64, static_cast<int64_t>(id));
        NPC* npc = person->findNpcById(longToString(id));
        // An id that the player does not hold is passed over, and the remaining ids are still
        // handled.
        if (npc == nullptr) continue;
        // The innate weapon is found through the companion's id, so it has to be taken out before
        // removeNpc may free the companion.
        if (MagicWeapon* innate = person->findNpcPartOneMagic(npc->id)) {
            CCLog("移出npc的天赋法宝,法宝name==%s", innate->name.c_str());
            person->getMagicList()->removeObject(innate);
        }
        CCLog("移除合体前的npc,name==%s", npc->name.c_str());
        person->removeNpc(npc);
    }
    // Sorting and the line-up update run once, after all consumed companions are gone, instead of
    // once for each removal.
    GameHelper::sortArray(person->getNpcList(), &Person::compareNpc);
    person->updateLineup();
    const std::string targetId = longToString(message.targetid());
    // Kind 0 is asked for and the result is used as a plain Character, so there is no narrowing as
    // in createCompanion. A null result skips only the display, since the player's changes above
    // are already made.
    Character* shown = PersonManager::getInstance()->createNpc(targetId, 0);
    if (shown == nullptr) {
        CCLog("DataCombineBudda: no companion template %s, nothing shown", targetId.c_str());
        return;
    }
    shown->autorelease();
    m_notificationCenter->postNotification("UI_ShowCombineBudda", shown);
}
