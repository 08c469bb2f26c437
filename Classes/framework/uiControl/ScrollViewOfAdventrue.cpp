/*
 * Scrolls a container node inside a fixed view rectangle by dragging, lets it glide after release
 * and draws it clipped to that rectangle. The container's position is the content offset;
 * dragging, gliding and zooming all end in setContentOffset, which moves it and tells the
 * delegate. A drag leaves its last step in m_tScrollDistance, from which the scheduled
 * deaccelerateScrolling continues until relocateContainer brings the content back into range. Both
 * scheduled methods stop once m_bDragging is set. Call setViewSize before setContentSize, because
 * the bounce limits are computed only in the latter.
 */
#include "Classes/framework/uiControl/ScrollViewOfAdventrue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/framework/uiControl/ScrollViewParts.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCSelectors.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {
namespace extension {

ScrollViewOfAdventrue::~ScrollViewOfAdventrue() {
    // The array is owned through the reference taken by new in initWithViewSize; it is still null
    // when init failed early. The container needs no release here, since it is held as a child.
    if (m_pTouches != nullptr) m_pTouches->release();
}

ScrollViewOfAdventrue* ScrollViewOfAdventrue::create() {
    auto* view = new ScrollViewOfAdventrue();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollViewOfAdventrue::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

// Resets delegate, direction, bounce and clipping, so options set before this call are lost; the
// swallow flag is kept. A container passed in gets the same zero anchor as a new one, through
// addChild.
bool ScrollViewOfAdventrue::initWithViewSize(const CCSize& size, CCNode* container) {
    if (!CCLayer::init()) return false;
    m_pContainer = container;
    if (m_pContainer == nullptr) {
        m_pContainer = CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPoint(0, 0));
    }
    setViewSize(size);
    setTouchEnabled(true);
    // A repeated init drops the array of the previous one instead of leaking it.
    if (m_pTouches != nullptr) m_pTouches->release();
    m_pTouches = new CCArray();
    m_pTouches->init();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = 2;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0;
    // m_pContainer must already be set here: addChild compares against it to attach the container
    // to the view itself.
    addChild(m_pContainer);
    // Equal limits make setZoomScale clamp every request to 1.
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

void ScrollViewOfAdventrue::setViewSize(const CCSize& size) {
    m_viewSize = size;
    // The qualified call sizes the view itself; the override in this class would resize the
    // container.
    CCLayer::setContentSize(size);
}

void ScrollViewOfAdventrue::setContentSize(const CCSize& size) {
    if (m_pContainer == nullptr) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

CCSize ScrollViewOfAdventrue::getContentSize() {
    return m_pContainer != nullptr ? m_pContainer->getContentSize() : CCSize(0, 0);
}

void ScrollViewOfAdventrue::setContainer(CCNode* container) {
    removeAllChildrenWithCleanup(true);
    if (container == nullptr) container = CCLayer::create();
    // Assigned before addChild, which would otherwise put the new container inside the one just
    // removed.
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContainer);
    setViewSize(m_viewSize);
}

CCPoint ScrollViewOfAdventrue::getContentOffset() const { return m_pContainer->getPosition(); }

// Widens the offset range by a fifth of the view on each side for the bounce. With a view 200 wide
// and content 500 wide, the x range -300..0 becomes -340..40.
void ScrollViewOfAdventrue::updateInset() {
    if (m_pContainer == nullptr) return;
    const CCPoint max = maxContainerOffset();
    const CCPoint min = minContainerOffset();
    m_fMaxInset = CCPoint(max.x + m_viewSize.width * 0.2f, max.y + m_viewSize.height * 0.2f);
    m_fMinInset = CCPoint(min.x - m_viewSize.width * 0.2f, min.y - m_viewSize.height * 0.2f);
}

CCPoint ScrollViewOfAdventrue::minContainerOffset() { return scrollparts::minOffset(m_pContainer, m_viewSize); }

CCPoint ScrollViewOfAdventrue::maxContainerOffset() { return CCPoint(0, 0); }

void ScrollViewOfAdventrue::setContentOffset(const CCPoint& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.15f);
        return;
    }
    CCPoint p = offset;
    // Without bounce an immediate move is held in range: for a range of -300..0, a request of -350
    // becomes -300. With bounce the content may follow the finger past its ends.
    if (!m_bBounceable) {
        const CCPoint min = minContainerOffset();
        const CCPoint max = maxContainerOffset();
        p.x = std::max(min.x, std::min(max.x, p.x));
        p.y = std::max(min.y, std::min(max.y, p.y));
    }
    m_pContainer->setPosition(p);
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

// CCMoveTo moves the container without passing through setContentOffset, so the delegate hears of
// the movement from the scheduled performedAnimatedScroll. The callback at the end of the sequence
// stops those reports.
void ScrollViewOfAdventrue::setContentOffsetInDuration(const CCPoint& offset, float seconds) {
    m_pContainer->runAction(CCSequence::createWithTwoActions(
        CCMoveTo::create(seconds, offset),
        CCCallFuncN::create(this, callfuncN_selector(ScrollViewOfAdventrue::stoppedAnimatedScroll))));
    schedule(schedule_selector(ScrollViewOfAdventrue::performedAnimatedScroll));
}

void ScrollViewOfAdventrue::stoppedAnimatedScroll(CCNode*) {
    unschedule(schedule_selector(ScrollViewOfAdventrue::performedAnimatedScroll));
}

void ScrollViewOfAdventrue::performedAnimatedScroll(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(ScrollViewOfAdventrue::performedAnimatedScroll));
        return;
    }
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

