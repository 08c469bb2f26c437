/*
 * Checks the point and scalar helpers against small tables and hand-worked values. Results that
 * are exact in float are compared with EXPECT_EQ, rounded ones with a float or absolute tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/CCPointExtension.h"

using engine::CCPoint;

TEST(CCPointExtension, ClampFloatSwapsReversedBounds) {
    struct Case {
        float value, lo, hi, expected;
    };
    // The first three rows give the higher bound first: 15 between 10 and 0 is read as 15 in 0..10
    // and yields 10.
    const Case cases[] = {
        {5, 10, 0, 5}, {15, 10, 0, 10}, {-1, 10, 0, 0}, {5, 0, 10, 5},
        {-1, 0, 10, 0}, {11, 0, 10, 10}, {3, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.lo << ".." << c.hi);
        EXPECT_EQ(engine::clampFloat(c.value, c.lo, c.hi), c.expected);
    }
    // Each axis is clamped separately, and only y has reversed bounds: x goes from -5 to 0, y from
    // 50 to 10.
    const CCPoint p = engine::pointClamp(CCPoint(-5, 50), CCPoint(0, 10), CCPoint(10, 0));
    EXPECT_TRUE(p.equals(CCPoint(0, 10)));
}

TEST(CCPointExtension, NextPowerOfTwo) {
    struct Case {
        unsigned int x, expected;
    };
    // Exact powers stay as they are and other values round up, so 5 gives 8. Zero stays zero.
    const Case cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1023, 1024}, {1024, 1024}, {1025, 2048},
        {0x80000000u, 0x80000000u}, {0x80000001u, 0},  // no power of two fits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ccNextPowerOfTwo(c.x), c.expected) << c.x;
    }
}

TEST(CCPointExtension, LengthDistanceAngleLerp) {
    EXPECT_FLOAT_EQ(engine::pointLength(CCPoint(-3, 4)), 5);
    EXPECT_FLOAT_EQ(engine::pointDistance(CCPoint(1, 1), CCPoint(4, 5)), 5);
    // A zero vector has no direction to keep, and the result is the unit vector along x.
    EXPECT_TRUE(engine::pointNormalize(CCPoint(0, 0)).equals(CCPoint(1, 0)));
    EXPECT_TRUE(engine::pointNormalize(CCPoint(0, -2)).equals(CCPoint(0, -1)));
    // Angles are in radians from the positive x axis, so straight along y is a quarter turn.
    EXPECT_FLOAT_EQ(engine::pointToAngle(CCPoint(0, 1)), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(engine::pointToAngle(CCPoint(-1, 0)), static_cast<float>(M_PI));
    // A quarter of the way: 0 + 0.25 * 10 = 2.5 and 10 + 0.25 * 10 = 12.5.
    EXPECT_TRUE(engine::pointLerp(CCPoint(0, 10), CCPoint(10, 20), 0.25f).equals(CCPoint(2.5f, 12.5f)));
    EXPECT_TRUE(engine::pointFromSize(engine::CCSize(3, 4)).equals(CCPoint(3, 4)));
    // The offset from the pivot is (1, 0). Half a turn makes it (-1, 0), which lands on (0, 1). Pi
    // is rounded in float, hence the tolerance.
    const CCPoint r =
        engine::pointRotateByAngle(CCPoint(2, 1), CCPoint(1, 1), static_cast<float>(M_PI));
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

TEST(CCPointExtension, LineIntersect) {
    struct Case {
        const char* name;
        CCPoint a, b, c, d;
        bool result;
        float s, t;  // checked when result is true
    };
    // s measures along AB and t along CD. In the "beyond" row the lines meet at (3, 0), which is 3
    // lengths of AB from A and half-way from C to D.
    const Case cases[] = {
        // The diagonals of the square (0,0)-(2,2) cross half-way along both.
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        // Lines meet beyond the segments: parameters outside [0, 1].
        {"beyond", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3.0f, 0.5f},
        {"degenerate AB", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, 0, 0},
        {"degenerate CD", {0, 0}, {2, 2}, {5, 5}, {5, 5}, false, 0, 0},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0},
        // Coincident lines: true, with the undivided (zero) numerators.
        {"coincident", {0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -99, so a true result that left s or t unwritten would fail, even in the
        // row expecting zeros.
        float s = -99;
        float t = -99;
        EXPECT_EQ(engine::pointLineIntersect(c.a, c.b, c.c, c.d, &s, &t), c.result);
        if (c.result) {
            EXPECT_FLOAT_EQ(s, c.s);
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
}
