// Draw node geometry and the drawing primitives' state, without a GL context.
#include <functional>
#include <vector>

#include "engine/base/PurgeRegistry.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/CCShaderCache.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Checks the triangles a draw node builds for polygons, and the GL calls made by the free drawing
// primitives. Polygon tests read the node's vertex buffer directly: the fill triangles come first,
// then six vertices for each edge. Primitive tests look at the recorded calls instead, which is
// why the recorder runs in Record mode and keeps arguments. The primitives share a global program
// and point size, so the director's purge and scale factor matter to them.
class DrawNodeTest : public ui2dtest::Ui2dTest {
protected:
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Record};
};

const ccColor4F kRed{1, 0, 0, 1};
const ccColor4F kBlue{0, 0, 1, 1};
const ccColor4F kClear{0, 0, 1, 0};

// A polygon of n points takes 3(n - 2) vertices for the fill and 6n for the edges, 9n - 6 in all:
// 21 for a triangle, 30 for a square, 12 for two points. Fewer than two points add nothing.
TEST_F(DrawNodeTest, VertexCountsAndColours) {
    const CCPoint triangle[] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(0, 10)};
    const CCPoint square[] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(10, 10), CCPoint(0, 10)};
    struct Case {
        const char* name;
        const CCPoint* points;
        unsigned int n;
        float width;
        ccColor4F border;
        unsigned int vertices;
        ccColor4B edgeColor;
    };
    const std::vector<Case> cases = {
        {"triangle without outline", triangle, 3, 0, kBlue, 21, {255, 0, 0, 255}},
        {"square with a border", square, 4, 2, kBlue, 30, {0, 0, 255, 255}},
        {"alpha-0 border draws no outline", square, 4, 2, kClear, 30, {255, 0, 0, 255}},
        {"two points", square, 2, 1, kBlue, 12, {0, 0, 255, 255}},
        {"one point is ignored", square, 1, 1, kBlue, 0, {}},
        {"no points are ignored", square, 0, 1, kBlue, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCDrawNode* node = CCDrawNode::create();
        node->drawPolygon(c.points, c.n, kRed, c.width, c.border);
        ASSERT_EQ(node->getVertexCount(), c.vertices);
        // Also guards the unsigned arithmetic below: with n at 0 or 1, n - 2 would wrap to a huge
        // count.
        if (c.vertices == 0) continue;
        const unsigned int fill = 3 * (c.n - 2);
        for (unsigned int i = 0; i < fill; ++i) EXPECT_EQ(node->getVertices()[i].colors.r, 255);
        const ccV2F_C4B_T2F& edge = node->getVertices()[fill];
        EXPECT_EQ(edge.colors.r, c.edgeColor.r);
        EXPECT_EQ(edge.colors.b, c.edgeColor.b);
        EXPECT_EQ(edge.colors.a, c.edgeColor.a);
    }
}

