// The toolkit's front ends against the reads under them, on the off-screen context.
//   box open: MessageBoxManager::show of a two-button box with its dim layer plus one frame
//   drawn, against reading "MessageBox" alone with createNodeFromCCB (ratio = show / read).
//   The front end should add nothing costly to the read: aim at most 1.3.  Also reported: the
//   show alone against the read (ratio_show) and the frame's time (frame_us).
//   effect play: UIEffectsManager::playEffect of a loaded once-through type, against making the
//   same armature with CCArmature::create, playWithIndex and addChild by hand (ratio = play /
//   by hand).  The service's table and checks should cost little: aim at most 1.2.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Classes/Singleton.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"
#include "extensions/studio/Armature/CCArmature.h"

namespace {

class BenchApp : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The game bundle, a 640 x 960 view without a surface of its own (drawing goes to the
// context's), the language file and the common sheet, and an empty running scene: made once.
struct Stage {
    Stage() {
        engine::CCFileUtilsLinux::setBundleRoot(UITOOLKIT_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        LangMgr::getInstance()->loadLangFile();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/ui/common/commonUI.plist");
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
    BenchApp app;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

void BM_BoxOpen(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    static Stage* stage = new Stage();
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    engine::CCNode* read = nullptr;
    std::chrono::steady_clock::duration showTime{};
    std::chrono::steady_clock::duration frameTime{};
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
        },
        [&] {
            read = GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxLoader::loader(), nullptr);
            benchmark::DoNotOptimize(read);
        },
        [&] {
            read = nullptr;
            drain();
        });
    // The split: the front end's own share against the read, and the frame drawn after it.
    const double baselineUs = state.counters["baseline_us"];
    const double iterations = static_cast<double>(state.iterations());
    if (baselineUs > 0 && iterations > 0) {
        state.counters["ratio_show"] =
            std::chrono::duration<double, std::micro>(showTime).count() / iterations / baselineUs;
        state.counters["frame_us"] =
            std::chrono::duration<double, std::micro>(frameTime).count() / iterations;
    }
}
BENCHMARK(BM_BoxOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EffectPlay(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    static Stage* stage = new Stage();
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

}  // namespace
