// The music player's worker thread on the null driver (the end of a track is checked by the
// end-to-end run; here only transport, threads and lifetimes).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/StreamingPlayer.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::CDSoundEngine;
using audio::platform::StreamingPlayer;

namespace {

// Waits for the worker to start the source; the generous limit only guards against a hang.
bool waitStarted(const StreamingPlayer& player) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!player.sourceStarted()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(StreamingPlayer, OpenFailsCleanly) {
    audiotest::AudioBundle bundle;
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    EXPECT_EQ(StreamingPlayer::open(engine->device(), bundle.path("missing.mp3")), nullptr);
    EXPECT_EQ(StreamingPlayer::open(engine->device(), bundle.raw("t.mp3", "words, not sound")), nullptr);
    EXPECT_EQ(StreamingPlayer::open(nullptr, bundle.mp3("ok.mp3")), nullptr);
    auto alc = std::make_shared<audiotest::CountingAlc>();
    {
        auto counted = CDSoundEngine::create(alc);
        alc->failContext = true;
        EXPECT_EQ(StreamingPlayer::open(counted->device(), bundle.path("ok.mp3")), nullptr);
    }
    EXPECT_EQ(alc->devicesClosed, 1);
}

TEST(StreamingPlayer, TransportOnTwoChannelsAndTeardownWhilePlaying) {
    audiotest::AudioBundle bundle;
    auto alc = std::make_shared<audiotest::CountingAlc>();
    auto engine = CDSoundEngine::create(alc);
    ASSERT_TRUE(engine->functioning());
    auto left = StreamingPlayer::open(engine->device(), bundle.mp3("l.mp3", 440, 300, 44100, 2));
    auto right = StreamingPlayer::open(engine->device(), bundle.mp3("r.mp3", 660, 300, 22050, 1));
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    int finished = 0;
    left->setFinishedCallback([&] { ++finished; });
    left->setNumberOfLoops(-1);
    left->setVolume(0.5f);
    EXPECT_FLOAT_EQ(left->volume(), 0.5f);
    EXPECT_TRUE(left->play());
    EXPECT_TRUE(right->play());
    EXPECT_TRUE(left->isPlaying());
    ASSERT_TRUE(waitStarted(*left));
    ASSERT_TRUE(waitStarted(*right));
    left->pause();
    EXPECT_FALSE(left->isPlaying());
    left->play();
    left->setCurrentTimeZero();
    EXPECT_TRUE(left->isPlaying());
    left->stop();
    EXPECT_FALSE(left->isPlaying());
    left->play();
    ASSERT_TRUE(waitStarted(*left));
    left->poll();
    EXPECT_EQ(finished, 0);
    // The engine goes first: the players keep the device open until they are gone.
    engine.reset();
    EXPECT_EQ(alc->devicesClosed, 0);
    left.reset();
    right.reset();
    EXPECT_EQ(alc->devicesClosed, 1);
    EXPECT_EQ(alc->contextsDestroyed, 3);
}

TEST(StreamingPlayer, ManagerPlaysMusicThroughIt) {
    audiotest::AudioBundle bundle;
    std::string track = bundle.mp3("m.mp3", 440, 300, 22050, 1);
    audio::platform::CDAudioManager manager(audio::platform::AudioModeYieldToOtherAudio);
    manager.playBackgroundMusic(track, true);
    auto* player = dynamic_cast<StreamingPlayer*>(manager.backgroundMusic()->audioSourcePlayer());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(manager.isBackgroundMusicPlaying());
    EXPECT_EQ(player->numberOfLoops(), -1);
    ASSERT_TRUE(waitStarted(*player));
    manager.pauseBackgroundMusic();
    EXPECT_FALSE(manager.isBackgroundMusicPlaying());
    manager.resumeBackgroundMusic();
    EXPECT_TRUE(manager.isBackgroundMusicPlaying());
}

TEST(AudioManagerAsync, InitAsynchronouslyCreatesOnAWorker) {
    audio::platform::CDAudioManager::end();
    audio::platform::CDAudioManager::initAsynchronously(audio::platform::AudioModeSoloWithMusic);
    auto manager = audio::platform::CDAudioManager::sharedManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(audio::platform::CDAudioManager::sharedManagerState(), 2);
    manager.reset();
    audio::platform::CDAudioManager::end();
    audio::platform::CDAudioManager::configure(audio::platform::AudioModeYieldToOtherAudio);
}
