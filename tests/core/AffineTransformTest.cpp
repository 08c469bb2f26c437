/*
 * Checks the affine transform functions against results small enough to work out by hand. A
 * transform maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty), and the expected values follow from
 * that. Whole transforms are compared within a small tolerance, while the test of rounding and the
 * one of the GL matrix demand exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/CCAffineTransform.h"

using engine::CCAffineTransform;
using engine::CCAffineTransformMake;
using engine::CCPoint;
using engine::CCRect;

// Checked at compile time, which also requires the identity to be a constant expression.
static_assert(engine::CCAffineTransformIdentity.a == 1.0f && engine::CCAffineTransformIdentity.d == 1.0f &&
                  engine::CCAffineTransformIdentity.tx == 0.0f,
              "");

namespace {

void expectTransform(const CCAffineTransform& t, float a, float b, float c, float d, float tx,
                     float ty) {
    EXPECT_NEAR(t.a, a, 1e-5);
    EXPECT_NEAR(t.b, b, 1e-5);
    EXPECT_NEAR(t.c, c, 1e-5);
    EXPECT_NEAR(t.d, d, 1e-5);
    EXPECT_NEAR(t.tx, tx, 1e-5);
    EXPECT_NEAR(t.ty, ty, 1e-5);
}

}  // namespace

TEST(CCAffineTransform, ConcatAppliesFirstThenSecond) {
    const CCAffineTransform translate = CCAffineTransformMake(1, 0, 0, 1, 10, 0);
    const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 2, 0, 0);
    // The origin moves to x = 10 and is then doubled to 20.
    const CCPoint p = engine::CCPointApplyAffineTransform(
        CCPoint(0, 0), engine::CCAffineTransformConcat(translate, scale));
    EXPECT_TRUE(p.equals(CCPoint(20, 0)));
    // The other order scales first.
    const CCPoint q = engine::CCPointApplyAffineTransform(
        CCPoint(1, 0), engine::CCAffineTransformConcat(scale, translate));
    // Here x = 1 is doubled to 2 and then moved by 10.
    EXPECT_TRUE(q.equals(CCPoint(12, 0)));
}

TEST(CCAffineTransform, PointAndSizeApply) {
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    // x is 1 + 3 + 5 = 9 and y is 2 + 4 + 6 = 12.
    EXPECT_TRUE(engine::CCPointApplyAffineTransform(CCPoint(1, 1), t).equals(CCPoint(9, 12)));
    const engine::CCSize s = engine::CCSizeApplyAffineTransform(engine::CCSize(1, 1), t);
    EXPECT_FLOAT_EQ(s.width, 4);  // no translation
    EXPECT_FLOAT_EQ(s.height, 6);
    expectTransform(engine::CCAffineTransformMakeIdentity(), 1, 0, 0, 1, 0, 0);
}

TEST(CCAffineTransform, PointApplyRoundsOnceFromDouble) {
    // 16777216 + 1 is not a float; summed in float the 1 would be lost before the last term.
    const CCAffineTransform u = CCAffineTransformMake(16777216.0f, 0, 1, 1, -16777216.0f, 0);
    EXPECT_EQ(engine::CCPointApplyAffineTransform(CCPoint(1, 1), u).x, 1.0f);
}

TEST(CCAffineTransform, RectApplyGivesBoundingBox) {
    // A quarter turn: (x, y) -> (-y, x).
    const CCAffineTransform rotate = engine::CCAffineTransformRotate(
        engine::CCAffineTransformIdentity, static_cast<float>(M_PI / 2));
    // The corners span x 1 to 4 and y 2 to 6. Turned, they span x -6 to -2 and y 1 to 4, so width
    // and height swap.
    const CCRect r = engine::CCRectApplyAffineTransform(CCRect(1, 2, 3, 4), rotate);
    EXPECT_NEAR(r.origin.x, -6, 1e-5);
    EXPECT_NEAR(r.origin.y, 1, 1e-5);
    EXPECT_NEAR(r.size.width, 4, 1e-5);
    EXPECT_NEAR(r.size.height, 3, 1e-5);
}

TEST(CCAffineTransform, TranslateScaleRotateInvert) {
    // A translation by (5, 7) is scaled by this base first: 2 * 5 + 1 = 11 and 3 * 7 + 1 = 22.
    const CCAffineTransform base = CCAffineTransformMake(2, 0, 0, 3, 1, 1);
    // The translation is expressed in the transform's own coordinates.
    expectTransform(engine::CCAffineTransformTranslate(base, 5, 7), 2, 0, 0, 3, 11, 22);
    // Only the axes are scaled, 2 * 2 = 4 and 3 * 4 = 12; the translation stays.
    expectTransform(engine::CCAffineTransformScale(base, 2, 4), 4, 0, 0, 12, 1, 1);
    const CCAffineTransform rotated =
        engine::CCAffineTransformRotate(base, static_cast<float>(M_PI / 2));
    // The turn comes before the base: the x axis becomes (0, 1), then (0, 3), and the y axis
    // becomes (-1, 0), then (-2, 0).
    expectTransform(rotated, 0, 3, -2, 0, 1, 1);

    // The determinant is 1 * 5 - 2 * 3 = -1, so an inverse exists.
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 5, 7, 11);
    const CCAffineTransform inverse = engine::CCAffineTransformInvert(t);
    const CCAffineTransform product = engine::CCAffineTransformConcat(t, inverse);
    expectTransform(product, 1, 0, 0, 1, 0, 0);
}

TEST(CCAffineTransform, ToGLMatrixIsColumnMajor) {
    float m[16];
    // The filler makes an element that is never written show up, the zeros included.
    for (float& v : m) v = 42;
    engine::affineToGLMatrix(CCAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "element " << i;
}
