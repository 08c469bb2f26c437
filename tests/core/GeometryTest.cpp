/*
 * These tests fix the behaviour of the point, size and rectangle types: reading them from text,
 * comparing, arithmetic and hit tests. Compile-time checks cover the zero constants. The text
 * tests run tables of strings, with malformed input expected to give zeros instead of an error.
 * The geometry tests mostly use tables too, and they concentrate on boundaries such as a
 * difference of exactly one epsilon or a point lying on an edge.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/math/CCGeometry.h"

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;

// The zero constants are constant-initialised: usable from any static initialiser.
static_assert(engine::CCPointZero.x == 0.0f && engine::CCPointZero.y == 0.0f, "");
static_assert(engine::CCSizeZero.width == 0.0f && engine::CCSizeZero.height == 0.0f, "");
// Using the maximum getters here also requires them to be usable in constant expressions.
static_assert(engine::CCRectZero.getMaxX() == 0.0f && engine::CCRectZero.getMaxY() == 0.0f, "");
// A size converts to a point with width as x and height as y, and the conversion must work at
// compile time.
static_assert(CCPoint(CCSize(3.0f, 4.0f)).y == 4.0f, "");

namespace {

// A row gives the text and the two numbers expected from it. Zeros have two meanings in the table:
// "{a,b}" is accepted and converts to 0 and 0, while "{3}" is refused, and a caller cannot tell
// the two apart from the result.
struct TwoNumberCase {
    const char* text;
    float first;
    float second;
};

// Shared by CCPointFromString and CCSizeFromString, which read the same form.
const TwoNumberCase kTwoNumberCases[] = {
    {"{3,4}", 3, 4},
    {"{3, 4}", 3, 4},
    {"x{3,4}y", 3, 4},         // text outside the braces is ignored
    {"{3,4}}", 3, 4},          // so is anything after the first closing brace
    {"{ 1e2 ,-0.5}", 100, -0.5f},
    {"{3 4,5}", 3, 5},         // the longest numeric prefix of each piece
    {"{a,b}", 0, 0},           // converted as atof would, not a failure
    {"{3,4,5}", 0, 0},
    {"{,4}", 0, 0},
    {"{3,}", 0, 0},
    {"{3}", 0, 0},
    {"{}", 0, 0},
    {"", 0, 0},
    {"3,4", 0, 0},
    {"{3,4", 0, 0},
    {"}{3,4}", 0, 0},          // first '}' before the first '{'
    {"{{3,4}", 0, 0},          // a brace inside the content
};

}  // namespace

TEST(CCGeometryText, PointFromStringTable) {
    for (const auto& c : kTwoNumberCases) {
        SCOPED_TRACE(c.text);
        const CCPoint p = engine::CCPointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.first);
        EXPECT_FLOAT_EQ(p.y, c.second);
    }
    // A null string gives the zero point, just as an empty one does.
    const CCPoint none = engine::CCPointFromString(nullptr);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

// Running the same table as the point test keeps the two readers in step: a change in accepted
// syntax for one fails here unless the other follows.
TEST(CCGeometryText, SizeFromStringTable) {
    for (const auto& c : kTwoNumberCases) {
        SCOPED_TRACE(c.text);
        const CCSize s = engine::CCSizeFromString(c.text);
        EXPECT_FLOAT_EQ(s.width, c.first);
        EXPECT_FLOAT_EQ(s.height, c.second);
    }
    const CCSize none = engine::CCSizeFromString(nullptr);
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.height, 0.0f);
}

// A malformed rectangle fails as a whole. "{{1,2},{3,}}" gives four zeros and does not keep the
// valid origin 1,2. A piece that is merely not numeric becomes 0 by itself, so "{{a,b},{3,4}}"
// keeps its size.
TEST(CCGeometryText, RectFromStringTable) {
    struct Case {
        const char* text;
        float x, y, w, h;
    };
    const Case cases[] = {
        {"{{1,2},{3,4}}", 1, 2, 3, 4},
        {"{{1.5, -2},{ 3e1,4}}", 1.5f, -2, 30, 4},
        {"x{{1,2},{3,4}}y", 1, 2, 3, 4},
        {"{{1,2},{3,4}}}", 1, 2, 3, 4},
        {"{{1,2},{3,4}},{{5,6},{7,8}}", 1, 2, 3, 4},
        {"{{a,b},{3,4}}", 0, 0, 3, 4},  // conversion, not failure: the size still reads
        {"{{1,2},{3,4}", 0, 0, 0, 0},   // only two closing braces
        {"{{1,2},{3,}}", 0, 0, 0, 0},
        {"{{1,2,3},{3,4}}", 0, 0, 0, 0},
        {"{{1,2}{3,4}}", 0, 0, 0, 0},   // no comma after the point part
        {"{{1,2},3,4}}}", 0, 0, 0, 0},  // the size part has no opening brace
        {"}}}{{1,2},{3,4}", 0, 0, 0, 0},
        {"{1,2,3,4}", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CCRect r = engine::CCRectFromString(c.text);
        EXPECT_FLOAT_EQ(r.origin.x, c.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.y);
        EXPECT_FLOAT_EQ(r.size.width, c.w);
        EXPECT_FLOAT_EQ(r.size.height, c.h);
    }
    EXPECT_TRUE(engine::CCRectFromString(nullptr).equals(engine::CCRectZero));
}

// The tolerance is absolute and strict. FLT_EPSILON is about 1.19e-7, so a difference of 1e-7 in
// either direction counts as equal, while a difference of exactly FLT_EPSILON does not.
TEST(CCGeometry, EqualsUsesFloatEpsilon) {
    struct Case {
        float ax, ay, bx, by;
        bool equal;
    };
    const Case cases[] = {
        {0, 0, 1e-8f, 0, true},
        {0, 0, 0, -1e-7f, true},
        {0, 0, FLT_EPSILON, 0, false},  // strictly less than epsilon
        {1, 1, 1, 1.0001f, false},
        {5, -3, 5, -3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " vs " << c.bx << "," << c.by);
        // The same four numbers are tried as points, as sizes, as rectangle origins and as
        // rectangle sizes. In the rectangle checks the other half is held at 1,1, so only the half
        // under test can decide the result.
        EXPECT_EQ(CCPoint(c.ax, c.ay).equals(CCPoint(c.bx, c.by)), c.equal);
        EXPECT_EQ(CCSize(c.ax, c.ay).equals(CCSize(c.bx, c.by)), c.equal);
        EXPECT_EQ(CCRect(c.ax, c.ay, 1, 1).equals(CCRect(c.bx, c.by, 1, 1)), c.equal);
        EXPECT_EQ(CCRect(1, 1, c.ax, c.ay).equals(CCRect(1, 1, c.bx, c.by)), c.equal);
    }
}

TEST(CCGeometry, PointArithmeticAndSetters) {
    // The same p feeds all four operators, so each expected value also relies on the earlier
    // operators leaving it at (1, 2).
    CCPoint p(1, 2);
    const CCPoint sum = p + CCPoint(3, 5);
    const CCPoint diff = p - CCPoint(3, 5);
    EXPECT_TRUE(sum.equals(CCPoint(4, 7)));
    EXPECT_TRUE(diff.equals(CCPoint(-2, -3)));
    EXPECT_TRUE((p * 3).equals(CCPoint(3, 6)));
    EXPECT_TRUE((p / 2).equals(CCPoint(0.5f, 1)));
    p.setPoint(7, 8);
    EXPECT_TRUE(p.equals(CCPoint(7, 8)));
    EXPECT_TRUE(CCPoint().equals(engine::CCPointZero));

    CCRect r;
    // The last two arguments are width and height, not a far corner: the maximum x is 1 + 3 = 4
    // and the maximum y is 2 + 4 = 6.
    r.setRect(1, 2, 3, 4);
    EXPECT_EQ(r.getMinX(), 1);
    EXPECT_EQ(r.getMaxX(), 4);
    EXPECT_EQ(r.getMinY(), 2);
    EXPECT_EQ(r.getMaxY(), 6);
}

TEST(CCGeometry, LengthNormalizeAndRotate) {
    EXPECT_FLOAT_EQ(CCPoint(3, 4).getLength(), 5);
    EXPECT_TRUE(CCPoint(3, 4).normalize().equals(CCPoint(0.6f, 0.8f)));
    // A zero vector has no direction and dividing by its length would be undefined, so the
    // expected answer is the fixed unit vector (1, 0).
    EXPECT_TRUE(CCPoint(0, 0).normalize().equals(CCPoint(1, 0)));

    // A quarter turn about (1, 1) takes (2, 1) to (1, 2).
    const CCPoint r = CCPoint(2, 1).rotateByAngle(CCPoint(1, 1), static_cast<float>(M_PI / 2));
    // Relative to the pivot the point is (1, 0), which turns to (0, 1) and, with the pivot added
    // back, gives (1, 2). A tolerance is needed because pi/2 is rounded to float, so its cosine is
    // not exactly zero.
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);
}

// All four edges belong to the rectangle. Two rectangles that share an edge therefore both contain
// the points on it, which matters to code that expects a single hit.
TEST(CCGeometry, ContainsPointIncludesEdges) {
    const CCRect rect(0, 0, 10, 10);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {10, 5, true},  // right edge
        {0, 0, true},   {10, 10, true}, {5, 0, true},
        {10.001f, 5, false}, {-0.001f, 5, false}, {5, 10.001f, false}, {5, -0.001f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(rect.containsPoint(CCPoint(c.x, c.y)), c.inside);
    }
}

// Contact without any shared area is enough. The rectangle at (-5, 10) with size 5 by 5 ends at x
// = 0 and starts at y = 10, so it meets the 10 by 10 one only at the point (0, 10), and that
// counts.
TEST(CCGeometry, IntersectsRectCountsTouchingEdges) {
    const CCRect rect(0, 0, 10, 10);
    struct Case {
        CCRect other;
        bool intersects;
    };
    const Case cases[] = {
        {CCRect(10, 0, 5, 5), true},    // shares the right edge
        {CCRect(-5, 10, 5, 5), true},   // touches the top-left corner
        {CCRect(2, 2, 2, 2), true},     // inside
        {CCRect(-5, -5, 20, 20), true}, // around
        {CCRect(10.5f, 0, 5, 5), false},
        {CCRect(-5.5f, 0, 5, 5), false},
        {CCRect(0, 10.5f, 5, 5), false},
        {CCRect(0, -5.5f, 5, 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.origin.x << "," << c.other.origin.y);
        EXPECT_EQ(rect.intersectsRect(c.other), c.intersects);
        // The relation must hold both ways round. Swapping the roles also exercises the opposite
        // side of each comparison with the same data.
        EXPECT_EQ(c.other.intersectsRect(rect), c.intersects);
    }
}
