/*
 * Supplies the empty default callbacks that let a delegate override just what it needs, and builds
 * the records that tie a delegate to its priority. Both factories create a handler, initialise it
 * and hand it out autoreleased, so whoever wants to keep it must retain it. The targeted record
 * adds a set of claimed touches, which it creates itself and owns until it dies.
 */
#include "engine/touch/CCTouchHandler.h"

#include "engine/base/CCSet.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {

// The defaults of the delegate interfaces: claim nothing, ignore everything.
bool CCTouchDelegate::ccTouchBegan(CCTouch*, CCEvent*) {
    return false;
}
void CCTouchDelegate::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCTouchDelegate::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCTouchDelegate::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCTouchDelegate::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesCancelled(CCSet*, CCEvent*) {}

bool CCTargetedTouchDelegate::ccTouchBegan(CCTouch*, CCEvent*) {
    return false;
}
void CCTargetedTouchDelegate::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCTargetedTouchDelegate::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCTargetedTouchDelegate::ccTouchCancelled(CCTouch*, CCEvent*) {}

CCTouchHandler::~CCTouchHandler() {
    if (m_pDelegateObject != nullptr) m_pDelegateObject->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority) {
    // The cast crosses from the interface to the CCObject base, whose address may differ, so both
    // pointers are stored: one for the callbacks and one for the reference count.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CC_ASSERT(object != nullptr, "touch delegate must be a CCObject");
    // Taking the new reference before dropping the old one matters when a handler is initialised
    // again with the same delegate: the other order could destroy the object in between.
    object->retain();
    if (m_pDelegateObject != nullptr) m_pDelegateObject->release();
    m_pDelegate = delegate;
    m_pDelegateObject = object;
    m_nPriority = priority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate,
                                                                    int priority) {
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    handler->initWithDelegate(delegate, priority);
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::CCTargetedTouchHandler() : m_pClaimedTouches(new CCSet()) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler() {
    m_pClaimedTouches->release();
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate,
                                                                    int priority,
                                                                    bool swallowsTouches) {
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    handler->initWithDelegate(delegate, priority, swallowsTouches);
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority,
                                              bool swallowsTouches) {
    CCTouchHandler::initWithDelegate(delegate, priority);
    // A handler reused for another delegate must not inherit touches that the previous one
    // claimed.
    m_pClaimedTouches->removeAllObjects();
    m_bSwallowsTouches = swallowsTouches;
    return true;
}

}  // namespace engine
