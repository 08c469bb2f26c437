/*
 * Stateless helpers over CCPoint, plus one integer helper. The simple ones delegate: distance goes
 * through the length, the point clamp applies the scalar clamp to each axis, and normalising and
 * rotating are passed on to CCPoint's own methods. The line intersection and the power-of-two
 * rounding do their work on the spot.
 */
#include "engine/math/CCPointExtension.h"

#include <cmath>

namespace engine {

float pointLength(const CCPoint& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float pointDistance(const CCPoint& a, const CCPoint& b) {
    return pointLength(a - b);
}

CCPoint pointNormalize(const CCPoint& v) {
    return v.normalize();
}

float pointToAngle(const CCPoint& v) {
    return atan2f(v.y, v.x);
}

CCPoint pointLerp(const CCPoint& a, const CCPoint& b, float alpha) {
    return a * (1.0f - alpha) + b * alpha;
}

float clampFloat(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) {
        const float swap = minInclusive;
        minInclusive = maxInclusive;
        maxInclusive = swap;
    }
    // A NaN value fails both comparisons and comes back as the upper bound.
    return value < minInclusive ? minInclusive : value < maxInclusive ? value : maxInclusive;
}

CCPoint pointClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive) {
    return CCPoint(clampFloat(p.x, minInclusive.x, maxInclusive.x),
                   clampFloat(p.y, minInclusive.y, maxInclusive.y));
}

CCPoint pointFromSize(const CCSize& size) {
    return CCPoint(size.width, size.height);
}

CCPoint pointRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
    return v.rotateByAngle(pivot, angle);
}

bool pointLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                        float* S, float* T) {
    // A degenerate segment defines no line.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;

    const float BAx = B.x - A.x;
    const float BAy = B.y - A.y;
    const float DCx = D.x - C.x;
    const float DCy = D.y - C.y;
    const float ACx = A.x - C.x;
    const float ACy = A.y - C.y;

    // Cramer's rule for A + S*BA = C + T*DC. For A (0,0), B (2,0), C (1,-1), D (1,1), denom is 4
    // and both numerators are 2, so S = T = 0.5 and the hit is (1,0).
    const float denom = DCy * BAx - DCx * BAy;
    *S = DCx * ACy - DCy * ACx;
    *T = BAx * ACy - BAy * ACx;

    if (denom == 0.0f) {
        // Parallel: the lines coincide exactly when one numerator vanishes.
        return *S == 0.0f || *T == 0.0f;
    }
    *S = *S / denom;
    *T = *T / denom;
    // S and T may lie outside 0..1; a caller that wants segments must check the ranges itself.
    return true;
}

unsigned int ccNextPowerOfTwo(unsigned int x) {
    // Subtracting first keeps an exact power unchanged; the shifts then fill every bit below the
    // highest: 5 becomes 4, then 7, and returns 8.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

}  // namespace engine
