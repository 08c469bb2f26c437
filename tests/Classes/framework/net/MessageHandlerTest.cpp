// MessageHandler: one post per update, oldest first; generations; the loading indicator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCScheduler.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/RunningScene.h"
#include "tests/support/net/NetTestSupport.h"

namespace {

// Checks how MessageHandler passes queued Msg records on to notification observers as updates go
// by. The helpers build a Msg, push it and give up the creator's reference, so a pushed record
// lives on the references held by the handler and by observers that retain it. One fixture works
// on the shared handler and reads the results from an EventPump; the other creates its own
// handlers and lets the director's main loop update them. The connection generation and the
// notification centre are process-wide, so each SetUp retires the current generation, and
// observers registered here are removed again.
Msg* makeMsg(const char* name, uint64_t generation = 0, const char* body = nullptr) {
    Msg* msg = new Msg();
    msg->name = name;
    msg->generation = generation;
    // A null body leaves data and length as the constructor set them. Otherwise the length leaves
    // out the terminating zero although the zero is copied too: "first" gives length 5 in a buffer
    // of 6 bytes.
    if (body != nullptr) {
        msg->length = static_cast<int>(std::strlen(body));
        msg->data = new char[msg->length + 1];
        std::memcpy(msg->data, body, static_cast<size_t>(msg->length) + 1);
    }
    return msg;
}

// Drops the creator's reference right after the push, so a queued record is kept alive by the
// handler's own reference. The Msg must not be touched here after the release.
void pushTo(MessageHandler* handler, const char* name, uint64_t generation = 0, const char* body = nullptr) {
    Msg* msg = makeMsg(name, generation, body);
    handler->pushMsg(msg);
    msg->release();
}

// Targets the shared handler, the one the fixture's pump steps. Generation 0, the default, ties
// the record to no connection, so it does not go stale when a generation is retired.
void push(const char* name, uint64_t generation = 0, const char* body = nullptr) {
    pushTo(MessageHandler::getInstance(), name, generation, body);
}

class MessageHandlerTest : public testing::Test {
protected:
    // Retiring the generation makes leftover tagged records stale, and these are dropped without a
    // post. Untagged ones still leave one per step, hence the loop until the queue is empty. The
    // final clear forgets whatever was posted while draining.
    void SetUp() override {
        enginetest::ensurePool();
        // Leave nothing of an earlier test in the queue.
        retireConnectionGeneration(currentConnectionGeneration());
        while (MessageHandler::getInstance()->queuedCount() > 0) pump.step();
        pump.clear();
    }
    nettest::EventPump pump;
};

TEST_F(MessageHandlerTest, TwoRecordsOnTwoSuccessiveFramesOfTheScheduler) {
    engine::CCScheduler* scheduler = engine::CCScheduler::create();
    // The test holds its own reference, balanced by the release at the end, so the scheduler does
    // not depend on the autorelease pool.
    scheduler->retain();
    MessageHandler* handler = MessageHandler::getInstance();
    scheduler->scheduleUpdateForTarget(handler, 0, false);
    push("CharacterLogin", 0, "first");
    push("ItemGet", 0, "second");
    scheduler->update(1.0f / 60);
    // An ASSERT rather than an EXPECT, because the next lines index the first element.
    ASSERT_EQ(pump.posted().size(), 1u);
    EXPECT_EQ(pump.posted()[0].name, "CharacterLogin");
    EXPECT_EQ(pump.posted()[0].body, "first");
    scheduler->update(1.0f / 60);
    ASSERT_EQ(pump.posted().size(), 2u);
    EXPECT_EQ(pump.posted()[1].name, "ItemGet");
    // A third update with an empty queue must post nothing, so the count stays at 2.
    scheduler->update(1.0f / 60);
    EXPECT_EQ(pump.posted().size(), 2u);
    // The shared handler outlives this scheduler, so it is taken off before the scheduler is
    // released.
    scheduler->unscheduleUpdateForTarget(handler);
    scheduler->release();
}

// A record without a name is refused by pushMsg, which must not keep a reference either. The
// release below is then the last one, and both the live object count and the queue length return
// to their starting values.
TEST_F(MessageHandlerTest, NullNameIsFreedByTheCreatorsRelease) {
    const int64_t live = engine::CCObject::liveObjectCount();
    const size_t queued = MessageHandler::getInstance()->queuedCount();
    Msg* msg = makeMsg(nullptr, 0, "body");
    MessageHandler::getInstance()->pushMsg(msg);
    msg->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
    EXPECT_EQ(MessageHandler::getInstance()->queuedCount(), queued);
}

TEST_F(MessageHandlerTest, ResponseNamesHideTheIndicatorAfterTheObservers) {
    enginetest::RunningScene running;  // the indicator is shown on the running scene
    UILoading* loading = Singleton<UILoading>::getInstance();
    struct Row {
        const char* name;
        bool hides;
    };
    const Row rows[] = {{"DataBuySaleItem", false}, {"VersionTooLow", false}, {"BattleResult", false},
                        {"removeLoading", false},   {"reconnect", false},     {"netError", false},
                        {"connected", false},       {"connectError", false},  {"CharacterLogin", true},
                        {"generalError", true},     {"KickedOff", true}};
    for (const Row& row : rows) {
        loading->showLoading(true, false);
        // Set to a non-zero value by hand so that a reset can be told from a count that was left
        // alone: 0 after a name that hides, still 1 after one that does not.
        loading->m_nTimeoutCount = 1;
        push(row.name);
        pump.step();
        // A hidden indicator has no parent, so attachment to the scene serves as the test for
        // visibility.
        EXPECT_EQ(loading->getParent() != nullptr, !row.hides) << row.name;
        EXPECT_EQ(loading->m_nTimeoutCount, row.hides ? 0 : 1) << row.name;
    }
    // Hidden already: only the count is reset.
    loading->hideLoading();
    loading->m_nTimeoutCount = 1;
    push("ItemGet");
    pump.step();
    EXPECT_EQ(loading->getParent(), nullptr);
    EXPECT_EQ(loading->m_nTimeoutCount, 0);
}

TEST_F(MessageHandlerTest, IndicatorReshownDuringThePostIsRemovedRightAfter) {
    enginetest::RunningScene running;  // the indicator is shown on the running scene
    UILoading* loading = Singleton<UILoading>::getInstance();
    loading->hideLoading();
    bool shownInside = false;
    // Runs while the record is being posted. Because the handler hides the indicator after the
    // observers have run, even one shown from in here is gone once the step ends.
    pump.onPost = [&](const nettest::Posted&) {
        loading->showLoading(true, false);  // an observer sends a new command
        shownInside = loading->getParent() != nullptr;
    };
    push("EquipGet");
    pump.step();
    // The lambda refers to locals of this test while the pump is a fixture member that outlives
    // them, so it is detached before the body ends.
    pump.onPost = nullptr;
    EXPECT_TRUE(shownInside);
    EXPECT_EQ(loading->getParent(), nullptr);
}

TEST_F(MessageHandlerTest, StaleRecordsAreDroppedWithoutUsingThePost) {
    // Beginning the second generation makes the first one stale, so records tagged with old are
    // already out of date when they are pushed.
    const uint64_t old = beginConnectionGeneration();
    const uint64_t fresh = beginConnectionGeneration();
    push("ItemGet", old, "stale1");
    push("ItemGet", old, "stale2");
    push("ItemBuy", fresh, "fresh");
    push("ItemUse", 0, "untagged");
    enginetest::LogCapture log;
    // One step drops both stale records and still posts the first valid one, so dropping does not
    // use up the update. The two drops are reported in a single log line.
    pump.step();
    ASSERT_EQ(pump.posted().size(), 1u);
    EXPECT_EQ(pump.posted()[0].body, "fresh");
    EXPECT_EQ(log.count("dropped 2 messages"), 1u);
    pump.step();
    ASSERT_EQ(pump.posted().size(), 2u);
    EXPECT_EQ(pump.posted()[1].body, "untagged");
    // Once retired, even the latest generation counts as stale: the record pushed after this is
    // discarded and the number of posts stays at 2.
    retireConnectionGeneration(fresh);
    push("ItemBuy", fresh, "after close");
    pump.step();
    EXPECT_EQ(pump.posted().size(), 2u);
}

TEST_F(MessageHandlerTest, CurrentReconnectClearsTheLoginMarkStaleOneDoesNot) {
    const uint64_t old = beginConnectionGeneration();
    const uint64_t fresh = beginConnectionGeneration();
    GameInfo* info = GameInfo::getInstance();
    info->setLoginSent(true);
    push("reconnect", old);
    pump.step();
    EXPECT_TRUE(info->isLoginSent());
    // Starts as true so that the check below fails if the observer is not called. It also fixes
    // the order: the login mark is cleared before the post, not after it.
    bool markInsideObserver = true;
    pump.onPost = [&](const nettest::Posted&) { markInsideObserver = info->isLoginSent(); };
    push("reconnect", fresh);
    pump.step();
    pump.onPost = nullptr;
    EXPECT_FALSE(markInsideObserver);
    // Two reconnect records were pushed, but the stale one was dropped and so did not reach the
    // observers.
    EXPECT_EQ(pump.count("reconnect"), 1u);
    retireConnectionGeneration(fresh);
}

class Keeper : public engine::CCObject {
public:
    // The cast gives null for an object that is not a Msg. Retaining is what lets an observer use
    // the record after the post has returned.
    void keep(engine::CCObject* object) {
        kept = dynamic_cast<Msg*>(object);
        if (kept != nullptr) kept->retain();
    }
    Msg* kept = nullptr;
};

TEST_F(MessageHandlerTest, RetainedMsgSurvivesThePost) {
    Keeper keeper;
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &keeper, callfuncO_selector(Keeper::keep), "MagicGet", nullptr);
    push("MagicGet", 0, "kept body");
    pump.step();
    // The keeper lives on the stack, so it has to leave the notification centre before it goes out
    // of scope.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&keeper);
    ASSERT_NE(keeper.kept, nullptr);
    EXPECT_EQ(std::string(keeper.kept->data, static_cast<size_t>(keeper.kept->length)), "kept body");
    // A count of 1 shows that the handler has let go of the record and that the keeper holds the
    // last reference, which the next line gives up.
    EXPECT_EQ(keeper.kept->retainCount(), 1u);
    keeper.kept->release();
}

