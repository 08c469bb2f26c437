#pragma once
// Conversions between placements (position, two skews in radians, two scales) and affine
// matrices, and the component-wise sum and difference of two placements.  Only the six
// placement fields take part.  Reentrant: every intermediate is local.
#include "engine/math/CCAffineTransform.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCTransformMath {
public:
    CCTransformMath() = delete;

    // The matrix of a placement.
    static void baseDataToMatrix(const CCBaseData* node, engine::CCAffineTransform& matrix);
    // x, y, the skews and the scales of `node` from the matrix; other fields untouched.
    // Skews come back as skewY in [-pi, pi], skewX in [-pi/2, 3pi/2]; scales non-negative.
    static void matrixToBaseData(const engine::CCAffineTransform& matrix, CCBaseData* node);
    // Re-expresses `node` in the frame of `parentNode`.
    static void transformFromParent(CCBaseData* node, const CCBaseData* parentNode);
    // target += source, and target -= source, on the six placement fields.
    // Inline: every bone of a newer export adds its setup pose in every frame.
    static void addBaseData(CCBaseData* target, const CCBaseData* source) {
        target->x += source->x;
        target->y += source->y;
        target->skewX += source->skewX;
        target->skewY += source->skewY;
        target->scaleX += source->scaleX;
        target->scaleY += source->scaleY;
    }
    static void subtractBaseData(CCBaseData* target, const CCBaseData* source);
};

}  // namespace extension
}  // namespace engine
