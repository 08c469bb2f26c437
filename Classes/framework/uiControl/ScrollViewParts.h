#pragma once
// The pieces the toolkit's two scroll views (the paging one and the adventure strip) share:
// the view rectangle on the screen, the container's offset range, the distance of two touches
// in the container's space, and the scissor around the view while it draws.
#include "engine/base/CCNode.h"
#include "engine/platform/ScissorClip.h"
#include "engine/touch/CCTouch.h"

namespace scrollparts {

// The view's rectangle in world space: its position converted by its parent, with the view size.
engine::CCRect screenRect(engine::CCNode* view, const engine::CCSize& viewSize);
// Whether the point lies in the rectangle, edges included.
bool inside(const engine::CCRect& rect, const engine::CCPoint& point);
// (view width - content width x scale x, view height - content height x scale y).
engine::CCPoint minOffset(engine::CCNode* container, const engine::CCSize& viewSize);
// The distance between two touches in the container's space.
float touchDistance(engine::CCNode* container, engine::CCTouch* a, engine::CCTouch* b);
// The clip of the view's rectangle scaled by the view's own scale, cut to an enclosing clip,
// and its end.  Nothing without a GL view.
void beginScissor(engine::ScissorClip& clip, engine::CCNode* view, const engine::CCSize& viewSize);
void endScissor(engine::ScissorClip& clip);
// One step of the glide after a release: the container moves by the distance, the distance
// shrinks by the factor, and the answer says whether the glide ends (both parts of the
// distance at most the stop, or the container at or past the range).  The caller then sets its
// offset to the container's new position and, when it ends, stops and relocates.
bool glideStep(engine::CCNode* container, engine::CCPoint& distance, float factor, float stop,
               const engine::CCPoint& min, const engine::CCPoint& max);

}  // namespace scrollparts
