#pragma once
// The touch handling that the scrolling containers share: their own press, move and release,
// and the phases of a descendant's touch that they take over (interceptTouchEvent).  Points
// are world points (touch locations).
#include "engine/math/CCGeometry.h"

namespace engine {
namespace ui {

class Widget;

class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;
    virtual void handlePressLogic(const CCPoint& touchPoint) = 0;
    virtual void handleMoveLogic(const CCPoint& touchPoint) = 0;
    virtual void handleReleaseLogic(const CCPoint& touchPoint) = 0;
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) = 0;
};

}  // namespace ui
}  // namespace engine
