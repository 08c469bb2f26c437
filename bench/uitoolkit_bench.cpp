// The toolkit's front ends against the reads under them, on the off-screen context.
//   box open: MessageBoxManager::show of a two-button box with its dim layer plus one frame
//   drawn, against the same box drawn by hand: "MessageBox" read with createNodeFromCCB, its
//   text set, added to the scene at the window's centre and one frame drawn (ratio = show and
//   frame / read and frame).  The front end should add nothing costly to the read and the
//   drawing: aim at most 1.3.  Also reported: the show alone against the read alone
//   (ratio_show), each side's frame (frame_us, baseline_frame_us) and, untimed in the case, a
//   frame with nothing on the scene (empty_frame_us): what any frame costs by itself.
//   effect play: UIEffectsManager::playEffect of a loaded once-through type, against making the
//   same armature with CCArmature::create, playWithIndex and addChild by hand (ratio = play /
//   by hand).  The service's table and checks should cost little: aim at most 1.2.
//   list scroll: 1000 records in a four-row host scrolled end to end at 20 points a step,
//   the time in the host's cell factory (reuse: tag, index, record) against calling
//   updateCell on pre-built cells for the same indices (ratio = factory / plain updates; aim
//   at most 1.5 with a label written per row, /1; /0 has an empty update and shows the
//   factory's own cost per cell).
//   build_count: the list cells read from the scene file (about the visible rows + 1).
//   page swipe: one turning swipe across a 10-page CCScrollPanel (touch down, two moves, the
//   release) and the 20 frames of its glide and snap, against moving the page container by
//   hand through the same positions over as many frames (ratio = swipe / by hand; aim at
//   most 2).
//   prompt build: MessageBoxEx::setMsg of a stamina purchase prompt (type 2, price 20) on a
//   box read once, against making the same ten labels (font, size, colour, anchor, text) and
//   the currency icon directly into a container node (ratio = setMsg / direct; aim at most
//   1.5).  The prompt's own work is the language texts, the player's VIP rows and the
//   layout; the texts of the direct build are taken from a first setMsg, untimed.
//   sprite churn: 100 touchable sprites made on one image and destroyed, against plain
//   sprites (printed only: each destroyed touchable sprite drops the image from the cache,
//   so the next one loads it again, as intended).
#include <benchmark/benchmark.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxEx.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "bench/BenchApp.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

