// The OpenAL sound engine on the null driver, with looping 50 ms buffers.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/AudioPaths.h"
#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::CDSoundEngine;
using audio::platform::CDSoundSource;
using audio::platform::CDUtilities;
using audio::platform::kCDSoundNoSource;
using audio::platform::kCDSoundNothingPlayed;

namespace {

// The state starts at 0, which is no OpenAL source state, so a failed query matches none of the
// states the tests compare with. The final alGetError drops the error of such a query, so a later
// error check in a test sees only what the engine left.
ALint sourceState(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetError();
    return state;
}

// Each test gets its own engine with sound 0 already loaded. The tone has 22050 * 50 / 1000 = 1102
// whole frames of 2 bytes, so pcm_ holds 2204 bytes.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = CDSoundEngine::create();
        ASSERT_TRUE(engine_->functioning()) << "the null driver must give a working engine";
        pcm_ = audiotest::tonePcm(AL_FORMAT_MONO16, 22050, 50);
        ASSERT_TRUE(load(0));
    }
    bool load(int id) {
        return engine_->loadBufferFromData(id, pcm_.data(), AL_FORMAT_MONO16, static_cast<ALsizei>(pcm_.size()),
                                           22050);
    }
    // Looping keeps the source playing until something stops it; a single 50 ms pass could end
    // before the state is checked. The result is a source name or one of the two reserved values.
    ALuint loop(int id = 0) { return engine_->playSound(id, 0, 1.0f, 0.0f, 1.0f, true); }

    std::shared_ptr<CDSoundEngine> engine_;
    std::vector<unsigned char> pcm_;
};

}  // namespace

TEST_F(SoundEngineTest, RoundRobinIdsAreSourceNamesAndThe33rdCutsOffTheFirst) {
    EXPECT_EQ(engine_->sourceTotal(), 32);
    EXPECT_EQ(engine_->sourceGroupTotal(), 1u);
    std::vector<ALuint> ids;
    for (int i = 0; i < 32; ++i) ids.push_back(loop());
    std::set<ALuint> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 32u);
    for (ALuint id : ids) {
        // OpenAL Soft names sources from 1 upward: never one of the two reserved results.
        EXPECT_GE(id, 1u);
        EXPECT_LT(id, 100000u);
        EXPECT_EQ(sourceState(id), AL_PLAYING);
    }
    // All 32 sources are still looping, so none is idle. The rotation comes back to the first one
    // and restarts it under the same name.
    ALuint again = loop();
    EXPECT_EQ(again, ids[0]);
    EXPECT_EQ(sourceState(again), AL_PLAYING);
}

// The single group of 32 has the same size as the default one, so only the non-interruptible flag
// changes the outcome: the 33rd call fails instead of taking over the oldest source.
TEST_F(SoundEngineTest, FullNonInterruptibleGroupAnswersNoSourceAndKeepsPlaying) {
    ASSERT_TRUE(engine_->defineSourceGroups(std::vector<int>{32}));
    engine_->setSourceGroupNonInterruptible(0, true);
    std::vector<ALuint> ids;
    for (int i = 0; i < 32; ++i) ids.push_back(loop());
    EXPECT_EQ(loop(), kCDSoundNoSource);
    EXPECT_EQ(sourceState(ids[0]), AL_PLAYING);
}

TEST_F(SoundEngineTest, SilencedGroupRefusesUntilEnabledAgain) {
    ALuint playing = loop();
    engine_->setSourceGroupEnabled(0, true);  // true silences
    // The getter answers the flag as it was set, so true means silenced here too.
    EXPECT_TRUE(engine_->sourceGroupEnabled(0));
    EXPECT_NE(sourceState(playing), AL_PLAYING);
    // A silenced group answers "nothing played", while a full one answers "no source"; callers can
    // tell the two refusals apart.
    EXPECT_EQ(loop(), kCDSoundNothingPlayed);
    engine_->setSourceGroupEnabled(0, false);
    ALuint id = loop();
    EXPECT_NE(id, kCDSoundNothingPlayed);
    EXPECT_NE(id, kCDSoundNoSource);
}

