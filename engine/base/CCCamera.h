#pragma once
// A node's look-at camera.  A node that has one applies it while drawing: the current
// model-view matrix is multiplied by the look-at matrix of eye, centre and up, rebuilt only
// after one of them changed.
#include "engine/base/CCObject.h"
#include "engine/math/kmMath.h"

namespace engine {

class CCCamera : public CCObject {
public:
    // Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0); identity matrix; not dirty.
    CCCamera();

    // Back to the constructor's eye, centre, up and identity matrix (not dirty).
    void restore();
    // Rebuilds the matrix when dirty, then multiplies the current GL matrix by it.
    void applyLookAt();

    void setDirty(bool dirty) { m_bDirty = dirty; }
    bool isDirty() const { return m_bDirty; }

    // Each setter marks the camera dirty.
    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;

    // The look-at matrix as last built.
    const kmMat4& getLookupMatrix() const { return m_lookupMatrix; }

    // The z of the default eye: the smallest step above the centre.
    static float getZEye();

private:
    float m_fEyeX, m_fEyeY, m_fEyeZ;
    float m_fCenterX, m_fCenterY, m_fCenterZ;
    float m_fUpX, m_fUpY, m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

}  // namespace engine
