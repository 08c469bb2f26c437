#pragma once
// The per-frame scheduler: update targets in three priority bands, then per-target timers
// with an interval, a repeat count and a start delay.
//
// One frame (CCScheduler::update):
//   1. update targets with a negative priority (ascending), then priority 0 (in scheduling
//      order), then positive priorities (ascending); equal priorities keep scheduling order;
//   2. timer targets in the order they were first scheduled, each running its timers in
//      order;
//   3. update entries unscheduled during the frame are removed.
// Callbacks may schedule and unschedule anything, their own target included: a timer or
// target removed while it runs is kept alive until its callback has returned, and an
// update target unscheduled during the frame stays alive until the frame step ends.
//
// Main thread only: once a main thread is marked, every scheduling operation and the frame
// step assert that they run on it.
#include <climits>

#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/ccCArray.h"
#include "engine/support/OrderedHashMap.h"

namespace engine {

// The repeat count of a timer that never ends.
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

// The update priority of the engine's own first update target (the action manager): it
// runs before every other.
constexpr int kCCPrioritySystem = INT_MIN;

class CCScheduler;

// One scheduled selector of one target.  The target is not retained by the timer: the
// scheduler's timer element holds it.
class CCTimer : public CCObject {
public:
    CCTimer();

    // An autoreleased timer; interval in seconds (0: every frame), `repeat` extra fires
    // after the first (kCCRepeatForever: without end), first fire after `delay` seconds.
    static CCTimer* timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds,
                                    unsigned int repeat, float delay);

    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                        float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }
    // The scheduler a counted timer unschedules itself through when its count is spent.
    CCScheduler* getScheduler() const { return m_pScheduler; }
    void setScheduler(CCScheduler* scheduler) { m_pScheduler = scheduler; }

    // The timer step with the frame's (scaled) delta.
    void update(float dt) override;

private:
    CCObject* m_pTarget;
    // Seconds since the last fire; -1 until the timer has seen its first frame.
    float m_fElapsed;
    bool m_bRunForever;
    // True while the start delay is still pending.
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    SEL_SCHEDULE m_pfnSelector;
    CCScheduler* m_pScheduler;
};

class CCScheduler : public CCObject {
public:
    // Time scale 1, no targets.  The caller owns the one reference.
    CCScheduler();
    // Unschedules everything.
    ~CCScheduler() override;
    // An autoreleased scheduler, for code that is not the director (tests, tools).
    static CCScheduler* create();

    float getTimeScale() const { return m_fTimeScale; }
    // Every delta is multiplied by this before it reaches updates and timers.
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // The frame step; dt in seconds.
    void update(float dt) override;

    // Schedules `selector` on `target`: after `delay` seconds, then every `interval` seconds
    // (0: every frame), `repeat` extra times (kCCRepeatForever: without end).  A target new to
    // the scheduler starts paused when `paused`; a known target keeps its paused state.  A
    // selector the target already has scheduled only takes the new interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    // The same without end and without delay.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // Removes the target's first timer with this selector.
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);

    // The target's update(dt) is called every frame.  A target that already has an update
    // entry only takes the paused flag (its priority stays) and is no longer due for removal.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    // During a frame step the entry is only marked (it is skipped for the rest of the frame,
    // and the target stays alive until the step ends); otherwise it goes at once.
    void unscheduleUpdateForTarget(const CCObject* target);

    // Every timer of the target, then its update.
    void unscheduleAllForTarget(CCObject* target);
    // Every timer target (whatever its update priority), and the updates of priority >=
    // `minPriority`.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    // Stops / restarts the target's timers and update; timers continue from their elapsed
    // time.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    // Whether the target's timers (or, without timers, its update) are paused.
    bool isTargetPaused(CCObject* target);

    // Inspection, for tests and diagnostics.
    bool hasTimersForTarget(CCObject* target) const;
    bool isUpdateScheduledForTarget(const CCObject* target) const;

private:
    struct UpdateEntry {
        UpdateEntry* prev;
        UpdateEntry* next;
        CCObject* target;  // retained by the table entry
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    struct UpdateList {
        UpdateEntry* head = nullptr;
        UpdateEntry* tail = nullptr;
    };
    struct HashUpdateEntry {
        UpdateList* list;
        UpdateEntry* entry;
        CCObject* target;  // retained
    };
    struct TimerElement {
        ccArray* timers = nullptr;
        CCObject* target = nullptr;  // retained
        int timerIndex = 0;
        CCTimer* currentTimer = nullptr;
        bool currentTimerSalvaged = false;
        bool paused = false;
    };
    struct PointerHash {
        size_t operator()(const CCObject* p) const { return reinterpret_cast<size_t>(p); }
    };
    using UpdateTable = OrderedHashMap<const CCObject*, HashUpdateEntry, PointerHash>;
    using TimerTable = OrderedHashMap<const CCObject*, TimerElement, PointerHash>;

    void removeHashElement(TimerElement* element);
    void removeUpdateFromHash(UpdateEntry* entry);
    void appendIn(UpdateList& list, CCObject* target, bool paused);
    void priorityIn(UpdateList& list, CCObject* target, int priority, bool paused);
    void addUpdateEntry(UpdateList& list, UpdateEntry* entry, CCObject* target);

    float m_fTimeScale;
    UpdateList m_negativeList;
    UpdateList m_zeroList;
    UpdateList m_positiveList;
    UpdateTable m_updateTable;
    TimerTable m_timerTable;
    TimerElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    bool m_bUpdateHashLocked;
    // Update entries marked for deletion and not yet removed.
    size_t m_markedUpdateCount = 0;
};

}  // namespace engine
