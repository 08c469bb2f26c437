/*
 * Tells a drag from a tap by comparing a list's content offset with the one recorded earlier.
 */
#include "Classes/framework/uiControl/ScrollTap.h"

#include <cmath>

#include "engine/support/CCLog.h"
#include "extensions/scrollview/CCScrollView.h"

namespace toolkit {
namespace {

// The list counts as dragged from this many points of movement on.
constexpr double kDragPoints = 10;

}  // namespace

bool scrollDragged(engine::extension::CCScrollView* view, engine::CCPoint& start, engine::CCPoint& current) {
    // Without a view, both points keep their values.
    if (view == nullptr) return false;
    return offsetDragged(view->getContentOffset(), start, current);
}

bool offsetDragged(const engine::CCPoint& offset, engine::CCPoint& start, engine::CCPoint& current) {
    current = offset;
    // Truncation drops the fraction before the comparison: a move of 9.9 counts as 9, no drag,
    // while 10 on either axis is one.
    const double dx = std::trunc(static_cast<double>(current.x) - start.x);
    const double dy = std::trunc(static_cast<double>(current.y) - start.y);
    // The next call measures from this offset, not from the original start.
    start = current;
    return !(std::fabs(dx) < kDragPoints && std::fabs(dy) < kDragPoints);
}

void logInRect(const char* kind, const engine::CCPoint& point, bool inside) {
    CCLog("point %s x=%f,y=%f", kind, point.x, point.y);
    CCLog("%s", inside ? "isInRect true" : "isInRect false");
}

}  // namespace toolkit
