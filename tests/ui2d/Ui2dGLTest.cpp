// Colour layers, draw nodes and clipping nodes drawn on the test context and read back.
// Frames are 100 × 100 pixels with the window in points equal to pixels; pixels are read
// with the top left origin, so scene point (x, y) is pixel (x, 99 − y).
#include <functional>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCShaderCache.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/ui2d/Ui2dGLFixture.h"

using namespace engine;
using enginetest::expectPixelNear;
using enginetest::FrameHarness;
using enginetest::Image;
using enginetest::Rgba;

namespace {

// Also the value expected of a pixel that nothing was drawn on, alpha included, so "clipped away"
// and "never drawn" look the same in these tests.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kGreen{0, 255, 0, 255};

// Adds shape helpers and the timer table runner to the fixture, whose scene_ is already running
// when a test body starts. A test adds its nodes to scene_, calls frame() and reads the picture it
// returns.
class Ui2dGL : public ui2dtest::Ui2dGLTest {
protected:
    // Takes a scene point and flips y to the image row: scene y 21 is row 78.
    static Rgba at(const Image& image, int x, int y) { return image.at(x, 99 - y); }

    // A filled, axis-aligned rectangle from (x0, y0) to (x1, y1). Border width 0 leaves the fill
    // alone, so the shape ends at its corners, which matters where it serves as a stencil. The
    // default colour is opaque white.
    static CCDrawNode* square(float x0, float y0, float x1, float y1, ccColor4F color = ccColor4F{1, 1, 1, 1}) {
        CCDrawNode* node = CCDrawNode::create();
        const CCPoint points[] = {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x1, y1), CCPoint(x0, y1)};
        node->drawPolygon(points, 4, color, 0, ccColor4F{0, 0, 0, 0});
        return node;
    }
    // Covers the whole frame, so a pixel that is not red under a clipping node was held back by
    // the clipping and not by the content's own edge.
    static CCLayerColor* redFill() { return CCLayerColor::createWithSize(ccColor4B{255, 0, 0, 255}, 100, 100); }

    // A progress timer case: what it is set to and the colours of scene points.
    struct TimerCase {
        // Shown in the failure message, since one test runs through several cases.
        const char* name;
        int type;
        CCPoint midpoint, rate;
        float percentage;
        // Scene points with y up, compared with a tolerance of 0, so they have to lie clear of the
        // edges between colours.
        std::vector<std::pair<CCPoint, Rgba>> pixels;
    };
    // Each case as a timer at (50, 50) over a sprite made by `sprite`, drawn and read back.
    void expectTimerCases(const std::vector<TimerCase>& cases, const std::function<CCSprite*()>& sprite) {
        for (const TimerCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The sprite comes from a function so that each case gets a new one, and no case sees
            // a sprite an earlier timer has used.
            CCProgressTimer* timer = CCProgressTimer::create(sprite());
            // A fatal assertion here leaves this helper only; the calling test runs on after it.
            ASSERT_NE(timer, nullptr);
            timer->setType(c.type);
            timer->setMidpoint(c.midpoint);
            timer->setBarChangeRate(c.rate);
            timer->setPercentage(c.percentage);
            timer->setPosition(CCPoint(50, 50));
            scene_->addChild(timer);
            // The picture belongs to the harness, so its pixels are compared before the next case
            // asks for another frame.
            const Image& image = frame();
            for (const auto& [point, colour] : c.pixels) {
                SCOPED_TRACE(testing::Message() << "point " << point.x << "," << point.y);
                expectPixelNear(image, static_cast<int>(point.x), 99 - static_cast<int>(point.y), colour, 0);
            }
            // Without the removal the next case would be drawn together with this timer, and
            // points expected black could show the old picture.
            scene_->removeChild(timer, true);
        }
    }
};

// The layer is given no size and is expected to fill the window. Rows 0 and 99 have their centres
// half a pixel inside the ends, about 1 of 255 off the pure colour, which the tolerance of 8 takes
// in. Row 50 has its centre at scene y 49.5, so a linear blend gives about 126 red and 129 blue.
TEST_F(Ui2dGL, GradientIsRedAtTheTopAndBlueAtTheBottom) {
    scene_->addChild(CCLayerGradient::create(ccColor4B{255, 0, 0, 255}, ccColor4B{0, 0, 255, 255}));
    const Image& image = frame();
    expectPixelNear(image, 50, 0, kRed, 8);
    expectPixelNear(image, 50, 99, kBlue, 8);
    const Rgba middle = image.at(50, 50);
    EXPECT_NEAR(middle.r, 128, 10);
    EXPECT_NEAR(middle.b, 128, 10);
}

