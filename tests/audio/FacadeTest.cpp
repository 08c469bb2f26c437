// The audio facade over the whole stack, on the null driver.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>

#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SimpleAudioEnginePlatform.h"
#include "engine/support/TypeInfo.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::SimpleAudioEngine;
using audio::platform::kCDSoundNoSource;
using audio::platform::kCDSoundNothingPlayed;
using Platform = audio::platform::SimpleAudioEngine;

namespace {

// Drives the public audio calls through the platform engine down to the buffer manager, the sound
// engine and the music player. The stack is shared by the process, so SetUp and TearDown both end
// it, and the next call builds a new one. Relative names resolve inside a temporary bundle while
// paths_ is alive. Tests act through the facade and then look into the platform layer to see what
// was loaded, played or opened. Music tests swap in scripted players through the services, which
// TearDown resets after the stack has ended.
class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimpleAudioEngine::end();
        paths_ = std::make_unique<audiotest::ScopedBundlePaths>(bundle_);
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        audio::platform::CDAudioManager::setServices({});
        paths_.reset();
    }
    // playEffect answers with a source id or one of two reserved values, and both of those mean
    // that no sound was started.
    static bool valid(unsigned int id) { return id != kCDSoundNothingPlayed && id != kCDSoundNoSource; }
    SimpleAudioEngine* audio() { return SimpleAudioEngine::sharedEngine(); }
    audio::platform::CDBufferManager* buffers() { return Platform::sharedEngine()->bufferManager(); }

    audiotest::AudioBundle bundle_;
    std::unique_ptr<audiotest::ScopedBundlePaths> paths_;
    audiotest::PlayerScript script_;  // outlives the stack, which TearDown ends
};

}  // namespace

TEST_F(FacadeTest, TwoPlaysOfOneFileGiveTwoIdsAndOneLoad) {
    bundle_.wav("fx/hit.wav");
    unsigned int a = audio()->playEffect("fx/hit.wav", true);
    unsigned int b = audio()->playEffect("fx/hit.wav", true);
    EXPECT_TRUE(valid(a));
    EXPECT_TRUE(valid(b));
    EXPECT_NE(a, b);
    // The cache key is the full path, although the caller passed a relative name.
    EXPECT_EQ(buffers()->loadedFiles(), std::vector<std::string>{bundle_.path("fx/hit.wav")});
    // With create false this is a pure lookup: id 0 shows that the file took the first buffer.
    EXPECT_EQ(buffers()->bufferForFile(bundle_.path("fx/hit.wav"), false), 0);
}

TEST_F(FacadeTest, MissingThenCreatedIsRetried) {
    // The file does not exist yet. Neither this play nor the preload below may leave an entry
    // behind, or the later play would not try the file again.
    EXPECT_EQ(audio()->playEffect("late.mp3"), kCDSoundNothingPlayed);
    audio()->preloadEffect("late.mp3");
    EXPECT_TRUE(buffers()->loadedFiles().empty());
    bundle_.mp3("late.mp3");
    EXPECT_TRUE(valid(audio()->playEffect("late.mp3")));
    audio()->unloadEffect("late.mp3");
    EXPECT_TRUE(buffers()->loadedFiles().empty());
}

TEST_F(FacadeTest, EndThenPlayLoadsAgainIntoAFreshStack) {
    bundle_.wav("a.wav");
    audio()->preloadEffect("a.wav");
    ASSERT_EQ(buffers()->loadedFiles().size(), 1u);
    SimpleAudioEngine::end();
    // This sharedEngine() call already builds the new stack, and its buffer manager starts empty.
    EXPECT_EQ(Platform::sharedEngine()->bufferManager()->loadedFiles().size(), 0u);
    EXPECT_TRUE(valid(audio()->playEffect("a.wav")));
    EXPECT_EQ(buffers()->loadedFiles().size(), 1u);
}

