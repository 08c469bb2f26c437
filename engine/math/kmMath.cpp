/*
 * Computes vector and 4x4 matrix results into storage the caller supplies, with no state kept
 * between calls. Functions that combine vectors or matrices build the result in a local and store
 * it last, so an output may double as an input. Matrices are indexed row + 4 * column and vectors
 * are columns, so in a product the right-hand matrix acts first. The inverse is worked out by
 * file-local elimination helpers, while the look-at matrix is composed from the vector functions,
 * a translation and a product.
 */
#include "engine/math/kmMath.h"

#include <cmath>
#include <cstring>

#include "engine/support/CCAssert.h"

namespace engine {

kmVec3* kmVec3Fill(kmVec3* pOut, kmScalar x, kmScalar y, kmScalar z) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn) {
    if (pOut == pIn) return pOut;
    *pOut = *pIn;
    return pOut;
}

kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    const kmVec3 v = {pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z};
    *pOut = v;
    return pOut;
}

kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    // Right-handed: x (1,0,0) cross y (0,1,0) gives z (0,0,1).
    const kmVec3 v = {pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x};
    *pOut = v;
    return pOut;
}

kmScalar kmVec3Length(const kmVec3* pIn) {
    return std::sqrt(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z);
}

kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn) {
    const kmScalar l = 1.0f / kmVec3Length(pIn);
    const kmVec3 v = {pIn->x * l, pIn->y * l, pIn->z * l};
    *pOut = v;
    return pOut;
}

kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM) {
    kmVec4 in;
    // A w of 1 makes the matrix's translation column count in full.
    kmVec4Fill(&in, pV->x, pV->y, pV->z, 1.0f);
    kmVec4 out;
    kmVec4MultiplyMat4(&out, &in, pM);
    // For an affine matrix out.w is 1 and the division changes nothing; a perspective matrix puts
    // the depth there.
    pOut->x = out.x / out.w;
    pOut->y = out.y / out.w;
    pOut->z = out.z / out.w;
    return pOut;
}

kmVec4* kmVec4Fill(kmVec4* pOut, kmScalar x, kmScalar y, kmScalar z, kmScalar w) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    pOut->w = w;
    return pOut;
}

kmVec4* kmVec4MultiplyMat4(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM) {
    const kmScalar* m = pM->mat;
    const kmVec4 v = {
        pV->x * m[0] + pV->y * m[4] + pV->z * m[8] + pV->w * m[12],
        pV->x * m[1] + pV->y * m[5] + pV->z * m[9] + pV->w * m[13],
        pV->x * m[2] + pV->y * m[6] + pV->z * m[10] + pV->w * m[14],
        pV->x * m[3] + pV->y * m[7] + pV->z * m[11] + pV->w * m[15],
    };
    *pOut = v;
    return pOut;
}

kmMat4* kmMat4Identity(kmMat4* pOut) {
    memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn) {
    CC_ASSERT(pOut != pIn, "You have tried to self-assign!!");
    memcpy(pOut->mat, pIn->mat, sizeof(pOut->mat));
    return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2) {
    // Drawing multiplies once per node and once per sprite.  Whole copies of both operands
    // (pOut may be either) are checked once each in the instrumented builds, where element by
    // element reads through the pointers cost a check apiece; the sums are the same, in the
    // same order.
    const kmMat4 a = *pM1;
    const kmMat4 b = *pM2;
    kmMat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Each result column is a applied to the matching column of b. Translations of 2 and 3
            // along x meet in element 12 as 1*3 + 2*1 = 5.
            r.mat[col * 4 + row] = a.mat[row] * b.mat[col * 4] + a.mat[4 + row] * b.mat[col * 4 + 1] +
                                   a.mat[8 + row] * b.mat[col * 4 + 2] + a.mat[12 + row] * b.mat[col * 4 + 3];
        }
    }
    *pOut = r;
    return pOut;
}

