// Placement and matrix conversions: round trips within the documented ranges (negative
// scales, pure rotations, general skews), a placement expressed in its own frame, and add
// then subtract.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::CCAffineTransform;
using namespace engine::extension;

// Builds a placement from position, skews in radians and scales; z order, colour and the other
// fields keep their CCBaseData defaults.
CCBaseData placement(float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    CCBaseData data;
    data.x = x;
    data.y = y;
    data.skewX = skewX;
    data.skewY = skewY;
    data.scaleX = scaleX;
    data.scaleY = scaleY;
    return data;
}

// Whether two matrices are equal within `tolerance`.
::testing::AssertionResult sameMatrix(const CCAffineTransform& m, const CCAffineTransform& n,
                                      float tolerance) {
    // The six differences are compared entry by entry and the bound is inclusive, so a tolerance
    // of 0 asks for equal values, with 0 and -0 counting as equal.
    const float d[6] = {m.a - n.a, m.b - n.b, m.c - n.c, m.d - n.d, m.tx - n.tx, m.ty - n.ty};
    for (float v : d) {
        if (std::fabs(v) > tolerance) {
            return ::testing::AssertionFailure() << "(" << m.a << " " << m.b << " " << m.c << " " << m.d
                                                 << " " << m.tx << " " << m.ty << ") vs (" << n.a << " "
                                                 << n.b << " " << n.c << " " << n.d << " " << n.tx << " "
                                                 << n.ty << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class TransformMathTest : public testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
};

// A default CCBaseData must stand for the identity in both directions, which the other conversions
// rely on for unset fields.
TEST_F(TransformMathTest, IdentityBothWays) {
    CCBaseData identity;
    CCAffineTransform m;
    CCTransformMath::baseDataToMatrix(&identity, m);
    EXPECT_TRUE(sameMatrix(m, CCAffineTransform(1, 0, 0, 1, 0, 0), 0));
    // Filled with 9s so that a checked field the conversion failed to write would show.
    CCBaseData back = placement(9, 9, 9, 9, 9, 9);
    CCTransformMath::matrixToBaseData(m, &back);
    EXPECT_EQ(back.skewX, 0.0f);
    EXPECT_EQ(back.skewY, 0.0f);
    EXPECT_EQ(back.scaleX, 1.0f);
    EXPECT_EQ(back.scaleY, 1.0f);
    EXPECT_EQ(back.x, 0.0f);
}

// Skews of (t, -t) make a pure rotation. The expected matrix is the general one: a and b are
// scaleX times the cosine and sine of skewY, c and d are scaleY times the sine and cosine of
// skewX. For t = 0.3 that gives about (1.433, -0.443, 0.148, 0.478).
TEST_F(TransformMathTest, PureRotationBranchAgreesWithTheGeneralFormula) {
    for (float angle : {0.3f, -1.2f, 2.5f}) {
        const CCBaseData data = placement(1, 2, angle, -angle, 1.5f, 0.5f);
        CCAffineTransform m;
        CCTransformMath::baseDataToMatrix(&data, m);
        // Worked out in double and rounded to float once per entry, so the tolerance is left
        // almost wholly to the conversion under test.
        const CCAffineTransform general(
            static_cast<float>(1.5 * std::cos(-static_cast<double>(angle))),
            static_cast<float>(1.5 * std::sin(-static_cast<double>(angle))),
            static_cast<float>(0.5 * std::sin(static_cast<double>(angle))),
            static_cast<float>(0.5 * std::cos(static_cast<double>(angle))), 1, 2);
        EXPECT_TRUE(sameMatrix(m, general, 1e-6f)) << angle;
    }
}

// A matrix does not keep the sign of a scale or whole turns of a skew, so several placements share
// one matrix and only one of them comes back. Scales return as lengths, skewY as atan2(b, a) and
// skewX as pi/2 - atan2(d, c). For skewX 5.0, atan2(0.284, -0.959) is about 2.854, so -1.283 comes
// back, which is 5 - 2 pi.
TEST_F(TransformMathTest, RoundTrips) {
    struct Row {
        CCBaseData in;
        // The placement expected back (scales non-negative, skews in range).
        CCBaseData out;
    };
    const float pi = 3.1415927f;
    const Row rows[] = {
        {placement(3, -4, 0.5f, 0.2f, 2, 3), placement(3, -4, 0.5f, 0.2f, 2, 3)},
        {placement(0, 0, 1.0f, -1.0f, 1, 1), placement(0, 0, 1.0f, -1.0f, 1, 1)},
        {placement(1, 1, -0.7f, 0.7f, 0.5f, 2), placement(1, 1, -0.7f, 0.7f, 0.5f, 2)},
        // Negative scaleX: its magnitude with skewY turned by pi.
        {placement(0, 0, 0.3f, 0.3f, -2, 1), placement(0, 0, 0.3f, 0.3f - pi, 2, 1)},
        // Negative scaleY: its magnitude with skewX turned by pi.
        {placement(0, 0, 0.3f, 0.4f, 1, -2), placement(0, 0, 0.3f + pi, 0.4f, 1, 2)},
        // A skewX past 3pi/2 comes back one turn lower.
        {placement(0, 0, 5.0f, 0.0f, 1, 1), placement(0, 0, 5.0f - 2 * pi, 0.0f, 1, 1)},
    };
    for (const Row& row : rows) {
        CCAffineTransform m;
        CCTransformMath::baseDataToMatrix(&row.in, m);
        CCBaseData back;
        // Values set beforehand to prove that the conversion writes only the geometry: z order and
        // alpha must still be 5 and 7 afterwards.
        back.zOrder = 5;
        back.a = 7;
        CCTransformMath::matrixToBaseData(m, &back);
        EXPECT_NEAR(back.x, row.out.x, 1e-6f);
        EXPECT_NEAR(back.y, row.out.y, 1e-6f);
        EXPECT_NEAR(back.skewX, row.out.skewX, 2e-6f) << row.in.skewX << " " << row.in.skewY;
        EXPECT_NEAR(back.skewY, row.out.skewY, 2e-6f) << row.in.skewX << " " << row.in.skewY;
        EXPECT_NEAR(back.scaleX, row.out.scaleX, 2e-6f);
        EXPECT_NEAR(back.scaleY, row.out.scaleY, 2e-6f);
        // These ranges follow from atan2 lying in -pi..pi: skewY is that angle itself, and skewX
        // is pi/2 minus such an angle, hence -pi/2..3pi/2.
        EXPECT_GE(back.skewY, -pi);
        EXPECT_LE(back.skewY, pi);
        EXPECT_GE(back.skewX, -pi / 2);
        EXPECT_LE(back.skewX, 3 * pi / 2);
        EXPECT_EQ(back.zOrder, 5);
        EXPECT_EQ(back.a, 7);
    }
}

// Skews and scales against the engine's point application of the unit axes, bit for bit:
// signed zeros (where a zero product could flip a sign) and non-finite entries (where the
// zero products are NaN and must stay so).
TEST_F(TransformMathTest, MatrixToPlacementIsExactOnZerosAndNonFiniteEntries) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CCAffineTransform rows[] = {
        CCAffineTransform(0.5f, -0.25f, 0.75f, 2, 3, -4),
        CCAffineTransform(1, 0, -0.0f, 1, -0.0f, 0),
        CCAffineTransform(-0.0f, 1, 1, -0.0f, 0, -0.0f),
        CCAffineTransform(0, -0.0f, -0.0f, 0, -0.0f, -0.0f),
        CCAffineTransform(-2, -0.0f, -0.0f, -3, 0, 0),
        CCAffineTransform(1e-45f, -1e-45f, 1e-45f, 1, 1e-45f, -1e-45f),
        CCAffineTransform(inf, 0, 0, 1, 0, 0),
        CCAffineTransform(1, 0, -inf, 1, 2, 2),
        CCAffineTransform(1, nan, 0, 1, 0, 0),
        CCAffineTransform(1, 0, 0, -inf, 0, 0),
    };
    // Compares bits because == would let -0 pass for 0. NaNs are matched by kind, since == never
    // holds between them and their bits may differ.
    auto same = [](float got, float want) {
        return (std::isnan(got) && std::isnan(want)) || std::memcmp(&got, &want, sizeof got) == 0;
    };
    for (const CCAffineTransform& m : rows) {
        // Each image adds both products and the translation, for example x = a * 1 + c * 0 + tx.
        // With a = inf the y axis's image has inf * 0 = NaN in its x, so the expected skewX is NaN
        // while skewY stays 0.
        const engine::CCPoint xImage = engine::CCPointApplyAffineTransform(engine::CCPoint(1, 0), m);
        const engine::CCPoint yImage = engine::CCPointApplyAffineTransform(engine::CCPoint(0, 1), m);
        // The translation is taken off again to leave the direction alone. The negated difference
        // matters for the sign of zero: an upright y axis gives atan2f(1, 0) = 1.5707964, the
        // difference is +0 and the skew is -0, whereas subtracting the angle from 1.5707964 would
        // give +0.
        const float skewX = -(atan2f(yImage.y - m.ty, yImage.x - m.tx) - 1.5707964f);
        const float skewY = atan2f(xImage.y - m.ty, xImage.x - m.tx);
        CCBaseData back;
        CCTransformMath::matrixToBaseData(m, &back);
        // Only a label for failures: std::to_string prints six decimals, so the 1e-45 entries read
        // as zeros.
        const std::string row = std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.c) + " " +
                                std::to_string(m.d);
        EXPECT_TRUE(same(back.skewX, skewX)) << row << ": " << back.skewX << " vs " << skewX;
        EXPECT_TRUE(same(back.skewY, skewY)) << row << ": " << back.skewY << " vs " << skewY;
        // The scales come straight from the matrix entries, without the points. In the 1e-45 row
        // the squares underflow, so the expected scaleX is 0 although a and b are not.
        EXPECT_TRUE(same(back.scaleX, std::sqrt(m.a * m.a + m.b * m.b))) << row;
        EXPECT_TRUE(same(back.scaleY, std::sqrt(m.c * m.c + m.d * m.d))) << row;
    }
}