TEST_F(Ui2dGL, ColorLayerBlendsOverWhatIsBelow) {
    scene_->addChild(CCLayerColor::createWithSize(ccColor4B{0, 0, 255, 255}, 100, 100));
    // Covers the left half only, leaving x 50 to 100 as the untouched reference.
    CCLayerColor* dim = CCLayerColor::createWithSize(ccColor4B{255, 0, 0, 128}, 50, 100);
    scene_->addChild(dim);
    const Image& image = frame();
    // Source alpha blending with 128 of 255: red is 255 × 128/255 = 128 and blue is 255 × 127/255
    // = 127. Alpha goes through the same factors, 128 × 128/255 + 255 × 127/255, which is about
    // 191, so the result is not opaque.
    expectPixelNear(image, 25, 49, Rgba{128, 0, 127, 191}, 3);
    expectPixelNear(image, 75, 49, kBlue, 0);
}

TEST_F(Ui2dGL, DrawNodeFillsItsPolygonsInOneDrawCall) {
    CCDrawNode* node = CCDrawNode::create();
    // A 10 by 10 grid of 6-point squares with a pitch of 8: the first spans 10 to 16 and the last
    // 82 to 88 on both axes. Points 13 and 13 + 72 = 85 are the middles of those two, so both ends
    // of the vertex data are checked.
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(10 + (i % 10) * 8), y = static_cast<float>(10 + (i / 10) * 8);
        const CCPoint points[] = {CCPoint(x, y), CCPoint(x + 6, y), CCPoint(x + 6, y + 6), CCPoint(x, y + 6)};
        node->drawPolygon(points, 4, ccColor4F{0, 1, 0, 1}, 0, ccColor4F{0, 0, 0, 0});
    }
    scene_->addChild(node);
    const Image& image = frame();
    expectPixelNear(image, 13, 99 - 13, kGreen, 0);
    expectPixelNear(image, 13 + 72, 99 - (13 + 72), kGreen, 0);
    expectPixelNear(image, 5, 99 - 5, kBlack, 0);
    // One draw call for the node, whatever it holds.
    const uint32_t before = drawCallCount();
    // Visited by hand and not through a frame, so the difference in the counter is this node's
    // alone.
    node->visit();
    EXPECT_EQ(drawCallCount() - before, 1u);
    // Cleared, it draws nothing visible and keeps its buffer.
    const unsigned int capacity = node->getVertexCapacity();
    node->clear();
    expectPixelNear(frame(), 13, 99 - 13, kBlack, 0);
    // Equal capacity shows that clear() drops the contents and not the storage, so refilling to
    // the same size needs no growth.
    EXPECT_EQ(node->getVertexCapacity(), capacity);
}

TEST_F(Ui2dGL, OutlinedPolygonShowsItsBorder) {
    CCDrawNode* node = CCDrawNode::create();
    const CCPoint points[] = {CCPoint(20, 20), CCPoint(80, 20), CCPoint(80, 80), CCPoint(20, 80)};
    // The fill is pure green and the border pure blue, so any blue that is read back can only have
    // come from the border.
    node->drawPolygon(points, 4, ccColor4F{0, 1, 0, 1}, 3, ccColor4F{0, 0, 1, 1});
    scene_->addChild(node);
    const Image& image = frame();
    expectPixelNear(image, 50, 49, kGreen, 0);
    // The border band runs along the edge.
    const Rgba edge = at(image, 50, 21);
    // Only a clear amount of blue is asked for, not an exact value, because the border may be
    // blended at its edges. The point is one unit inside the edge at y 20.
    EXPECT_GT(edge.b, 100) << edge;
}

// Each row builds a subtree under the scene and names pixels (scene points) with the colour
// they must show.
struct ClipCase {
    const char* name;
    // A function and not a node: the subtree is made just before it joins the scene. A node made
    // with the table would have to outlive the frames of earlier cases, whose pool drains free
    // what nobody retains.
    std::function<CCNode*()> build;
    std::vector<std::pair<CCPoint, Rgba>> pixels;
};

// Either node may be null: a null stencil is itself a case in the table, and null content leaves
// the clip without children.
CCClippingNode* clipOver(CCNode* stencil, CCNode* content, bool inverted = false) {
    CCClippingNode* clip = CCClippingNode::create(stencil);
    clip->setInverted(inverted);
    if (content != nullptr) clip->addChild(content);
    return clip;
}

