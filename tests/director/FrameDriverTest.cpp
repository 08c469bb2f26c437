// The frame driver's intervals and pacing, self-deletion inside a frame, and run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using directortest::DirectorTest;

namespace {

using FrameDriver = DirectorTest;

TEST_F(FrameDriver, IntervalIsSecondsTimesSixtyTruncatedAndPacedAsAtLeastOne) {
    struct Row {
        double seconds;
        int interval;
        int64_t period;
    };
    const Row rows[] = {
        {1.0 / 30, 2, 33333}, {1.0 / 60, 1, 16666}, {1.0 / 4, 15, 250000}, {1.0 / 120, 0, 16666},
    };
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    for (const Row& row : rows) {
        caller->setAnimationInterval(row.seconds);
        EXPECT_EQ(caller->interval(), row.interval) << row.seconds;
        EXPECT_EQ(caller->periodMicros(), row.period) << row.seconds;
    }
}

TEST_F(FrameDriver, DeadlinesFallOnMultiplesOfThePeriodFromTheAnchor) {
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 30);
    const int64_t anchor = clock_.micros();
    for (int64_t k = 1; k <= 7; ++k) {
        caller->runOnce();
        EXPECT_EQ(clock_.micros(), anchor + k * 2 * 1000000 / 60) << "frame " << k;
    }
    EXPECT_EQ(director()->getTotalFrames(), 7u);
}

TEST_F(FrameDriver, AnOverrunIsFollowedByOnePeriodNotABurst) {
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 30);
    const int64_t period = caller->periodMicros();
    caller->runOnce();
    // The next frame takes three and a half periods.
    CCDirectorCaller::setAfterFrameHook([&]() { clock_.advanceMicros(period * 7 / 2); });
    caller->runOnce();
    CCDirectorCaller::setAfterFrameHook(nullptr);
    const int64_t afterOverrun = clock_.micros();
    EXPECT_EQ(caller->nextDeadline(), afterOverrun + period);
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), afterOverrun + period);
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), afterOverrun + 2 * period);
}

TEST_F(FrameDriver, AHeldFrameKeepsItsDeadlineSoNoTimePassesThenPacingGoesOn) {
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 60);
    const int64_t anchor = clock_.micros();
    const auto deadline = [anchor](int64_t k) { return anchor + k * 1000000 / 60; };
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), deadline(1));
    // Two frames held in a row: each next frame runs at the same clock reading, the director
    // measuring no time.
    int holds = 2;
    CCDirectorCaller::setAfterFrameHook([&]() {
        if (holds-- > 0) CCDirectorCaller::holdNextFrame();
    });
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), deadline(2));
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), deadline(2));
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), deadline(2));
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    // The holds are spent: the schedule moves on by one period a frame again.
    caller->runOnce();
    EXPECT_EQ(clock_.micros(), deadline(3));
    EXPECT_GT(director()->getDeltaTime(), 0.0f);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 5u);
}

// A hold asked for by an after-frame hook that then destroys the caller dies with it: the
// caller made next paces its frames from its own start, one period a frame.
TEST_F(FrameDriver, AHoldAskedForByAHookThatDestroysTheCallerDiesWithIt) {
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 60);
    CCDirectorCaller::setAfterFrameHook([]() {
        CCDirectorCaller::holdNextFrame();
        CCDirectorCaller::destroy();
    });
    caller->runOnce();
    CCDirectorCaller::setAfterFrameHook(nullptr);
    ASSERT_EQ(CCDirectorCaller::existingDirectorCaller(), nullptr);

    CCDirectorCaller* next = CCDirectorCaller::sharedDirectorCaller();
    next->setAnimationInterval(1.0 / 60);
    const int64_t anchor = clock_.micros();
    next->runOnce();
    EXPECT_EQ(clock_.micros(), anchor + 1000000 / 60);
    next->runOnce();
    EXPECT_EQ(clock_.micros(), anchor + 2 * 1000000 / 60) << "the second frame was held";
}

// A stand-still of the wall clock above a second between two frame starts is logged once, with
// its length, the frame after it and the main thread's processing over it, whatever the frame
// clock did; a gap of exactly a second is not, nor the wait before the first frame new clocks
// see.
TEST_F(FrameDriver, AWallClockGapAboveASecondBetweenFramesIsLoggedWithItsProcessing) {
    struct Row {
        const char* what;
        int64_t gapMicros;         // wall time spent inside the second frame
        int64_t processingMicros;  // of it, the thread's processing
        long long loggedMs;        // the line's figures; -1: no line
        long long loggedProcessingMs;
    };
    const Row rows[] = {
        {"a period", 16666, 16000, -1, -1},
        {"exactly a second", 1000000, 1000000, -1, -1},
        {"just above a second, busy", 1000001, 1000001, 1000, 1000},
        {"waiting for a processor", 2500000, 74000, 2500, 74},
        {"a long stand-still", 321400000, 320900000, 321400, 320900},
    };
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 60);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Far from the last readings of the previous row: only the new clocks' own gaps count.
        int64_t wall = 900000000;
        int64_t processing = 700000000;
        CCDirectorCaller::setFrameGapClocks([&wall]() { return wall; }, [&processing]() { return processing; });
        const uint32_t first = director()->getTotalFrames();
        enginetest::LogCapture log;
        int frame = 0;
        CCDirectorCaller::setAfterFrameHook([&]() {
            const bool slow = ++frame == 2;
            wall += slow ? row.gapMicros : 16666;
            processing += slow ? row.processingMicros : 5000;
        });
        for (int i = 0; i < 4; ++i) caller->runOnce();
        CCDirectorCaller::setAfterFrameHook(nullptr);
        CCDirectorCaller::setFrameGapClocks(nullptr, nullptr);
        std::vector<std::string> gaps;
        for (const std::string& line : log.lines()) {
            if (line.find("frame driver:") != std::string::npos) gaps.push_back(line);
        }
        if (row.loggedMs < 0) {
            EXPECT_TRUE(gaps.empty()) << gaps.front();
        } else {
            ASSERT_EQ(gaps.size(), 1u);
            EXPECT_EQ(gaps[0], "Engine: frame driver: a gap of " + std::to_string(row.loggedMs) + " ms before frame " +
                                   std::to_string(first + 3) + ", " + std::to_string(row.loggedProcessingMs) +
                                   " ms of it processing");
        }
    }

    // A caller made after the last one was destroyed watches from its own first frame.
    int64_t wall = 100000000;
    CCDirectorCaller::setFrameGapClocks([&wall]() { return wall; }, []() { return int64_t{0}; });
    caller->runOnce();
    CCDirectorCaller::destroy();
    wall += 60000000;
    enginetest::LogCapture log;
    CCDirectorCaller::sharedDirectorCaller()->runOnce();
    CCDirectorCaller::setFrameGapClocks(nullptr, nullptr);
    EXPECT_FALSE(log.contains("frame driver:"));
}