TEST_F(TransformMathTest, TransformFromParent) {
    // A placement in its own frame is the identity.
    const CCBaseData parent = placement(10, -5, 0.4f, -0.1f, 2, 0.5f);
    CCBaseData self = parent;
    // The first argument is both the input and the result, so `self` has to be a copy while
    // `parent` stays as it was.
    CCTransformMath::transformFromParent(&self, &parent);
    EXPECT_NEAR(self.x, 0, 1e-5f);
    EXPECT_NEAR(self.y, 0, 1e-5f);
    EXPECT_NEAR(self.skewX, 0, 1e-6f);
    EXPECT_NEAR(self.skewY, 0, 1e-6f);
    EXPECT_NEAR(self.scaleX, 1, 1e-6f);
    EXPECT_NEAR(self.scaleY, 1, 1e-6f);

    // The point (11, 0) under a parent at (10, 0) whose skews (t, -t) turn it by -t: in the
    // parent's frame it lies at (cos t, sin t), turned by +t.
    const float turn = 0.5f;
    // The offset from the parent is (1, 0), and undoing the parent's turn of -0.5 takes it to
    // about (0.878, 0.479). The child has no turn of its own, so its skews come back as the
    // parent's negated.
    CCBaseData moved = placement(11, 0, 0, 0, 1, 1);
    const CCBaseData turned = placement(10, 0, turn, -turn, 1, 1);
    CCTransformMath::transformFromParent(&moved, &turned);
    EXPECT_NEAR(moved.x, std::cos(0.5), 1e-5);
    EXPECT_NEAR(moved.y, std::sin(0.5), 1e-5);
    EXPECT_NEAR(moved.skewX, -turn, 1e-5f);
    EXPECT_NEAR(moved.skewY, turn, 1e-5f);
    EXPECT_NEAR(moved.scaleX, 1, 1e-6f);
}

