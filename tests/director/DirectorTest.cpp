// The director's frame, time step, pause and resume, and purge, under a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ShaderTime.h"
#include "engine/support/TypeInfo.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using directortest::DirectorTest;
using directortest::RecordingScene;
using directortest::UpdateCounter;

namespace {

// Drives a director frame by frame on a clock moved by hand and checks what a pass of mainLoop
// does. runWithScene only queues a scene; the next pass steps the scheduler, switches to the scene
// and then visits it. The time step comes from the clock readings of successive passes, and end()
// leaves the purge to the following pass. Scenes write to the fixture's sceneLog_, which outlives
// the test body, because the purge in TearDown still logs their exit. Tests that change
// process-wide settings, registrations or counters put them back for the next one.
TEST_F(DirectorTest, FirstFrameEntersTheSceneBeforeVisitingIt) {
    std::vector<std::string>& log = sceneLog_;
    director()->runWithScene(RecordingScene::create(&log));
    EXPECT_TRUE(log.empty());
    director()->mainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enterDone", "visit"}));
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_EQ(gl_.count("glClear"), 1u);
}

class CallCounter : public CCObject {
public:
    void hit() { ++calls; }
    int calls = 0;
};

// Runs a callback action on itself as it enters.
class SceneWithAction : public CCScene {
public:
    static SceneWithAction* create(CallCounter* counter) {
        auto* scene = new SceneWithAction();
        scene->counter_ = counter;
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        // The base call comes first, so the action is added to a node that has already entered.
        CCScene::onEnter();
        runAction(CCCallFunc::create(counter_, callfunc_selector(CallCounter::hit)));
    }

private:
    CallCounter* counter_ = nullptr;
};

// The scheduler steps before the scene switch: an action started as the new scene enters
// takes its first step on the next frame.
TEST_F(DirectorTest, AnActionStartedOnEnterStepsFirstOnTheFrameAfterTheSwitch) {
    CallCounter counter;
    director()->runWithScene(SceneWithAction::create(&counter));
    director()->mainLoop();
    EXPECT_EQ(counter.calls, 0);
    clock_.advance(0.25);
    director()->mainLoop();
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(DirectorTest, PausedFramesDrawButDoNotStepTheScheduler) {
    UpdateCounter* counter = new UpdateCounter();
    director()->getScheduler()->scheduleUpdateForTarget(counter, 0, false);
    std::vector<std::string>& log = sceneLog_;
    director()->runWithScene(RecordingScene::create(&log));
    director()->mainLoop();
    EXPECT_EQ(counter->calls, 1);

    director()->pause();
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.25);
    clock_.advance(0.25);
    director()->mainLoop();
    // Two paused passes: frames and visits go from 1 to 3, while the update count stays at 1.
    director()->mainLoop();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "visit"), 3);

    // Unscheduled first, so the scheduler no longer calls the counter when its creating reference
    // goes.
    director()->getScheduler()->unscheduleUpdateForTarget(counter);
    counter->release();
}

TEST_F(DirectorTest, DeltaTimeFollowsTheFrameClockWithoutCapAndNeverNegative) {
    director()->startAnimation();
    struct Row {
        double step;
        float delta;
    };
    // Each delta is taken from the reading of the frame before, even one set back: after the -1.0
    // step, held at 0, the next 0.2 counts from the lower reading. Counted from the highest one it
    // would be -0.8 and give 0 again.
    const Row rows[] = {{0.2, 0.2f}, {0.2, 0.2f}, {5.0, 5.0f}, {-1.0, 0.0f}, {0.2, 0.2f}, {0.0, 0.0f}};
    for (const Row& row : rows) {
        clock_.advance(row.step);
        director()->mainLoop();
        EXPECT_NEAR(director()->getDeltaTime(), row.delta, 1e-6) << "step " << row.step;
    }
}

TEST_F(DirectorTest, AnUnreadableClockGivesAZeroDelta) {
    director()->startAnimation();
    clock_.advance(0.5);
    clock_.setFailing(true);
    director()->mainLoop();
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    clock_.setFailing(false);
}

TEST_F(DirectorTest, WithoutEngineFpsTheIntervalIsExactlyOneSixtieth) {
    ASSERT_EQ(CCConfiguration::sharedConfiguration()->getObject("engine.fps"), nullptr);
    EXPECT_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director()->getOldAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director()->getProjection(), kCCDirectorProjection3D);
    EXPECT_FALSE(director()->isDisplayStats());
}

