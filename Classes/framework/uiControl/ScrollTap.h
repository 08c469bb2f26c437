#pragma once
// The tap rule of the toolkit's lists: a press counts as a tap only when the list's content
// offset moved less than 10 points in both axes (differences truncated toward zero) since the
// touch began or the previous test.
#include "engine/math/CCGeometry.h"

namespace engine::extension {
class CCScrollView;
}

namespace toolkit {

// Reads the view's offset into `current`, moves `start` there, and answers whether the list
// was dragged.  False (nothing read) without a view.
bool scrollDragged(engine::extension::CCScrollView* view, engine::CCPoint& start, engine::CCPoint& current);
// The same for a view whose offset is `offset` now (the game's own paging view).
bool offsetDragged(const engine::CCPoint& offset, engine::CCPoint& start, engine::CCPoint& current);

// Logs "<kind> x=%f,y=%f" with the touch point, then "isInRect true" or "isInRect false".
void logInRect(const char* kind, const engine::CCPoint& point, bool inside);

}  // namespace toolkit