// The numbers are all short binary fractions, so each sum and difference is exact in float and the
// checks can ask for equality instead of a tolerance.
TEST_F(TransformMathTest, AddThenSubtractRestores) {
    CCBaseData target = placement(1.5f, -2, 0.25f, 0.5f, 1, 2);
    // Non-default values in fields outside the placement; after both calls they must be what they
    // were here.
    target.zOrder = 3;
    target.r = 12;
    target.tweenRotate = 2;
    const CCBaseData source = placement(0.5f, 4, -0.25f, 1, 0.5f, 3);
    CCTransformMath::addBaseData(&target, &source);
    // The sums are checked between the two calls because a pair of functions that did nothing
    // would also restore the target.
    EXPECT_EQ(target.x, 2.0f);
    EXPECT_EQ(target.scaleX, 1.5f);  // scales add
    EXPECT_EQ(target.scaleY, 5.0f);
    EXPECT_EQ(target.skewY, 1.5f);
    CCTransformMath::subtractBaseData(&target, &source);
    EXPECT_EQ(target.x, 1.5f);
    EXPECT_EQ(target.y, -2.0f);
    EXPECT_EQ(target.skewX, 0.25f);
    EXPECT_EQ(target.skewY, 0.5f);
    EXPECT_EQ(target.scaleX, 1.0f);
    EXPECT_EQ(target.scaleY, 2.0f);
    EXPECT_EQ(target.zOrder, 3);
    EXPECT_EQ(target.r, 12);
    EXPECT_EQ(target.tweenRotate, 2.0f);
}

}  // namespace
