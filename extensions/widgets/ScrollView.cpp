/*
 * Shows a window onto a larger inner container and moves that container by drags, by a slowing
 * glide after release and by a spring-back at the edges. Children, nodes and the layout type given
 * to the view are passed on to the container, so scrolling is nothing more than changing its
 * position. Touches on the view and on widgets inside it reach the same press, move and release
 * handlers; the release starts either a spring-back or a glide, and update advances whichever is
 * running. Drags and glides go through scrollChildren with its limits, while the spring-back has
 * its own step that stops at the view's true edges.
 */
#include "extensions/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"

namespace engine {
namespace ui {

namespace {

// Speeds are in points per second. Together with the speed cap this bounds a glide: from 1000 it
// slows to rest in 1 second after at most 500 points.
constexpr float kAutoScrollAcceleration = -1000.0f;
constexpr double kAutoScrollMaxSpeed = 1000.0;
// A press no longer than this starts no glide, which also keeps the division by m_slidTime away
// from zero.
constexpr float kShortestGlidingFingerTime = 0.016f;
// The spring-back's speed is its distance divided by this, so long and short returns take about
// the same time.
constexpr float kBounceDuration = 0.2f;

}  // namespace

// ---- inner container ----

ScrollInnerContainer* ScrollInnerContainer::create() {
    ScrollInnerContainer* container = new ScrollInnerContainer();
    if (!container->init()) {
        delete container;
        return nullptr;
    }
    container->autorelease();
    return container;
}

// A layout pass that asks for this size gets the view's size rather than the content's, so
// children are arranged for the visible window even when the container is much larger.
const CCSize& ScrollInnerContainer::getLayoutSize() {
    if (Widget* parent = getWidgetParent()) return parent->getSize();
    return m_size;
}

// ---- creation ----

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    ScrollView* view = new ScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CCObject* ScrollView::createInstance() { return create(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    // The container must exist by now: initRenderer has to run within the layout's init above.
    // With its touch off, a drag over empty content is left to the view itself.
    m_innerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    m_innerContainer = ScrollInnerContainer::create();
    // The layout's addChild is named explicitly because the view's own version would try to add
    // the container to itself.
    Layout::addChild(m_innerContainer, 1, 1);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Glides, spring-backs and the press timer all advance in update, so none of them would run
    // without this.
    scheduleUpdate();
}

std::string ScrollView::getDescription() const { return "ScrollView"; }

void ScrollView::setScrollViewEventListener(CCObject* target, SEL_ScrollViewEvent selector) {
    m_scrollViewEventListener = target;
    m_scrollViewEventSelector = selector;
}

void ScrollView::scrollEvent(ScrollViewEventType event) {
    if (m_scrollViewEventListener != nullptr && m_scrollViewEventSelector != nullptr) {
        (m_scrollViewEventListener->*m_scrollViewEventSelector)(this, event);
    }
}

// ---- sizes ----

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    const float w = m_size.width;
    const float h = m_size.height;
    m_topBoundary = h;
    m_rightBoundary = w;
    const float thirdOfHeight = h / 3.0f;
    const float thirdOfWidth = w / 3.0f;
    // With bounce on, an edge of the content may be pulled a third of the way into the view. For a
    // height of 300 the content's top may come down to 200 and its bottom may rise to 100.
    m_bounceTopBoundary = h - thirdOfHeight;
    m_bounceBottomBoundary = thirdOfHeight;
    m_bounceLeftBoundary = thirdOfWidth;
    m_bounceRightBoundary = w - thirdOfWidth;
    const CCSize& content = m_innerContainer->getSize();
    // The container is never smaller than the view, which the edge tests rely on: content that
    // fits exactly touches both edges at once.
    m_innerContainer->setSize(CCSize(std::max(w, content.width), std::max(h, content.height)));
    // Shows the top of the content first: a view 300 high with content 900 high gives y -600.
    m_innerContainer->setPosition(CCPoint(0, h - m_innerContainer->getSize().height));
}

const CCSize& ScrollView::getInnerContainerSize() const { return m_innerContainer->getSize(); }

void ScrollView::setInnerContainerSize(const CCSize& size) {
    const float w = m_size.width;
    const float h = m_size.height;
    // Copied by value, since a reference to the container's size would change along with the
    // setSize below and every difference would come out as zero.
    const CCSize old = m_innerContainer->getSize();
    const CCSize wanted(std::max(size.width, w), std::max(size.height, h));
    m_innerContainer->setSize(wanted);
    const CCSize now = m_innerContainer->getSize();
    switch (m_direction) {
        case kScrollViewDirectionBoth: {
            // The width change is made up for only when the right edge is no longer beyond the
            // view. In a view 300 wide, content shrinking from 900 to 600 at x -600 ends at 0, and
            // the shift of 300 brings its right edge back to 300.
            const float dx = m_innerContainer->getRightInParent() <= w ? old.width - now.width : 0.0f;
            scrollChildren(dx, old.height - now.height);
            break;
        }
        case kScrollViewDirectionHorizontal:
            if (m_innerContainer->getRightInParent() <= w) scrollChildren(old.width - now.width, 0);
            break;
        case kScrollViewDirectionVertical:
            // Keeps the same content at the top in view. With a bottom anchor, growing from 900 to
            // 1200 lifts the top by 300, and the offset of -300 takes it down again. The shift
            // goes through scrollChildren, so the listener is told of scrolling too.
            scrollChildren(0, old.height - now.height);
            break;
        default:
            break;
    }
    // The position is that of the anchor point, so an edge must be converted before it is set: for
    // a left edge at 0, content 900 wide with anchor x 0.5 needs x 450, and with anchor x 0 needs
    // x 0.
    const CCPoint anchor = m_innerContainer->getAnchorPoint();
    const CCSize& content = m_innerContainer->getSize();
    if (m_innerContainer->getLeftInParent() > 0) {
        m_innerContainer->setPosition(CCPoint(anchor.x * content.width, m_innerContainer->getPosition().y));
    }
    if (m_innerContainer->getRightInParent() < w) {
        // Puts the right edge at the view's width: 300 wide, with content of 900 anchored at x 0,
        // gives -600.
        m_innerContainer->setPosition(
            CCPoint(w - (1.0f - anchor.x) * content.width, m_innerContainer->getPosition().y));
    }
    if (m_innerContainer->getPosition().y > 0) {
        m_innerContainer->setPosition(CCPoint(m_innerContainer->getPosition().x, anchor.y * content.height));
    }
    if (m_innerContainer->getTopInParent() < h) {
        m_innerContainer->setPosition(
            CCPoint(m_innerContainer->getPosition().x, h - (1.0f - anchor.y) * content.height));
    }
}

// ---- children go to the content ----

void ScrollView::addChild(CCNode* child) {
    CC_REFUSE_IF(child == nullptr, "ScrollView::addChild: null child");
    // The null check has to stand before this line, which reads the child's own order and tag.
    addChild(child, child->getZOrder(), child->getTag());
}

void ScrollView::addChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "ScrollView::addChild: null child");
    addChild(child, zOrder, child->getTag());
}

