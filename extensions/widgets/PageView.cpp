/*
 * Keeps a row of equally sized pages side by side and slides the whole row under a finger or a
 * timed turn. m_pages holds the row in order, and the current page's resting place is x 0, with
 * the others at whole view widths from it. Touches on the view, and touches reported by widgets on
 * the pages, meet in the press, move and release handlers; the release picks a page and
 * scrollToPage sets up a glide that update carries out frame by frame. Drags and glides both move
 * the row through scrollPages, which stops it at its ends.
 */
#include "extensions/widgets/PageView.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/touch/CCTouch.h"

namespace engine {
namespace ui {

namespace {

constexpr double kPageTurnDuration = 0.2;

}  // namespace

PageView::PageView() = default;

// The array is null when init failed before creating it, hence the check. The release gives up the
// reference that came from new in init.
PageView::~PageView() {
    if (m_pages != nullptr) {
        m_pages->removeAllObjects();
        m_pages->release();
    }
}

PageView* PageView::create() {
    PageView* view = new PageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    // A view that failed init is deleted directly above; from here on the autorelease pool owns
    // it, so a caller that keeps it must retain it or add it to a parent.
    view->autorelease();
    return view;
}

CCObject* PageView::createInstance() { return create(); }

bool PageView::init() {
    if (!Layout::init()) return false;
    // The array exists only after the layout's init, so updateChildrenSize and
    // updateChildrenPosition accept a null array in case the size changes earlier.
    m_pages = new CCArray();
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter() {
    Layout::onEnter();
    // Page turns advance only in update, so without this call scrollToPage would set up a glide
    // that never moves.
    scheduleUpdate();
}

std::string PageView::getDescription() const { return "PageView"; }

void PageView::setPageViewEventListener(CCObject* target, SEL_PageViewEvent selector) {
    m_pageViewEventListener = target;
    m_pageViewEventSelector = selector;
}

void PageView::pageTurningEvent() {
    if (m_pageViewEventListener != nullptr && m_pageViewEventSelector != nullptr) {
        (m_pageViewEventListener->*m_pageViewEventSelector)(this, kPageViewEventTurning);
    }
}

// ---- pages ----

float PageView::getPositionXByIndex(int index) const {
    // The result is relative to the current page: with a width of 480 and current page 1, page 0
    // belongs at -480 and page 3 at 960.
    return m_size.width * static_cast<float>(index - m_curPageIdx);
}

void PageView::addPage(Layout* page) {
    if (page == nullptr || page->getWidgetType() != kWidgetTypeContainer || m_pages->containsObject(page))
        return;
    if (!page->getSize().equals(m_size)) page->setSize(m_size);
    // The count is read before the page joins the array, so it equals the new page's index.
    page->setPosition(CCPoint(getPositionXByIndex(static_cast<int>(m_pages->count())), 0));
    m_pages->addObject(page);
    // The page has to be in both places: m_pages gives its order in the row, and the layout's
    // child list gets it drawn.
    Layout::addChild(page);
    updateBoundaryPages();
}

void PageView::updateBoundaryPages() {
    // m_leftChild and m_rightChild are plain pointers into the array, so this must run after each
    // change to it or they could point to a removed page.
    if (m_pages->count() == 0) {
        m_leftChild = nullptr;
        m_rightChild = nullptr;
        return;
    }
    m_leftChild = static_cast<Widget*>(m_pages->objectAtIndex(0));
    m_rightChild = static_cast<Widget*>(m_pages->lastObject());
}

void PageView::updateChildrenSize() {
    if (m_pages == nullptr) return;
    for (unsigned int i = 0; i < m_pages->count(); ++i)
        static_cast<Widget*>(m_pages->objectAtIndex(i))->setSize(m_size);
}

void PageView::updateChildrenPosition() {
    if (m_pages == nullptr) return;
    const int count = static_cast<int>(m_pages->count());
    if (count == 0) {
        m_curPageIdx = 0;
        return;
    }
    // Brings the index back into the row before positions are worked out from it.
    if (m_curPageIdx >= count) m_curPageIdx = count - 1;
    for (int i = 0; i < count; ++i) {
        static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(i)))
            ->setPosition(CCPoint(static_cast<float>(i - m_curPageIdx) * m_size.width, 0));
    }
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    // The left boundary stays 0, so the two boundaries are the view's own edges. Repositioning
    // below puts the pages back on their slots and drops a partial drag.
    m_rightBoundary = m_size.width;
    updateChildrenSize();
    updateChildrenPosition();
}

void PageView::removeChild(CCNode* child) { removeChild(child, true); }

void PageView::removeChild(CCNode* child, bool cleanup) {
    if (child != nullptr && m_pages->containsObject(child)) {
        // The node still holds the page while the layout removes it.
        m_pages->removeObject(child);
        updateBoundaryPages();
        const int count = static_cast<int>(m_pages->count());
        if (count == 0) {
            m_curPageIdx = 0;
        } else if (m_curPageIdx >= count) {
            m_curPageIdx = count - 1;
        }
    }
    Layout::removeChild(child, cleanup);
}

void PageView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    // The array and the boundary pointers are cleared before the layout lets go of the children,
    // so no pointer to a released page is left here.
    m_pages->removeAllObjects();
    updateBoundaryPages();
    m_curPageIdx = 0;
    Layout::removeAllChildrenWithCleanup(cleanup);
}

