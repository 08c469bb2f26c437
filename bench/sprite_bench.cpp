// sprite_bench: N moving 32 × 32 sprites through the director's real frame (mainLoop) on a
// 960 × 640 off-screen surface, children of one sprite batch node (--batch) or plain sprites
// under one node.  What it draws, and how it is timed, is shared with sprite_floor
// (bench/sprite_motion.h).
//
// usage: sprite_bench --sprites N --frames F [--batch]
// One line on standard output: sprites=N frames=F ms_per_frame=X; engine log lines and
// draw_calls_per_frame=K on standard error.  Exit 0; 1 without a GL context; 2 for bad usage.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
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
#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"
#include "tools/common/StderrLog.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    spritebench::Options options;
    // The third argument is true here and false in sprite_floor, whose usage has no --batch; the
    // rest of the options are read the same way by both programs.
    if (!spritebench::parseOptions(argc, argv, true, &options)) {
        std::fprintf(stderr, "usage: sprite_bench --sprites N --frames F [--batch]\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::createOffscreenSurface(spritebench::kSurfaceWidth, spritebench::kSurfaceHeight, &error);
    if (!surface) {
        std::fprintf(stderr, "sprite_bench: no GL context: %s\n", error.c_str());
        return 1;
    }
    bench::HeadlessApp application;
    // The view gets a bare pointer while `surface` keeps the ownership, so the surface must
    // outlive the view: the end of main destroys the view first and resets the surface after it.
    engine::EAGLView::createOverSurface(surface.get());
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    // The design size equals the surface size, so show-all scales by min(960/960, 640/640) = 1 and
    // a mover's coordinates are pixels, as in the floor.
    view->setDesignResolutionSize(spritebench::kSurfaceWidth, spritebench::kSurfaceHeight, engine::kResolutionShowAll);
    director->setProjection(engine::kCCDirectorProjection2D);
    // The statistics labels would add their own drawing to the time and to the draw-call count.
    director->setDisplayStats(false);

    const std::vector<uint8_t> bytes = spritebench::textureBytes();
    // main holds the reference that `new` gives until the release below; by then the batch node or
    // the sprites hold their own.
    engine::CCTexture2D* texture = new engine::CCTexture2D();
    texture->initWithData(bytes.data(), engine::ccPixelFormat::RGBA8888, spritebench::kTextureSide,
                          spritebench::kTextureSide,
                          engine::CCSize(spritebench::kTextureSide, spritebench::kTextureSide));

    engine::CCScene* scene = engine::CCScene::create();
    // The batch node is created with room for every sprite, so its quad storage need not grow
    // while they are added. Children of a batch node must use its texture, which is why the
    // sprites below are made from the same one.
    engine::CCNode* parent = options.batch
                                 ? static_cast<engine::CCNode*>(engine::CCSpriteBatchNode::createWithTexture(
                                       texture, static_cast<unsigned int>(options.sprites)))
                                 : engine::CCNode::create();
    scene->addChild(parent);
    std::vector<spritebench::Mover> movers = spritebench::startMovers(options.sprites);
    std::vector<engine::CCSprite*> sprites;
    sprites.reserve(movers.size());
    for (int i = 0; i < options.sprites; ++i) {
        const float side = spritebench::kCellSide;
        // The rectangle is in texture pixels: with a side of 32, column 2 and row 1 give the
        // origin (64, 32). The floor uses the same cell for the same index.
        engine::CCSprite* sprite = engine::CCSprite::createWithTextureRect(
            texture, engine::CCRect(static_cast<float>(spritebench::cellColumn(i)) * side,
                                    static_cast<float>(spritebench::cellRow(i)) * side, side, side));
        sprite->setPosition(engine::CCPoint(movers[static_cast<size_t>(i)].x, movers[static_cast<size_t>(i)].y));
        parent->addChild(sprite);
        // These plain pointers stay usable because the parent, and through it the scene, keeps the
        // sprites until the director is purged.
        sprites.push_back(sprite);
    }
    // With no sprites there is no element 0 to ask, hence the zero pair. A mismatch is only
    // reported; the run goes on.
    const engine::_ccBlendFunc pair = sprites.empty() ? engine::_ccBlendFunc{0, 0} : sprites[0]->getBlendFunc();
    if (pair.src != spritebench::kBlendSrc || pair.dst != spritebench::kBlendDst) {
        std::fprintf(stderr, "sprite_bench: the sprites blend with another pair than the floor\n");
    }
    texture->release();
    director->runWithScene(scene);
    director->startAnimation();

    // Sprite i follows mover i. The positions are set before mainLoop so that the frame draws this
    // step, and setting them counts in the time, as filling the vertices does in the floor.
    auto frame = [&]() {
        spritebench::step(movers);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(engine::CCPoint(movers[i].x, movers[i].y));
        director->mainLoop();
    };
    // Read after the set-up, so only draws made by the frames count.
    const uint32_t drawsBefore = engine::drawCallCount();
    spritebench::printResult(options, spritebench::timeFrames(options.frames, frame));
    // The count covers the warm-up frames too, so the divisor must. One draw a frame gives
    // framesDrawn / framesDrawn = 1; the integer division drops any remainder.
    const unsigned int framesDrawn = static_cast<unsigned int>(options.frames + spritebench::kWarmupFrames);
    CCLog("draw_calls_per_frame=%u", (engine::drawCallCount() - drawsBefore) / framesDrawn);

    // end() only asks for the purge and the next mainLoop carries it out, so this extra call must
    // come before the caller and the views go. The surface goes last because releasing textures
    // and buffers needs its context.
    director->end();
    director->mainLoop();
    engine::CCDirectorCaller::destroy();
    engine::CCEGLView::purgeSharedOpenGLView();
    engine::EAGLView::destroySharedView();
    surface.reset();
    return 0;
}
