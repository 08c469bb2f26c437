#include "engine/base/CCScheduler.h"

#include <algorithm>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/support/CCAssert.h"
#include "engine/support/MainThread.h"

#define CC_SCHEDULER_ON_MAIN_THREAD() \
    CC_ASSERT(::engine::isMainThread(), "the scheduler is used on the main thread only")

namespace engine {

// ---------------------------------------------------------------------------------------
// CCTimer

CCTimer::CCTimer()
    : m_pTarget(nullptr),
      m_fElapsed(-1),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0),
      m_fInterval(0),
      m_pfnSelector(nullptr),
      m_pScheduler(nullptr) {}

CCTimer* CCTimer::timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                                  float delay) {
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, seconds, repeat, delay);
    timer->autorelease();
    return timer;
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fElapsed = -1;
    m_fInterval = seconds;
    m_fDelay = delay;
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    m_uTimesExecuted = 0;
    return true;
}

void CCTimer::update(float dt) {
    if (m_fElapsed == -1) {
        // The first frame after scheduling only starts the clock.
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }
    m_fElapsed += dt;

    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            if (m_pTarget != nullptr && m_pfnSelector != nullptr) (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed = 0;  // time beyond the interval is dropped
        }
        return;
    }

    // The pending delay and the interval are tested in separate frames: the frame that ends
    // the delay fires once, and the interval starts counting from the carried-over excess at
    // the next frame.  (Testing both in one frame would fire a schedule-once timer twice.)
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            if (m_pTarget != nullptr && m_pfnSelector != nullptr) (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed -= m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        if (m_pTarget != nullptr && m_pfnSelector != nullptr) (m_pTarget->*m_pfnSelector)(m_fElapsed);
        m_fElapsed = 0;
        ++m_uTimesExecuted;
    }

    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler != nullptr) {
        m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

// ---------------------------------------------------------------------------------------
// CCScheduler

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false) {}

CCScheduler::~CCScheduler() { unscheduleAll(); }

CCScheduler* CCScheduler::create() {
    CCScheduler* scheduler = new CCScheduler();
    scheduler->autorelease();
    return scheduler;
}

void CCScheduler::removeHashElement(TimerElement* element) {
    // Structures first, the target last: its destructor may call back into the scheduler.
    CCObject* target = element->target;
    ccArrayFree(element->timers);
    element->target = nullptr;
    m_timerTable.erase(target);
    target->release();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    CC_ASSERT(selector != nullptr, "Argument selector must be non-NULL");
    CC_ASSERT(target != nullptr, "Argument target must be non-NULL");

    TimerElement* element = m_timerTable.find(target);
    if (element == nullptr) {
        element = &m_timerTable.insert(target).first->value;
        element->target = target;
        target->retain();
        element->paused = paused;
    }

    if (element->timers == nullptr) {
        element->timers = ccArrayNew(10);
    } else {
        for (unsigned int i = 0; i < element->timers->num; ++i) {
            CCTimer* timer = static_cast<CCTimer*>(element->timers->arr[i]);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        ccArrayEnsureExtraCapacity(element->timers, 1);
    }

    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    timer->setScheduler(this);
    ccArrayAppendObject(element->timers, timer);
    timer->release();  // the array holds the only reference
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    if (selector == nullptr || target == nullptr) return;
    TimerElement* element = m_timerTable.find(target);
    if (element == nullptr || element->timers == nullptr) return;

    for (unsigned int i = 0; i < element->timers->num; ++i) {
        CCTimer* timer = static_cast<CCTimer*>(element->timers->arr[i]);
        if (timer->getSelector() != selector) continue;

        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            // Keep the running timer alive until its own step has returned.
            timer->retain();
            element->currentTimerSalvaged = true;
        }
        ccArrayRemoveObjectAtIndex(element->timers, i, true);
        // The frame step's index must not skip the timer that moved into this slot.
        if (element->timerIndex >= static_cast<int>(i)) --element->timerIndex;

        if (element->timers->num == 0) {
            if (m_pCurrentTarget == element) {
                m_bCurrentTargetSalvaged = true;
            } else {
                removeHashElement(element);
            }
        }
        return;
    }
}