TEST_F(DrawNodeTest, InsetAndEdgeGeometryOfASquare) {
    const CCPoint square[] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(10, 10), CCPoint(0, 10)};
    CCDrawNode* plain = CCDrawNode::create();
    plain->drawPolygon(square, 4, kRed, 0, kClear);
    // Corner (0, 0): offset (1, 1); without an outline the fill is moved by half of it.
    const ccV2F_C4B_T2F* v = plain->getVertices();
    EXPECT_FLOAT_EQ(v[0].vertices.x, -0.5f);
    EXPECT_FLOAT_EQ(v[0].vertices.y, -0.5f);
    // First edge band, from (0,0) to (10,0): inner0 = p0 − offset(0)·0.5, outer1 = p1 +
    // offset(1)·0.5 with offset(1) = (−1, 1); outer vertices carry the edge normal (0, 1),
    // inner ones (0, 0).
    const ccV2F_C4B_T2F* edge = v + 6;
    EXPECT_FLOAT_EQ(edge[0].vertices.x, -0.5f);
    // The corner at x = 10 has offset -1, so 10 - 0.5 = 9.5.
    EXPECT_FLOAT_EQ(edge[2].vertices.x, 9.5f);
    EXPECT_FLOAT_EQ(edge[2].vertices.y, 0.5f);
    EXPECT_FLOAT_EQ(edge[0].texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(edge[2].texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(edge[2].texCoords.v, 1.0f);

    CCDrawNode* outlined = CCDrawNode::create();
    outlined->drawPolygon(square, 4, kRed, 2, kBlue);
    v = outlined->getVertices();
    EXPECT_FLOAT_EQ(v[0].vertices.x, 0.0f);  // not inset
    edge = v + 6;
    EXPECT_FLOAT_EQ(edge[0].texCoords.v, -1.0f);  // inner: −normal
    // With an outline the outer vertex moves by the full width: 10 - 1 * 2 = 8 and 0 + 1 * 2 = 2.
    EXPECT_FLOAT_EQ(edge[2].vertices.x, 8.0f);
    EXPECT_FLOAT_EQ(edge[2].vertices.y, 2.0f);
}

TEST_F(DrawNodeTest, ClearKeepsCapacityAndGrowthDoubles) {
    CCDrawNode* node = CCDrawNode::create();
    EXPECT_EQ(node->getVertexCapacity(), 512u);
    std::vector<CCPoint> many;
    for (int i = 0; i < 100; ++i) many.push_back(CCPoint(static_cast<float>(i), static_cast<float>(i * i % 7)));
    // One polygon needs 894 vertices, more than the initial 512, and the second brings the total
    // to 1788, more than the 1406 reached by then. So the buffer grows twice.
    for (int k = 0; k < 2; ++k) node->drawPolygon(many.data(), 100, kRed, 0, kClear);
    EXPECT_EQ(node->getVertexCount(), 2u * (9 * 100 - 6));
    // 512 + max(512, 894) = 1406, then 1406 + max(1406, 894) = 2812.
    EXPECT_EQ(node->getVertexCapacity(), 2812u);
    node->clear();
    EXPECT_EQ(node->getVertexCount(), 0u);
    EXPECT_EQ(node->getVertexCapacity(), 2812u);
}

TEST_F(DrawNodeTest, NoGLCallBeforeTheFirstDraw) {
    // Drops what was recorded during SetUp, so the zero counts below speak for this node alone.
    gl_.clear();
    CCDrawNode* node = CCDrawNode::create();
    const CCPoint triangle[] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(0, 10)};
    node->drawPolygon(triangle, 3, kRed, 1, kBlue);
    node->clear();
    EXPECT_EQ(gl_.count("glGenBuffers"), 0u);
    EXPECT_EQ(gl_.count("glBufferData"), 0u);
}

TEST_F(DrawNodeTest, PrimitivesDrawModesAndPointSize) {
    director_->setContentScaleFactor(2);
    ccPointSize(3);
    // The size is set in points and scaled to pixels: 3 * 2 = 6.
    EXPECT_EQ(ccPointSizeInPixels(), 6);
    director_->setContentScaleFactor(1);
    const CCPoint points[] = {CCPoint(0, 0), CCPoint(5, 0), CCPoint(5, 5)};
    struct Case {
        const char* name;
        std::function<void()> draw;
        double mode;
        double count;
    };
    const std::vector<Case> cases = {
        {"closed poly is a line loop", [&]() { ccDrawPoly(points, 3, true); }, GL_LINE_LOOP, 3},
        {"open poly is a line strip", [&]() { ccDrawPoly(points, 3, false); }, GL_LINE_STRIP, 3},
        {"point", [&]() { ccDrawPoint(points[1]); }, GL_POINTS, 1},
        {"solid rect is a fan of 4", [&]() { ccDrawSolidRect(CCPoint(0, 0), CCPoint(4, 4), kRed); }, GL_TRIANGLE_FAN, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, draws of earlier cases would still be in the list and the check for
        // exactly one would fail.
        gl_.clear();
        c.draw();
        std::vector<gl::RecordedCall> draws;
        for (const auto& call : gl_.calls()) {
            if (call.name == "glDrawArrays") draws.push_back(call);
        }
        ASSERT_EQ(draws.size(), 1u);
        // glDrawArrays takes mode, first and count, so the count is argument 2.
        EXPECT_EQ(draws[0].args[0], c.mode);
        EXPECT_EQ(draws[0].args[2], c.count);
    }
}

TEST_F(DrawNodeTest, PurgeFreesThePrimitivesProgram) {
    // Loads the program explicitly, so that the purge has something to free and the later false is
    // a real change.
    ccDrawEnsureProgram();
    EXPECT_TRUE(ccDrawIsInitialised());
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::PrimitiveDrawing));
    director_->end();
    director_->purgeDirector();
    EXPECT_FALSE(ccDrawIsInitialised());
    // The next primitive loads the program again (from a new shader cache).
    director_ = CCDirector::sharedDirector();
    ccDrawColor4B(255, 0, 0, 255);
    ccDrawPoint(CCPoint(1, 1));
    EXPECT_TRUE(ccDrawIsInitialised());
}

}  // namespace
