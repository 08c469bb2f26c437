#pragma once
// What the list benches share: the game on the build's bundle with a seeded player and a
// running scene (GL calls counted, no context needed), the scene file of a baseline row
// written for the process into a scratch folder searched before the bundle, and a scroll of a
// list host from its first row to its last and back, 20 points a step.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "bench/BenchApp.h"
#include "bench/GameBenchStage.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/platform/CCFileUtils.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

namespace benchrows {

// The bundle, a 640 x 960 view without a surface, the language file, the tables, the common
// sheet, the registrations, the controllers, the head sheet, a player of level 30 (`seed`
// fills the rest) and a running scene.
struct ListStage {
    ListStage(const char* bundle, const std::function<void(Person&)>& seed) {
        bench::setUpGameOnBundle(bundle);
        GameManager::getInstance()->createControllers();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/element/character/renwuHead1.plist");
        GameInfo::getInstance()->setGuideMode(false);
        person = new Person();
        person->level = "30";
        seed(*person);
        PersonManager::getInstance()->setPerson(person);
        scene = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        frame();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    bench::HeadlessApp app;
    engine::gl::ScopedRecorder gl{engine::gl::ScopedRecorder::Mode::Count};
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
    engine::CCScene* scene = nullptr;
    Person* person = nullptr;
};

// "ccb/<fileName>.ccbi": an empty layer of `width` x `height` whose root class is `rootClass`, in
// the scratch folder `folderName` under the temporary directory.
inline bool writeRowScene(const std::string& folderName, const std::string& fileName, const std::string& rootClass,
                          int width, int height) {
    const std::string folder = (std::filesystem::temp_directory_path() / folderName).string();
    std::error_code ec;
    std::filesystem::create_directories(folder + "/ccb", ec);
    const std::string json = R"({"format": "ccbc-1", "root": {"class": ")" + rootClass +
                             R"(", "base": "CCLayer", "props": [{"name": "contentSize", "value": [)" +
                             std::to_string(width) + ", " + std::to_string(height) + "]}]}}";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::fromJson(json, file, diagnostics, false) || !ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/" + fileName + ".ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
    std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    paths.insert(paths.begin(), folder);
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    return true;
}

// The first defined cell kind the game's registrations left free; -1 when none is.
inline int freeCellKind() {
    for (int kind = cellkinds::kFirst; kind <= cellkinds::kLast; ++kind) {
        if (cellkinds::row(kind) != nullptr && !ToolkitRegistry::hasCellKind(kind)) return kind;
    }
    return -1;
}

// The baseline rows' kind: freeCellKind, registered with `loader` and `isA` over its file
// written by writeRowScene (`width` x `height`); -1 when none is free or the file cannot be
// written.
inline int registerBaselineKind(const std::string& folderName, int width, int height,
                                engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    const int kind = freeCellKind();
    if (kind < 0) return -1;
    const cellkinds::Row* row = cellkinds::row(kind);
    if (!writeRowScene(folderName, row->sceneFile, row->cellClass, width, height)) return -1;
    return ToolkitRegistry::registerCellKind(kind, loader, isA) ? kind : -1;
}

// The whole list, 20 points a step, and back to the first row.
inline void scrollEndToEnd(CCTableViewLayer* host) {
    engine::extension::CCTableView* table = host->getTableView();
    const float minY = table->minContainerOffset().y;
    const float maxY = table->maxContainerOffset().y;
    for (float y = minY; y <= maxY; y += 20) table->setContentOffset(engine::CCPoint(0, y), false);
    table->setContentOffset(engine::CCPoint(0, minY), false);
}

}  // namespace benchrows
