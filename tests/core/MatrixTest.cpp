/*
 * These tests check the 4x4 matrix and vector functions: projections, inversion, multiplication,
 * look-at and coordinate transforms. Most results are judged by their effect, either by sending a
 * point through the matrix or by multiplying a matrix with its inverse and expecting identity.
 * Functions that can fail return null and must leave the output alone, which the tests show by
 * filling it with a known value first. Matrices are stored column by column, so rows written in
 * the tests are rearranged before use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/kmMath.h"

using engine::kmMat4;
using engine::kmVec3;
using engine::kmVec4;

namespace {

kmMat4 filledMatrix(float value) {
    kmMat4 m;
    for (float& v : m.mat) v = value;
    return m;
}

// Lets a matrix be written as it looks on paper. The element at row r and column c goes to index r
// + 4 * c, so row 0, column 1 lands in mat[4].
kmMat4 fromRows(const float rows[4][4]) {
    kmMat4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.mat[r + 4 * c] = rows[r][c];
    return m;
}

void expectNearIdentity(const kmMat4& m) {
    for (int i = 0; i < 16; ++i) {
        // In a 4x4 layout the diagonal sits at 0, 5, 10 and 15, the multiples of 5. The tolerance
        // absorbs rounding from the inversion and the product.
        EXPECT_NEAR(m.mat[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << "element " << i;
    }
}

// A bitwise comparison, used where a matrix must be untouched or exactly reproduced.
void expectSame(const kmMat4& a, const kmMat4& b) {
    EXPECT_EQ(memcmp(a.mat, b.mat, sizeof(a.mat)), 0);
}

kmVec3 transform(const kmMat4& m, float x, float y, float z) {
    kmVec3 in = {x, y, z};
    kmVec3 out;
    engine::kmVec3TransformCoord(&out, &in, &m);
    return out;
}

}  // namespace

TEST(kmMat4, OrthographicMapsWindowCornerToClipCorner) {
    kmMat4 ortho;
    ASSERT_EQ(engine::kmMat4OrthographicProjection(&ortho, 0, 640, 0, 960, -1024, 1024), &ortho);
    // The mapping takes 0..640 to -1..1, so x = 640 gives 2 * 640 / 640 - 1 = 1. A z of 0 lies
    // midway between -1024 and 1024 and stays 0.
    const kmVec3 corner = transform(ortho, 640, 960, 0);
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);
    EXPECT_FLOAT_EQ(corner.z, 0);
    const kmVec3 origin = transform(ortho, 0, 0, 0);
    EXPECT_FLOAT_EQ(origin.x, -1);
    EXPECT_FLOAT_EQ(origin.y, -1);
    EXPECT_FLOAT_EQ(ortho.mat[15], 1);
}

TEST(kmMat4, InverseOfSmallEntriedOrthographicSucceeds) {
    // Every entry of this projection is below 1 in magnitude except the last.
    kmMat4 ortho;
    engine::kmMat4OrthographicProjection(&ortho, 0, 640, 0, 960, -1024, 1024);
    kmMat4 inverse;
    // The scales are 2/640, 2/960 and 1/1024 in magnitude, giving a determinant of about 6.4e-9. A
    // singularity test against something like FLT_EPSILON would wrongly reject this matrix.
    ASSERT_EQ(engine::kmMat4Inverse(&inverse, &ortho), &inverse);
    const kmVec3 back = transform(inverse, 1, 1, 0);
    EXPECT_NEAR(back.x, 640, 1e-3);
    EXPECT_NEAR(back.y, 960, 1e-3);
    kmMat4 product;
    engine::kmMat4Multiply(&product, &ortho, &inverse);
    expectNearIdentity(product);
}

TEST(kmMat4, InverseNeedsPivotingAndRefusesSingular) {
    // A zero diagonal: elimination without row and column swaps would divide by zero.
    const float permuted[4][4] = {{0, 2, 0, 0}, {0, 0, 0, 3}, {4, 0, 0, 0}, {0, 0, 5, 1}};
    const kmMat4 m = fromRows(permuted);
    kmMat4 inverse;
    ASSERT_NE(engine::kmMat4Inverse(&inverse, &m), nullptr);
    kmMat4 product;
    engine::kmMat4Multiply(&product, &m, &inverse);
    expectNearIdentity(product);
    // The product is checked in both orders, so a mistake in undoing the row swaps or the column
    // swaps has to show on one side or the other.
    engine::kmMat4Multiply(&product, &inverse, &m);
    expectNearIdentity(product);

    const float general[4][4] = {{2, -1, 0, 3}, {1, 3, -2, 0}, {0, 5, 1, -1}, {4, 0, 2, 1}};
    const kmMat4 g = fromRows(general);
    ASSERT_NE(engine::kmMat4Inverse(&inverse, &g), nullptr);
    engine::kmMat4Multiply(&product, &g, &inverse);
    expectNearIdentity(product);

    // Singular inputs answer null and leave the output as it was.
    const float twoEqualRows[4][4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The three have rank 3, 0 and 1, so elimination runs out of usable pivots at its last, first
    // and second step respectively.
    const kmMat4 singulars[] = {fromRows(twoEqualRows), filledMatrix(0.0f), filledMatrix(2.0f)};
    for (const kmMat4& s : singulars) {
        kmMat4 out = filledMatrix(42.0f);
        EXPECT_EQ(engine::kmMat4Inverse(&out, &s), nullptr);
        expectSame(out, filledMatrix(42.0f));
    }
}

TEST(kmMat4, PerspectiveUsesEngineDegreeConstantAndZeroW) {
    // Starting from 9 everywhere proves that the function writes all sixteen elements, including
    // the zeros checked below.
    kmMat4 p = filledMatrix(9.0f);
    ASSERT_EQ(engine::kmMat4PerspectiveProjection(&p, 90, 2, 1, 3), &p);
    // Half of the 90 degree field of view, using the engine's rounded constant. The angle comes
    // out slightly under pi/4 and the cotangent is about 1.000026, far enough from 1 for
    // EXPECT_FLOAT_EQ to notice.
    const float r = 45.0f * 0.017453f;
    const float cot = std::cos(r) / std::sin(r);
    EXPECT_FLOAT_EQ(p.mat[5], cot);  // not exactly 1: the constant is not pi/180
    EXPECT_FLOAT_EQ(p.mat[0], cot / 2);
    EXPECT_FLOAT_EQ(p.mat[10], -2);  // -(far + near) / (far - near)
    EXPECT_FLOAT_EQ(p.mat[11], -1);
    EXPECT_FLOAT_EQ(p.mat[14], -3);  // -2 * near * far / (far - near)
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(p.mat[i], 0.0f) << "element " << i;

    EXPECT_EQ(engine::kmDegreesToRadians(180.0f), 180.0f * 0.017453f);
}

// Each row makes one divisor zero: far minus near, the sine of half the angle, or the aspect
// ratio.
TEST(kmMat4, DegeneratePerspectiveIsNullAndLeavesOutput) {
    struct Case {
        const char* name;
        float fov, aspect, zNear, zFar;
    };
    const Case cases[] = {
        {"near equals far", 60, 1.5f, 10, 10},
        {"zero field of view", 0, 1.5f, 1, 10},
        {"zero aspect", 60, 0, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 out = filledMatrix(42.0f);
        EXPECT_EQ(engine::kmMat4PerspectiveProjection(&out, c.fov, c.aspect, c.zNear, c.zFar),
                  nullptr);
        expectSame(out, filledMatrix(42.0f));
    }
}

TEST(kmMat4, MultiplyIsColumnMajorAndMayAlias) {
    kmMat4 translate;
    engine::kmMat4Translation(&translate, 1, 2, 3);
    kmMat4 scale;
    engine::kmMat4Identity(&scale);
    scale.mat[0] = scale.mat[5] = scale.mat[10] = 2;

    // translate x scale scales first.
    kmMat4 m;
    engine::kmMat4Multiply(&m, &translate, &scale);
    // The point (1, 1, 1) is doubled and then moved by (1, 2, 3), giving (3, 4, 5). Moving first
    // would give (4, 6, 8).
    kmVec3 p = transform(m, 1, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 5);

    kmMat4 expected = m;
    kmMat4 a = translate;
    // Writing elements straight into the output would overwrite operand values still needed for
    // later ones, so both aliased calls must match the separate result bit for bit.
    engine::kmMat4Multiply(&a, &a, &scale);  // out is the left operand
    expectSame(a, expected);
    kmMat4 b = scale;
    engine::kmMat4Multiply(&b, &translate, &b);  // out is the right operand
    expectSame(b, expected);
}

TEST(kmMat4, LookAtMovesEyeToOriginLookingDownMinusZ) {
    const kmVec3 eye = {5, 0, 0};
    const kmVec3 centre = {0, 0, 0};
    const kmVec3 up = {0, 3, 0};  // need not be unit length
    kmMat4 view;
    engine::kmMat4LookAt(&view, &eye, &centre, &up);
    // The eye is at x = 5 facing the origin, so the origin lies 5 units ahead, at z = -5.
    const kmVec3 c = transform(view, 0, 0, 0);
    EXPECT_NEAR(c.x, 0, 1e-6);
    EXPECT_NEAR(c.y, 0, 1e-6);
    EXPECT_NEAR(c.z, -5, 1e-6);
    const kmVec3 q = transform(view, 0, 1, 1);
    // Seen from the eye, world +z points left, so z = 1 becomes x = -1. The y of 1 also shows that
    // an up vector of length 3 does not stretch the result.
    EXPECT_NEAR(q.x, -1, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
    EXPECT_NEAR(q.z, -5, 1e-6);
    EXPECT_EQ(view.mat[3], 0.0f);
    EXPECT_EQ(view.mat[15], 1.0f);
}

TEST(kmMat4, AssignCopiesAndSelfAssignStops) {
    kmMat4 a = filledMatrix(3.0f);
    kmMat4 b = filledMatrix(0.0f);
    EXPECT_EQ(engine::kmMat4Assign(&b, &a), &b);
    expectSame(a, b);
    // Assigning a matrix to itself stops the process, whereas the vector version tested below
    // accepts it and returns its output.
    EXPECT_DEATH(engine::kmMat4Assign(&a, &a), "You have tried to self-assign!!");
}

TEST(kmVec, VectorFunctions) {
    kmVec3 v;
    engine::kmVec3Fill(&v, 3, 0, 4);
    EXPECT_FLOAT_EQ(engine::kmVec3Length(&v), 5);
    kmVec3 n;
    engine::kmVec3Normalize(&n, &v);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_EQ(engine::kmVec3Assign(&v, &v), &v);
    EXPECT_EQ(v.x, 3);

    const kmVec3 x = {1, 0, 0};
    const kmVec3 y = {0, 1, 0};
    kmVec3 z;
    // The product follows the right-hand rule, x cross y = z; swapping the operands would give -1.
    engine::kmVec3Cross(&z, &x, &y);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 1);
    kmVec3 d;
    engine::kmVec3Subtract(&d, &x, &y);
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, -1);

    // TransformCoord divides by w.
    kmMat4 halve;
    engine::kmMat4Identity(&halve);
    // With the last element at 2, w becomes 2 for every point, so (2, 4, 6) comes out as (1, 2,
    // 3).
    halve.mat[15] = 2;
    const kmVec3 h = transform(halve, 2, 4, 6);
    EXPECT_FLOAT_EQ(h.x, 1);
    EXPECT_FLOAT_EQ(h.y, 2);
    EXPECT_FLOAT_EQ(h.z, 3);

    kmMat4 t;
    engine::kmMat4Translation(&t, 10, 20, 30);
    kmVec4 w;
    engine::kmVec4Fill(&w, 1, 2, 3, 1);
    // Input and output are the same vector, so all four components must be read before any is
    // overwritten. Since w is 1, the translation applies in full: 1 + 10 = 11.
    engine::kmVec4MultiplyMat4(&w, &w, &t);
    EXPECT_EQ(w.x, 11);
    EXPECT_EQ(w.y, 22);
    EXPECT_EQ(w.z, 33);
    EXPECT_EQ(w.w, 1);
}
