// The grey look read back from the off-screen context: luminance with the texel's alpha,
// tint and opacity ignored, the colour back after re-initialising, and one program built per
// context however many sprites are greyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/Classes/screenkit/gl/KitGLTest.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/TestSupport.h"

using engine::CCSprite;
using enginetest::Rgba;

namespace {

constexpr int kSide = 128;  // the surface and the design area, points equal to pixels
// Gives 128 / 16 = 8 cells to a row, and 64 on the surface. A table with more rows than that would
// place sprites outside the picture.
constexpr float kCell = 16;

// Draws or greys real sprites in a GL context and checks the outcome. `solid` makes a sprite of
// one known colour, and `place` gives it a cell of its own and tells which pixel to read back. One
// drawn frame can thus test many sprites at once. The other tests count GL calls and references
// instead.
class GreyGLTest : public screenkittest::KitGLTest {
protected:
    // Drops the fixture's own texture references, then those the autorelease pool still holds, so
    // that one test's sprites do not live on into the next.
    void TearDown() override {
        textures.clear();
        enginetest::drainPool();
    }

    // A sprite of one colour, 2 × 2 texels shown as a cell of kCell points, drawn without
    // blending so the read-back is what the fragment stage wrote, alpha included.
    CCSprite* solid(Rgba colour) {
        std::vector<uint8_t> pixels;
        // Four texels of four bytes each make up the 2 × 2 image.
        for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        // adopt takes over the reference that new created. Adding another would leave the texture
        // alive after `textures` is cleared.
        auto texture = engine::RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
        // An expectation, because gtest's ASSERT macros return without a value and cannot be used
        // in a function that returns a sprite.
        EXPECT_TRUE(texture->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, 2, 2, engine::CCSize(2, 2)));
        texture->setAliasTexParameters();
        textures.push_back(texture);
        CCSprite* sprite = CCSprite::createWithTexture(texture.get());
        unblend(sprite);
        return sprite;
    }
    // Separate from `solid` because a sprite that is initialised again needs both settings again.
    // Two points scaled by 16 / 2 = 8 fill the cell of 16.
    static void unblend(CCSprite* sprite) {
        sprite->setBlendFunc(engine::kCCBlendFuncDisable);
        sprite->setScale(kCell / 2);
    }
    // Puts the sprite in cell `index` of the scene (rows of kSide / kCell cells from the
    // bottom left) and answers the pixel at the cell's centre, top-left origin.
    struct Cell {
        int x;
        int y;
    };
    // Index 8 is the first cell of the second row: x = 0.5 * 16 = 8 and y = 1.5 * 16 = 24 from the
    // bottom. Rows of the read-back count from the top, so the pixel is (8, 128 - 1 - 24) = (8,
    // 103).
    Cell place(engine::CCScene* scene, CCSprite* sprite, int index) {
        const int perRow = static_cast<int>(kSide / kCell);
        const float x = (static_cast<float>(index % perRow) + 0.5f) * kCell;
        const float y = (static_cast<float>(index / perRow) + 0.5f) * kCell;
        sprite->setPosition(engine::CCPoint(x, y));
        scene->addChild(sprite);
        return Cell{static_cast<int>(x), kSide - 1 - static_cast<int>(y)};
    }

    std::vector<engine::RefPtr<engine::CCTexture2D>> textures;
};

TEST_F(GreyGLTest, GreyIsTheLuminanceWithTheTexelsAlphaWhateverTheTintAndOpacity) {
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(kSide, kSide, kSide, kSide));
    engine::CCScene* scene = engine::CCScene::create();

    const Rgba brick{200, 100, 50, 255};  // grey 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124
    struct Row {
        const char* what;
        CCSprite* sprite;
        Rgba expected;
    };
    std::vector<Row> rows;
    // Answers the sprite it was given, so that greying fits inside a table entry and can be
    // nested.
    auto grey = [](CCSprite* sprite) {
        greySprite(sprite);
        return sprite;
    };
    // 0.299 * 255 is about 76. The alpha stays at 128 and the colour is not multiplied by it.
    rows.push_back({"red at half alpha", grey(solid({255, 0, 0, 128})), {76, 76, 76, 128}});
    rows.push_back({"white", grey(solid({255, 255, 255, 255})), {255, 255, 255, 255}});
    rows.push_back({"blue", grey(solid({0, 0, 255, 255})), {29, 29, 29, 255}});
    // 0.587 * 255 is 149.7, which rounds to 150. Blue above gives 0.114 * 255, about 29.
    rows.push_back({"green", grey(solid({0, 255, 0, 255})), {150, 150, 150, 255}});
    {
        CCSprite* before = solid(brick);
        // Tint and opacity are set once before greying and once after it, because neither order
        // may let them through.
        before->setColor(engine::ccColor3B{0, 255, 0});
        before->setOpacity(100);
        rows.push_back({"tinted and faded before greying", grey(before), {124, 124, 124, 255}});
        CCSprite* after = grey(solid(brick));
        after->setColor(engine::ccColor3B{0, 255, 0});
        after->setOpacity(100);
        rows.push_back({"tinted and faded after greying", after, {124, 124, 124, 255}});
        CCSprite* tinted = solid(brick);
        tinted->setColor(engine::ccColor3B{0, 255, 0});
        // The control case: without grey the tint multiplies the brick to (0, 100, 0), so the tint
        // does work on such a sprite and it is the grey program that ignores it.
        rows.push_back({"the same tint without grey shows", tinted, {0, 100, 0, 255}});
    }
    {
        CCSprite* twice = grey(grey(solid(brick)));
        rows.push_back({"greyed twice", twice, {124, 124, 124, 255}});
        CCSprite* again = grey(solid(brick));
        // The reference keeps the frame alive while the sprite is set up again from it.
        engine::RefPtr<engine::CCSpriteFrame> frame(again->displayFrame());
        again->initWithSpriteFrame(frame.get());
        unblend(again);
        // Initialising again puts the ordinary program back, so the brick shows in its own
        // colours. This is how a greyed sprite gets its colour back.
        rows.push_back({"re-initialised from its frame", again, brick});
    }
    std::vector<Cell> cells;
    // Cells are filled in table order, so cells[i] belongs to rows[i] when the pixels are
    // compared.
    for (size_t i = 0; i < rows.size(); ++i) cells.push_back(place(scene, rows[i].sprite, static_cast<int>(i)));

    engine::CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(1.0 / 30);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        // A difference of 2 is allowed for rounding in the shader and the surface: brick comes to
        // 124.2 before it is stored.
        enginetest::expectPixelNear(harness.frame(), cells[i].x, cells[i].y, rows[i].expected, 2);
    }
    harness.end();
}

