/*
 * Shows a movable, scalable container node through a fixed frame and turns touches into scrolling
 * and zooming. One finger drags and two pinch; the moves go through setContentOffset and
 * setZoomScale, which place the container and tell the delegate. When a drag ends, decelerateStep
 * coasts frame by frame until settleContainer pulls the container back into range. The touch
 * array, m_bDragging and m_bTouchMoved hold the gesture state these steps share. Drawing goes
 * through visit, which puts a scissor box around the children. Offsets, zoom and touches need a
 * finished init, since they use the container unchecked.
 */
#include "extensions/scrollview/CCScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCSelectors.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/platform/CCDevice.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/GL.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {
namespace extension {

namespace {

// Share of the view size that coasting content may overshoot an edge by: 40 points for a view 200
// wide.
constexpr float kBounceFraction = 0.2f;
// Factor on the coasting distance at each decelerateStep: a last move of 10 points takes 45 steps
// to fall to 1 or below.
constexpr float kDeceleration = 0.95f;
constexpr float kSettleSeconds = 0.15f;
// A drag starts once the finger has moved this far.
constexpr float kMoveThresholdInches = 7.0f / 160.0f;

float distance(const engine::CCPoint& a, const engine::CCPoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The scissor box is converted to integer pixels: keep NaN and out-of-range values away
// from that conversion.
float scissorValue(float v) {
    // NaN has to be caught first, because clamp would hand it back unchanged.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -1.0e6f, 1.0e6f);
}

// Width and height are also held at zero or above, because glScissor rejects a negative size.
void setScissor(engine::CCEGLViewProtocol* view, const engine::CCRect& r) {
    view->setScissorInPoints(scissorValue(r.origin.x), scissorValue(r.origin.y),
                             std::max(0.0f, scissorValue(r.size.width)), std::max(0.0f, scissorValue(r.size.height)));
}

}  // namespace

CCScrollView::CCScrollView() = default;

CCScrollView::~CCScrollView() {
    if (m_pTouches != nullptr) m_pTouches->release();
}

CCScrollView* CCScrollView::createEmpty() {
    auto* view = new CCScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// A null container makes initWithViewSize build a plain layer. The view comes back autoreleased,
// so a caller that keeps it must retain it or add it to a parent.
CCScrollView* CCScrollView::create(const engine::CCSize& size, engine::CCNode* container) {
    auto* view = new CCScrollView();
    if (!view->initWithViewSize(size, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool CCScrollView::init() { return initWithViewSize(engine::CCSize(200, 200), nullptr); }

// Sets every gesture and scroll default, so the view starts at offset (0, 0), bouncing, clipped
// and free in both directions. A container passed in keeps its own content size; the insets stay
// as they are until setContentSize computes them.
bool CCScrollView::initWithViewSize(const engine::CCSize& size, engine::CCNode* container) {
    if (!engine::CCLayer::init()) return false;
    m_pContainer = container;
    if (m_pContainer == nullptr) {
        m_pContainer = engine::CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(engine::CCPoint(0, 0));
    }
    setViewSize(size);
    setTouchEnabled(true);
    // A repeated init replaces the array without leaking the earlier one.
    if (m_pTouches != nullptr) m_pTouches->release();
    m_pTouches = new engine::CCArray();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_pContainer->setPosition(engine::CCPoint(0, 0));
    m_fTouchLength = 0;
    // m_pContainer is already set here, so addChild recognises the container and attaches it to
    // this layer rather than to itself.
    addChild(m_pContainer);
    // With both limits at 1, setZoomScale clamps any scale to 1 until the limits are widened.
    m_fMinScale = m_fMaxScale = 1;
    return true;
}

// Calls the CCNode version by name: this class's own setContentSize would resize the container
// instead of the frame.
void CCScrollView::setViewSize(const engine::CCSize& size) {
    m_tViewSize = size;
    engine::CCNode::setContentSize(size);
}

// The content size belongs to the container, not to this node. A call made before a container
// exists changes nothing.
void CCScrollView::setContentSize(const engine::CCSize& size) {
    if (m_pContainer == nullptr) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const engine::CCSize& CCScrollView::getContentSize() const {
    return m_pContainer != nullptr ? m_pContainer->getContentSize() : m_obContentSize;
}

void CCScrollView::setContainer(engine::CCNode* container) {
    if (container == nullptr) return;
    // The new container may be the old one or a child of ours: keep it alive across the
    // removal.
    container->retain();
    removeAllChildrenWithCleanup(true);
    // This has to come before addChild, which would otherwise put the new container inside the old
    // one.
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(engine::CCPoint(0, 0));
    addChild(m_pContainer);
    container->release();
    setViewSize(m_tViewSize);
}

engine::CCPoint CCScrollView::getContentOffset() { return m_pContainer->getPosition(); }

// The offset at which the content's far edges meet the view's: a view 200 wide over content 500
// wide at scale 1 gives -300, and at scale 2 gives -800. Content smaller than the view gives a
// positive value, above maxContainerOffset.
engine::CCPoint CCScrollView::minContainerOffset() {
    return engine::CCPoint(m_tViewSize.width - m_pContainer->getContentSize().width * m_pContainer->getScaleX(),
                           m_tViewSize.height - m_pContainer->getContentSize().height * m_pContainer->getScaleY());
}

engine::CCPoint CCScrollView::maxContainerOffset() { return engine::CCPoint(0, 0); }

// Only an immediate move without bouncing is clamped; an animated target is taken as given. With
// content smaller than the view the lower limit wins: for limits 100 and 0, any offset becomes
// 100.
void CCScrollView::setContentOffset(engine::CCPoint offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kSettleSeconds);
        return;
    }
    if (!m_bBounceable) {
        const engine::CCPoint minOffset = minContainerOffset();
        const engine::CCPoint maxOffset = maxContainerOffset();
        offset.x = std::max(minOffset.x, std::min(offset.x, maxOffset.x));
        offset.y = std::max(minOffset.y, std::min(offset.y, maxOffset.y));
    }
    m_pContainer->setPosition(offset);
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

// The action moves the container by itself, so the scheduled step is there just to tell the
// delegate on each frame. The callback at the end of the sequence stops that step.
void CCScrollView::setContentOffsetInDuration(engine::CCPoint offset, float seconds) {
    engine::CCFiniteTimeAction* scroll = engine::CCMoveTo::create(seconds, offset);
    engine::CCFiniteTimeAction* expire =
        engine::CCCallFuncN::create(this, callfuncN_selector(CCScrollView::onAnimatedScrollEnd));
    m_pContainer->runAction(engine::CCSequence::create(scroll, expire, nullptr));
    schedule(schedule_selector(CCScrollView::onAnimatedScrollStep));
}

// A drag ends these per-frame notices, since setContentOffset then reports the moves.
void CCScrollView::onAnimatedScrollStep(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::onAnimatedScrollStep));
        return;
    }
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

// One last notice after the step is unscheduled lets the delegate see the final position.
void CCScrollView::onAnimatedScrollEnd(engine::CCNode*) {
    unschedule(schedule_selector(CCScrollView::onAnimatedScrollStep));
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

// The insets are the bounds for coasting when bouncing is on. A view 200 wide over content 500
// wide at scale 1 gives 40 and -340, around the resting range of 0 to -300.
void CCScrollView::updateInset() {
    if (m_pContainer == nullptr) return;
    const engine::CCPoint maxOffset = maxContainerOffset();
    const engine::CCPoint minOffset = minContainerOffset();
    m_fMaxInset = engine::CCPoint(maxOffset.x + m_tViewSize.width * kBounceFraction,
                                  maxOffset.y + m_tViewSize.height * kBounceFraction);
    m_fMinInset = engine::CCPoint(minOffset.x - m_tViewSize.width * kBounceFraction,
                                  minOffset.y - m_tViewSize.height * kBounceFraction);
}

float CCScrollView::getZoomScale() { return m_pContainer->getScale(); }

// Scales the container while one world point stays in place: the middle of the pinch, or the
// middle of the view when no touch length is set. The delegate hears of the zoom first and then,
// through setContentOffset, of the scroll.
void CCScrollView::setZoomScale(float scale) {
    if (m_pContainer->getScale() == scale) return;
    // A pinch from two fingers at one point divides by zero: such a scale is never applied.
    if (!std::isfinite(scale)) return;
    engine::CCPoint center;
    if (m_fTouchLength == 0.0f) {
        center = convertToWorldSpace(engine::CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f));
    } else {
        center = convertToWorldSpace(m_tTouchPoint);
    }
    // The content point under the center is noted before scaling, and its new place afterwards
    // gives the shift. In an unscaled view at the world origin with the center at 100 and the
    // container at 0, going from scale 1 to 2 moves that point to 200, so the container shifts by
    // -100.
    const engine::CCPoint oldCenter = m_pContainer->convertToNodeSpace(center);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const engine::CCPoint newCenter = m_pContainer->convertToWorldSpace(oldCenter);
    const engine::CCPoint shift(center.x - newCenter.x, center.y - newCenter.y);
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidZoom(this);
    const engine::CCPoint position = m_pContainer->getPosition();
    setContentOffset(engine::CCPoint(position.x + shift.x, position.y + shift.y), false);
}

void CCScrollView::addChild(engine::CCNode* child) { addChild(child, child->getZOrder(), child->getTag()); }

void CCScrollView::addChild(engine::CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

// Children go into the container so that they scroll with it; the container itself, or a child
// added before there is one, is attached to this layer.
void CCScrollView::addChild(engine::CCNode* child, int zOrder, int tag) {
    if (child == nullptr) {
        engine::CCLayer::addChild(child, zOrder, tag);  // refused there
        return;
    }
    // The offset arithmetic takes a position as the lower left corner, which holds for the
    // container only with this anchor.
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(engine::CCPoint(0, 0));
    if (m_pContainer != nullptr && m_pContainer != child) {
        m_pContainer->addChild(child, zOrder, tag);
    } else {
        engine::CCLayer::addChild(child, zOrder, tag);
    }
}

void CCScrollView::registerWithTouchDispatcher() {
    if (engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, getTouchPriority(), false);
    }
}

// Disabling also drops the gesture under way. A touch left in the array, or m_bTouchMoved left
// true, would make ccTouchBegan refuse later touches.
void CCScrollView::setTouchEnabled(bool enabled) {
    engine::CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches != nullptr) m_pTouches->removeAllObjects();
    }
}

// Makes the drag threshold a physical length: at 160 DPI and view scale 1 it is reached after 7
// points, at 320 DPI after 14. The two view scales are averaged, and without a view the scale is
// 1.
float CCScrollView::pointsToInches(float points) {
    float scale = 1.0f;
    if (engine::CCEGLViewProtocol* view = engine::CCDirector::sharedDirector()->getOpenGLView()) {
        scale = (view->getScaleX() + view->getScaleY()) / 2;
    }
    return points * scale / static_cast<float>(engine::CCDevice::getDPI());
}

// The frame in world coordinates, used for both hit testing and clipping. Its size is the view
// size times the scales of this node and all its ancestors.
engine::CCRect CCScrollView::getWorldViewRect() {
    engine::CCPoint origin = convertToWorldSpace(engine::CCPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (engine::CCNode* p = m_pParent; p != nullptr; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // Under a negative scale the converted origin is the right edge, so it moves back by the
    // width. A view 200 wide at scale -1 with origin 300 becomes origin 100, width 200.
    if (scaleX < 0) {
        origin.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return engine::CCRect(origin.x, origin.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

bool CCScrollView::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    if (!isVisible()) return false;
    const engine::CCRect frame = getWorldViewRect();
    // Once a drag has passed the threshold, no further finger joins it.
    if (m_pTouches->count() > 2 || m_bTouchMoved || !frame.containsPoint(touch->getLocation())) return false;
    if (!m_pTouches->containsObject(touch)) m_pTouches->addObject(touch);

    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = engine::CCPoint(0, 0);
        m_fTouchLength = 0;
    } else if (m_pTouches->count() == 2) {
        // The midpoint is kept in this view's space, where it stays put as the container scales.
        // The length is taken in the container's space, as ccTouchMoved will measure it.
        auto* first = static_cast<engine::CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<engine::CCTouch*>(m_pTouches->objectAtIndex(1));
        const engine::CCPoint a = convertTouchToNodeSpace(first);
        const engine::CCPoint b = convertTouchToNodeSpace(second);
        m_tTouchPoint = engine::CCPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        m_fTouchLength = distance(m_pContainer->convertTouchToNodeSpace(first),
                                  m_pContainer->convertTouchToNodeSpace(second));
        // Turns a drag that has not yet passed the threshold into a pinch.
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*) {
    if (!isVisible() || !m_pTouches->containsObject(touch)) return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        const engine::CCPoint newPoint = convertTouchToNodeSpace(touch);
        engine::CCPoint move(newPoint.x - m_tTouchPoint.x, newPoint.y - m_tTouchPoint.y);
        float dis = 0;
        if (m_eDirection == kCCScrollViewDirectionVertical) {
            dis = move.y;
        } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            dis = move.x;
        } else {
            dis = std::sqrt(move.x * move.x + move.y * move.y);
        }
        // Returning before m_tTouchPoint is updated lets small moves add up until they reach the
        // threshold. The distance along a single axis has a sign, hence the fabs.
        if (!m_bTouchMoved && std::fabs(pointsToInches(dis)) < kMoveThresholdInches) return;
        // The event that crosses the threshold moves nothing, so the content does not jump.
        if (!m_bTouchMoved) move = engine::CCPoint(0, 0);
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;
        // While the finger is outside the frame the content stays still, but m_tTouchPoint keeps
        // following it, so coming back in does not jump by the whole detour.
        if (getWorldViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kCCScrollViewDirectionHorizontal) move.y = 0;
            if (m_eDirection == kCCScrollViewDirectionVertical) move.x = 0;
            // The last move is kept as the starting speed for decelerateStep.
            m_tScrollDistance = move;
            const engine::CCPoint position = m_pContainer->getPosition();
            setContentOffset(engine::CCPoint(position.x + move.x, position.y + move.y), false);
        }
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        // Fingers that began at one point have no length to compare with.
        if (m_fTouchLength == 0.0f) return;
        auto* first = static_cast<engine::CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<engine::CCTouch*>(m_pTouches->objectAtIndex(1));
        const float length = distance(m_pContainer->convertTouchToNodeSpace(first),
                                      m_pContainer->convertTouchToNodeSpace(second));
        // Container lengths shrink as the scale grows, so the current scale cancels out and the
        // result follows the finger distance since the pinch began. From scale 1, fingers going
        // from 100 to 150 apart give 1.5; the next event at 150 apart measures 100 and gives 1.5
        // again.
        setZoomScale(getZoomScale() * length / m_fTouchLength);
    }
}

// Resets the flags once the last finger has gone. When a pinch loses one finger, m_bDragging stays
// false, so the remaining finger does not scroll.
void CCScrollView::forgetTouch(engine::CCTouch* touch) {
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*) {
    if (!m_pTouches->containsObject(touch)) return;
    // Hidden mid-gesture: the touch still goes, or new touches would be refused for good.
    if (isVisible() && m_pTouches->count() == 1 && m_bTouchMoved) {
        // This must come before forgetTouch, which clears the count and flag tested above. It also
        // clears m_bDragging, without which the first decelerateStep would stop at once.
        schedule(schedule_selector(CCScrollView::decelerateStep));
    }
    forgetTouch(touch);
}

// A cancelled touch ends the gesture without starting to coast.
void CCScrollView::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent*) {
    if (!m_pTouches->containsObject(touch)) return;
    forgetTouch(touch);
}

// Runs on each frame after a drag: moves by the remaining distance, shortens it, and ends when it
// is small or a bound is reached. A new drag stops it, so the finger takes over.
void CCScrollView::decelerateStep(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::decelerateStep));
        return;
    }
    const engine::CCPoint start = m_pContainer->getPosition();
    m_pContainer->setPosition(engine::CCPoint(start.x + m_tScrollDistance.x, start.y + m_tScrollDistance.y));

    engine::CCPoint maxBound, minBound;
    if (m_bBounceable) {
        maxBound = m_fMaxInset;
        minBound = m_fMinInset;
    } else {
        maxBound = maxContainerOffset();
        minBound = minContainerOffset();
    }
    const float x = m_pContainer->getPositionX();
    const float y = m_pContainer->getPositionY();
    m_tScrollDistance = engine::CCPoint(m_tScrollDistance.x * kDeceleration, m_tScrollDistance.y * kDeceleration);
    // The container is already there; this call applies the clamp when bouncing is off and tells
    // the delegate. Since x and y were read before the clamp, the bound test below still sees an
    // overshoot.
    setContentOffset(engine::CCPoint(x, y), false);

    const bool slow = std::fabs(m_tScrollDistance.x) <= 1 && std::fabs(m_tScrollDistance.y) <= 1;
    const bool atBound = y <= minBound.y || y >= maxBound.y || x <= minBound.x || x >= maxBound.x;
    if (slow || atBound) {
        unschedule(schedule_selector(CCScrollView::decelerateStep));
        settleContainer(true);
    }
}

