/*
 * Handles the protocol replies about ghosts, the tower and actor ranks, and ties every reply of
 * the temple and sect game to its handler. The rows of kTempleRows pair a notification name with a
 * member function, and init registers them on the shared centre; the sect, map and attack handlers
 * they point to are defined in TempleControllerSect.cpp. A handler that reads its message parses
 * it first, then changes TempleManager or the player, and posts to the screens last, so a body
 * that fails to parse leaves the old state standing. The toast and box helpers at the end of the
 * setup code serve both halves of the controller.
 */
#include "Classes/main/manager/TempleController.h"

#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleControllerShared.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

namespace pb = Q7::Protocol;

// These names are used twice, as the key of a row in kTempleRows and as the name a handler hands
// to parseMsgBody. Sharing one constant keeps the two equal.
const char* const kGhostStatus = "GhostStatus";
const char* const kSendGhostResult = "SendGhostResult";
const char* const kKickGhost = "KickGhost";
const char* const kUpgradeActorRank = "DataUpgradeActorRank";
const char* const kReduceActorRank = "DataReduceActorRank";
const char* const kTakeBelieverRankAward = "DataTakeBelieverRankAward";

// The topic column of kTempleRows; a row carries one of these five.
const char* const kTopicGhosts = "ghosts";
const char* const kTopicRanks = "ranks";
const char* const kTopicSect = "sect";
const char* const kTopicMaps = "maps";
const char* const kTopicAttacks = "attacks";

using TempleSelf = TempleController;

// Rows in the order the observers are registered.
const TempleSelf::ObserverRow kTempleRows[] = {
    {kGhostStatus, &TempleSelf::getGhostStatusData, "Q7.Protocol.GhostStatus", kTopicGhosts, true, false},
    {kSendGhostResult, &TempleSelf::getSendGhostResultData, "Q7.Protocol.SendGhostResult", kTopicGhosts, true,
     false},
    {kKickGhost, &TempleSelf::getKickGhostData, "Q7.Protocol.KickGhost", kTopicGhosts, true, false},
    {"LevelUpTower", &TempleSelf::getLevelUpTowerData, "", kTopicRanks, false, false},
    {"DataGetTempleListOfMap", &TempleSelf::getTempleListOfMapData, "Q7.Protocol.OtherTempleListInfo",
     kTopicMaps, true, false},
    {"DataSelectSect", &TempleSelf::getSelectSectData, "Q7.Protocol.SelectSect", kTopicSect, true, true},
    {"DataChangeSect", &TempleSelf::getChangeSectData, "Q7.Protocol.ChangeSect", kTopicSect, true, true},
    {"DataGetSectAllJobInfo", &TempleSelf::getSectAllJobInfoData, "Q7.Protocol.GetSectAllJobInfo", kTopicSect,
     true, true},
    {"DataGetSectItemList", &TempleSelf::getSectItemListData, "Q7.Protocol.GetSectShopItemList", kTopicSect,
     true, true},
    {"DataBuySectItem", &TempleSelf::getBuySectItemData, "Q7.Protocol.BuySectShopItem", kTopicSect, true,
     true},
    {"DataTakeSectTitleAward", &TempleSelf::getTakeSectTitleAwardData, "Q7.Protocol.TakeSectTitleAward",
     kTopicSect, false, true},
    {"DataChangeTempleMap", &TempleSelf::getChangeTempleMapData, "Q7.Protocol.ChangeTempleMap", kTopicMaps,
     true, true},
    {"DataGetSectRankInfo", &TempleSelf::getSectRankInfoData, "Q7.Protocol.GetSectRankInfo", kTopicSect, true,
     true},
    {"DataTakeSectCreditAward", &TempleSelf::getTakeSectCreditAwardData, "Q7.Protocol.TakeSectCreditAward",
     kTopicSect, true, true},
    {"DataClearChangeTempleMapTime", &TempleSelf::getClearChangeTempleMapTimeData,
     "Q7.Protocol.ClearChangeTempleMapTime", kTopicMaps, true, false},
    {"DataAttackTemple", &TempleSelf::getAttackTempleData, "Q7.Protocol.AttackTemple", kTopicAttacks, true,
     true},
    {"DataBuyTaoFaLing", &TempleSelf::getBuyTaoFaLingData, "Q7.Protocol.BuyTaoFaLing", kTopicAttacks, true,
     true},
    {"DataGetMapTempleCount", &TempleSelf::getMapTempleCountData, "Q7.Protocol.GetMapTempleCount", kTopicMaps,
     true, false},
    {"DataSectAttackReportList", &TempleSelf::getSectAttackReportListData, "Q7.Protocol.SectAttackReportList",
     kTopicAttacks, true, false},
    {"DataSectStrikeback", &TempleSelf::getSectStrikebackData, "Q7.Protocol.SectStrikeback", kTopicAttacks,
     true, false},
    {kUpgradeActorRank, &TempleSelf::getUpgradeActorRankData, "Q7.Protocol.UpgradeActorRank", kTopicRanks,
     true, false},
    {kReduceActorRank, &TempleSelf::getReduceActorRankData, "Q7.Protocol.ReduceActorRank", kTopicRanks, true,
     true},
    {"DataAttackTempleNeedRefresh", &TempleSelf::getAttackTempleNeedRefreshData,
     "Q7.Protocol.AttackTempleNeedRefresh", kTopicAttacks, false, false},
    {"DataSectStrikebackResult", &TempleSelf::getSectStrikebackResultData, "Q7.Protocol.SectStrikebackResult",
     kTopicAttacks, true, false},
    {"DataSectTempleReturnToBase", &TempleSelf::getSectTempleReturnToBaseData,
     "Q7.Protocol.SectTempleReturnToBase", kTopicMaps, true, true},
    {kTakeBelieverRankAward, &TempleSelf::getTakeBelieverRankAwardData, "Q7.Protocol.TakeBelieverRankAward",
     kTopicRanks, true, false},
};

