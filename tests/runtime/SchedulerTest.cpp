#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

using engine::CCObject;
using engine::CCScheduler;
using engine::kCCRepeatForever;
using engine::RefPtr;

namespace {

struct Call {
    std::string what;  // "<target>.<selector>" or "<target>.update"
    float value;       // elapsed time or delta
    int frame;
};

// Journal of every callback of a test, in call order.
struct CallJournal {
    std::vector<Call> calls;
    int frame = 0;
    std::vector<std::string> namesInFrame(int f) const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.frame == f) out.push_back(c.what);
        }
        return out;
    }
};

// A scheduler target with three timer selectors and an update, each recorded and each able
// to run a hook after recording.
class Probe : public CCObject {
public:
    Probe(CallJournal* journal, std::string name, int* destroyed = nullptr)
        : journal_(journal), name_(std::move(name)), destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_ != nullptr) ++*destroyed_;
        if (onDestroy) onDestroy();
    }
    void update(float dt) override { hit("update", dt, onUpdate); }
    void a(float elapsed) { hit("a", elapsed, onA); }
    void b(float elapsed) { hit("b", elapsed, onB); }
    void c(float elapsed) { hit("c", elapsed, onC); }

    std::function<void()> onUpdate, onA, onB, onC, onDestroy;

private:
    void hit(const char* what, float value, const std::function<void()>& hook) {
        journal_->calls.push_back({name_ + "." + what, value, journal_->frame});
        if (hook) hook();
    }
    CallJournal* journal_;
    std::string name_;
    int* destroyed_;
};

const engine::SEL_SCHEDULE kA = schedule_selector(Probe::a);
const engine::SEL_SCHEDULE kB = schedule_selector(Probe::b);
const engine::SEL_SCHEDULE kC = schedule_selector(Probe::c);

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        enginetest::drainPool();
        liveAtStart = CCObject::liveObjectCount();
        scheduler = RefPtr<CCScheduler>::adopt(new CCScheduler());
    }
    void TearDown() override {
        scheduler = nullptr;
        probes.clear();
        enginetest::drainPool();
        EXPECT_EQ(CCObject::liveObjectCount(), liveAtStart) << "every target and timer released";
    }

    // A probe the test keeps a reference to.
    Probe* probe(const std::string& name) {
        probes.push_back(RefPtr<Probe>::adopt(new Probe(&journal, name, &destroyed)));
        return probes.back().get();
    }
    // A probe whose only references will be the scheduler's: the caller schedules it, then
    // calls letGo().
    Probe* loose(const std::string& name) { return new Probe(&journal, name, &destroyed); }
    static void letGo(Probe* p) { p->release(); }

    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            ++journal.frame;
            scheduler->update(dt);
        }
    }

    int64_t liveAtStart = 0;
    int destroyed = 0;
    CallJournal journal;
    std::vector<RefPtr<Probe>> probes;
    RefPtr<CCScheduler> scheduler;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SchedulerTest, UpdateBandsRunByPriorityThenTimers) {
    struct Entry {
        const char* name;
        int priority;
    } entries[] = {{"p5", 5},   {"z1", 0}, {"n5a", -5}, {"sys", INT_MIN},
                   {"n5b", -5}, {"z2", 0}, {"p1", 1},   {"n1", -1}};
    Probe* timed = probe("t");
    scheduler->scheduleSelector(kA, timed, 0, false);
    for (const Entry& e : entries) scheduler->scheduleUpdateForTarget(probe(e.name), e.priority, false);

    frames(2, 0.1f);
    const Names expected = {"sys.update", "n5a.update", "n5b.update", "n1.update", "z1.update",
                            "z2.update",  "p1.update",  "p5.update",  "t.a"};
    EXPECT_EQ(journal.namesInFrame(2), expected);
}

