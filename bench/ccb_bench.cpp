// Scene-file reader benchmarks, GL-free (nodes and layers only), each beside its baseline:
//  - readNodeGraphFromData of a generated 100-node screen (about 10 KB) against building the
//    same tree in code with the same setters (aim: at most 3);
//  - the validating first pass alone (ccbi::validate) against the full read (aim: at most 0.2);
//  - 50 readNodeGraphFromFile calls on one 30-node list cell, each with a fresh library and
//    reader as a list does per cell, against 50 reads of the same bytes from memory (aim: at
//    most 1.5).
// Ratios are reported, never asserted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/CCFileUtils.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "extensions/CCBReader/format/Document.h"
#include "tools/ccbi/Writer.h"

using engine::CCNode;

namespace {

const engine::CCSize kScreen(640, 960);

// ---------------------------------------------------------------- the generated screens

// One node's values, shared by the file generator and the code that builds the same tree.
struct NodeSpec {
    bool layer = false;
    float x = 0, y = 0, w = 0, h = 0;
    float ax = 0.5f, ay = 0.5f;
    float sx = 1, sy = 1, rotation = 0;
    float skewX = 0, skewY = 0;
    int tag = 0;
    bool visible = true;
    bool ignoreAnchor = false;
    std::string member;  // bound to the owner when not empty
    std::vector<NodeSpec> children;
};

// Fractional values, as an editor writes them, so most floats take their four-byte form.
NodeSpec leaf(int i) {
    NodeSpec n;
    n.layer = i % 4 == 0;
    n.x = 12.5f + static_cast<float>(i % 10) * 61.25f;
    n.y = 7.75f + static_cast<float>(i / 10) * 93.5f;
    n.w = 48.5f + static_cast<float>(i % 3);
    n.h = 30.25f + static_cast<float>(i % 5);
    n.ax = 0.25f + static_cast<float>(i % 2) * 0.5f;
    n.ay = 0.5f;
    n.sx = 1.0f + static_cast<float>(i % 7) * 0.125f;
    n.sy = n.sx;
    n.rotation = static_cast<float>(i % 9) * 2.5f;
    n.skewX = static_cast<float>(i % 6) * 1.5f;
    n.skewY = 0.75f;
    n.tag = 100 + i;
    n.visible = i % 11 != 0;
    n.ignoreAnchor = i % 13 == 0;
    return n;
}

// A root layer with `groups` rows of `perGroup` children each; every row is bound to the owner.
NodeSpec screen(int groups, int perGroup) {
    NodeSpec root;
    root.layer = true;
    root.w = kScreen.width;
    root.h = kScreen.height;
    root.ax = 0;
    root.ay = 0;
    int next = 0;
    for (int g = 0; g < groups; ++g) {
        NodeSpec row = leaf(next++);
        row.layer = false;
        row.member = "m_pRow" + std::to_string(g);
        for (int c = 0; c < perGroup; ++c) row.children.push_back(leaf(next++));
        root.children.push_back(std::move(row));
    }
    return root;
}

ccbi::Property prop(const char* name, uint32_t type, ccbi::Value value) {
    ccbi::Property p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    return p;
}

ccbi::Node toDocument(const NodeSpec& n) {
    ccbi::Node d;
    d.cls = n.layer ? "CCLayer" : "CCNode";
    if (!n.member.empty()) {
        d.memberKind = ccbi::kTargetOwner;
        d.member = n.member;
    }
    d.props.push_back(prop("position", ccbi::kPosition, ccbi::FloatPairUnit{n.x, n.y, 0}));
    d.props.push_back(prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{n.w, n.h, 0}));
    d.props.push_back(prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{n.ax, n.ay}));
    d.props.push_back(prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{n.sx, n.sy, 0}));
    d.props.push_back(prop("rotation", ccbi::kDegrees, ccbi::FloatValue{n.rotation}));
    d.props.push_back(prop("skew", ccbi::kFloatXY, ccbi::FloatPair{n.skewX, n.skewY}));
    d.props.push_back(prop("tag", ccbi::kInteger, ccbi::IntValue{n.tag}));
    d.props.push_back(prop("visible", ccbi::kCheck, ccbi::BoolValue{n.visible}));
    d.props.push_back(prop("ignoreAnchorPointForPosition", ccbi::kCheck, ccbi::BoolValue{n.ignoreAnchor}));
    if (n.layer) d.props.push_back(prop("isTouchEnabled", ccbi::kCheck, ccbi::BoolValue{false}));
    for (const NodeSpec& c : n.children) d.children.push_back(toDocument(c));
    return d;
}

std::vector<uint8_t> toBytes(const NodeSpec& root) {
    ccbi::File file;
    file.root = toDocument(root);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) {
        std::fprintf(stderr, "ccb_bench: cannot write the screen: %s\n", error.c_str());
        std::exit(1);
    }
    return bytes;
}

int countNodes(const NodeSpec& n) {
    int count = 1;
    for (const NodeSpec& c : n.children) count += countNodes(c);
    return count;
}

// ---------------------------------------------------------------- owner and baselines

// A screen object binding its rows by name, as game screens do.
class Screen : public engine::CCObject, public engine::CCBMemberVariableAssigner {
public:
    bool onAssignCCBMemberVariable(engine::CCObject*, const char* name, CCNode* node) override {
        if (std::strncmp(name, "m_pRow", 6) != 0) return false;
        const int index = std::atoi(name + 6);
        if (index < 0 || index >= static_cast<int>(sizeof rows / sizeof rows[0])) return false;
        rows[index] = node;
        return true;
    }
    CCNode* rows[16] = {};
};

