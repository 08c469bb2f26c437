/*
 * Converts between design points and frame pixels. setDesignResolutionSize derives two scales and
 * a centred viewport from the frame size, and the rest reads them: viewport and scissor boxes
 * multiply by the scales and add the viewport origin, getScissorRect reverses that, and touch
 * batches carry the same origin and scales to TouchSlots. The frame size has to be set before the
 * design resolution, because setFrameSize recomputes neither the scales nor the viewport.
 */
#include "engine/platform/CCEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/CCDirector.h"
#include "engine/platform/GL.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/TouchSlots.h"

namespace engine {

bool CCEGLViewProtocol::setContentScaleFactor(float contentScaleFactor) {
    CC_ASSERT(m_eResolutionPolicy == kResolutionUnKnown, "m_eResolutionPolicy == kResolutionUnKnown");
    m_fScaleX = contentScaleFactor;
    m_fScaleY = contentScaleFactor;
    return true;
}

const CCSize& CCEGLViewProtocol::getFrameSize() const {
    return m_obScreenSize;
}

void CCEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = CCSize(width, height);
    m_obDesignResolutionSize = CCSize(width, height);
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // A 960 × 640 frame with a 480 × 360 design has axis scales 2 and about 1.78; no border
        // uses 2 for both, so 480 × 320 points are visible.
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // Half of what is cut off on each axis: in the 480 × 360 example, x is 0 and y is (360 -
        // 320) / 2 = 20.
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0, 0);
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    // Guards the divisions below; the previous size, scales and policy stay in force.
    if (width == 0.0f || height == 0.0f) return;
    m_obDesignResolutionSize = CCSize(width, height);
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    if (resolutionPolicy == kResolutionNoBorder) {
        // The larger scale covers the whole frame, so the design area may overflow it on one axis.
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
    } else if (resolutionPolicy == kResolutionShowAll) {
        // The smaller scale keeps the whole design area inside the frame and may leave bars on one
        // axis.
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
    } else if (resolutionPolicy == kResolutionFixedHeight) {
        m_fScaleX = m_fScaleY;
        // The requested width is replaced by one that fills the frame. A 1001-pixel frame at scale
        // 2 needs 500.5 points; rounding up to 501 gives a viewport of 1002 pixels, so no strip
        // stays uncovered.
        m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
    } else if (resolutionPolicy == kResolutionFixedWidth) {
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
    }

    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    // The origin is negative where the viewport overflows: 360 points at scale 2 are 720 pixels,
    // so a 640-pixel frame gives y = -40.
    m_obViewPortRect = CCRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                              viewPortW, viewPortH);
    // Storing any policy but kResolutionUnKnown makes the assertion in setContentScaleFactor fail
    // from here on.
    m_eResolutionPolicy = resolutionPolicy;

    CCDirector* director = CCDirector::sharedDirector();
    // Read back from the member, since the fixed-height and fixed-width policies may have changed
    // the requested size.
    director->setWinSizeInPoints(getDesignResolutionSize());
    director->createStatsLabel();
    director->setGLDefaultValues();
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const {
    return m_obDesignResolutionSize;
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) {
    m_pDelegate = delegate;
}

std::array<int, 4> CCEGLViewProtocol::pixelBoxInPoints(float x, float y, float w, float h) const {
    // The viewport origin shifts the position but not the size, and fractions are dropped from
    // each value separately: at scale 1.5 with origin 0, x = 3 gives 4 and w = 5 gives 7.
    return {static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
            static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
            static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY)};
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    const std::array<int, 4> box = pixelBoxInPoints(x, y, w, h);
    gl::api().glViewport(box[0], box[1], box[2], box[3]);
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    const std::array<int, 4> box = pixelBoxInPoints(x, y, w, h);
    gl::api().glScissor(box[0], box[1], box[2], box[3]);
}

bool CCEGLViewProtocol::isScissorEnabled() {
    return gl::api().glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

CCRect CCEGLViewProtocol::getScissorRect() {
    GLint box[4] = {0, 0, 0, 0};
    gl::api().glGetIntegerv(GL_SCISSOR_BOX, box);
    // Undoes pixelBoxInPoints except for the dropped fractions: pixel 4 at scale 1.5 and origin 0
    // comes back as about 2.67, not 3.
    const float x = (static_cast<float>(box[0]) - m_obViewPortRect.origin.x) / m_fScaleX;
    const float y = (static_cast<float>(box[1]) - m_obViewPortRect.origin.y) / m_fScaleY;
    const float w = static_cast<float>(box[2]) / m_fScaleX;
    const float h = static_cast<float>(box[3]) / m_fScaleY;
    return CCRect(x, y, w, h);
}

void CCEGLViewProtocol::setViewName(const char* viewname) {
    if (viewname == nullptr || *viewname == '\0') return;
    m_szViewName.assign(viewname, strnlen(viewname, kMaxViewNameBytes));
}

namespace {

TouchMapping mappingOf(const CCEGLViewProtocol& view) {
    // Built anew for each batch, so touches follow the viewport and scales in force when they
    // arrive.
    TouchMapping mapping;
    mapping.origin = view.getViewPortRect().origin;
    mapping.scaleX = view.getScaleX();
    mapping.scaleY = view.getScaleY();
    return mapping;
}

}  // namespace

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    TouchSlots::begin(num, ids, xs, ys, mappingOf(*this), m_pDelegate);
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    TouchSlots::move(num, ids, xs, ys, mappingOf(*this), m_pDelegate);
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    TouchSlots::end(num, ids, xs, ys, mappingOf(*this), m_pDelegate);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    TouchSlots::cancel(num, ids, xs, ys, mappingOf(*this), m_pDelegate);
}

}  // namespace engine