TEST_F(SchedulerTest, TimerArithmetic) {
    struct Fire {
        int frame;
        float elapsed;
    };
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        std::vector<Fire> fires;
        bool stillScheduled;
    } cases[] = {
        // The first frame only starts the clock; 0.2 s frames reach 0.6 on the 4th.
        {"interval 0.5, 0.2 s frames", 0.5f, kCCRepeatForever, 0, 0.2f, 7, {{4, 0.6f}, {7, 0.6f}}, true},
        // Without a delay the time beyond the interval is dropped.
        {"run forever drops the excess", 0.5f, kCCRepeatForever, 0, 0.4f, 5, {{3, 0.8f}, {5, 0.8f}}, true},
        // The delay's excess carries over, then two interval fires, then it is gone.
        {"interval 1, repeat 2, delay 0.3", 1, 2, 0.3f, 0.25f, 14, {{3, 0.5f}, {7, 1.2f}, {11, 1.0f}}, false},
        // Once: one fire, even though the excess after the delay already exceeds interval 0.
        {"schedule once after 0.5", 0, 0, 0.5f, 0.25f, 8, {{3, 0.5f}}, false},
        {"forever with a delay",
         0.5f,
         kCCRepeatForever,
         0.3f,
         0.25f,
         7,
         {{3, 0.5f}, {5, 0.7f}, {7, 0.5f}},
         true},
        {"every frame, repeat 2", 0, 2, 0, 0.1f, 6, {{2, 0.1f}, {3, 0.1f}, {4, 0.1f}}, false},
        // A repeat of -1 taken as unsigned is a counted timer that never runs out.
        {"repeat 4294967295", 0, 4294967295u, 0, 0.1f, 5, {{2, 0.1f}, {3, 0.1f}, {4, 0.1f}, {5, 0.1f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal = CallJournal();
        scheduler = RefPtr<CCScheduler>::adopt(new CCScheduler());
        Probe* p = probe("p");
        scheduler->scheduleSelector(kA, p, c.interval, c.repeat, c.delay, false);
        frames(c.frames, c.dt);
        ASSERT_EQ(journal.calls.size(), c.fires.size());
        for (size_t i = 0; i < c.fires.size(); ++i) {
            EXPECT_EQ(journal.calls[i].frame, c.fires[i].frame) << "fire " << i;
            EXPECT_NEAR(journal.calls[i].value, c.fires[i].elapsed, 1e-5) << "fire " << i;
        }
        EXPECT_EQ(scheduler->hasTimersForTarget(p), c.stillScheduled);
    }
}

// The short form repeats forever without a delay; the paused flag holds it back.
TEST_F(SchedulerTest, FourArgumentFormRepeatsForeverWithoutDelay) {
    Probe* running = probe("run");
    Probe* held = probe("held");
    scheduler->scheduleSelector(kA, running, 0, false);
    scheduler->scheduleSelector(kA, held, 0, true);
    frames(50, 1.0f / 60);
    EXPECT_EQ(journal.namesInFrame(2), Names{"run.a"});
    EXPECT_EQ(journal.calls.size(), 49u);
    EXPECT_TRUE(scheduler->hasTimersForTarget(running));
    EXPECT_TRUE(scheduler->isTargetPaused(held));

    scheduler->resumeTarget(held);
    frames(2, 1.0f / 60);
    EXPECT_EQ(journal.namesInFrame(52), (Names{"run.a", "held.a"}));
}

TEST_F(SchedulerTest, ReschedulingASelectorChangesOnlyItsInterval) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(kA, p, 1, 0, 0, false);
    // New repeat (forever), delay and paused flag are all ignored.
    scheduler->scheduleSelector(kA, p, 0.25f, kCCRepeatForever, 5, true);
    frames(4, 0.25f);
    ASSERT_EQ(journal.calls.size(), 1u);
    EXPECT_EQ(journal.calls[0].frame, 2);
    EXPECT_FALSE(scheduler->hasTimersForTarget(p)) << "repeat 0 kept: one fire";
}

// A counted timer unschedules itself through the scheduler that created it.
TEST_F(SchedulerTest, ACountedTimerEndsInItsOwnScheduler) {
    Probe* p = probe("p");
    RefPtr<CCScheduler> other = RefPtr<CCScheduler>::adopt(new CCScheduler());
    other->scheduleSelector(kA, p, 0, 0, 0, false);
    scheduler->scheduleSelector(kA, p, 0, 0, 0, false);
    frames(3, 0.1f);
    EXPECT_FALSE(scheduler->hasTimersForTarget(p));
    EXPECT_TRUE(other->hasTimersForTarget(p));
}

TEST_F(SchedulerTest, CallbacksThatUnscheduleTimers) {
    struct Case {
        const char* name;
        // Runs inside t.a on frame 2.
        std::function<void(CCScheduler*, Probe* t, Probe* later)> action;
        int destroyedInCallback;  // the running target always survives its own callback
        Names frame2;
        Names frame3;
        int destroyedAfter;
    };
    const std::vector<Case> cases = {
        {"own target",
         [](CCScheduler* s, Probe* t, Probe*) { s->unscheduleAllForTarget(t); },
         0,
         {"t.a", "u.a"},
         {"u.a"},
         1},
        {"own selector",
         [](CCScheduler* s, Probe* t, Probe*) { s->unscheduleSelector(kA, t); },
         0,
         {"t.a", "t.b", "t.c", "u.a"},
         {"t.b", "t.c", "u.a"},
         0},
        {"a later target",
         [](CCScheduler* s, Probe*, Probe* later) { s->unscheduleAllForTarget(later); },
         1,
         {"t.a", "t.b", "t.c"},
         {"t.a", "t.b", "t.c"},
         1},
        {"everything", [](CCScheduler* s, Probe*, Probe*) { s->unscheduleAll(); }, 1, {"t.a"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal = CallJournal();
        destroyed = 0;
        Probe* t = loose("t");
        Probe* u = loose("u");
        for (auto sel : {kA, kB, kC}) scheduler->scheduleSelector(sel, t, 0, false);
        scheduler->scheduleSelector(kA, u, 0, false);
        letGo(t);
        letGo(u);
        int destroyedInCallback = -1;
        t->onA = [&, t, u] {
            if (journal.frame != 2) return;
            c.action(scheduler.get(), t, u);
            destroyedInCallback = destroyed;
        };
        frames(3, 0.1f);
        EXPECT_EQ(destroyedInCallback, c.destroyedInCallback);
        EXPECT_EQ(journal.namesInFrame(2), c.frame2);
        EXPECT_EQ(journal.namesInFrame(3), c.frame3);
        EXPECT_EQ(destroyed, c.destroyedAfter);
        scheduler->unscheduleAll();
        EXPECT_EQ(destroyed, 2);
    }
}

// A callback that clears its own target's timers and schedules a new one: whether it clears
// them all at once or selector by selector, the new timer takes its first step in the same
// frame (it is appended after the index) and fires on the next.
TEST_F(SchedulerTest, ARearmedTimerStartsInTheSameFrameWhateverTheRemoval) {
    struct Case {
        const char* name;
        bool inB;  // the callback runs in t.b, after t.a; else in t.a alone
        bool all;        // unscheduleAllForTarget; else unscheduleSelector for each
    };
    const Case cases[] = {{"only timer, all", false, true},
                          {"only timer, by selector", false, false},
                          {"second timer, all", true, true},
                          {"second timer, by selector", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal = CallJournal();
        Probe* t = loose("t");
        scheduler->scheduleSelector(kA, t, 0, false);
        if (c.inB) scheduler->scheduleSelector(kB, t, 0, false);
        letGo(t);
        std::function<void()> rearm = [&, t] {
            if (journal.frame != 2) return;
            if (c.all) {
                scheduler->unscheduleAllForTarget(t);
            } else {
                scheduler->unscheduleSelector(kA, t);
                scheduler->unscheduleSelector(kB, t);
            }
            scheduler->scheduleSelector(kC, t, 0, false);
        };
        (c.inB ? t->onB : t->onA) = rearm;
        frames(4, 0.1f);
        EXPECT_EQ(journal.namesInFrame(3), Names{"t.c"});
        EXPECT_EQ(journal.namesInFrame(4), Names{"t.c"});
        scheduler->unscheduleAll();
    }
}

// A timer removed at a lower index than the running one does not make the step skip the next.
TEST_F(SchedulerTest, RemovingAnEarlierTimerSkipsNothing) {
    Probe* t = probe("t");
    for (auto sel : {kA, kB, kC}) scheduler->scheduleSelector(sel, t, 0, false);
    t->onB = [&] { scheduler->unscheduleSelector(kA, t); };
    frames(2, 0.1f);
    EXPECT_EQ(journal.namesInFrame(2), (Names{"t.a", "t.b", "t.c"}));
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(3), (Names{"t.b", "t.c"}));
}

TEST_F(SchedulerTest, TargetsAndTimersAddedDuringAFrameStartNextFrame) {
    Probe* t = probe("t");
    Probe* n = probe("n");
    scheduler->scheduleSelector(kA, t, 0, false);
    t->onA = [&] {
        if (journal.frame != 2) return;
        scheduler->scheduleSelector(kB, t, 0, false);  // appended to the running element
        scheduler->scheduleSelector(kA, n, 0, false);  // a new element after this one
    };
    frames(3, 0.1f);
    EXPECT_EQ(journal.namesInFrame(2), Names{"t.a"});
    EXPECT_EQ(journal.namesInFrame(3), (Names{"t.a", "t.b", "n.a"}));
}

// The piece that lets a node be removed from its scene inside its own update.
TEST_F(SchedulerTest, UnschedulingTheRunningUpdateOnlyMarksIt) {
    Probe* t = loose("t");
    Probe* after = probe("after");
    scheduler->scheduleUpdateForTarget(t, 0, false);
    scheduler->scheduleUpdateForTarget(after, 0, false);
    letGo(t);
    int destroyedInCallback = -1;
    t->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(t);
        EXPECT_FALSE(scheduler->isUpdateScheduledForTarget(t));
        destroyedInCallback = destroyed;
        EXPECT_GE(t->retainCount(), 1u);
    };
    frames(1, 0.1f);
    EXPECT_EQ(destroyedInCallback, 0) << "alive until the pass ends";
    EXPECT_EQ(destroyed, 1) << "released when the pass ends";
    EXPECT_EQ(journal.namesInFrame(1), (Names{"t.update", "after.update"}));
}

TEST_F(SchedulerTest, UpdateUnscheduledByAnotherCallbackIsNotCalled) {
    Probe* first = probe("first");
    Probe* victim = probe("victim");
    Probe* revived = probe("revived");
    scheduler->scheduleUpdateForTarget(first, -1, false);
    scheduler->scheduleUpdateForTarget(victim, 0, false);
    scheduler->scheduleUpdateForTarget(revived, 0, false);
    first->onUpdate = [&] {
        if (journal.frame != 1) return;
        scheduler->unscheduleUpdateForTarget(victim);
        // Scheduled again before the pass ends: the mark is cleared.
        scheduler->unscheduleUpdateForTarget(revived);
        scheduler->scheduleUpdateForTarget(revived, 7, false);
    };
    frames(2, 0.1f);
    EXPECT_EQ(journal.namesInFrame(1), (Names{"first.update", "revived.update"}));
    EXPECT_EQ(journal.namesInFrame(2), (Names{"first.update", "revived.update"}));
    EXPECT_FALSE(scheduler->isUpdateScheduledForTarget(victim));
}

// Marks set, cleared and set again within one frame: each target is removed once, when its
// last word in the frame was an unschedule, and the others run on.
TEST_F(SchedulerTest, UpdateUnscheduledAndScheduledAgainInOneFrame) {
    Probe* driver = probe("driver");
    Probe* twice = loose("twice");
    Probe* kept = loose("kept");
    scheduler->scheduleUpdateForTarget(driver, -1, false);
    scheduler->scheduleUpdateForTarget(twice, 0, false);
    scheduler->scheduleUpdateForTarget(kept, 0, false);
    letGo(twice);
    letGo(kept);
    driver->onUpdate = [&] {
        if (journal.frame == 1) {
            scheduler->unscheduleUpdateForTarget(twice);
            scheduler->scheduleUpdateForTarget(twice, 0, false);
            scheduler->unscheduleUpdateForTarget(twice);
            scheduler->unscheduleUpdateForTarget(kept);
            scheduler->scheduleUpdateForTarget(kept, 0, false);
        } else if (journal.frame == 3) {
            scheduler->unscheduleUpdateForTarget(kept);
        }
    };
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(1), (Names{"driver.update", "kept.update"}));
    EXPECT_EQ(destroyed, 1) << "the target unscheduled last goes at the end of the frame";
    EXPECT_FALSE(scheduler->isUpdateScheduledForTarget(twice));
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(2), (Names{"driver.update", "kept.update"}));
    EXPECT_EQ(destroyed, 1);
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(3), Names{"driver.update"});
    EXPECT_EQ(destroyed, 2) << "a mark cleared earlier does not hide a later one";
}