// The same tree built in code with the setters the loaders call.
CCNode* build(const NodeSpec& n, Screen* owner) {
    CCNode* node = n.layer ? engine::CCLayer::create() : CCNode::create();
    node->setPosition(engine::CCPoint(n.x, n.y));
    node->setContentSize(engine::CCSize(n.w, n.h));
    node->setAnchorPoint(engine::CCPoint(n.ax, n.ay));
    node->setScaleX(n.sx);
    node->setScaleY(n.sy);
    node->setRotation(n.rotation);
    node->setSkewX(n.skewX);
    node->setSkewY(n.skewY);
    node->setTag(n.tag);
    node->setVisible(n.visible);
    node->ignoreAnchorPointForPosition(n.ignoreAnchor);
    if (n.layer) static_cast<engine::CCLayer*>(node)->setTouchEnabled(false);
    if (!n.member.empty()) owner->onAssignCCBMemberVariable(owner, n.member.c_str(), node);
    for (const NodeSpec& c : n.children) node->addChild(build(c, owner));
    return node;
}

// One read as a screen makes it: a fresh default library and reader.
CCNode* readFromData(const std::vector<uint8_t>& bytes, Screen* owner) {
    auto* reader = new engine::CCBReader(engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    auto* data = new engine::CCData(bytes.data(), bytes.size());
    CCNode* root = reader->readNodeGraphFromData(data, owner, kScreen);
    data->release();
    reader->release();
    return root;
}

CCNode* readFromFile(const char* name, Screen* owner) {
    auto* reader = new engine::CCBReader(engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* root = reader->readNodeGraphFromFile(name, owner, kScreen);
    reader->release();
    return root;
}

void requireTree(benchmark::State& state, CCNode* root, int nodes) {
    int count = 0;
    std::vector<CCNode*> stack{root};
    while (!stack.empty()) {
        CCNode* n = stack.back();
        stack.pop_back();
        if (n == nullptr) continue;
        ++count;
        engine::CCObject* child = nullptr;
        CCARRAY_FOREACH(n->getChildren(), child) stack.push_back(static_cast<CCNode*>(child));
    }
    if (count != nodes) state.SkipWithError(("read gave " + std::to_string(count) + " nodes").c_str());
}

// Every case runs inside its own pool, so the trees it makes are freed within its time.
template <class F>
void pooled(F&& f) {
    engine::CCPoolManager::sharedPoolManager()->push();
    f();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// ---------------------------------------------------------------- benchmarks

void BM_ReadScreenVsCode(benchmark::State& state) {
    engine::CCDirector::sharedDirector();
    const NodeSpec spec = screen(9, 10);
    const std::vector<uint8_t> bytes = toBytes(spec);
    Screen* owner = new Screen();
    pooled([&] { requireTree(state, readFromData(bytes, owner), countNodes(spec)); });
    runAgainstBaseline(
        state, [&] { pooled([&] { benchmark::DoNotOptimize(readFromData(bytes, owner)); }); },
        [&] { pooled([&] { benchmark::DoNotOptimize(build(spec, owner)); }); });
    state.counters["nodes"] = countNodes(spec);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    owner->release();
}
BENCHMARK(BM_ReadScreenVsCode)->UseManualTime();

void BM_FirstPassVsRead(benchmark::State& state) {
    engine::CCDirector::sharedDirector();
    const NodeSpec spec = screen(9, 10);
    const std::vector<uint8_t> bytes = toBytes(spec);
    Screen* owner = new Screen();
    std::vector<ccbi::NodeExtent> extents;
    runAgainstBaseline(
        state,
        [&] {
            ccbi::Error error;
            if (!ccbi::validate(bytes.data(), bytes.size(), extents, error)) state.SkipWithError("invalid file");
            benchmark::DoNotOptimize(extents.data());
        },
        [&] { pooled([&] { benchmark::DoNotOptimize(readFromData(bytes, owner)); }); });
    owner->release();
}
BENCHMARK(BM_FirstPassVsRead)->UseManualTime();

// A folder of the file layer holding the cell file; removed at exit.
struct CellFolder {
    std::filesystem::path dir;
    CellFolder() {
        char pattern[] = "/tmp/ccb_bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        dir = pattern;
    }
    ~CellFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_CellFromFileVsMemory(benchmark::State& state) {
    engine::CCDirector::sharedDirector();
    static CellFolder folder;
    const NodeSpec spec = screen(3, 9);  // root, 3 rows and 27 items: 31 nodes
    NodeSpec cell = spec;
    cell.children.back().children.pop_back();  // 30 nodes
    const std::vector<uint8_t> bytes = toBytes(cell);
    std::ofstream(folder.dir / "cell.ccbi", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({folder.dir.string()});
    Screen* owner = new Screen();
    pooled([&] { requireTree(state, readFromFile("cell.ccbi", owner), countNodes(cell)); });
    runAgainstBaseline(
        state,
        [&] {
            pooled([&] {
                for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(readFromFile("cell.ccbi", owner));
            });
        },
        [&] {
            pooled([&] {
                for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(readFromData(bytes, owner));
            });
        });
    state.counters["nodes"] = countNodes(cell);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    owner->release();
}
BENCHMARK(BM_CellFromFileVsMemory)->UseManualTime();

}  // namespace
