#pragma once
// The engine's small matrix and vector library: column-major 4x4 float matrices (elements
// 12, 13, 14 hold the translation) and 3- and 4-component vectors.  Every function takes
// its output first and returns it; a null return means the input was singular or
// degenerate, and the output was left as it was.

namespace engine {

typedef float kmScalar;

// Degrees to radians, with the engine's historical constant.
inline constexpr kmScalar kmPIOver180 = 0.017453f;
constexpr kmScalar kmDegreesToRadians(kmScalar degrees) {
    return degrees * kmPIOver180;
}

struct kmVec3 {
    kmScalar x, y, z;
};

struct kmVec4 {
    kmScalar x, y, z, w;
};

struct kmMat4 {
    kmScalar mat[16];
};

kmVec3* kmVec3Fill(kmVec3* pOut, kmScalar x, kmScalar y, kmScalar z);
// No copy when pOut and pIn are the same vector.
kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn);
kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
kmScalar kmVec3Length(const kmVec3* pIn);
// Multiplies by 1 / length; a zero vector gives non-finite members.
kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn);
// (x, y, z, 1) times the matrix, then x, y, z divided by the resulting w.
kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);

kmVec4* kmVec4Fill(kmVec4* pOut, kmScalar x, kmScalar y, kmScalar z, kmScalar w);
// The column vector pV transformed by pM; pOut may be pV.
kmVec4* kmVec4MultiplyMat4(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM);

kmMat4* kmMat4Identity(kmMat4* pOut);
// Stops the program with "You have tried to self-assign!!" when pOut is pIn.
kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn);
// pM1 x pM2; pOut may be either operand.
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
// Gauss-Jordan elimination with full pivoting; null (pOut unchanged) when singular.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
kmMat4* kmMat4Translation(kmMat4* pOut, kmScalar x, kmScalar y, kmScalar z);
// fovY in degrees.  Null (pOut unchanged) when zFar equals zNear, the angle's sine is 0 or
// the aspect is 0.  Element 15 is 0.
kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, kmScalar fovY, kmScalar aspect,
                                    kmScalar zNear, kmScalar zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, kmScalar left, kmScalar right,
                                     kmScalar bottom, kmScalar top, kmScalar nearVal,
                                     kmScalar farVal);
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp);

}  // namespace engine