// SendGhostResult errors: 0 sent, 1 and 2 refused with a box.
constexpr int kGhostSent = 0;
constexpr int kGhostSentText = 358;
// Indexed by error - 1, so error 1 shows text 101 and error 2 shows text 161. A further refusal
// needs both an entry here and a wider range check in getSendGhostResultData.
constexpr int kGhostRefusedTexts[] = {101, 161};
// A returned ghost that made it, failed, or escaped the player's temple.
constexpr int kGhostFailed = 0;
// These three values are stored in TempleGoastResult::success, and TempleManager counts its
// results by the same bare numbers 0, 1 and 2. Changing one here means changing
// countSentGhostsState0, 1 or 2 with it.
constexpr int kGhostSucceeded = 1;
constexpr int kGhostEscaped = 2;

}  // namespace

namespace templecontroller {

// The text pointer is handed over within this one statement, so it stays valid for the call even
// if getText returns a temporary.
void toast(int textId) {
    Singleton<MessageBoxManager>::getInstance()->toast(LangMgr::getInstance()->getText(textId).c_str());
}

void box(int textId) {
    Singleton<MessageBoxManager>::getInstance()->show(LangMgr::getInstance()->getText(textId).c_str(), 0, nullptr,
                                                      true, false);
}

}  // namespace templecontroller

TempleController* TempleController::create() {
    return createController<TempleController>();
}

const TempleController::ObserverRow* TempleController::observerTable(size_t* count) {
    return observerRows(kTempleRows, count);
}

bool TempleController::init() {
    // The shared centre directly: the base's init is not run, and its centre stays unset.
    registerObserverRows(engine::CCNotificationCenter::sharedNotificationCenter(), this, kTempleRows);
    return true;
}

// Rebuilds the whole ghost state from one message. The order matters: friends are stored first,
// because both the marking of haunted friends and the naming of returned ghosts search that list.
void TempleController::getGhostStatusData(engine::CCObject* object) {
    pb::GhostStatus message;
    if (!parseMsgBody(object, kGhostStatus, &message)) return;
    TempleManager* temple = TempleManager::getInstance();
    // Clearing waits until the body has parsed, so a bad message does not wipe what the screens
    // show.
    temple->clearGhostLists();
    temple->clearFriendArenas();
    for (const pb::Others& entry : message.friendlist()) {
        auto* arena = new FriendArena();
        RecordFill::friendArena(entry, arena);
        temple->addFriendArena(arena);
        // The array keeps its own reference, so the one from new is given up here; without the
        // release the record would outlive the next clearing of the list.
        arena->release();
    }
    // A target that is not among the friends marks nothing but still counts below. With three
    // ghosts sent and one of them to a stranger, two friends are marked while sentGhostCount
    // becomes 3.
    for (const pb::MySentGhost& sent : message.sentghostlist()) {
        temple->markFriendArena(templecontroller::decimal(sent.targetid()));
    }
    temple->sentGhostCount = message.sentghostlist_size();
    // Replaces the zero that clearGhostLists wrote; the count is taken from the message, not from
    // the array filled below.
    temple->ghostsInMyTempleCount = message.ghostlistinmytemple_size();
    for (const pb::GhostInMyTemple& entry : message.ghostlistinmytemple()) {
        auto* ghost = new TempleGhostInMy();
        RecordFill::ghostInMyTemple(entry, ghost);
        temple->addGhostInMyTemple(ghost);
        ghost->release();
    }
    for (const pb::MySentGhost& back : message.returnlist()) {
        // A return whose target is no longer a friend has nobody to show it against.
        FriendArena* target = temple->findFriendArena(templecontroller::decimal(back.targetid()));
        if (target == nullptr) continue;
        auto* result = new TempleGoastResult();
        result->success = back.success() ? kGhostSucceeded : kGhostFailed;
        // A returned ghost is described by the friend it was sent to, whereas an escaped one below
        // carries its sender's name. The success value tells a reader which of the two names was
        // filled.
        result->targetname = target->name;
        temple->addSentGhost(result);
        result->release();
    }
    // Escapes share the sentGhosts list with the returns and are told apart by state 2 alone. They
    // therefore add nothing to getSentGhostScore, which weighs states 1 and 0 only.
    for (const pb::GhostInMyTemple& escaped : message.escapedghostlist()) {
        auto* result = new TempleGoastResult();
        result->success = kGhostEscaped;
        result->sendername = escaped.sendername();
        temple->addSentGhost(result);
        result->release();
    }
    // Both posts come after the last list is filled, so an observer reading TempleManager finds
    // the complete new state.
    templecontroller::post("uiUpdataTemple", nullptr);
    templecontroller::post("uiShowTempleResult", nullptr);
}