TEST_F(Ui2dGL, ClippingTable) {
    // Squares on the diagonal: sq(20, 60) runs from (20, 20) to (60, 60), so one number is enough
    // to tell whether a point (n, n) lies inside.
    auto sq = [](float a, float b) { return square(a, a, b, b); };
    // In the nested case the squares 10 to 50 and 30 to 70 share 30 to 50. Point 40 is in both, 20
    // only in the outer and 60 only in the inner, so clipping by just one of them would turn one
    // of the black points red.
    const std::vector<ClipCase> cases = {
        {"basic", [&]() { return clipOver(sq(20, 60), redFill()); },
         {{CCPoint(40, 40), kRed}, {CCPoint(10, 10), kBlack}, {CCPoint(70, 70), kBlack}}},
        {"inverted", [&]() { return clipOver(sq(20, 60), redFill(), true); },
         {{CCPoint(40, 40), kBlack}, {CCPoint(10, 10), kRed}, {CCPoint(70, 70), kRed}}},
        {"nested clip to the intersection",
         [&]() { return clipOver(sq(10, 50), clipOver(sq(30, 70), redFill())); },
         {{CCPoint(40, 40), kRed}, {CCPoint(20, 20), kBlack}, {CCPoint(60, 60), kBlack}}},
        {"no stencil draws nothing", [&]() { return clipOver(nullptr, redFill()); },
         {{CCPoint(40, 40), kBlack}}},
        {"no stencil, inverted, draws unclipped", [&]() { return clipOver(nullptr, redFill(), true); },
         {{CCPoint(40, 40), kRed}, {CCPoint(5, 5), kRed}}},
        {"an invisible stencil is no stencil",
         [&]() {
             CCNode* stencil = sq(20, 60);
             // Hidden, it must act like a null stencil: (40, 40) lies inside the square and still
             // has to stay black.
             stencil->setVisible(false);
             return clipOver(stencil, redFill());
         },
         {{CCPoint(40, 40), kBlack}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* subtree = c.build();
        scene_->addChild(subtree);
        const Image& image = frame();
        for (const auto& [point, colour] : c.pixels) {
            SCOPED_TRACE(testing::Message() << "point " << point.x << "," << point.y);
            expectPixelNear(image, static_cast<int>(point.x), 99 - static_cast<int>(point.y), colour, 0);
        }
        scene_->removeChild(subtree, true);
        // Each clipping node takes a layer while it draws and must give it back. A layer left over
        // would shift the stencil bit of every later clip, in the following cases too.
        EXPECT_EQ(CCClippingNode::currentLayer(), -1);
    }
}

// Each nesting level uses one of the 8 stencil bits. At depth 8 the innermost clip has the last
// bit and (45, 45) is black. At depth 9 the innermost finds none left and draws its content
// without its own clip, so (45, 45) turns red, while the eight outer levels still keep (70, 70)
// black.
TEST_F(Ui2dGL, EightLevelsClipAndTheNinthDoesNot) {
    for (int depth : {8, 9}) {
        SCOPED_TRACE(depth);
        // depth − 1 outer levels clip to (20..60); the innermost clips to (20..30).
        CCNode* inner = clipOver(square(20, 20, 30, 30), redFill());
        CCNode* node = inner;
        // Wraps from the inside out, so the small square stays the deepest level and is the one
        // that runs out of bits.
        for (int level = 1; level < depth; ++level) node = clipOver(square(20, 20, 60, 60), node);
        scene_->addChild(node);
        const Image& image = frame();
        EXPECT_EQ(CCClippingNode::stencilBits(), 8);
        expectPixelNear(image, 25, 99 - 25, kRed, 0);
        expectPixelNear(image, 45, 99 - 45, depth == 8 ? kBlack : kRed, 0);
        expectPixelNear(image, 70, 99 - 70, kBlack, 0);
        scene_->removeChild(node, true);
    }
}

TEST_F(Ui2dGL, ClippingUnderAMovedParentResetsTheWholeWindow) {
    // Bits left set by an earlier frame (the director clears only colour and depth).
    frame();
    const gl::Api& g = gl::api();
    // glClear obeys the stencil write mask, so all bits are opened first; otherwise some could
    // keep their old value and the test would start from a partly clean buffer.
    g.glStencilMask(0xFF);
    g.glClearStencil(0xFF);
    g.glClear(GL_STENCIL_BUFFER_BIT);
    // Puts the GL default back, so later stencil clears write 0 and not the 0xFF used here.
    g.glClearStencil(0);

    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(30, 30));
    parent->setScale(0.5f);
    CCLayerColor* content = redFill();
    // In the window the content starts at 30 − 60 × 0.5 = 0 and is 400 × 0.5 = 200 wide, so it
    // covers the whole frame and any stale stencil bit would let red through.
    content->setPosition(CCPoint(-60, -60));
    content->setContentSize(CCSize(400, 400));
    // The stencil covers (0..20) in the clipping node's space: window (30..40).
    parent->addChild(clipOver(square(0, 0, 20, 20), content));
    scene_->addChild(parent);
    const Image& image = frame();
    expectPixelNear(image, 35, 99 - 35, kRed, 0);
    // One point on each side of the window square 30 to 40. A reset confined to the node's own
    // transformed area would leave some of them red.
    for (const CCPoint& outside : {CCPoint(10, 10), CCPoint(50, 50), CCPoint(90, 10), CCPoint(10, 90)}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        expectPixelNear(image, static_cast<int>(outside.x), 99 - static_cast<int>(outside.y), kBlack, 0);
    }
}

TEST_F(Ui2dGL, WithoutStencilBitsEveryClippingNodeDrawsUnclipped) {
    frame();
    const gl::Api& g = gl::api();
    // A framebuffer with a colour buffer only.
    GLuint framebuffer = 0, colour = 0;
    GLint previous = 0;
    // The harness may draw into a framebuffer other than 0, so the bound one is remembered and put
    // back at the end.
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    g.glGenFramebuffers(1, &framebuffer);
    g.glGenRenderbuffers(1, &colour);
    g.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    g.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 100, 100);
    g.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(g.glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    g.glClearColor(0, 0, 0, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);

    // The stencil state is process-wide, so it is reset once this framebuffer is bound and again
    // after the old one is back. A bit count learnt from one must not be used for the other.
    CCClippingNode::resetStencilStateForTesting();
    CCNode* clip = clipOver(square(20, 20, 60, 60), redFill());
    scene_->addChild(clip);
    // Visited directly, so the drawing goes to the framebuffer bound above.
    clip->visit();
    EXPECT_EQ(CCClippingNode::stencilBits(), 0);
    // glReadPixels counts rows from the bottom, so (10, 10) is the scene point itself, with no
    // flip.
    uint8_t pixel[4] = {};
    // Asked for again: the fill's quad the renderer holds back is drawn first.
    gl::api().glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_GT(pixel[0], 200);  // outside the stencil, drawn anyway

    // The old binding comes back before the deletion, because deleting the bound framebuffer would
    // leave binding 0 in its place.
    g.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    g.glDeleteFramebuffers(1, &framebuffer);
    g.glDeleteRenderbuffers(1, &colour);
    CCClippingNode::resetStencilStateForTesting();
}

TEST_F(Ui2dGL, ProgressTimersShowTheirPartOfTheSprite) {
    // 40 × 40: the top half green, the bottom half red (rows top first).
    std::vector<uint8_t> pixels(40 * 40 * 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Four bytes per pixel, row by row. Blue is never written and stays at the vector's 0.
            uint8_t* p = &pixels[static_cast<size_t>(y * 40 + x) * 4];
            p[0] = y < 20 ? 0 : 255;
            p[1] = y < 20 ? 255 : 0;
            p[3] = 255;
        }
    }
    RefPtr<CCTexture2D> texture = RefPtr<CCTexture2D>::adopt(new CCTexture2D());
    ASSERT_TRUE(texture->initWithData(pixels.data(), ccPixelFormat::RGBA8888, 40, 40, CCSize(40, 40)));
    // Nearest-texel sampling keeps the colours unmixed at the seam between the halves, as the zero
    // tolerance needs.
    texture->setAliasTexParameters();
    const CCPoint left(0, 0.5f), centre(0.5f, 0.5f), across(1, 0);
    // The sprite spans 30 to 70 on both axes. A half bar from the left shows x 30 to 50. The
    // radial type starts at twelve o'clock and runs clockwise, so 25 percent is the top-right
    // quadrant and 75 percent leaves out only the top-left one.
    expectTimerCases(
        {
            {"bar from the left, half", kCCProgressTimerTypeBar, left, across, 50,
             {{CCPoint(35, 65), kGreen}, {CCPoint(35, 35), kRed}, {CCPoint(60, 65), kBlack}, {CCPoint(60, 35), kBlack}}},
            {"radial quarter: the top-right quadrant", kCCProgressTimerTypeRadial, centre, across, 25,
             {{CCPoint(60, 65), kGreen}, {CCPoint(40, 65), kBlack}, {CCPoint(60, 35), kBlack}}},
            {"radial three quarters", kCCProgressTimerTypeRadial, centre, across, 75,
             {{CCPoint(60, 65), kGreen}, {CCPoint(60, 35), kRed}, {CCPoint(40, 35), kRed}, {CCPoint(40, 65), kBlack}}},
        },
        [&]() { return CCSprite::createWithTexture(texture.get()); });
}