// A target released at the end of a frame that unschedules an update earlier in the list:
// that one is only marked, skipped in the next frame and removed at its end.
TEST_F(SchedulerTest, UpdateUnscheduledWhileTheFrameRemovesTargets) {
    Probe* earlier = loose("earlier");
    Probe* leaving = loose("leaving");
    Probe* driver = probe("driver");
    scheduler->scheduleUpdateForTarget(earlier, 0, false);
    scheduler->scheduleUpdateForTarget(leaving, 0, false);
    scheduler->scheduleUpdateForTarget(driver, 0, false);
    letGo(earlier);
    letGo(leaving);
    leaving->onDestroy = [this, earlier] { scheduler->unscheduleUpdateForTarget(earlier); };
    driver->onUpdate = [&] {
        if (journal.frame == 1) scheduler->unscheduleUpdateForTarget(leaving);
    };
    frames(1, 0.1f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler->isUpdateScheduledForTarget(earlier));
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(2), Names{"driver.update"});
    EXPECT_EQ(destroyed, 2);
}

TEST_F(SchedulerTest, ReschedulingAnUpdateKeepsItsPriority) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, 5, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(a, -10, false);
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(1), (Names{"b.update", "a.update"}));
    scheduler->scheduleUpdateForTarget(a, -10, true);  // only the paused flag is taken
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(2), Names{"b.update"});
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriority) {
    struct Case {
        int minPriority;
        Names remaining;
    } cases[] = {
        {0, {"n3.update"}}, {1, {"n3.update", "z.update"}}, {-4, {}}, {-2, {"n3.update"}}, {INT_MIN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minPriority);
        journal = CallJournal();
        scheduler = RefPtr<CCScheduler>::adopt(new CCScheduler());
        // A timer target goes whatever the priority of its update (-5 here).
        Probe* timed = probe("timed");
        scheduler->scheduleSelector(kA, timed, 0, false);
        scheduler->scheduleUpdateForTarget(timed, -5, false);
        Probe* timersOnly = probe("timersOnly");
        scheduler->scheduleSelector(kA, timersOnly, 0, false);
        scheduler->scheduleUpdateForTarget(probe("n3"), -3, false);
        scheduler->scheduleUpdateForTarget(probe("z"), 0, false);
        scheduler->scheduleUpdateForTarget(probe("p3"), 3, false);

        scheduler->unscheduleAllWithMinPriority(c.minPriority);
        frames(2, 0.1f);
        EXPECT_EQ(journal.namesInFrame(2), c.remaining);
        EXPECT_FALSE(scheduler->hasTimersForTarget(timed));
        EXPECT_FALSE(scheduler->isUpdateScheduledForTarget(timed));
    }
}