void ScrollView::addChild(CCNode* child, int zOrder, int tag) {
    CC_REFUSE_IF(child == nullptr, "ScrollView::addChild: null child");
    m_innerContainer->addChild(child, zOrder, tag);
}

// Lookups, counts and removals go where addChild put the children. A caller therefore sees only
// its own children and never the container between them and the view.
CCNode* ScrollView::getChildByTag(int tag) { return m_innerContainer->getChildByTag(tag); }
Widget* ScrollView::getChildByName(const char* name) { return m_innerContainer->getChildByName(name); }
CCArray* ScrollView::getChildren() { return m_innerContainer->getChildren(); }
unsigned int ScrollView::getChildrenCount() const { return m_innerContainer->getChildrenCount(); }
void ScrollView::removeChild(CCNode* child) { removeChild(child, true); }
void ScrollView::removeChild(CCNode* child, bool cleanup) { m_innerContainer->removeChild(child, cleanup); }
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_innerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::addNode(CCNode* node) {
    CC_REFUSE_IF(node == nullptr, "ScrollView::addNode: null node");
    addNode(node, node->getZOrder(), node->getTag());
}

void ScrollView::addNode(CCNode* node, int zOrder) {
    CC_REFUSE_IF(node == nullptr, "ScrollView::addNode: null node");
    addNode(node, zOrder, node->getTag());
}

