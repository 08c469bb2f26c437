#include "engine/actions/CCActionManager.h"

#include "engine/actions/CCAction.h"
#include "engine/base/CCNode.h"
#include "engine/support/CCAssert.h"

namespace engine {

CCActionManager::CCActionManager() : m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false) {}

CCActionManager::~CCActionManager() { removeAllActions(); }

void CCActionManager::removeAllActions() {
    while (TargetTable::Entry* e = m_targets.first()) removeAllActionsFromTarget(e->value.target);
}

void CCActionManager::deleteEntry(tActionTargetEntry* entry) {
    // Read everything first: outside a walk erasing frees the entry at once.  The target is
    // released last, as its destructor may come back here.
    ccArray* actions = entry->actions;
    CCObject* target = entry->target;
    m_targets.erase(target);
    ccArrayFree(actions);
    target->release();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    CC_REFUSE_IF(action == nullptr, "addAction: null action");
    CC_REFUSE_IF(target == nullptr, "addAction: null target");
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    CC_REFUSE_IF(entry != nullptr && entry->actions != nullptr &&
                     ccArrayContainsObject(entry->actions, action),
                 "addAction: action already running on this target");
    if (entry == nullptr) {
        entry = &m_targets.insert(static_cast<const CCObject*>(target)).first->value;
        entry->paused = paused;
        target->retain();
        entry->target = target;
    }
    if (entry->actions == nullptr) {
        entry->actions = ccArrayNew(4);
    } else if (entry->actions->num == entry->actions->max) {
        ccArrayDoubleCapacity(entry->actions);
    }
    ccArrayAppendObject(entry->actions, action);
    action->startWithTarget(target);
}

void CCActionManager::removeActionAtIndex(unsigned int index, tActionTargetEntry* entry) {
    CCObject* action = entry->actions->arr[index];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        // The action is removing itself inside its own step: keep it alive until the step
        // returns.
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(entry->actions, index, true);
    // The action that moved into the freed place must not be skipped (wraps below 0 on
    // purpose; the loop's increment brings it back).
    if (entry->actionIndex >= index) --entry->actionIndex;
    if (entry->actions->num == 0) {
        if (m_pCurrentTarget == entry) {
            m_bCurrentTargetSalvaged = true;
        } else {
            deleteEntry(entry);
        }
    }
}

void CCActionManager::removeAction(CCAction* action) {
    if (action == nullptr) return;
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(action->getStartTarget()));
    if (entry == nullptr || entry->actions == nullptr) return;
    const unsigned int index = ccArrayGetIndexOfObject(entry->actions, action);
    if (index != CC_INVALID_INDEX) removeActionAtIndex(index, entry);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
    if (target == nullptr) return;
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr) return;
    if (entry->actions != nullptr) {
        if (entry->currentAction != nullptr && !entry->currentActionSalvaged &&
            ccArrayContainsObject(entry->actions, entry->currentAction)) {
            entry->currentAction->retain();
            entry->currentActionSalvaged = true;
        }
        ccArrayRemoveAllObjects(entry->actions);
    }
    if (m_pCurrentTarget == entry) {
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteEntry(entry);
    }
}

CCAction* CCActionManager::getActionByTag(int tag, CCObject* target) {
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr || entry->actions == nullptr) return nullptr;
    for (unsigned int i = 0; i < entry->actions->num; ++i) {
        CCAction* action = static_cast<CCAction*>(entry->actions->arr[i]);
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

void CCActionManager::removeActionByTag(int tag, CCObject* target) {
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr || entry->actions == nullptr) return;
    for (unsigned int i = 0; i < entry->actions->num; ++i) {
        CCAction* action = static_cast<CCAction*>(entry->actions->arr[i]);
        if (action->getTag() == tag && action->getStartTarget() == target) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target) {
    const tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    return entry != nullptr && entry->actions != nullptr ? entry->actions->num : 0;
}

void CCActionManager::pauseTarget(CCObject* target) {
    if (tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target))) entry->paused = true;
}

void CCActionManager::resumeTarget(CCObject* target) {
    if (tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target))) entry->paused = false;
}

bool CCActionManager::isTargetPaused(CCObject* target) {
    const tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    return entry != nullptr && entry->paused;
}

void CCActionManager::update(float dt) {
    // The walk keeps an entry erased during the pass readable until the pass ends, so the
    // next entry is always taken from a valid one.
    for (auto walk = m_targets.walk(); TargetTable::Entry* e = walk.next();) {
        tActionTargetEntry* entry = &e->value;
        m_pCurrentTarget = entry;
        m_bCurrentTargetSalvaged = false;
        // The entry's array stays the same object while the entry is the current target (an
        // entry emptied now is only marked), so it is read once; its count and contents are
        // read again after every step: actions added meanwhile run too.
        ccArray* const actions = entry->actions;
        if (!entry->paused && actions != nullptr && actions->num > 0) {
            for (entry->actionIndex = 0; entry->actionIndex < actions->num; ++entry->actionIndex) {
                CCAction* const action = static_cast<CCAction*>(actions->arr[entry->actionIndex]);
                entry->currentAction = action;
                if (action == nullptr) continue;
                entry->currentActionSalvaged = false;
                action->step(dt);
                if (entry->currentActionSalvaged) {
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    entry->currentAction = nullptr;
                    removeAction(action);
                }
                entry->currentAction = nullptr;
            }
        }
        if (m_bCurrentTargetSalvaged && (entry->actions == nullptr || entry->actions->num == 0)) {
            m_pCurrentTarget = nullptr;
            deleteEntry(entry);
        }
    }
    m_pCurrentTarget = nullptr;
}

}  // namespace engine
