/*
 * Flattens the state held by the game's managers and the player into an ordered list of key and
 * text pairs, so that two moments of the model can be compared key by key. ModelDigest::take calls
 * the section functions in a fixed order; they add single values under dotted keys and pass lists
 * to addList, which has an entry function lay out each record on one line. Many field names come
 * from the records' own field-list macros, expanded with DIGEST_FIELD. The remaining methods look
 * up, print and compare the collected pairs.
 */
#include "tools/controller-replay/ModelDigest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "Classes/Singleton.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/model/ZhumoData.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

namespace controllerprobe {

namespace {

// Server text may hold blanks and line breaks; a digest line stays one line.
std::string show(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            // The backslash is doubled so that text holding a backslash followed by an n does not
            // look the same as a real line break.
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}
// A string literal or char pointer would pick this overload, because pointer to bool is a standard
// conversion and beats the one to std::string. Text therefore has to arrive as a std::string.
std::string show(bool value) { return value ? "true" : "false"; }
std::string show(int value) { return std::to_string(value); }
// Together with the bool and int overloads this makes an unsigned or floating-point argument
// ambiguous, which does not compile. Such a value needs a cast or an overload of its own.
std::string show(int64_t value) { return std::to_string(value); }
// Empty elements keep their place, so the position of a value can still be read: "a", "" and "c"
// give "a,,c".
template <size_t N>
std::string show(const std::array<std::string, N>& values) {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? "," : "") + show(values[i]);
    return out;
}
std::string show(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + show(values[i]);
    return out;
}
template <size_t N>
std::string show(const std::array<int, N>& values) {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? "," : "") + show(values[i]);
    return out;
}
// One digit for each flag without commas: true, false, true gives "101", and the position in the
// text is the index in the array.
template <size_t N>
std::string show(const std::array<bool, N>& values) {
    std::string out;
    for (bool value : values) out += value ? '1' : '0';
    return out;
}

// " name=value" of one field of `r`, for the field lists of the records.
#define DIGEST_FIELD(type, name, init) out += " " #name "=" + show(r->name);

// DIGEST_FIELD appends to a local named out and reads through r, so a function that expands a
// field list has to keep both names. Each field it writes starts with a blank, which is why the
// lists can follow the hand-written part directly. A field of a new type in a list needs a
// matching show overload.
std::string npcEntry(const NPC* r) {
    std::string out = "id=" + show(r->id) + " typeID=" + show(r->typeID) + " name=" + show(r->name) +
                      " quality=" + show(r->quality) + " battlepower=" + show(r->battlepower) +
                      " potential=" + show(r->potential) + " activatedmifaindex=" + show(r->activatedmifaindex);
    NPC_FIELDS(DIGEST_FIELD)
    HUASHENABLE_FIELDS(DIGEST_FIELD)
    return out;
}

// No field list is expanded here, so a field added to Equipe reaches the digest only when it is
// also added to this line.
std::string equipEntry(const Equipe* r) {
    std::string out = "id=" + show(r->id) + " typeID=" + show(r->typeID) + " equiptorid=" + show(r->equiptorid) +
                      " level=" + show(r->level) + " quality=" + show(r->quality) + " type=" + show(r->type) +
                      " battlepower=" + show(r->battlepower) + " mainAttrType=" + show(r->mainAttrType) +
                      " mainAttrValue=" + show(r->mainAttrValue) + " satisfied=" + show(r->satisfied);
    return out;
}

// The first field from the list brings a leading blank, which substr(1) cuts off. The list has to
// yield at least one field, as substr(1) of an empty string throws std::out_of_range.
std::string magicEntry(const MagicWeapon* r) {
    std::string out;
    MAGICWEAPON_FIELDS(DIGEST_FIELD)
    return out.substr(1) + " typeID=" + show(r->typeID) + " equiptorid=" + show(r->equiptorid) +
           " quality=" + show(r->quality) + " satisfied=" + show(r->satisfied);
}

std::string itemEntry(const sClient::Item* r) {
    return "id=" + show(r->id) + " typeID=" + show(r->typeID) + " count=" + show(r->count) +
           " quality=" + show(r->quality);
}

// The layout matches itemEntry, but addList takes a pointer to a function of the exact record
// type, so SoulNPC needs a function of its own.
std::string spiritEntry(const SoulNPC* r) {
    return "id=" + show(r->id) + " typeID=" + show(r->typeID) + " count=" + show(r->count) +
           " quality=" + show(r->quality);
}