namespace {

// The game bundle, a 640 x 960 view without a surface of its own (drawing goes to the
// context's), the language file and the common sheet, and an empty running scene: made once.
struct Stage {
    Stage() {
        engine::CCFileUtilsLinux::setBundleRoot(UITOOLKIT_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        LangMgr::getInstance()->loadLangFile();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/ui/common/commonUI.plist");
        loadGameSheets();
        engine::EAGLView::createDetached(640, 960);
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        engine::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, engine::kResolutionShowAll);
        director->runWithScene(engine::CCScene::create());
        frame();
    }
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    bench::HeadlessApp app;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

// The one stage of the process, shared by every case.
Stage* theStage() {
    static Stage* stage = new Stage();
    return stage;
}

void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

// The software rasteriser keeps the draws it is given until something flushes them, and on
// the off-screen context nothing presents: without a flush the work of every earlier
// iteration piles up and is paid wherever the pile happens to fill, inside a timed frame or
// not.  Flushed and waited for outside the timed parts, each timed frame pays for its own
// draws only, as a frame after a present does.
void finishDrawing() { engine::gl::api().glFinish(); }

void BM_BoxOpen(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    Stage* stage = theStage();
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    const engine::CCSize window = engine::CCDirector::sharedDirector()->getWinSize();
    engine::CCNode* read = nullptr;
    std::chrono::steady_clock::duration showTime{};
    std::chrono::steady_clock::duration frameTime{};
    std::chrono::steady_clock::duration readTime{};
    std::chrono::steady_clock::duration baselineFrameTime{};
    std::chrono::steady_clock::duration emptyFrameTime{};
    runAgainstBaselineBetween(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            manager->show("box open", 1, nullptr, true, false);
            const auto t1 = std::chrono::steady_clock::now();
            stage->frame();
            frameTime += std::chrono::steady_clock::now() - t1;
            showTime += t1 - t0;
        },
        [&] {
            if (MessageBoxPanel* panel = manager->getCurrentPanel())
                panel->getMessageBox()->callBackClose(nullptr);
            stage->frame();
            drain();
            // A frame with nothing on the scene: what any frame costs.
            const auto t0 = std::chrono::steady_clock::now();
            stage->frame();
            emptyFrameTime += std::chrono::steady_clock::now() - t0;
            finishDrawing();
        },
        [&] {
            // The box the show draws, by hand: read, its text set, its dim layer on, at the
            // window's centre over the scene, and the frame.
            const auto t0 = std::chrono::steady_clock::now();
            read = GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxLoader::loader(), nullptr);
            const auto t1 = std::chrono::steady_clock::now();
            if (auto* box = dynamic_cast<MessageBox*>(read)) {
                if (box->getMsgLabel() != nullptr) box->getMsgLabel()->setString("box open");
                if (box->getDimLayer() != nullptr) box->getDimLayer()->setVisible(true);
                box->setPosition(engine::CCPoint(window.width / 2, window.height / 2));
                scene->addChild(box, MessageBoxPanel::kZOrder);
            }
            const auto t2 = std::chrono::steady_clock::now();
            stage->frame();
            baselineFrameTime += std::chrono::steady_clock::now() - t2;
            readTime += t1 - t0;
        },
        [&] {
            if (read != nullptr && read->getParent() != nullptr) read->removeFromParentAndCleanup(true);
            read = nullptr;
            stage->frame();
            drain();
            finishDrawing();
        });
    // The split: the front end's own share against the read, and the frames drawn after them.
    const double iterations = static_cast<double>(state.iterations());
    const double readUs = std::chrono::duration<double, std::micro>(readTime).count();
    if (iterations > 0 && readUs > 0) {
        state.counters["ratio_show"] = std::chrono::duration<double, std::micro>(showTime).count() / readUs;
        state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frameTime).count() / iterations;
        state.counters["baseline_frame_us"] =
            std::chrono::duration<double, std::micro>(baselineFrameTime).count() / iterations;
        state.counters["empty_frame_us"] =
            std::chrono::duration<double, std::micro>(emptyFrameTime).count() / iterations;
    }
}
BENCHMARK(BM_BoxOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EffectPlay(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    theStage();  // the context and the running scene, shared with the other cases
    engine::CCNode* parent = engine::CCNode::create();
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(parent);
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    effects->playEffect(13, parent, false);  // loaded before the timing
    parent->removeAllChildrenWithCleanup(true);
    const char* const name = UIEffectsManager::kindName(UIEffectsManager::kindOfType(13));
    auto clear = [&] {
        parent->removeAllChildrenWithCleanup(true);
        drain();
    };
    runAgainstBaselineBetween(
        state, [&] { effects->playEffect(13, parent, false); }, clear,
        [&] {
            engine::extension::CCArmature* armature = engine::extension::CCArmature::create(name);
            armature->getAnimation()->playWithIndex(0, -1, -1, 0, 10000);
            parent->addChild(armature, UIEffectsManager::kEffectZOrder, 13);
        },
        clear);
    parent->removeFromParentAndCleanup(true);
}
BENCHMARK(BM_EffectPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A page of the swipe case.
class BenchPage : public PanelCell {
public:
    static BenchPage* create(int kind) {
        auto* page = new BenchPage();
        page->init();
        page->setPageType(kind);
        page->autorelease();
        return page;
    }
};

void BM_PageSwipe(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    Stage* stage = theStage();
    SmartRes::getInstance()->initResolution();  // the page view's height comes from the screen
    CCScrollPanel* panel = CCScrollPanel::create();
    for (int kind = 1; kind <= 10; ++kind)
        panel->addPanel(BenchPage::create(kind), engine::CCRect(0, 0, 640, 960), 0);
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(panel);
    extool::CCScrollView* view = panel->getPageView();
    engine::CCNode* container = view->getContainer();
    constexpr int kFrames = 20;
    std::vector<engine::CCPoint> path(kFrames);
    auto home = [&] {
        container->stopAllActions();
        view->setContentOffset(engine::CCPoint(-640 * 4, 0), false);
        view->setPageOffset(-640 * 4);
        stage->frame();
    };
    home();
    runAgainstBaselineBetween(
        state,
        [&] {
            // Through the view's touch entry, as the platform delivers them (view points).
            engine::CCEGLView* glView = engine::CCEGLView::sharedOpenGLView();
            int id = 0;
            float xs[] = {560};
            float ys[] = {400};
            glView->handleTouchesBegin(1, &id, xs, ys);
            xs[0] = 380;
            glView->handleTouchesMove(1, &id, xs, ys);
            xs[0] = 200;
            glView->handleTouchesMove(1, &id, xs, ys);
            glView->handleTouchesEnd(1, &id, xs, ys);
            for (int i = 0; i < kFrames; ++i) {
                stage->frame();
                path[i] = container->getPosition();
            }
        },
        home,
        [&] {
            for (int i = 0; i < kFrames; ++i) {
                container->setPosition(path[i]);
                stage->frame();
            }
        },
        home);
    if (path.back().x != -640 * 5) state.SkipWithError("the swipe did not turn one page");
    panel->removeFromParentAndCleanup(true);
    drain();
}
BENCHMARK(BM_PageSwipe)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A label piece of a laid-out prompt: its text, colour and position, read back to be made
// again directly.
struct PromptPiece {
    std::string text;
    engine::ccColor3B colour;
    engine::CCPoint position;
    bool withIcon;
};

void BM_PromptBuild(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    theStage();
    // The sample tables (VIP rows) and a player as the demo's: VIP 1, one stamina purchase.
    static ConfigHelper reader;
    static bool loaded = (loadAllConfigTables(&reader), true);
    benchmark::DoNotOptimize(loaded);
    Person person;
    person.vip = "1";
    person.dollar = "1000";
    person.buystaminatime = "1";
    PersonManager::getInstance()->setPerson(&person);

    auto* box = dynamic_cast<MessageBoxEx*>(
        GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxExLoader::loader(), nullptr));
    if (box == nullptr) {
        PersonManager::getInstance()->setPerson(nullptr);
        state.SkipWithError("cannot read ccb/MessageBox.ccbi");
        return;
    }
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(box);
    box->setType(MessageBoxEx::kBuyStamina);
    engine::CCDictionary* data = engine::CCDictionary::create();
    data->setObject(engine::CCInteger::create(20), DT_MessageEx::kPriceKey);
    DT_MessageEx* record = DT_MessageEx::create();
    record->setType(MessageBoxEx::kBuyStamina);
    record->setData(data);
    record->retain();

    // What the prompt lays out: every piece's label, and whether it carries the icon.
    box->setMsg(record, MessageBoxEx::kBuyStamina, nullptr, true, true);
    std::vector<PromptPiece> pieces;
    engine::CCArray* made = box->getContentNode()->getChildren();
    for (unsigned i = 0; made != nullptr && i < made->count(); ++i) {
        auto* piece = static_cast<engine::CCNode*>(made->objectAtIndex(i));
        auto* label = dynamic_cast<engine::CCLabelTTF*>(static_cast<engine::CCNode*>(piece->getChildren()->objectAtIndex(0)));
        if (label == nullptr) continue;
        pieces.push_back({label->getString(), label->getColor(), piece->getPosition(), piece->getChildrenCount() > 1});
    }
    engine::CCNode* direct = engine::CCNode::create();
    direct->retain();
    auto clearPrompt = [&] {
        box->getContentNode()->removeAllChildrenWithCleanup(true);
        drain();
    };
    auto clearDirect = [&] {
        direct->removeAllChildrenWithCleanup(true);
        drain();
    };
    clearPrompt();
    runAgainstBaselineBetween(
        state, [&] { box->setMsg(record, MessageBoxEx::kBuyStamina, nullptr, true, true); },
        clearPrompt,
        [&] {
            for (const PromptPiece& piece : pieces) {
                engine::CCLabelTTF* label = engine::CCLabelTTF::create(piece.text.c_str(), "Helvetica-Bold", 30);
                label->setColor(piece.colour);
                label->setAnchorPoint(engine::CCPoint(0, 0.5f));
                label->setPosition(piece.position);
                direct->addChild(label);
                if (piece.withIcon) {
                    engine::CCSprite* icon = engine::CCSprite::createWithSpriteFrameName("bg_016.png");
                    icon->setAnchorPoint(engine::CCPoint(0, 0.5f));
                    icon->setPosition(engine::CCPoint(piece.position.x + label->getContentSize().width + 10,
                                                      piece.position.y));
                    direct->addChild(icon);
                }
            }
        },
        clearDirect);
    state.counters["labels"] = static_cast<double>(pieces.size());
    if (pieces.size() != 10) state.SkipWithError("the prompt did not lay out ten labels");
    direct->release();
    record->release();
    box->removeFromParentAndCleanup(true);
    drain();
    PersonManager::getInstance()->setPerson(nullptr);
}
BENCHMARK(BM_PromptBuild)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The list cell of the scroll case: it keeps a sum of what it is shown, as a screen's cell
// reads its record.
// With g_labelRows a cell also writes its number into a label, as the game's cells show text.
bool g_labelRows = false;

class BenchCell : public TableCell {
public:
    static BenchCell* create() {
        auto* cell = new BenchCell();
        cell->init();
        cell->m_label = engine::CCLabelTTF::create("0", "Helvetica", 24);
        cell->addChild(cell->m_label);
        cell->autorelease();
        return cell;
    }
    void updateCell(engine::CCObject* record) override {
        m_sum += static_cast<unsigned>(getCellIndex()) + (record != nullptr ? record->retainCount() : 0u);
        if (g_labelRows) m_label->setString(std::to_string(getCellIndex()).c_str());
    }
    unsigned sum() const { return m_sum; }

private:
    unsigned m_sum = 0;
    engine::CCLabelTTF* m_label = nullptr;
};

class BenchCellLoader : public engine::CCNodeLoaderFor<BenchCellLoader, BenchCell> {};

// Records the indices the table asks for, so the baseline updates the same ones.
class BenchHost : public CCTableViewLayer {
public:
    static BenchHost* create() {
        auto* host = new BenchHost();
        host->init();
        host->autorelease();
        return host;
    }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override {
        if (asked != nullptr) asked->push_back(index);
        const auto t0 = std::chrono::steady_clock::now();
        engine::extension::CCTableViewCell* cell = CCTableViewLayer::tableCellAtIndex(table, index);
        if (factoryTime != nullptr) {
            *factoryTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        return cell;
    }
    std::vector<unsigned>* asked = nullptr;
    double* factoryTime = nullptr;
};

// The test cell "TestCell" written under kind 7's file ("MailCell") into a scratch bundle
// folder searched before the game bundle.
bool writeListCellScene() {
    const std::string folder = (std::filesystem::temp_directory_path() / "uitoolkit-bench-cells").string();
    std::error_code ec;
    std::filesystem::create_directories(folder + "/ccb", ec);
    const std::string json = R"({"format": "ccbc-1", "root": {"class": "MailCell", "base": "CCLayer",
        "props": [{"name": "contentSize", "value": [600, 100]}]}})";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::fromJson(json, file, diagnostics, false) || !ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/MailCell.ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({folder, ""});
    return true;
}

