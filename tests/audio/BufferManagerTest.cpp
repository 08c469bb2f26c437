// The buffer manager, synchronous batch loading and interrupt target groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioPaths.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::CDAsynchBufferLoader;
using audio::platform::CDAudioInterruptProtocol;
using audio::platform::CDAudioInterruptTargetGroup;
using audio::platform::CDBufferLoadRequest;
using audio::platform::CDBufferManager;
using audio::platform::CDSoundEngine;
using audio::platform::NotificationHub;

namespace {

// Exercises the cache from file names to buffer ids, the batch loader, and the groups that pass
// mute and enable flags on to their targets. The fixture makes a new engine for each test, stops
// if it is not functioning, and then builds the manager on it. Tests write small files into a
// bundle, ask the manager for ids and check with the engine which ids hold a sound. The batch
// loader takes the engine directly: its requests carry their own ids, and a progress value and a
// posted notification report the work.
class BufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = CDSoundEngine::create();
        ASSERT_TRUE(engine_->functioning());
        manager_ = std::make_unique<CDBufferManager>(engine_);
    }
    audiotest::AudioBundle bundle_;
    std::shared_ptr<CDSoundEngine> engine_;
    std::unique_ptr<CDBufferManager> manager_;
};

}  // namespace

TEST_F(BufferManagerTest, IdsCountUpAndAreReusedLastFreedFirst) {
    std::string a = bundle_.wav("a.wav");
    std::string b = bundle_.wav("b.wav");
    std::string c = bundle_.wav("c.wav");
    std::string d = bundle_.wav("d.wav");
    EXPECT_EQ(manager_->bufferForFile(a, true), 0);
    EXPECT_EQ(manager_->bufferForFile(b, true), 1);
    EXPECT_EQ(manager_->bufferForFile(a, true), 0) << "the same name answers the same id";
    EXPECT_EQ(manager_->bufferForFile(a, false), 0);
    // Releasing a drops its name and frees id 0 in the engine too, so a lookup without create then
    // answers -1.
    manager_->releaseBufferForFile(a);
    EXPECT_FALSE(engine_->validateBufferId(0));
    EXPECT_EQ(manager_->bufferForFile(a, false), -1);
    EXPECT_EQ(manager_->bufferForFile(c, true), 0);
    // The freed 0 went to c, and b still holds 1, so d takes the next unused number, 2.
    EXPECT_EQ(manager_->bufferForFile(d, true), 2);
    manager_->releaseBufferForFile(bundle_.path("never.wav"));  // nothing happens
    // The ids here are b=1, c=0, d=2, so the list does not follow id order.
    EXPECT_EQ((std::vector<std::string>{b, c, d}), manager_->loadedFiles());
}

TEST_F(BufferManagerTest, FailedLoadIsNotRememberedAndItsIdIsReused) {
    std::string bad = bundle_.raw("bad.wav", "not a wave file");
    std::string good = bundle_.wav("good.wav");
    // The load is tried under id 0, fails, and the id goes back for the next request.
    EXPECT_EQ(manager_->bufferForFile(bad, true), -1);
    EXPECT_EQ(manager_->bufferForFile(bad, false), -1);
    EXPECT_EQ(manager_->bufferForFile(good, true), 0) << "the failed load's id is reused";
    // Every request of the failed file tries again: once it is fixed it loads.
    bundle_.wav("bad.wav");
    // Id 0 now belongs to good.wav, so the retry gets 1.
    EXPECT_EQ(manager_->bufferForFile(bad, true), 1);
}

TEST_F(BufferManagerTest, WithoutCreateNothingIsLoaded) {
    std::string a = bundle_.wav("a.wav");
    EXPECT_EQ(manager_->bufferForFile(a, false), -1);
    EXPECT_TRUE(manager_->loadedFiles().empty());
    EXPECT_FALSE(engine_->validateBufferId(0));
}

TEST_F(BufferManagerTest, KeysAreTheNamesAsPassed) {
    bundle_.wav("a.wav");
    audiotest::ScopedBundlePaths paths(bundle_);
    EXPECT_EQ(manager_->bufferForFile("a.wav", true), 0);
    // The relative and the full name reach the same file, but the manager compares the strings it
    // was given, so the sound is loaded twice.
    EXPECT_EQ(manager_->bufferForFile(bundle_.path("a.wav"), true), 1) << "two names of one file, two entries";
}

