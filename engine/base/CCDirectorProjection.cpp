// The director's GL side: the view, the GL defaults, the projections, view-to-GL conversion
// and the statistics display.
#include <cmath>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GL.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {

void CCDirector::setOpenGLView(CCEGLViewProtocol* openGLView) {
    if (m_pobOpenGLView == openGLView) return;
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    delete m_pobOpenGLView;
    m_pobOpenGLView = openGLView;
    m_obWinSizeInPoints = openGLView != nullptr ? openGLView->getDesignResolutionSize() : CCSizeZero;
    createStatsLabel();
    if (openGLView != nullptr) {
        setGLDefaultValues();
        openGLView->setTouchDelegate(m_pTouchDispatcher);
        if (m_pTouchDispatcher != nullptr) m_pTouchDispatcher->setDispatchEvents(true);
    }
}

void CCDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    gl::api().glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setAlphaBlending(bool on) {
    if (on) {
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void CCDirector::setDepthTest(bool on) {
    const gl::Api& gl = gl::api();
    if (on) {
        gl.glClearDepthf(1.0f);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(GL_LEQUAL);
    } else {
        gl.glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setViewport() {
    if (m_pobOpenGLView != nullptr) {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    }
}

float CCDirector::getZEye() const {
    return m_obWinSizeInPoints.height / 1.1566f;
}

void CCDirector::setProjection(ccDirectorProjection projection) {
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    switch (projection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 ortho;
            kmMat4Identity(&ortho);
            kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&ortho);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            const float zeye = getZEye();
            // Degenerate sizes leave the builders' output alone: start from identity.
            kmMat4 perspective;
            kmMat4 lookAt;
            kmMat4Identity(&perspective);
            kmMat4Identity(&lookAt);
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            kmGLMultMatrix(&perspective);

            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye;
            kmVec3 center;
            kmVec3 up;
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4LookAt(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        case kCCDirectorProjectionCustom:
            if (m_pProjectionDelegate != nullptr) m_pProjectionDelegate->updateProjection();
            break;
        default:
            break;
    }
    m_eProjection = projection;
}

CCPoint CCDirector::convertToGL(const CCPoint& point) {
    CC_REFUSE_IF_RET(m_pobOpenGLView == nullptr, "convertToGL needs a GL view", point);
    kmMat4 projection;
    kmMat4 modelview;
    kmMat4 transform;
    kmMat4 inverse;
    kmMat4Identity(&projection);
    kmMat4Identity(&modelview);
    kmMat4Identity(&transform);
    kmMat4Identity(&inverse);
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    if (kmMat4Inverse(&inverse, &transform) == nullptr) return point;

    const float zClip = transform.mat[14] / transform.mat[15];
    if (!std::isfinite(zClip)) return point;
    const CCSize glSize = m_pobOpenGLView->getDesignResolutionSize();
    kmVec3 clipCoord;
    kmVec3Fill(&clipCoord, 2.0f * point.x / glSize.width - 1.0f, 1.0f - 2.0f * point.y / glSize.height, zClip);
    kmVec3 glCoord;
    kmVec3Fill(&glCoord, 0.0f, 0.0f, 0.0f);
    kmVec3TransformCoord(&glCoord, &clipCoord, &inverse);
    return CCPoint(glCoord.x, glCoord.y);
}

void CCDirector::createStatsLabel() {
    if (m_pFPSLabel != nullptr && m_pSPFLabel != nullptr) {
        m_pFPSLabel->release();
        m_pSPFLabel->release();
        if (m_pDrawsLabel != nullptr) m_pDrawsLabel->release();
        m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // The labels need the built-in digit image and the character-map label; until the
    // texture side exists the decode step has nothing to decode, which is the "no labels"
    // path: the statistics only count.
}

void CCDirector::showStats() {
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;
    if (m_bDisplayStats && m_pFPSLabel != nullptr && m_pSPFLabel != nullptr && m_pDrawsLabel != nullptr) {
        if (m_fAccumDt > 0.5f) {
            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    drawCallCount() = 0;
}

}  // namespace engine
