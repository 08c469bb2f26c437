// The screen kit's helpers on the off-screen context, each beside a baseline in the same run
// (ratio = case / baseline).
//
// BM_GearListScroll: the equipment choice screen over 1,000 pieces (rows of kind 30, 640 x 183)
// scrolled from its first row to its last, 20 points a frame, each step drawn; the baseline the
// same pass over a plain list host of the same geometry whose rows are the choice row as its
// scene file draws it, never filled (so the ratio is what the fills cost).
//
// BM_EquipListScroll: the equipment screen on its first tab over 1,000 pieces (rows of kind 1,
// 618 x 180), scrolled end to end at 20 points a frame, against the same host geometry over
// the equipment row as its scene file draws it, never filled (ratio; aim at most 1.5).
// build_count: the equipment rows read from the scene file (at most the visible rows + 2).  Counters: the ratio, the baseline's time, and how many rows the
// choice list's host built (at most the visible rows and two more, however long the list).
// Off-screen at 640 x 960.
//
// BM_CompanionListScroll: the companion screen on tab 0 over 1,000 companions (rows of kind 13,
// 624 x 178) scrolled end to end at 20 points a frame, against the same host geometry over the
// companion row as its scene file draws it, never filled (ratio; aim at most 1.5).  build_count:
// the companion rows read from the scene file (at most visible_rows + 2); printed, not asserted.
//
// BM_LineupOpen: the line-up screen (type 1) built from its scene file for a player with eight
// members, added to the running scene (where it builds its portrait pager, one page per member,
// once) and drawn one frame, against reading the same file with a plain layer loader and
// drawing it one frame (ratio; printed, not asserted): what the screen's own fill costs.
//
// BM_GreySprites: a page greys its captions on every refresh, so greying must cost what
// giving a sprite its ordinary program costs.  The case greys 100 sprites (the program already
// built by an earlier call, as on every refresh after the first); the baseline gives the same
// sprites the default textured program as sprite initialisation does, from the shader cache.
//
// BM_MailList: the mail list is the one list of the screens that grows long (the server
// pushes every mail, and a row formats its date and colours its labels at each fill).  1000
// mails of every kind in the list host as cell kind 7 (MailCell, from the bundle's scene
// file), scrolled end to end at 20 points a frame, each frame drawn and finished, against the
// same host over rows of the mail row's size and picture (the same scene file) whose update
// does nothing, over the same rows and frames (ratio = filled rows / unfilled rows; aim at
// most 1.5): what the fills cost.  build_count: the mail rows read from the scene file (at most
// the visible rows + 2).  Off-screen at 640 x 960.
//
// BM_BagList: the bag is the long list of the shop screens, and every fill of a bag row takes
// the texture its icon showed out of the texture cache.  1000 held items on tab 0 in the list
// host as cell kind 3 (BagCell, from the bundle's scene file), scrolled end to end at 20 points
// a frame, against the same host over rows of the bag row's file whose update does nothing
// (ratio; aim at most 1.5).  build_count: the bag rows read from the scene file (at most the
// visible rows + 2); png_decodes: the times an icon sheet's texture came back into the cache
// during the scroll (a removed texture read again from its file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Item.h"
#include "Classes/ui/panel/bag/BagCell.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/commonLayer/CommonCell.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipPanels.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"
#include "tools/screen-cases/ScreenCases.h"
#include "Classes/ui/panel/xianyou/CompanionScreens.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "bench/ListBenchRows.h"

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

// The gear baseline's row: the equipment choice row as its scene file draws it, never filled,
// under a kind no screen of this benchmark uses (its file the bundle's choice row under that
// kind's name, written into a scratch folder searched first).
class UnfilledEquipTeamCell : public EquipTeamCell {
public:
    static UnfilledEquipTeamCell* create() { return panelCreate<UnfilledEquipTeamCell>(); }
    void updateCell(engine::CCObject*) override {}
};
class UnfilledEquipTeamCellLoader
    : public engine::CCNodeLoaderFor<UnfilledEquipTeamCellLoader, UnfilledEquipTeamCell> {};
