// One director frame (mainLoop without a view, so nothing is presented) on a 1,000-node scene
// with 500 timers and 100 update targets, against the same number of plain function calls
// plus a visit of the same scene.  The ratio is the frame's own cost: scheduler, action
// manager, pool and clock, on top of the callbacks and the visit.  Reported, never asserted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/SceneBenchTree.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/platform/GLRecorder.h"

namespace {

using engine::CCNode;

// A node that counts its timer and update callbacks.
class Ticker : public CCNode {
public:
    void tick(float dt) { work(dt); }
    void update(float dt) override { work(dt); }
    static long calls;

private:
    static void work(float dt) {
        ++calls;
        benchmark::DoNotOptimize(dt);
    }
};
long Ticker::calls = 0;

// The baseline's callback: the same work through a plain call.
long plainCalls = 0;
__attribute__((noinline)) void plainCallback(float dt) {
    ++plainCalls;
    benchmark::DoNotOptimize(dt);
}

constexpr int kNodes = 1000;
constexpr int kTimers = 500;
constexpr int kUpdates = 100;
constexpr int64_t kFrameMicros = 16667;

void BM_DirectorFrame(benchmark::State& state) {
    bench::HeadlessApp app;
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock(&clock);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();

    // The scene: the tree of BM_Visit under the scene as its root.
    engine::CCScene* scene = engine::CCScene::create();
    std::vector<Ticker*> nodes;
    for (int i = 1; i < kNodes; ++i) {
        Ticker* node = new Ticker();
        scenebench::placeTreeNode(node, i);
        const int parentIndex = scenebench::treeParentOf(i);
        CCNode* parent = parentIndex == 0 ? static_cast<CCNode*>(scene) : nodes[static_cast<size_t>(parentIndex - 1)];
        parent->addChild(node);
        node->release();
        nodes.push_back(node);
    }
    director->runWithScene(scene);
    director->mainLoop();  // enters the scene
    for (int i = 0; i < kTimers; ++i) nodes[static_cast<size_t>(i)]->schedule(schedule_selector(Ticker::tick));
    for (int i = 0; i < kUpdates; ++i) nodes[static_cast<size_t>(kTimers + i)]->scheduleUpdate();
    clock.advanceMicros(kFrameMicros);
    director->mainLoop();  // the timers' first frame only starts their clocks

    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
    const float dt = static_cast<float>(kFrameMicros) / 1.0e6f;
    const long callsBefore = Ticker::calls;
    runAgainstBaseline(
        state,
        [&] {
            clock.advanceMicros(kFrameMicros);
            director->mainLoop();
        },
        [&] {
            for (int i = 0; i < kTimers + kUpdates; ++i) plainCallback(dt);
            engine::kmGLPushMatrix();
            scene->visit();
            engine::kmGLPopMatrix();
        });
    // The callbacks the frame made, to show that every timer and update ran.
    if (state.iterations() > 0) {
        state.counters["callbacks_per_frame"] =
            static_cast<double>(Ticker::calls - callsBefore) / static_cast<double>(state.iterations());
    }

    // end + one pass: the real purge, so the next run starts with a fresh director.
    director->end();
    director->mainLoop();
}
BENCHMARK(BM_DirectorFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
