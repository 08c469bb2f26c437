/*
 * Turns touches on a clipped layer into page turns of the one container it holds. ccTouchBegan
 * collects the fingers, ccTouchMoved only marks a drag or runs a pinch, and ccTouchEnded shifts
 * the container and schedules deaccelerateScrolling, which ticks until relocateContainer picks the
 * resting place. m_pTouches, m_bDragging and m_bTouchMoved are shared by these handlers and decide
 * which gesture is running. Initialisation has to come first, since the handlers use the container
 * and the touch array without a null check.
 */
#include "Classes/framework/uiControl/CCScrollView.h"

#include "Classes/framework/uiControl/ScrollViewParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCSelectors.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/support/CCLog.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using engine::CCTouch;

namespace extool {

CCScrollView::~CCScrollView() {
    if (m_pTouches != nullptr) m_pTouches->release();
}

CCScrollView* CCScrollView::create() {
    auto* view = new CCScrollView();
    if (!view->init()) {
        // Deleted directly because the view has not been autoreleased yet.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollView::initWithViewSize(const CCSize& size, CCNode* container) {
    if (!engine::CCLayer::init()) return false;
    m_pContainer = container;
    if (m_pContainer == nullptr) {
        m_pContainer = engine::CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPoint(0, 0));
    }
    setViewSize(size);
    setTouchEnabled(true);
    // A second initialisation would otherwise leak the array made by the first.
    if (m_pTouches != nullptr) m_pTouches->release();
    m_pTouches = new engine::CCArray();
    m_pTouches->init();
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = Both;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0;
    // Has to follow the assignment of m_pContainer: addChild recognises the container by that
    // pointer and puts only it into the layer itself.
    addChild(m_pContainer);
    // With both limits at 1, setZoomScale turns a request for 1.5 into max(1, min(1, 1.5)) = 1.
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

void CCScrollView::setViewSize(const CCSize& size) {
    m_viewSize = size;
    // The qualified call bypasses this class's own setContentSize, which would resize the
    // container instead of the layer.
    engine::CCLayer::setContentSize(size);
}

void CCScrollView::setContentSize(const CCSize& size) {
    if (m_pContainer == nullptr) return;
    m_pContainer->setContentSize(size);
    // The insets derive from the container's range, so they are recomputed after the resize, not
    // before.
    updateInset();
}

CCSize CCScrollView::getContentSize() {
    return m_pContainer != nullptr ? m_pContainer->getContentSize() : CCSize(0, 0);
}

// The old container is removed along with the other children, so m_pContainer must be replaced
// before addChild compares against it. The insets keep their old values until setContentSize runs.
void CCScrollView::setContainer(CCNode* container) {
    removeAllChildrenWithCleanup(true);
    if (container == nullptr) {
        // An empty layer keeps the view whole: the removed node is never used again.
        container = engine::CCLayer::create();
    }
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContainer);
    setViewSize(m_viewSize);
}

// Widens the resting range by a tenth of the view on each side, the room a bounceable glide may
// use. With a 200 wide view and a range of -400 to 0, the insets are -420 and 20.
void CCScrollView::updateInset() {
    if (m_pContainer == nullptr) return;
    const CCPoint max = maxContainerOffset();
    const CCPoint min = minContainerOffset();
    m_fMaxInset = CCPoint(max.x + m_viewSize.width * 0.1f, max.y + m_viewSize.height * 0.1f);
    m_fMinInset = CCPoint(min.x - m_viewSize.width * 0.1f, min.y - m_viewSize.height * 0.1f);
}

CCPoint CCScrollView::minContainerOffset() { return scrollparts::minOffset(m_pContainer, m_viewSize); }

CCPoint CCScrollView::maxContainerOffset() { return CCPoint(0, 0); }

CCPoint CCScrollView::getContentOffset() const { return m_pContainer->getPosition(); }

// An animated move goes to the given offset unclamped; the range check below applies only to the
// direct path of a view that does not bounce.
void CCScrollView::setContentOffset(const CCPoint& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.05f);
        return;
    }
    CCPoint p = offset;
    if (!m_bBounceable) {
        const CCPoint min = minContainerOffset();
        const CCPoint max = maxContainerOffset();
        // With a range of -400 to 0, 30 becomes 0 and -450 becomes -400. Should min exceed max,
        // min wins.
        p.x = std::max(min.x, std::min(max.x, p.x));
        p.y = std::max(min.y, std::min(max.y, p.y));
    }
    m_pContainer->setPosition(p);
}