// An update callback that clears the scheduler: nothing else runs, the caller survives the
// pass, and everything is released when it ends.
TEST_F(SchedulerTest, UpdateCallbackUnschedulingEverything) {
    Probe* first = loose("first");
    Probe* second = loose("second");
    Probe* timed = loose("timed");
    scheduler->scheduleUpdateForTarget(first, -1, false);
    scheduler->scheduleUpdateForTarget(second, 0, false);
    scheduler->scheduleSelector(kA, timed, 0, false);
    for (Probe* p : {first, second, timed}) letGo(p);
    int destroyedInCallback = -1;
    first->onUpdate = [&] {
        scheduler->unscheduleAll();
        destroyedInCallback = destroyed;
    };
    frames(1, 0.1f);
    EXPECT_EQ(journal.namesInFrame(1), Names{"first.update"});
    EXPECT_EQ(destroyedInCallback, 1) << "the timer target goes at once, the update targets wait";
    EXPECT_EQ(destroyed, 3);
}

TEST_F(SchedulerTest, PauseAndResumeContinueFromTheElapsedTime) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(kA, p, 1, false);
    scheduler->scheduleUpdateForTarget(p, 0, false);
    frames(3, 0.25f);  // reset, 0.25, 0.5
    scheduler->pauseTarget(p);
    EXPECT_TRUE(scheduler->isTargetPaused(p));
    frames(3, 0.25f);
    for (int f = 4; f <= 6; ++f) EXPECT_TRUE(journal.namesInFrame(f).empty()) << "frame " << f;
    scheduler->resumeTarget(p);
    EXPECT_FALSE(scheduler->isTargetPaused(p));
    frames(2, 0.25f);
    EXPECT_EQ(journal.namesInFrame(7), Names{"p.update"});
    EXPECT_EQ(journal.namesInFrame(8), (Names{"p.update", "p.a"}));
    EXPECT_FLOAT_EQ(journal.calls.back().value, 1.0f);

    // A target already known keeps its paused state when it gets another selector.
    scheduler->pauseTarget(p);
    scheduler->scheduleSelector(kB, p, 0, false);
    EXPECT_TRUE(scheduler->isTargetPaused(p));
}

