// The arena, level-run and ghost-lord handlers of the battle controller.
#include <cinttypes>
#include <string>

#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/ZhumoData.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

namespace {

namespace pb = Q7::Protocol;
using controllers::currentPerson;
using controllers::decimal;

// Each name is passed to parseMsgBody by its handler. The same texts are spelled again in the
// first column of kBattleRows, where the observers are registered, so a change here must be made
// there too.
const char* const kArenaDataGet = "ArenaDataGet";
const char* const kAttackArena = "DataAttackArena";
const char* const kArenaPoints = "ArenaDataPointsGet";
const char* const kArenaAward = "ArenaDataAwardGet";
const char* const kTakeTopArenaAward = "DataTakeTopArenaAward";
const char* const kLiudaoStatus = "GetLiudaoStatus";
const char* const kLiudaoSummary = "GetLiudaoSummary";
const char* const kAttackLiudao = "GetAttackLiudao";
const char* const kBuyLiudaoRevive = "Buy_LiudaoReviveTime";
const char* const kLiudaoRankList = "GetLiudaoRankList";
const char* const kGhostLordList = "GetGhostLordList";
const char* const kFightGhostLord = "FightGhostLord";
const char* const kSummonGhostLord = "SummonGhostLord";

// The arena's consumable: the held item of template "40013".
constexpr int kArenaItemKind = 2;
// The line-up positions whose companions the player's own arena row shows.
constexpr int kArenaLineupPositions = 3;

// Builds one list row from a message entry, for the opponents that can be challenged and for the
// losers alike. Ids and most figures become decimal texts, the form the record keeps. It leaves
// isMe alone, because getMyArenaIndex finds the player by that mark and rebuildArena sets it on
// the player's own row.
ArenaData* opponentRow(const pb::Others& entry) {
    auto* row = new ArenaData();
    // Gives the creating reference to the autorelease pool, so the caller only has to add the row
    // to a list, which then keeps it alive.
    row->autorelease();
    row->name = entry.name();
    row->id = decimal(entry.id());
    row->rank = decimal(entry.rank());
    row->level = decimal(entry.level());
    row->status = decimal(entry.status());
    row->real = entry.real();
    row->battlePower = decimal(entry.battlepower());
    for (int64_t typeId : entry.actortypeids()) row->actorTypeIds.push_back(decimal(typeId));
    row->isLuck = entry.isluck();
    row->rankChange = entry.rankchange();
    return row;
}

}  // namespace

// Replaces the player's arena figures and refills the list from one message. It uses the current
// person without a null check, so a caller must first refuse a message that comes before the
// player exists. It posts nothing; the callers notify once it has returned.
void BattleController::rebuildArena(const pb::MyArenaData& data) {
    ArenaManager* arena = ArenaManager::getInstance();
    arena->myrank = decimal(data.myrank());
    arena->arenapoints = decimal(data.arenapoints());
    arena->arenaawardactivated = data.arenaawardactivated();
    arena->arenaawardtookstatus = data.arenaawardtookstatus();
    arena->yesterdayarenarank = data.yesterdayarenarank();
    arena->lefttimes = decimal(data.lefttimes());
    arena->buytimes = decimal(data.buytimes());

    // Without this the rows of the previous message would stay in front of the new ones.
    arena->clearArenaList();
    // The order of adding fixes the indexes: with five opponents here they take 0 to 4, the
    // player's own row is 5 and the losers start at 6, so getMyArenaIndex answers 5.
    for (const pb::Others& entry : data.canchallenge()) arena->addArenaData(opponentRow(entry));

    Person* person = currentPerson();
    auto* own = new ArenaData();
    own->autorelease();
    own->name = person->name;
    own->level = person->level;
    own->battlePower = person->battlepower;
    // Name, level and battle power come from the local person, but the rank comes from the
    // message, so the row agrees with `myrank` set above.
    own->rank = decimal(data.myrank());
    own->isMe = true;
    own->real = true;
    // Positions count from 1. An empty position adds nothing and leaves no gap: companions at 1
    // and 3 give two ids side by side. The player's own character follows them, so the row holds
    // at most four ids.
    for (int position = 1; position <= kArenaLineupPositions; ++position) {
        if (NPC* npc = person->getLineupNpcAtPosition(position)) own->actorTypeIds.push_back(npc->typeID);
    }
    if (NPC* self = person->getPlayerNpc()) own->actorTypeIds.push_back(self->typeID);
    own->isLuck = data.isluck();
    own->rankChange = data.rankchange();
    arena->addArenaData(own);

    for (const pb::Others& entry : data.losers()) arena->addArenaData(opponentRow(entry));
}