// Plain nodes take the same route as widgets, so they scroll with the content.
void ScrollView::addNode(CCNode* node, int zOrder, int tag) { m_innerContainer->addNode(node, zOrder, tag); }
CCNode* ScrollView::getNodeByTag(int tag) { return m_innerContainer->getNodeByTag(tag); }
CCArray* ScrollView::getNodes() { return m_innerContainer->getNodes(); }
void ScrollView::removeNode(CCNode* node) { m_innerContainer->removeNode(node); }
void ScrollView::removeNodeByTag(int tag) { m_innerContainer->removeNodeByTag(tag); }
void ScrollView::removeAllNodes() { m_innerContainer->removeAllNodes(); }

// The layout type belongs to the container, because that is where the children are.
void ScrollView::setLayoutType(LayoutType type) { m_innerContainer->setLayoutType(type); }
LayoutType ScrollView::getLayoutType() const { return m_innerContainer->getLayoutType(); }
// The view has nothing of its own to arrange, so clearing the flag is the whole pass.
void ScrollView::doLayout() { m_doLayoutDirty = false; }

// ---- moving the content ----

void ScrollView::moveChildren(float offsetX, float offsetY) {
    // Applies no limits; scrollChildren and bounceScrollChildren shorten the offset before they
    // call this.
    m_moveChildPoint = m_innerContainer->getPosition() + CCPoint(offsetX, offsetY);
    m_innerContainer->setPosition(m_moveChildPoint);
}

bool ScrollView::scrollChildren(float offsetX, float offsetY) {
    bool whole = true;
    // Sent on every call and before the move, so a listener that reads the position here still
    // sees the old one, and hears it even if a limit then allows no movement.
    scrollEvent(kScrollViewEventScrolling);
    // The elastic limits lie inside the view and the hard ones on its edges. The same tests below
    // serve both, and a false result means that a limit was reached.
    const float topLimit = m_bounceEnabled ? m_bounceTopBoundary : m_topBoundary;
    const float bottomLimit = m_bounceEnabled ? m_bounceBottomBoundary : m_bottomBoundary;
    const float leftLimit = m_bounceEnabled ? m_bounceLeftBoundary : m_leftBoundary;
    const float rightLimit = m_bounceEnabled ? m_bounceRightBoundary : m_rightBoundary;
    Layout* content = m_innerContainer;
    switch (m_direction) {
        case kScrollViewDirectionBoth: {
            if (offsetX > 0) {
                const float left = content->getLeftInParent();
                if (left + offsetX >= leftLimit) {
                    // Cuts the move to the gap that is left: a left edge at 80, an offset of 50
                    // and a limit of 100 give 20. Reaching the limit exactly counts as being
                    // stopped.
                    offsetX = leftLimit - left;
                    scrollEvent(kScrollViewEventScrollToLeft);
                    whole = false;
                }
            } else if (offsetX < 0) {
                const float right = content->getRightInParent();
                if (right + offsetX <= rightLimit) {
                    offsetX = rightLimit - right;
                    scrollEvent(kScrollViewEventScrollToRight);
                    whole = false;
                }
            }
            if (offsetY > 0) {
                // A positive y offset lifts the content, so it is the content's bottom edge that
                // can come too far into the view; a negative one does the same with the top edge.
                const float bottom = content->getBottomInParent();
                if (bottom + offsetY >= bottomLimit) {
                    offsetY = bottomLimit - bottom;
                    scrollEvent(kScrollViewEventScrollToBottom);
                    whole = false;
                }
            } else if (offsetY < 0) {
                const float top = content->getTopInParent();
                if (top + offsetY <= topLimit) {
                    offsetY = topLimit - top;
                    scrollEvent(kScrollViewEventScrollToTop);
                    whole = false;
                }
            }
            moveChildren(offsetX, offsetY);
            break;
        }
        case kScrollViewDirectionHorizontal: {
            // Both limits are tested against the offset asked for.
            const float asked = offsetX;
            const float right = content->getRightInParent();
            // Unlike the two-way case, the sign of the offset is not looked at, so even an offset
            // of zero reports an edge that already rests on its limit.
            if (right + asked <= rightLimit) {
                offsetX = rightLimit - right;
                scrollEvent(kScrollViewEventScrollToRight);
                whole = false;
            }
            const float left = content->getLeftInParent();
            if (left + asked >= leftLimit) {
                offsetX = leftLimit - left;
                scrollEvent(kScrollViewEventScrollToLeft);
                whole = false;
            }
            moveChildren(offsetX, 0);
            break;
        }
        case kScrollViewDirectionVertical: {
            // Vertical scrolling tests both edges for a zero offset as well. The top test uses the
            // offset after the bottom test may have shortened it.
            const float bottom = content->getBottomInParent();
            if (bottom + offsetY >= bottomLimit) {
                offsetY = bottomLimit - bottom;
                scrollEvent(kScrollViewEventScrollToBottom);
                whole = false;
            }
            const float top = content->getTopInParent();
            if (top + offsetY <= topLimit) {
                offsetY = topLimit - top;
                scrollEvent(kScrollViewEventScrollToTop);
                whole = false;
            }
            moveChildren(0, offsetY);
            break;
        }
        // A direction outside the three cases moves nothing, yet the call still returns true.
        default:
            break;
    }
    return whole;
}

