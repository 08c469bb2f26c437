// The tutorial overlay's frame on the off-screen context at 640 x 960 (the driver finishes
// every frame inside its timing).
//   BM_OverlayFrame: one frame of a white scene with a grey test panel (as `scene-demo --demo
//   guide` shows it) under the overlay at step 6 (the dim through its two clipping nodes, the
//   hole, the button, the bobbing finger and the text box), against the same frame with the
//   clipping nodes hidden and a plain 60-opacity dim layer in their place (ratio = overlay /
//   plain dim; aim at most 2.5 on the software renderer).  Also reported: a frame of the
//   scene alone, without overlay and dim (scene_us): what any frame costs by itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/support/MainThread.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kStep = 6;
constexpr GLubyte kDimOpacity = 60;

// The context over a 640 x 960 surface, the game bundle (guide sheet, hole image, language
// texts) and the running scene: white, with a grey panel over its lower third.  Made once.
struct Stage {
    Stage() {
        engine::markMainThread();
        surface = engine::platform::createOffscreenSurface(kWidth, kHeight, &reason);
        if (!surface) return;
        engine::CCFileUtilsLinux::setBundleRoot(GUIDE_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine::CCShaderCache::sharedShaderCache();
        engine::EAGLView::createOverSurface(surface.get());
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        engine::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(kWidth, kHeight, engine::kResolutionShowAll);
        director->setDisplayStats(false);
        SmartRes::getInstance()->initResolution();
        LangMgr::getInstance()->loadLangFile();
        const engine::CCSize area = SmartRes::getInstance()->getScreenSize();
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(255, 255, 255, 255), area.width, area.height));
        engine::CCLayerColor* panel =
            engine::CCLayerColor::createWithSize(engine::ccc4(160, 160, 160, 255), area.width - 80, area.height / 3);
        panel->setPosition(engine::CCPoint(40, 40));
        scene->addChild(panel);
        director->runWithScene(scene);
        frame();
    }
    // One frame of 1/30 s, finished by the driver.
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
        engine::gl::api().glFinish();
    }
    bench::HeadlessApp app;
    std::string reason;
    std::unique_ptr<engine::platform::GLSurface> surface;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

// The red channel at the design point (x, y) from the bottom left (the surface has the design
// size).
int redAt(int x, int y) {
    GLubyte rgba[4] = {0, 0, 0, 0};
    engine::gl::api().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
}

Stage* theStage() {
    static Stage* stage = new Stage();
    return stage;
}

// Whether the frame shows the overlay's picture: through the hole under the button (put aside
// for the look) the scene as it is without the overlay, and the white dimmed by 60 of 255 in the
// top-left corner, so that the case never times a dim drawn without its stencil.
bool showsTheHole(Stage* stage, NewPlayerGuideStep* step) {
    const engine::CCPoint hole = SmartRes::getInstance()->getCenter() + step->getButton()->getPosition();
    const int x = static_cast<int>(hole.x), y = static_cast<int>(hole.y);
    engine::CCNode* overlay = step->getParent();
    overlay->setVisible(false);
    stage->frame();
    const int scene = redAt(x, y);
    overlay->setVisible(true);
    step->getButton()->setVisible(false);
    stage->frame();
    const int lit = redAt(x, y);
    const int dimmed = redAt(20, kHeight - 20);
    step->getButton()->setVisible(true);
    return std::abs(lit - scene) <= 2 && std::abs(dimmed - 195) <= 3;
}

void BM_OverlayFrame(benchmark::State& state) {
    Stage* stage = theStage();
    if (!stage->surface) {
        state.SkipWithError(("no surfaceless context: " + stage->reason).c_str());
        return;
    }
    // The overlay as the tutorial shows it while the player must press.
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    guide->jumpStep(kStep);
    guide->setStep(kStep);
    guide->setTouchEnable(true);
    guide->setGuideTouchEnable(true);
    NewPlayerGuidePanel* panel = guide->getGuidePanel();
    NewPlayerGuideStep* step = panel != nullptr ? panel->getStep() : nullptr;
    if (step == nullptr || step->getClip() == nullptr) {
        state.SkipWithError("the overlay was not built");
        return;
    }
    // The plain dim takes the clipping nodes' place: under the text box, button and finger.
    const engine::CCSize screen = SmartRes::getInstance()->getScreenSize();
    engine::CCLayerColor* plainDim =
        engine::CCLayerColor::createWithSize(engine::ccc4(0, 0, 0, kDimOpacity), screen.width, screen.height);
    plainDim->ignoreAnchorPointForPosition(false);
    plainDim->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    plainDim->setPosition(step->getClip()->getPosition());
    plainDim->setVisible(false);
    step->addChild(plainDim, -1);
    stage->frame();
    if (!showsTheHole(stage, step)) {
        state.SkipWithError("the overlay did not draw its hole in the dim");
        return;
    }
    stage->frame();

    std::chrono::steady_clock::duration sceneTime{};
    runAgainstBaselineBetween(
        state, [&] { stage->frame(); },
        [&] {
            step->getClip()->setVisible(false);
            plainDim->setVisible(true);
        },
        [&] { stage->frame(); },
        [&] {
            // The scene alone, untimed in the case: the frame's own cost.
            panel->setVisible(false);
            const auto t0 = std::chrono::steady_clock::now();
            stage->frame();
            sceneTime += std::chrono::steady_clock::now() - t0;
            panel->setVisible(true);
            plainDim->setVisible(false);
            step->getClip()->setVisible(true);
        });
    if (state.iterations() > 0) {
        state.counters["scene_us"] =
            std::chrono::duration<double, std::micro>(sceneTime).count() / static_cast<double>(state.iterations());
    }
    plainDim->removeFromParentAndCleanup(true);
    guide->removeGuidePanel();
    stage->frame();
}
BENCHMARK(BM_OverlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
