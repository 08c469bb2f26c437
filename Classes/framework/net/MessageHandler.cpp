/*
 * Holds incoming messages in a mutex-guarded queue and delivers them from update(), at most one
 * per call, as notifications named after the message. Each connection gets a generation number,
 * and a message stamped with a number that is no longer current is dropped instead of delivered.
 * Producers can call waitForRoom() to hold back while the queue is over its caps; update() wakes
 * them as it removes messages. After a message whose name is in the response list has been posted,
 * the loading indicator is hidden and its timeout count cleared.
 */
#include "Classes/framework/net/MessageHandler.h"

#include <atomic>
#include <chrono>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"

namespace {

// The replies that end a wait for the server, so the loading indicator goes.
const char* const kResponseNames[] = {
    "CharacterLogin", "CharacterAllInfo", "CreateCharacterResult", "CharacterUpProperty",
    "NpcUpProperty", "ChangeNpcPosition", "EquipGet", "EquipEquip", "LvUpEquip", "MagicGet",
    "MagicEquip", "DataLevelUpMagic", "DataNpcEaten", "DataEquipHorse", "DataSellHorse",
    "ItemGet", "HorseGet", "ItemUse", "DataAttackArena", "ArenaDataGet", "DataAttackLevel",
    "GetLevelRecordsToClient", "BuyAttackLevelTimes", "SweepLevelRes", "CoolDownSweepLevel",
    "ArenaDataPointsGet", "ArenaDataAwardGet", "GetLiudaoStatus", "GetLiudaoSummary",
    "GetAttackLiudao", "Buy_LiudaoReviveTime", "GetLiudaoRankList", "DataGetRecruitInfo",
    "DataRecruitNpc", "RecruitBySpiritNPC", "DataReleaseSoul", "DataEvolveLevel", "DataEvolve",
    "DataCombineBudda", "ReadMaikl", "SendMail", "MailGetMail", "DataGetAttach",
    "AddFriendsToClient", "GetFriendsToClient", "DataGetFans", "Speak", "AllAnnouncements",
    "CashOutDailyExp", "EatDailyPeach", "GetMyCollections", "ItemBuy", "generalError",
    "AnotherOnline", "AccountFrozen", "DataBoughtVipGifts", "RetrieveLevelAward",
    "DataTodayPeachStatus", "DataSignToday", "RearrangeNpc", "DataEatPeach", "DataDeleteFriend",
    "DataGetFirstTopUpAward", "DataBuyStamina", "DataViewTeam", "DataTopUp", "DataBuyQi",
    "ExecutionError", "LevelUpAward", "DailyTempleAward", "CurrentTempleTask", "NextTempleTask",
    "GhostStatus", "SendGhostResult", "KickGhost", "UITempleAssistants", "TempleRanks",
    "DataBuyGodStamina", "DataCaptureHorseResult", "DataUpdateMagic", "UpdateEquip",
    "UpdateHorse", "DataFinishGuide", "GetFenbaoResult", "GetFenbaoStatus", "GetWeiboAward",
    "UseActivationCode", "LiudaoNextDay", "SystemMessage", "DataActivateHorseGenius",
    "DataRefreshHorseGenius", "GetGhostLordList", "FightGhostLord", "SummonGhostLord",
    "LevelUpTower", "KickedOff", "DataDeleteNpc", "DataJubaopenStatus", "DataLevelUpJubaopen",
    "DataSaleList", "CollectionAchievementStatus", "TakeCollectionAchievement", "TopUpAwardList",
    "TakeTopUpAward", "VipSalaryStatus", "CollectTodayVipSalary", "LevelAchievementStatus",
    "TakeLevelAchievementAward", "DataChangeName", "DataLundaoStatus", "DataAdmireLundao",
    "DataAttackLundao", "DataTakeTopArenaAward", "TakeDownloadAward", "DataTaskFinished",
    "MonthVipStatus", "TakeDailyMonthVipAward", "DessembleEquip", "DessembleMagic",
    "CombineEquip", "DataGetAllOnceTopUpAwards", "DataTakeOnceTopUpAwards",
    "DataGetNewcomerAwardList", "DataTakeNewcomerAward", "DataGetVIPShopItems",
    "DataBuyVIPShopItem", "DataShilianchou", "DataGetCurrentFateInfo", "DataGetSecondTopUpAward",
    "DataTakeFate", "DataGetDailyTopUpAward", "DataEquipEvolve", "DataTianYuanCollectStatus",
    "DataTakeTianYuanCollectAward", "DataGemSaleList", "DataBuyGemShopItem",
    "DataGetTreasureAwardsList", "DataTakeTreasureAwards", "DataSelectSect", "DataChangeSect",
    "DataGetSectAllJobInfo", "DataTakeSectTitleAward", "DataGetSectItemList", "DataBuySectItem",
    "DataGetTempleListOfMap", "DataGetSectRankInfo", "DataChangeTempleMap",
    "DataTakeSectCreditAward", "DataClearChangeTempleMapTime", "DataAttackTemple",
    "DataBuyTaoFaLing", "DataGetMapTempleCount", "DataSectAttackReportList",
    "DataSectStrikeback", "DataUpgradeActorRank", "DataReduceActorRank",
    "DataGetTopConsumptionList", "GetConsumptionAwardList", "TakeConsumptionAward",
    "ReturnGiftTaken", "DataSectViewTeam", "DataUpdateBattlePower",
    "DataAttackTempleNeedRefresh", "DataSectStrikebackResult", "DataSectTempleReturnToBase",
    "DataGetAlchimestStatus", "DataMakeAlchimest", "DataHasUnopitionStatus",
    "CompleteTempleTask", "DataTakeBelieverRankAward", "DataTopUpGoodList",
};
constexpr size_t kResponseNameCount = sizeof(kResponseNames) / sizeof(kResponseNames[0]);
// Catches a lost comma in the list, which would silently join two neighbouring names into one
// string.
static_assert(kResponseNameCount == 171, "171 response names");

constexpr size_t kLongQueue = 1000;
// Below everything the main layer draws; the handler draws nothing anyway.
constexpr int kHandlerZOrder = -100;

// 0 means that no connection is current; real generations start at 1.
std::atomic<uint64_t> g_currentGeneration{0};
// Only counts up, so a retired number is not handed out again and old messages cannot pass for new
// ones.
std::atomic<uint64_t> g_lastGeneration{0};

std::atomic<MessageHandler*> g_instance{nullptr};

}  // namespace