std::string horseEntry(const HorseOne* r) {
    std::string out;
    HORSEONE_FIELDS(DIGEST_FIELD)
    return out.substr(1) + " typeID=" + show(r->typeID) + " equiptorid=" + show(r->equiptorid) +
           " quality=" + show(r->quality) + " geniusids=" + show(r->geniusids);
}

// The check for an empty result lets the field list yield nothing, where substr(1) alone would
// throw.
std::string mailEntry(const MailInfo* r) {
    std::string out;
    MAILINFO_FIELDS(DIGEST_FIELD)
    return out.empty() ? out : out.substr(1);
}

std::string noviceEntry(const NoviceWelfareData* r) {
    std::string out;
    NOVICEWELFAREDATA_FIELDS(DIGEST_FIELD)
    return out.substr(1);
}

// The records of the battle, item, activity and temple controllers: every field of their
// field lists, in list order.
#define DIGEST_RECORD(Name, Class, ...)        \
    std::string Name(const Class* r) {         \
        std::string out;                       \
        __VA_ARGS__                            \
        return out.empty() ? out : out.substr(1); \
    }
// The arguments after the class are the statements of the function body, so extra fields can stand
// before or after a field list, as in saleEntry and tierEntry. Such a statement must write its own
// leading blank: the final substr(1) removes one character whoever wrote it, turning " typeID=7
// count=2" into "typeID=7 count=2". Where two lists are given, the fields of the first come first
// in the line.
DIGEST_RECORD(arenaEntry, ArenaData, ARENA_FIELDS(DIGEST_FIELD) ARENADATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(liudaoEntry, LiudaoArena, ARENA_FIELDS(DIGEST_FIELD) LIUDAOARENA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(friendArenaEntry, FriendArena, ARENA_FIELDS(DIGEST_FIELD) FRIENDARENA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(zhumoEntry, ZhumoUnit, ZHUMOUNIT_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(saleEntry, sClient::SaleItemData,
              out += " typeID=" + show(r->typeID) + " count=" + show(r->count); SALEITEMDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(templeEntry, TempleOneInfoData, TEMPLEONEINFODATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(reportEntry, AttackReportData, ATTACKREPORTDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(ghostEntry, TempleGhostInMy, TEMPLEGHOSTINMY_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(sentGhostEntry, TempleGoastResult, TEMPLEGOASTRESULT_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(sectShopEntry, SectaeianitemData, SECTAEIANITEMDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(sectRankAwardEntry, sectrankawardData, SECTRANKAWARDDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(collectionEntry, CollectHeroAward, COLLECTHEROAWARD_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(tierEntry, TopUpAwardData, COLLECTHEROAWARD_FIELDS(DIGEST_FIELD) out += " awardArr=" + show(r->awardArr);)
DIGEST_RECORD(onceTierEntry, TopUpOnceAwardData, TOPUPONCEAWARDDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(vipShopEntry, VIPShopItemData, VIPSHOPITEMDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(gemEntry, BaoyuData, BAOYUDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(treasureEntry, XianbaoData, XIANBAODATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(rankingEntry, ConsumptionData, CONSUMPTIONDATA_FIELDS(DIGEST_FIELD))
DIGEST_RECORD(rankAwardEntry, xiaohaoawardData, XIAOHAOAWARDDATA_FIELDS(DIGEST_FIELD))
#undef DIGEST_RECORD
std::string friendEntry(const FriendArena* r) {
    // Expands the same two lists in the same order as friendArenaEntry, so the player's friends
    // and the temple's friends read alike. A field added by hand to one has to go into the other
    // to keep that so.
    std::string out;
    ARENA_FIELDS(DIGEST_FIELD)
    FRIENDARENA_FIELDS(DIGEST_FIELD)
    return out.substr(1);
}

std::string speakEntry(const Speaks* r) {
    std::string out;
    SPEAKS_FIELDS(DIGEST_FIELD)
    return out.substr(1);
}

std::string announceEntry(const Announce* r) {
    std::string lines;
    // The lines of the text share one value with a bar between them: "a" and "b" give "a|b". Each
    // passes through show first, so a line break inside one stays escaped.
    for (size_t i = 0; i < r->content.size(); ++i) lines += (i ? "|" : "") + show(r->content[i]);
    return "subject=" + show(r->subject) + " content=" + lines + " gotopanel=" + show(r->gotopanel) +
           " seq=" + show(r->seq);
}

// Called directly and not through addList, so the caller has to rule out null first, as addPerson
// does.
std::string yuekaEntry(const YuekaData* r) {
    std::string out;
    YUEKADATA_FIELDS(DIGEST_FIELD)
    return out.substr(1);
}

std::string rechargeEntry(const RechargeData* r) {
    std::string out;
    RECHARGEDATA_FIELDS(DIGEST_FIELD)
    return out.substr(1);
}

// The record is a plain string, so its value stands alone, without a field name in front.
std::string giftEntry(const engine::CCString* r) { return r->getCString(); }

#undef DIGEST_FIELD

// Shared by seatEntry and addEventState, so a player's card has the same fields in the same order
// wherever it ends a line. The pointer must not be null.
std::string cardEntry(const OtherPlayerData* r) {
    return "actortypeid=" + show(r->getActortypeid()) + " name=" + show(r->getName()) +
           " battlepower=" + show(r->getBattlepower()) + " level=" + show(r->getLevel()) +
           " actorid=" + show(r->getActorid());
}

// The card is written whatever hasPlayer says, so the line has the same fields for a taken and a
// free seat.
std::string seatEntry(const LundaoPositionStatusData* r) {
    return "position=" + show(r->getPosition()) + " occupiedminutes=" + show(r->getOccupiedminutes()) +
           " debuffvalue=" + show(r->getDebuffvalue()) + " ganwu=" + show(r->getGanwu()) +
           " hasPlayer=" + show(r->getHasPlayer()) + " " + cardEntry(r->getOther());
}

// Keys carry the position, as in "item[0]" and "item[1]", not the id of the record. Taking the
// first of three different records away therefore changes the values of [0] and [1] and drops [2],
// and all three count as changed.
template <class T>
void addList(ModelDigest* digest, const char* key, engine::CCArray* list, std::string (*entry)(const T*)) {
    // A null list adds no keys, just like an empty one, so the digest does not tell the two apart.
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        const T* record = dynamic_cast<const T*>(list->objectAtIndex(i));
        // An object of another type is written as "?" and not skipped, so the records after it
        // keep their index.
        digest->add(std::string(key) + "[" + std::to_string(i) + "]", record != nullptr ? entry(record) : "?");
    }
}

// Only ids are written, in list order: swapping two members changes the value, while a change to
// another field of a member does not. A null list gives an empty text.
std::string ids(engine::CCArray* list) {
    std::string out;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        const NPC* npc = dynamic_cast<const NPC*>(list->objectAtIndex(i));
        out += (i ? "," : "") + (npc != nullptr ? npc->id : std::string("?"));
    }
    return out;
}

// Properties from PERSON_PROPERTIES are read through their getters, while the public fields are
// named one by one with DIGEST_VALUE; a new public field has to be added there by hand. Both
// groups share the "person." prefix, so a name should stand in only one of them. The pointer must
// not be null, which take checks.
void addPerson(ModelDigest* d, Person* p) {
#define DIGEST_PROPERTY(type, name, Suffix, start, after) d->add("person." #name, show(p->get##Suffix()));
    PERSON_PROPERTIES(DIGEST_PROPERTY)
#undef DIGEST_PROPERTY
#define DIGEST_VALUE(name) d->add("person." #name, show(p->name));
    DIGEST_VALUE(id) DIGEST_VALUE(name) DIGEST_VALUE(level) DIGEST_VALUE(exp) DIGEST_VALUE(dollar)
    DIGEST_VALUE(coin) DIGEST_VALUE(vip) DIGEST_VALUE(stamina) DIGEST_VALUE(qi) DIGEST_VALUE(qishi)
    DIGEST_VALUE(nextlevelexp) DIGEST_VALUE(merit) DIGEST_VALUE(vipexp) DIGEST_VALUE(battlepower)
    DIGEST_VALUE(battlePowerBefore) DIGEST_VALUE(battlePowerAfter) DIGEST_VALUE(levelawardretrieved)
    DIGEST_VALUE(buystaminatime) DIGEST_VALUE(buyqitime) DIGEST_VALUE(hastoppedup)
    DIGEST_VALUE(hastakenfirsttopupaward) DIGEST_VALUE(secondtoppedup) DIGEST_VALUE(hastakensecondtopupaward)
    DIGEST_VALUE(towerlevel) DIGEST_VALUE(jinshenlevel) DIGEST_VALUE(templelevel) DIGEST_VALUE(believernumber)
    DIGEST_VALUE(godstamina) DIGEST_VALUE(buygodstaminatime) DIGEST_VALUE(collectionRemainingSeconds)
    DIGEST_VALUE(topUpAwardRemainingSeconds) DIGEST_VALUE(consumptionAwardRemainingSeconds)
    DIGEST_VALUE(toppedup) DIGEST_VALUE(consumptionAwardDollar) DIGEST_VALUE(onceTopUpRemainingSeconds)
    DIGEST_VALUE(gemSaleRemainingSeconds) DIGEST_VALUE(treasureRemainingSeconds)
    DIGEST_VALUE(topConsumptionRemainingSeconds) DIGEST_VALUE(activityopening) DIGEST_VALUE(todaytaken)
    DIGEST_VALUE(maincharacterskillenabled) DIGEST_VALUE(monthvipactivated) DIGEST_VALUE(invitationcodeentered)
    DIGEST_VALUE(currentTaskId) DIGEST_VALUE(currentTaskStatus) DIGEST_VALUE(nextrefreshdate)
#undef DIGEST_VALUE

    addList<NPC>(d, "npc", p->npcList, npcEntry);
    addList<Equipe>(d, "equip", p->equipList, equipEntry);
    addList<MagicWeapon>(d, "magic", p->magicList, magicEntry);
    addList<sClient::Item>(d, "item", p->itemList, itemEntry);
    addList<SoulNPC>(d, "spirit", p->spiritList, spiritEntry);
    addList<HorseOne>(d, "horse", p->horseList, horseEntry);
    addList<MailInfo>(d, "mail", p->mailList, mailEntry);
    addList<FriendArena>(d, "friend", p->friendList, friendEntry);
    addList<Speaks>(d, "speak", p->speakList, speakEntry);
    addList<Announce>(d, "announce", p->announcementList, announceEntry);
    addList<engine::CCString>(d, "vipgift", p->boughtVipGiftList, giftEntry);
    // Without the record there is no "yueka" key at all, so its arrival shows up in changedKeys as
    // an added key.
    if (p->yuekaData != nullptr) d->add("yueka", yuekaEntry(p->yuekaData));
    // These two keys are added even when the lists are empty or null, with an empty text as value.
    d->add("lineup", ids(p->lineupList));
    d->add("bench", ids(p->benchList));
}

// The key is joined to "gameinfo." by literal concatenation, so it has to be a string literal. It
// is spelled out because the values come from getters and fields whose names do not all match the
// key. Flags and numbers go through the same macro; the type of the expression picks the show
// overload.
void addGameInfo(ModelDigest* d, const GameInfo* g) {
#define DIGEST_FLAG(key, expression) d->add("gameinfo." key, show(expression));
    DIGEST_FLAG("shopPage", g->getShopPage())
    DIGEST_FLAG("xianyouPage", g->getXianyouPage())
    DIGEST_FLAG("equipPage", g->getEquipPage())
    DIGEST_FLAG("adventruePage", g->getAdventruePage())
    DIGEST_FLAG("lilianPage", g->getLilianPage())
    DIGEST_FLAG("bagPage", g->getBagPage())
    DIGEST_FLAG("bagRowShift", g->getBagRowShift())
    DIGEST_FLAG("renwuSubPage", g->getRenwuSubPage())
    DIGEST_FLAG("magicLevelUpId", g->getMagicLevelUpId())
    DIGEST_FLAG("selectedNpcId", g->getSelectedNpcId())
    DIGEST_FLAG("talentHorseId", g->getTalentHorseId())
    DIGEST_FLAG("levelUpAward0", g->isLevelUpAward0())
    DIGEST_FLAG("levelUpAward1", g->isLevelUpAward1())
    DIGEST_FLAG("levelUpAward2", g->isLevelUpAward2())
    DIGEST_FLAG("levelUpAwardKind", g->getLevelUpAwardKind())
    DIGEST_FLAG("forcePanelSwitch", g->isForcePanelSwitch())
    DIGEST_FLAG("creatingCharacter", g->isCreatingCharacter())
    DIGEST_FLAG("inBattle", g->isInBattle())
    DIGEST_FLAG("templeActionPlaying", g->isTempleActionPlaying())
    DIGEST_FLAG("needShowGuide", g->isNeedShowGuide())
    DIGEST_FLAG("showBattlePowerChange", g->isShowBattlePowerChange())
    DIGEST_FLAG("redDotDirty", g->isRedDotDirty())
    DIGEST_FLAG("guideMode", g->isGuideMode())
    DIGEST_FLAG("newFunGuide", g->isNewFunGuide())
    DIGEST_FLAG("rechargeOpen", g->isRechargeOpen())
    DIGEST_FLAG("newFunctionId", g->newFunctionId)
    DIGEST_FLAG("mainButtonsHidden", g->mainButtonsHidden)
    DIGEST_FLAG("activityopening0", g->activityopening0)
    DIGEST_FLAG("activityopening6", g->activityopening6)
    DIGEST_FLAG("canfenbao", g->canfenbao)
    DIGEST_FLAG("totaldays", g->totaldays)
    DIGEST_FLAG("accdays", g->accdays)
    DIGEST_FLAG("exp", g->exp)
#undef DIGEST_FLAG
}

// Keys of a table in ascending numeric order (text order among equal numbers).
std::vector<std::pair<std::string, engine::CCObject*>> sortedRows(engine::CCDictionary* table) {
    // The rows hold bare pointers without a retain, so they are good only while the table keeps
    // its objects. A null table gives no rows, which lets callers loop without a check.
    std::vector<std::pair<std::string, engine::CCObject*>> rows;
    if (table == nullptr) return rows;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
        if (element->getStrKey() != nullptr) rows.emplace_back(element->getStrKey(), element->getObject());
    }
    // Keys "10", "9" and "2" come out as 2, 9, 10, where text order would put 10 first. atoll
    // answers 0 for text that is not a number, so such keys tie with "0" and are ordered as text;
    // "07" stands before "7" for the same reason. The result does not depend on the order in which
    // the table is walked.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const long long x = std::atoll(a.first.c_str());
        const long long y = std::atoll(b.first.c_str());
        return x != y ? x < y : a.first < b.first;
    });
    return rows;
}

void addTasks(ModelDigest* d, TaskManager* t) {
    d->add("task.sweepCoolDown", show(t->getSweepCoolDown()));
    d->add("task.sweepSetTime", show(t->getSweepSetTime()));
    d->add("task.needRefresh", show(t->isNeedRefresh()));
    d->add("task.boughtResetTimes", show(t->getBoughtResetTimes()));
    for (const auto& [key, object] : sortedRows(t->getTaskDic())) {
        const TaskLevel* level = dynamic_cast<const TaskLevel*>(object);
        // A stage with neither value gets no key, so the first result on it appears as an added
        // key and not as a changed value.
        if (level == nullptr || (level->star.empty() && level->attackCountToday.empty())) continue;
        d->add("task.stage." + key, "star=" + show(level->star) + " attackCountToday=" + show(level->attackCountToday));
    }
    for (const auto& [key, object] : sortedRows(t->getSceneDic())) {
        const TaskScene* scene = dynamic_cast<const TaskScene*>(object);
        // The key exists only while the flag is set. For any other scene has answers false and
        // value an empty text, and clearing the flag shows as a key that has gone.
        if (scene != nullptr && scene->peacheaten) d->add("task.scene." + key + ".peacheaten", "true");
    }
}

// The arena standing and list, the level run and its current levels.
void addArenaAndLiudao(ModelDigest* d) {
    ArenaManager* arena = ArenaManager::getInstance();
// The macro names the local pointer, so it is defined again below for the other manager; the
// #undef between the two keeps each field list tied to its own object and prefix.
#define DIGEST_VALUE(name) d->add("arena." #name, show(arena->name));
    DIGEST_VALUE(myrank) DIGEST_VALUE(buytimes) DIGEST_VALUE(lefttimes) DIGEST_VALUE(arenapoints)
    DIGEST_VALUE(arenaawardactivated) DIGEST_VALUE(arenaawardtookstatus) DIGEST_VALUE(yesterdayarenarank)
    DIGEST_VALUE(exp) DIGEST_VALUE(nextlevelexp)
#undef DIGEST_VALUE
    addList<ArenaData>(d, "arena", arena->getArenaList(), arenaEntry);

    // The current data is cast to an array before it is listed. If it is null or another type, the
    // cast gives null and no "liudao.current" key is added.
    LiudaoManager* run = LiudaoManager::getInstance();
#define DIGEST_VALUE(name) d->add("liudao." #name, show(run->name));
    DIGEST_VALUE(levelid) DIGEST_VALUE(allstars) DIGEST_VALUE(remainingstars) DIGEST_VALUE(buffattack)
    DIGEST_VALUE(buffdefense) DIGEST_VALUE(buffhp) DIGEST_VALUE(buffmagic) DIGEST_VALUE(revivetime)
    DIGEST_VALUE(yesterdaystars) DIGEST_VALUE(yesterdayrank) DIGEST_VALUE(inheritedbuff)
    DIGEST_VALUE(yesterdaysceneid) DIGEST_VALUE(yesterdaylevelid) DIGEST_VALUE(three) DIGEST_VALUE(fifteen)
    DIGEST_VALUE(thirty) DIGEST_VALUE(historystars) DIGEST_VALUE(firstwinawardtaken) DIGEST_VALUE(levelIndex)
    DIGEST_VALUE(levelsLeftInFive) DIGEST_VALUE(levelsLeftInThree) DIGEST_VALUE(merit) DIGEST_VALUE(stars)
    DIGEST_VALUE(isfirstwin) DIGEST_VALUE(starsforaward) DIGEST_VALUE(coin) DIGEST_VALUE(gainedMerit)
    DIGEST_VALUE(choosebuff)
#undef DIGEST_VALUE
    addList<LiudaoArena>(d, "liudao.current", dynamic_cast<engine::CCArray*>(run->getCurrentData()), liudaoEntry);
}

// The ghost lords of the player (only once the player has them).
void addZhumo(ModelDigest* d, const Person* p) {
    // No "zhumo" key exists until the data does, so a missing record differs from one whose values
    // are all zero.
    if (p->zhumoData == nullptr) return;
    d->add("zhumo.summonRemaining", show(p->zhumoData->summonRemaining));
    d->add("zhumo.coolDown", show(p->zhumoData->coolDown));
    addList<ZhumoUnit>(d, "zhumo", p->zhumoData->getUnits(), zhumoEntry);
}

// The player's event lists and sect lists.
void addPersonEvents(ModelDigest* d, const Person* p) {
    addList<CollectHeroAward>(d, "event.collection", p->collectionStatusList, collectionEntry);
    // This list and the consumption list below share a record type and an entry function; only the
    // key prefix tells their lines apart.
    addList<TopUpAwardData>(d, "event.topup", p->topUpAwardList, tierEntry);
    addList<TopUpAwardData>(d, "event.consumption", p->consumptionAwardList, tierEntry);
    addList<TopUpOnceAwardData>(d, "event.oncetopup", p->onceTopUpAwardList, onceTierEntry);
    addList<BaoyuData>(d, "event.gem", p->gemItemList, gemEntry);
    addList<XianbaoData>(d, "event.treasure", p->treasureAwardList, treasureEntry);
    addList<ConsumptionData>(d, "event.ranking", p->topConsumptionList, rankingEntry);
    addList<xiaohaoawardData>(d, "event.rankaward", p->topConsumptionAwardList, rankAwardEntry);
    // Keys with the "sect." prefix come from here and from addTempleAndSect, so a new list has to
    // avoid the names used in both. These are lists kept on the player, which is why they are
    // absent when there is no player.
    addList<SectaeianitemData>(d, "sect.shop", p->sectShopItemList, sectShopEntry);
    addList<TempleOneInfoData>(d, "sect.ranktemple", p->sectRankTempleList, templeEntry);
    addList<sectrankawardData>(d, "sect.creditaward", p->sectCreditAwardList, sectRankAwardEntry);
}

// The temple's ghosts and friends, the sect's figures and lists, and the map rows' temple counts.
void addTempleAndSect(ModelDigest* d) {
    TempleManager* temple = TempleManager::getInstance();
    // The player has a currentTaskId too; the prefix keeps this one a separate key.
    d->add("temple.currentTaskId", show(temple->currentTaskId));
    d->add("temple.ghostsInMyTempleCount", show(temple->ghostsInMyTempleCount));
    d->add("temple.sentGhostCount", show(temple->sentGhostCount));
    addList<FriendArena>(d, "temple.friend", temple->getFriendArenaList(), friendArenaEntry);
    addList<TempleGhostInMy>(d, "temple.ghost", temple->getGhostsInMyTemple(), ghostEntry);
    addList<TempleGoastResult>(d, "temple.sent", temple->getSentGhosts(), sentGhostEntry);

    SectarianManager* sect = Singleton<SectarianManager>::getInstance();
    d->add("sect.sectValue", show(sect->sectValue));
    d->add("sect.strikebackTarget", show(sect->strikebackTarget));
    // The job and map lists go through templeEntry, as does the player's "sect.ranktemple" list,
    // so a field added to that record's list changes all three.
    addList<TempleOneInfoData>(d, "sect.job", sect->sectJobs, templeEntry);
    addList<TempleOneInfoData>(d, "sect.maptemple", sect->mapTemples, templeEntry);
    addList<AttackReportData>(d, "sect.report", sect->attackReports, reportEntry);
    // All map rows go into one value, as in "1:3,2:0" for rows 1 and 2 with counts 3 and 0. A
    // change in a single row thus reports this one key, and the text has to be compared to find
    // the row.
    std::string counts;
    for (const auto& [key, object] : sortedRows(sect->sectMaps)) {
        const auto* row = dynamic_cast<const SectarianMapData*>(object);
        counts += (counts.empty() ? "" : ",") + key + ":" + (row != nullptr ? row->templeCount : "?");
    }
    // Added even when there are no rows, with an empty text.
    d->add("sect.map.templeCount", counts);
}

// The activity holders outside the player, the level rewards' taken marks and the sale list.
void addActivityAndSale(ModelDigest* d) {
    ActivityManager* activity = ActivityManager::getInstance();
    d->add("activity.fateId", show(activity->getFateId()));
    d->add("activity.feeFateUsed", show(activity->isFeeFateUsed()));
    d->add("activity.treasureBowlLevel", show(activity->getTreasureBowlLevel()));
    d->add("activity.treasureBowlCoin", show(activity->getTreasureBowlCoin()));
    d->add("activity.treasureBowlRemainingSeconds", show(activity->getTreasureBowlRemainingSeconds()));
    d->add("activity.treasureBowlMaxLevel", show(activity->getTreasureBowlMaxLevel()));
    d->add("activity.treasureBowlAwardDollar", show(activity->getTreasureBowlAwardDollar()));
    addList<VIPShopItemData>(d, "activity.vipshop", activity->getVIPShopItemList(), vipShopEntry);
    // One digit for each row in list order: with only the third of four rows taken the text is
    // "0010". An object of another type counts as 0, so the digits stay in step with the list.
    std::string taken;
    engine::CCArray* levels = PersonManager::getInstance()->getRewardLevelList();
    for (unsigned i = 0; levels != nullptr && i < levels->count(); ++i) {
        const auto* row = dynamic_cast<const VipAwardV*>(levels->objectAtIndex(i));
        taken += row != nullptr && row->taken ? '1' : '0';
    }
    d->add("activity.levelawardtaken", taken);

    ItemManager* items = ItemManager::getInstance();
    d->add("sale.refreshTime", show(items->getSaleRefreshTime()));
    // The list keys "sale[0]" and on sit beside "sale.refreshTime", so a new refresh time changes
    // its own key even when the goods stay the same.
    addList<sClient::SaleItemData>(d, "sale", items->getSaleItems(), saleEntry);
}

// The event state outside the player: the debate status with its seats, alchemy, the
// recharge goods and the collection rows the server has reported on.
void addEventState(ModelDigest* d) {
    // The status, the fight status and the cards in them are read without a null check, so the
    // manager has to hold them before a digest is taken.
    const LundaoStatusData* lundao = Singleton<LundaoManager>::getInstance()->getStatusData();
    d->add("lundao.canfight", show(lundao->getCanfight()));
    d->add("lundao.endtime", show(lundao->getEndtime()));
    d->add("lundao.canadmire", show(lundao->getCanadmire()));
    d->add("lundao.admire", cardEntry(lundao->getOtherPlayer()));
    const LundaoFightStatusData* fight = lundao->getFightStatus();
    // The figures of the fight and the card share one value, so a change to any of them reports
    // "lundao.fight"; the seats below get a key each.
    d->add("lundao.fight", "ganwutoday=" + show(fight->getGanwutoday()) + " jinxianlingcount=" +
                               show(fight->getJinxianlingcount()) + " topplayerganwu=" +
                               show(fight->getTopplayerganwu()) + " hasTopplayer=" + show(fight->getHasTopplayer()) +
                               " " + cardEntry(fight->getOtherPlayer()));
    addList<LundaoPositionStatusData>(d, "lundao.seat", fight->getPositions(), seatEntry);
    AlchemyManager* alchemy = Singleton<AlchemyManager>::getInstance();
    d->add("alchemy", "level=" + show(alchemy->getAlchemyLevel()) + " exp=" + show(alchemy->getAlchemyExp()));
    addList<RechargeData>(d, "recharge", PersonManager::getInstance()->getRechargeList(), rechargeEntry);
    engine::CCArray* rows = TaskManager::getInstance()->getTianyuanList();
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        const TianyuanCollectData* row = dynamic_cast<const TianyuanCollectData*>(rows->objectAtIndex(i));
        // A row is left out only when both flags are false and the count is 0; a count of 1 with
        // both flags false is enough to write it. The ids are not part of the test.
        if (row == nullptr || (!row->hasTakenAward && !row->canTakeAward && row->ownedNpcCount == 0)) continue;
        // The key holds the row's own id, not its position, so a change in the order of the list
        // leaves the keys as they are.
        d->add("tianyuan." + row->id, "hasTakenAward=" + show(row->hasTakenAward) + " canTakeAward=" +
                                          show(row->canTakeAward) + " ownedNpcIds=" + show(row->ownedNpcIds) +
                                          " ownedNpcCount=" + show(row->ownedNpcCount));
    }
}

}  // namespace

// The order of the calls is the order of the entries, and so of the lines in text and of the keys
// in changedKeys. The pairs are strings of their own, so a digest keeps its values when the model
// changes later.
ModelDigest ModelDigest::take() {
    ModelDigest digest;
    PersonManager* people = PersonManager::getInstance();
    Person* person = people->getPerson();
    if (person == nullptr) {
        // Without a player the three sections that read one are skipped, and this key stands in
        // for them; the managers below are still read. When a player appears, "person" is reported
        // as gone and the new keys as added.
        digest.add("person", "none");
    } else {
        addPerson(&digest, person);
        addZhumo(&digest, person);
        addPersonEvents(&digest, person);
    }
    addGameInfo(&digest, GameInfo::getInstance());
    addTasks(&digest, TaskManager::getInstance());
    addEventState(&digest);
    // The cast settles the overload of show, so the flags are written as one decimal number: bits
    // 0 and 2 set give "5".
    digest.add("remind.flags", show(static_cast<int>(Singleton<RemindManager>::getInstance()->getFlags())));
    digest.add("newcomer.days", show(people->getLoginDayCount()));
    addList<NoviceWelfareData>(&digest, "newcomer", people->getNewcomerAwardList(), noviceEntry);
    addArenaAndLiudao(&digest);
    addTempleAndSect(&digest);
    addActivityAndSale(&digest);
    return digest;
}

// Searches from the front, so the first entry wins if a key was added twice. An empty answer may
// mean a missing key or an empty value, such as a "lineup" without members; has tells them apart.
std::string ModelDigest::value(const std::string& key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key) return entry.second;
    }
    return "";
}

bool ModelDigest::has(const std::string& key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key) return true;
    }
    return false;
}

// Gives one line per entry as long as the value came through show, which escapes line breaks.
std::string ModelDigest::text() const {
    std::string out;
    for (const auto& [key, value] : m_entries) out += key + "=" + value + "\n";
    return out;
}

// Lists the keys that changed or are gone in this digest's order, then those only in the later one
// in its order. From a=1, b=2 to a=1, b=3, c=4 the answer is b, c. Keys are meant to be unique:
// the map keeps just the first entry for a repeated key, and a second one here would be compared
// with that.
std::vector<std::string> ModelDigest::changedKeys(const ModelDigest& after) const {
    // The pointers lead into after, which is not changed during the call, so the values need no
    // copy.
    std::map<std::string, const std::string*> later;
    for (const auto& entry : after.m_entries) later.emplace(entry.first, &entry.second);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [key, value] : m_entries) {
        seen.insert(key);
        auto found = later.find(key);
        // The test for a missing key has to come first, as the end iterator must not be read.
        if (found == later.end() || *found->second != value) out.push_back(key);
    }
    for (const auto& entry : after.m_entries) {
        // Keys met in the first loop were already judged there, so only added ones are left to
        // report.
        if (seen.count(entry.first) == 0) out.push_back(entry.first);
    }
    return out;
}

}  // namespace controllerprobe
