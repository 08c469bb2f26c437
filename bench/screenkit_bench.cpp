// The screen kit's helpers on the off-screen context, each beside a baseline in the same run
// (ratio = case / baseline).
//
// BM_GreySprites: a page greys its captions on every refresh, so greying must cost what
// giving a sprite its ordinary program costs.  The case greys 100 sprites (the program already
// built by an earlier call, as on every refresh after the first); the baseline gives the same
// sprites the default textured program as sprite initialisation does, from the shader cache.
#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"

static void BM_GreySprites(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    std::vector<engine::RefPtr<engine::CCSprite>> sprites;
    for (int i = 0; i < 100; ++i) sprites.emplace_back(engine::CCSprite::createEmpty());
    greySprite(sprites.front().get());  // the first call builds the program
    runAgainstBaseline(
        state,
        [&] {
            for (auto& sprite : sprites) greySprite(sprite.get());
        },
        [&] {
            for (auto& sprite : sprites) {
                sprite->setShaderProgram(engine::CCShaderCache::sharedShaderCache()->programForKey(
                    engine::kCCShader_PositionTextureColor));
            }
        });
    sprites.clear();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_GreySprites)->UseManualTime()->Unit(benchmark::kMicrosecond);
