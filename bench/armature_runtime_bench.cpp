// bench_armature: the armature runtime.
//  BM_ArmatureUpdate/N: N armatures of 30 bones (three levels), one looping movement animating
//    every bone, 600 updates of 1/30 s each; baseline: a plain loop over the same bones doing
//    the same work per bone (blend six floats between two key frames, the placement's matrix,
//    concatenation with the parent's).
//  BM_ArmatureDraw/N: the same armatures with a 32 x 32 skin per bone from one 256 x 256
//    texture, updated and drawn by the director into a 960 x 640 surface per frame, finished
//    with a read-back; baseline: as many sprites in one sprite batch node, moved each frame.
//    Draw calls per frame of both are counters.
//  BM_ArmatureCreate: CCArmature::create of that armature, 1,000 per iteration after one load,
//    reported per armature.
// The exports come from our own writer, read without files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/sprite_motion.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/math/CCAffineTransform.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "tests/extensions/studio/Armature/support/RuntimeRig.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

// At 1/30 s each these cover 20 s of animation per run.
constexpr int kUpdates = 600;
constexpr float kDt = 1.0f / 30;

// 3 top bones, 3 children each, 2 grandchildren each: 30 bones; "run" moves every bone.
ArmatureSpec benchSpec() {
    // Bones and tracks are filled together by addBone. plainBones depends on two properties of the
    // result: track i belongs to bone i, and a parent stands before its children.
    ArmatureSpec spec;
    spec.name = "rig";
    MovementSpec run{"run", 20, true, 0, 0, 0, 1, {}, {}};
    auto addBone = [&](const std::string& name, const std::string& parent, int i) {
        spec.bones.push_back(BoneSpec{name, parent, 4.0 * i, 2.0, i % 5, {}});
        // Two key frames, at 0 and 19. The second depends on i, so no two bones share a track.
        run.tracks.push_back({name, {key(0, 0, 0, 0, 0), key(19, 8 + i, 3, 0.4, 0.3)}});
    };
    // Numbers the bones in depth-first order: t0 is 0, t0m0 is 1, t0m0l0 is 2, t0m0l1 is 3 and
    // t0m1 is 4. The total is 3 x (1 + 3 x (1 + 2)) = 30.
    int n = 0;
    for (int t = 0; t < 3; ++t) {
        const std::string top = "t" + std::to_string(t);
        addBone(top, "", n++);
        for (int m = 0; m < 3; ++m) {
            const std::string mid = top + "m" + std::to_string(m);
            addBone(mid, top, n++);
            for (int l = 0; l < 2; ++l) addBone(mid + "l" + std::to_string(l), mid, n++);
        }
    }
    // `run` is copied here, so this has to follow the loops; tracks added afterwards would not
    // reach the spec.
    spec.movements = {run};
    return spec;
}

// Benchmark functions are entered repeatedly while the library settles the iteration count, and
// two benchmarks need "rig". The flag keeps the export from being added a second time. It has no
// lock, so it is meant for a single thread.
void loadOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    DataInfo info;
    info.filename = "bench/rig.ExportJson";
    info.baseFilePath = "bench/";
    CCDataReaderHelper::addDataFromJson(armaturewriters::toExportJson(exportTree({benchSpec()}, false)), &info);
}

// The baseline's bones: two key frames of six floats, a parent index, a world matrix.
struct PlainBone {
    // The order is x, y, skewX, skewY, scaleX, scaleY; plainBones fills the arrays and
    // BM_ArmatureUpdate reads them by these positions.
    float from[6];
    float to[6];
    // Index into the same vector, always lower than the bone's own, or -1 for a top bone.
    int parent;
    engine::CCAffineTransform world;
};