// The move itself is an action on the container. The scheduled performedAnimatedScroll only
// watches for a drag, and the callback at the end of the sequence unschedules it.
void CCScrollView::setContentOffsetInDuration(const CCPoint& offset, float seconds) {
    m_pContainer->runAction(engine::CCSequence::createWithTwoActions(
        engine::CCMoveTo::create(seconds, offset),
        engine::CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll))));
    schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

void CCScrollView::stoppedAnimatedScroll(CCNode*) { unschedule(schedule_selector(CCScrollView::performedAnimatedScroll)); }

// A drag ends the watching, not the move: the container's action runs on to its target.
void CCScrollView::performedAnimatedScroll(float) {
    if (m_bDragging) unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

float CCScrollView::getZoomScale() { return m_pContainer->getScale(); }

void CCScrollView::setZoomScale(float scale) {
    // Nothing to re-centre when the scale already matches.
    if (m_pContainer->getScale() == scale) return;
    const CCPoint centre = m_fTouchLength != 0
                               ? m_tTouchPoint
                               : convertToWorldSpace(CCPoint(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f));
    const CCPoint oldCentre = m_pContainer->convertToNodeSpace(centre);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const CCPoint newCentre = m_pContainer->convertToWorldSpace(oldCentre);
    const CCPoint at = m_pContainer->getPosition();
    setContentOffset(CCPoint(at.x + centre.x - newCentre.x, at.y + centre.y - newCentre.y), false);
}

// Disabling forgets the held fingers. A finger still down is then unknown to ccTouchEnded, so
// lifting it starts no glide.
void CCScrollView::setTouchEnabled(bool enabled) {
    engine::CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches != nullptr) m_pTouches->removeAllObjects();
    }
}

void CCScrollView::registerWithTouchDispatcher() {
    // The false leaves touches unswallowed, so delegates behind this one, such as buttons in the
    // content, can receive them too.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

// Claims a touch that lands inside the view. The first finger starts a drag, and a second turns it
// into a pinch by clearing m_bDragging. When one pinching finger lifts, the flag stays clear, so
// the remaining finger neither drags nor starts a glide.
bool CCScrollView::ccTouchBegan(CCTouch* touch, engine::CCEvent*) {
    if (!isVisible()) return false;
    // Once a single finger has moved, further fingers are refused, so a pinch has to begin before
    // the drag does.
    if (m_pTouches->count() > 2 || m_bTouchMoved) return false;
    const CCPoint location = touch->getLocation();
    if (!scrollparts::inside(scrollparts::screenRect(this, m_viewSize), location)) return false;
    if (!m_pTouches->containsObject(touch)) m_pTouches->addObject(touch);
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertToNodeSpace(location);
        m_bTouchMoved = false;
        m_bDragging = true;
        // Cleared so that a release too short to turn the page does not glide on with the distance
        // of an earlier drag.
        m_tScrollDistance = CCPoint(0, 0);
        m_fTouchLength = 0;
    } else if (m_pTouches->count() == 2) {
        auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        const CCPoint a = convertToNodeSpace(first->getLocation());
        const CCPoint b = convertToNodeSpace(second->getLocation());
        m_tTouchPoint = CCPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        // The reference length for the whole pinch; pinchStep compares with it and does not update
        // it.
        m_fTouchLength = scrollparts::touchDistance(m_pContainer, first, second);
        m_bDragging = false;
    }
    return true;
}

// Needs exactly two held touches. Fingers grown from 100 to 150 apart ask for 1.5 times the
// current scale, which setZoomScale then limits. A zero starting length is skipped because it
// would be the divisor.
void CCScrollView::pinchStep() {
    auto* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    auto* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float length = scrollparts::touchDistance(m_pContainer, first, second);
    if (m_fTouchLength != 0) setZoomScale(getZoomScale() * length / m_fTouchLength);
}

