// The music player's worker thread on the null driver (the end of a track is checked by the
// end-to-end run; here only transport, threads and lifetimes).
#define AL_ALEXT_PROTOTYPES 1
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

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

// A device whose output the test renders by hand (OpenAL Soft's loopback device): no time
// passes for its sources except in render().
class LoopbackAlc : public audiotest::CountingAlc {
public:
    static constexpr int kRate = 44100;
    ALCdevice* openDevice(const ALCchar*) override {
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device != nullptr) ++devicesOpened;
        return device;
    }
    ALCcontext* createContext(ALCdevice* device, const ALCint*) override {
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
        return CountingAlc::createContext(device, attributes);
    }
    // The left channel of the next `frames` frames of output.
    static std::vector<float> render(ALCdevice* device, int frames) {
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        alcRenderSamplesSOFT(device, stereo.data(), frames);
        std::vector<float> left;
        for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
        return left;
    }
};

// Sign changes of s[from, to): a tone of f Hz makes 2f a second.
int crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    }
    return n;
}

StreamingPlayer* musicPlayer(const audio::platform::CDAudioManager& manager) {
    return dynamic_cast<StreamingPlayer*>(manager.backgroundMusic()->audioSourcePlayer());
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

TEST(MusicChannel, TwoTrackChangesWithinOneBufferPlayOnlyTheLastTrack) {
    audiotest::AudioBundle bundle;
    std::string a = bundle.mp3("a.mp3", 300, 2000, 44100, 2);
    std::string b = bundle.mp3("b.mp3", 500, 2000, 44100, 2);
    std::string c = bundle.mp3("c.mp3", 1000, 2000, 44100, 2);
    auto alc = std::make_shared<LoopbackAlc>();
    audio::platform::CDAudioManagerServices services;
    services.alc = alc;
    {
        audio::platform::CDAudioManager manager(audio::platform::AudioModeYieldToOtherAudio, services);
        ASSERT_TRUE(manager.soundEngine()->functioning());
        int completions = 0;
        manager.setBackgroundMusicCompletionListener([&] { ++completions; });
        manager.playBackgroundMusic(a, false);
        ASSERT_NE(musicPlayer(manager), nullptr);
        ASSERT_TRUE(waitStarted(*musicPlayer(manager)));
        // The first track's queue is full and none of it has been heard; both changes come
        // before a single sample is rendered.
        manager.playBackgroundMusic(b, false);
        manager.playBackgroundMusic(c, false);
        ASSERT_NE(musicPlayer(manager), nullptr);
        ASSERT_TRUE(waitStarted(*musicPlayer(manager)));
        ALCdevice* device = manager.soundEngine()->device()->get();
        std::vector<float> heard = LoopbackAlc::render(device, LoopbackAlc::kRate / 5);
        float peak = 0.0f;
        for (float v : heard) peak = std::max(peak, std::fabs(v));
        ASSERT_GT(peak, 0.05f) << "the last track sounds at once";
        // 1 kHz from the first sample on: 100 sign changes in each 50 ms, where the earlier
        // tracks would make 30 or 50.
        const size_t window = LoopbackAlc::kRate / 20;
        for (size_t from = 0; from + window <= heard.size(); from += window) {
            SCOPED_TRACE(from);
            EXPECT_NEAR(crossings(heard, from, from + window), 100, 6);
        }
        manager.poll();
        EXPECT_EQ(completions, 0);
        // One context for the effects and one for the music channel, whatever the changes.
        EXPECT_EQ(alc->contextsCreated, 2);
        EXPECT_EQ(alc->contextsDestroyed, 0);
    }
    EXPECT_EQ(alc->contextsDestroyed, 2);
    EXPECT_EQ(alc->devicesClosed, 1);
}

TEST(MusicChannel, EndingTheEngineWhileATrackStartsJoinsCleanly) {
    audiotest::AudioBundle bundle;
    std::string track = bundle.mp3("m.mp3", 440, 2000, 44100, 2);
    // Each round ends a little later into the start: before the worker has the track, while it
    // decodes the first buffer, and after the source has started.
    const int delaysUs[] = {0, 300, 2000, 20000};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        auto alc = std::make_shared<audiotest::CountingAlc>();
        audio::platform::CDAudioManagerServices services;
        services.alc = alc;
        audio::platform::CDAudioManager::setServices(services);
        auto manager = audio::platform::CDAudioManager::sharedManager();
        ASSERT_TRUE(manager->soundEngine()->functioning());
        manager->playBackgroundMusic(track, true);
        if (round % 2 == 1) manager->playBackgroundMusic(track + "", true);  // a rewind on top
        std::this_thread::sleep_for(std::chrono::microseconds(delaysUs[round]));
        manager.reset();
        audio::platform::CDAudioManager::end();
        EXPECT_EQ(alc->contextsCreated, 2);
        EXPECT_EQ(alc->contextsDestroyed, 2);
        EXPECT_EQ(alc->devicesClosed, 1);
    }
    audio::platform::CDAudioManager::setServices({});
}