void BM_ListScroll(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    theStage();
    static bool ready = writeListCellScene() &&
                        ToolkitRegistry::registerCellKind(7, toolkit::loaderOf<BenchCellLoader>, toolkit::isA<BenchCell>);
    if (!ready) {
        state.SkipWithError("cannot write the list cell's scene file");
        return;
    }
    g_labelRows = state.range(0) != 0;
    engine::CCArray* data = engine::CCArray::createWithCapacity(1000);
    data->retain();
    for (int i = 0; i < 1000; ++i) data->addObject(engine::CCNode::create());
    BenchHost* host = BenchHost::create();
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(host);
    host->setTableInfo(engine::CCSize(600, 400), engine::CCPoint(20, 200), engine::CCSize(600, 100), 7);
    const int buildsBefore = ToolkitRegistry::buildCount(7);
    host->reloadTable(data, 7, false);
    engine::extension::CCTableView* table = host->getTableView();
    const float minY = table->minContainerOffset().y;
    const float maxY = table->maxContainerOffset().y;
    // Pre-built cells for the baseline, as many as the table keeps.
    std::vector<BenchCell*> cells;
    for (int i = 0; i < 6; ++i) {
        BenchCell* cell = BenchCell::create();
        cell->retain();
        cells.push_back(cell);
    }
    // The case's time is the time spent in the host's factory (tableCellAtIndex) during one
    // pass from end to end; the baseline's the plain updates of the same indices.
    std::vector<unsigned> asked;
    double factorySeconds = 0;
    double baselineSeconds = 0;
    host->asked = &asked;
    host->factoryTime = &factorySeconds;
    for (auto _ : state) {
        asked.clear();
        const double before = factorySeconds;
        for (float y = minY; y <= maxY; y += 20) table->setContentOffset(engine::CCPoint(0, y), false);
        table->setContentOffset(engine::CCPoint(0, minY), false);
        state.SetIterationTime(factorySeconds - before);
        const auto t0 = std::chrono::steady_clock::now();
        size_t next = 0;
        for (unsigned index : asked) {
            BenchCell* cell = cells[next++ % cells.size()];
            cell->setCellIndex(static_cast<int>(index));
            cell->updateCell(data->objectAtIndex(index));
        }
        baselineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    host->asked = nullptr;
    host->factoryTime = nullptr;
    if (state.iterations() > 0 && baselineSeconds > 0) {
        state.counters["baseline_us"] = baselineSeconds * 1e6 / static_cast<double>(state.iterations());
        state.counters["ratio"] = factorySeconds / baselineSeconds;
        state.counters["cells_per_pass"] = static_cast<double>(asked.size());
    }
    state.counters["build_count"] = ToolkitRegistry::buildCount(7) - buildsBefore;
    unsigned sum = 0;
    for (BenchCell* cell : cells) {
        sum += cell->sum();
        cell->release();
    }
    benchmark::DoNotOptimize(sum);
    host->removeFromParentAndCleanup(true);
    data->release();
    drain();
}
// Argument 0: an empty record update (the factory's own cost); 1: a label written per row.
BENCHMARK(BM_ListScroll)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SpriteChurn(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    theStage();
    const char* file = "image/loading.png";
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    std::vector<engine::CCSprite*> sprites;
    runAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < 100; ++i) {
                extool::CCSpriteEx* sprite = extool::CCSpriteEx::create();
                sprite->initWithTexture(cache->addImage(file));
                sprite->retain();
                sprites.push_back(sprite);
            }
            for (engine::CCSprite* sprite : sprites) sprite->release();
            sprites.clear();
            drain();
        },
        [&] {
            for (int i = 0; i < 100; ++i) {
                engine::CCSprite* sprite = engine::CCSprite::createWithTexture(cache->addImage(file));
                sprite->retain();
                sprites.push_back(sprite);
            }
            for (engine::CCSprite* sprite : sprites) sprite->release();
            sprites.clear();
            drain();
        });
}
BENCHMARK(BM_SpriteChurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
