#pragma once
// The handler-case runner of the item, battle, temple and activity controllers, whose replies
// write holders that outlive the player (the arena, the level run, the temple and sect, the
// event shop and the special sale).  Every row's seed starts those holders afresh, and every
// row runs on its own: the unchecked first pass leaves what the row itself makes, which the
// checked pass's seed then frees, so the live-object count compares like with like.
#include <functional>
#include <string>
#include <vector>

#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace holdercases {

inline void freshHolders() {
    ArenaManager* arena = ArenaManager::getInstance();
    arena->clearArenaList();
    arena->myrank = arena->buytimes = arena->lefttimes = arena->arenapoints = "";
    arena->arenaawardactivated = arena->arenaawardtookstatus = arena->yesterdayarenarank = 0;

    LiudaoManager* run = LiudaoManager::getInstance();
    run->setCurrentData(nullptr);
    run->levelid = run->allstars = run->remainingstars = run->revivetime = 0;
    run->buffattack = run->buffdefense = run->buffhp = run->buffmagic = 0;
    run->yesterdaystars = run->yesterdayrank = run->inheritedbuff = 0;
    run->yesterdaysceneid = run->yesterdaylevelid = run->three = run->fifteen = run->thirty = 0;
    run->levelIndex = run->levelsLeftInFive = run->levelsLeftInThree = 0;
    run->merit = run->stars = run->starsforaward = run->coin = run->gainedMerit = 0;
    run->historystars = {};
    run->firstwinawardtaken = {};
    run->isfirstwin = run->choosebuff = false;

    TempleManager* temple = TempleManager::getInstance();
    temple->clearGhostLists();
    temple->clearFriendArenas();
    temple->ghostsInMyTempleCount = temple->sentGhostCount = 0;

    SectarianManager* sect = Singleton<SectarianManager>::getInstance();
    sect->clearMapTemples();
    sect->clearSectJobs();
    sect->clearAttackReports();
    sect->sectValue = 0;
    sect->strikebackTarget = "0";
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(sect->sectMaps, element) {
        if (auto* row = dynamic_cast<SectarianMapData*>(element->getObject())) row->templeCount = "99";
    }

    ItemManager::getInstance()->clearSaleItems();
    ItemManager::getInstance()->setSaleRefreshTime(0);

    ActivityManager* activity = ActivityManager::getInstance();
    if (activity->getVIPShopItemList() != nullptr) activity->getVIPShopItemList()->removeAllObjects();
    activity->setFateId("1");
    activity->setFeeFateUsed(true);
    activity->setTreasureBowlLevel(0);
    activity->setTreasureBowlCoin(0);
    activity->setTreasureBowlRemainingSeconds(0);
    activity->setTreasureBowlMaxLevel(7);
    activity->setTreasureBowlAwardDollar(0);
    engine::CCArray* levels = PersonManager::getInstance()->getRewardLevelList();
    for (unsigned i = 0; levels != nullptr && i < levels->count(); ++i) {
        if (auto* row = dynamic_cast<VipAwardV*>(levels->objectAtIndex(i))) row->taken = false;
    }
    GameInfo* info = GameInfo::getInstance();
    info->setInBattle(false);
    info->canfenbao = true;
    info->totaldays = info->accdays = info->exp = 0;
}

// The standard player and fresh holders, then the row's own seeding.
inline std::function<void(controllerprobe::ModelSeed&)> given(
    std::function<void(controllerprobe::ModelSeed&)> more = nullptr) {
    return [more](controllerprobe::ModelSeed& seed) {
        freshHolders();
        seed = controllerprobe::ModelSeed::standard();
        if (more) more(seed);
    };
}

// The digest keys of `keys` and then of `more`.
inline std::vector<std::string> with(std::vector<std::string> keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

class HolderCaseTest : public gametest::HandlerCaseTest {
protected:
    // Each row on its own, from fresh holders (see the header's comment).
    void runEach(std::vector<gametest::HandlerCase> rows) {
        for (gametest::HandlerCase& row : rows) {
            if (!row.given) row.given = given();
            freshHolders();
            run({row});
        }
    }
};

}  // namespace holdercases
