#pragma once
// One finger on the screen, as the touch slots track it.  Points are stored in design
// coordinates with the origin at the top left (the view's orientation); getLocation and
// getPreviousLocation answer in GL coordinates (origin at the bottom left) through the
// view-to-GL converter.
#include <functional>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {

using ViewToGLConverter = std::function<CCPoint(const CCPoint&)>;

// Installs the converter that getLocation uses (the director installs its view's
// convertToGL) and returns the previous one.  An empty function means no conversion.
ViewToGLConverter setViewToGLConverter(ViewToGLConverter converter);
// A point in view coordinates converted to GL coordinates; unchanged while no converter is
// installed.
CCPoint convertViewToGL(const CCPoint& point);

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    // id := id, prevPoint := point, point := (x, y); the first call also captures the start
    // point (so the first previous point is the zero point).
    void setTouchInfo(int id, float x, float y);

    // The slot index 0 to 4.
    int getID() const { return m_nId; }

    // In view coordinates.
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // In GL coordinates.
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // getLocation() - getPreviousLocation().
    CCPoint getDelta() const;

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

}  // namespace engine
