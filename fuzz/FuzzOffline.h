#pragma once
// What the screen fuzz targets share before their first input: the sheets every screen draws
// from, and a game connection that never goes out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "fuzz/FuzzScratch.h"

namespace fuzzsupport {

// The common sheet, the two head sheets and the later screens' sheets; one that does not load
// ends the run, since every input would then measure a screen without its pictures.
inline void loadScreenSheets(const char* target) {
    engine::CCSpriteFrameCache* sheets = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : {"image/ui/common/commonUI.plist", "image/element/character/renwuHead.plist",
                              "image/element/character/renwuHead1.plist"}) {
        sheets->addSpriteFramesWithFile(sheet);
        if (!sheets->isLoaded(sheet)) {
            std::fprintf(stderr, "%s: the sheet %s did not load\n", target, sheet);
            std::abort();
        }
    }
    loadGameSheets();
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        if (!sheets->isLoaded(sheet->plist)) {
            std::fprintf(stderr, "%s: the sheet %s did not load\n", target, sheet->plist);
            std::abort();
        }
    }
}

// A connection whose threads never start, logged in: what the screens send reaches the list
// `*commands` points at (when it points at one) and nothing else.  The loading overlay is put
// away and the toast makes its parts once, so no input pays for them.
inline void connectOffline(const char* account, const char* scratch, std::vector<std::string>** commands) {
    NetConfig config;
    config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    config.writableFolder = makeScratchDir(scratch) + "/";
    setNetConfig(config);
    GameManager* manager = GameManager::getInstance();
    manager->connect(account, account);
    GameInfo::getInstance()->setLoginSent(true);
    manager->setSendObserver([commands](const char* command, GameManager::SendForm) {
        if (*commands != nullptr) (*commands)->push_back(command != nullptr ? command : "(null)");
    });
    Singleton<UILoading>::getInstance()->hideLoading();
    Singleton<CCToast>::getInstance()->show(" ");
}

// Puts the offline connection back as connectOffline() left it, for a target whose inputs run
// long enough for the wait indicator's time-outs.  The offline connection never answers, so the
// indicator's count of unanswered time-outs (which an awaited reply writes back to 0) would
// carry over from one input to the next, and the next input's first time-out would be taken for
// a lost connection: a reconnect, which clears the login flag and schedules the game manager's
// connect check 30 s ahead (a timer still pending when the input ends).  The same input would
// then do something else on its second run.  The indicator is put away, its count written back
// to 0, the login flag set again and a reconnect's pending check dropped.
inline void settleOffline() {
    UILoading* loading = Singleton<UILoading>::getInstance();
    loading->hideLoading();
    loading->m_nTimeoutCount = 0;
    GameInfo::getInstance()->setLoginSent(true);
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameManager::checkConnectTimeout), GameManager::getInstance());
}

// Runs `inputs` inputs of `size` bytes from a fixed pseudo-random sequence started at `seed`,
// so the caches (sheets, scene files, boxes' files, texts asked for once) hold what the screens
// load before a target starts counting live objects.  The same seed gives the same inputs.
template <size_t size, typename Run>
void warmUp(uint32_t seed, int inputs, Run&& runOnce) {
    uint32_t state = seed;
    for (int input = 0; input < inputs; ++input) {
        uint8_t bytes[size];
        for (uint8_t& b : bytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<uint8_t>(state >> 16);
        }
        runOnce(bytes, sizeof bytes);
    }
}

}  // namespace fuzzsupport