// Derives the baseline from benchSpec itself, so changing the number of bones or their end keys
// changes both sides. Only the second key is read: the start is fixed at offset and skew 0 and
// scale 1.
std::vector<PlainBone> plainBones() {
    std::vector<PlainBone> bones;
    const ArmatureSpec spec = benchSpec();
    for (size_t i = 0; i < spec.bones.size(); ++i) {
        PlainBone b{};
        const FrameSpec& end = spec.movements[0].tracks[i].second[1];
        const float to[6] = {static_cast<float>(end.x), static_cast<float>(end.y), static_cast<float>(end.kX),
                             static_cast<float>(end.kY), 1, 1};
        for (int k = 0; k < 6; ++k) {
            b.from[k] = k < 4 ? 0.0f : 1.0f;
            b.to[k] = to[k];
        }
        b.parent = -1;
        // Searching only the earlier bones is enough because parents come first. The empty parent
        // name of a top bone matches nothing and leaves -1; t0m0l0 at index 2 finds t0m0 at index
        // 1.
        for (size_t p = 0; p < i; ++p) {
            if (spec.bones[p].name == spec.bones[i].parent) b.parent = static_cast<int>(p);
        }
        bones.push_back(b);
    }
    return bones;
}

// Calls update on each armature directly, without scene, scheduler or drawing, so only the
// animation work is compared.
void BM_ArmatureUpdate(benchmark::State& state) {
    loadOnce();
    const int count = static_cast<int>(state.range(0));
    engine::CCPoolManager::sharedPoolManager()->push();
    std::vector<CCArmature*> armatures;
    for (int i = 0; i < count; ++i) {
        CCArmature* armature = CCArmature::create("rig");
        // An own reference for as long as the vector uses the armature; the matching release comes
        // after the measurement.
        armature->retain();
        armature->getAnimation()->play("run");
        armatures.push_back(armature);
    }
    // Each rig gets its own copy of the bones, so the baseline's memory grows with N as the
    // armatures' does: N = 80 means 2,400 bones.
    std::vector<std::vector<PlainBone>> plain(static_cast<size_t>(count), plainBones());
    // Lives outside the lambdas, so the animation runs on from one run to the next instead of
    // restarting.
    float phase = 0;
    CCBaseData node;
    runAgainstBaseline(
        state,
        [&] {
            for (int u = 0; u < kUpdates; ++u) {
                for (CCArmature* armature : armatures) armature->update(kDt);
            }
        },
        [&] {
            for (int u = 0; u < kUpdates; ++u) {
                // Two frames of 1/60 s out of 20, or 0.1 per update. The loop is through after
                // about 10 updates, some 60 times per run.
                phase += kDt / 0.016666668f / 20;
                // Subtracting keeps the remainder past the end. One subtraction is enough, as a
                // step is far below 1.
                if (phase >= 1) phase -= 1;
                for (std::vector<PlainBone>& bones : plain) {
                    for (PlainBone& b : bones) {
                        node.x = b.from[0] + phase * (b.to[0] - b.from[0]);
                        node.y = b.from[1] + phase * (b.to[1] - b.from[1]);
                        node.skewX = b.from[2] + phase * (b.to[2] - b.from[2]);
                        node.skewY = b.from[3] + phase * (b.to[3] - b.from[3]);
                        node.scaleX = b.from[4] + phase * (b.to[4] - b.from[4]);
                        node.scaleY = b.from[5] + phase * (b.to[5] - b.from[5]);
                        // `node` is one scratch placement for every bone; the six lines above
                        // overwrite all of its blended fields, so nothing carries over from the
                        // bone before.
                        CCTransformMath::baseDataToMatrix(&node, b.world);
                        if (b.parent >= 0) {
                            // The parent has a lower index, so its world matrix already belongs to
                            // this update. With another order a child would combine with the
                            // parent's previous position.
                            b.world = engine::CCAffineTransformConcat(b.world, bones[static_cast<size_t>(b.parent)].world);
                        }
                    }
                }
                benchmark::DoNotOptimize(plain.data());
            }
        });
    // Gives up the references taken with retain; the pool pushed at the start is popped afterwards
    // and drops its own.
    for (CCArmature* armature : armatures) armature->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ArmatureUpdate)->Arg(5)->Arg(20)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

