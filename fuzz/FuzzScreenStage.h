#pragma once
// The start-up the screen fuzz targets share: logs discarded, the game bundle (the one beside
// the program, or `bundle`, checked by `probe`), every table and the texts, a manual frame clock,
// GL calls only counted, the screens' sheets, and a running scene holding the tip layer.  Once
// per process (the objects it makes live for the whole run).
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzOffline.h"

namespace fuzzsupport {

struct ScreenStage {
    engine::ManualClock* clock;  // what the inputs step
    engine::CCScene* scene;      // the running scene, the tip layer at z-order 800
};

inline ScreenStage startScreenStage(const char* target, int* argc, char*** argv, const char* probe,
                                    const char* bundle) {
    static engine::DiscardLogSink sink;
    engine::setLogSink(&sink);
    engine::markMainThread();
    useGameBundle(argc, argv, probe, bundle);
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    LangMgr::getInstance()->loadLangFile();

    static engine::ManualClock clock;
    static engine::ScopedFrameClock scopedClock(&clock);
    static engine::gl::ScopedRecorder recorder(engine::gl::ScopedRecorder::Mode::Count);
    engine::gl::answerPhoneLimits();
    loadScreenSheets(target);
    static HeadlessApp app;
    engine::CCScene* scene = engine::CCScene::create();
    engine::CCDirector::sharedDirector()->runWithScene(scene);
    engine::CCDirector::sharedDirector()->mainLoop();
    scene->addChild(TipManager::getInstance()->getTipLayer(), 800);
    return {&clock, scene};
}

}  // namespace fuzzsupport