float ScrollViewOfAdventrue::getZoomScale() { return m_pContainer->getScale(); }

void ScrollViewOfAdventrue::setZoomScale(float scale) {
    if (m_pContainer->getScale() == scale) return;
    const CCPoint centre = m_fTouchLength != 0
                               ? m_tTouchPoint
                               : convertToWorldSpace(CCPoint(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f));
    // Remembers which point of the content lies at the centre, so that the same point can be put
    // back there after scaling. If it lies at world x 100 and lands at 200, the offset below
    // changes by -100.
    const CCPoint oldCentre = m_pContainer->convertToNodeSpace(centre);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const CCPoint newCentre = m_pContainer->convertToWorldSpace(oldCentre);
    if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidZoom(this);
    const CCPoint at = m_pContainer->getPosition();
    setContentOffset(CCPoint(at.x + centre.x - newCentre.x, at.y + centre.y - newCentre.y), false);
}

void ScrollViewOfAdventrue::setTouchEnabled(bool enabled) {
    CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        // Forgets held touches, so that the next one counts as the first again. The array does not
        // exist yet if this runs before initWithViewSize has created it.
        if (m_pTouches != nullptr) m_pTouches->removeAllObjects();
    }
}

void ScrollViewOfAdventrue::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), m_bTouchSwallow);
}

bool ScrollViewOfAdventrue::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isVisible()) return false;
    // Once a drag has moved, further fingers are refused, so a pinch must begin before the first
    // finger moves. A third touch is still stored, but with three held ccTouchMoved neither drags
    // nor zooms.
    if (m_pTouches->count() > 2 || m_bTouchMoved) return false;
    const CCPoint location = touch->getLocation();
    if (!scrollparts::inside(scrollparts::screenRect(this, m_viewSize), location)) return false;
    if (!m_pTouches->containsObject(touch)) m_pTouches->addObject(touch);
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertToNodeSpace(location);
        m_bTouchMoved = false;
        // Also halts a running glide, which checks this flag at its next step. The zeroed distance
        // below keeps an old speed from being reused.
        m_bDragging = true;
        m_tScrollDistance = CCPoint(0, 0);
        m_fTouchLength = 0;
    } else if (m_pTouches->count() == 2) {
        auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        const CCPoint a = convertToNodeSpace(first->getLocation());
        const CCPoint b = convertToNodeSpace(second->getLocation());
        m_tTouchPoint = CCPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        m_fTouchLength = scrollparts::touchDistance(m_pContainer, first, second);
        // Stays false when one of the two fingers lifts, so the remaining one does not drag until
        // a new first touch begins.
        m_bDragging = false;
    }
    // Taken again for each accepted touch; ccTouchEnded measures the movement from here.
    m_tStartOffset = getContentOffset();
    return true;
}

void ScrollViewOfAdventrue::pinchStep() {
    auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float length = scrollparts::touchDistance(m_pContainer, first, second);
    // The zero test avoids a division by zero when both touches began at one point. A spread from
    // 100 to 150 asks for 1.5 times the current scale, before clamping.
    if (m_fTouchLength != 0) setZoomScale(getZoomScale() * length / m_fTouchLength);
}

void ScrollViewOfAdventrue::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!isVisible() || !m_pTouches->containsObject(touch)) return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        m_bTouchMoved = true;
        const CCPoint newPoint = convertToNodeSpace(touch->getLocation());
        CCPoint move(newPoint.x - m_tTouchPoint.x, newPoint.y - m_tTouchPoint.y);
        // Updated before the bounds test, so a finger that leaves the view and returns continues
        // from its latest point; the content does not jump by the path travelled outside.
        m_tTouchPoint = newPoint;
        if (!scrollparts::inside(scrollparts::screenRect(this, m_viewSize), convertToWorldSpace(newPoint))) return;
        // Direction 0 scrolls only in x and 1 only in y; with 2 both parts of the move are kept.
        if (m_eDirection == 0) {
            move.y = 0;
        } else if (m_eDirection == 1) {
            move.x = 0;
        }
        const CCPoint at = m_pContainer->getPosition();
        // The last step of the drag becomes the first step of the glide.
        m_tScrollDistance = move;
        setContentOffset(CCPoint(at.x + move.x, at.y + move.y), false);
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        pinchStep();
    }
}

