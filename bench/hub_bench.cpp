// The hub's panel build between two panels of 50 sprites over 5 textures, against removing,
// creating and adding the same panels on a plain layer without the hub (ratio = hub /
// plain).  Once with the texture drop off (the hub's own work), once with it on (the reload
// of every texture per switch that the hub does on purpose; reported only).  GL calls go to
// the counting recorder (no context needed).
#include <benchmark/benchmark.h>

#include <string>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/MainThread.h"

namespace {

const char* const kPictures[] = {"logo.png", "edge.png", "image/loading.png", "image/ui/common/disable/bg_023.png",
                                 "image/ui/common/disable/bg_017.jpg"};

template <int Type>
class SpritePanel : public CCPanel {
public:
    static CCPanel* create() { return panelCreate<SpritePanel>(); }
    bool init() override {
        if (!CCLayer::init()) return false;
        setPanelType(Type);
        for (int i = 0; i < 50; ++i) {
            if (engine::CCSprite* sprite = engine::CCSprite::create(kPictures[i % 5])) {
                sprite->setPosition(engine::CCPoint(static_cast<float>(i * 12), static_cast<float>(Type * 40)));
                addChild(sprite);
            }
        }
        return true;
    }
};

struct HeadlessWorld {
    HeadlessWorld() {
        engine::markMainThread();
        // Pictures become (counted) textures and stay in the cache: without the limits every
        // sprite decoded its picture again and the texture drop had nothing to drop.
        engine::gl::answerPhoneLimits();
        engine::CCFileUtilsLinux::setBundleRoot(HUB_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        engine::CCDirector::sharedDirector()->runWithScene(engine::CCScene::create());
        engine::CCDirector::sharedDirector()->mainLoop();
        PanelMaker maker;
        maker.create = &SpritePanel<2>::create;
        HubRegistry::registerPanel(2, maker);
        maker.create = &SpritePanel<3>::create;
        HubRegistry::registerPanel(3, maker);
    }
    bench::HeadlessApp app;
    engine::gl::ScopedRecorder gl{engine::gl::ScopedRecorder::Mode::Count};
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

void drain() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void BM_BuildPanel(benchmark::State& state) {
    static HeadlessWorld* world = new HeadlessWorld();
    (void)world;
    HelpPage::setDropsUnusedTextures(state.range(0) != 0);
    HelpPage* hub = HelpPage::create();
    hub->retain();
    engine::CCLayer* plain = engine::CCLayer::create();
    plain->retain();
    plain->addChild(SpritePanel<2>::create(), 0, 1);
    drain();
    int next = 3;
    int plainNext = 3;
    runAgainstBaselineBetween(
        state, [&] { hub->buildPanel(next); }, [&] { next = next == 2 ? 3 : 2; },
        [&] {
            plain->removeChildByTag(1, true);
            CCPanel* panel = plainNext == 2 ? SpritePanel<2>::create() : SpritePanel<3>::create();
            plain->addChild(panel, 0, 1);
        },
        [&] {
            plainNext = plainNext == 2 ? 3 : 2;
            drain();
        });
    hub->release();
    plain->release();
    drain();
    HelpPage::setDropsUnusedTextures(true);
}
BENCHMARK(BM_BuildPanel)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
