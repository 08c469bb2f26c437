// Colour and gradient layers: vertices, vertex colours and the gradient's corners.
#include <array>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/GLRecorder.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

using Rgba = std::array<float, 4>;

// Checks the vertex positions and colours that colour and gradient layers compute, read straight
// from their arrays. Colours are four floats per vertex, so vertex n starts at index 4n, and
// vertexColor() copies one out for expectColor() to compare. The four corners run bottom left,
// bottom right, top left, top right, and the tables and indexes below rely on that order.
Rgba vertexColor(CCLayerColor* layer, int vertex) {
    const float* c = layer->getSquareColors() + vertex * 4;
    return Rgba{c[0], c[1], c[2], c[3]};
}

void expectColor(const Rgba& actual, const Rgba& expected) {
    // The tolerance absorbs rounding from turning bytes into fractions of 255.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-5) << "component " << k;
}

class ColorLayerTest : public ui2dtest::Ui2dTest {
protected:
    void SetUp() override {
        ui2dtest::Ui2dTest::SetUp();
        // Fixes the size that layers created without one take on, which EmptyAndWindowSized
        // checks.
        director_->setWinSizeInPoints(CCSize(320, 480));
    }
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
};

TEST_F(ColorLayerTest, CreateWithSize) {
    CCLayerColor* layer = CCLayerColor::createWithSize(ccColor4B{255, 0, 0, 128}, 100, 50);
    ASSERT_NE(layer, nullptr);
    // Read again after the resize below, so this relies on the layer updating its vertices in
    // place.
    const float* v = layer->getSquareVertices();
    EXPECT_EQ(std::vector<float>(v, v + 8), (std::vector<float>{0, 0, 100, 0, 0, 50, 100, 50}));
    for (int i = 0; i < 4; ++i) expectColor(vertexColor(layer, i), Rgba{1, 0, 0, 128 / 255.0f});
    EXPECT_NEAR(vertexColor(layer, 0)[3], 0.50196f, 1e-5);
    EXPECT_EQ(layer->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(layer->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(layer->getContentSize().width, 100);
    // The forwarder of the three-argument create.
    CCLayerColor* same = CCLayerColor::create(ccColor4B{255, 0, 0, 128}, 100, 50);
    // Positions are x, y pairs, so index 6 is the x of the top right corner and index 7 its y.
    EXPECT_EQ(same->getSquareVertices()[6], 100);
    // Resizing moves the far vertices.
    layer->setContentSize(CCSize(10, 20));
    EXPECT_EQ(std::vector<float>(v, v + 8), (std::vector<float>{0, 0, 10, 0, 0, 20, 10, 20}));
}

TEST_F(ColorLayerTest, EmptyAndWindowSized) {
    CCLayerColor* empty = CCLayerColor::createEmpty();
    expectColor(vertexColor(empty, 3), Rgba{0, 0, 0, 0});
    EXPECT_EQ(empty->getContentSize().width, 320);
    EXPECT_EQ(empty->getContentSize().height, 480);
    CCLayerColor* window = CCLayerColor::create(ccColor4B{0, 255, 0, 255});
    EXPECT_EQ(window->getSquareVertices()[7], 480);
    // The constructor's pair stays until an initialisation.
    RefPtr<CCLayerColor> raw = RefPtr<CCLayerColor>::adopt(new CCLayerColor());
    // Before initialisation the source factor is GL_ONE; a created layer has GL_SRC_ALPHA, as
    // CreateWithSize shows.
    EXPECT_EQ(raw->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
}

// An opacity coming from the parent changes the displayed value at once, but the vertex colours
// wait for updateColor() or one of the layer's own setters. Here 51 / 255 = 0.2 reaches the
// vertices only after that call.
TEST_F(ColorLayerTest, CascadedOpacityShowsOnlyAfterOwnSetter) {
    RefPtr<CCLayerRGBA> parent = RefPtr<CCLayerRGBA>::adopt(new CCLayerRGBA());
    parent->init();
    parent->setCascadeOpacityEnabled(true);
    CCLayerColor* layer = CCLayerColor::createWithSize(ccColor4B{255, 255, 255, 255}, 10, 10);
    layer->setCascadeOpacityEnabled(true);
    parent->addChild(layer);
    parent->setOpacity(51);
    EXPECT_EQ(layer->getDisplayedOpacity(), 51);
    EXPECT_NEAR(vertexColor(layer, 0)[3], 1.0f, 1e-6);  // not followed yet
    layer->updateColor();
    EXPECT_NEAR(vertexColor(layer, 0)[3], 0.2f, 1e-6);
    layer->setColor(ccColor3B{0, 255, 0});
    expectColor(vertexColor(layer, 1), Rgba{0, 1, 0, 0.2f});
}

// The vector points from the start colour to the end colour. With (0, -1) the start lies at the
// top, so vertices 2 and 3 take it; with (1, 0) it lies on the left, at vertices 0 and 2.
TEST_F(ColorLayerTest, GradientTable) {
    struct Case {
        const char* name;
        ccColor4B start, end;
        CCPoint vector;
        bool compressed;
        std::array<Rgba, 4> corners;
    };
    const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::vector<Case> cases = {
        {"top start, bottom end", {255, 0, 0, 255}, {0, 0, 255, 255}, CCPoint(0, -1), true, {blue, blue, red, red}},
        {"zero vector keeps the plain colour", {255, 0, 0, 255}, {0, 0, 255, 255}, CCPoint(0, 0), true,
         {red, red, red, red}},
        {"start opacity 0 fades in downwards", {255, 255, 255, 0}, {255, 255, 255, 255}, CCPoint(0, -1), true,
         {Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}, Rgba{1, 1, 1, 0}}},
        {"left to right", {255, 0, 0, 255}, {0, 0, 255, 255}, CCPoint(1, 0), true, {red, blue, red, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLayerGradient* gradient = CCLayerGradient::create(c.start, c.end, c.vector);
        ASSERT_NE(gradient, nullptr);
        // The start colour's alpha goes to the start opacity and leaves the layer's own at 255.
        // Otherwise the row that starts at 0 would be transparent all over.
        EXPECT_EQ(gradient->getOpacity(), 255);
        EXPECT_EQ(gradient->getStartOpacity(), c.start.a);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            expectColor(vertexColor(gradient, v), c.corners[v]);
        }
    }
}

TEST_F(ColorLayerTest, GradientCompressionAndSetters) {
    CCLayerGradient* gradient = CCLayerGradient::create();
    EXPECT_TRUE(gradient->isGradientCompressed());
    EXPECT_EQ(gradient->getVector().y, -1);
    expectColor(vertexColor(gradient, 0), Rgba{0, 0, 0, 1});
    gradient->setStartColor(ccColor3B{255, 0, 0});
    gradient->setEndColor(ccColor3B{0, 0, 255});
    // Without compression the vertical vector (0, -1) stops short of the ends:
    // t = (c ∓ 1) / 2c at the bottom and top edges.
    gradient->setGradientCompression(false);
    // The square root of 2. It gives bottom = 0.4142 / 2.8284, about 0.146, and top about 0.854:
    // the share of the start colour at each edge, the end colour filling the rest.
    const float c = 1.4142135f;
    const float bottom = (c - 1) / 2.828427f, top = (c + 1) / 2.828427f;
    expectColor(vertexColor(gradient, 1), Rgba{bottom, 0, 1 - bottom, 1});
    expectColor(vertexColor(gradient, 2), Rgba{top, 0, 1 - top, 1});
    // Compressed, it spans the whole range.
    gradient->setGradientCompression(true);
    expectColor(vertexColor(gradient, 1), Rgba{0, 0, 1, 1});
    expectColor(vertexColor(gradient, 2), Rgba{1, 0, 0, 1});
    gradient->setEndOpacity(0);
    // Vertex 1 is at the bottom, where the compressed gradient is purely the end colour, so its
    // alpha is the end opacity alone.
    EXPECT_NEAR(vertexColor(gradient, 1)[3], 0.0f, 1e-6);
    gradient->setOpacity(128);  // the layer's opacity scales both ends
    EXPECT_NEAR(vertexColor(gradient, 2)[3], 128 / 255.0f, 1e-6);
    gradient->setStartOpacity(0);
    // The two opacities multiply: 128 / 255 times 0 is 0, whatever the layer's own value.
    EXPECT_NEAR(vertexColor(gradient, 2)[3], 0.0f, 1e-6);
}

}  // namespace
