// The screen kit's helpers on the off-screen context, each beside a baseline in the same run
// (ratio = case / baseline).
//
// BM_GearListScroll: the equipment choice screen over 1,000 pieces (rows of kind 30, 640 x 183)
// scrolled from its first row to its last, 20 points a frame, each step drawn; the baseline the
// same pass over a plain list host of the same geometry whose rows are empty layers of the
// same size that fill nothing.  Counters: the ratio, the baseline's time, and how many rows the
// choice list's host built (at most the visible rows and two more, however long the list).
//
// BM_GreySprites: a page greys its captions on every refresh, so greying must cost what
// giving a sprite its ordinary program costs.  The case greys 100 sprites (the program already
// built by an earlier call, as on every refresh after the first); the baseline gives the same
// sprites the default textured program as sprite initialisation does, from the shader cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "bench/BenchApp.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"

static void BM_GreySprites(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    std::vector<engine::RefPtr<engine::CCSprite>> sprites;
    for (int i = 0; i < 100; ++i) sprites.emplace_back(engine::CCSprite::createEmpty());
    greySprite(sprites.front().get());  // the first call builds the program
    runAgainstBaseline(
        state,
        [&] {
            for (auto& sprite : sprites) greySprite(sprite.get());
        },
        [&] {
            for (auto& sprite : sprites) {
                sprite->setShaderProgram(engine::CCShaderCache::sharedShaderCache()->programForKey(
                    engine::kCCShader_PositionTextureColor));
            }
        });
    sprites.clear();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_GreySprites)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// The client's stage: the game bundle, its tables and texts, the common and head sheets, the
// director over a 640 x 960 view with the client's metrics.
struct GearStage {
    GearStage() {
        engine::CCFileUtilsLinux::setBundleRoot(SCREENKIT_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        LangMgr::getInstance()->loadLangFile();
        loadAllConfigTables(&reader);
        engine::CCSpriteFrameCache* sheets = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* sheet : {"image/ui/common/commonUI.plist", "image/element/character/renwuHead.plist",
                                  "image/element/character/renwuHead1.plist"}) {
            sheets->addSpriteFramesWithFile(sheet);
        }
        engine::EAGLView::createDetached(640, 960);
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        SmartRes::getInstance()->initResolution();
        director->runWithScene(engine::CCScene::create());
        registerGearScreens();
        frame();
    }
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    ConfigHelper reader;
    bench::HeadlessApp app;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

GearStage* gearStage() {
    static GearStage* stage = new GearStage();
    return stage;
}

// The baseline's row: an empty layer of the choice row's size that fills nothing.
class PlainRow : public TableCell {
public:
    static PlainRow* create() {
        auto* row = new PlainRow();
        row->init();
        row->setContentSize(engine::CCSize(620, 170));
        row->autorelease();
        return row;
    }
    void updateCell(engine::CCObject*) override {}
};
class PlainRowLoader : public engine::CCNodeLoaderFor<PlainRowLoader, PlainRow> {};

// The plain row under kind 9's file ("FriendsCell"), written into a scratch folder searched
// before the game bundle.
bool writePlainRowScene() {
    const std::string folder = (std::filesystem::temp_directory_path() / "screenkit-bench-rows").string();
    std::error_code ec;
    std::filesystem::create_directories(folder + "/ccb", ec);
    const std::string json = R"({"format": "ccbc-1", "root": {"class": "FriendsCell", "base": "CCLayer",
        "props": [{"name": "contentSize", "value": [620, 170]}]}})";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::fromJson(json, file, diagnostics, false) || !ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/FriendsCell.ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
    std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    paths.insert(paths.begin(), folder + "/");
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    return true;
}

// One pass from the first row to the last, 20 points a frame, each step drawn.  Answers the
// frames drawn.
int scrollThrough(GearStage* stage, engine::extension::CCTableView* table) {
    const float minY = table->minContainerOffset().y;
    const float maxY = table->maxContainerOffset().y;
    int frames = 0;
    for (float y = minY; y <= maxY; y += 20, ++frames) {
        table->setContentOffset(engine::CCPoint(0, y), false);
        stage->frame();
    }
    table->setContentOffset(engine::CCPoint(0, minY), false);
    engine::gl::api().glFinish();
    return frames;
}

}  // namespace

static void BM_GearListScroll(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    GearStage* stage = gearStage();
    static bool ready = writePlainRowScene() &&
                        ToolkitRegistry::registerCellKind(9, toolkit::loaderOf<PlainRowLoader>, toolkit::isA<PlainRow>);
    if (!ready) {
        state.SkipWithError("cannot write the plain row's scene file");
        return;
    }
    // A player with 1,000 free pieces of type 1.
    Person* person = new Person();
    person->level = "90";
    PersonManager::getInstance()->setPerson(person);
    for (int i = 0; i < 1000; ++i) {
        Equipe* piece = ItemManager::getInstance()->createEquipe("30001");
        piece->id = std::to_string(100000 + i);
        piece->level = std::to_string(1 + i % 90);
        piece->type = "1";
        piece->mainAttrValue = std::to_string(100 + i);
        person->addEquip(piece);
        piece->release();
    }
    engine::CCNode* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    EquipChoicePanel* panel = EquipChoicePanel::create();
    if (scene == nullptr || panel == nullptr) {
        state.SkipWithError(scene == nullptr ? "no running scene" : "the choice panel was not made");
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
        return;
    }
    scene->addChild(panel);
    const int builtBefore = ToolkitRegistry::buildCount(30);
    panel->setEquipType(1, "2");
    stage->frame();
    engine::extension::CCTableView* choice = panel->getTableLayer()->getTableView();

    // The plain list: as many empty rows, the same view and row size.
    engine::CCArray* rows = engine::CCArray::createWithCapacity(1000);
    rows->retain();
    for (int i = 0; i < 1000; ++i) rows->addObject(engine::CCNode::create());
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->retain();  // in the scene only while the baseline runs
    plain->setTableInfo(panel->getTableLayer()->getTableView()->getViewSize(), engine::CCPoint(0, 80),
                        engine::CCSize(640, 183), 9);
    int caseFrames = 0;
    int baselineFrames = 0;
    runAgainstBaselineBetween(
        state, [&] { caseFrames = scrollThrough(stage, choice); },
        [&] {
            panel->setVisible(false);
            scene->addChild(plain);
            plain->reloadTable(rows, 9, false);
        },
        [&] { baselineFrames = scrollThrough(stage, plain->getTableView()); },
        [&] {
            plain->removeFromParentAndCleanup(false);
            panel->setVisible(true);
        });
    state.counters["build_count"] = ToolkitRegistry::buildCount(30) - builtBefore;
    state.counters["frames"] = caseFrames;
    state.counters["baseline_frames"] = baselineFrames;
    panel->removeFromParentAndCleanup(true);
    plain->release();
    rows->release();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_GearListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
