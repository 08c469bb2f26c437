/*
 * Hands each set of touches first to the targeted handlers, one touch at a time, and then passes
 * what they did not swallow to the standard handlers as a set. Both lists stay ordered by
 * ascending priority, so lower numbers are served first. While a dispatch runs, the lock flag
 * turns additions and removals made by delegates into queued work, which is applied once the
 * handler loops are over. init must come before registering or dispatching, since it creates the
 * lists and queues these use.
 */
#include "engine/touch/CCTouchDispatcher.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCSet.h"
#include "engine/base/ccCArray.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchHandler.h"

namespace engine {

namespace {

// kCancelled must stay the largest value, because dispatchTouches rejects every kind above it.
enum TouchKind : unsigned int { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

}  // namespace

CCTouchDispatcher::CCTouchDispatcher() = default;

CCTouchDispatcher::~CCTouchDispatcher() {
    if (m_pTargetedHandlers != nullptr) m_pTargetedHandlers->release();
    if (m_pStandardHandlers != nullptr) m_pStandardHandlers->release();
    if (m_pHandlersToAdd != nullptr) m_pHandlersToAdd->release();
    ccCArrayFree(m_pHandlersToRemove);
}

// Calling it again keeps the existing lists with their handlers and only resets the flags.
bool CCTouchDispatcher::init() {
    if (m_pTargetedHandlers == nullptr) m_pTargetedHandlers = new CCArray(8);
    if (m_pStandardHandlers == nullptr) m_pStandardHandlers = new CCArray(4);
    if (m_pHandlersToAdd == nullptr) m_pHandlersToAdd = new CCArray(8);
    if (m_pHandlersToRemove == nullptr) m_pHandlersToRemove = ccCArrayNew(8);
    m_bDispatchEvents = true;
    m_bLocked = false;
    m_bToAdd = false;
    m_bToRemove = false;
    m_bToQuit = false;
    return true;
}

// Inserts by priority and ignores a delegate already in this list, which keeps its first handler
// and priority. The index counts the handlers with a strictly smaller priority, so a newcomer goes
// ahead of its equals: adding 5 to priorities 1, 5, 9 gives index 1, in front of the old 5. The
// loop cannot stop at the insertion point, because a duplicate may sit further down.
void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, CCArray* array) {
    unsigned int index = 0;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(array, object) {
        CCTouchHandler* existing = static_cast<CCTouchHandler*>(object);
        if (existing->getDelegate() == handler->getDelegate()) return;
        if (existing->getPriority() < handler->getPriority()) ++index;
    }
    array->insertObject(handler, index);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
    addHandler(CCStandardTouchHandler::handlerWithDelegate(delegate, priority), m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches),
               m_pTargetedHandlers);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler, CCArray* list) {
    if (!m_bLocked) {
        forceAddHandler(handler, list);
        return;
    }
    // A delegate pending removal keeps its old registration.
    CCTouchDelegate* delegate = handler->getDelegate();
    // Dropping the queued removal is enough to cancel it. m_bToRemove may stay set, and
    // applyPendingChanges then just walks a shorter or empty queue.
    if (ccCArrayContainsValue(m_pHandlersToRemove, delegate)) {
        ccCArrayRemoveValue(m_pHandlersToRemove, delegate);
        return;
    }
    // The target list is not stored with the handler; applyPendingChanges works it out again from
    // the handler's type.
    m_pHandlersToAdd->addObject(handler);
    m_bToAdd = true;
}

void CCTouchDispatcher::removeFirstHandlerOf(CCArray* array, CCTouchDelegate* delegate) {
    CCObject* object = nullptr;
    CCARRAY_FOREACH(array, object) {
        CCTouchHandler* handler = static_cast<CCTouchHandler*>(object);
        if (handler->getDelegate() == delegate) {
            // Out of the list before the last reference goes: a delegate whose destructor
            // removes itself again finds nothing.
            handler->retain();
            array->removeObjectAtIndex(ccArrIdx_);
            handler->release();
            // Returning at once matters, because the removal has changed the array this loop is
            // walking.
            return;
        }
    }
}

// Tries both lists, since duplicates are only checked within one list and a delegate can be
// registered as standard and targeted at once.
void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate) {
    removeFirstHandlerOf(m_pStandardHandlers, delegate);
    removeFirstHandlerOf(m_pTargetedHandlers, delegate);
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
    if (delegate == nullptr) return;
    if (!m_bLocked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // Added and removed within one dispatch: never registered.  A registration made before
    // this dispatch stays until the pending removal below.
    if (CCTouchHandler* pending = findHandler(m_pHandlersToAdd, delegate)) {
        m_pHandlersToAdd->removeObject(pending);
        return;
    }
    ccCArrayAppendValueWithResize(m_pHandlersToRemove, delegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_bLocked) {
        // Emptying the lists now would pull handlers out from under the running dispatch loops, so
        // only a flag is left for applyPendingChanges.
        m_bToQuit = true;
        return;
    }
    forceRemoveAllDelegates();
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* array, CCTouchDelegate* delegate) {
    CCObject* object = nullptr;
    CCARRAY_FOREACH(array, object) {
        CCTouchHandler* handler = static_cast<CCTouchHandler*>(object);
        if (handler->getDelegate() == delegate) return handler;
    }
    return nullptr;
}

// For a delegate registered in both lists, the targeted handler is the one returned.
CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* delegate) {
    if (CCTouchHandler* handler = findHandler(m_pTargetedHandlers, delegate)) return handler;
    return findHandler(m_pStandardHandlers, delegate);
}

