#pragma once
// Small point functions for actions, scroll views and effects, and the power-of-two helper
// of texture sizing.
#include "engine/math/CCGeometry.h"

namespace engine {

// sqrt(x^2 + y^2).
float pointLength(const CCPoint& v);
// The length of a - b.
float pointDistance(const CCPoint& a, const CCPoint& b);
// v / length; (1, 0) for the zero vector.
CCPoint pointNormalize(const CCPoint& v);
// atan2f(y, x), in radians.
float pointToAngle(const CCPoint& v);
// a * (1 - alpha) + b * alpha.
CCPoint pointLerp(const CCPoint& a, const CCPoint& b, float alpha);
// value clamped into [minInclusive, maxInclusive]; swapped bounds are put in order first.
float clampFloat(float value, float minInclusive, float maxInclusive);
// Each component clamped between the matching components of the bounds.
CCPoint pointClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive);
// (width, height).
CCPoint pointFromSize(const CCSize& size);
// v rotated by `angle` radians about `pivot`.
CCPoint pointRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);
// Intersection of the lines AB and CD.  False when A equals B, C equals D, or the lines are
// parallel and distinct.  Otherwise S and T are the parameters of the hit along AB and CD
// (the hit is A + S*(B - A)); for coincident lines they keep their undivided values.
bool pointLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                        float* S, float* T);

// The smallest power of two >= x (0 for 0, and for x above 2^31).
unsigned int ccNextPowerOfTwo(unsigned int x);

}  // namespace engine
