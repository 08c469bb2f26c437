#pragma once
// 2D affine transforms of node geometry: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
#include "engine/math/CCGeometry.h"

namespace engine {

struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;

    constexpr CCAffineTransform() : a(0.0f), b(0.0f), c(0.0f), d(0.0f), tx(0.0f), ty(0.0f) {}
    constexpr CCAffineTransform(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}
};

inline constexpr CCAffineTransform CCAffineTransformIdentity(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);

constexpr CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx,
                                                  float ty) {
    return CCAffineTransform(a, b, c, d, tx, ty);
}

constexpr CCAffineTransform CCAffineTransformMakeIdentity() {
    return CCAffineTransformIdentity;
}

// Computed in double precision, rounded to float.
CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
// The linear part only: no translation.
CCSize CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t);
// The axis-aligned box of the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);

// t followed by a translation expressed in t's own coordinates.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy);
// `angle` in radians.
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);
// t1 first, then t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
// Through 1 / determinant; a singular transform gives infinite or undefined members.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

// The column-major 4x4 GL matrix of t, written to 16 floats.
void affineToGLMatrix(const CCAffineTransform& t, float* m);

}  // namespace engine
