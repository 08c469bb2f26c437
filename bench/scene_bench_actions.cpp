// The action manager stepping real actions (a move, a sequence of a scale and a fade, an eased
// rotation on each of 1,000 nodes) against a loop that works out each action's progress and
// calls its update directly.  The ratio is the manager's bookkeeping (entry walk, step, done
// check) on top of the actions' own work.  Reported, never asserted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionManager.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"

namespace {

using engine::CCActionInterval;
using engine::CCNodeRGBA;
using engine::CCPoint;

// Long enough that no action ends while the benchmark runs: the population stays the same.
constexpr float kDuration = 1.0e6f;
constexpr float kFrame = 1.0f / 60.0f;

// The three actions of one node, autoreleased.
void makeActions(CCActionInterval* out[3]) {
    out[0] = engine::CCMoveBy::create(kDuration, CCPoint(100.0f, 50.0f));
    out[1] = engine::CCSequence::create(engine::CCScaleTo::create(kDuration, 2.0f),
                                        engine::CCFadeTo::create(kDuration, 0), nullptr);
    out[2] = engine::CCEaseSineInOut::create(engine::CCRotateBy::create(kDuration, 360.0f));
}

CCNodeRGBA* makeNode() {
    CCNodeRGBA* node = new CCNodeRGBA();
    node->init();
    return node;
}

// The same work without the manager: each action's progress from its own clock, then update.
struct Direct {
    CCActionInterval* action;
    float elapsed;
};

void BM_ActionManagerRealActions(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    engine::CCDirector::sharedDirector();
    engine::CCPoolManager::sharedPoolManager()->push();
    auto* manager = new engine::CCActionManager();
    std::vector<CCNodeRGBA*> nodes;
    std::vector<Direct> direct;
    for (int i = 0; i < nodeCount; ++i) {
        CCNodeRGBA* managed = makeNode();
        CCNodeRGBA* plain = makeNode();
        nodes.push_back(managed);
        nodes.push_back(plain);
        CCActionInterval* actions[3];
        makeActions(actions);
        for (CCActionInterval* action : actions) manager->addAction(action, managed, false);
        makeActions(actions);
        for (CCActionInterval* action : actions) {
            action->retain();
            action->startWithTarget(plain);
            direct.push_back({action, 0.0f});
        }
    }
    manager->update(kFrame);  // past the uncounted first frame
    runAgainstBaseline(
        state, [&] { manager->update(kFrame); },
        [&] {
            for (Direct& d : direct) {
                d.elapsed += kFrame;
                float t = d.elapsed / d.action->getDuration();
                if (t > 1.0f) t = 1.0f;
                d.action->update(t);
            }
        });
    manager->release();
    for (Direct& d : direct) d.action->release();
    for (CCNodeRGBA* node : nodes) node->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ActionManagerRealActions)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