// The table starts with 64 records, ids 0 to 63. Id 64 needs 65 records, so one step gives 80. Id
// 100 needs 101, and since 96 is still too few, two steps give 112. A refused id must leave the
// size as it was.
TEST_F(SoundEngineTest, BufferTableGrowsInStepsOf16AndRefusesHugeIds) {
    EXPECT_EQ(engine_->bufferTotal(), 64);
    EXPECT_TRUE(load(64));
    EXPECT_EQ(engine_->bufferTotal(), 80);
    EXPECT_TRUE(load(100));
    EXPECT_EQ(engine_->bufferTotal(), 112);
    EXPECT_FALSE(load(4096));
    EXPECT_FALSE(load(1 << 30));
    EXPECT_EQ(engine_->bufferTotal(), 112);
    EXPECT_FALSE(load(-1));
    EXPECT_TRUE(engine_->validateBufferId(100));
    // Id 99 lies inside the table of 112 but was not loaded: a record has to hold a sound to be
    // valid.
    EXPECT_FALSE(engine_->validateBufferId(99));
}

// OpenAL does not let a buffer be refilled or deleted while a source still has it attached, so
// both paths must first stop and detach every source that uses the record.
TEST_F(SoundEngineTest, ReloadingOrUnloadingAPlayingRecordStopsItsSources) {
    ALuint a = loop();
    ALuint b = loop();
    ASSERT_TRUE(load(0));  // reload
    EXPECT_NE(sourceState(a), AL_PLAYING);
    EXPECT_NE(sourceState(b), AL_PLAYING);
    ALuint c = loop();
    ASSERT_EQ(sourceState(c), AL_PLAYING);
    EXPECT_TRUE(engine_->unloadBuffer(0));
    EXPECT_NE(sourceState(c), AL_PLAYING);
    EXPECT_FALSE(engine_->validateBufferId(0));
    EXPECT_EQ(loop(), kCDSoundNothingPlayed);
    EXPECT_FALSE(engine_->unloadBuffer(-1));
    // Id 64 is the first one past the initial table, so this checks the upper bound as -1 checks
    // the lower.
    EXPECT_FALSE(engine_->unloadBuffer(64));
}

// The same 8820 bytes at 8820 Hz are read in four formats, so only the frame size changes the
// duration. MONO8 has 1 byte a frame and lasts 1 s; STEREO16 has 4 bytes, which makes 2205 frames
// and 0.25 s.
TEST_F(SoundEngineTest, BufferDurationByFormat) {
    struct Row {
        ALenum format;
        float seconds;
    } rows[] = {{AL_FORMAT_MONO8, 1.0f}, {AL_FORMAT_MONO16, 0.5f}, {AL_FORMAT_STEREO8, 0.5f},
                {AL_FORMAT_STEREO16, 0.25f}};
    std::vector<unsigned char> data(8820, 0x80);
    int id = 10;
    for (const Row& row : rows) {
        ASSERT_TRUE(engine_->loadBufferFromData(id, data.data(), row.format, 8820, 8820));
        EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(id), row.seconds) << row.format;
        EXPECT_EQ(engine_->bufferSizeInBytes(id), 8820);
        EXPECT_EQ(engine_->bufferFrequencyInHertz(id), 8820);
        ++id;
    }
    // Id 30 is inside the table but empty, -3 is below it and 500 is past its end. Each getter
    // answers -1, which no loaded sound can give.
    EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(30), -1.0f);
    EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(-3), -1.0f);
    EXPECT_EQ(engine_->bufferSizeInBytes(30), -1);
    EXPECT_EQ(engine_->bufferFrequencyInHertz(500), -1);
}