// ---- drag recording and the glide ----

void ScrollView::startRecordSlidAction() {
    // A new press catches content in motion, whether it is gliding or springing back, and the
    // timer restarts so that only this drag counts towards the next glide.
    if (m_autoScroll) stopAutoScrollChildren();
    if (m_bouncing) stopBounceChildren();
    m_slidTime = 0;
}

void ScrollView::endRecordSlidAction() {
    // A spring-back takes precedence: content already past an edge must return, and a glide
    // started now would push against it.
    if (checkNeedBounce()) return;
    if (!m_inertiaScrollEnabled || m_slidTime <= kShortestGlidingFingerTime) return;
    float distance = 0;
    CCPoint direction;
    switch (m_direction) {
        case kScrollViewDirectionBoth: {
            // The whole path from press to release sets the direction and speed, not just the last
            // few moves.
            const CCPoint travel = m_touchEndedPoint - m_touchBeganPoint;
            distance = travel.getLength();
            direction = travel.normalize();
            break;
        }
        case kScrollViewDirectionHorizontal:
            distance = m_touchEndedPoint.x - m_touchBeganPoint.x;
            // A drag that ends where it began gets direction 1 and speed 0, and such a glide stops
            // on its first frame.
            direction = distance < 0 ? CCPoint(-1, 0) : CCPoint(1, 0);
            break;
        case kScrollViewDirectionVertical:
            distance = m_touchEndedPoint.y - m_touchBeganPoint.y;
            direction = distance < 0 ? CCPoint(0, -1) : CCPoint(0, 1);
            break;
        default:
            break;
    }
    // Average speed with a cap: 60 points in 0.2 seconds give 300 points per second, while 150
    // points in 0.1 seconds would give 1500 and are held at 1000.
    const double speed = std::min(std::fabs(static_cast<double>(distance)) / m_slidTime, kAutoScrollMaxSpeed);
    startAutoScrollChildren(direction, static_cast<float>(speed), kAutoScrollAcceleration);
    m_slidTime = 0;
}

void ScrollView::startAutoScrollChildren(const CCPoint& direction, float speed, float acceleration) {
    // Clears the speed and elapsed time of an earlier glide, so it has to run before the new
    // values are stored.
    stopAutoScrollChildren();
    m_autoScrollDir = direction;
    m_autoScrollOriginalSpeed = speed;
    m_autoScrollAcceleration = acceleration;
    m_autoScroll = true;
}

