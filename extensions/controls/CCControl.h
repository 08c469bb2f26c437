#pragma once
// The base of the interactive controls: a touch-enabled RGBA layer with a control state
// (normal, highlighted, disabled), the enabled, selected and highlighted flags, and a table
// from each event bit to the target-action pairs to call when the control sends it.
#include "engine/base/CCDictionary.h"
#include "engine/layers/CCLayer.h"
#include "extensions/controls/CCControlTypes.h"
#include "extensions/controls/CCInvocation.h"

namespace engine {
class CCArray;
class CCTouch;

namespace extension {

// The smallest rectangle holding both; a zero-size rectangle takes part through its origin.
engine::CCRect CCRectUnion(const engine::CCRect& a, const engine::CCRect& b);

class CCControl : public engine::CCLayerRGBA {
public:
    CCControl();
    ~CCControl() override;
    // Autoreleased and initialised; null when init fails.
    static CCControl* create();

    // The layer's init, then state normal, enabled, not selected, not highlighted, touch
    // priority 1 and an empty dispatch table.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A targeted delegate at the touch priority that swallows the touches it claims.
    void registerWithTouchDispatcher() override;

    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual int getState() { return m_eState; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() { return m_bSelected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() { return m_bHighlighted; }
    // Subclasses rebuild their look here.
    virtual void needsLayout() {}

    // For each bit 0..8 of the mask in ascending order, calls that bit's pairs in the order
    // they were added.  The control stays alive for the whole send; pairs removed by an
    // action are not called any more, pairs added by one are called from the next send on.
    virtual void sendActionsForControlEvents(int controlEvents);
    virtual void addTargetWithActionForControlEvents(engine::CCObject* target, SEL_CCControlHandler action,
                                                     int controlEvents);
    virtual void removeTargetWithActionForControlEvents(engine::CCObject* target, SEL_CCControlHandler action,
                                                        int controlEvents);
    // The touch location in the control's own space.
    virtual engine::CCPoint getTouchLocation(engine::CCTouch* touch);
    // The touch inside the bounding box (edges inside); false, refused, without a parent.
    virtual bool isTouchInside(engine::CCTouch* touch);

    // Whether every ancestor is visible (true without a parent).
    bool hasVisibleParents();
    // The list of pairs of one event bit, created (and kept) when there is none yet.
    engine::CCArray* dispatchListForControlEvent(int controlEvent);

protected:
    void addTargetWithActionForControlEvent(engine::CCObject* target, SEL_CCControlHandler action, int controlEvent);
    void removeTargetWithActionForControlEvent(engine::CCObject* target, SEL_CCControlHandler action,
                                               int controlEvent);

    bool m_bOpacityModifyRGB = false;
    int m_eState = CCControlStateNormal;
    bool m_bEnabled = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    engine::CCDictionary* m_pDispatchTable = nullptr;
};

}  // namespace extension
}  // namespace engine
