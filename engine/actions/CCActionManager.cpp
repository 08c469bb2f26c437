#include "engine/actions/CCActionManager.h"

#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInterval.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCNode.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

// Whether T's step and done check are the interval ones (neither T nor a class between it
// and CCActionInterval overrides them).
template <class T>
constexpr bool keepsIntervalStepping() {
    return std::is_same<decltype(&T::step), void (CCActionInterval::*)(float)>::value &&
           std::is_same<decltype(&T::isDone), bool (CCActionInterval::*)()>::value;
}

// Whether `type` is exactly one of Ts.  Only the class itself counts: a subclass, the
// game's own included, may override step or isDone, so it takes the virtual calls.
template <class... Ts>
bool isOneOf(const std::type_info& type) {
    static_assert((keepsIntervalStepping<Ts>() && ...), "a listed class overrides step or isDone");
    // Addresses only: a type seen under another type_info object merely misses the shortcut.
    return ((&type == &typeid(Ts)) || ...);
}

bool hasIntervalStepping(const std::type_info& type) {
    return isOneOf<CCActionInterval, CCSequence, CCSpawn, CCDelayTime, CCRotateTo, CCRotateBy, CCMoveBy,
                   CCMoveTo, CCSkewTo, CCScaleTo, CCFadeIn, CCFadeOut, CCFadeTo, CCTintTo, CCEaseIn,
                   CCEaseOut, CCEaseInOut, CCEaseExponentialIn, CCEaseExponentialOut, CCEaseExponentialInOut,
                   CCEaseSineIn, CCEaseSineOut, CCEaseSineInOut, CCEaseElasticIn, CCEaseElasticOut,
                   CCEaseElasticInOut, CCEaseBounceIn, CCEaseBounceOut, CCEaseBounceInOut, CCEaseBackIn,
                   CCEaseBackOut, CCEaseBackInOut>(type);
}

}  // namespace

CCActionManager::CCActionManager() : m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false) {}

CCActionManager::~CCActionManager() { removeAllActions(); }

void CCActionManager::removeAllActions() {
    while (TargetTable::Entry* e = m_targets.first()) removeAllActionsFromTarget(e->value.target);
}

CCActionManager::tActionTargetEntry::~tActionTargetEntry() {
    if (store.arr != store.inlineSlots) free(store.arr);
}

void CCActionManager::reserveOneMore(tActionTargetEntry* entry) {
    ccArray* list = entry->actions;
    if (list->num < list->max) return;
    // Past the entry's own slots the store copies the list out to the heap with twice the
    // room (it knows its inline slots); later growth reallocates as usual.
    ccArrayDoubleCapacity(list);
}

void CCActionManager::deleteEntry(tActionTargetEntry* entry) {
    // Every caller has just emptied the list.  Outside a walk erasing frees the entry at once
    // (with a list that outgrew it), so the target is read first; it is released last, as its
    // destructor may come back here.
    CC_ASSERT(entry->actions->num == 0, "deleting a target entry that still has actions");
    CCObject* target = entry->target;
    m_targets.erase(target);
    target->release();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    CC_REFUSE_IF(action == nullptr, "addAction: null action");
    CC_REFUSE_IF(target == nullptr, "addAction: null target");
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    CC_REFUSE_IF(entry != nullptr && entry->actions != nullptr &&
                     ccArrayContainsObject(entry->actions, action),
                 "addAction: action already running on this target");
    leaveFlatPass();
    if (entry == nullptr) {
        entry = &m_targets.insert(static_cast<const CCObject*>(target)).first->value;
        entry->paused = paused;
        target->retain();
        entry->target = target;
    }
    reserveOneMore(entry);
    ccArrayAppendObject(entry->actions, action);
    // Actions of one class tend to come in runs: the last answer is kept.
    const std::type_info* type = &typeid(*action);
    if (type != m_pLastActionType) {
        m_pLastActionType = type;
        m_bLastActionTypeSteps = hasIntervalStepping(*type);
    }
    action->m_bIntervalStepping = m_bLastActionTypeSteps;
    action->startWithTarget(target);
}

void CCActionManager::removeActionAtIndex(unsigned int index, tActionTargetEntry* entry) {
    leaveFlatPass();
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
    if (entry == nullptr) return;
    const unsigned int index = ccArrayGetIndexOfObject(entry->actions, action);
    if (index != CC_INVALID_INDEX) removeActionAtIndex(index, entry);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
    if (target == nullptr) return;
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr) return;
    leaveFlatPass();
    if (entry->currentAction != nullptr && !entry->currentActionSalvaged &&
        ccArrayContainsObject(entry->actions, entry->currentAction)) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(entry->actions);
    if (m_pCurrentTarget == entry) {
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteEntry(entry);
    }
}

CCAction* CCActionManager::getActionByTag(int tag, CCObject* target) {
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr) return nullptr;
    for (unsigned int i = 0; i < entry->actions->num; ++i) {
        CCAction* action = static_cast<CCAction*>(entry->actions->arr[i]);
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

void CCActionManager::removeActionByTag(int tag, CCObject* target) {
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr) return;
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
    return entry != nullptr ? entry->actions->num : 0;
}

void CCActionManager::setPaused(CCObject* target, bool paused) {
    tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    if (entry == nullptr || entry->paused == paused) return;
    leaveFlatPass();
    entry->paused = paused;
}

void CCActionManager::pauseTarget(CCObject* target) { setPaused(target, true); }

void CCActionManager::resumeTarget(CCObject* target) { setPaused(target, false); }

bool CCActionManager::isTargetPaused(CCObject* target) {
    const tActionTargetEntry* entry = m_targets.find(static_cast<const CCObject*>(target));
    return entry != nullptr && entry->paused;
}