TEST_F(SoundEngineTest, MuteKeepsTheGainSetWhileMuted) {
    engine_->setMasterGain(1.0f);
    engine_->setMute(true);
    // Starting at -1 keeps a failed query from passing for the muted gain of 0.
    float listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    // While muted, the master gain is the value kept for unmuting, not the 0 that the listener
    // really has.
    EXPECT_FLOAT_EQ(engine_->masterGain(), 1.0f);
    engine_->setMute(true);  // twice: the kept gain is not replaced by 0
    engine_->setMasterGain(0.3f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f) << "while muted only the restored value changes";
    EXPECT_FLOAT_EQ(engine_->masterGain(), 0.3f);
    engine_->setMute(false);
    EXPECT_FLOAT_EQ(engine_->masterGain(), 0.3f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.3f);
}

TEST_F(SoundEngineTest, GroupSizesMustFitTheSources) {
    enginetest::LogCapture log;
    // The sum must not exceed 32 sources: 20 + 13 = 33 is refused, 16 + 16 = 32 just fits. A
    // negative size is refused even though -1 + 4 would fit. An empty group is allowed, and so is
    // using fewer sources than there are.
    struct Row {
        std::vector<int> sizes;
        bool accepted;
    } rows[] = {{{20, 13}, false}, {{-1, 4}, false}, {{33}, false}, {{16, 16}, true}, {{8, 0, 8}, true}};
    // Holds the group count of the last accepted definition, because a refused one must leave the
    // groups in force untouched.
    size_t groups = engine_->sourceGroupTotal();
    for (const Row& row : rows) {
        EXPECT_EQ(engine_->defineSourceGroups(row.sizes), row.accepted);
        if (row.accepted) groups = row.sizes.size();
        EXPECT_EQ(engine_->sourceGroupTotal(), groups);
    }
    // Group 1 of {8, 0, 8} is empty: no source.  Group 2 plays on the last eight sources.
    EXPECT_EQ(engine_->playSound(0, 1, 1, 0, 1, true), kCDSoundNoSource);
    EXPECT_NE(engine_->playSound(0, 2, 1, 0, 1, true), kCDSoundNoSource);
    // Valid groups are 0 to 2 here, so 3 and -1 test both bounds.
    EXPECT_EQ(engine_->playSound(0, 3, 1, 0, 1, true), kCDSoundNoSource);
    EXPECT_EQ(engine_->playSound(0, -1, 1, 0, 1, true), kCDSoundNoSource);
    EXPECT_TRUE(log.contains("refused:"));
}

TEST_F(SoundEngineTest, StopPauseResumeByIdAndReservedIds) {
    ALuint id = loop();
    engine_->stopSound(id);
    engine_->resumeSound(id);
    EXPECT_EQ(sourceState(id), AL_STOPPED) << "resume acts only on a paused source";
    id = loop();
    engine_->pauseSound(id);
    EXPECT_EQ(sourceState(id), AL_PAUSED);
    engine_->resumeSound(id);
    EXPECT_EQ(sourceState(id), AL_PLAYING);
    // The reserved values reach OpenAL, whose error is cleared.
    engine_->stopSound(kCDSoundNothingPlayed);
    // alGetError returns the recorded error and clears it, so it must be read right after the call
    // under test.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    engine_->stopSound(kCDSoundNoSource);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // The source in id is still playing from the resume above, which lets the three calls for all
    // sounds be followed on it.
    engine_->pauseAllSounds();
    EXPECT_EQ(sourceState(id), AL_PAUSED);
    engine_->resumeAllSounds();
    EXPECT_EQ(sourceState(id), AL_PLAYING);
    engine_->stopAllSounds();
    EXPECT_EQ(sourceState(id), AL_STOPPED);
}

// Here true means enabled, the opposite sense of setSourceGroupEnabled.
TEST_F(SoundEngineTest, DisabledEngineRefusesAndStops) {
    ALuint id = loop();
    engine_->setEnabled(false);
    EXPECT_NE(sourceState(id), AL_PLAYING);
    EXPECT_EQ(loop(), kCDSoundNothingPlayed);
    engine_->setEnabled(true);
    EXPECT_NE(loop(), kCDSoundNothingPlayed);
}