TEST_F(FrameDriver, EachIntervalChangeReplacesTheOneSchedule) {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setAnimationInterval(1.0 / 30);
    clock_.advance(0.01);
    caller->setAnimationInterval(1.0 / 15);
    EXPECT_TRUE(caller->hasSchedule());
    EXPECT_EQ(caller->nextDeadline(), clock_.micros() + 4 * 1000000 / 60);
    caller->startMainLoop();  // re-anchors with the same interval
    EXPECT_EQ(caller->interval(), 4);
    EXPECT_EQ(caller->nextDeadline(), clock_.micros() + 4 * 1000000 / 60);
}

TEST_F(FrameDriver, DestroyInsideAFrameDeletesTheCallerAfterTheFrame) {
    attachView(320, 480);
    director()->startAnimation();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    director()->end();
    caller->doCaller();  // purge -> view end -> destroy while doCaller runs
    EXPECT_EQ(CCDirectorCaller::existingDirectorCaller(), nullptr);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

TEST_F(FrameDriver, RunBlocksUntilThePurgeAndAnswersZero) {
    std::vector<std::string>& log = sceneLog_;
    app_.onLaunch = [&]() {
        attachView(320, 480);
        director()->runWithScene(directortest::RecordingScene::create(&log));
        return true;
    };
    CCDirectorCaller::setAfterFrameHook([&]() {
        if (director()->getTotalFrames() == 3) director()->end();
    });
    EXPECT_EQ(app_.run(), 0);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "visit"), 3);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_EQ(CCDirectorCaller::existingDirectorCaller(), nullptr);
}

TEST_F(FrameDriver, AStopRequestEndsTheRunThroughThePurge) {
    app_.onLaunch = [&]() {
        attachView(320, 480);
        director()->startAnimation();
        return true;
    };
    CCDirectorCaller::setAfterFrameHook([&]() {
        if (director()->getTotalFrames() == 2) CCDirectorCaller::requestStop();
    });
    EXPECT_EQ(app_.run(), 0);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    EXPECT_FALSE(CCDirectorCaller::isStopRequested());
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

// With an end-request hook the stop request reaches the hook once and never ends the director
// itself; the hook decides (here it ends it on the next frame, as a quit path would).
TEST_F(FrameDriver, AStopRequestCallsTheEndRequestHookInsteadOfEnd) {
    app_.onLaunch = [&]() {
        attachView(320, 480);
        director()->startAnimation();
        return true;
    };
    int hookCalls = 0;
    bool endedByDirector = false;
    CCDirectorCaller::setEndRequestHook([&]() { ++hookCalls; });
    CCDirectorCaller::setAfterFrameHook([&]() {
        const unsigned frames = director()->getTotalFrames();
        if (frames == 2) CCDirectorCaller::requestStop();
        // Still running two frames after the request: the request did not end it.
        if (frames == 5) {
            endedByDirector = director()->isPurgePending();
            director()->end();
        }
    });
    EXPECT_EQ(app_.run(), 0);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    CCDirectorCaller::setEndRequestHook(nullptr);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_FALSE(endedByDirector);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

// An empty hook restores the director's own end.
TEST_F(FrameDriver, AnEmptyEndRequestHookRestoresEnd) {
    int hookCalls = 0;
    CCDirectorCaller::setEndRequestHook([&]() { ++hookCalls; });
    CCDirectorCaller::setEndRequestHook(nullptr);
    app_.onLaunch = [&]() {
        attachView(320, 480);
        director()->startAnimation();
        return true;
    };
    CCDirectorCaller::setAfterFrameHook([&]() {
        if (director()->getTotalFrames() == 2) CCDirectorCaller::requestStop();
        if (director()->getTotalFrames() > 10) {
            ADD_FAILURE() << "the stop request did not end the run";
            director()->end();
        }
    });
    EXPECT_EQ(app_.run(), 0);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

TEST_F(FrameDriver, ALaunchAnsweringFalseGivesNoFrame) {
    enginetest::LogCapture capture;
    app_.launch = false;
    EXPECT_EQ(app_.run(), 0);
    EXPECT_EQ(CCDirectorCaller::existingDirectorCaller(), nullptr);
    EXPECT_EQ(gl_.count("glClear"), 0u);
    EXPECT_EQ(capture.count("launch answered false"), 1u);
}

}  // namespace
