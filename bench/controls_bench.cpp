// Extension controls:
//  - BM_TableScroll/10000 against /100: one cell step of a table scrolling 7 points a frame
//    over 44-point rows, run beside the same step on a 100-row table (ratio: the work
//    follows the visible cells, not the rows).  GL-free.
//  - BM_Scale9Visit: layout and visit of 100 nine-slice sprites against 900 plain sprites of
//    the same rectangles in one batch node, each given the same places and scales (ratio).
//    The plain sprites go where the pieces really land (a nine-slice sprite is anchored at
//    its centre), so both sides fill the same pixels; "differing_pixels" counts the pixels
//    of one frame drawn by each side that differ (0 when the comparison is fair).
//  - BM_Scale9LoaderPath: a nine-slice sprite built as the scene-file loader builds it
//    (empty, frame, four insets, preferred size) against the direct way (ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCTableView.h"

namespace {

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::RefPtr;
using namespace engine::extension;

class Rows : public CCTableViewDataSource {
public:
    explicit Rows(unsigned int n) : n_(n) {}
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(320, 44); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override {
        CCTableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : CCTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return n_; }

private:
    unsigned int n_;
};

// A top-down table of n rows in a 320 x 480 view that scrolls 7 points a step through the
// first 4,000 points of its content and starts over.
struct ScrollingTable {
    explicit ScrollingTable(unsigned int n) : rows(n) {
        table = CCTableView::create(&rows, CCSize(320, 480));
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        table->reloadData();
        top = table->getContentOffset().y;
    }
    void step() {
        travelled += 7;
        if (travelled > 4000) travelled = 0;
        table->setContentOffset(CCPoint(0, top + travelled));
    }
    Rows rows;
    RefPtr<CCTableView> table;
    float top = 0;
    float travelled = 0;
};

void BM_TableScroll(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    ScrollingTable big(static_cast<unsigned int>(state.range(0)));
    ScrollingTable small(100);
    runAgainstBaseline(state, [&] { big.step(); }, [&] { small.step(); });
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TableScroll)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kSprites = 100;

RefPtr<engine::CCTexture2D> frameTexture() {
    std::vector<uint8_t> pixels(30 * 30 * 4, 200);
    auto texture = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    texture->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, 30, 30, CCSize(30, 30));
    return texture;
}

void BM_Scale9Visit(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    benchgl::useSurfaceProjection();
    RefPtr<engine::CCTexture2D> texture = frameTexture();
    const CCRect insets(10, 10, 10, 10);

    RefPtr<engine::CCNode> frames = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    std::vector<CCScale9Sprite*> nine;
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = new CCScale9Sprite();
        sprite->initWithBatchNode(engine::CCSpriteBatchNode::createWithTexture(texture.get(), 9), CCRect(0, 0, 30, 30),
                                  insets);
        sprite->setPosition(CCPoint(static_cast<float>(i % 10) * 6, static_cast<float>(i / 10) * 6));
        frames->addChild(sprite);
        sprite->release();
        nine.push_back(sprite);
    }

    // The same 900 rectangles as plain sprites in one batch node.
    RefPtr<engine::CCSpriteBatchNode> batch = engine::CCSpriteBatchNode::createWithTexture(texture.get(), 9 * kSprites);
    std::vector<engine::CCSprite*> plain;
    for (int i = 0; i < kSprites; ++i) {
        for (int piece = 0; piece < scale9::kPieceCount; ++piece) {
            engine::CCSprite* sprite = engine::CCSprite::createWithTextureRect(
                texture.get(), nine[static_cast<size_t>(i)]->getPiece(static_cast<scale9::Piece>(piece))->getTextureRect());
            sprite->setAnchorPoint(CCPoint(0, 0));
            batch->addChild(sprite);
            plain.push_back(sprite);
        }
    }

    int frame = 0;
    auto layoutAndVisit = [&] {
        const CCSize size(40.0f + static_cast<float>(frame % 20), 36.0f + static_cast<float>(frame % 10));
        for (CCScale9Sprite* sprite : nine) sprite->setContentSize(size);
        frames->visit();
        engine::gl::api().glFinish();
    };
    auto plainVisit = [&] {
        const CCSize size(40.0f + static_cast<float>(frame % 20), 36.0f + static_cast<float>(frame % 10));
        std::array<CCSize, scale9::kPieceCount> pieceSizes;
        for (int piece = 0; piece < scale9::kPieceCount; ++piece) {
            pieceSizes[piece] = nine[0]->getPiece(static_cast<scale9::Piece>(piece))->getContentSize();
        }
        const scale9::Placement placement = scale9::placePieces(size, pieceSizes);
        for (size_t i = 0; i < plain.size(); ++i) {
            const int piece = static_cast<int>(i % scale9::kPieceCount);
            const CCScale9Sprite* owner = nine[i / scale9::kPieceCount];
            const CCPoint origin(owner->getPosition().x - owner->getAnchorPointInPoints().x,
                                 owner->getPosition().y - owner->getAnchorPointInPoints().y);
            plain[i]->setPosition(CCPoint(origin.x + placement.position[piece].x, origin.y + placement.position[piece].y));
            plain[i]->setScaleX(placement.scaleX[piece]);
            plain[i]->setScaleY(placement.scaleY[piece]);
        }
        batch->visit();
        engine::gl::api().glFinish();
        ++frame;
    };
    // One frame of each side on a cleared surface, read back and compared.
    const auto drawnBy = [](const std::function<void()>& draw) {
        const engine::gl::Api& g = engine::gl::api();
        g.glClearColor(0, 0, 0, 0);
        g.glClear(GL_COLOR_BUFFER_BIT);
        draw();
        std::vector<uint8_t> pixels(64 * 64 * 4);
        g.glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<uint8_t> nineSlicePixels = drawnBy(layoutAndVisit);
    const std::vector<uint8_t> plainPixels = drawnBy(plainVisit);
    int differing = 0;
    for (size_t p = 0; p < nineSlicePixels.size(); p += 4) {
        if (!std::equal(&nineSlicePixels[p], &nineSlicePixels[p] + 4, &plainPixels[p])) ++differing;
    }

    runAgainstBaseline(state, layoutAndVisit, plainVisit);
    state.counters["draw_calls_nine_slice"] = kSprites;
    state.counters["differing_pixels"] = differing;
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_Scale9Visit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The path the scene-file loader takes for a nine-slice sprite (an empty sprite, its frame,
// four insets and the preferred size: five rebuilds of the pieces) against building the
// same sprite directly (frame with its insets, then the preferred size).
void BM_Scale9LoaderPath(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    RefPtr<engine::CCTexture2D> texture = frameTexture();
    RefPtr<engine::CCSpriteFrame> frame(engine::CCSpriteFrame::createWithTexture(texture.get(), CCRect(0, 0, 30, 30)));
    const CCSize preferred(120, 48);
    auto loaderPath = [&] {
        CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
        sprite->setSpriteFrame(frame.get());
        sprite->setInsetLeft(10);
        sprite->setInsetTop(10);
        sprite->setInsetRight(10);
        sprite->setInsetBottom(10);
        sprite->setPreferredSize(preferred);
        benchmark::DoNotOptimize(sprite);
        engine::CCPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    };
    auto direct = [&] {
        CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame.get());
        sprite->setCapInsets(CCRect(10, 10, 10, 10));
        sprite->setPreferredSize(preferred);
        benchmark::DoNotOptimize(sprite);
        engine::CCPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    };
    runAgainstBaseline(state, loaderPath, direct);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_Scale9LoaderPath)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