TEST_F(SoundEngineTest, ReservedSourceLeavesTheRotationUntilReleased) {
    std::shared_ptr<CDSoundSource> reserved = engine_->soundSourceForSound(0, 0);
    ASSERT_TRUE(reserved);
    ALuint mine = reserved->sourceId();
    EXPECT_EQ(reserved->soundId(), 0);
    EXPECT_FLOAT_EQ(reserved->gain(), 1.0f);
    EXPECT_FALSE(reserved->looping());
    // With one source reserved, 31 are left in the rotation. Forty calls go all the way round and
    // would reach the reserved source if it were still included.
    for (int i = 0; i < 40; ++i) EXPECT_NE(loop(), mine);
    reserved->setLooping(true);
    EXPECT_TRUE(reserved->play());
    EXPECT_TRUE(reserved->isPlaying());
    // The mute of a single source follows the same rule as the engine's: the gain reads as the
    // kept value, and one set meanwhile takes effect on unmuting.
    reserved->setMute(true);
    EXPECT_FLOAT_EQ(reserved->gain(), 1.0f);
    reserved->setGain(0.4f);
    reserved->setMute(false);
    EXPECT_FLOAT_EQ(reserved->gain(), 0.4f);
    reserved->setPan(0.5f);
    EXPECT_FLOAT_EQ(reserved->pan(), 0.5f);
    // Two bytes make one mono 16-bit frame, hence the factor 0.5: 2204 / 22050 * 0.5 is about 0.05
    // s.
    EXPECT_FLOAT_EQ(reserved->durationInSeconds(), pcm_.size() / 22050.0f * 0.5f);
    reserved->setEnabled(false);
    EXPECT_FALSE(reserved->isPlaying());
    EXPECT_FALSE(reserved->play());
    // Dropping the last reference gives the source back to the rotation; the next loop must then
    // meet it within 40 calls.
    reserved.reset();
    bool seen = false;
    for (int i = 0; i < 40; ++i) seen = seen || loop() == mine;
    EXPECT_TRUE(seen);
    EXPECT_EQ(engine_->soundSourceForSound(55, 0), nullptr) << "an unloaded sound reserves nothing";
}

// The handle does not keep the engine alive. Once the engine is gone, each call has to notice that
// and answer false or 0 instead of reaching for it.
TEST_F(SoundEngineTest, SoundSourceOutlivingItsEngineAnswersNothing) {
    std::shared_ptr<CDSoundSource> reserved = engine_->soundSourceForSound(0, 0);
    ASSERT_TRUE(reserved);
    engine_.reset();
    EXPECT_FALSE(reserved->play());
    EXPECT_FALSE(reserved->stop());
    EXPECT_FALSE(reserved->isPlaying());
    EXPECT_FLOAT_EQ(reserved->gain(), 0.0f);
    EXPECT_FALSE(reserved->setSoundId(0));
    reserved.reset();  // release does nothing (ASan checks)
}

TEST_F(SoundEngineTest, PlayWithoutContextPostsBadAlContext) {
    int posts = 0;
    // The test object is the key under which the observer is removed. The callback refers to the
    // local counter, so it must be removed before the test returns.
    audio::platform::NotificationHub::shared().addObserver(this, audio::platform::kCDN_BadAlContext,
                                                           [&] { ++posts; });
    // The context is kept so that it can be made current again; the fixture's engine still needs
    // it when it is destroyed.
    ALCcontext* ctx = engine_->openALContext();
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(loop(), kCDSoundNoSource);
    alcMakeContextCurrent(ctx);
    audio::platform::NotificationHub::shared().removeObserver(this);
    EXPECT_EQ(posts, 1);
}

// A failed load leaves the record invalid but not blocked, so a later load under the same id
// succeeds.
TEST_F(SoundEngineTest, FileLoadFailureMarksTheRecordAndRetries) {
    audiotest::AudioBundle bundle;
    EXPECT_FALSE(engine_->loadBuffer(5, bundle.path("missing.wav")));
    EXPECT_FALSE(engine_->validateBufferId(5));
    EXPECT_TRUE(engine_->loadBuffer(5, bundle.wav("ok.wav")));
    EXPECT_TRUE(engine_->validateBufferId(5));
    EXPECT_FALSE(engine_->loadBuffer(6, ""));
}