void ScrollView::stopAutoScrollChildren() {
    m_autoScroll = false;
    m_autoScrollOriginalSpeed = 0;
    m_autoScrollAddUpTime = 0;
}

void ScrollView::autoScrollChildren(float dt) {
    const float before = m_autoScrollAddUpTime;
    m_autoScrollAddUpTime += dt;
    // The speed at the end of this frame. Once it would reach zero the glide is over, and the
    // frame's remaining short distance is not travelled.
    const float speed = m_autoScrollOriginalSpeed + m_autoScrollAcceleration * m_autoScrollAddUpTime;
    if (speed <= 0) {
        stopAutoScrollChildren();
        checkNeedBounce();
        return;
    }
    // The distance of this frame under constant deceleration.
    const float distance =
        (m_autoScrollOriginalSpeed + m_autoScrollAcceleration * (before * 2 + dt) * 0.5f) * dt;
    // The distance above is the frame's average speed times its length: from 500 with a frame of
    // 0.1 the speed falls to 400, so the content moves 450 * 0.1 = 45. A false result means a
    // limit was reached, so the glide ends and the content springs back if it lies past an edge.
    if (!scrollChildren(distance * m_autoScrollDir.x, distance * m_autoScrollDir.y)) {
        stopAutoScrollChildren();
        checkNeedBounce();
    }
}

// ---- spring-back ----

void ScrollView::checkBounceBoundary() {
    Layout* content = m_innerContainer;
    // Tests against the view's true edges, not the elastic limits. The comparisons are strict, so
    // content resting exactly on an edge needs no return. Each edge found crossed is also reported
    // to the listener.
    m_bottomBounceNeeded = content->getBottomInParent() > m_bottomBoundary;
    if (m_bottomBounceNeeded) scrollEvent(kScrollViewEventScrollToBottom);
    m_topBounceNeeded = content->getTopInParent() < m_topBoundary;
    if (m_topBounceNeeded) scrollEvent(kScrollViewEventScrollToTop);
    m_rightBounceNeeded = content->getRightInParent() < m_rightBoundary;
    if (m_rightBounceNeeded) scrollEvent(kScrollViewEventScrollToRight);
    m_leftBounceNeeded = content->getLeftInParent() > m_leftBoundary;
    if (m_leftBounceNeeded) scrollEvent(kScrollViewEventScrollToLeft);
}

bool ScrollView::checkNeedBounce() {
    // With bounce off the content stops at the hard limits while scrolling, so no spring-back is
    // ever started.
    if (!m_bounceEnabled) return false;
    checkBounceBoundary();
    if (!m_topBounceNeeded && !m_bottomBounceNeeded && !m_leftBounceNeeded && !m_rightBounceNeeded)
        return false;
    Layout* content = m_innerContainer;
    const float w = m_size.width;
    const float h = m_size.height;
    CCPoint spring;
    // Corners are tested before single edges; otherwise content past two edges would be brought
    // back along one axis only.
    if (m_topBounceNeeded && m_leftBounceNeeded) {
        // The vector from the content's corner to the view's corner. In a view 300 high, a left
        // edge at 40 and a top at 270 give (-40, 30).
        spring = CCPoint(0, h) - CCPoint(content->getLeftInParent(), content->getTopInParent());
    } else if (m_topBounceNeeded && m_rightBounceNeeded) {
        spring = CCPoint(w, h) - CCPoint(content->getRightInParent(), content->getTopInParent());
    } else if (m_bottomBounceNeeded && m_leftBounceNeeded) {
        spring = CCPoint(0, 0) - CCPoint(content->getLeftInParent(), content->getBottomInParent());
    } else if (m_bottomBounceNeeded && m_rightBounceNeeded) {
        spring = CCPoint(w, 0) - CCPoint(content->getRightInParent(), content->getBottomInParent());
    } else if (m_topBounceNeeded) {
        spring = CCPoint(0, h) - CCPoint(0, content->getTopInParent());
    } else if (m_bottomBounceNeeded) {
        spring = CCPoint(0, 0) - CCPoint(0, content->getBottomInParent());
    } else if (m_leftBounceNeeded) {
        spring = CCPoint(0, 0) - CCPoint(content->getLeftInParent(), 0);
    } else {
        spring = CCPoint(w, 0) - CCPoint(content->getRightInParent(), 0);
    }
    // Direction and length are stored separately: (-40, 30) becomes (-0.8, 0.6) with length 50,
    // and 50 / 0.2 gives 250 points per second.
    m_bounceDir = spring.normalize();
    startBounceChildren(spring.getLength() / kBounceDuration);
    return true;
}