void BattleController::getArenaDataGetData(engine::CCObject* object) {
    pb::MyArenaData message;
    if (!parseMsgBody(object, kArenaDataGet, &message)) return;
    // Has to stand before rebuildArena, which dereferences the person. A refused message leaves
    // the old figures and list as they were.
    CC_REFUSE_IF(currentPerson() == nullptr, "ArenaDataGet: no player yet");
    rebuildArena(message);
    // Posted after the rebuild because observers run inside this call. It carries no object, so
    // the new standing has to be read from ArenaManager.
    m_notificationCenter->postNotification("uiArenaData", nullptr);
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
}

void BattleController::getAttackArenaData(engine::CCObject* object) {
    pb::AttackArena message;
    if (!parseMsgBody(object, kAttackArena, &message)) return;
    CC_REFUSE_IF(currentPerson() == nullptr, "DataAttackArena: no player yet");
    // The battle itself comes as its own "BattleResult"; only the standing is read here.
    rebuildArena(message.arenadata());
    m_notificationCenter->postNotification("uiArenaData", nullptr);
    // The awards sit inside the nested arena data here, not at the top level of the message.
    GameHelper::takeAwards(message.arenadata().awardlist(), nullptr, 0);
}

void BattleController::getArenaDataPointsGetData(engine::CCObject* object) {
    pb::ConvertPoints message;
    if (!parseMsgBody(object, kArenaPoints, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "ArenaDataPointsGet: no player yet");
    // Set whether or not the player holds the arena item; only the item's count depends on finding
    // it.
    ArenaManager::getInstance()->arenapoints = decimal(message.remainingpoints());
    if (sClient::Item* item = person->getConsumeItem(kArenaItemKind)) {
        // A total of zero or less is not written: 5 sets the count to "5", while 0 keeps the text
        // it had.
        if (message.totaldrugs() > 0) item->count = decimal(message.totaldrugs());
    }
    // The odd spelling is part of the name. Observers are matched by the exact text, so it can
    // only change together with them.
    m_notificationCenter->postNotification("UIUpdataArenna_Points", nullptr);
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
}

// Changes ArenaManager figures alone, so unlike the points handler it needs no player. It
// announces no awards either.
void BattleController::getArenaDataAwardGetData(engine::CCObject* object) {
    pb::RetrieveFirstAchievedArenaAward message;
    if (!parseMsgBody(object, kArenaAward, &message)) return;
    ArenaManager* arena = ArenaManager::getInstance();
    arena->arenapoints = decimal(message.newarenapoints());
    arena->arenaawardtookstatus = message.arenaawardtookstatus();
    m_notificationCenter->postNotification("UI_UpdateArenaUI", nullptr);
}

void BattleController::getTakeTopArenaAwardData(engine::CCObject* object) {
    pb::TakeArenaTopAward message;
    if (!parseMsgBody(object, kTakeTopArenaAward, &message)) return;
    // The awards are announced before the refresh, the reverse of the arena list handlers. Nothing
    // in ArenaManager is changed here, so the order does not affect the figures observers read.
    GameHelper::takeAwards(message.awards(), nullptr, 0);
    m_notificationCenter->postNotification("UI_UpdateArenaUI", nullptr);
}

// Shared by the status and summary handlers. It only stores figures and posts nothing, so each
// caller can finish its own fields before it notifies. The buff choice and the merit are optional
// in the message and are copied only when present.
void BattleController::fillLiudaoStatus(const pb::LiudaoStatus& status) {
    LiudaoManager* run = LiudaoManager::getInstance();
    run->levelid = static_cast<int>(status.levelid());
    run->allstars = status.allstars();
    run->remainingstars = status.remainingstars();
    run->buffattack = status.buffattack();
    run->buffdefense = status.buffdefense();
    run->buffhp = status.buffhp();
    run->buffmagic = status.buffmagic();
    run->revivetime = status.revivetime();
    // Without a choice in the message the three values stay from an earlier one, so they do not
    // tell whether a choice is due now. The handler asks the message itself for that.
    if (status.has_choosebuff()) {
        run->three = status.choosebuff().three();
        run->fifteen = status.choosebuff().fifteen();
        run->thirty = status.choosebuff().thirty();
    }
    // The index comes from the level's table row, not from the message: a row whose levelIndex is
    // "12" sets 12. The lookup uses the level id stored above, so that assignment has to come
    // first.
    if (Liudao* level = run->getLevel(run->levelid)) {
        run->setLevelIndex(engine::c_atoi(level->levelIndex.c_str()));
    } else {
        CCLog("liudao: no level row %d, the level index is kept", run->levelid);
    }
    // The figures hold three stages; a longer list is cut, a shorter one leaves the rest.
    for (size_t i = 0; i < run->historystars.size() && static_cast<int>(i) < status.historystars_size(); ++i) {
        // For example, two values sent for three slots write slots 0 and 1 and leave slot 2 as it
        // was; five values sent fill all three and the last two are dropped.
        run->historystars[i] = status.historystars(static_cast<int>(i));
    }
    for (size_t i = 0;
         i < run->firstwinawardtaken.size() && static_cast<int>(i) < status.firstwinawardtaken_size(); ++i) {
        run->firstwinawardtaken[i] = status.firstwinawardtaken(static_cast<int>(i));
    }
    // A status without merit keeps the merit already stored instead of setting it to zero.
    if (status.has_merit()) run->merit = status.merit();
    run->starsforaward = status.starsforaward();
}

// Stores the status, then picks the next screen from the optional parts of the message. Merit
// leads to the settlement, whether or not a buff choice is present. Without merit, a buff choice
// posts "uiLiudaoPlayBuf" and its absence posts "uiLiudaoPlay".
void BattleController::getLiudaoStatusData(engine::CCObject* object) {
    pb::LiudaoStatus message;
    if (!parseMsgBody(object, kLiudaoStatus, &message)) return;
    fillLiudaoStatus(message);
    LiudaoManager* run = LiudaoManager::getInstance();
    if (message.has_merit()) {
        // The settlement opens first and, when it closes, asks for the buff choice or the play
        // screen itself.
        run->gainedMerit = message.merit();
        run->coin = message.coin();
        m_notificationCenter->postNotification("uiUpdataMerit", nullptr);
        // Written as true or false each time a settlement comes, so a choice noted for an earlier
        // one does not linger.
        run->choosebuff = message.has_choosebuff();
    } else {
        m_notificationCenter->postNotification(message.has_choosebuff() ? "uiLiudaoPlayBuf" : "uiLiudaoPlay",
                                               nullptr);
    }
}

void BattleController::getLiudaoSummaryData(engine::CCObject* object) {
    pb::LiudaoSummary message;
    if (!parseMsgBody(object, kLiudaoSummary, &message)) return;
    LiudaoManager* run = LiudaoManager::getInstance();
    run->yesterdaystars = message.yesterdaystars();
    run->yesterdaysceneid = static_cast<int>(message.yesterdaysceneid());
    run->yesterdaylevelid = static_cast<int>(message.yesterdaylevelid());
    run->yesterdayrank = message.yesterdayrank();
    run->inheritedbuff = message.inheritedbuff();
    // A summary may come without a status. The run's current figures then stay as they are, and
    // the start screen is still notified below.
    if (message.has_status()) fillLiudaoStatus(message.status());
    m_notificationCenter->postNotification("uiLiudaoStart", nullptr);
}

// Takes over the outcome of one attack: revivals, stars and the first-win mark. The level id and
// the buffs are not touched here; they change through fillLiudaoStatus.
void BattleController::getAttackLiudaoData(engine::CCObject* object) {
    pb::AttackLiudao message;
    if (!parseMsgBody(object, kAttackLiudao, &message)) return;
    LiudaoManager* run = LiudaoManager::getInstance();
    run->revivetime = message.remainingrevivetime();
    run->allstars = message.currentstars();
    run->remainingstars = message.remainingstars();
    run->isfirstwin = message.isfirstwin();
    run->stars = message.stars();
    m_notificationCenter->postNotification("UI_LIUDAO_REFRESH", nullptr);
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
}

void BattleController::getBuyLiudaoReviveTimeData(engine::CCObject* object) {
    pb::BuyLiudaoReviveTime message;
    if (!parseMsgBody(object, kBuyLiudaoRevive, &message)) return;
    LiudaoManager::getInstance()->revivetime = message.revivetime();
    // The same name the attack handler posts, again without an object, so an observer cannot tell
    // a bought revival from a finished attack and has to reread the figures.
    m_notificationCenter->postNotification("UI_LIUDAO_REFRESH", nullptr);
}

// Fills a new array and hands it over in one step at the end, so a message that is refused or does
// not parse leaves the former rank list in place.
void BattleController::getLiudaoRankListData(engine::CCObject* object) {
    pb::LiudaoRankList message;
    if (!parseMsgBody(object, kLiudaoRankList, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "GetLiudaoRankList: no player yet");
    // Ids are compared whole: a 32-bit copy of the player's id never matches ids of 2^31 up.
    const int64_t me = engine::c_atol(person->id.c_str());
    LiudaoManager* run = LiudaoManager::getInstance();
    engine::CCArray* rows = engine::CCArray::create();
    for (const pb::LiudaoRankData& entry : message.list()) {
        // Comes before everything else in the loop, so an entry with level id 0 gets no row and
        // cannot set the player's rank either.
        if (entry.levelid() == 0) continue;
        auto* row = new LiudaoArena();
        row->autorelease();
        row->levelId = static_cast<int>(entry.levelid());
        row->rank = decimal(entry.rank());
        row->id = decimal(entry.id());
        row->name = entry.name();
        row->level = decimal(entry.level());
        // The summary handler writes this same figure, so whichever message comes later decides
        // it. When the player is not among the entries, the value stays.
        if (entry.id() == me) run->yesterdayrank = entry.rank();
        rows->addObject(row);
        CCLog("选手们达到的关数为%d", row->levelId);
    }
    run->setCurrentData(rows);
    m_notificationCenter->postNotification("uiUpdataLiudaoRank", nullptr);
}

void BattleController::getGhostLordListData(engine::CCObject* object) {
    pb::GetGhostLordList message;
    if (!parseMsgBody(object, kGhostLordList, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "GetGhostLordList: no player yet");
    ZhumoData* data = person->getZhumoData();
    // The units are rebuilt from each message; without clearing, the lords of the last answer
    // would be listed again beside the new ones.
    data->clearUnits();
    // The player's own ghost lords first, then those friends found.
    for (const auto* list : {&message.mylordlist(), &message.friendlordlist()}) {
        // The outer loop walks two pointers, so neither list is copied, and both must have the
        // same type. With two own lords and three of friends, the own two are added first.
        for (const pb::GhostLord& lord : *list) {
            auto* unit = new ZhumoUnit();
            unit->timeRemaining = decimal(lord.timeremaining());
            unit->numberRemaining = decimal(lord.numberremaining());
            unit->finderName = lord.findername();
            unit->totalRemainingHp = decimal(lord.totalremaininghp());
            unit->totalHp = decimal(lord.totalhp());
            unit->level = decimal(lord.level());
            unit->lordTypeId = decimal(lord.lordtypeid());
            unit->lordNumber = decimal(lord.lordnumber());
            unit->lordId = decimal(lord.lordid());
            unit->finderId = decimal(lord.finderid());
            data->addUnit(unit);
            // Gives up the reference from `new` at once instead of using autorelease as the arena
            // rows do. It must follow addUnit, which has to hold its own reference by then, or the
            // unit would be freed here.
            unit->release();
        }
    }
    // These two are set after the units but before the notification, so observers find the list
    // and its counters from the same message.
    data->summonRemaining = decimal(message.todaysummonlordremainingcount());
    data->coolDown = decimal(message.cooldowntime());
    m_notificationCenter->postNotification("UIGetGhostLordList", nullptr);
}

// Announces the awards and nothing more: the units in ZhumoData stay as they are and no refresh is
// posted. The battle arrives separately as "BattleResult", which counts "FightGhostLord" among the
// commands it answers.
void BattleController::getFightGhostLordData(engine::CCObject* object) {
    pb::FightGhostLord message;
    if (!parseMsgBody(object, kFightGhostLord, &message)) return;
    GameHelper::takeAwards(message.awardlist(), nullptr, 0);
}

void BattleController::getSummonGhostLordData(engine::CCObject* object) {
    pb::SummonGhostLord message;
    if (!parseMsgBody(object, kSummonGhostLord, &message)) return;
    // The awards lie one level deeper, in the fight result. If the message has none, protobuf
    // supplies an empty default, so the award list is simply empty.
    GameHelper::takeAwards(message.fightresult().awardlist(), nullptr, 0);
}