namespace {

// Element (row, col) of a column-major matrix.
kmScalar& at(kmMat4& m, int row, int col) {
    return m.mat[row + 4 * col];
}

// In-place Gauss-Jordan inversion with full pivoting.  False when singular.
bool invertInPlace(kmMat4& a) {
    // indexRow and indexColumn record each step's row swap for the undo at the end; pivotUsed
    // marks the rows and columns already reduced.
    int indexColumn[4] = {0, 0, 0, 0};
    int indexRow[4] = {0, 0, 0, 0};
    int pivotUsed[4] = {0, 0, 0, 0};

    for (int i = 0; i < 4; ++i) {
        int pivotRow = -1;
        int pivotCol = -1;
        kmScalar biggest = 0.0f;
        // The largest remaining element; on ties the later one in scan order wins.
        for (int j = 0; j < 4; ++j) {
            if (pivotUsed[j] != 0) continue;
            for (int k = 0; k < 4; ++k) {
                if (pivotUsed[k] != 0) continue;
                const kmScalar magnitude = std::fabs(at(a, j, k));
                // Starting from 0 with >= lets an all-zero remainder still pick a pivot, which the
                // zero test below then rejects. A NaN fails the comparison and is passed over.
                if (magnitude >= biggest) {
                    biggest = magnitude;
                    pivotRow = j;
                    pivotCol = k;
                }
            }
        }
        // Only non-numbers leave no candidate; treat them as singular.
        if (pivotCol < 0) return false;
        pivotUsed[pivotCol] = 1;

        // Swapping rows brings the pivot onto the diagonal, at (pivotCol, pivotCol).
        if (pivotRow != pivotCol) {
            for (int l = 0; l < 4; ++l) {
                const kmScalar swap = at(a, pivotRow, l);
                at(a, pivotRow, l) = at(a, pivotCol, l);
                at(a, pivotCol, l) = swap;
            }
        }
        indexRow[i] = pivotRow;
        indexColumn[i] = pivotCol;
        // Tests for exactly zero, so a nearly singular matrix is still inverted, with large
        // elements.
        if (at(a, pivotCol, pivotCol) == 0.0f) return false;

        const kmScalar pivotInverse = 1.0f / at(a, pivotCol, pivotCol);
        // The inverse is built in the same storage: the pivot's slot takes the identity's 1 before
        // the row is scaled, so a pivot of 4 leaves 0.25 there.
        at(a, pivotCol, pivotCol) = 1.0f;
        for (int l = 0; l < 4; ++l) at(a, pivotCol, l) *= pivotInverse;

        for (int ll = 0; ll < 4; ++ll) {
            if (ll == pivotCol) continue;
            // Saved before its slot is cleared, since the subtraction below needs it and writes
            // the inverse's element into that slot.
            const kmScalar factor = at(a, ll, pivotCol);
            at(a, ll, pivotCol) = 0.0f;
            for (int l = 0; l < 4; ++l) at(a, ll, l) -= at(a, pivotCol, l) * factor;
        }
    }
    // Undo the column interchanges in reverse order.
    for (int l = 3; l >= 0; --l) {
        // A row swap made on the input corresponds to a column swap in its inverse, hence columns
        // are exchanged here.
        if (indexRow[l] == indexColumn[l]) continue;
        for (int k = 0; k < 4; ++k) {
            const kmScalar swap = at(a, k, indexRow[l]);
            at(a, k, indexRow[l]) = at(a, k, indexColumn[l]);
            at(a, k, indexColumn[l]) = swap;
        }
    }
    return true;
}

}  // namespace

kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM) {
    // Working on a copy leaves pOut untouched on failure and lets it be pM.
    kmMat4 inverse = *pM;
    if (!invertInPlace(inverse)) return nullptr;
    *pOut = inverse;
    return pOut;
}

kmMat4* kmMat4Translation(kmMat4* pOut, kmScalar x, kmScalar y, kmScalar z) {
    kmMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, kmScalar fovY, kmScalar aspect,
                                    kmScalar zNear, kmScalar zFar) {
    const kmScalar r = kmDegreesToRadians(fovY / 2.0f);
    const kmScalar deltaZ = zFar - zNear;
    const kmScalar s = std::sin(r);
    // Checked before anything is written, so a null return leaves pOut as it was.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) return nullptr;

    // The cotangent of half the field of view scales y: 90 degrees with an aspect of 2 gives about
    // 1 for y and 0.5 for x.
    const kmScalar cotangent = std::cos(r) / s;
    memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = cotangent / aspect;
    pOut->mat[5] = cotangent;
    // With element 14 this maps depth to -1..1 after the division by w. For zNear 1 and zFar 3 the
    // elements are -2 and -3: z = -1 gives -1/1 and z = -3 gives 3/3.
    pOut->mat[10] = -(zFar + zNear) / deltaZ;
    // Makes the resulting w equal to -z, the distance in front of the eye.
    pOut->mat[11] = -1.0f;
    pOut->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, kmScalar left, kmScalar right,
                                     kmScalar bottom, kmScalar top, kmScalar nearVal,
                                     kmScalar farVal) {
    memset(pOut->mat, 0, sizeof(pOut->mat));
    // Scale and offset together map each range to -1..1. With left 0 and right 480 the scale is
    // 2/480 and element 12 is -1, so x = 0 lands on -1 and x = 480 on 1.
    pOut->mat[0] = 2.0f / (right - left);
    pOut->mat[5] = 2.0f / (top - bottom);
    pOut->mat[10] = -2.0f / (farVal - nearVal);
    pOut->mat[12] = -((right + left) / (right - left));
    pOut->mat[13] = -((top + bottom) / (top - bottom));
    pOut->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp) {
    kmVec3 f;
    kmVec3Subtract(&f, pCenter, pEye);
    kmVec3Normalize(&f, &f);

    kmVec3 up;
    kmVec3Normalize(&up, pUp);

    kmVec3 s;
    // pUp must not be parallel to the viewing direction: the cross product would be zero and
    // normalising it gives non-finite members.
    kmVec3Cross(&s, &f, &up);
    kmVec3Normalize(&s, &s);

    kmVec3 u;
    // Recomputed from s and f, so the three axes are perpendicular even when pUp is tilted; it is
    // already of unit length.
    kmVec3Cross(&u, &s, &f);

    kmMat4 view;
    kmMat4Identity(&view);
    // The axes go in as rows, which turns world directions into eye directions. f is negated
    // because the eye looks down its negative z axis.
    view.mat[0] = s.x;
    view.mat[4] = s.y;
    view.mat[8] = s.z;
    view.mat[1] = u.x;
    view.mat[5] = u.y;
    view.mat[9] = u.z;
    view.mat[2] = -f.x;
    view.mat[6] = -f.y;
    view.mat[10] = -f.z;

    kmMat4 translate;
    kmMat4Translation(&translate, -pEye->x, -pEye->y, -pEye->z);
    // The translation is on the right and so acts first, moving the eye to the origin before the
    // rotation.
    kmMat4Multiply(pOut, &view, &translate);
    return pOut;
}

}  // namespace engine