TEST_F(SchedulerTest, TimeScaleMultipliesTheDelta) {
    struct Case {
        float scale;
        float dt;
        float seenByUpdate;
        int timerFireFrame;  // interval 1; 0: no fire within 4 frames
    } cases[] = {
        {1.0f, 0.25f, 0.25f, 0}, {2.0f, 0.25f, 0.5f, 3}, {4.0f, 0.25f, 1.0f, 2}, {0.0f, 0.25f, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        journal = CallJournal();
        scheduler = RefPtr<CCScheduler>::adopt(new CCScheduler());
        EXPECT_EQ(scheduler->getTimeScale(), 1.0f);
        scheduler->setTimeScale(c.scale);
        Probe* p = probe("p");
        scheduler->scheduleUpdateForTarget(p, 0, false);
        scheduler->scheduleSelector(kA, p, 1, false);
        frames(4, c.dt);
        ASSERT_FALSE(journal.calls.empty());
        EXPECT_FLOAT_EQ(journal.calls[0].value, c.seenByUpdate);
        int fireFrame = 0;
        for (const Call& call : journal.calls) {
            if (call.what == "p.a" && fireFrame == 0) fireFrame = call.frame;
        }
        EXPECT_EQ(fireFrame, c.timerFireFrame);
    }
}

TEST_F(SchedulerTest, TargetsLiveAsLongAsTheyAreScheduled) {
    Probe* p = loose("p");
    scheduler->scheduleSelector(kA, p, 0, false);
    scheduler->scheduleUpdateForTarget(p, 0, false);
    letGo(p);
    EXPECT_EQ(p->retainCount(), 2u) << "one reference per table";
    scheduler->unscheduleSelector(kA, p);
    EXPECT_EQ(destroyed, 0);
    scheduler->unscheduleUpdateForTarget(p);
    EXPECT_EQ(destroyed, 1);

    // Destroying the scheduler releases whatever is left.
    Probe* q = loose("q");
    scheduler->scheduleSelector(kA, q, 0, false);
    scheduler->scheduleUpdateForTarget(q, 3, false);
    letGo(q);
    scheduler = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST_F(SchedulerTest, UnscheduledAndNullArgumentsAreIgnored) {
    Probe* p = probe("p");
    scheduler->unscheduleSelector(kA, p);
    scheduler->unscheduleSelector(nullptr, p);
    scheduler->unscheduleSelector(kA, nullptr);
    scheduler->unscheduleUpdateForTarget(p);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->unscheduleAllForTarget(p);
    scheduler->pauseTarget(p);
    EXPECT_FALSE(scheduler->isTargetPaused(p));
    frames(2, 0.1f);
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, CreateIsAutoreleased) {
    CCScheduler* s = CCScheduler::create();
    EXPECT_EQ(s->autoreleaseCount(), 1u);
    EXPECT_EQ(s->getTimeScale(), 1.0f);
}