// Applies the answer to a sent ghost. An error outside 0 to 2 changes nothing and shows nothing.
void TempleController::getSendGhostResultData(engine::CCObject* object) {
    pb::SendGhostResult message;
    if (!parseMsgBody(object, kSendGhostResult, &message)) return;
    const int error = message.error();
    if (error == kGhostSent) {
        templecontroller::toast(kGhostSentText);
        TempleManager* temple = TempleManager::getInstance();
        // The reply lists the sent ghosts anew, so the count is replaced, not raised by one. The
        // marks are only added to: no friend's haunted flag is taken back here, that happens in
        // clearGhostLists.
        temple->sentGhostCount = message.list_size();
        for (const pb::MySentGhost& sent : message.list()) {
            temple->markFriendArena(templecontroller::decimal(sent.targetid()));
        }
        templecontroller::post("uiUpdataXintu", nullptr);
    } else if (error >= 1 && error <= 2) {
        // The range check above keeps the index at 0 or 1, the two entries of the table.
        templecontroller::box(kGhostRefusedTexts[error - 1]);
    }
}

void TempleController::getKickGhostData(engine::CCObject* object) {
    pb::KickGhost message;
    if (!parseMsgBody(object, kKickGhost, &message)) return;
    auto* kicked = new KickGhosts();
    // The autorelease pool holds the creation reference, so nothing has to be released after the
    // post. An observer that wants the record beyond the pool's next drain must retain it.
    kicked->autorelease();
    RecordFill::kickGhosts(message, kicked);
    templecontroller::post("uiKickGhost", kicked);
}

// The body is not looked at; the arrival of the notification is the whole signal.
void TempleController::getLevelUpTowerData(engine::CCObject*) {
    templecontroller::post("UILevelUpTower", nullptr);
}

// Posts the outcome for success and failure alike, as a boxed bool, and touches no model itself.
// The observer must read the value before it shows an advance.
void TempleController::getUpgradeActorRankData(engine::CCObject* object) {
    pb::UpgradeActorRank message;
    if (!parseMsgBody(object, kUpgradeActorRank, &message)) return;
    templecontroller::post("UI_AdvanceResult", engine::CCBool::create(message.issuccess()));
}

void TempleController::getReduceActorRankData(engine::CCObject* object) {
    pb::ReduceActorRank message;
    if (!parseMsgBody(object, kReduceActorRank, &message)) return;
    Person* person = templecontroller::currentPerson();
    // Checked before the awards are taken, so that without a player nothing is granted, refreshed
    // or posted.
    CC_REFUSE_IF(person == nullptr, "DataReduceActorRank: no player yet");
    GameHelper::takeAwards(message.items(), nullptr, 0);
    // Runs after the awards and before the post, so the screen is told only once the lineup has
    // been brought up to date.
    person->updateLineup();
    templecontroller::post("UIReduceActor", nullptr);
}

// Taking the awards is the whole effect: no screen message is posted from here.
void TempleController::getTakeBelieverRankAwardData(engine::CCObject* object) {
    pb::TakeBelieverRankAward message;
    if (!parseMsgBody(object, kTakeBelieverRankAward, &message)) return;
    GameHelper::takeAwards(message.award(), nullptr, 0);
}