// Brings the container back into the resting range on the axes that may scroll. The order of the
// limits decides where content smaller than the view rests: with limits 100 and 0, x ends at 0,
// the left edge, and y at 100, against the top.
void CCScrollView::settleContainer(bool animated) {
    const engine::CCPoint minOffset = minContainerOffset();
    const engine::CCPoint maxOffset = maxContainerOffset();
    const engine::CCPoint old = m_pContainer->getPosition();
    float x = old.x, y = old.y;
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionHorizontal) {
        x = std::max(x, minOffset.x);
        x = std::min(x, maxOffset.x);
    }
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionVertical) {
        y = std::min(y, maxOffset.y);
        y = std::max(y, minOffset.y);
    }
    // Content already in range starts no action and sends no notice.
    if (y != old.y || x != old.x) setContentOffset(engine::CCPoint(x, y), animated);
}

// Narrows the scissor box to this view's frame. m_bScissorRestored records whether an outer box
// was active, so that endClipping knows whether to put it back or switch the test off.
void CCScrollView::beginClipping() {
    if (!m_bClippingToBounds) return;
    engine::CCEGLViewProtocol* view = engine::CCDirector::sharedDirector()->getOpenGLView();
    if (view == nullptr) return;
    m_bScissorRestored = false;
    const engine::CCRect frame = getWorldViewRect();
    if (view->isScissorEnabled()) {
        m_bScissorRestored = true;
        m_tParentScissorRect = view->getScissorRect();
        // The overlap keeps a nested view inside the outer one: a frame from 0 to 200 within a
        // parent box from 100 to 400 leaves x 100, width 100.
        if (frame.intersectsRect(m_tParentScissorRect)) {
            const engine::CCRect& parent = m_tParentScissorRect;
            const float x = std::max(frame.getMinX(), parent.getMinX());
            const float y = std::max(frame.getMinY(), parent.getMinY());
            const float right = std::min(frame.getMaxX(), parent.getMaxX());
            const float top = std::min(frame.getMaxY(), parent.getMaxY());
            setScissor(view, engine::CCRect(x, y, right - x, top - y));
        }
    } else {
        engine::gl::api().glEnable(GL_SCISSOR_TEST);
        setScissor(view, frame);
    }
}