// ---- moving ----

void PageView::movePages(float offset) {
    for (unsigned int i = 0; i < m_pages->count(); ++i) {
        Widget* page = static_cast<Widget*>(m_pages->objectAtIndex(i));
        m_movePagePoint = CCPoint(page->getPosition().x + offset, page->getPosition().y);
        page->setPosition(m_movePagePoint);
    }
}

bool PageView::scrollPages(float offset) {
    if (m_pages->count() == 0 || m_leftChild == nullptr || m_rightChild == nullptr) return false;
    // The limit follows the last drag direction, not the sign of the offset.
    if (m_touchMoveDir == kPageViewTouchRight && m_leftChild->getLeftInParent() + offset >= m_leftBoundary) {
        // Only the remaining gap is moved: with the first page's left edge at -30 and an offset of
        // 50, the row moves 30 and its edge lands exactly on the boundary.
        movePages(m_leftBoundary - m_leftChild->getLeftInParent());
        return false;
    }
    if (m_touchMoveDir == kPageViewTouchLeft &&
        m_rightChild->getRightInParent() + offset <= m_rightBoundary) {
        // The same at the other end: in a view 480 wide, a last page ending at 500 and an offset
        // of -50 move the row by -20.
        movePages(m_rightBoundary - m_rightChild->getRightInParent());
        return false;
    }
    movePages(offset);
    return true;
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages->count())) return;
    // The index changes at once, not when the glide ends, so getCurPageIndex already gives the
    // target during the turn.
    m_curPageIdx = index;
    Widget* page = static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(index)));
    // The signed distance brings the page to x 0. A page at x 200 gives -200, a speed of 200 / 0.2
    // = 1000 points per second, and direction 0, leftwards.
    m_autoScrollDistance = -page->getPosition().x;
    m_autoScrollSpeed =
        static_cast<float>(std::fabs(static_cast<double>(m_autoScrollDistance)) / kPageTurnDuration);
    m_autoScrollDir = m_autoScrollDistance > 0 ? 1 : 0;
    m_isAutoScrolling = true;
}

void PageView::update(float dt) {
    if (!m_isAutoScrolling) return;
    // m_autoScrollDistance is what is left to travel and shrinks towards zero. The last step is
    // cut to the remainder: with -30 left and a step of 50, the row moves 30, not 50. A glide of
    // zero distance ends on its first update.
    const float step = m_autoScrollSpeed * dt;
    if (m_autoScrollDir == 0) {
        float travel = step;
        if (m_autoScrollDistance + step < 0) {
            m_autoScrollDistance += step;
        } else {
            travel = -m_autoScrollDistance;
            m_autoScrollDistance = 0;
            m_isAutoScrolling = false;
        }
        scrollPages(-travel);
    } else {
        float travel = step;
        if (m_autoScrollDistance - step > 0) {
            m_autoScrollDistance -= step;
        } else {
            travel = m_autoScrollDistance;
            m_autoScrollDistance = 0;
            m_isAutoScrolling = false;
        }
        scrollPages(travel);
    }
    // Sent after the last move and with the flag already cleared, so a listener may start another
    // turn from inside the event.
    if (!m_isAutoScrolling) pageTurningEvent();
}

// ---- touches ----

