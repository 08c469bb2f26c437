// The node-building helpers on the off-screen context, each beside a baseline in the same run
// (ratio = case / baseline): screens from scene files against reads that share one loader
// library, and digit nodes against making the same sprites directly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/format/Document.h"
#include "tools/ccbi/Writer.h"

namespace {

// A bundle in a fresh folder holding "ccb/Cell.ccbi": a root of class "Cell" with 49 plain
// child nodes.
const std::string& cellBundle() {
    // The static makes the lambda run on the first call only, so the folder and scene file are
    // written once and reused by later calls. If no folder can be made the result is an empty
    // string; if only the scene file fails, the folder comes back without it.
    static const std::string root = [] {
        // mkdtemp replaces the trailing XXXXXX in place, so it gets a writable, null-terminated
        // copy of the pattern instead of the string itself.
        std::string pattern = (std::filesystem::temp_directory_path() / "helpers_bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const std::string dir = mkdtemp(buffer.data()) ? buffer.data() : "";
        ccbi::File file;
        file.root.cls = "Cell";
        // With the root this makes 50 nodes per read, so the 100 reads in one pass of either side
        // build 5000 nodes.
        for (int i = 0; i < 49; ++i) {
            ccbi::Node child;
            child.cls = "CCNode";
            file.root.children.push_back(child);
        }
        std::vector<uint8_t> bytes;
        std::string error;
        if (!dir.empty() && ccbi::write(file, bytes, error)) {
            std::filesystem::create_directories(dir + "/ccb");
            FILE* out = std::fopen((dir + "/ccb/Cell.ccbi").c_str(), "wb");
            if (out) {
                std::fwrite(bytes.data(), 1, bytes.size(), out);
                std::fclose(out);
            }
        }
        return dir;
    }();
    return root;
}

void useCellBundle() {
    // The root must be set before the purge, so that file lookups made afterwards start from the
    // new folder. It is process-wide state, and nothing here puts the old root back.
    engine::CCFileUtilsLinux::setBundleRoot(cellBundle());
    engine::CCFileUtils::purgeFileUtils();
    engine::CCDirector::sharedDirector();
}

// The cases call this inside their measured lambdas, so freeing the autoreleased nodes counts on
// both sides and nodes do not pile up between passes.
void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

}  // namespace

static void BM_CreateNodeFromCCB_100(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    useCellBundle();
    engine::CCNodeLoader* loader = engine::CCNodeLoader::loader();
    // The explicit references on the loader and the library keep both alive while the cases pop
    // the pool on every pass; the two releases at the end match them.
    loader->retain();
    engine::CCNodeLoaderLibrary* shared = engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    // The name has to equal the root's class in the scene file, since the reader picks a loader by
    // class name.
    shared->registerCCNodeLoader("Cell", loader);
    shared->retain();
    runAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < 100; ++i) {
                benchmark::DoNotOptimize(GameHelper::createNodeFromCCB("ccb/", "Cell", loader, nullptr));
            }
            drain();
        },
        [&] {
            for (int i = 0; i < 100; ++i) {
                // Only the library is shared: each read still pays for its own reader, which is
                // released at once, while the node graph waits for the drain.
                auto* reader = new engine::CCBReader(shared);
                benchmark::DoNotOptimize(reader->readNodeGraphFromFile("ccb/Cell.ccbi", nullptr));
                reader->release();
            }
            drain();
        });
    shared->release();
    loader->release();
}
BENCHMARK(BM_CreateNodeFromCCB_100)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_CreateNumberNode_1000(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    // 64 x 32 pixels of 4 bytes are 8192 bytes, all opaque white. The ten digits share this one
    // texture, and their 20 x 30 rectangle fits inside it.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0xff);
    auto* texture = new engine::CCTexture2D();
    texture->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, 64, 32, engine::CCSize(64, 32));
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (char c = '0'; c <= '9'; ++c) {
        // The names run from "ft_0_1.png" to "ft_9_1.png". The baseline builds the same strings,
        // so a change to the pattern must be made in both places.
        frames->addSpriteFrame(engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, 20, 30)),
                               (std::string("ft_") + c + "_1.png").c_str());
    }
    const std::string number = "1234567";
    runAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < 1000; ++i) {
                benchmark::DoNotOptimize(GameHelper::createNumberNode(number, 1, 0, false, 0));
            }
            drain();
        },
        [&] {
            for (int i = 0; i < 1000; ++i) {
                // Seven digits give seven sprites per node, 7000 per pass. The baseline sets no
                // positions, so whatever placement the helper does shows up in the ratio.
                engine::CCNode* node = engine::CCNode::create();
                for (char c : number) {
                    node->addChild(engine::CCSprite::createWithSpriteFrameName(
                        (std::string("ft_") + c + "_1.png").c_str()));
                }
                benchmark::DoNotOptimize(node);
            }
            drain();
        });
    texture->release();
}
BENCHMARK(BM_CreateNumberNode_1000)->UseManualTime()->Unit(benchmark::kMillisecond);