constexpr int kPlainRowKind = 25;

// The equipment screen's baseline row: the equipment row as its scene file draws it, never
// filled, under another kind of its own.
class UnfilledEquipCell : public EquipCell {
public:
    static UnfilledEquipCell* create() { return panelCreate<UnfilledEquipCell>(); }
    void updateCell(engine::CCObject*) override {}
};
class UnfilledEquipCellLoader : public engine::CCNodeLoaderFor<UnfilledEquipCellLoader, UnfilledEquipCell> {};
constexpr int kEquipBaselineKind = 36;

bool writeSceneAs(const char* source, const char* target);

// One pass from the first row to the last, 20 points a frame, each step drawn and finished.
// Answers the frames drawn.
int scrollThrough(screens::ScreenStage& stage, engine::extension::CCTableView* table) {
    const float minY = table->minContainerOffset().y;
    const float maxY = table->maxContainerOffset().y;
    int frames = 0;
    for (float y = minY; y <= maxY; y += 20, ++frames) {
        table->setContentOffset(engine::CCPoint(0, y), false);
        stage.step();
        engine::gl::api().glFinish();
    }
    table->setContentOffset(engine::CCPoint(0, minY), false);
    return frames;
}

// The off-screen surface the list benchmarks draw on, made once.
engine::platform::GLSurface* benchSurface(benchmark::State& state) {
    static std::string reason;
    static std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::createOffscreenSurface(screens::kWidth, screens::kHeight, &reason);
    if (!surface) state.SkipWithError(("no surfaceless context: " + reason).c_str());
    return surface.get();
}

// Labels render with the pinned fonts of the tests.
const bool g_pinnedFonts = setenv("FONTCONFIG_FILE", ENGINE_BENCH_FONTS_CONF, 1) == 0;

// The baseline's row: the mail row as its scene file draws it, never filled.
class UnfilledMailCell : public MailCell {
public:
    static UnfilledMailCell* create() { return panelCreate<UnfilledMailCell>(); }
    void updateCell(engine::CCObject*) override {}
};
class UnfilledMailCellLoader : public engine::CCNodeLoaderFor<UnfilledMailCellLoader, UnfilledMailCell> {};

// The baseline rows' kind: one no screen of this benchmark uses, its file (the bundle's mail
// row under that kind's name) written into a scratch folder searched first.
constexpr int kBaselineKind = 18;

// The bag's baseline rows: the bag row as its scene file draws it, never filled, under a kind
// no screen of this benchmark uses.
class UnfilledBagCell : public BagCell {
public:
    static UnfilledBagCell* create() { return panelCreate<UnfilledBagCell>(); }
    void updateCell(engine::CCObject*) override {}
};
class UnfilledBagCellLoader : public engine::CCNodeLoaderFor<UnfilledBagCellLoader, UnfilledBagCell> {};
constexpr int kBagBaselineKind = 35;

class UnfilledXianyouCell : public XianyouCell {
public:
    static UnfilledXianyouCell* create() { return panelCreate<UnfilledXianyouCell>(); }
    void updateCell(engine::CCObject*) override {}
};
class UnfilledXianyouCellLoader
    : public engine::CCNodeLoaderFor<UnfilledXianyouCellLoader, UnfilledXianyouCell> {};

// The bundle's scene file `source` written under the root class `target` into a scratch folder
// searched first.
bool writeSceneAs(const char* source, const char* target);

bool writeBaselineScene() { return writeSceneAs("MailCell", "LiudaoRankCell"); }