TEST_F(Ui2dGL, ProgressTimerOnARotatedFrameShowsThePartOfThePicture) {
    // A 48 × 32 picture in four quadrants (top left green, top right blue, bottom left red,
    // bottom right white), stored turned 90° clockwise at (8, 4) of a 64 × 64 texture: the
    // picture's top-left pixel lands at the stored region's top-right.
    const Rgba kWhite{255, 255, 255, 255};
    const int width = 48, height = 32, left = 8, top = 4;
    // Texels outside the stored region stay transparent black, so texture coordinates that miss
    // the region do not pass for one of the four colours.
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Rgba c = py < height / 2 ? (px < width / 2 ? kGreen : kBlue) : (px < width / 2 ? kRed : kWhite);
            // The turn maps picture (0, 0) to texel (39, 4) and picture (47, 31) to texel (8, 51).
            // The stored region is therefore 32 wide and 48 high, while the frame's rectangle
            // below gives the unturned 48 × 32.
            const int x = left + (height - 1 - py);
            const int y = top + px;
            uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    }
    RefPtr<CCTexture2D> texture = RefPtr<CCTexture2D>::adopt(new CCTexture2D());
    ASSERT_TRUE(texture->initWithData(pixels.data(), ccPixelFormat::RGBA8888, 64, 64, CCSize(64, 64)));
    texture->setAliasTexParameters();
    // Kept across the frames, whose pool drains would free the autoreleased frame.
    RefPtr<CCSpriteFrame> rotated(CCSpriteFrame::createWithTexture(texture.get(), CCRect(left, top, width, height),
                                                                   true, CCPoint(0, 0), CCSize(width, height)));
    ASSERT_NE(rotated.get(), nullptr);

    // Centred at (50, 50): the picture spans x 26..74 and y 34..66 (scene points, y up).
    const CCPoint topLeft(35, 60), topRight(65, 60), bottomLeft(35, 40), bottomRight(65, 40);
    // There is one sample point per quadrant, so swapped axes or a mirrored picture show up as a
    // wrong colour and not just a wrong shape. The bar from the bottom fills y 34 to 50, which
    // tests the picture axis that lies along the texture's x.
    expectTimerCases(
        {
            {"bar from the left, half", kCCProgressTimerTypeBar, CCPoint(0, 0.5f), CCPoint(1, 0), 50,
             {{topLeft, kGreen}, {bottomLeft, kRed}, {topRight, kBlack}, {bottomRight, kBlack}}},
            {"bar from the bottom, half", kCCProgressTimerTypeBar, CCPoint(0.5f, 0), CCPoint(0, 1), 50,
             {{bottomLeft, kRed}, {bottomRight, kWhite}, {topLeft, kBlack}, {topRight, kBlack}}},
            {"radial quarter: the top-right quadrant", kCCProgressTimerTypeRadial, CCPoint(0.5f, 0.5f), CCPoint(1, 1),
             25, {{topRight, kBlue}, {topLeft, kBlack}, {bottomRight, kBlack}, {bottomLeft, kBlack}}},
            {"radial whole", kCCProgressTimerTypeRadial, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 100,
             {{topLeft, kGreen}, {topRight, kBlue}, {bottomLeft, kRed}, {bottomRight, kWhite}}},
        },
        [&]() { return CCSprite::createWithSpriteFrame(rotated.get()); });
}

TEST_F(Ui2dGL, PrimitivesDrawAndTheirProgramIsPurged) {
    frame();
    ccDrawColor4B(0, 255, 0, 255);
    // The rectangle carries its own colour, while the point takes the current one set by
    // ccDrawColor4B, so blue and green tell the two sources apart.
    ccDrawSolidRect(CCPoint(10, 10), CCPoint(30, 30), ccColor4F{0, 0, 1, 1});
    // A size of 3 makes the point cover the pixel at (50, 50) whole; at size 1 a point centred on
    // a pixel corner could land on a neighbour.
    ccPointSize(3);
    ccDrawPoint(CCPoint(50, 50));
    uint8_t pixel[4] = {};
    gl::api().glReadPixels(20, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[2], 255);
    gl::api().glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_TRUE(ccDrawIsInitialised());
    // Ending the harness early is the step under test: the primitives' shared state must go with
    // it and not outlive the context.
    harness_.end();
    EXPECT_FALSE(ccDrawIsInitialised());
}

}  // namespace