void CCActionManager::syncFlatPosition() {
    const FlatStep* step = m_pFlatCurrent;
    m_pFlatCurrent = nullptr;
    tActionTargetEntry* entry = &step->target->value;
    m_pCurrentTarget = entry;
    m_bCurrentTargetSalvaged = false;
    entry->actionIndex = step->index;
    entry->currentAction = step->action;
    entry->currentActionSalvaged = false;
}

void CCActionManager::rebuildFlat() {
    m_flat.clear();
    for (TargetTable::Entry* e = m_targets.first(); e != nullptr; e = m_targets.nextOf(e)) {
        const tActionTargetEntry& entry = e->value;
        if (entry.paused) continue;
        for (unsigned int i = 0; i < entry.actions->num; ++i) {
            if (CCObject* action = entry.actions->arr[i]) m_flat.push_back({e, static_cast<CCAction*>(action), i});
        }
    }
    m_bFlatDirty = false;
}

void CCActionManager::stepEntryFrom(tActionTargetEntry* entry, float dt) {
    // The entry's array stays the same object while the entry is the current target (an
    // entry emptied now is only marked), so it is read once; its count and contents are
    // read again after every step: actions added meanwhile run too.
    ccArray* const actions = entry->actions;
    for (; entry->actionIndex < actions->num; ++entry->actionIndex) {
        CCAction* const action = static_cast<CCAction*>(actions->arr[entry->actionIndex]);
        entry->currentAction = action;
        if (action == nullptr) continue;
        entry->currentActionSalvaged = false;
        // The engine's own interval classes step and answer isDone exactly as their
        // virtual step and isDone would; everything else goes through them.
        const bool interval = action->m_bIntervalStepping;
        if (interval) {
            static_cast<CCActionInterval*>(action)->stepInterval(dt);
        } else {
            action->step(dt);
        }
        if (entry->currentActionSalvaged) {
            action->release();
        } else {
            if (interval ? static_cast<CCActionInterval*>(action)->intervalDone() : action->isDone()) {
                action->stop();
                entry->currentAction = nullptr;
                removeAction(action);
            }
            // Removed inside its own done check or stop: the hold taken then ends here.
            if (entry->currentActionSalvaged) action->release();
        }
        entry->currentAction = nullptr;
    }
}

void CCActionManager::endEntryPass(tActionTargetEntry* entry) {
    if (m_bCurrentTargetSalvaged && entry->actions->num == 0) {
        m_pCurrentTarget = nullptr;
        deleteEntry(entry);
    }
}

void CCActionManager::walkFrom(TargetTable::Entry* e, float dt) {
    // An open walk keeps an entry erased during the pass readable until the pass ends, so
    // the next entry is always taken from a valid one.
    for (; e != nullptr; e = m_targets.nextOf(e)) {
        tActionTargetEntry* entry = &e->value;
        m_pCurrentTarget = entry;
        m_bCurrentTargetSalvaged = false;
        if (!entry->paused && entry->actions->num > 0) {
            entry->actionIndex = 0;
            stepEntryFrom(entry, dt);
        }
        endEntryPass(entry);
    }
}

void CCActionManager::finishPass(const FlatStep* step, bool afterStep, bool done, float dt) {
    tActionTargetEntry* entry = &step->target->value;
    CCAction* const action = step->action;
    bool held = true;  // a hold taken by a removal during the step is still to be given back
    if (afterStep) {
        if (entry->currentActionSalvaged) {
            action->release();
            held = false;
            done = false;
        } else {
            done = action->m_bIntervalStepping ? static_cast<CCActionInterval*>(action)->intervalDone()
                                               : action->isDone();
        }
    }
    if (done) {
        action->stop();
        entry->currentAction = nullptr;
        removeAction(action);
    }
    // Removed inside its own done check or stop: the hold taken then ends here.
    if (held && entry->currentActionSalvaged) action->release();
    entry->currentAction = nullptr;
    ++entry->actionIndex;
    stepEntryFrom(entry, dt);
    endEntryPass(entry);
    walkFrom(m_targets.nextOf(step->target), dt);
}

void CCActionManager::update(float dt) {
    auto walk = m_targets.walk();
    if (m_bInPass) {
        // A pass started from inside a step takes the walk, and so does the outer pass from
        // its position on.
        leaveFlatPass();
        walkFrom(m_targets.first(), dt);
        m_pCurrentTarget = nullptr;
        return;
    }
    m_bInPass = true;
    if (m_bFlatDirty) rebuildFlat();
    // While nothing changes, the pass is the list; the first change (or an action that is
    // done) hands the rest of the pass to the walk, from the same place.
    const FlatStep* const end = m_flat.data() + m_flat.size();
    for (const FlatStep* step = m_flat.data(); step != end; ++step) {
        m_pFlatCurrent = step;
        CCAction* const action = step->action;
        // The engine's own interval classes step and answer isDone exactly as their virtual
        // step and isDone would; everything else goes through them.
        if (action->m_bIntervalStepping) {
            CCActionInterval* const interval = static_cast<CCActionInterval*>(action);
            interval->stepInterval(dt);
            if (m_pFlatCurrent != step) {
                finishPass(step, true, false, dt);
                break;
            }
            if (!interval->intervalDone()) continue;
            leaveFlatPass();
            finishPass(step, false, true, dt);
            break;
        }
        action->step(dt);
        if (m_pFlatCurrent != step) {
            finishPass(step, true, false, dt);
            break;
        }
        const bool done = action->isDone();
        if (m_pFlatCurrent == step && !done) continue;
        leaveFlatPass();
        finishPass(step, false, done, dt);
        break;
    }
    m_pFlatCurrent = nullptr;
    m_pCurrentTarget = nullptr;
    m_bInPass = false;
}

}  // namespace engine