// The director over one 960 x 640 surface for the whole process, and the 64 cells of the
// 256 x 256 texture as frames "cell0.png" ... "cell63.png".  False when there is no context.
bool haveDrawingSurface(benchmark::State& state) {
    // Static because the view made over the surface is used by later entries too. `reason` is kept
    // as well, so that a repeated entry after a failed first try can still report it.
    static std::unique_ptr<engine::platform::GLSurface> surface;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is not tried again.
        tried = true;
        surface = engine::platform::createOffscreenSurface(spritebench::kSurfaceWidth, spritebench::kSurfaceHeight, &reason);
        if (surface) {
            static bench::HeadlessApp application;
            engine::EAGLView::createOverSurface(surface.get());
            engine::CCDirector* director = engine::CCDirector::sharedDirector();
            engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
            director->setOpenGLView(view);
            view->setDesignResolutionSize(spritebench::kSurfaceWidth, spritebench::kSurfaceHeight,
                                          engine::kResolutionShowAll);
            director->setProjection(engine::kCCDirectorProjection2D);
            director->setDisplayStats(false);
            const std::vector<uint8_t> bytes = spritebench::textureBytes();
            auto* texture = new engine::CCTexture2D();
            texture->initWithData(bytes.data(), engine::ccPixelFormat::RGBA8888, spritebench::kTextureSide,
                                  spritebench::kTextureSide,
                                  engine::CCSize(spritebench::kTextureSide, spritebench::kTextureSide));
            for (int i = 0; i < 64; ++i) {
                const float side = spritebench::kCellSide;
                engine::CCSpriteFrame* frame = engine::CCSpriteFrame::createWithTexture(
                    texture, engine::CCRect(static_cast<float>(i % 8) * side, static_cast<float>(i / 8) * side, side, side));
                engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, ("cell" + std::to_string(i) + ".png").c_str());
            }
            // Drops the reference from `new`; it has to wait until the 64 frames have been made
            // from the texture.
            texture->release();
            DataInfo info;
            info.filename = "bench/skinned.ExportJson";
            info.baseFilePath = "bench/";
            ArmatureSpec spec = benchSpec();
            // A second name keeps this skinned rig apart from the bare "rig" of the other two
            // benchmarks. Bone i shows cell i, so 30 of the 64 cells are used.
            spec.name = "skinned";
            for (size_t i = 0; i < spec.bones.size(); ++i) spec.bones[i].displays = {{"cell" + std::to_string(i) + ".png", 0}};
            CCDataReaderHelper::addDataFromJson(armaturewriters::toExportJson(exportTree({spec}, false)), &info);
        }
    }
    if (!surface) state.SkipWithError(("no surfaceless context: " + reason).c_str());
    return surface != nullptr;
}

