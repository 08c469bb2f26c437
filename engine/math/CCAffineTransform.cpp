/*
 * Applies, combines and inverts 2D affine transforms, where x' = a*x + c*y + tx and y' = b*x + d*y
 * + ty. The functions share no state, and those that build a transform return a new one.
 * Translate, scale and rotate add a step that acts on a point before t does.
 */
#include "engine/math/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

// Leaves out tx and ty, since moving a size does not change it. Results can be negative: a half
// turn makes 10 × 20 into -10 × -20.
CCSize CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t) {
    const double w = static_cast<double>(t.a) * size.width + static_cast<double>(t.c) * size.height;
    const double h = static_cast<double>(t.b) * size.width + static_cast<double>(t.d) * size.height;
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

// Returns the upright box around the four moved corners. A quarter turn takes 10 × 20 at the
// origin to origin (-20, 0), size 20 × 10.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();

    const CCPoint p1 = CCPointApplyAffineTransform(CCPoint(left, top), t);
    const CCPoint p2 = CCPointApplyAffineTransform(CCPoint(right, top), t);
    const CCPoint p3 = CCPointApplyAffineTransform(CCPoint(left, bottom), t);
    const CCPoint p4 = CCPointApplyAffineTransform(CCPoint(right, bottom), t);

    const float minX = std::min(std::min(p1.x, p2.x), std::min(p3.x, p4.x));
    const float maxX = std::max(std::max(p1.x, p2.x), std::max(p3.x, p4.x));
    const float minY = std::min(std::min(p1.y, p2.y), std::min(p3.y, p4.y));
    const float maxY = std::max(std::max(p1.y, p2.y), std::max(p3.y, p4.y));
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty) {
    return CCAffineTransform(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty,
                             t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy) {
    return CCAffineTransform(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

// The angle is in radians, counterclockwise when y points up.
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle) {
    const double s = std::sin(static_cast<double>(angle));
    const double c = std::cos(static_cast<double>(angle));
    return CCAffineTransform(static_cast<float>(t.a * c + t.c * s),
                             static_cast<float>(t.b * c + t.d * s),
                             static_cast<float>(t.c * c - t.a * s),
                             static_cast<float>(t.d * c - t.b * s), t.tx, t.ty);
}

// Applies t1 first, then t2: doubling followed by a move of 5 takes x = 1 to 7, the other order to
// 12.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1,
                                          const CCAffineTransform& t2) {
    return CCAffineTransform(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

// Needs a non-zero determinant; a scale of 0 makes k infinite. For x' = 2x + 10 with y also
// doubled, k is 0.25 and the inverse is 0.5x - 5.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return CCAffineTransform(k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                             k * (t.b * t.tx - t.a * t.ty));
}

// Fills 16 floats in OpenGL's column-major order, so the translation lands in 12 and 13. The 1 at
// index 10 passes z through unchanged.
void affineToGLMatrix(const CCAffineTransform& t, float* m) {
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1.0f;
}

}  // namespace engine
