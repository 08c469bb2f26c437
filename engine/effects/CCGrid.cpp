/*
 * Wraps a node's drawing so that it lands in a texture: beforeDraw sets a pixel-sized 2D
 * projection and starts the grabber, and afterDraw undoes both and calls blit. The texture and
 * grabber are replaced together by a successful initWithTexture, and without a grabber both
 * drawing calls do nothing.
 */
#include "engine/effects/CCGrid.h"

#include "engine/base/CCCamera.h"
#include "engine/base/CCNode.h"
#include "engine/effects/CCGrabber.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

CCGridBase::~CCGridBase() {
    if (m_pGrabber != nullptr) m_pGrabber->release();
    if (m_pTexture != nullptr) m_pTexture->release();
}

bool CCGridBase::initWithTexture(CCTexture2D* texture) {
    if (texture == nullptr) return false;
    // The new grabber is tried before any member changes, so a failed call leaves the previous
    // texture and grabber in use.
    CCGrabber* grabber = new CCGrabber();
    if (!grabber->grab(texture)) {
        grabber->release();
        return false;
    }
    // Retained before the old one is released, so passing the texture already held does not
    // destroy it.
    texture->retain();
    if (m_pTexture != nullptr) m_pTexture->release();
    m_pTexture = texture;
    if (m_pGrabber != nullptr) m_pGrabber->release();
    m_pGrabber = grabber;
    return true;
}

void CCGridBase::setActive(bool active) { m_bActive = active && m_pGrabber != nullptr; }

void CCGridBase::set2DProjection() {
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    gl::api().glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&ortho);
    // Leaves the modelview stack selected with an identity matrix, so the node's own transforms
    // start from window pixels.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    ccSetProjectionMatrixDirty();
}

void CCGridBase::beforeDraw() {
    if (m_pGrabber == nullptr) return;
    CCDirector* director = CCDirector::sharedDirector();
    // Remembered so that afterDraw can put the same projection back.
    m_directorProjection = director->getProjection();
    set2DProjection();
    m_pGrabber->beforeRender(m_pTexture);
}

void CCGridBase::afterDraw(CCNode* target) {
    if (m_pGrabber == nullptr) return;
    m_pGrabber->afterRender(m_pTexture);
    CCDirector::sharedDirector()->setProjection(m_directorProjection);
    if (target != nullptr && target->getCamera()->isDirty()) {
        const CCPoint offset = target->getAnchorPointInPoints();
        // Moves the origin to the anchor point and back, so the camera's view turns about the
        // anchor and not about the node's corner.
        kmGLTranslatef(offset.x, offset.y, 0);
        target->getCamera()->applyLookAt();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }
    ccGLBindTexture2D(m_pTexture != nullptr ? m_pTexture->getName() : 0);
    blit();
}

}  // namespace engine