TEST_F(MessageHandlerTest, FourThreadsPushingWhilePumping) {
    const uint64_t generation = beginConnectionGeneration();
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;
    // Each thread pushes its own name; bodies carry the sequence.
    const char* const names[kThreads] = {"ItemGet", "ItemBuy", "ItemUse", "MagicGet"};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop changes it; names can be captured by
        // reference because the threads are joined before the array goes out of scope.
        threads.emplace_back([t, &names, generation] {
            for (int i = 0; i < kEach; ++i) {
                std::string body = std::to_string(i);
                push(names[t], generation, body.c_str());
            }
        });
    }
    // Posting happens on this thread while the workers are still pushing, so the queue is filled
    // and emptied at the same time.
    const bool all = pump.pumpUntil([&] { return pump.posted().size() >= kThreads * kEach; }, 50000);
    // Joining comes before the ASSERT, which may leave the function: destroying a thread that is
    // still joinable would terminate the process.
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(all) << pump.posted().size();
    std::map<std::string, int> next;
    int lastUpdate = 0;
    for (const nettest::Posted& p : pump.posted()) {
        // Records of different threads may interleave freely, but those of one thread must keep
        // their order. A missing map entry starts at 0, so the first body expected for each name
        // is "0", then "1", up to "999".
        EXPECT_EQ(p.body, std::to_string(next[p.name])) << p.name;
        ++next[p.name];
        EXPECT_GT(p.update, lastUpdate);  // one post per update
        lastUpdate = p.update;
    }
    for (const char* name : names) EXPECT_EQ(next[name], kEach);
    retireConnectionGeneration(generation);
}

