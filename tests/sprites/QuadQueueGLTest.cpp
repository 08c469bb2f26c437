// The quad queue on whole frames: which neighbours share a draw, which state ends one, and
// that every frame is, pixel for pixel, the frame each node drew on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/RefPtr.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccQuadQueue.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "tests/sprites/SpriteGLSupport.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSprite;
using engine::RefPtr;

namespace {

constexpr int kSide = 128;

// Holds a running scene in a small off-screen view and renders it with the quad queue on or off.
// Tests add nodes to scene_, call frame() both ways and compare draw counts and pixels. The switch
// is global state, so TearDown turns it back on whatever the test left.
class QuadQueueGL : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything touches GL.
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // The stencil state is shared by all clipping nodes and would otherwise carry over from an
        // earlier test into the clipping case.
        engine::CCClippingNode::resetStencilStateForTesting();
        // On failure this leaves SetUp with scene_ null and no textures. The test body is then not
        // run, but TearDown still is, so harness_.end() is also reached when begin() failed or was
        // never called.
        ASSERT_TRUE(harness_.begin(kSide, kSide));
        scene_ = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene_);
        red_ = spritetest::SpriteGLTest::solidTexture(8, 8, 230, 40, 40);
        green_ = spritetest::SpriteGLTest::solidTexture(8, 8, 40, 200, 60);
        gradient_ = gradientTexture();
    }
    void TearDown() override {
        // Tests usually finish on a frame(false), which would leave the queue off for whatever
        // runs next in the process.
        engine::ccQuadQueueSetEnabled(true);
        harness_.end();
        GLTest::TearDown();
    }

    // 16 × 16 texels, every one different, linear filtering: a texture coordinate that moved
    // shows in the colour.
    static RefPtr<engine::CCTexture2D> gradientTexture() {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // All channels stay in range: red and green reach 15 * 16 = 240, and blue falls to
                // 255 - 120 - 105 = 30 at the last texel. Blue is never 0, so inked() counts every
                // opaque pixel of this texture.
                pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                             static_cast<uint8_t>(255 - x * 8 - y * 7), 255});
            }
        }
        RefPtr<engine::CCTexture2D> texture = spritetest::SpriteGLTest::textureFromPixels(pixels, 16, 16);
        // glTexParameteri acts on the texture currently bound, so the bind has to come before the
        // two filter calls.
        engine::ccGLBindTexture2D(texture->getName());
        engine::gl::api().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        engine::gl::api().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return texture;
    }

    // Scale 2 makes the 8 × 8 textures cover 16 × 16 pixels around (x, y). At x 20 and 35 they
    // span 12 to 28 and 27 to 43, so such neighbours overlap and a change of drawing order can
    // show in the picture.
    static CCSprite* sprite(engine::CCTexture2D* texture, float x, float y) {
        CCSprite* s = CCSprite::createWithTexture(texture);
        s->setScale(2);
        s->setPosition(CCPoint(x, y));
        return s;
    }

    struct Frame {
        enginetest::Image image;
        uint32_t draws = 0;      // the engine's draw count
        size_t glDraws = 0;      // glDrawArrays and glDrawElements seen by GL
        size_t glStrips = 0;     // of them glDrawArrays (strips and fans)
    };

    // One frame of the scene, with the queue on or off.
    Frame frame(bool queued) {
        engine::ccQuadQueueSetEnabled(queued);
        Frame f;
        // The engine's counter runs on from frame to frame, so a frame's draws are a difference.
        // It holds only while nothing resets the counter during the step.
        const uint32_t before = engine::drawCallCount();
        {
            // The recorder lives for the step alone: its counts are taken before the block closes,
            // and fetching the image afterwards is not recorded.
            engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
            harness_.step(1.0 / 30);
            f.glDraws = gl.count("glDrawArrays") + gl.count("glDrawElements");
            f.glStrips = gl.count("glDrawArrays");
        }
        f.draws = engine::drawCallCount() - before;
        f.image = harness_.frame();
        return f;
    }

    // Counts pixels with a non-zero red, green or blue; alpha is ignored. Comparing two frames
    // proves nothing if both are black, so the tests also require ink.
    static size_t inked(const enginetest::Image& image) {
        size_t n = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            n += image.rgba[i] != 0 || image.rgba[i + 1] != 0 || image.rgba[i + 2] != 0;
        }
        return n;
    }

    enginetest::FrameHarness harness_;
    // A plain pointer, not a reference of its own: the scene is handed to the director in SetUp
    // and is used only while the harness runs.
    engine::CCScene* scene_ = nullptr;
    // Held for the whole test because the cases pass the raw pointers on to every sprite they
    // build.
    RefPtr<engine::CCTexture2D> red_, green_, gradient_;
};

