/*
 * Stores touch points unconverted and runs them through one shared converter on every read, so
 * installing another converter also changes what existing touches report.
 */
#include "engine/touch/CCTouch.h"

#include <utility>

namespace engine {

namespace {

ViewToGLConverter& converter() {
    // Built on first use, so other static initializers can already call it.
    static ViewToGLConverter instance;
    return instance;
}

}  // namespace

ViewToGLConverter setViewToGLConverter(ViewToGLConverter newConverter) {
    ViewToGLConverter previous = std::move(converter());
    converter() = std::move(newConverter);
    return previous;
}

CCPoint convertViewToGL(const CCPoint& point) {
    const ViewToGLConverter& convert = converter();
    return convert ? convert(point) : point;
}

void CCTouch::setTouchInfo(int id, float x, float y) {
    m_nId = id;
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

CCPoint CCTouch::getLocation() const {
    return convertViewToGL(m_point);
}

CCPoint CCTouch::getPreviousLocation() const {
    return convertViewToGL(m_prevPoint);
}

CCPoint CCTouch::getStartLocation() const {
    return convertViewToGL(m_startPoint);
}

// Converts both points before subtracting; with a converter giving 320 - y, moving from y 100 to
// 90 yields +10.
CCPoint CCTouch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

}  // namespace engine
