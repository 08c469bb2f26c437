/*
 * Keeps one handler object per registration in an array, each handler holding a reference to its
 * delegate. Adding wraps the delegate in an autoreleased handler and stores it; removing drops the
 * first handler that matches, and with it that reference.
 */
#include "engine/keypad/CCKeypadDispatcher.h"

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"

namespace engine {

// ---------------------------------------------------------------------------------------
// CCKeypadHandler

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(nullptr) {}

CCKeypadHandler::~CCKeypadHandler() {
    // CCKeypadDelegate has no release of its own, so the cast crosses to the CCObject side of the
    // same object. It cannot give null here, because initWithDelegate stores only delegates that
    // passed this cast.
    if (m_pDelegate != nullptr) dynamic_cast<CCObject*>(m_pDelegate)->release();
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate) {
    CCKeypadHandler* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate) {
    // A null delegate also casts to null and is refused.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CC_REFUSE_IF_RET(object == nullptr, "a keypad delegate must be a CCObject", false);
    // Retained before the old delegate is released, so setting the same delegate again is
    // harmless.
    object->retain();
    if (m_pDelegate != nullptr) dynamic_cast<CCObject*>(m_pDelegate)->release();
    m_pDelegate = delegate;
    return true;
}

// ---------------------------------------------------------------------------------------
// CCKeypadDispatcher

CCKeypadDispatcher::CCKeypadDispatcher() : m_pDelegates(new CCArray()) {}

CCKeypadDispatcher::~CCKeypadDispatcher() { m_pDelegates->release(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
    if (delegate == nullptr) return;
    forceAddDelegate(delegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
    if (delegate == nullptr) return;
    forceRemoveDelegate(delegate);
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* delegate) {
    // A delegate that is not a CCObject yields no handler, and the list stays as it was.
    if (CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate)) {
        m_pDelegates->addObject(handler);
    }
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* delegate) {
    for (unsigned int i = 0; i < m_pDelegates->count(); ++i) {
        CCKeypadHandler* handler = static_cast<CCKeypadHandler*>(m_pDelegates->data->arr[i]);
        if (handler->getDelegate() == delegate) {
            // This may drop the last reference to the delegate, so it is not touched afterwards.
            // Returning at once also avoids walking on through the shifted indices.
            m_pDelegates->removeObjectAtIndex(i);
            return;
        }
    }
}

}  // namespace engine