void CCScheduler::addUpdateEntry(UpdateList& list, UpdateEntry* entry, CCObject* target) {
    HashUpdateEntry& hashEntry = m_updateTable.insert(target).first->value;
    hashEntry.list = &list;
    hashEntry.entry = entry;
    hashEntry.target = target;
    target->retain();
}

void CCScheduler::appendIn(UpdateList& list, CCObject* target, bool paused) {
    UpdateEntry* entry = new UpdateEntry{list.tail, nullptr, target, 0, paused, false};
    (list.tail != nullptr ? list.tail->next : list.head) = entry;
    list.tail = entry;
    addUpdateEntry(list, entry, target);
}

void CCScheduler::priorityIn(UpdateList& list, CCObject* target, int priority, bool paused) {
    UpdateEntry* entry = new UpdateEntry{nullptr, nullptr, target, priority, paused, false};
    UpdateEntry* after = list.head;
    while (after != nullptr && after->priority <= priority) after = after->next;
    if (after == nullptr) {
        entry->prev = list.tail;
        (list.tail != nullptr ? list.tail->next : list.head) = entry;
        list.tail = entry;
    } else {
        // Before the first entry of a strictly greater priority.
        entry->next = after;
        entry->prev = after->prev;
        (after->prev != nullptr ? after->prev->next : list.head) = entry;
        after->prev = entry;
    }
    addUpdateEntry(list, entry, target);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    CC_ASSERT(target != nullptr, "Argument target must be non-NULL");

    if (HashUpdateEntry* existing = m_updateTable.find(target)) {
        if (existing->entry->markedForDeletion) --m_markedUpdateCount;
        existing->entry->markedForDeletion = false;
        existing->entry->paused = paused;
        return;
    }
    if (priority == 0) {
        appendIn(m_zeroList, target, paused);
    } else if (priority < 0) {
        priorityIn(m_negativeList, target, priority, paused);
    } else {
        priorityIn(m_positiveList, target, priority, paused);
    }
}

