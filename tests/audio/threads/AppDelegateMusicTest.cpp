// The application delegate pauses the music when the program goes to the background and
// resumes it on return only when the player left music switched on ("musicCtrl").
#include <gtest/gtest.h>

#include <string>

#include "Classes/AppDelegate.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "tests/audio/support/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

enum class MusicSwitch { On, Off, Absent };

class AppDelegateMusic : public ::testing::TestWithParam<MusicSwitch> {};

TEST_P(AppDelegateMusic, BackgroundPausesAndForegroundFollowsTheSwitch) {
    audiotest::AudioBundle bundle;
    const std::string track = bundle.mp3("music.mp3", 440, 300, 22050, 1);
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    if (GetParam() != MusicSwitch::Absent) defaults->setBoolForKey("musicCtrl", GetParam() == MusicSwitch::On);

    audio::SimpleAudioEngine* sound = audio::SimpleAudioEngine::sharedEngine();
    sound->playBackgroundMusic(track.c_str(), true);
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());

    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_EQ(sound->isBackgroundMusicPlaying(), GetParam() == MusicSwitch::On);

    // The delegate also resets the depth test, which needs GL; no view exists here.
    enginetest::acceptNoContextGLCalls();
    sound->end();
    engine::CCDirector::sharedDirector()->purgeDirector();
}

INSTANTIATE_TEST_SUITE_P(Switch, AppDelegateMusic,
                         ::testing::Values(MusicSwitch::On, MusicSwitch::Off, MusicSwitch::Absent),
                         [](const ::testing::TestParamInfo<MusicSwitch>& info) {
                             switch (info.param) {
                                 case MusicSwitch::On: return std::string("on");
                                 case MusicSwitch::Off: return std::string("off");
                                 default: return std::string("absent");
                             }
                         });

}  // namespace