// One scene content and what it should cost. build makes fresh nodes each time it is called, and
// draws is checked against both the engine's count and the calls GL receives.
struct BatchCase {
    const char* name;
    std::function<CCNode*()> build;
    uint32_t draws;  // with the queue on
    int strips = -1;  // of them glDrawArrays (a lone node's own primitive); -1: not checked
};

TEST_F(QuadQueueGL, NeighboursShareADrawUntilTheStateChanges) {
    engine::CCTexture2D* red = red_.get();
    engine::CCTexture2D* green = green_.get();
    // Children are added in list order with equal z, so the list order is the drawing order, which
    // is what makes two nodes neighbours.
    auto row = [](std::vector<CCNode*> nodes) {
        CCNode* root = CCNode::create();
        for (CCNode* n : nodes) root->addChild(n);
        return root;
    };
    // Lays the sprites out ten to a row, 10 pixels apart, with rows 5 pixels apart: number 12
    // lands at (30, 65). The cases use 12 and 65 sprites; 12 join the draw of the sprites around
    // them for 1 draw, while 65 draw separately between them for 3, so the size limit lies
    // somewhere between.
    auto batchOf = [red](int count) {
        engine::CCSpriteBatchNode* batch = engine::CCSpriteBatchNode::createWithTexture(red, 0);
        for (int i = 0; i < count; ++i) batch->addChild(sprite(red, 10.0f + static_cast<float>(i % 10) * 10, 60.0f + static_cast<float>(i / 10) * 5));
        return batch;
    };
    auto layer = [](engine::ccColor4B colour, float x, float y) {
        engine::CCLayerColor* l = engine::CCLayerColor::createWithSize(colour, 30, 20);
        l->setPosition(CCPoint(x, y));
        return l;
    };
    engine::CCTexture2D* gradient = gradient_.get();
    // A bar and a dial over the gradient, part shown, so their shapes cut the texture.
    auto timer = [gradient](int type, float x, float y) {
        engine::CCProgressTimer* t = engine::CCProgressTimer::create(CCSprite::createWithTexture(gradient));
        t->setType(type);
        t->setMidpoint(CCPoint(0.3f, 0.6f));
        t->setBarChangeRate(CCPoint(1, 0.5f));
        t->setPercentage(63);
        t->setScale(2.5f);
        t->setPosition(CCPoint(x, y));
        return t;
    };
    // Nodes share a draw only when adjacent in drawing order. Red, green, red costs 3, because
    // merging the two reds across the green one would change what covers what. The lambdas capture
    // the locals by reference, so the table must not outlive this function.
    const std::vector<BatchCase> cases = {
        {"one sprite", [&] { return row({sprite(red, 20, 20)}); }, 1},
        {"two sprites of one texture", [&] { return row({sprite(red, 20, 20), sprite(red, 50, 20)}); }, 1},
        {"a texture change between",
         [&] { return row({sprite(red, 20, 20), sprite(green, 35, 20), sprite(red, 50, 20)}); }, 3},
        {"a blend change",
         [&] {
             CCSprite* added = sprite(red, 30, 20);
             added->setBlendFunc(engine::ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
             return row({sprite(green, 20, 20), sprite(green, 40, 20), added});
         },
         2},
        {"another program",
         [&] {
             // Texture and blending match the first sprite; only the program differs, and that
             // alone ends the draw.
             CCSprite* tested = sprite(red, 50, 20);
             tested->setShaderProgram(engine::CCShaderCache::sharedShaderCache()->programForKey(
                 engine::kCCShader_PositionTextureColorAlphaTest));
             return row({sprite(red, 20, 20), tested});
         },
         2},
        {"a colour layer between",
         [&] {
             // The layer covers 0 to 40 and is half transparent, so it lies over the first sprite
             // and under the second. Moving either sprite across it would change the colours,
             // hence three draws.
             return row({sprite(red, 20, 20), engine::CCLayerColor::createWithSize(engine::ccColor4B{0, 0, 200, 128}, 40, 40),
                         sprite(red, 30, 30)});
         },
         3},
        {"a clipping node between",
         [&] {
             // The stencil covers 32 to 48 and the green sprite 36 to 52, so only 36 to 48 shows.
             // The four draws are the first sprite, the stencil, the clipped content and the last
             // sprite; stencil state separates them although three of the four use the red
             // texture.
             engine::CCClippingNode* clip = engine::CCClippingNode::create(sprite(red, 40, 40));
             clip->addChild(sprite(green, 44, 44));
             return row({sprite(red, 20, 20), clip, sprite(red, 60, 60)});
         },
         4},
        {"a small batch among sprites of its texture",
         [&] { return row({sprite(red, 20, 20), batchOf(12), sprite(red, 100, 100)}); }, 1},
        {"a large batch draws from its own buffer",
         [&] { return row({sprite(red, 20, 20), batchOf(65), sprite(red, 100, 100)}); }, 3},
        {"a lone colour layer keeps its strip", [&] { return row({layer({0, 0, 200, 128}, 20, 20)}); }, 1, 1},
        {"colour and gradient layers",
         [&] {
             // A turned and scaled parent gives its layers another transform than the two plain
             // ones. One draw for all four is possible only if the transform is applied to the
             // vertices rather than set as state between draws.
             CCNode* turned = CCNode::create();
             turned->setPosition(CCPoint(60, 60));
             turned->setRotation(23);
             turned->setScale(1.4f);
             engine::CCLayerGradient* shade =
                 engine::CCLayerGradient::create({250, 30, 30, 255}, {20, 40, 240, 90}, CCPoint(1, -1));
             shade->setContentSize(engine::CCSize(40, 30));
             turned->addChild(shade);
             turned->addChild(layer({40, 220, 60, 200}, -30, -25));
             return row({layer({0, 0, 200, 128}, 10, 10), layer({200, 200, 0, 255}, 30, 90), turned});
         },
         1, 0},
        {"a sprite between colour layers",
         [&] { return row({layer({0, 0, 200, 128}, 10, 10), sprite(red, 40, 40), layer({0, 0, 200, 128}, 50, 50)}); }, 3},
        {"a lone dial keeps its fan", [&] { return row({timer(engine::kCCProgressTimerTypeRadial, 60, 60)}); }, 1, 1},
        {"a lone bar keeps its strip", [&] { return row({timer(engine::kCCProgressTimerTypeBar, 60, 60)}); }, 1, 1},
        {"sprites, bars and dials of one texture",
         [&] {
             // Five nodes with strips, fans and plain quads of one texture come to a single draw
             // and no glDrawArrays call, so each shape has to be turned into indexed triangles
             // first.
             CCSprite* plain = CCSprite::createWithTexture(gradient);
             plain->setPosition(CCPoint(100, 100));
             return row({timer(engine::kCCProgressTimerTypeBar, 30, 30), timer(engine::kCCProgressTimerTypeRadial, 70, 40),
                         plain, timer(engine::kCCProgressTimerTypeRadial, 40, 90), timer(engine::kCCProgressTimerTypeBar, 90, 60)});
         },
         1, 0},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* subtree = c.build();
        scene_->addChild(subtree);
        frame(true);  // textures and buffers made
        const Frame queued = frame(true);
        const Frame alone = frame(false);
        // Removed before the checks, which do not stop the loop on failure, so the next case
        // always starts from an empty scene.
        scene_->removeChild(subtree, true);
        EXPECT_EQ(queued.draws, c.draws);
        EXPECT_EQ(queued.glDraws, c.draws) << "every draw the engine counts reaches GL, and no other";
        if (c.strips >= 0) {
            EXPECT_EQ(queued.glStrips, static_cast<size_t>(c.strips));
        }
        // Guards the comparison below, which two blank frames would pass.
        EXPECT_GT(inked(queued.image), 0u);
        EXPECT_TRUE(queued.image.rgba == alone.image.rgba) << "the queue changed the picture";
    }
    // A lone sprite keeps its strip; a shared draw is indexed.
    scene_->addChild(sprite(red, 20, 20));
    // The loop has emptied the scene, so this sprite is alone. Adding a second one of the same
    // texture takes the strip count from 1 to 0, as both now go into one indexed draw.
    EXPECT_EQ(frame(true).glStrips, 1u);
    scene_->addChild(sprite(red, 40, 20));
    EXPECT_EQ(frame(true).glStrips, 0u);
}

// Sprites turned, scaled and skewed, under a turned and scaled parent and the director's
// perspective projection, drawn in one draw land on the pixels they covered each drawing itself.
TEST_F(QuadQueueGL, TransformedSpritesDrawWhereTheyDrewAlone) {
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(64, 64));
    parent->setRotation(17);
    parent->setScale(1.3f);
    struct Pose {
        float x, y, rotation, scaleX, scaleY, skewX, skewY;
    };
    // The poses cover each part of the transform, including a negative scaleX that mirrors the
    // sprite and reverses its winding, and skew on either axis and on both.
    const std::vector<Pose> poses = {
        {-30, -30, 0, 1.0f, 1.0f, 0, 0},   {20, -25, 33, 1.5f, 0.75f, 0, 0}, {-25, 20, -71, 1.2f, 1.2f, 20, 0},
        {18, 22, 12.5f, 0.6f, 2.1f, 0, -15}, {0, 0, 200, -1.1f, 1.4f, 8, 11},
    };
    for (const Pose& p : poses) {
        CCSprite* s = CCSprite::createWithTexture(gradient_.get());
        s->setPosition(CCPoint(p.x, p.y));
        s->setRotation(p.rotation);
        s->setScaleX(p.scaleX);
        s->setScaleY(p.scaleY);
        s->setSkewX(p.skewX);
        s->setSkewY(p.skewY);
        parent->addChild(s);
    }
    scene_->addChild(parent);
    frame(true);
    const Frame queued = frame(true);
    const Frame alone = frame(false);
    EXPECT_EQ(queued.draws, 1u);
    // With the queue off each of the five sprites issues its own draw, so this frame is the
    // reference for where the pixels belong.
    EXPECT_EQ(alone.draws, poses.size());
    // Each sprite covers 256 * |scaleX * scaleY| * 1.3² pixels, about 433 for the first and some
    // 2700 for all five before overlaps. The limit leaves room for those yet fails if several
    // sprites are missing.
    EXPECT_GT(inked(queued.image), 1500u) << "the sprites drew";
    // Has to stop the test, since the loop below indexes both images by the size of the first.
    ASSERT_EQ(queued.image.rgba.size(), alone.image.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < queued.image.rgba.size(); ++i) differing += queued.image.rgba[i] != alone.image.rgba[i];
    EXPECT_EQ(differing, 0u) << "bytes differ";
}

}  // namespace