void CCScheduler::removeUpdateFromHash(UpdateEntry* entry) {
    HashUpdateEntry* hashEntry = m_updateTable.find(entry->target);
    if (hashEntry == nullptr) return;
    UpdateList& list = *hashEntry->list;
    if (entry->markedForDeletion) --m_markedUpdateCount;
    (entry->prev != nullptr ? entry->prev->next : list.head) = entry->next;
    (entry->next != nullptr ? entry->next->prev : list.tail) = entry->prev;
    CCObject* target = hashEntry->target;
    delete entry;
    m_updateTable.erase(target);
    target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    if (target == nullptr) return;
    HashUpdateEntry* hashEntry = m_updateTable.find(target);
    if (hashEntry == nullptr) return;
    if (m_bUpdateHashLocked) {
        if (!hashEntry->entry->markedForDeletion) ++m_markedUpdateCount;
        hashEntry->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(hashEntry->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    if (target == nullptr) return;

    if (TimerElement* element = m_timerTable.find(target)) {
        // The target must outlive the removal of its update below even when the timer
        // element holds the last reference.  (A target that is in no table may be in its
        // destructor: it is never retained here.)
        target->retain();
        if (element->timers != nullptr) {
            if (element->currentTimer != nullptr && !element->currentTimerSalvaged &&
                ccArrayContainsObject(element->timers, element->currentTimer)) {
                element->currentTimer->retain();
                element->currentTimerSalvaged = true;
            }
            // As for one removal: every timer at or below the frame step's index is gone, so
            // the index drops by their count and a timer scheduled next is not skipped.
            if (element->timerIndex >= 0)
                element->timerIndex -= std::min(element->timerIndex + 1, static_cast<int>(element->timers->num));
            ccArrayRemoveAllObjects(element->timers);
        }
        if (m_pCurrentTarget == element) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
        unscheduleUpdateForTarget(target);
        target->release();
        return;
    }
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
    CC_SCHEDULER_ON_MAIN_THREAD();

    // Every timer target goes, whatever the priority of its update.
    for (auto walk = m_timerTable.walk(); auto* e = walk.next();) {
        unscheduleAllForTarget(e->value.target);
    }

    // The update lists: the targets are collected (and kept alive) first, because releasing
    // one may run a destructor that unschedules others.
    std::vector<CCObject*> targets;
    auto collect = [&targets](UpdateList& list, int minimum) {
        for (UpdateEntry* e = list.head; e != nullptr; e = e->next) {
            if (e->priority >= minimum) {
                e->target->retain();
                targets.push_back(e->target);
            }
        }
    };
    if (minPriority < 0) collect(m_negativeList, minPriority);
    if (minPriority <= 0) collect(m_zeroList, INT_MIN);
    collect(m_positiveList, minPriority);
    for (CCObject* target : targets) unscheduleUpdateForTarget(target);
    for (CCObject* target : targets) target->release();
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::pauseTarget(CCObject* target) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    if (target == nullptr) return;
    if (TimerElement* element = m_timerTable.find(target)) element->paused = true;
    if (HashUpdateEntry* hashEntry = m_updateTable.find(target)) hashEntry->entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    if (target == nullptr) return;
    if (TimerElement* element = m_timerTable.find(target)) element->paused = false;
    if (HashUpdateEntry* hashEntry = m_updateTable.find(target)) hashEntry->entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* target) {
    if (target == nullptr) return false;
    if (TimerElement* element = m_timerTable.find(target)) return element->paused;
    if (HashUpdateEntry* hashEntry = m_updateTable.find(target)) return hashEntry->entry->paused;
    return false;
}

bool CCScheduler::hasTimersForTarget(CCObject* target) const {
    const TimerElement* element = m_timerTable.find(target);
    return element != nullptr && element->timers != nullptr && element->timers->num > 0;
}

bool CCScheduler::isUpdateScheduledForTarget(const CCObject* target) const {
    const HashUpdateEntry* hashEntry = m_updateTable.find(target);
    return hashEntry != nullptr && !hashEntry->entry->markedForDeletion;
}

void CCScheduler::update(float dt) {
    CC_SCHEDULER_ON_MAIN_THREAD();
    m_bUpdateHashLocked = true;
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

    // Update targets, band by band.  Entries are only marked while the table is locked, so
    // the next entry taken before a call is still there after it.
    UpdateList* lists[] = {&m_negativeList, &m_zeroList, &m_positiveList};
    for (UpdateList* list : lists) {
        for (UpdateEntry* e = list->head; e != nullptr;) {
            UpdateEntry* next = e->next;
            if (!e->paused && !e->markedForDeletion) e->target->update(dt);
            e = next;
        }
    }

    // Timer targets in table order.  The walk reads the next element only after this one's
    // callbacks have run, so a callback may remove any other target.
    for (auto walk = m_timerTable.walk(); auto* entry = walk.next();) {
        TimerElement* element = &entry->value;
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            for (element->timerIndex = 0;
                 element->timers != nullptr && element->timerIndex < static_cast<int>(element->timers->num);
                 ++element->timerIndex) {
                element->currentTimer = static_cast<CCTimer*>(element->timers->arr[element->timerIndex]);
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                if (element->currentTimerSalvaged) {
                    // Unscheduled during its own step: the step held the last reference.
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }

        if (m_bCurrentTargetSalvaged && element->timers != nullptr && element->timers->num == 0) {
            removeHashElement(element);
        }
    }
    m_pCurrentTarget = nullptr;

    // Update entries unscheduled during this frame (or left marked by the previous frame's
    // removals).  The lists are walked only when some entry is marked, and then in full, so
    // the targets are released in list order.
    for (UpdateList* list : lists) {
        if (m_markedUpdateCount == 0) break;
        for (UpdateEntry* e = list->head; e != nullptr && m_markedUpdateCount > 0;) {
            UpdateEntry* next = e->next;
            if (e->markedForDeletion) removeUpdateFromHash(e);
            e = next;
        }
    }

    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
}

}  // namespace engine
