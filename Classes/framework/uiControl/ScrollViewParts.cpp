/*
 * Supplies the stateless geometry, clipping and glide arithmetic of a scroll view, working on the
 * nodes passed in. The offset range from minOffset and the rectangle from screenRect are plain
 * values, while glideStep changes both the container's position and the caller's distance. A
 * beginScissor must be followed by endScissor on the same clip once the children are drawn.
 */
#include "Classes/framework/uiControl/ScrollViewParts.h"

#include <cmath>

#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLViewProtocol.h"

namespace scrollparts {

engine::CCRect screenRect(engine::CCNode* view, const engine::CCSize& viewSize) {
    const engine::CCPoint origin =
        view->getParent() != nullptr ? view->getParent()->convertToWorldSpace(view->getPosition()) : view->getPosition();
    return engine::CCRect(origin.x, origin.y, viewSize.width, viewSize.height);
}

bool inside(const engine::CCRect& rect, const engine::CCPoint& point) {
    return point.x >= rect.getMinX() && point.x <= rect.getMaxX() && point.y >= rect.getMinY() &&
           point.y <= rect.getMaxY();
}

// Negative when the scaled content is larger than the view: view 200, content 500 and scale 1 give
// -300, the offset at which the content's far edge meets the view's.
engine::CCPoint minOffset(engine::CCNode* container, const engine::CCSize& viewSize) {
    const engine::CCSize content = container->getContentSize();
    return engine::CCPoint(viewSize.width - content.width * container->getScaleX(),
                           viewSize.height - content.height * container->getScaleY());
}

// Converting first takes the container's scale out: at scale 2, touches 100 world points apart are
// 50 apart here.
float touchDistance(engine::CCNode* container, engine::CCTouch* a, engine::CCTouch* b) {
    const engine::CCPoint p = container->convertToNodeSpace(a->getLocation());
    const engine::CCPoint q = container->convertToNodeSpace(b->getLocation());
    return std::hypot(p.x - q.x, p.y - q.y);
}

void beginScissor(engine::ScissorClip& clip, engine::CCNode* view, const engine::CCSize& viewSize) {
    engine::CCEGLViewProtocol* gl = engine::CCDirector::sharedDirector()->getOpenGLView();
    if (gl == nullptr) return;
    const engine::CCRect rect = screenRect(view, viewSize);
    const float s = view->getScale();
    clip.begin(gl->pixelBoxInPoints(rect.origin.x * s, rect.origin.y * s, viewSize.width * s, viewSize.height * s));
}

void endScissor(engine::ScissorClip& clip) {
    // The same test as in beginScissor, so a clip that was not begun for lack of a GL view is not
    // ended either.
    if (engine::CCDirector::sharedDirector()->getOpenGLView() == nullptr) return;
    clip.end();
}

bool glideStep(engine::CCNode* container, engine::CCPoint& distance, float factor, float stop,
               const engine::CCPoint& min, const engine::CCPoint& max) {
    const engine::CCPoint at = container->getPosition();
    container->setPosition(engine::CCPoint(at.x + distance.x, at.y + distance.y));
    const float newX = container->getPositionX();
    const float newY = container->getPositionY();
    // Shrunk after the move, so the full distance is used once and the stop test looks at the next
    // step.
    distance = engine::CCPoint(distance.x * factor, distance.y * factor);
    const bool settled = std::fabs(distance.x) <= stop && std::fabs(distance.y) <= stop;
    // Reaching an end in either axis stops the glide in both, and lying exactly on an end counts
    // as reaching it.
    return settled || newY > max.y || newY < min.y || newX > max.x || newX < min.x || newX == max.x ||
           newX == min.x || newY == max.y || newY == min.y;
}

}  // namespace scrollparts
