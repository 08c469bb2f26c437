/*
 * Checks that the reference count, the ids and the live count of CCObject stay exact when several
 * threads use them at once. Threads work in parallel, are joined, and then the totals are
 * compared. Destructors report into atomics owned by the test, since an object cannot be asked
 * anything after its last release. One class also has its destructor read an ordinary field, which
 * tests the memory ordering of release and not just the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/CCObject.h"

using engine::CCObject;

namespace {

// The counter is atomic because the destructor runs on whichever thread releases last.
class Flagged : public CCObject {
public:
    explicit Flagged(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
    ~Flagged() override { destroyed_->fetch_add(1); }

private:
    std::atomic<int>* destroyed_;
};

}  // namespace

TEST(CCObjectThreads, RetainAndReleaseOnTwoThreadsKeepTheCount) {
    std::atomic<int> destroyed{0};
    CCObject* shared = new Flagged(&destroyed);
    auto work = [shared] {
        // Each pass is balanced, so 200000 pairs on two threads must leave just the creating
        // reference. A lost update would leave another count or destroy the object early.
        for (int i = 0; i < 100000; ++i) {
            shared->retain();
            shared->release();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(shared->retainCount(), 1u);
    EXPECT_EQ(destroyed.load(), 0);
    shared->release();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CCObjectThreads, MadeOnOneThreadReleasedOnAnother) {
    std::atomic<int> destroyed{0};
    std::atomic<CCObject*> handoff{nullptr};
    std::thread maker([&] {
        CCObject* o = new Flagged(&destroyed);
        o->retain();  // one reference for each side
        // The second reference must exist before the pointer is published, or the releaser could
        // destroy the object while the maker still needs it.
        handoff.store(o, std::memory_order_release);
        // This may be the last release if the other thread was faster, so o must not be used
        // afterwards.
        o->release();
    });
    std::thread releaser([&] {
        CCObject* o = nullptr;
        while ((o = handoff.load(std::memory_order_acquire)) == nullptr) std::this_thread::yield();
        o->release();
    });
    maker.join();
    releaser.join();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CCObjectThreads, IdsAndTheLiveCountStayExactUnderConcurrentConstruction) {
    // Other objects may already be alive in the process, so the final count is compared with this
    // baseline.
    const int64_t live = CCObject::liveObjectCount();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<unsigned>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread appends only to its own inner vector, and the outer one was sized
        // beforehand, so no lock is needed.
        threads.emplace_back([&ids, t] {
            std::vector<CCObject*> made;
            for (int i = 0; i < kPerThread; ++i) {
                made.push_back(new CCObject());
                ids[static_cast<size_t>(t)].push_back(made.back()->m_uID);
            }
            for (CCObject* o : made) o->release();
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<unsigned> all;
    for (const auto& v : ids) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was given twice";
    // After sorting, 8000 ids without a gap span exactly 8000 numbers from first to last.
    EXPECT_EQ(all.back() - all.front() + 1, all.size()) << "ids are consecutive when nothing else runs";
    EXPECT_EQ(CCObject::liveObjectCount(), live);
}

namespace {

// An object whose destructor reads a field the other thread wrote last: under the thread
// sanitizer a release that deletes without ordering that write before the destruction is
// reported as a race.
class Stamped : public CCObject {
public:
    explicit Stamped(std::atomic<int>* destroyed, std::atomic<long>* stampSum)
        : destroyed_(destroyed), stampSum_(stampSum) {}
    ~Stamped() override {
        // Relaxed order is enough for both counters, because the test reads them after joining the
        // threads.
        stampSum_->fetch_add(stamp, std::memory_order_relaxed);
        destroyed_->fetch_add(1, std::memory_order_relaxed);
    }
    // Deliberately not atomic: whether the destructor sees the last write depends on the ordering
    // inside release.
    long stamp = 0;

private:
    std::atomic<int>* destroyed_;
    std::atomic<long>* stampSum_;
};

}  // namespace

TEST(CCObjectThreads, HandedOverObjectsAreReleasedLastOnEitherThread) {
    constexpr int kObjects = 4000;
    std::atomic<int> destroyed{0};
    std::atomic<long> stampSum{0};
    // A null slot means not handed over yet. The vector gets its full size here because atomics
    // cannot be moved, so it could not grow later.
    std::vector<std::atomic<Stamped*>> slots(kObjects);
    for (auto& slot : slots) slot.store(nullptr, std::memory_order_relaxed);
    std::atomic<int> taken{0};
    // The maker keeps one reference to every object and hands the other over; each side
    // writes the stamp before letting go, then both release, so the last release (and the
    // destruction) falls on either thread, sometimes after the count reads one, sometimes
    // in the middle of the other side's decrement.
    std::thread maker([&] {
        for (int i = 0; i < kObjects; ++i) {
            auto* o = new Stamped(&destroyed, &stampSum);
            o->retain();
            slots[static_cast<size_t>(i)].store(o, std::memory_order_release);
            // Pausing after every second hand-over gives the taker a chance to release first.
            if (i % 2 == 0) std::this_thread::yield();
            o->release();
        }
    });
    std::thread taker([&] {
        for (int i = 0; i < kObjects; ++i) {
            Stamped* o = nullptr;
            while ((o = slots[static_cast<size_t>(i)].load(std::memory_order_acquire)) == nullptr) {
                std::this_thread::yield();
            }
            // Written after the maker may already have let go: the deleting side must see it.
            o->stamp = i + 1;
            // The stamp has to be written before this call, since the object may be gone right
            // after it.
            o->release();
            taken.fetch_add(1, std::memory_order_relaxed);
        }
    });
    maker.join();
    taker.join();
    EXPECT_EQ(taken.load(), kObjects);
    EXPECT_EQ(destroyed.load(), kObjects);
    // The stamps 1 to 4000 add up to 4000 * 4001 / 2 = 8002000. A destructor that still saw the
    // initial 0 would make the sum smaller.
    EXPECT_EQ(stampSum.load(), static_cast<long>(kObjects) * (kObjects + 1) / 2);
}

TEST(CCObjectThreads, SharedObjectSurvivesUntilTheLastOfManyReleases) {
    std::atomic<int> destroyed{0};
    std::atomic<long> stampSum{0};
    auto* shared = new Stamped(&destroyed, &stampSum);
    constexpr int kThreads = 4;
    // Each thread's reference is taken before any thread starts, which makes five with the
    // creator's own.
    for (int t = 0; t < kThreads; ++t) shared->retain();
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The threads wait until all four have arrived, so that their loops overlap.
            started.fetch_add(1);
            while (started.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < 20000; ++i) {
                shared->retain();
                shared->release();
            }
            // This thread still holds its own reference, so the object cannot have been destroyed
            // yet.
            EXPECT_EQ(destroyed.load(), 0) << "thread " << t;
            shared->release();
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(shared->retainCount(), 1u);
    EXPECT_TRUE(shared->isSingleReference());
    shared->release();
    EXPECT_EQ(destroyed.load(), 1);
}
