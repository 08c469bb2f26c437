/*
 * Builds one target-action pair and fires it: create hands back an autoreleased object, and invoke
 * passes the stored event on to the stored member.
 */
#include "extensions/controls/CCInvocation.h"

namespace engine {
namespace extension {

CCInvocation::CCInvocation(engine::CCObject* target, SEL_CCControlHandler action, int controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent) {}

CCInvocation* CCInvocation::create(engine::CCObject* target, SEL_CCControlHandler action, int controlEvent) {
    auto* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void CCInvocation::invoke(engine::CCObject* sender) {
    // Calling through a null object or a null member pointer is undefined, hence both tests.
    if (m_target != nullptr && m_action != nullptr) (m_target->*m_action)(sender, m_controlEvent);
}

}  // namespace extension
}  // namespace engine
