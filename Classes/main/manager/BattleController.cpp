#include "Classes/main/manager/BattleController.h"

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

const char* const kBattleResult = "BattleResult";
// The commands a battle answers: the attacks of every mode, a stage sweep and the temple's
// battle task.
const std::initializer_list<const char*> kBattleRequests = {"AttackLevel",
                                                            "AttackArena",
                                                            "AttackLiudao",
                                                            "AttackLundao",
                                                            "FightGhostLord",
                                                            "SweepLevel",
                                                            "CompleteBattleTempleTask"};

const char* const kTopicBattle = "battle";
const char* const kTopicArena = "arena";
const char* const kTopicLiudao = "liudao";
const char* const kTopicGhostLord = "ghostlord";

using BattleSelf = BattleController;

// Rows in the order the observers are registered.
const BattleSelf::ObserverRow kBattleRows[] = {
    {kBattleResult, &BattleSelf::getBattleResultData, "Q7.Protocol.BattleResult", kTopicBattle, true, false},
    {"ArenaDataGet", &BattleSelf::getArenaDataGetData, "Q7.Protocol.MyArenaData", kTopicArena, true, true},
    {"ArenaDataPointsGet", &BattleSelf::getArenaDataPointsGetData, "Q7.Protocol.ConvertPoints", kTopicArena,
     true, true},
    {"ArenaDataAwardGet", &BattleSelf::getArenaDataAwardGetData,
     "Q7.Protocol.RetrieveFirstAchievedArenaAward", kTopicArena, true, false},
    {"GetLiudaoStatus", &BattleSelf::getLiudaoStatusData, "Q7.Protocol.LiudaoStatus", kTopicLiudao, true,
     false},
    {"GetLiudaoSummary", &BattleSelf::getLiudaoSummaryData, "Q7.Protocol.LiudaoSummary", kTopicLiudao, true,
     false},
    {"GetAttackLiudao", &BattleSelf::getAttackLiudaoData, "Q7.Protocol.AttackLiudao", kTopicLiudao, true,
     false},
    {"Buy_LiudaoReviveTime", &BattleSelf::getBuyLiudaoReviveTimeData, "Q7.Protocol.BuyLiudaoReviveTime",
     kTopicLiudao, true, false},
    {"GetLiudaoRankList", &BattleSelf::getLiudaoRankListData, "Q7.Protocol.LiudaoRankList", kTopicLiudao,
     true, true},
    {"DataAttackArena", &BattleSelf::getAttackArenaData, "Q7.Protocol.AttackArena", kTopicArena, true, true},
    {"GetGhostLordList", &BattleSelf::getGhostLordListData, "Q7.Protocol.GetGhostLordList", kTopicGhostLord,
     true, true},
    {"FightGhostLord", &BattleSelf::getFightGhostLordData, "Q7.Protocol.FightGhostLord", kTopicGhostLord,
     true, false},
    {"SummonGhostLord", &BattleSelf::getSummonGhostLordData, "Q7.Protocol.SummonGhostLord", kTopicGhostLord,
     true, false},
    {"DataTakeTopArenaAward", &BattleSelf::getTakeTopArenaAwardData, "Q7.Protocol.TakeArenaTopAward",
     kTopicArena, true, false},
};

}  // namespace

BattleController* BattleController::create() {
    return createController<BattleController>();
}

BattleController::~BattleController() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

const BattleController::ObserverRow* BattleController::observerTable(size_t* count) {
    return observerRows(kBattleRows, count);
}

bool BattleController::init() {
    if (!Controller::init()) return false;
    registerObserverRows(m_notificationCenter, this, kBattleRows);
    return true;
}

void BattleController::msgBoxCallBackOK(engine::CCObject*) {
    CCLog("BattleController::msgBoxCallBackOK");
}

void BattleController::msgBoxCallBackCancel(engine::CCObject*) {
    CCLog("BattleController::msgBoxCallBackCancel");
}

void BattleController::msgBoxCallBackClose(engine::CCObject*) {
    CCLog("BattleController::msgBoxCallBackClose");
}

void BattleController::getBattleResultData(engine::CCObject* object) {
    Q7::Protocol::BattleResult message;
    // A body that does not parse opens no battle, so it must not leave the run marked as in
    // battle either: nothing would ever clear the mark.
    if (!parseMsgBody(object, kBattleResult, &message)) return;
    DT_BattleResult* result = DT_BattleResult::fromProto(message);
    // Only a battle the player started is shown (the tutorial answers its own): a server's
    // battle sent unasked, or a second time, would open the battle screen over any screen.
    GameInfo* info = GameInfo::getInstance();
    if (!info->isGuideMode() && !PendingRequests::take(kBattleRequests)) {
        CCLog("BattleResult: no attack or sweep waits for it; the battle is not shown");
        return;
    }
    // Set before anything is posted: the award pop-up's observers already see it.
    info->setInBattle(true);
    // The extra awards are only shown here; the battle's own counts travel in the record for
    // the battle and settlement screens.
    GameHelper::takeAwards(message.otheraward(), nullptr, 0);
    m_notificationCenter->postNotification("UI_Battle_Start", result);
}
