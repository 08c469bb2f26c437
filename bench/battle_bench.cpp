// A whole battle replayed on the battle screen against its static twin.
//   BM_BattleReplayFrames/tutorial, /8v8x20: the replay from the start tip to the result tip,
//   one real frame (scheduler and drawing, off-screen at 640 x 960) per 1/30 s, against the
//   twin: the same screen after setBattleData, its flow stopped, plus as many looping effect
//   armatures as the replay had alive on average, drawn as many frames (ratio = replay / twin;
//   aim at most 1.25).
//   BM_BattleReplayLogic/8v8x20: the same without a view (scheduler only) against the twin's
//   scheduler steps (aim at most 1.5).
// Counters: frames, the replay's mean live effect armatures (effects), µs per frame of each
// (frame_us, twin_frame_us).  One replay is measured first, uncounted, for the frames and the
// effects.
//   BM_SettlementBuild: the settlement screen built once per battle, against decoding its
//   bytes (reported counters build_us, decode_us, ratio).
//   BM_ResolveAndReplay/6v6: the scripted game server's battle of six companions against six
//   monsters resolved (BattleResolver.h), sent as bytes, parsed and replayed to its result tip
//   (drawn as BM_BattleReplayFrames), against the replay alone of that same record: what the
//   resolver adds (ratio; aim at most 1.1).  Counters: frames, resolve_us, ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLSurface.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/BattleResolver.h"
#include "tools/account-server/BattleSides.h"
#include "tools/battle-replay/BattleHarness.h"