void CCTouchDispatcher::dispatchTouches(CCSet* touchSet, CCEvent* event, unsigned int kind) {
    if (touchSet == nullptr || kind > kCancelled) return;
    // A delegate may drop the last outside reference to this dispatcher.
    retain();
    // From here on, delegates calling add or remove only fill the queues, so the lists keep their
    // contents and order while the loops below walk them.
    m_bLocked = true;

    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    // A copy is needed only when a swallowed touch has to be hidden from standard handlers. It
    // also keeps the removal below away from touchSet, which is being iterated and belongs to the
    // caller.
    const bool needsCopy = targetedCount > 0 && standardCount > 0;
    CCSet* mutableTouches = needsCopy ? touchSet->mutableCopy() : touchSet;

    if (targetedCount > 0) {
        for (CCSetIterator it = touchSet->begin(); it != touchSet->end(); ++it) {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            CCObject* object = nullptr;
            CCARRAY_FOREACH(m_pTargetedHandlers, object) {
                CCTargetedTouchHandler* handler = static_cast<CCTargetedTouchHandler*>(object);
                CCTouchDelegate* delegate = handler->getDelegate();
                bool claimed = false;
                // A touch is offered to handlers only in its began phase. The later phases reach
                // just those handlers that recorded it as claimed, and ended or cancelled clears
                // that record after the delegate has been told.
                if (kind == kBegan) {
                    claimed = delegate->ccTouchBegan(touch, event);
                    if (claimed) handler->getClaimedTouches()->addObject(touch);
                } else if (handler->getClaimedTouches()->containsObject(touch)) {
                    claimed = true;
                    switch (kind) {
                        case kMoved:
                            delegate->ccTouchMoved(touch, event);
                            break;
                        case kEnded:
                            delegate->ccTouchEnded(touch, event);
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                        default:
                            delegate->ccTouchCancelled(touch, event);
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                    }
                }
                // Swallowing applies in every phase, not only at the start. With touches A and B
                // and a swallowing handler that claimed A, lower-ranked targeted handlers never
                // get A and the standard handlers receive only B. A claim without swallowing lets
                // the touch travel on to both.
                if (claimed && handler->isSwallowsTouches()) {
                    if (needsCopy) mutableTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    // If every touch was swallowed the set is empty, and standard handlers are not called at all.
    if (standardCount > 0 && mutableTouches->count() > 0) {
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_pStandardHandlers, object) {
            CCTouchDelegate* delegate = static_cast<CCTouchHandler*>(object)->getDelegate();
            switch (kind) {
                case kBegan:
                    delegate->ccTouchesBegan(mutableTouches, event);
                    break;
                case kMoved:
                    delegate->ccTouchesMoved(mutableTouches, event);
                    break;
                case kEnded:
                    delegate->ccTouchesEnded(mutableTouches, event);
                    break;
                default:
                    delegate->ccTouchesCancelled(mutableTouches, event);
                    break;
            }
        }
    }

    if (needsCopy) mutableTouches->release();
    // Unlocked before the queues are applied, so that a delegate destroyed by a removal there can
    // call removeDelegate and have it take effect directly.
    m_bLocked = false;
    applyPendingChanges();
    // Balances the retain at the top and may destroy this object, so no member may be touched
    // after it.
    release();
}

void CCTouchDispatcher::applyPendingChanges() {
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_pHandlersToAdd, object) {
            CCTouchHandler* handler = static_cast<CCTouchHandler*>(object);
            // Both kinds of handler share one queue, and the dynamic type decides the list.
            // Priority order and the duplicate check are applied only now, by forceAddHandler.
            if (dynamic_cast<CCTargetedTouchHandler*>(handler) != nullptr) {
                forceAddHandler(handler, m_pTargetedHandlers);
            } else {
                forceAddHandler(handler, m_pStandardHandlers);
            }
        }
        m_pHandlersToAdd->removeAllObjects();
    }
    // Comes last, so a removeAllDelegates call made during the dispatch also clears the handlers
    // just merged from the add queue.
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

// While m_bDispatchEvents is off the touches are dropped here, not kept for later; the other three
// phases do the same.
void CCTouchDispatcher::touchesBegan(CCSet* touchSet, CCEvent* event) {
    if (m_bDispatchEvents) dispatchTouches(touchSet, event, kBegan);
}

void CCTouchDispatcher::touchesMoved(CCSet* touchSet, CCEvent* event) {
    if (m_bDispatchEvents) dispatchTouches(touchSet, event, kMoved);
}

void CCTouchDispatcher::touchesEnded(CCSet* touchSet, CCEvent* event) {
    if (m_bDispatchEvents) dispatchTouches(touchSet, event, kEnded);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touchSet, CCEvent* event) {
    if (m_bDispatchEvents) dispatchTouches(touchSet, event, kCancelled);
}

}  // namespace engine
