/*
 * Routes each touch into the widget tree and remembers who took it. ccTouchBegan walks down from
 * the root and puts the hit widget in m_selectedWidgets; moves go to the widgets in that list, and
 * an end, a cancel or leaving the scene empties it through releaseSelected. Widget callbacks may
 * change the tree or the list at any point, so the loops hold their own references and check the
 * counts again.
 */
#include "extensions/widgets/TouchGroup.h"

#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

TouchGroup::TouchGroup() = default;

TouchGroup::~TouchGroup() {
    // Either pointer may still be null, since create deletes a layer whose init stopped halfway.
    if (m_selectedWidgets != nullptr) {
        m_selectedWidgets->removeAllObjects();
        m_selectedWidgets->release();
    }
    if (m_rootWidget != nullptr) m_rootWidget->release();
}

TouchGroup* TouchGroup::create() {
    TouchGroup* group = new TouchGroup();
    if (!group->init()) {
        delete group;
        return nullptr;
    }
    group->autorelease();
    return group;
}

bool TouchGroup::init() {
    if (!CCLayer::init()) return false;
    m_selectedWidgets = new CCArray();
    m_rootWidget = Widget::create();
    if (m_rootWidget == nullptr) return false;
    m_rootWidget->retain();
    addChild(m_rootWidget);
    return true;
}

void TouchGroup::onEnter() {
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    CCLayer::onEnter();
}

void TouchGroup::onEnterTransitionDidFinish() { CCLayer::onEnterTransitionDidFinish(); }

void TouchGroup::onExit() {
    // The dispatcher forgets this layer's touches once it leaves, so their ends would never
    // come: the held widgets are cancelled now.
    releaseSelected(true, nullptr, nullptr);
    setTouchEnabled(false);
    CCLayer::onExit();
}

void TouchGroup::addWidget(Widget* widget) { m_rootWidget->addChild(widget); }

// A removed widget that holds a touch stays retained in m_selectedWidgets and still gets its end
// or cancel.
void TouchGroup::clear() { m_rootWidget->removeAllChildren(); }

bool TouchGroup::checkTouchEvent(Widget* widget, CCTouch* touch, CCEvent* event) {
    CCArray* children = widget->getChildren();
    for (unsigned int i = children->count(); i > 0; --i) {
        // A callback may have removed siblings: if five children shrink to two during the first
        // visit, indexes 4 and 3 are skipped and the walk resumes at 2.
        if (i > children->count()) continue;
        RefPtr<Widget> child(static_cast<Widget*>(children->objectAtIndex(i - 1)));
        if (checkTouchEvent(child.get(), touch, event)) return true;
    }
    const bool began = widget->onTouchBegan(touch, event);
    if (widget->isHit()) {
        m_selectedWidgets->addObject(widget);
        return true;
    }
    // True without a hit stops the walk but claims nothing, which is why ccTouchBegan looks at the
    // list and not at this result.
    return began;
}

bool TouchGroup::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    checkTouchEvent(m_rootWidget, touch, event);
    return m_selectedWidgets->count() > 0;
}

void TouchGroup::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    // A snapshot: a widget's listener may change the tree or take this layer out of the scene.
    std::vector<RefPtr<Widget>> held;
    held.reserve(m_selectedWidgets->count());
    for (unsigned int i = 0; i < m_selectedWidgets->count(); ++i) {
        held.emplace_back(static_cast<Widget*>(m_selectedWidgets->objectAtIndex(i)));
    }
    for (const RefPtr<Widget>& widget : held) widget->onTouchMoved(touch, event);
}

void TouchGroup::ccTouchEnded(CCTouch* touch, CCEvent* event) { releaseSelected(false, touch, event); }

void TouchGroup::ccTouchCancelled(CCTouch* touch, CCEvent* event) { releaseSelected(true, touch, event); }

void TouchGroup::releaseSelected(bool cancel, CCTouch* touch, CCEvent* event) {
    const unsigned int count = m_selectedWidgets->count();
    for (unsigned int i = 0; i < count && m_selectedWidgets->count() > 0; ++i) {
        // The reference is taken before the removal, which drops the array's own. Removing before
        // the callback means that a handler which takes the layer out of the scene, and so
        // re-enters here through onExit, cannot notify the same widget twice.
        RefPtr<Widget> widget(static_cast<Widget*>(m_selectedWidgets->objectAtIndex(0)));
        m_selectedWidgets->removeObjectAtIndex(0);
        if (cancel) {
            // Both arguments are null when the call comes from onExit, so a widget's cancel
            // handling must not depend on them.
            widget->onTouchCancelled(touch, event);
        } else {
            widget->onTouchEnded(touch, event);
        }
    }
}

}  // namespace ui
}  // namespace engine