TEST_F(GreyGLTest, AHundredGreyedSpritesShareOneProgramBuiltOnce) {
    // A fresh cache, as a new context has: the grey program is not in it yet.
    engine::CCShaderCache::purgeSharedShaderCache();
    // Fetched after the purge, since a pointer taken earlier would refer to the old cache.
    engine::CCShaderCache* cache = engine::CCShaderCache::sharedShaderCache();
    ASSERT_EQ(cache->programForKey(kShaderSpriteGrey), nullptr);

    // A pool of the test's own, so that the autoreleased references to the sprites end at the pop
    // below and not at some later drain.
    engine::CCPoolManager::sharedPoolManager()->push();
    std::vector<engine::RefPtr<CCSprite>> sprites;
    for (int i = 0; i < 100; ++i) sprites.emplace_back(CCSprite::createEmpty());
    // Counting starts once the cache and the sprites exist, so programs built for those are left
    // out and only the grey one is counted.
    engine::gl::ScopedRecorder calls(engine::gl::ScopedRecorder::Mode::Count);
    for (auto& sprite : sprites) greySprite(sprite.get());
    greySprite(sprites.front().get());  // greyed twice: still the one program

    engine::CCGLProgram* program = cache->programForKey(kShaderSpriteGrey);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->getProgram(), 0u) << "built in the context";
    for (auto& sprite : sprites) EXPECT_EQ(sprite->getShaderProgram(), program);
    // The sprite greyed twice must not hold a second reference, which would make this 102.
    EXPECT_EQ(program->retainCount(), 101u) << "the cache and the hundred sprites";
    EXPECT_EQ(calls.count("glCreateProgram"), 1u);
    EXPECT_EQ(calls.count("glLinkProgram"), 1u);
    // One vertex shader and one fragment shader.
    EXPECT_EQ(calls.count("glCompileShader"), 2u);
    sprites.clear();
    // Clearing the vector gives up only the test's references. The sprites, and their hold on the
    // program, go when the pool lets go of its own.
    engine::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(program->retainCount(), 1u) << "the cache keeps it for the next screen";
}

TEST_F(GreyGLTest, AProgramStoredBeforeTheContextIsBuiltOnceThereIsOne) {
    engine::CCShaderCache* cache = engine::CCShaderCache::sharedShaderCache();
    // Never initialised, so it has no GL program behind it. The test's own reference keeps it
    // alive after the cache replaces it, so the rebuilt program cannot turn up at the same address
    // and spoil the comparison below.
    auto shell = engine::RefPtr<engine::CCGLProgram>::adopt(new engine::CCGLProgram());
    cache->addProgram(shell.get(), kShaderSpriteGrey);  // what a GL-free start leaves there
    engine::RefPtr<CCSprite> sprite(CCSprite::createEmpty());
    greySprite(sprite.get());
    engine::CCGLProgram* program = cache->programForKey(kShaderSpriteGrey);
    EXPECT_NE(program, shell.get());
    EXPECT_NE(program->getProgram(), 0u);
    EXPECT_EQ(sprite->getShaderProgram(), program);
    // The cached program is a built one by now, so greying again must reuse it and not replace it
    // a second time.
    greySprite(sprite.get());
    EXPECT_EQ(cache->programForKey(kShaderSpriteGrey), program) << "and kept from then on";
}

}  // namespace
