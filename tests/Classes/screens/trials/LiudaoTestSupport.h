#pragma once
// What the level-run suites share: the server's level-run replies delivered through the real
// battle controller, a level table of the test's own for a scope, and readers of the screen.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/TestSupport.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/screen-replies/ReplyScript.h"

namespace liudaotest {

namespace pb = Q7::Protocol;

// The reply as received: parsed by the battle controller, which fills the model and notifies.
inline void deliver(const std::string& name, const google::protobuf::MessageLite& message) {
    const screenreplies::Reply reply = screenreplies::reply(name, message);
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
}

// A run at `levelId` with these stars for the three difficulties, buffs 5/6/7/8 (attack,
// defence, hit points, magic), 40 stars in all, `remaining` left and `revives` revives.
inline pb::LiudaoStatus status(int64_t levelId, std::vector<int> history = {0, 0, 0}, int remaining = 20,
                               int revives = 2) {
    pb::LiudaoStatus s;
    s.set_levelid(levelId);
    s.set_allstars(40);
    s.set_remainingstars(remaining);
    for (int stars : history) s.add_historystars(stars);
    s.set_currentrank(0);
    for (int i = 0; i < 3; ++i) s.add_firstwinawardtaken(history.size() > static_cast<size_t>(i) && history[i] != 0);
    s.set_buffattack(5);
    s.set_buffdefense(6);
    s.set_buffhp(7);
    s.set_buffmagic(8);
    s.set_revivetime(revives);
    return s;
}

// The day's summary: yesterday in `sceneId` (0: none) at `levelId`, `rank`, `stars`, and
// `inherited` per cent to inherit; today's run at level id 1.
inline pb::LiudaoSummary summary(int64_t sceneId, int64_t levelId, int rank, int stars, int inherited) {
    pb::LiudaoSummary s;
    s.set_yesterdaystars(stars);
    s.set_yesterdaysceneid(sceneId);
    s.set_yesterdaylevelid(levelId);
    s.set_todayrank(0);
    s.set_yesterdayrank(rank);
    s.set_inheritedbuff(inherited);
    *s.mutable_status() = status(1);
    return s;
}

// The pop-up host's child of class T (the last one added), or null.  The host's drawing order
// is re-sorted each frame, so the class finds a pop-up where the order cannot.
template <class T>
T* popupOf() {
    TipManager* tips = TipManager::getInstance();
    if (!tips->hasTipLayer()) return nullptr;
    engine::CCArray* children = tips->getTipLayer()->getChildren();
    T* found = nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* popup = dynamic_cast<T*>(children->objectAtIndex(i))) found = popup;
    }
    return found;
}

// The label's text, or "<no label>".
inline std::string text(engine::CCNode* node) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : std::string("<no label>");
}

// The first item of a menu (as a T), or null.
template <class T = engine::CCMenuItem>
T* firstItem(engine::CCNode* menu) {
    auto* m = dynamic_cast<engine::CCMenu*>(menu);
    if (m == nullptr || m->getChildren() == nullptr || m->getChildren()->count() == 0) return nullptr;
    return dynamic_cast<T*>(m->getChildren()->objectAtIndex(0));
}

// The first item of the first menu among the node's children, or null.
inline engine::CCMenuItem* menuItemUnder(engine::CCNode* node) {
    engine::CCArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i))) return firstItem(menu);
    }
    return nullptr;
}

// Every figure of the run back at zero and no ranking (the manager lives for the process).
inline void resetRun() {
    LiudaoManager* run = LiudaoManager::getInstance();
    run->setCurrentData(nullptr);
    run->levelid = run->allstars = run->remainingstars = 0;
    run->buffattack = run->buffdefense = run->buffhp = run->buffmagic = 0;
    run->revivetime = run->yesterdaystars = run->yesterdayrank = run->inheritedbuff = 0;
    run->yesterdaysceneid = run->yesterdaylevelid = 0;
    run->three = run->fifteen = run->thirty = 0;
    run->historystars = {};
    run->firstwinawardtaken = {};
    run->levelIndex = run->levelsLeftInFive = run->levelsLeftInThree = 0;
    run->merit = run->stars = run->starsforaward = run->coin = run->gainedMerit = 0;
    run->isfirstwin = run->choosebuff = false;
}

// The level table of "XLevelSix.csv" for a scope: rows "id,groupID,groupName,levelIndex" (the
// other columns filled in), read through the real loader; the next case's world loads the
// bundle's table again.
class ScopedLevelTable {
public:
    explicit ScopedLevelTable(const std::vector<std::string>& rows) {
        std::filesystem::create_directories(root_.path() + "/config");
        std::ofstream out(root_.path() + "/config/XLevelSix.csv");
        out << "id,groupID,groupName,levelIndex,firstWinItemDisplayCode,awardStr,stance1,npcCount,baseCoin,baseMerit\n";
        for (const std::string& row : rows) out << row << ",item40001,7:40001:1,11271,3,500,50\n";
        out.close();
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        const std::vector<std::string> before = files->getSearchPaths();
        std::vector<std::string> paths{root_.path()};
        paths.insert(paths.end(), before.begin(), before.end());
        files->setSearchPaths(paths);
        LiudaoManager::getInstance()->resetForTesting();
        ConfigHelper helper;
        LiudaoManager::getInstance()->loadLevelSix(&helper);
        files->setSearchPaths(before);
    }

private:
    enginetest::TempDir root_;
};

}  // namespace liudaotest
