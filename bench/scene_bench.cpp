// Scene graph benchmarks, GL-free: a visit of the node tree against a plain walk of the same
// tree that does the same matrix work, and the action manager against stepping the same
// actions in a loop.  Ratios are reported, never asserted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "bench/SceneBenchTree.h"
#include "engine/actions/CCActionInterval.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/math/kmGLMatrix.h"

using engine::CCAffineTransform;
using engine::CCNode;
using engine::kmMat4;

namespace {

// The same tree as plain data: a node's transform inputs and its children's indexes.
struct PlainNode {
    CCAffineTransform transform;
    float vertexZ = 0.0f;
    std::vector<int> children;
};

// Root, then groups of 10 under it, each group with leaves: `count` nodes in all.
struct Trees {
    CCNode* root = nullptr;
    std::vector<PlainNode> plain;
};

Trees buildTrees(int count) {
    Trees trees;
    trees.root = new CCNode();
    trees.plain.emplace_back();
    std::vector<CCNode*> nodes{trees.root};
    for (int i = 1; i < count; ++i) {
        const int parent = scenebench::treeParentOf(i);
        CCNode* node = new CCNode();
        scenebench::placeTreeNode(node, i);
        nodes[static_cast<size_t>(parent)]->addChild(node);
        node->release();
        nodes.push_back(node);
        trees.plain.emplace_back();
        trees.plain[static_cast<size_t>(parent)].children.push_back(i);
    }
    for (size_t i = 0; i < nodes.size(); ++i) trees.plain[i].transform = nodes[i]->nodeToParentTransform();
    return trees;
}

void plainVisit(const std::vector<PlainNode>& plain, int index, std::vector<kmMat4>& stack) {
    const PlainNode& node = plain[static_cast<size_t>(index)];
    stack.push_back(stack.back());
    kmMat4 m;
    engine::affineToGLMatrix(node.transform, m.mat);
    m.mat[14] = node.vertexZ;
    engine::kmMat4Multiply(&stack.back(), &stack.back(), &m);
    for (int child : node.children) plainVisit(plain, child, stack);
    stack.pop_back();
}

void BM_Visit(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    Trees trees = buildTrees(static_cast<int>(state.range(0)));
    std::vector<kmMat4> stack(1);
    engine::kmMat4Identity(&stack[0]);
    stack.reserve(64);
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
    runAgainstBaseline(
        state, [&] { trees.root->visit(); },
        [&] {
            plainVisit(trees.plain, 0, stack);
            benchmark::DoNotOptimize(stack.data());
        });
    trees.root->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_Visit)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An interval action that moves its target a little on every update.
class Nudge : public engine::CCActionInterval {
public:
    void update(float t) override {
        if (m_pTarget != nullptr) m_pTarget->setPositionX(t * 10.0f);
    }
    // Never done, so the population stays the same across iterations.
    bool isDone() override { return false; }
};

void BM_ActionManagerStep(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    auto* manager = new engine::CCActionManager();
    std::vector<CCNode*> nodes;
    std::vector<Nudge*> loose;
    for (int i = 0; i < nodeCount; ++i) {
        CCNode* node = new CCNode();
        nodes.push_back(node);
        for (int k = 0; k < 3; ++k) {
            Nudge* a = new Nudge();
            a->initWithDuration(1.0f + static_cast<float>(k));
            manager->addAction(a, node, false);
            a->release();
            Nudge* b = new Nudge();
            b->initWithDuration(1.0f + static_cast<float>(k));
            b->startWithTarget(node);
            loose.push_back(b);
        }
    }
    runAgainstBaseline(
        state, [&] { manager->update(1.0f / 60.0f); },
        [&] {
            for (Nudge* b : loose) b->step(1.0f / 60.0f);
        });
    manager->release();
    for (Nudge* b : loose) b->release();
    for (CCNode* node : nodes) node->release();
}
BENCHMARK(BM_ActionManagerStep)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
