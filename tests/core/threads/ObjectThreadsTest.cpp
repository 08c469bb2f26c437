#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/CCObject.h"

using engine::CCObject;

namespace {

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
        handoff.store(o, std::memory_order_release);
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
    const int64_t live = CCObject::liveObjectCount();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<unsigned>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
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
    EXPECT_EQ(all.back() - all.front() + 1, all.size()) << "ids are consecutive when nothing else runs";
    EXPECT_EQ(CCObject::liveObjectCount(), live);
}