TEST_F(DirectorTest, TextureSettingsComeFromTheConfigurationAtStartUp) {
    struct Row {
        const char* pngFormat;      // null: key absent
        CCObject* pvrPremultiplied; // null: key absent
        ccPixelFormat format;
        bool premultiplied;
    };
    // AI88 stands for "whatever was set before": other texts leave the setting alone.
    const Row rows[] = {
        {nullptr, nullptr, ccPixelFormat::RGBA8888, false},
        {"rgba4444", new CCBool(true), ccPixelFormat::RGBA4444, true},
        {"rgba5551", new CCString("true"), ccPixelFormat::RGB5A1, true},
        {"rgba8888", new CCBool(false), ccPixelFormat::RGBA8888, false},
        {"RGBA4444", nullptr, ccPixelFormat::AI88, false},
        {"rgb565", nullptr, ccPixelFormat::AI88, false},
        {"", nullptr, ccPixelFormat::AI88, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pngFormat != nullptr ? row.pngFormat : "(absent)");
        finish();  // the next director reads the keys at its start
        // Drops the keys of the row before, so that an absent key is really absent.
        CCConfiguration::purgeConfiguration();
        CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::AI88);
        // Starts as the opposite of the expected value, so the check passes only if start-up
        // writes the setting, also when the key is absent.
        CCTexture2D::PVRImagesHavePremultipliedAlpha(!row.premultiplied);
        CCConfiguration* conf = CCConfiguration::sharedConfiguration();
        if (row.pngFormat != nullptr) {
            CCString* text = new CCString(row.pngFormat);
            conf->setObject("engine.texture.pixel_format_for_png", text);
            text->release();
        }
        if (row.pvrPremultiplied != nullptr) {
            conf->setObject("engine.texture.pvrv2_has_alpha_premultiplied", row.pvrPremultiplied);
            // Gives up the reference new made for the table, so a row can be used only once.
            row.pvrPremultiplied->release();
        }
        director();
        EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), row.format);
        EXPECT_EQ(CCTexture2D::PVRImagesHavePremultipliedAlpha(), row.premultiplied);
    }
    // These settings are process-wide and outlive the director, so they are put back by hand.
    CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA8888);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
}

TEST_F(DirectorTest, ResumeRestoresTheSavedIntervalAndStartsWithAZeroDelta) {
    director()->setAnimationInterval(1.0 / 60);
    director()->pause();
    director()->pause();  // the second pause keeps the first saved interval
    EXPECT_EQ(director()->getOldAnimationInterval(), 1.0 / 60);
    director()->setAnimationInterval(0.1);  // set while paused: resume ignores it
    clock_.advance(30.0);
    director()->resume();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    clock_.advance(0.2);
    director()->mainLoop();
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);  // not the paused time, and not the wait
    clock_.advance(0.2);
    director()->mainLoop();
    EXPECT_NEAR(director()->getDeltaTime(), 0.2f, 1e-6);
}

TEST_F(DirectorTest, AfterStopAnimationNothingIsDrawnOrDrained) {
    director()->startAnimation();
    director()->stopAnimation();
    CCObject* object = new CCObject();
    object->autorelease();
    // The pool holds the reference from new and this adds a second, so the object survives the
    // drain and its count tells whether one happened: 2 before, 1 after.
    object->retain();
    const uint32_t frames = director()->getTotalFrames();
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(gl_.count("glClear"), 0u);
    EXPECT_EQ(object->retainCount(), 2u);  // still in the pool
    director()->startAnimation();
    director()->mainLoop();
    EXPECT_EQ(object->retainCount(), 1u);  // drained with the frame
    object->release();
}

// The purge functions take no argument, so they reach the test's list through this pointer; it
// must be set whenever a purge can call them. The numbers they add rise in the expected order.
std::vector<int>* g_purgeOrder = nullptr;
void purgeFonts() { g_purgeOrder->push_back(0); }
void purgeTextures() { g_purgeOrder->push_back(4); }
void purgeShaders() { g_purgeOrder->push_back(5); }

