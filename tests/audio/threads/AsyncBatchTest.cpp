// Batch loading on the engine's worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::CDBufferLoadRequest;
using audio::platform::CDSoundEngine;
using audio::platform::NotificationHub;

TEST(AsyncBatch, LoadsOnAWorkerAndPostsThere) {
    audiotest::AudioBundle bundle;
    std::vector<CDBufferLoadRequest> requests;
    for (int i = 0; i < 4; ++i) requests.emplace_back(i, bundle.wav(std::to_string(i) + ".wav"));
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    // Both flags are atomic because the observer writes them on the loading thread while the test
    // polls on its own.
    std::atomic<int> posts{0};
    std::atomic<bool> offMain{false};
    std::thread::id main = std::this_thread::get_id();
    NotificationHub::shared().addObserver(&posts, audio::platform::kCDN_AsynchLoadComplete, [&] {
        // The thread check is stored before the count goes up, so once the test sees a post,
        // offMain already holds its answer.
        offMain = std::this_thread::get_id() != main;
        ++posts;
    });
    engine->loadBuffersAsynchronously(requests);
    // Loads on the main thread may run meanwhile: the load lock keeps the table consistent.
    std::string extra = bundle.wav("extra.wav");
    EXPECT_TRUE(engine->loadBuffer(20, extra));
    // The wait ends at the first post or after 20 s. After a timeout posts is still 0 and the
    // check below fails instead of the test hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (posts.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The lambda refers to locals of this test, so it is removed before the assertions, which may
    // return early.
    NotificationHub::shared().removeObserver(&posts);
    ASSERT_EQ(posts.load(), 1);
    EXPECT_TRUE(offMain.load());
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(engine->validateBufferId(i));
    EXPECT_TRUE(engine->validateBufferId(20));
}

TEST(AsyncBatch, EngineDestroyedDuringABatchJoinsCleanly) {
    audiotest::AudioBundle bundle;
    std::vector<CDBufferLoadRequest> requests;
    std::string mp3 = bundle.mp3("long.mp3", 440, 2000, 44100, 2);
    // Forty decodes of one long file keep the batch busy well past the 20 ms sleep below.
    for (int i = 0; i < 40; ++i) requests.emplace_back(i, mp3);
    std::atomic<int> posts{0};
    NotificationHub::shared().addObserver(&posts, audio::platform::kCDN_AsynchLoadComplete, [&] { ++posts; });
    {
        auto engine = CDSoundEngine::create();
        ASSERT_TRUE(engine->functioning());
        engine->loadBuffersAsynchronously(requests);
        engine->loadBuffersAsynchronously(requests);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }  // the destructor cancels and joins both loaders
    // The observer stays until the engine is gone, so a post made during the join would still be
    // counted.
    NotificationHub::shared().removeObserver(&posts);
    EXPECT_EQ(posts.load(), 0) << "a cancelled batch posts nothing";
}
