#include "extensions/studio/Armature/utils/CCTransformMath.h"

#include <cmath>

#include "engine/math/Angles.h"

namespace engine {
namespace extension {

namespace {
float product(float scale, double trig) { return static_cast<float>(scale * trig); }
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
    // The images of the unit axes under the engine's point application (a x + c y + tx and
    // b x + d y + ty in double precision, rounded to float), less the translation.
    const double tx = matrix.tx;
    const double ty = matrix.ty;
    float xAxisX;
    float xAxisY;
    float yAxisX;
    float yAxisY;
    if (std::isfinite(matrix.a) && std::isfinite(matrix.b) && std::isfinite(matrix.c) && std::isfinite(matrix.d)) {
        // A finite entry times 0 is a zero.  Leaving it out of the sum can change only the
        // sign of a zero sum, which needs tx (ty) to be a zero too, and subtracting that
        // zero gives +0 either way.  So the zero products drop out, and the chain before
        // each atan2f is one add instead of a multiply and two adds.
        xAxisX = static_cast<float>(static_cast<double>(matrix.a) + tx) - matrix.tx;
        xAxisY = static_cast<float>(static_cast<double>(matrix.b) + ty) - matrix.ty;
        yAxisX = static_cast<float>(static_cast<double>(matrix.c) + tx) - matrix.tx;
        yAxisY = static_cast<float>(static_cast<double>(matrix.d) + ty) - matrix.ty;
    } else {
        // An infinite or NaN entry times 0 is NaN: keep the products.
        const double a = matrix.a;
        const double b = matrix.b;
        const double c = matrix.c;
        const double d = matrix.d;
        xAxisX = static_cast<float>(a * 1.0 + c * 0.0 + tx) - matrix.tx;
        xAxisY = static_cast<float>(b * 1.0 + d * 0.0 + ty) - matrix.ty;
        yAxisX = static_cast<float>(a * 0.0 + c * 1.0 + tx) - matrix.tx;
        yAxisY = static_cast<float>(b * 0.0 + d * 1.0 + ty) - matrix.ty;
    }
    const float ab = matrix.a * matrix.a + matrix.b * matrix.b;
    const float cd = matrix.c * matrix.c + matrix.d * matrix.d;
    const float scaleX = static_cast<float>(std::sqrt(static_cast<double>(ab)));
    const float scaleY = static_cast<float>(std::sqrt(static_cast<double>(cd)));
    const float x = matrix.tx;
    const float y = matrix.ty;

    node->skewX = -(atan2f(yAxisY, yAxisX) - kHalfPi);
    node->skewY = atan2f(xAxisY, xAxisX);
    node->scaleX = scaleX;
    node->scaleY = scaleY;
    node->x = x;
    node->y = y;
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
