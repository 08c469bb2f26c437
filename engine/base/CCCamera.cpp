/*
 * Setters only store coordinates and raise the dirty flag; applyLookAt turns them into a matrix
 * when next called. Several changes between two applies therefore cost one rebuild, and
 * getLookupMatrix returns the old matrix until then.
 */
#include "engine/base/CCCamera.h"

#include <cfloat>

#include "engine/math/kmGLMatrix.h"

namespace engine {

CCCamera::CCCamera() {
    restore();
}

float CCCamera::getZEye() {
    // Eye and centre must not coincide, or the view direction has zero length; this tiny z keeps
    // the defaults apart.
    return FLT_EPSILON;
}

void CCCamera::restore() {
    m_fEyeX = m_fEyeY = 0.0f;
    m_fEyeZ = getZEye();
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    kmMat4Identity(&m_lookupMatrix);
    // Identity already stands for the default pose, looking down -z with y up, bar the FLT_EPSILON
    // offset, so no rebuild is due.
    m_bDirty = false;
}

void CCCamera::applyLookAt() {
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

void CCCamera::setEyeXYZ(float x, float y, float z) {
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
}

void CCCamera::setCenterXYZ(float x, float y, float z) {
    m_fCenterX = x;
    m_fCenterY = y;
    m_fCenterZ = z;
    m_bDirty = true;
}

void CCCamera::setUpXYZ(float x, float y, float z) {
    m_fUpX = x;
    m_fUpY = y;
    m_fUpZ = z;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* x, float* y, float* z) const {
    // A null pointer skips that coordinate.
    if (x) *x = m_fEyeX;
    if (y) *y = m_fEyeY;
    if (z) *z = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* x, float* y, float* z) const {
    if (x) *x = m_fCenterX;
    if (y) *y = m_fCenterY;
    if (z) *z = m_fCenterZ;
}

void CCCamera::getUpXYZ(float* x, float* y, float* z) const {
    if (x) *x = m_fUpX;
    if (y) *y = m_fUpY;
    if (z) *z = m_fUpZ;
}

}  // namespace engine