TEST_F(DirectorTest, EndAndOnePassPurgesInRankOrderDrawsNothingAndLeavesAFreshDirector) {
    std::vector<int> order;
    g_purgeOrder = &order;
    // Registered out of order; the purge calls them by rank.
    ASSERT_TRUE(registerPurge(PurgeRank::ShaderCache, &purgeShaders));
    ASSERT_TRUE(registerPurge(PurgeRank::BitmapFontConfigurations, &purgeFonts));
    ASSERT_TRUE(registerPurge(PurgeRank::TextureCache, &purgeTextures));
    EXPECT_FALSE(registerPurge(PurgeRank::TextureCache, &purgeFonts));  // once per rank

    std::vector<std::string>& log = sceneLog_;
    attachView(640, 960);
    director()->runWithScene(RecordingScene::create(&log));
    director()->mainLoop();
    gl_.clear();
    log.clear();

    EXPECT_TRUE(isPurgeRegistered(PurgeRank::FileUtils));
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::NotificationCenter));
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::GLStateCache));

    // Only asks for the end; the pass below does the purge in place of a frame.
    director()->end();
    director()->mainLoop();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_EQ(gl_.count("glClear"), 0u);
    // The 4 shows that the refused second registration did not replace the first, which would have
    // put another 0 here.
    EXPECT_EQ(order, (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(log, (std::vector<std::string>{"exitStart", "exit", "cleanup"}));
    EXPECT_EQ(CCDirectorCaller::existingDirectorCaller(), nullptr);  // the view's end

    CCDirector* fresh = director();
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);

    // The registry outlives the director. Left in place, these functions would run again in
    // TearDown's purge, when g_purgeOrder is null and the list is gone.
    unregisterPurgeForTesting(PurgeRank::ShaderCache);
    unregisterPurgeForTesting(PurgeRank::BitmapFontConfigurations);
    unregisterPurgeForTesting(PurgeRank::TextureCache);
    g_purgeOrder = nullptr;
}

TEST_F(DirectorTest, WinSizeInPixelsScalesByTheContentScaleFactor) {
    director()->setWinSizeInPoints(CCSize(640, 960));
    director()->setContentScaleFactor(2.0f);
    EXPECT_EQ(director()->getWinSizeInPixels().width, 1280.0f);
    EXPECT_EQ(director()->getWinSizeInPixels().height, 1920.0f);
}

TEST_F(DirectorTest, ServiceSettersRetainTheNewAndReleaseTheOld) {
    CCScheduler* scheduler = new CCScheduler();
    const unsigned before = scheduler->retainCount();
    director()->setScheduler(scheduler);
    EXPECT_EQ(scheduler->retainCount(), before + 1);
    director()->setScheduler(scheduler);  // the one held: nothing
    EXPECT_EQ(scheduler->retainCount(), before + 1);
    scheduler->release();
    EXPECT_EQ(director()->getScheduler(), scheduler);
}

TEST_F(DirectorTest, ClassIdIsTheHashOfTheExplicitTypeName) {
    // The text is the Itanium mangled form of engine::CCDirector, with 6 and 10 the lengths of the
    // two names, and must match to the letter for the hash to agree.
    EXPECT_EQ(director()->getClassTypeInfo(), static_cast<long>(typeNameHash("N6engine10CCDirectorE")));
}

TEST_F(DirectorTest, DrawCallCountIsOneProcessWideCounter) {
    // Other tests may have drawn already, so the count is compared with its start and set back at
    // the end.
    const uint32_t start = drawCallCount();
    drawCallCount() += 3;
    EXPECT_EQ(drawCallCount(), start + 3);
    drawCallCount() = start;
}

}  // namespace

namespace {

// The shaders' time uniforms follow the director: frames drawn times the interval.
TEST_F(DirectorTest, ShaderTimeIsFramesDrawnTimesTheInterval) {
    std::vector<std::string>& log = sceneLog_;
    director()->runWithScene(RecordingScene::create(&log));
    director()->setAnimationInterval(0.5);
    EXPECT_FLOAT_EQ(shaderTimeSeconds(), 0.0f);
    director()->mainLoop();
    // The clock is never moved: 2 frames times 0.5 s give 1 s, so the time depends on frames drawn
    // and not on real time.
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_FLOAT_EQ(shaderTimeSeconds(), 1.0f);
}

TEST_F(DirectorTest, TheShaderCacheJoinsThePurgeWhenFirstMade) {
    ASSERT_NE(director(), nullptr);
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::GLStateCache));
    // An earlier test may have made the cache. Both its registration and the cache itself go
    // first, so the true below can only come from making it anew.
    unregisterPurgeForTesting(PurgeRank::ShaderCache);
    CCShaderCache::purgeSharedShaderCache();
    ASSERT_NE(CCShaderCache::sharedShaderCache(), nullptr);  // no context: programs stay unbuilt
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::ShaderCache));
    // Leaves the rank free, which the purge order test needs to register its own function.
    CCShaderCache::purgeSharedShaderCache();
    unregisterPurgeForTesting(PurgeRank::ShaderCache);
}

}  // namespace
