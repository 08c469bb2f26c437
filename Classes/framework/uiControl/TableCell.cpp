/*
 * Gives a list cell its touch registration and the tests that tell a tap from a drag. ccTouchBegan
 * records the touch point and the list's offset, and isClickValid later judges the press from
 * these two values. The list must be set with setScrollView before a touch begins, or there is no
 * starting offset to compare with.
 */
#include "Classes/framework/uiControl/TableCell.h"

#include <cstring>

#include "Classes/framework/uiControl/ScrollTap.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCDirector.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

TableCell* TableCell::create() {
    auto* cell = new TableCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Set at construction, so the priority is in place before onEnter leads to any registration.
TableCell::TableCell() { m_nTouchPriority = touchprio::kCell; }

bool TableCell::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }

engine::SEL_MenuHandler TableCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                  const char* name) {
    // Comparing the target keeps a "select" meant for another object from being bound to this
    // cell.
    if (target == this && name != nullptr && std::strcmp(name, "select") == 0)
        return menu_selector(TableCell::select);
    return nullptr;
}

engine::extension::SEL_CCControlHandler TableCell::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                 const char*) {
    return nullptr;
}

void TableCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {}

void TableCell::updateCell(engine::CCObject*) { CCLog("更新一个Table Cell的数据"); }

bool TableCell::init() { return true; }

void TableCell::onEnter() {
    // Enabled before the base's onEnter, so that the layer enters the scene with touch already on.
    setTouchEnabled(true);
    engine::CCLayer::onEnter();
}

void TableCell::onExit() { engine::CCLayer::onExit(); }

void TableCell::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                                    false);
}

bool TableCell::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    m_touchPoint = touch->getLocation();
    if (m_pScrollView != nullptr) m_scrollStart = m_pScrollView->getContentOffset();
    // Claims the touch wherever it lies; sorting out touches beyond the list is left to
    // isClickValid.
    return true;
}

void TableCell::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) {
    engine::CCLayer::ccTouchMoved(touch, event);
}

void TableCell::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) {
    engine::CCLayer::ccTouchEnded(touch, event);
}

void TableCell::select(engine::CCObject*) {}

// The call moves m_scrollStart, so asking twice gives different answers: after a drag of 25 points
// the first call is true and the second, with the list at rest, false.
bool TableCell::isScrollTap() {
    return toolkit::scrollDragged(m_pScrollView, m_scrollStart, m_scrollCurrent);
}

// Tests the point where the touch began, as m_touchPoint is not updated while the finger moves.
bool TableCell::isInRect() {
    if (m_pScrollView == nullptr) return false;
    const engine::CCPoint origin = m_pScrollView->convertToWorldSpace(engine::CCPointZero);
    const engine::CCSize size = m_pScrollView->getViewSize();
    const bool inside = m_touchPoint.x >= origin.x && m_touchPoint.x <= origin.x + size.width &&
                        m_touchPoint.y >= origin.y && m_touchPoint.y <= origin.y + size.height;
    toolkit::logInRect("cell", m_touchPoint, inside);
    return inside;
}

// Ask once per press, since isScrollTap uses up the measured movement. A drag returns before
// isInRect and so logs nothing there. Without a list both tests answer false, and the result is
// true: the press is ignored.
bool TableCell::isClickValid() {
    if (isScrollTap()) return true;
    return !isInRect();
}