// Both sides sit in one running scene, and each run shows one and hides the other before stepping
// the director by hand. Both sides include a read-back of the whole surface.
void BM_ArmatureDraw(benchmark::State& state) {
    if (!haveDrawingSurface(state)) return;
    const int count = static_cast<int>(state.range(0));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCScene* scene = engine::CCScene::create();
    engine::CCNode* armatures = engine::CCNode::create();
    for (int i = 0; i < count; ++i) {
        CCArmature* armature = CCArmature::create("skinned");
        // Ten to a row, 90 apart, rows 60 apart: armature 13 stands at (330, 140). The remainder
        // applies to the row offset and brings it back below 560 when there are many rows.
        armature->setPosition(engine::CCPoint(static_cast<float>(60 + (i % 10) * 90), static_cast<float>(80 + (i / 10) * 60 % 560)));
        armature->getAnimation()->play("run");
        armatures->addChild(armature);
    }
    // One sprite per bone, so 20 armatures face 600 sprites.
    const int spriteCount = count * 30;
    engine::CCSpriteFrame* first = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("cell0.png");
    engine::CCSpriteBatchNode* batch =
        engine::CCSpriteBatchNode::createWithTexture(first->getTexture(), static_cast<unsigned int>(spriteCount));
    std::vector<spritebench::Mover> movers = spritebench::startMovers(spriteCount);
    std::vector<engine::CCSprite*> sprites;
    for (int i = 0; i < spriteCount; ++i) {
        // Repeats the first 30 cells, the same ones the skinned bones show.
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(("cell" + std::to_string(i % 30) + ".png").c_str());
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    scene->addChild(armatures);
    scene->addChild(batch);
    director->runWithScene(scene);
    director->startAnimation();
    const engine::gl::Api& g = engine::gl::api();
    // Four bytes per pixel, as the RGBA read-back writes; the cast comes first so that the product
    // is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(spritebench::kSurfaceWidth) * spritebench::kSurfaceHeight * 4);
    // glReadPixels returns only when the pixels are there, so the drawing must have finished.
    // Without it a run could end with commands still queued and time little more than their
    // submission.
    auto readBack = [&] {
        g.glReadPixels(0, 0, spritebench::kSurfaceWidth, spritebench::kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                       pixels.data());
    };
    uint32_t caseDraws = 0;
    uint32_t baselineDraws = 0;
    // Counted in the baseline alone but used to divide both totals, so it relies on the case and
    // the baseline being run equally often.
    uint32_t frames = 0;
    runAgainstBaseline(
        state,
        [&] {
            armatures->setVisible(true);
            batch->setVisible(false);
            // The counter keeps running, so the difference around mainLoop gives the draws of this
            // frame only.
            const uint32_t before = engine::drawCallCount();
            director->mainLoop();
            caseDraws += engine::drawCallCount() - before;
            readBack();
        },
        [&] {
            armatures->setVisible(false);
            batch->setVisible(true);
            // Movement is applied before mainLoop so that this frame shows it. It is part of the
            // baseline because the armatures' animation is part of the case.
            spritebench::step(movers);
            for (size_t i = 0; i < sprites.size(); ++i) {
                sprites[i]->setPosition(engine::CCPoint(movers[i].x, movers[i].y));
                sprites[i]->setRotation(static_cast<float>(i % 90));
            }
            const uint32_t before = engine::drawCallCount();
            director->mainLoop();
            baselineDraws += engine::drawCallCount() - before;
            readBack();
            ++frames;
        });
    // Guards the division when no baseline frame was run.
    if (frames > 0) {
        state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(caseDraws) / frames);
        state.counters["baseline_draw_calls"] = benchmark::Counter(static_cast<double>(baselineDraws) / frames);
    }
    // The scene stays the running one; its nodes go with the pool.
    scene->removeAllChildren();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ArmatureDraw)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Measures creation and destruction together: the pool is pushed and popped inside the timed span,
// so each batch of 1,000 is let go before the next and memory does not pile up. Loading happens
// before the clock starts.
void BM_ArmatureCreate(benchmark::State& state) {
    loadOnce();
    constexpr int kCreates = 1000;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine::CCPoolManager::sharedPoolManager()->push();
        for (int i = 0; i < kCreates; ++i) benchmark::DoNotOptimize(CCArmature::create("rig"));
        engine::CCPoolManager::sharedPoolManager()->pop();
        const double c = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += c;
        state.SetIterationTime(c);
    }
    if (state.iterations() > 0) {
        // Total seconds turned into microseconds and spread over all armatures: 0.02 s over 2
        // iterations is 20,000 / 2,000 = 10 per armature.
        state.counters["per_armature_us"] =
            benchmark::Counter(seconds * 1e6 / (static_cast<double>(kCreates) * static_cast<double>(state.iterations())));
    }
}
// The reported time is the one passed to SetIterationTime, so it stands for a batch of 1,000; only
// the counter is per armature.
BENCHMARK(BM_ArmatureCreate)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