// Creating b makes its context current in place of a's. Destroying an engine may clear the current
// context only if it is its own, or the other engine would fall silent.
TEST(SoundEngineLifetime, DestructionKeepsAnotherCurrentContext) {
    auto a = CDSoundEngine::create();
    auto b = CDSoundEngine::create();
    ASSERT_TRUE(a->functioning());
    ASSERT_TRUE(b->functioning());
    EXPECT_EQ(alcGetCurrentContext(), b->openALContext());
    alcMakeContextCurrent(a->openALContext());
    b.reset();
    EXPECT_EQ(alcGetCurrentContext(), a->openALContext());
    // After an interruption nothing is current: destruction stays clean and sets nothing.
    alcMakeContextCurrent(nullptr);
    a.reset();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

// The first pass fails to open the device. The second opens it and fails at the context, so the
// device already open has to be closed again.
TEST(SoundEngineLifetime, DeviceOrContextFailureMeansNotFunctioning) {
    for (int failContext = 0; failContext < 2; ++failContext) {
        SCOPED_TRACE(failContext);
        auto alc = std::make_shared<audiotest::CountingAlc>();
        alc->failDevice = failContext == 0;
        alc->failContext = failContext == 1;
        enginetest::LogCapture log;
        {
            auto engine = CDSoundEngine::create(alc);
            EXPECT_FALSE(engine->functioning());
            EXPECT_EQ(engine->sourceGroupTotal(), 0u);
            EXPECT_EQ(engine->sourceTotal(), 0);
            EXPECT_EQ(engine->device(), nullptr);
            std::vector<unsigned char> pcm(100, 0);
            EXPECT_FALSE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO8, 100, 8000));
            EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDSoundNothingPlayed);
            EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
            // Stopping on an engine without sound must do nothing and log nothing: the log is
            // checked below for exactly one line.
            engine->stopSound(1);
            engine->stopAllSounds();
        }
        EXPECT_EQ(log.count("audio: no sound device, sound is off"), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(alc->devicesClosed, alc->devicesOpened);
    }
}

// OpenAL closes a device only after its contexts are destroyed. The device is shared, so the
// engine destroys its context at the end of the scope, while the copy held here delays the close
// until it is reset.
TEST(SoundEngineLifetime, DeviceClosesAfterTheLastContext) {
    auto alc = std::make_shared<audiotest::CountingAlc>();
    std::shared_ptr<audio::platform::AlDevice> device;
    {
        auto engine = CDSoundEngine::create(alc);
        ASSERT_TRUE(engine->functioning());
        device = engine->device();
    }
    EXPECT_EQ(alc->contextsDestroyed, 1);
    EXPECT_EQ(alc->devicesClosed, 0) << "a holder of the device keeps it open";
    device.reset();
    EXPECT_EQ(alc->devicesClosed, 1);
}

// A relative name becomes a full path only if a file of that name exists in the bundle; otherwise
// it comes back unchanged, as an absolute name does.
TEST(CDUtilitiesTest, FullPathFromRelativePath) {
    audiotest::AudioBundle bundle;
    bundle.wav("sub/a.wav");
    bundle.wav("top.wav");
    audiotest::ScopedBundlePaths paths(bundle);
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"/x.wav", "/x.wav"},
        {"sub/a.wav", bundle.path("sub/a.wav")},
        {"top.wav", bundle.path("top.wav")},
        {"missing.wav", "missing.wav"},
        {"sub/missing.wav", "sub/missing.wav"},
        {"", ""},
        {"sub", "sub"},  // a folder is not a resource
    };
    for (const Row& row : rows) EXPECT_EQ(CDUtilities::fullPathFromRelativePath(row.in), row.out) << row.in;
}
