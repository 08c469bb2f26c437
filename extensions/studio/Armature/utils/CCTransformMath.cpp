#include "extensions/studio/Armature/utils/CCTransformMath.h"

#include <cmath>

namespace engine {
namespace extension {

namespace {
constexpr float kHalfPi = 1.5707964f;

float product(float scale, double trig) { return static_cast<float>(scale * trig); }

// The engine's point application (in double precision, rounded to float), minus the
// translation: the image of an axis.  Inline here, as this runs for every bone every frame.
engine::CCPoint axisImage(const engine::CCAffineTransform& t, float px, float py) {
    const double x = static_cast<double>(t.a) * px + static_cast<double>(t.c) * py + t.tx;
    const double y = static_cast<double>(t.b) * px + static_cast<double>(t.d) * py + t.ty;
    return engine::CCPoint(static_cast<float>(x) - t.tx, static_cast<float>(y) - t.ty);
}
}  // namespace

void CCTransformMath::baseDataToMatrix(const CCBaseData* node, engine::CCAffineTransform& matrix) {
    if (node->skewX == -node->skewY) {
        // A pure rotation: one sine and one cosine.
        const double sine = std::sin(static_cast<double>(node->skewX));
        const double cosine = std::cos(static_cast<double>(node->skewX));
        matrix.a = product(node->scaleX, cosine);
        matrix.b = product(node->scaleX, -sine);
        matrix.c = product(node->scaleY, sine);
        matrix.d = product(node->scaleY, cosine);
    } else {
        matrix.a = product(node->scaleX, std::cos(static_cast<double>(node->skewY)));
        matrix.b = product(node->scaleX, std::sin(static_cast<double>(node->skewY)));
        matrix.c = product(node->scaleY, std::sin(static_cast<double>(node->skewX)));
        matrix.d = product(node->scaleY, std::cos(static_cast<double>(node->skewX)));
    }
    matrix.tx = node->x;
    matrix.ty = node->y;
}

void CCTransformMath::matrixToBaseData(const engine::CCAffineTransform& matrix, CCBaseData* node) {
    const engine::CCPoint yAxis = axisImage(matrix, 0, 1);
    const engine::CCPoint xAxis = axisImage(matrix, 1, 0);

    node->skewX = -(atan2f(yAxis.y, yAxis.x) - kHalfPi);
    node->skewY = atan2f(xAxis.y, xAxis.x);
    const float ab = matrix.a * matrix.a + matrix.b * matrix.b;
    const float cd = matrix.c * matrix.c + matrix.d * matrix.d;
    node->scaleX = static_cast<float>(std::sqrt(static_cast<double>(ab)));
    node->scaleY = static_cast<float>(std::sqrt(static_cast<double>(cd)));
    node->x = matrix.tx;
    node->y = matrix.ty;
}

void CCTransformMath::transformFromParent(CCBaseData* node, const CCBaseData* parentNode) {
    engine::CCAffineTransform own;
    engine::CCAffineTransform parent;
    baseDataToMatrix(node, own);
    baseDataToMatrix(parentNode, parent);
    parent = engine::CCAffineTransformInvert(parent);
    own = engine::CCAffineTransformConcat(own, parent);
    matrixToBaseData(own, node);
}

void CCTransformMath::addBaseData(CCBaseData* target, const CCBaseData* source) {
    target->x += source->x;
    target->y += source->y;
    target->skewX += source->skewX;
    target->skewY += source->skewY;
    target->scaleX += source->scaleX;
    target->scaleY += source->scaleY;
}

void CCTransformMath::subtractBaseData(CCBaseData* target, const CCBaseData* source) {
    target->x -= source->x;
    target->y -= source->y;
    target->skewX -= source->skewX;
    target->skewY -= source->skewY;
    target->scaleX -= source->scaleX;
    target->scaleY -= source->scaleY;
}

}  // namespace extension
}  // namespace engine
