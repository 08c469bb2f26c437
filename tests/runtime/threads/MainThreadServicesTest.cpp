// The scheduler and the notification centre belong to the main thread: once it is marked,
// a call from another thread stops the program.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"

using engine::CCObject;
using engine::CCScheduler;
using engine::RefPtr;

namespace {

// The callbacks are empty because the calls under test should stop before anything is delivered;
// they exist to give the selectors the right signatures.
class Target : public CCObject {
public:
    void tick(float) {}
    void note(CCObject*) {}
};

template <class F>
void onOtherThread(F&& f) {
    // The join comes before the return, so lambdas that capture the caller's locals by reference
    // stay valid for the whole life of the thread.
    std::thread t(std::forward<F>(f));
    t.join();
}

}  // namespace

TEST(MainThreadServicesDeathTest, SchedulerOffTheMainThreadStops) {
    // Without a marked main thread there is nothing to compare the calling thread with, so the
    // death checks below would mean nothing.
    ASSERT_TRUE(engine::mainThreadMarked());
    RefPtr<CCScheduler> scheduler = RefPtr<CCScheduler>::adopt(new CCScheduler());
    RefPtr<Target> target = RefPtr<Target>::adopt(new Target());
    // EXPECT_DEATH runs its statement in a child process and matches the text against the child's
    // stderr. The parent's scheduler and target are untouched, so the next checks can use them
    // again.
    EXPECT_DEATH(onOtherThread([&] {
                     scheduler->scheduleSelector(schedule_selector(Target::tick), target.get(), 0, false);
                 }),
                 "the scheduler is used on the main thread only");
    EXPECT_DEATH(onOtherThread([&] { scheduler->update(0.1f); }),
                 "the scheduler is used on the main thread only");
    EXPECT_DEATH(onOtherThread([&] { scheduler->unscheduleUpdateForTarget(target.get()); }),
                 "the scheduler is used on the main thread only");
}

TEST(MainThreadServicesDeathTest, NotificationsOffTheMainThreadStop) {
    ASSERT_TRUE(engine::mainThreadMarked());
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    RefPtr<Target> target = RefPtr<Target>::adopt(new Target());
    const char* kMessage = "the notification centre is used on the main thread only";
    EXPECT_DEATH(onOtherThread([&] {
                     centre->addObserver(target.get(), callfuncO_selector(Target::note), "n", nullptr);
                 }),
                 kMessage);
    EXPECT_DEATH(onOtherThread([&] { centre->postNotification("n"); }), kMessage);
    // The observer was added only in a child process, so the parent has none to remove; the thread
    // check has to stop the call first.
    EXPECT_DEATH(onOtherThread([&] { centre->removeObserver(target.get(), "n"); }), kMessage);
    engine::CCNotificationCenter::purgeNotificationCenter();
}