TEST_F(FacadeTest, StoppingReservedAndStaleIds) {
    bundle_.wav("a.wav");
    audio()->stopEffect(kCDSoundNothingPlayed);
    audio()->stopEffect(kCDSoundNoSource);
    // Passing a reserved value to OpenAL as a source name would raise an error, so a clear error
    // state shows that no such call was made.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // A stale id stops whatever plays on that source now.
    audio::platform::CDSoundEngine* engine = Platform::sharedEngine()->soundEngine();
    // One group with a single source forces both plays onto the same source, so their ids must be
    // equal.
    ASSERT_TRUE(engine->defineSourceGroups(std::vector<int>{1}));
    unsigned int first = audio()->playEffect("a.wav", true);
    unsigned int second = audio()->playEffect("a.wav", true);
    ASSERT_EQ(first, second) << "one source: the second cut off the first";
    // first is the id of the play that was cut off, yet it names the same source, so the second
    // sound stops.
    audio()->stopEffect(first);
    ALint state = 0;
    alGetSourcei(second, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

TEST_F(FacadeTest, ClassIdKnownAnswer) {
    // The value is above 2147483647, so it would turn negative if it passed through a signed
    // 32-bit integer on the way.
    EXPECT_EQ(audio()->getClassTypeInfo(), 2610844080L);
    EXPECT_EQ(audio()->getClassTypeInfo(), 2610844080L);
    // The same number comes from hashing the type name directly, which ties the facade's answer to
    // typeNameHash.
    EXPECT_EQ(engine::typeNameHash("n5AUDIO17simpleaudioengineE"), 2610844080u);
    EXPECT_EQ(SimpleAudioEngine::sharedEngine(), SimpleAudioEngine::sharedEngine());
}

TEST_F(FacadeTest, EffectsVolumeIsTheMasterGainAndMuteKeepsIt) {
    audio()->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.25f);
    Platform::sharedEngine()->setMute(true);
    EXPECT_TRUE(Platform::sharedEngine()->soundEngine()->mute());
    // Mute is kept apart from the gain: the volume still reads 0.25 while the engine is muted.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.25f);
    Platform::sharedEngine()->setMute(false);
    Platform::sharedEngine()->setEnabled(false);
    bundle_.wav("a.wav");
    // The file exists, so the refusal comes from the disabled engine and not from a failed load.
    EXPECT_EQ(audio()->playEffect("a.wav"), kCDSoundNothingPlayed);
}

TEST_F(FacadeTest, MusicStopKeepsItLoadedAndResumeOnlyContinuesAPause) {
    audiotest::PlayerScript& script = script_;
    audio::platform::CDAudioManagerServices services;
    services.musicPlayerFactory = audiotest::fakePlayerFactory(&script);
    // The services are set before the first audio call of this test, so the stack is built with
    // the scripted player factory.
    audio::platform::CDAudioManager::setServices(services);
    audio()->playBackgroundMusic("music/theme.mp3", true);
    EXPECT_EQ(script.opened, std::vector<std::string>{bundle_.path("music/theme.mp3")});
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The argument true asks for a release, but the player count stays at 1 and the later play
    // opens nothing new.
    EXPECT_EQ(script.players, 1) << "the release flag is not passed on";
    // The music was stopped, not paused, so resume has nothing to continue. The pause and resume
    // pair further down shows the other case.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("music/theme.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Still one open in total: the second play of the same file reuses the loaded player.
    EXPECT_EQ(script.opened.size(), 1u);
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    // The facade delivers the players' events before each call.
    int done = 0;
    Platform::sharedEngine()->audioManager()->setBackgroundMusicCompletionListener([&] { ++done; });
    audio()->playBackgroundMusic("music/theme.mp3", false);
    // Ends the track from the script. The listener runs during the next facade call, so
    // isBackgroundMusicPlaying() must come before the check of done.
    script.last->finish();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(done, 1);
}

TEST_F(FacadeTest, ReservedSourceReleasedAfterEnd) {
    bundle_.wav("a.wav");
    std::shared_ptr<audio::platform::CDSoundSource> source =
        Platform::sharedEngine()->soundSourceForFile(bundle_.path("a.wav"));
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->play());
    // The test still holds the source here, so the object outlives its engine. From now on its
    // calls must answer false instead of reaching for the engine.
    SimpleAudioEngine::end();
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    source.reset();  // nothing is written into the freed engine (ASan)
    // Asking again builds a new stack, and a file that cannot be loaded gives a null source.
    EXPECT_EQ(Platform::sharedEngine()->soundSourceForFile(bundle_.path("missing.wav")), nullptr);
}

TEST_F(FacadeTest, NoDeviceIsSilenceNotFailure) {
    auto alc = std::make_shared<audiotest::CountingAlc>();
    // Opening the device fails, while both sound files exist, so the silence below can come from
    // the device alone.
    alc->failDevice = true;
    audiotest::ScopedAlcApi scoped(alc);
    enginetest::LogCapture log;
    bundle_.wav("a.wav");
    bundle_.mp3("m.mp3");
    EXPECT_EQ(audio()->playEffect("a.wav"), kCDSoundNothingPlayed);
    audio()->playBackgroundMusic("m.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(Platform::sharedEngine()->audioManager()->backgroundMusic()->audioSourcePlayer(), nullptr);
    audio()->stopEffect(kCDSoundNothingPlayed);
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic();
    // Several effect and music calls were made, but the message is logged once.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Engine: audio: no sound device, sound is off"});
    // The local ALC replacement is gone by the time TearDown runs, so the stack built on it is
    // ended here.
    SimpleAudioEngine::end();
}