// The handler as the game runs it: a node under the main layer of the running scene, updated
// by the director's scheduler in every frame.  A fresh handler from create() is used, so the
// process-wide instance (made detached by other tests) does not matter here.
class HandlerInTheScene : public directortest::DirectorTest {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        retireConnectionGeneration(currentConnectionGeneration());
        for (const char* name : {"CharacterLogin", "ItemGet"})
            engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
                &recorder, callfuncO_selector(FrameRecorder::onPost), name, nullptr);
    }
    // The recorder is a member of the fixture and must be unregistered before it is destroyed. The
    // root node is cleared because a later create() would attach its handler to it.
    void TearDown() override {
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&recorder);
        GameInfo::getInstance()->setRootNode(nullptr);
        DirectorTest::TearDown();
    }
    // Moves the test clock on by a sixtieth of a second and runs the main loop once, so a test
    // decides exactly how many frames pass.
    void frame() {
        clock_.advance(1.0 / 60);
        director()->mainLoop();
    }

    // Which director frame each post came in.
    class FrameRecorder : public engine::CCObject {
    public:
        void onPost(engine::CCObject* object) {
            Msg* msg = dynamic_cast<Msg*>(object);
            if (msg == nullptr) return;
            // Joins name and frame number into one string, for example "ItemGet@2", so that order
            // and timing are compared together.
            posts.push_back(std::string(msg->name) + "@" +
                            std::to_string(engine::CCDirector::sharedDirector()->getTotalFrames()));
        }
        std::vector<std::string> posts;
    };
    FrameRecorder recorder;
};

