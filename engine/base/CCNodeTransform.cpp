// Node transforms: the node-to-parent transform built from position, anchor, scale,
// rotation and skew, its cached inverse, the world transforms and the conversions.
#include <cmath>

#include "engine/base/CCCamera.h"
#include "engine/base/CCNode.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/Angles.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/touch/CCTouch.h"

namespace engine {

// Turns a node's position, anchor, scale, rotation and skew into one affine transform and builds
// the world conversions and the GL matrix on it. The transform and its inverse are cached under
// separate dirty flags, so code that changes an input must raise both. World transforms are not
// cached: each call concatenates the parents' transforms up to the root, and the world-to-node
// direction inverts that product. The camera and vertex z affect only the GL path, not the point
// conversions.
CCAffineTransform CCNode::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_sTransform;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    // Adding the anchor here offsets its later subtraction: at scale 1 without rotation the node's
    // origin lands on the position. At scale 2 with anchor x 240 and position 0, x becomes 240 -
    // 480 = -240, so the node still scales about its anchor.
    if (m_bIgnoreAnchorPointForPosition) {
        x += ax;
        y += ay;
    }

    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        const float rx = m_fRotationX * kDegreesToRadians;
        const float ry = m_fRotationY * kDegreesToRadians;
        cx = cosf(rx);
        sx = sinf(-rx);
        cy = cosf(ry);
        sy = sinf(-ry);
    }

    const bool needsSkew = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const bool hasAnchor = !m_obAnchorPointInPoints.equals(CCPoint(0.0f, 0.0f));

    // Without skew the anchor offset goes straight into the translation.
    if (!needsSkew && hasAnchor) {
        // Subtracts the rotated and scaled anchor so that the anchor point lands on the position.
        // With anchor (50, 20), scale 2, no rotation and position (100, 100), the translation is
        // (0, 60), and (50, 20) maps to (100, 100).
        x += sx * ay * m_fScaleY - cy * ax * m_fScaleX;
        y += -sy * ax * m_fScaleX - cx * ay * m_fScaleY;
    }

    m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    if (needsSkew) {
        const CCAffineTransform skew = CCAffineTransformMake(1.0f, tanf(m_fSkewY * kDegreesToRadians),
                                                             tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        // Skew acts on a point before scale and rotation. The anchor shift below acts before the
        // skew, which is why it could not be put into x and y earlier.
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (hasAnchor) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ax, -ay);
    }

    // The additional transform is folded in once, at the first recomputation after it was set.
    if (m_bAdditionalTransformDirty) {
        m_sTransform = CCAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }
    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    // Parents are appended on the right, so a point passes through the nearest transform first and
    // the root's last.
    for (CCNode* p = m_pParent; p != nullptr; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

void CCNode::setAdditionalTransform(const CCAffineTransform& additionalTransform) {
    m_sAdditionalTransform = additionalTransform;
    m_bTransformDirty = true;
    m_bInverseDirty = true;
    m_bAdditionalTransformDirty = true;
}

void CCNode::transform() {
    kmMat4 matrix;
    affineToGLMatrix(nodeToParentTransform(), matrix.mat);
    // Must follow the affine conversion, which fills the matrix; element 14 is the z translation
    // in column-major order.
    matrix.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&matrix);

    if (m_pCamera != nullptr && !(m_pGrid != nullptr && m_pGrid->isActive())) {
        const float ax = m_obAnchorPointInPoints.x;
        const float ay = m_obAnchorPointInPoints.y;
        const bool translate = ax != 0.0f || ay != 0.0f;
        // Moves the origin to the anchor and back, so the camera's view turns about the anchor.
        if (translate) kmGLTranslatef(ax, ay, 0.0f);
        m_pCamera->applyLookAt();
        if (translate) kmGLTranslatef(-ax, -ay, 0.0f);
    }
}

void CCNode::transformAncestors() {
    if (m_pParent != nullptr) {
        // Recursion reaches the root first, so matrices multiply from the outermost inwards. This
        // node's own transform is not applied.
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) { return convertToNodeSpaceAR(touch->getLocation()); }

}  // namespace engine
