// bench_armature: the armature runtime.
//  BM_ArmatureUpdate/N: N armatures of 30 bones (three levels), one looping movement animating
//    every bone, 600 updates of 1/30 s each; baseline: a plain loop over the same bones doing
//    the same work per bone (blend six floats between two key frames, the placement's matrix,
//    concatenation with the parent's).
//  BM_ArmatureCreate: CCArmature::create of that armature, 1,000 per iteration after one load,
//    reported per armature.
// The exports come from our own writer, read without files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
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

constexpr int kUpdates = 600;
constexpr float kDt = 1.0f / 30;

// 3 top bones, 3 children each, 2 grandchildren each: 30 bones; "run" moves every bone.
ArmatureSpec benchSpec() {
    ArmatureSpec spec;
    spec.name = "rig";
    MovementSpec run{"run", 20, true, 0, 0, 0, 1, {}, {}};
    auto addBone = [&](const std::string& name, const std::string& parent, int i) {
        spec.bones.push_back(BoneSpec{name, parent, 4.0 * i, 2.0, i % 5, {}});
        run.tracks.push_back({name, {key(0, 0, 0, 0, 0), key(19, 8 + i, 3, 0.4, 0.3)}});
    };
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
    spec.movements = {run};
    return spec;
}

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
    float from[6];
    float to[6];
    int parent;
    engine::CCAffineTransform world;
};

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
        for (size_t p = 0; p < i; ++p) {
            if (spec.bones[p].name == spec.bones[i].parent) b.parent = static_cast<int>(p);
        }
        bones.push_back(b);
    }
    return bones;
}

void BM_ArmatureUpdate(benchmark::State& state) {
    loadOnce();
    const int count = static_cast<int>(state.range(0));
    engine::CCPoolManager::sharedPoolManager()->push();
    std::vector<CCArmature*> armatures;
    for (int i = 0; i < count; ++i) {
        CCArmature* armature = CCArmature::create("rig");
        armature->retain();
        armature->getAnimation()->play("run");
        armatures.push_back(armature);
    }
    std::vector<std::vector<PlainBone>> plain(static_cast<size_t>(count), plainBones());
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
                phase += kDt / 0.016666668f / 20;
                if (phase >= 1) phase -= 1;
                for (std::vector<PlainBone>& bones : plain) {
                    for (PlainBone& b : bones) {
                        node.x = b.from[0] + phase * (b.to[0] - b.from[0]);
                        node.y = b.from[1] + phase * (b.to[1] - b.from[1]);
                        node.skewX = b.from[2] + phase * (b.to[2] - b.from[2]);
                        node.skewY = b.from[3] + phase * (b.to[3] - b.from[3]);
                        node.scaleX = b.from[4] + phase * (b.to[4] - b.from[4]);
                        node.scaleY = b.from[5] + phase * (b.to[5] - b.from[5]);
                        CCTransformMath::baseDataToMatrix(&node, b.world);
                        if (b.parent >= 0) {
                            b.world = engine::CCAffineTransformConcat(b.world, bones[static_cast<size_t>(b.parent)].world);
                        }
                    }
                }
                benchmark::DoNotOptimize(plain.data());
            }
        });
    for (CCArmature* armature : armatures) armature->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ArmatureUpdate)->Arg(5)->Arg(20)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        state.counters["per_armature_us"] =
            benchmark::Counter(seconds * 1e6 / (static_cast<double>(kCreates) * static_cast<double>(state.iterations())));
    }
}
BENCHMARK(BM_ArmatureCreate)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