TEST_F(HandlerInTheScene, TwoRecordsArePostedOnTwoSuccessiveFramesOfTheDirector) {
    engine::CCScene* scene = engine::CCScene::create();
    engine::CCNode* layer = engine::CCNode::create();
    scene->addChild(layer);
    // Must come before create(), which attaches the new handler to the root node that is set at
    // that moment.
    GameInfo::getInstance()->setRootNode(layer);
    MessageHandler* handler = MessageHandler::create();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getParent(), layer);
    EXPECT_EQ(handler->getZOrder(), -100);

    director()->runWithScene(scene);
    frame();  // the scene enters; the handler's update runs from the next frame on
    ASSERT_TRUE(handler->isRunning());
    pushTo(handler, "CharacterLogin", 0, "first");
    pushTo(handler, "ItemGet", 0, "second");
    // The counter still reads this value while the next frame updates its nodes. With a start of
    // 1, the posts are expected as "CharacterLogin@1" and "ItemGet@2"; the third frame finds the
    // queue empty.
    const uint32_t start = director()->getTotalFrames();
    frame();
    frame();
    frame();
    const std::vector<std::string> expected = {"CharacterLogin@" + std::to_string(start),
                                               "ItemGet@" + std::to_string(start + 1)};
    EXPECT_EQ(recorder.posts, expected);
    EXPECT_EQ(handler->queuedCount(), 0u);
}

TEST_F(HandlerInTheScene, WithoutARootNodeItStaysDetachedAndOnlyAManualUpdatePosts) {
    GameInfo::getInstance()->setRootNode(nullptr);
    enginetest::LogCapture log;
    MessageHandler* handler = MessageHandler::create();
    ASSERT_NE(handler, nullptr);
    // With no parent to own it, the handler needs this reference to survive the frames below.
    handler->retain();
    EXPECT_EQ(log.count("no root node yet"), 1u);
    EXPECT_EQ(handler->getParent(), nullptr);

    director()->runWithScene(engine::CCScene::create());
    frame();
    pushTo(handler, "CharacterLogin", 0, "waits");
    frame();
    frame();
    EXPECT_FALSE(handler->isRunning());
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_EQ(handler->queuedCount(), 1u);
    // The frames above left the record queued because nothing schedules a detached handler.
    // Calling update directly posts it, which shows that the queue itself was working.
    handler->update(1.0f / 60);
    EXPECT_EQ(recorder.posts.size(), 1u);
    handler->release();
}

}  // namespace