void CCScrollView::ccTouchMoved(CCTouch* touch, engine::CCEvent*) {
    if (!isVisible() || !m_pTouches->containsObject(touch)) return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        // Only a mark: the container is not moved until the finger lifts.
        m_bTouchMoved = true;
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        pinchStep();
    }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, engine::CCEvent*) {
    if (!isVisible()) return;
    const bool held = m_pTouches->containsObject(touch);
    if (held && m_pTouches->count() == 1 && m_bDragging) {
        // Set even when no move event arrived, so a plain tap also schedules the glide and ends in
        // a snap.
        m_bTouchMoved = true;
        const CCPoint newPoint = convertToNodeSpace(touch->getLocation());
        CCPoint move(newPoint.x - m_tTouchPoint.x, newPoint.y - m_tTouchPoint.y);
        CCLog("moveDistance.x==%f", move.x);
        bool turn = false;
        if (m_eDirection == Horizontal) {
            // The drag is cut to whole units first. With a page width of 300, a drag of 100.9
            // counts as 100 and is not enough, while 101 turns the page. In direction Both, turn
            // stays false.
            turn = std::abs(engine::truncToInt(move.x)) > m_fPageWidth / 3;
        } else if (m_eDirection == Vertical) {
            turn = std::abs(engine::truncToInt(move.y)) > m_fPageWidth / 3;
        }
        if (turn) {
            m_tTouchPoint = newPoint;
            // Half the drag is applied, and the other axis is dropped: a horizontal drag of (-150,
            // 20) gives (-75, 0). The same vector is kept as the distance for the glide.
            move = m_eDirection == Horizontal ? CCPoint(move.x / 2, 0) : CCPoint(0, move.y / 2);
            const CCPoint at = m_pContainer->getPosition();
            const float newX = at.x + move.x;
            const float newY = at.y + move.y;
            CCLog("newX==%f", newX);
            m_tScrollDistance = move;
            setContentOffset(CCPoint(newX, newY), false);
        }
    } else if (held && m_pTouches->count() == 2 && !m_bDragging) {
        pinchStep();
    }
    if (held) {
        if (m_pTouches->count() == 1 && m_bTouchMoved) {
            // Scheduled while m_bDragging is still set; the flag is cleared at the end of this
            // method, before the first tick can see it. Left set, it would make that tick cancel
            // the glide.
            schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        }
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// Unlike a release, a cancel starts no glide and no snap; the container stays where it is.
void CCScrollView::ccTouchCancelled(CCTouch* touch, engine::CCEvent*) {
    if (!isVisible()) return;
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// One tick of the glide. A new drag stops it without snapping, since the release of that drag
// schedules it again.
void CCScrollView::deaccelerateScrolling(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }
    const CCPoint max = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    const CCPoint min = m_bBounceable ? m_fMinInset : minContainerOffset();
    const bool ends = scrollparts::glideStep(m_pContainer, m_tScrollDistance, 0.2f, 0.3f, min, max);
    // Puts the position through setContentOffset again so that a view without bounce is clamped.
    setContentOffset(m_pContainer->getPosition(), false);
    if (ends) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void CCScrollView::tellPage(int page) {
    if (m_pPageDelegate != nullptr) m_pPageDelegate->onPageChanged(page);
}

// The new x is worked out first, then the listener is told, and only then is the container moved
// and m_fPageOffset stored. A listener that reads getPageOffset therefore still sees the previous
// page.
void CCScrollView::relocateContainer(bool animated) {
    const CCPoint min = minContainerOffset();
    const CCPoint max = maxContainerOffset();
    const CCPoint old = m_pContainer->getPosition();
    float newX = old.x;
    float newY = old.y;
    if (m_eDirection == Horizontal || m_eDirection == Both) {
        int pages = m_nPageCount;
        // The snap divides by the page width: without one there are no pages to snap to.
        if (pages > 0 && !(m_fPageWidth > 0)) {
            if (!m_bWidthWarned) {
                m_bWidthWarned = true;
                CCLog("CCScrollView: %d pages without a page width; no paging", pages);
            }
            pages = 0;
        }
        const float width = m_fPageWidth;
        // The resting x of the last page: 3 pages of 320 give -640.
        const float last = -(width * static_cast<float>(pages - 1));
        if (pages == 0) {
            // When min exceeds max, this nesting lets max win for x; the y clamp below is nested
            // the other way, so there min wins.
            newX = std::min(std::max(newX, min.x), max.x);
        } else if (newX > 0) {
            newX = 0;
            tellPage(0);
        } else if (newX < 0 && newX > last) {
            // At least 1, because it is the divisor of the remainders below and a width such as
            // 0.5 truncates to 0.
            const int whole = std::max(1, engine::truncToInt(width));
            const double pageOf = static_cast<double>(newX) / width;
            // The container moved right, towards earlier pages. With width 320 and page offset
            // -320, x = -200 leaves r = 320 - 200 = 120, above 96, so it snaps to 0. At x = -240,
            // r is 80 and it returns to -320.
            if (m_fPageOffset < newX) {
                const int r = whole - (engine::truncToInt(-newX) % whole);
                if (r > 0.3 * whole) {
                    newX = static_cast<float>(engine::truncToInt(pageOf)) * width;
                } else {
                    newX = static_cast<float>(engine::truncToInt(pageOf - 1)) * width;
                }
            } else {
                // The container moved left or stayed. With width 320 and page offset 0, x = -80
                // gives r = 80, below 96, and falls back to 0; x = -120 gives 120 and goes on to
                // -320, page 1.
                const int r = engine::truncToInt(-newX) % whole;
                if (r < 0.3 * whole) {
                    newX = static_cast<float>(engine::truncToInt(pageOf)) * width;
                } else {
                    newX = static_cast<float>(engine::truncToInt(pageOf) - 1) * width;
                }
            }
            tellPage(engine::truncToInt(-newX / width));
        } else if (newX < last) {
            newX = last;
            tellPage(pages - 1);
        } else if (newX == 0) {
            newX = 0;
            tellPage(0);
        }
    }
    if (m_eDirection == Vertical || m_eDirection == Both) {
        newY = std::max(std::min(newY, max.y), min.y);
    }
    if (newX != old.x || newY != old.y) setContentOffset(CCPoint(newX, newY), animated);
    // Holds the target even while an animated move is still on its way, as the next snap judges
    // its direction against it.
    m_fPageOffset = newX;
}

void CCScrollView::addChild(CCNode* child) { addChild(child, child->getZOrder(), child->getTag()); }

void CCScrollView::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child->getTag()); }

// Callers add content to the view, but it lands in the container so that it scrolls. Each child's
// anchor is set to the lower left corner, replacing its own. The child must not be null.
void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (child == m_pContainer) {
        engine::CCLayer::addChild(child, zOrder, tag);
    } else if (m_pContainer != nullptr) {
        m_pContainer->addChild(child, zOrder, tag);
    }
}

// Paired with afterDraw through m_clip. Both read the flag, so it must not change while the
// children draw.
void CCScrollView::beforeDraw() {
    if (m_bClippingToBounds) scrollparts::beginScissor(m_clip, this, m_viewSize);
}

void CCScrollView::afterDraw() {
    if (m_bClippingToBounds) scrollparts::endScissor(m_clip);
}

// Draws in the order of transform, clip, children below zero, the layer itself, remaining
// children. The clip is closed before the grid finishes and the matrix is popped last, so neither
// leaks into the nodes drawn next.
void CCScrollView::visit() {
    if (!isVisible()) return;
    engine::kmGLPushMatrix();
    const bool gridActive = m_pGrid != nullptr && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    beforeDraw();
    unsigned int i = 0;
    const unsigned int count = m_pChildren != nullptr ? m_pChildren->count() : 0;
    for (; i < count; ++i) {
        auto* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        // The first child at zero or above ends this pass; the loop after draw() continues from
        // the same index.
        if (child->getZOrder() >= 0) break;
        child->visit();
    }
    draw();
    for (; i < count; ++i) static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
    afterDraw();
    if (gridActive) m_pGrid->afterDraw(this);
    engine::kmGLPopMatrix();
}

}  // namespace extool