void ScrollView::startBounceChildren(float speed) {
    m_bounceOriginalSpeed = speed;
    m_bouncing = true;
}

void ScrollView::stopBounceChildren() {
    // The edge flags are cleared together with the motion, so nothing of this spring-back carries
    // over to the next.
    m_bouncing = false;
    m_bounceOriginalSpeed = 0;
    m_leftBounceNeeded = false;
    m_rightBounceNeeded = false;
    m_topBounceNeeded = false;
    m_bottomBounceNeeded = false;
}

void ScrollView::bounceChildren(float dt) {
    if (m_bounceOriginalSpeed <= 0) stopBounceChildren();
    if (!bounceScrollChildren(m_bounceDir.x * dt * m_bounceOriginalSpeed,
                              m_bounceDir.y * dt * m_bounceOriginalSpeed)) {
        stopBounceChildren();
    }
}

bool ScrollView::bounceScrollChildren(float offsetX, float offsetY) {
    bool whole = true;
    Layout* content = m_innerContainer;
    // The edges are paired the other way round from scrollChildren: content springing right has
    // come away from the view's right side, so its right edge is the one that must stop at the
    // boundary.
    if (offsetX > 0) {
        const float right = content->getRightInParent();
        if (right + offsetX >= m_rightBoundary) {
            // The last step is shortened so the content does not overshoot: a right edge at 280, a
            // boundary of 300 and an offset of 25 give 20.
            offsetX = m_rightBoundary - right;
            scrollEvent(kScrollViewEventBounceRight);
            whole = false;
        }
    } else if (offsetX < 0) {
        const float left = content->getLeftInParent();
        if (left + offsetX <= m_leftBoundary) {
            offsetX = m_leftBoundary - left;
            scrollEvent(kScrollViewEventBounceLeft);
            whole = false;
        }
    }
    if (offsetY > 0) {
        // Content springing up has its top below the view's top, so the top edge decides when to
        // stop; springing down, it is the bottom edge.
        const float top = content->getTopInParent();
        if (top + offsetY >= m_topBoundary) {
            offsetY = m_topBoundary - top;
            scrollEvent(kScrollViewEventBounceTop);
            whole = false;
        }
    } else if (offsetY < 0) {
        const float bottom = content->getBottomInParent();
        if (bottom + offsetY <= m_bottomBoundary) {
            offsetY = m_bottomBoundary - bottom;
            scrollEvent(kScrollViewEventBounceBottom);
            whole = false;
        }
    }
    if (offsetX != 0 || offsetY != 0) moveChildren(offsetX, offsetY);
    return whole;
}

// ---- frames ----

void ScrollView::update(float dt) {
    // The glide runs first, so a spring-back that it sets off on ending already takes its first
    // step in this same frame.
    if (m_autoScroll) autoScrollChildren(dt);
    if (m_bouncing) bounceChildren(dt);
    // The timer counts only while a finger is down; endRecordSlidAction divides the drag's length
    // by it.
    if (m_bePressed) m_slidTime += dt;
}

// ---- touches ----

bool ScrollView::onTouchBegan(CCTouch* touch, CCEvent* event) {
    const bool pass = Layout::onTouchBegan(touch, event);
    // A touch that missed the view must not stop a glide or start the timer.
    if (m_hit) handlePressLogic(m_touchStartPos);
    return pass;
}