bool writeSceneAs(const char* sourceName, const char* target) {
    const std::string folder = (std::filesystem::temp_directory_path() / "screenkit-bench-cells").string();
    std::error_code ec;
    std::filesystem::create_directories(folder + "/ccb", ec);
    const std::string path =
        engine::CCFileUtils::sharedFileUtils()->fullPathForFilename((std::string("ccb/") + sourceName + ".ccbi").c_str());
    std::ifstream in(path, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ccbi::File file;
    ccbi::Error readError;
    if (source.empty() ||
        !ccbi::decode(reinterpret_cast<const uint8_t*>(source.data()), source.size(), file, readError)) {
        return false;
    }
    file.root.cls = target;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/" + target + ".ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
    std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    if (std::find(paths.begin(), paths.end(), folder) == paths.end()) {
        paths.insert(paths.begin(), folder);
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
    return true;
}

// 1000 held items of the sample table's kinds, as the model keeps them.
engine::CCArray* makeBag() {
    struct Kind {
        const char* typeId;
        const char* name;
        const char* operation;
        const char* quality;
    };
    const Kind kinds[] = {{"40011", "青铜宝箱", "1", "2"}, {"40012", "青铜钥匙", "0", "1"}, {"40013", "培元丹", "2", "5"},
                          {"40043", "改名卡", "4", "1"},   {"40014", "战书", "2", "2"},     {"40017", "洗练石", "1", "1"}};
    engine::CCArray* items = engine::CCArray::createWithCapacity(1000);
    for (int i = 0; i < 1000; ++i) {
        const Kind& kind = kinds[i % 6];
        auto* item = new sClient::Item();
        item->id = std::to_string(200001 + i);
        item->typeID = kind.typeId;
        item->code = std::string("item") + kind.typeId;
        item->name = kind.name;
        item->description = "随身行囊中的第" + std::to_string(i + 1) + "件物品。";
        item->count = std::to_string(1 + i % 99);
        item->operation = kind.operation;
        item->quality = kind.quality;
        items->addObject(item);
        item->release();
    }
    return items;
}

// 1000 mails of every kind, as the model keeps them.
engine::CCArray* makeMails() {
    engine::CCArray* mails = engine::CCArray::createWithCapacity(1000);
    for (int i = 0; i < 1000; ++i) {
        auto* mail = new MailInfo();
        mail->id = std::to_string(10000 + i);
        mail->type = i % 10;
        mail->hasattachment = i % 10 == 6;
        mail->friendadded = i % 20 == 3;
        mail->senderid = std::to_string(30000 + i % 50);
        mail->sendername = "道友" + std::to_string(i % 50);
        mail->subject = "第" + std::to_string(i) + "封来信";
        mail->content = "山中岁月长，偶得灵草一株，赠与道友。";
        mail->sendtime = std::to_string(1700000000 - i * 3600);
        mails->addObject(mail);
        mail->release();
    }
    return mails;
}

}  // namespace

namespace {

// What both gear list benchmarks read once per process (the client's tables, texts, sheets and
// the gear registrations), and their baseline row: the bundle's scene file `row` written under
// the class name of `kind`, registered with `Loader`.
template <class Loader, class Cell>
bool prepareGearList(benchmark::State& state, const char* row, const char* kindClass, int kind) {
    static ConfigHelper reader;
    static const bool loaded = [] {
        LangMgr::getInstance()->loadLangFile();
        loadAllConfigTables(&reader);
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
    SmartRes::getInstance()->initResolution();
    engine::CCSpriteFrameCache* sheets = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : {"image/ui/common/commonUI.plist", "image/element/character/renwuHead.plist",
                              "image/element/character/renwuHead1.plist"}) {
        sheets->addSpriteFramesWithFile(sheet);
    }
    loadGameSheets();
    registerGearScreens();
    if (!writeSceneAs(row, kindClass)) {
        state.SkipWithError("cannot write the baseline row's scene file");
        return false;
    }
    if (!ToolkitRegistry::hasCellKind(kind)) {
        ToolkitRegistry::registerCellKind(kind, toolkit::loaderOf<Loader>, toolkit::isA<Cell>);
    }
    return true;
}

// A player of level 90 with 1,000 pieces of the templates in turn, one in `wornEvery` worn
// (0: none), made the current player.
Person* seedPieces(std::initializer_list<const char*> templates, int wornEvery) {
    Person* person = new Person();
    person->level = "90";
    person->coin = "100000000";
    PersonManager::getInstance()->setPerson(person);
    const std::vector<const char*> kinds(templates);
    for (int i = 0; i < 1000; ++i) {
        Equipe* piece = ItemManager::getInstance()->createEquipe(kinds[static_cast<size_t>(i) % kinds.size()]);
        piece->id = std::to_string(100000 + i);
        piece->level = std::to_string(1 + i % 90);
        if (wornEvery > 0 && i % wornEvery == 0) piece->equiptorid = "2";
        piece->mainAttrValue = std::to_string(100 + i);
        person->addEquip(piece);
        piece->release();
    }
    return person;
}

// Scrolls the panel's `list` end to end against the same pass over a host of the same view
// over 1,000 rows of the baseline `kind` (the panel hidden meanwhile), and sets the counters:
// the rows of `caseKind` built since `builtBefore`, and the frames of each pass.  Then takes
// the panel and the player down.
void scrollAgainstUnfilled(benchmark::State& state, screens::ScreenStage& stage, engine::CCScene* scene,
                           engine::CCNode* panel, engine::extension::CCTableView* list,
                           const engine::CCSize& cellSize, int kind, int caseKind, int builtBefore, Person* person) {
    engine::CCArray* rows = engine::CCArray::createWithCapacity(1000);
    rows->retain();
    for (int i = 0; i < 1000; ++i) rows->addObject(engine::CCNode::create());
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->retain();  // in the scene only while the baseline runs
    plain->setTableInfo(list->getViewSize(), engine::CCPoint(0, 80), cellSize, kind);
    int caseFrames = 0;
    int baselineFrames = 0;
    runAgainstBaselineBetween(
        state, [&] { caseFrames = scrollThrough(stage, list); },
        [&] {
            panel->setVisible(false);
            scene->addChild(plain);
            plain->reloadTable(rows, kind, false);
        },
        [&] { baselineFrames = scrollThrough(stage, plain->getTableView()); },
        [&] {
            plain->removeFromParentAndCleanup(false);
            panel->setVisible(true);
        });
    state.counters["build_count"] = ToolkitRegistry::buildCount(caseKind) - builtBefore;
    state.counters["frames"] = caseFrames;
    state.counters["baseline_frames"] = baselineFrames;
    panel->removeFromParentAndCleanup(true);
    plain->release();
    rows->release();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// The list screen `panel` (null: skipped, "`what` was not made") in a new scene, `ready` run once
// it is there, shown, and its list scrolled by scrollAgainstUnfilled; visible_rows: the rows of
// `cellSize` its view holds.
template <class Panel>
void showAndScroll(benchmark::State& state, screens::ScreenStage& stage, Panel* panel, const char* what,
                   Person* person, const engine::CCSize& cellSize, int kind, int caseKind,
                   const std::function<void(Panel*)>& ready = {}) {
    if (panel == nullptr) {
        state.SkipWithError((std::string(what) + " was not made").c_str());
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
        return;
    }
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(panel);
    const int builtBefore = ToolkitRegistry::buildCount(caseKind);
    if (ready) ready(panel);
    stage.show(scene);
    engine::extension::CCTableView* list = panel->getTableLayer()->getTableView();
    state.counters["visible_rows"] = list->getViewSize().height / cellSize.height;
    scrollAgainstUnfilled(state, stage, scene, panel, list, cellSize, kind, caseKind, builtBefore, person);
}

}  // namespace

static void BM_GearListScroll(benchmark::State& state) {
    engine::platform::GLSurface* surface = benchSurface(state);
    if (surface == nullptr) return;
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    if (!prepareGearList<UnfilledEquipTeamCellLoader, UnfilledEquipTeamCell>(state, "EquipTeamCell", "RobbyInfoCell",
                                                                              kPlainRowKind)) {
        return;
    }
    // A player with 1,000 free pieces of type 1.
    Person* person = seedPieces({"30001"}, 0);
    showAndScroll<EquipChoicePanel>(state, stage, EquipChoicePanel::create(), "the choice panel", person,
                                    engine::CCSize(640, 183), kPlainRowKind, 30,
                                    [](EquipChoicePanel* panel) { panel->setEquipType(1, "2"); });
}
// One pass each way: a pass draws about 9,000 frames (two minutes on the software renderer).
BENCHMARK(BM_GearListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_EquipListScroll(benchmark::State& state) {
    engine::platform::GLSurface* surface = benchSurface(state);
    if (surface == nullptr) return;
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    if (!prepareGearList<UnfilledEquipCellLoader, UnfilledEquipCell>(state, "EquipCell", "TempleUnActiveCell",
                                                                      kEquipBaselineKind)) {
        return;
    }
    // A player with 1,000 pieces of the three types, one in ten worn; the screen on its first tab.
    Person* person = seedPieces({"30001", "30002", "30003"}, 10);
    GameInfo::getInstance()->setEquipPage(0);
    showAndScroll<EquipPanels>(state, stage, EquipPanels::create(), "the equipment screen", person,
                               engine::CCSize(EquipPanels::kCellWidth, EquipPanels::kCellHeight), kEquipBaselineKind,
                               EquipPanels::kCellKind);
}
BENCHMARK(BM_EquipListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_MailList(benchmark::State& state) {
    engine::platform::GLSurface* surface = benchSurface(state);
    if (surface == nullptr) return;
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "image/ui/friendAndMail/friendAndMail.plist");
    if (!writeBaselineScene()) {
        state.SkipWithError("cannot write the baseline rows' scene file");
        return;
    }
    if (!ToolkitRegistry::hasCellKind(7)) {
        ToolkitRegistry::registerCellKind(7, toolkit::loaderOf<MailCellLoader>, toolkit::isA<MailCell>);
    }
    if (!ToolkitRegistry::hasCellKind(kBaselineKind)) {
        ToolkitRegistry::registerCellKind(kBaselineKind, toolkit::loaderOf<UnfilledMailCellLoader>,
                                          toolkit::isA<UnfilledMailCell>);
    }
    engine::CCArray* mails = makeMails();
    mails->retain();
    engine::CCScene* scene = engine::CCScene::create();
    auto host = [&](int kind) {
        CCTableViewLayer* list = CCTableViewLayer::create();
        list->setTableInfo(engine::CCSize(624, 705), engine::CCPoint(8, 100), engine::CCSize(624, 178), kind);
        scene->addChild(list);
        list->reloadTable(mails, kind, false);
        return list;
    };
    const int buildsBefore = ToolkitRegistry::buildCount(7);
    CCTableViewLayer* mailList = host(7);
    CCTableViewLayer* emptyList = host(kBaselineKind);
    stage.show(scene);
    // Scrolled end to end, one frame drawn and finished every 20 points.
    auto pass = [&](CCTableViewLayer* shown, CCTableViewLayer* hidden) {
        shown->setVisible(true);
        hidden->setVisible(false);
        scrollThrough(stage, shown->getTableView());
    };
    runAgainstBaseline(state, [&] { pass(mailList, emptyList); }, [&] { pass(emptyList, mailList); });
    state.counters["build_count"] = ToolkitRegistry::buildCount(7) - buildsBefore;
    benchmark::DoNotOptimize(g_pinnedFonts);
    state.counters["visible_rows"] = 705.0 / 178.0;
    // The rows drawn are alike; what differs is the fill of each row that comes into view.
    mailList->removeFromParentAndCleanup(true);
    emptyList->removeFromParentAndCleanup(true);
    mails->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MailList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_BagList(benchmark::State& state) {
    static std::string reason;
    static std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::createOffscreenSurface(screens::kWidth, screens::kHeight, &reason);
    if (!surface) {
        state.SkipWithError(("no surfaceless context: " + reason).c_str());
        return;
    }
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    const char* const sheets[] = {"image/ui/common/commonUI.plist", "image/ui/shop/shop.plist",
                                  "image/element/character/renwuHead.plist", "image/element/character/renwuHead1.plist"};
    const char* const textures[] = {"image/ui/common/commonUI.png", "image/ui/shop/shop.png",
                                    "image/element/character/renwuHead.png", "image/element/character/renwuHead1.png"};
    for (const char* sheet : sheets) frames->addSpriteFramesWithFile(sheet);
    loadGameSheets();
    if (!writeSceneAs("BagCell", "XiaohaoAwardCell")) {
        state.SkipWithError("cannot write the baseline rows' scene file");
        return;
    }
    if (!ToolkitRegistry::hasCellKind(3)) {
        ToolkitRegistry::registerCellKind(3, toolkit::loaderOf<BagCellLoader>, toolkit::isA<BagCell>);
    }
    if (!ToolkitRegistry::hasCellKind(kBagBaselineKind)) {
        ToolkitRegistry::registerCellKind(kBagBaselineKind, toolkit::loaderOf<UnfilledBagCellLoader>,
                                          toolkit::isA<UnfilledBagCell>);
    }
    engine::CCArray* items = makeBag();
    items->retain();
    engine::CCScene* scene = engine::CCScene::create();
    auto host = [&](int kind) {
        CCTableViewLayer* list = CCTableViewLayer::create();
        list->setTableInfo(engine::CCSize(620, 720), engine::CCPoint(10, 100), engine::CCSize(620, 180), kind);
        scene->addChild(list);
        list->reloadTable(items, kind, false);
        return list;
    };
    const int buildsBefore = ToolkitRegistry::buildCount(3);
    CCTableViewLayer* bagList = host(3);
    CCTableViewLayer* emptyList = host(kBagBaselineKind);
    stage.show(scene);
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    int decodes = 0;
    auto pass = [&](CCTableViewLayer* shown, CCTableViewLayer* hidden, bool counting) {
        shown->setVisible(true);
        hidden->setVisible(false);
        engine::extension::CCTableView* table = shown->getTableView();
        const float minY = table->minContainerOffset().y;
        const float maxY = table->maxContainerOffset().y;
        for (float y = minY; y <= maxY; y += 20) {
            bool absent[4];
            for (int t = 0; t < 4; ++t) absent[t] = cache->textureForKey(textures[t]) == nullptr;
            table->setContentOffset(engine::CCPoint(0, y), false);
            stage.step();
            engine::gl::api().glFinish();
            if (!counting) continue;
            for (int t = 0; t < 4; ++t) {
                if (absent[t] && cache->textureForKey(textures[t]) != nullptr) ++decodes;
            }
        }
        table->setContentOffset(engine::CCPoint(0, minY), false);
    };
    runAgainstBaseline(state, [&] { pass(bagList, emptyList, true); }, [&] { pass(emptyList, bagList, false); });
    state.counters["build_count"] = ToolkitRegistry::buildCount(3) - buildsBefore;
    state.counters["visible_rows"] = 720.0 / 180.0;
    state.counters["png_decodes"] = decodes;
    benchmark::DoNotOptimize(g_pinnedFonts);
    bagList->removeFromParentAndCleanup(true);
    emptyList->removeFromParentAndCleanup(true);
    items->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_BagList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_LineupOpen(benchmark::State& state) {
    engine::platform::GLSurface* surface = benchSurface(state);
    if (surface == nullptr) return;
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    if (!prepareGearList<UnfilledEquipCellLoader, UnfilledEquipCell>(state, "EquipCell", "TempleUnActiveCell",
                                                                     kEquipBaselineKind)) {
        return;
    }
    registerLineupScreens();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "image/ui/zhenrong/zhenrong.plist");
    // A player of level 45 with eight line-up members of the sample table's companions.
    Person* person = new Person();
    person->level = "45";
    person->name = "青鸾";
    const char* kinds[] = {"10902", "10001", "10002", "10003", "10004", "10005", "10006", "10117"};
    for (int i = 0; i < 8; ++i) {
        NPC* npc = new NPC();
        npc->id = std::to_string(500 + i);
        npc->typeID = kinds[i];
        if (Character* row = PersonManager::getInstance()->getNpcData(npc->typeID)) {
            npc->name = row->name;
            npc->code = row->code;
        }
        npc->position = std::to_string(i + 1);
        npc->level = std::to_string(40 - i);
        npc->attack = std::to_string(300 + 20 * i);
        npc->defense = std::to_string(220 + 15 * i);
        npc->maxhp = std::to_string(3200 + 150 * i);
        npc->magic = std::to_string(200 + 10 * i);
        npc->battlepower = std::to_string(1600 - 40 * i);
        npc->ismain = i == 0;
        person->addNpc(npc);
        npc->release();
    }
    person->updateLineup();
    PersonManager::getInstance()->setPerson(person);
    GameInfo::getInstance()->setRenwuSubPage("0");

    engine::CCScene* scene = engine::CCScene::create();
    stage.show(scene);
    bool made = true;
    const auto openScreen = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        CCPanel* panel = HubRegistry::makePanel(PanelType_RenWu, nullptr);
        if (panel == nullptr) {
            made = false;
        } else {
            scene->addChild(panel);
            stage.step();
            engine::gl::api().glFinish();
            panel->removeFromParentAndCleanup(true);
        }
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    const auto readPlain = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        engine::CCNode* plain =
            GameHelper::createNodeFromCCB("ccb/", "diziListLayer", engine::CCLayerLoader::loader(), nullptr);
        if (plain == nullptr) {
            made = false;
        } else {
            scene->addChild(plain);
            stage.step();
            engine::gl::api().glFinish();
            plain->removeFromParentAndCleanup(true);
        }
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    // Once each untimed, so the sheets, textures and scene file are cached for both.
    openScreen();
    readPlain();
    runAgainstBaseline(state, openScreen, readPlain);
    if (!made) state.SkipWithError("the line-up screen or its plain reading was not made");
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
}
BENCHMARK(BM_LineupOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_CompanionListScroll(benchmark::State& state) {
    engine::platform::GLSurface* surface = benchSurface(state);
    if (surface == nullptr) return;
    screens::ScreenStage stage(*surface);
    if (!stage.ok()) {
        state.SkipWithError("the stage could not take its size");
        return;
    }
    // The game's own registrations first, so the baseline takes a kind none of them uses.
    registerGearScreens();
    registerCompanionScreens();
    static const int baselineKind = benchrows::freeCellKind();
    const cellkinds::Row* row = baselineKind < 0 ? nullptr : cellkinds::row(baselineKind);
    if (row == nullptr || std::string(row->sceneFile) != row->cellClass) {
        state.SkipWithError("no free cell kind reads its own scene file for the baseline rows");
        return;
    }
    if (!prepareGearList<UnfilledXianyouCellLoader, UnfilledXianyouCell>(state, "XianyouCell", row->cellClass,
                                                                          baselineKind)) {
        return;
    }
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(XianyouPanel::kSheet);
    // A player of level 90 with 1,000 companions of the sample table's templates, at every grade
    // and level, eight of them in the line-up; the screen on its first tab.
    Person* person = new Person();
    person->level = "90";
    person->coin = "100000000";
    PersonManager::getInstance()->setPerson(person);
    const char* kinds[] = {"10902", "10001", "10002", "10003", "10004", "10005", "10006", "10117"};
    for (int i = 0; i < 1000; ++i) {
        auto* npc = dynamic_cast<NPC*>(PersonManager::getInstance()->createNpc(kinds[i % 8], 1));
        if (npc == nullptr) continue;
        npc->id = std::to_string(300000 + i);
        npc->position = i < 8 ? std::to_string(i + 1) : "0";
        npc->potential = std::to_string(i % 6);
        npc->level = std::to_string(1 + i % 90);
        npc->battlepower = std::to_string(900 + 7 * i);
        npc->ismain = i == 0;
        person->addNpc(npc);
        npc->release();
    }
    GameInfo::getInstance()->setXianyouPage(0);
    showAndScroll<XianyouPanel>(state, stage, XianyouPanel::create(), "the companion screen", person,
                                engine::CCSize(XianyouPanel::kCellWidth, XianyouPanel::kCellHeight), baselineKind,
                                XianyouPanel::kCompanionKind);
}
BENCHMARK(BM_CompanionListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