// Undoes beginClipping. m_bClippingToBounds must not change between the two calls, or the scissor
// state is left as it was set.
void CCScrollView::endClipping() {
    if (!m_bClippingToBounds) return;
    engine::CCEGLViewProtocol* view = engine::CCDirector::sharedDirector()->getOpenGLView();
    if (view == nullptr) return;
    if (m_bScissorRestored) {
        setScissor(view, m_tParentScissorRect);
    } else {
        engine::gl::api().glDisable(GL_SCISSOR_TEST);
    }
}

void CCScrollView::visit() {
    if (!isVisible()) return;
    engine::kmGLPushMatrix();
    // Read once, so that beforeDraw and afterDraw stay paired even if the grid's state changes
    // while the children draw.
    const bool gridActive = m_pGrid != nullptr && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    beginClipping();
    if (m_pChildren != nullptr && m_pChildren->count() > 0) {
        // Children with a negative z-order are drawn behind this node and the rest in front. The
        // first loop stops at the first child at 0 or above, so it relies on the array being in
        // ascending z-order.
        unsigned int i = 0;
        for (; i < m_pChildren->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(m_pChildren->objectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            child->visit();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            static_cast<engine::CCNode*>(m_pChildren->objectAtIndex(i))->visit();
        }
    } else {
        draw();
    }
    // Clipping ends before afterDraw, so this view's scissor box does not cut the grid's own
    // drawing.
    endClipping();
    if (gridActive) m_pGrid->afterDraw(this);
    engine::kmGLPopMatrix();
}

}  // namespace extension
}  // namespace engine
