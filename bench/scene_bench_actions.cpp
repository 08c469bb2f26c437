// The action manager stepping real actions (a move, a sequence of a scale and a fade, an eased
// rotation on each of 1,000 nodes) against a loop that works out each action's progress and
// calls its update directly.  The ratio is the manager's bookkeeping (entry walk, step, done
// check) on top of the actions' own work.  Also fades and tints against setting the same
// colours directly.  Reported, never asserted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionManager.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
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

// A fade and a tint on each of 1,000 coloured nodes (opacity and colour cascading, as in a
// pop-up, under one cascading parent) through the action manager, against setting the same
// opacity and colour on a like set of nodes directly.  The ratio is the cost of driving
// colour through actions.
void BM_FadeTintActions(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    engine::CCDirector::sharedDirector();
    engine::CCPoolManager::sharedPoolManager()->push();
    auto* manager = new engine::CCActionManager();
    CCNodeRGBA* managedParent = makeNode();
    CCNodeRGBA* plainParent = makeNode();
    std::vector<CCNodeRGBA*> plain;
    for (CCNodeRGBA* parent : {managedParent, plainParent}) {
        parent->setCascadeOpacityEnabled(true);
        parent->setCascadeColorEnabled(true);
    }
    for (int i = 0; i < nodeCount; ++i) {
        for (CCNodeRGBA* parent : {managedParent, plainParent}) {
            CCNodeRGBA* node = makeNode();
            node->setCascadeOpacityEnabled(true);
            node->setCascadeColorEnabled(true);
            parent->addChild(node);
            node->release();
            if (parent == plainParent) plain.push_back(node);
        }
        CCNodeRGBA* managed = static_cast<CCNodeRGBA*>(managedParent->getChildren()->objectAtIndex(static_cast<unsigned>(i)));
        manager->addAction(engine::CCFadeTo::create(kDuration, 0), managed, false);
        manager->addAction(engine::CCTintTo::create(kDuration, 0, 128, 255), managed, false);
    }
    manager->update(kFrame);  // past the uncounted first frame
    float elapsed = 0.0f;
    runAgainstBaseline(
        state, [&] { manager->update(kFrame); },
        [&] {
            // The values the actions compute: from 255 and white towards the targets.
            elapsed += kFrame;
            const float t = elapsed / kDuration;
            const uint8_t opacity = engine::colorByteFromFloat(255.0f - 255.0f * t);
            const engine::ccColor3B color = engine::ccc3(engine::colorByteFromFloat(255.0f - 255.0f * t),
                                                         engine::colorByteFromFloat(255.0f - 127.0f * t),
                                                         engine::colorByteFromFloat(255.0f));
            for (CCNodeRGBA* node : plain) {
                node->setOpacity(opacity);
                node->setColor(color);
            }
        });
    manager->release();
    managedParent->release();
    plainParent->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_FadeTintActions)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