void ScrollView::onTouchMoved(CCTouch* touch, CCEvent* event) {
    // The layout's handler goes first because the position used next is the one it keeps in
    // m_touchMovePos.
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(m_touchMovePos);
}

void ScrollView::onTouchEnded(CCTouch* touch, CCEvent* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(m_touchEndPos);
}

void ScrollView::onTouchCancelled(CCTouch* touch, CCEvent* event) {
    Layout::onTouchCancelled(touch, event);
    // A host that cancels without a touch (it left the scene) ends the drag where it was.
    handleReleaseLogic(touch != nullptr ? touch->getLocation() : convertToWorldSpace(m_touchMovingPoint));
}

void ScrollView::checkChildInfo(int phase, Widget* sender, const CCPoint& point) {
    // Touches that begin on a widget inside the content arrive here, so dragging a button can
    // scroll the view.
    interceptTouchEvent(phase, sender, point);
}

void ScrollView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    switch (handleState) {
        case kTouchEventBegan:
            handlePressLogic(touchPoint);
            break;
        case kTouchEventMoved: {
            // The straight-line distance from where the widget was pressed, so travel in any
            // direction counts, whichever way the view scrolls.
            const float travel = (sender->getTouchStartPos() - touchPoint).getLength();
            if (travel > m_childFocusCancelOffset) {
                // Past the threshold the touch is a drag: the widget loses its focus and the
                // content follows. Until then moves are not recorded, so the first scroll step
                // covers the whole distance since the press.
                sender->setFocused(false);
                handleMoveLogic(touchPoint);
            }
            break;
        }
        case kTouchEventEnded:
        // A cancelled touch ends the drag just like a lifted finger, so content pulled past an
        // edge still springs back.
        case kTouchEventCanceled:
            handleReleaseLogic(touchPoint);
            break;
        default:
            break;
    }
}

void ScrollView::handlePressLogic(const CCPoint& touchPoint) {
    m_touchBeganPoint = convertToNodeSpace(touchPoint);
    // The first move is measured from the press, so the content does not jump by a distance left
    // over from an earlier drag.
    m_touchMovingPoint = m_touchBeganPoint;
    startRecordSlidAction();
    m_bePressed = true;
}

void ScrollView::handleMoveLogic(const CCPoint& touchPoint) {
    m_touchMovedPoint = convertToNodeSpace(touchPoint);
    // Measured from the previous move, not from the press: a finger going from 100 to 112 and then
    // to 115 scrolls by 12 and then by 3. Movement across the scroll direction is dropped in the
    // cases below.
    const CCPoint delta = m_touchMovedPoint - m_touchMovingPoint;
    m_touchMovingPoint = m_touchMovedPoint;
    switch (m_direction) {
        case kScrollViewDirectionBoth:
            scrollChildren(delta.x, delta.y);
            break;
        case kScrollViewDirectionHorizontal:
            scrollChildren(delta.x, 0);
            break;
        case kScrollViewDirectionVertical:
            scrollChildren(0, delta.y);
            break;
        default:
            break;
    }
}

void ScrollView::handleReleaseLogic(const CCPoint& touchPoint) {
    // Must be stored before endRecordSlidAction, which works out the glide from the points of
    // press and release.
    m_touchEndedPoint = convertToNodeSpace(touchPoint);
    endRecordSlidAction();
    m_bePressed = false;
}

// ---- cloning ----

Widget* ScrollView::createCloneInstance() { return create(); }

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

void ScrollView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ScrollView*>(widget);
    if (model == nullptr) return;
    Layout::copySpecialProperties(model);
    // The size follows the layout's properties because it is raised to at least the view's own
    // size. The listener is not taken over here, so a clone reports to nobody until one is set.
    setInnerContainerSize(model->getInnerContainerSize());
    setDirection(model->m_direction);
    setBounceEnabled(model->m_bounceEnabled);
    setInertiaScrollEnabled(model->m_inertiaScrollEnabled);
}

}  // namespace ui
}  // namespace engine