void ScrollViewOfAdventrue::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (!isVisible()) return;
    if (m_pTouches->containsObject(touch)) {
        // Tested before the touch is removed, while the last finger still counts as 1. The flag
        // m_bDragging is cleared further down in this call, so the first glide step is not
        // cancelled by it.
        if (m_pTouches->count() == 1 && m_bTouchMoved) {
            schedule(schedule_selector(ScrollViewOfAdventrue::deaccelerateScrolling));
        }
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
    // Only x counts, in whole points: a shift of 30.9 truncates to 30 and is no move, while 31 is
    // one. The glide that follows does not change the answer.
    const int moved = std::abs(truncToInt(getContentOffset().x - m_tStartOffset.x));
    if (moved > 30) {
        m_bMoved = true;
        m_tStartOffset = getContentOffset();
    } else {
        m_bMoved = false;
    }
}

// A cancelled touch starts no glide and leaves m_bMoved as the last ended touch set it.
void ScrollViewOfAdventrue::ccTouchCancelled(CCTouch* touch, CCEvent*) {
    if (!isVisible()) return;
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void ScrollViewOfAdventrue::deaccelerateScrolling(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(ScrollViewOfAdventrue::deaccelerateScrolling));
        return;
    }
    const CCPoint max = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    const CCPoint min = m_bBounceable ? m_fMinInset : minContainerOffset();
    // Each step is 0.95 of the one before, and the glide ends when both parts are at most 1 point.
    // A release at 20 points a step lasts 59 steps unless an end of the range comes first.
    const bool ends = scrollparts::glideStep(m_pContainer, m_tScrollDistance, 0.95f, 1, min, max);
    // The container has already moved; this call applies the clamp when bounce is off and notifies
    // the delegate.
    setContentOffset(m_pContainer->getPosition(), false);
    if (ends) {
        unschedule(schedule_selector(ScrollViewOfAdventrue::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void ScrollViewOfAdventrue::relocateContainer(bool animated) {
    const CCPoint min = minContainerOffset();
    const CCPoint max = maxContainerOffset();
    const CCPoint old = m_pContainer->getPosition();
    float newX = old.x;
    float newY = old.y;
    // The two axes clamp in opposite order, which matters when the content is smaller than the
    // view. For a view of 200 and content of 100, min is 100 and max 0: x ends at 0, at the left,
    // and y at 100, at the top.
    if (m_eDirection == 0 || m_eDirection == 2) newX = std::min(std::max(newX, min.x), max.x);
    if (m_eDirection == 1 || m_eDirection == 2) newY = std::max(std::min(newY, max.y), min.y);
    if (newX != old.x || newY != old.y) setContentOffset(CCPoint(newX, newY), animated);
}

void ScrollViewOfAdventrue::addChild(CCNode* child) { addChild(child, child->getZOrder(), child->getTag()); }

void ScrollViewOfAdventrue::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

// The shorter overloads end here. Children other than the container go into it, so they scroll
// with it; each gets a zero anchor, so its position means its lower-left corner.
void ScrollViewOfAdventrue::addChild(CCNode* child, int zOrder, int tag) {
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (child == m_pContainer) {
        CCLayer::addChild(child, zOrder, tag);
    } else if (m_pContainer != nullptr) {
        m_pContainer->addChild(child, zOrder, tag);
    }
}

void ScrollViewOfAdventrue::visit() {
    if (!isVisible()) return;
    // Must be matched by the pop at the end; the return for a hidden view comes before it.
    kmGLPushMatrix();
    const bool gridActive = m_pGrid != nullptr && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    if (m_bClippingToBounds) scrollparts::beginScissor(m_clip, this, m_viewSize);
    unsigned int i = 0;
    const unsigned int count = m_pChildren != nullptr ? m_pChildren->count() : 0;
    for (; i < count; ++i) {
        auto* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        // Relies on the children being in z-order: negative ones draw before the view itself, and
        // the second loop continues from the same index.
        if (child->getZOrder() >= 0) break;
        child->visit();
    }
    draw();
    for (; i < count; ++i) static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
    // Ended before the grid's afterDraw, so the clip covers just the children and draw.
    if (m_bClippingToBounds) scrollparts::endScissor(m_clip);
    if (gridActive) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

}  // namespace extension
}  // namespace engine