namespace {

using engine::extension::CCArmature;
constexpr double kStep = 1.0 / 30;
constexpr int kMaxFrames = 100000;

DT_BattleResult* recordOf(int which) {
    return which == 0 ? battlereplay::tutorialRecord() : battlereplay::syntheticRecord(20, 8);
}

int countArmatures(engine::CCNode* node) {
    int count = dynamic_cast<CCArmature*>(node) != nullptr ? 1 : 0;
    if (engine::CCArray* children = node->getChildren()) {
        for (unsigned i = 0; i < children->count(); ++i) {
            count += countArmatures(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
        }
    }
    return count;
}

engine::platform::GLSurface* surface() {
    static std::unique_ptr<engine::platform::GLSurface> made =
        engine::platform::createOffscreenSurface(battlereplay::kDrawWidth, battlereplay::kDrawHeight);
    return made.get();
}

// Frames to the result tip and the mean live effect armatures, from one replay.
struct Shape {
    int frames = 0;
    int effects = 0;
};

Shape measure(int which, engine::platform::GLSurface* drawTo) {
    static bool tablesLoaded = false;
    engine::CCPoolManager::sharedPoolManager()->push();
    Shape shape;
    {
        battlereplay::Harness harness(7, !tablesLoaded, drawTo);
        tablesLoaded = true;
        FightLayer* layer = harness.show(recordOf(which));
        long live = 0;
        while (layer->getChildByTag(254) == nullptr && harness.frame() < kMaxFrames) {
            harness.step(kStep);
            live += countArmatures(layer);
        }
        shape.frames = harness.frame();
        shape.effects = shape.frames > 0 ? static_cast<int>((live + shape.frames / 2) / shape.frames) : 0;
    }
    FightResManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return shape;
}

void runReplay(int which, engine::platform::GLSurface* drawTo, double* seconds) {
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        battlereplay::Harness harness(7, false, drawTo);
        FightLayer* layer = harness.show(recordOf(which));
        const auto t0 = std::chrono::steady_clock::now();
        while (layer->getChildByTag(254) == nullptr && harness.frame() < kMaxFrames) harness.step(kStep);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    FightResManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// The twin: the screen as setBattleData lays it out, its start tip gone and its observers
// removed so no replay starts, plus `effects` looping start banners (loaded by the tip).
void runTwin(int which, const Shape& shape, engine::platform::GLSurface* drawTo, double* seconds) {
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        battlereplay::Harness harness(7, false, drawTo);
        FightLayer* layer = harness.show(recordOf(which));
        harness.step(kStep);
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(layer);
        layer->removeChildByTag(253, true);
        const std::string banner = FightResManager::getStartBanner();
        for (int i = 0; i < shape.effects; ++i) {
            if (CCArmature* armature = CCArmature::create(banner.c_str())) {
                armature->setPosition(engine::CCPoint(100.0f + 40.0f * (i % 12), 200.0f + 60.0f * (i / 12)));
                armature->getAnimation()->playWithIndex(0, -1, -1, 1);
                layer->addChild(armature, 5);
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i < shape.frames; ++i) harness.step(kStep);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    FightResManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void runCase(benchmark::State& state, int which, engine::platform::GLSurface* drawTo) {
    const Shape shape = measure(which, drawTo);
    double replaySeconds = 0, twinSeconds = 0;
    for (auto _ : state) {
        double replay = 0, twin = 0;
        runReplay(which, drawTo, &replay);
        runTwin(which, shape, drawTo, &twin);
        replaySeconds += replay;
        twinSeconds += twin;
        state.SetIterationTime(replay);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = shape.frames;
    state.counters["effects"] = shape.effects;
    if (n > 0 && shape.frames > 0 && twinSeconds > 0) {
        state.counters["frame_us"] = replaySeconds * 1e6 / n / shape.frames;
        state.counters["twin_frame_us"] = twinSeconds * 1e6 / n / shape.frames;
        state.counters["ratio"] = replaySeconds / twinSeconds;
    }
}

void BM_BattleReplayFrames(benchmark::State& state, int which) {
    if (surface() == nullptr) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    runCase(state, which, surface());
}
BENCHMARK_CAPTURE(BM_BattleReplayFrames, tutorial, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BattleReplayFrames, 8v8x20, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BattleReplayLogic(benchmark::State& state, int which) { runCase(state, which, nullptr); }

// Six companions of level 30 (two with magic weapons) against six flower spirits of a
// difficulty-3 stage, from the sample tables.
std::string resolvedSixAgainstSix(const accountloop::FighterTables& tables) {
    battlesim::Side us{77, "bench", {}}, them{-1, "bench", {}};
    for (int i = 1; i <= 6; ++i) {
        battlesim::Fighter f = accountloop::fighterOf(tables, 10000 + i, 30);
        f.id = 1000 + i;
        f.position = i;
        f.magicWeapon = i % 3 == 0 ? 20003 : 0;
        us.fighters.push_back(f);
        battlesim::Fighter m = accountloop::fighterOf(tables, 11272, accountloop::monsterLevel(3) * 2);
        m.id = i;
        m.position = i;
        them.fighters.push_back(m);
    }
    return battlesim::resolve(us, them, battlesim::seedOf(1, 50011), Q7::Protocol::BATTLE_TYPE_STAGE, "bench")
        .record.SerializeAsString();
}

DT_BattleResult* recordOfBody(const std::string& body) {
    Q7::Protocol::BattleResult message;
    if (q7proto::parse(body.data(), body.size(), &message) != q7proto::ParseResult::Ok) return nullptr;
    return DT_BattleResult::fromProto(message);
}

// One replay of the resolved battle: with `resolve` the resolver's work, the bytes and their
// parse are timed too (`*resolving` gets their share).
void runResolved(const accountloop::FighterTables& tables, bool resolve, engine::platform::GLSurface* drawTo,
                 double* seconds, double* resolving, int* frames) {
    static const std::string prepared = resolvedSixAgainstSix(tables);
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        battlereplay::Harness harness(7, false, drawTo);
        const auto t0 = std::chrono::steady_clock::now();
        DT_BattleResult* record = recordOfBody(resolve ? resolvedSixAgainstSix(tables) : prepared);
        const double made = resolve ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() : 0;
        FightLayer* layer = harness.show(record);
        const auto t1 = std::chrono::steady_clock::now();
        while (layer->getChildByTag(254) == nullptr && harness.frame() < kMaxFrames) harness.step(kStep);
        *seconds = made + std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        *resolving = made;
        *frames = harness.frame();
    }
    FightResManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void BM_ResolveAndReplay(benchmark::State& state) {
    if (surface() == nullptr) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    measure(0, surface());  // loads the tables once, as the other cases
    const accountloop::FighterTables tables = accountloop::FighterTables::fromTables();
    double both = 0, alone = 0, resolving = 0;
    int frames = 0;
    for (auto _ : state) {
        double resolved = 0, replayed = 0, made = 0, unused = 0;
        runResolved(tables, true, surface(), &resolved, &made, &frames);
        runResolved(tables, false, surface(), &replayed, &unused, &frames);
        both += resolved;
        alone += replayed;
        resolving += made;
        state.SetIterationTime(resolved);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames;
    if (n > 0 && alone > 0) {
        state.counters["resolve_us"] = resolving * 1e6 / n;
        state.counters["ratio"] = both / alone;
    }
}
BENCHMARK(BM_ResolveAndReplay)->Name("BM_ResolveAndReplay/6v6")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_BattleReplayLogic, 8v8x20, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The settlement's build as the battle screen makes it (the scene file with its eight rows
// placed, then setData with the tutorial battle) against decoding the same bytes with
// ccbi::decode (the screen's file once, the row's eight times), so a regression in the
// reader's per-node cost shows.  Reported, not aimed: counters build_us, decode_us, ratio.
std::string bundleBytes(const char* relative) {
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(relative, "rb", &size);
    std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    delete[] data;
    return bytes;
}

bool decodeAll(const std::string& bytes) {
    ccbi::File file;
    ccbi::Error error;
    return ccbi::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, error);
}

void BM_SettlementBuild(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        battlereplay::Harness harness(7, true, nullptr);
        engine::RefPtr<DT_BattleResult> record(battlereplay::tutorialRecord());
        const std::string screen = bundleBytes("ccb/FightSettlement/FightSettlementLayer.ccbi");
        const std::string row = bundleBytes("ccb/FightSettlement/FightSettlementCell.ccbi");
        auto build = [&record] {
            engine::CCPoolManager::sharedPoolManager()->push();
            auto* settlement = dynamic_cast<FightSettlementLayer*>(GameHelper::createNodeFromCCB(
                "ccb/FightSettlement/", "FightSettlementLayer", FightSettlementLayerLoader::loader(), nullptr,
                "FightSettlementCell", FightSettlementCellLoader::loader()));
            if (settlement != nullptr) settlement->setData(record.get());
            engine::CCPoolManager::sharedPoolManager()->pop();
            return settlement != nullptr;
        };
        if (!build() || screen.empty() || row.empty()) {
            state.SkipWithError("the settlement's scene files are not in the bundle");
        } else {
            double buildSeconds = 0, decodeSeconds = 0;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                build();
                const auto t1 = std::chrono::steady_clock::now();
                bool decoded = decodeAll(screen);
                for (int i = 0; i < FightSettlementLayer::kRowCount; ++i) decoded = decodeAll(row) && decoded;
                const auto t2 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(decoded);
                buildSeconds += std::chrono::duration<double>(t1 - t0).count();
                decodeSeconds += std::chrono::duration<double>(t2 - t1).count();
                state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            }
            const double n = static_cast<double>(state.iterations());
            if (n > 0 && decodeSeconds > 0) {
                state.counters["build_us"] = buildSeconds * 1e6 / n;
                state.counters["decode_us"] = decodeSeconds * 1e6 / n;
                state.counters["ratio"] = buildSeconds / decodeSeconds;
            }
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_SettlementBuild)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
