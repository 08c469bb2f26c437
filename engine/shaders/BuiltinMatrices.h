#pragma once
// The matrices the built-in uniforms carry, read from the matrix stacks' tops (an emptied
// stack counts as the identity): CC_PMatrix, CC_MVMatrix and their product CC_MVPMatrix.
// One function, so a program's uniforms and the quad queue's CPU transform are the same
// float operations.
#include "engine/math/kmMath.h"

namespace engine {

struct BuiltinMatrices {
    kmMat4 projection;
    kmMat4 modelView;
    kmMat4 mvp;
};

BuiltinMatrices currentBuiltinMatrices();

}  // namespace engine