uint64_t currentConnectionGeneration() {
    return g_currentGeneration.load(std::memory_order_acquire);
}

// Replaces the current generation at once, without a retire first; messages still queued under the
// old number become stale.
uint64_t beginConnectionGeneration() {
    uint64_t generation = g_lastGeneration.fetch_add(1, std::memory_order_acq_rel) + 1;
    g_currentGeneration.store(generation, std::memory_order_release);
    return generation;
}

void retireConnectionGeneration(uint64_t generation) {
    uint64_t expected = generation;
    // Clears the current generation only if it is still the caller's. If 1 is retired after 2 has
    // begun, the exchange fails and 2 stays current.
    g_currentGeneration.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

// Creates the handler on the main thread only; other threads get null until that has happened.
// With a single creating thread, the load and the later store need no lock.
MessageHandler* MessageHandler::getInstance() {
    MessageHandler* instance = g_instance.load(std::memory_order_acquire);
    if (instance != nullptr || !engine::isMainThread()) return instance;
    instance = create();
    if (instance != nullptr) {
        // The instance pointer is never reset, so the handler keeps a reference of its own.
        instance->retain();
        // The release store pairs with the acquire loads, so a thread that sees the pointer also
        // sees the initialised handler.
        g_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

MessageHandler* MessageHandler::create() {
    MessageHandler* handler = new MessageHandler();
    if (!handler->init()) {
        delete handler;
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

MessageHandler::MessageHandler() = default;

MessageHandler::~MessageHandler() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Gives back the references pushMsg() took for messages that were not delivered.
    for (Msg* msg : m_queue) msg->release();
    m_queue.clear();
    m_queuedBytes = 0;
}

bool MessageHandler::init() {
    initResponseNames();
    attachToRootNode();
    return true;
}

// Without a root node the handler gets no updates, so nothing drains the queue until it is
// attached.
void MessageHandler::attachToRootNode() {
    if (engine::CCNode* root = GameInfo::getInstance()->getRootNode()) {
        root->addChild(this, kHandlerZOrder);
    } else {
        CCLog("MessageHandler: no root node yet, the handler stays detached");
    }
    // Paused until the handler belongs to the running scene; a detached handler stays paused.
    scheduleUpdate();
}

// Callable from any thread; it does not create the handler and returns null before the first
// getInstance() on the main thread.
MessageHandler* MessageHandler::existingInstance() {
    return g_instance.load(std::memory_order_acquire);
}

void MessageHandler::reattachForTesting() {
    MessageHandler* handler = g_instance.load(std::memory_order_acquire);
    if (handler == nullptr) return;
    // Must come before setScheduler() below, while the node still points at the scheduler that
    // holds its update.
    handler->unscheduleUpdate();
    if (handler->getParent() != nullptr) {
        // The reference taken in getInstance() keeps the handler alive once the parent lets go of
        // it.
        handler->removeFromParentAndCleanup(false);
    } else if (handler->isRunning()) {
        // Its layer was freed under it: only the parent link went.
        handler->onExit();
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    handler->setScheduler(director->getScheduler());
    handler->setActionManager(director->getActionManager());
    handler->attachToRootNode();
}

void MessageHandler::initResponseNames() {
    m_responseNames.clear();
    m_responseNames.reserve(kResponseNameCount);
    for (const char* name : kResponseNames) m_responseNames.insert(name);
}

// Needs an exact match. "reconnect" and "removeLoading" are not in the list, so dispatchMsg()
// leaves the indicator alone for them.
bool MessageHandler::isResponseName(const char* name) const {
    return name != nullptr && m_responseNames.count(name) != 0;
}

size_t MessageHandler::queuedCount() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

size_t MessageHandler::queuedBodyBytes() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}

namespace {

// Used both when a message is queued and when it is removed, so its data and length must not
// change in between, or m_queuedBytes would drift.
size_t bodyBytes(const Msg* msg) { return msg->data != nullptr && msg->length > 0 ? static_cast<size_t>(msg->length) : 0; }

}  // namespace

// Blocks while either cap is exceeded. Don't call it on the thread that runs update(), which is
// what makes the room. It reserves nothing, and pushMsg() itself does not wait.
void MessageHandler::waitForRoom(const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // The comparison is strict: a queue exactly at its cap still lets the caller through, so the
    // next push may go over it.
    while (m_queue.size() > m_maxRecords || m_queuedBytes > m_maxBodyBytes) {
        // Runs with the queue mutex held, so the callback must not call queuedCount(), pushMsg()
        // or anything else that locks it.
        if (stop && stop()) return;
        // The time limit has stop() asked again about every 100 ms even if nobody notifies.
        m_roomChanged.wait_for(lock, std::chrono::milliseconds(100));
    }
}

void MessageHandler::setQueueCaps(size_t records, size_t bodyBytes) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // 0 restores the default cap.
    m_maxRecords = records > 0 ? records : kMaxQueuedRecords;
    m_maxBodyBytes = bodyBytes > 0 ? bodyBytes : kMaxQueuedBodyBytes;
    // A raised cap may already let a waiter go on.
    m_roomChanged.notify_all();
}

// A woken waiter leaves only if there is room or its stop() returns true, so set whatever stop()
// reads before calling this.
void MessageHandler::wakeWaiters() {
    // Under the lock, so a waiter between its stop check and its wait cannot miss it.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_roomChanged.notify_all();
}

void MessageHandler::pushMsg(Msg* msg) {
    if (msg == nullptr || msg->name == nullptr) return;
    // Taken before the message becomes visible in the queue, since update() may remove and release
    // it straight away.
    msg->retain();
    bool warn = false;
    size_t size = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(msg);
        m_queuedBytes += bodyBytes(msg);
        size = m_queue.size();
        if (size > kLongQueue && !m_warnedLongQueue) {
            m_warnedLongQueue = true;
            warn = true;
        }
    }
    if (warn) CCLog("MessageHandler: more than %zu messages waiting", kLongQueue);
}

// Stale messages don't count as the one delivery. With generations 1, 1, 2 queued and 2 current, a
// single call drops the first two and delivers the third.
void MessageHandler::update(float) {
    int dropped = 0;
    for (;;) {
        Msg* msg = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_queue.empty()) break;
            msg = m_queue.front();
            // The lock covers only the removal, so observers called by dispatchMsg() can push
            // messages or query the queue without deadlock.
            m_queue.pop_front();
            m_queuedBytes -= bodyBytes(msg);
            m_roomChanged.notify_all();
        }
        const uint64_t current = currentConnectionGeneration();
        // Generation 0 marks a message tied to no connection, which is delivered whatever is
        // current. After a retire the current value is 0, so messages with a real number are
        // dropped.
        if (msg->generation != 0 && msg->generation != current) {
            ++dropped;
            msg->release();
            continue;
        }
        // Done before dispatch, so observers of "reconnect" already find the login marked as not
        // sent. A "reconnect" of generation 0 leaves the flag as it is.
        if (msg->generation != 0 && std::string_view(msg->name) == "reconnect")
            GameInfo::getInstance()->setLoginSent(false);
        dispatchMsg(msg);
        // Balances the retain in pushMsg(); held until now so the message outlives its observers.
        msg->release();
        break;
    }
    if (dropped > 0) CCLog("MessageHandler: dropped %d messages of an older connection", dropped);
}

void MessageHandler::dispatchMsg(Msg* msg) {
    if (msg == nullptr || msg->name == nullptr) return;
    // The post is synchronous: observers finish before the indicator is hidden below, so one they
    // show while handling a response name is hidden again at once.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(msg->name, msg);
    if (isResponseName(msg->name)) {
        UILoading* loading = Singleton<UILoading>::getInstance();
        loading->hideLoading();
        loading->m_nTimeoutCount = 0;
    }
}