bool PageView::onTouchBegan(CCTouch* touch, CCEvent* event) {
    const bool pass = Layout::onTouchBegan(touch, event);
    // Only a touch that hit the view sets the drag's starting point; m_touchStartPos is relied on
    // as filled in by the layout's handler.
    if (m_hit) handlePressLogic(m_touchStartPos);
    return pass;
}

void PageView::onTouchMoved(CCTouch* touch, CCEvent*) {
    // The view's own focus does not follow the finger: only the pages do.
    if (touch != nullptr) m_touchMovePos = touch->getLocation();
    handleMoveLogic(m_touchMovePos);
    // Reports the move to the parent as well, so an enclosing scrolling widget can take part in
    // the drag.
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(kTouchEventMoved, this, m_touchMovePos);
    moveEvent();
}

void PageView::onTouchEnded(CCTouch* touch, CCEvent* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(m_touchEndPos);
}

void PageView::onTouchCancelled(CCTouch* touch, CCEvent* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch != nullptr ? touch->getLocation() : m_touchMovePos);
}

void PageView::checkChildInfo(int phase, Widget* sender, const CCPoint& point) {
    interceptTouchEvent(phase, sender, point);
}

void PageView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    switch (handleState) {
        case kTouchEventBegan:
            handlePressLogic(touchPoint);
            break;
        case kTouchEventMoved:
            // Only sideways travel counts. With the press at x 100, a finger at 105 leaves the
            // widget focused; at 106 it loses focus and the row moves by the whole 6 points,
            // because the last recorded position is still the press.
            if (std::fabs(sender->getTouchStartPos().x - touchPoint.x) > m_childFocusCancelOffset) {
                sender->setFocused(false);
                handleMoveLogic(touchPoint);
            }
            break;
        case kTouchEventEnded:
            handleReleaseLogic(touchPoint);
            break;
        default:
            break;
    }
}

void PageView::handlePressLogic(const CCPoint& touchPoint) {
    m_touchMoveStartLocation = convertToNodeSpace(touchPoint).x;
}

void PageView::handleMoveLogic(const CCPoint& touchPoint) {
    const float x = convertToNodeSpace(touchPoint).x;
    const float offset = x - m_touchMoveStartLocation;
    // Each call moves the row by the change since the previous one, so the position must be stored
    // every time. An offset of zero keeps the last direction, which scrollPages needs for its
    // limits.
    m_touchMoveStartLocation = x;
    if (offset < 0) {
        m_touchMoveDir = kPageViewTouchLeft;
    } else if (offset > 0) {
        m_touchMoveDir = kPageViewTouchRight;
    }
    scrollPages(offset);
}

void PageView::handleReleaseLogic(const CCPoint&) {
    const int count = static_cast<int>(m_pages->count());
    if (count == 0) return;
    Widget* current = static_cast<Widget*>(m_pages->objectAtIndex(static_cast<unsigned int>(m_curPageIdx)));
    // The current page rests at x 0, so its x is the distance dragged. In a view 480 wide, -240 or
    // less turns forward and 240 or more turns back.
    const float x = current->getPosition().x;
    const float half = m_size.width / 2.0f;
    if (x <= -half) {
        if (m_curPageIdx + 1 < count) {
            scrollToPage(m_curPageIdx + 1);
        } else {
            // There is no next page, so the row returns in one step instead of gliding.
            scrollPages(-x);
        }
    } else if (x >= half) {
        if (m_curPageIdx > 0) {
            scrollToPage(m_curPageIdx - 1);
        } else {
            scrollPages(-x);
        }
    } else {
        // A short drag, or none, still starts a glide to the same page, so the turning event
        // follows even though the index has not changed.
        scrollToPage(m_curPageIdx);
    }
}

// ---- cloning ----

Widget* PageView::createCloneInstance() { return create(); }

void PageView::copyClonedWidgetChildren(Widget* widget) {
    auto* model = dynamic_cast<PageView*>(widget);
    if (model == nullptr) return;
    CCArray* pages = model->getPages();
    for (unsigned int i = 0; i < pages->count(); ++i) {
        // Clones go in through addPage so that they are sized, placed and entered in m_pages; a
        // null result is ignored there.
        addPage(Layout::asLayout(static_cast<Widget*>(pages->objectAtIndex(i))->clone()));
    }
}

void PageView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<PageView*>(widget);
    if (model == nullptr) return;
    Layout::copySpecialProperties(model);
}

}  // namespace ui
}  // namespace engine
