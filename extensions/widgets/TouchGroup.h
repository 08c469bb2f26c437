#pragma once
// The layer that hosts a widget tree and feeds it touches: one root widget (every hosted
// widget is a child of it) between the touch dispatcher and the tree.  A touch is claimed by
// the first hit widget of a walk that visits children before their parent and later
// (top-drawn) children before earlier ones; the claimed widgets get the rest of their touch.
//
// The layer takes touches one by one, as a targeted and swallowing delegate, only while it is
// in the running scene.  Leaving the scene cancels whatever it still holds, so no widget is
// left pressed and no stale claim swallows later touches.
#include "engine/layers/CCLayer.h"

namespace engine {
class CCArray;

namespace ui {

class Widget;

class TouchGroup : public CCLayer {
public:
    TouchGroup();
    ~TouchGroup() override;
    // Autoreleased, or null when init fails.
    static TouchGroup* create();

    // A window-sized layer with touch off, and its root widget.
    bool init() override;
    // One-by-one touches on, then the layer's enter (which registers with the dispatcher).
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Cancels every held widget (each gets its cancel), then touches off and the layer's exit.
    void onExit() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // Adds the widget to the root widget.
    void addWidget(Widget* widget);
    // Removes every hosted widget; the root stays.
    virtual void clear();
    Widget* getRootWidget() { return m_rootWidget; }
    // The widgets holding a touch, in the order they claimed it.
    CCArray* getSelectedWidgets() { return m_selectedWidgets; }

private:
    bool checkTouchEvent(Widget* widget, CCTouch* touch, CCEvent* event);
    // Takes the held widgets out one by one and ends or cancels each.
    void releaseSelected(bool cancel, CCTouch* touch, CCEvent* event);

    Widget* m_rootWidget = nullptr;
    CCArray* m_selectedWidgets = nullptr;
};

}  // namespace ui
}  // namespace engine
