#pragma once
// One target-action pair of a control: the member to call, the object to call it on (not
// retained) and the single event bit it was registered for.
#include "engine/base/CCObject.h"
#include "extensions/controls/CCControlTypes.h"

namespace engine {
namespace extension {

class CCInvocation : public engine::CCObject {
public:
    CCInvocation(engine::CCObject* target, SEL_CCControlHandler action, int controlEvent);
    // Autoreleased.
    static CCInvocation* create(engine::CCObject* target, SEL_CCControlHandler action, int controlEvent);

    // Calls action on target with (sender, controlEvent); nothing when either is null.
    void invoke(engine::CCObject* sender);

    virtual SEL_CCControlHandler getAction() { return m_action; }
    virtual engine::CCObject* getTarget() { return m_target; }
    virtual int getControlEvent() { return m_controlEvent; }

private:
    SEL_CCControlHandler m_action;
    engine::CCObject* m_target;
    int m_controlEvent;
};

}  // namespace extension
}  // namespace engine