TEST_F(BufferManagerTest, SynchronousBatchMovesProgressAndPosts) {
    for (const char* n : {"0.wav", "1.wav", "2.wav", "3.wav"}) bundle_.wav(n);
    // Each load resolves its relative name under the bundle root: the hook sees the progress
    // before every load.
    std::vector<float> seen;
    std::string root = bundle_.root();
    // The hook runs inside run(), which makes it a probe of the progress at each load; root is
    // captured by value, seen by reference.
    audio::setBundleRootProvider([&, root] {
        seen.push_back(engine_->asynchLoadProgress());
        return root;
    });
    int posts = 0;
    float atPost = -1.0f;
    NotificationHub::shared().addObserver(this, audio::platform::kCDN_AsynchLoadComplete, [&] {
        ++posts;
        atPost = engine_->asynchLoadProgress();
    });
    // A leftover value other than 0 shows that the run resets the progress before its first load.
    engine_->setAsynchLoadProgress(0.9f);
    std::vector<CDBufferLoadRequest> requests;
    // Ids 10 to 13 are paired with files 0.wav to 3.wav, so the ids come from the requests and not
    // from the position in the batch.
    for (int i = 0; i < 4; ++i) requests.emplace_back(i + 10, std::to_string(i) + ".wav");
    CDAsynchBufferLoader(requests, engine_).run();
    // With four requests the progress before load i is i/4. These fractions are exact in binary,
    // so comparing floats for equality works.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(posts, 1);
    EXPECT_FLOAT_EQ(atPost, 1.0f);
    for (int i = 10; i < 14; ++i) EXPECT_TRUE(engine_->validateBufferId(i));

    // An empty batch goes straight to 1.0 and posts.
    engine_->setAsynchLoadProgress(0.5f);
    CDAsynchBufferLoader({}, engine_).run();
    EXPECT_EQ(posts, 2);
    EXPECT_FLOAT_EQ(atPost, 1.0f);
    // The observer and the hook hold references to locals of this test, so both must go before it
    // returns.
    NotificationHub::shared().removeObserver(this);
    audio::setBundleRootProvider(nullptr);
}

namespace {

// Remembers the flags and counts setter calls, so a test can tell a repeated value from no call at
// all.
class SpyTarget : public CDAudioInterruptProtocol {
public:
    bool mute() const override { return mute_; }
    void setMute(bool m) override {
        mute_ = m;
        ++calls;
    }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override {
        enabled_ = e;
        ++calls;
    }
    bool mute_ = false;
    bool enabled_ = true;
    int calls = 0;
};

}  // namespace

TEST(InterruptTargetGroup, AppliesFlagsToTargetsOldAndNew) {
    CDAudioInterruptTargetGroup group;
    auto first = std::make_shared<SpyTarget>();
    group.addAudioInterruptTarget(first);
    group.setMute(true);
    EXPECT_TRUE(first->mute());
    auto late = std::make_shared<SpyTarget>();
    group.addAudioInterruptTarget(late);
    EXPECT_TRUE(late->mute()) << "a target added after setMute(true) starts muted";
    group.setEnabled(false);
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(late->enabled());
    // The count is taken after the first setEnabled(false), so the repeat below must leave it
    // unchanged.
    int calls = first->calls;
    group.setEnabled(false);  // no change: nothing sent
    EXPECT_EQ(first->calls, calls);
    group.removeAudioInterruptTarget(first.get());
    EXPECT_EQ(group.targetCount(), 1u);
    group.setMute(false);
    // A removed target keeps the last flag it was sent: first stays muted while late, still in the
    // group, is unmuted.
    EXPECT_TRUE(first->mute());
    EXPECT_FALSE(late->mute());
}

TEST(InterruptTargetGroup, WorksOnRealSoundObjects) {
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    CDAudioInterruptTargetGroup group;
    // The engine is itself an interrupt target, so the group can drive it like the spies above.
    group.addAudioInterruptTarget(engine);
    group.setMute(true);
    EXPECT_TRUE(engine->mute());
    group.setEnabled(false);
    EXPECT_FALSE(engine->enabled());
}
