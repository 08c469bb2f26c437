// Without installed hooks, the sound library finds files through the engine's file layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/AudioPaths.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks where sound names and the bundle root resolve, with the file layer pointed at a temporary
// folder that holds one small file. SetUp clears both hooks and purges the file layer's shared
// state, so each test starts from the defaults. The second test installs hooks, then clears them
// and sees the default root again.
class AudioPathsDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(bundle_.file("sfx"));
        ASSERT_TRUE(enginetest::writeFile(bundle_.file("sfx/click.wav"), "RIFF"));
        audio::setPathResolver(nullptr);
        audio::setBundleRootProvider(nullptr);
        engine::CCFileUtils::purgeFileUtils();
    }
    void TearDown() override { engine::CCFileUtils::purgeFileUtils(); }

    enginetest::TempDir bundle_;
    // Declared after bundle_ because its initializer calls bundle_.path(); it is also destroyed
    // first.
    enginetest::ScopedEnv root_{"ENGINE_RESOURCE_DIR", bundle_.path()};
};

TEST_F(AudioPathsDefaults, ResolverAndBundleRootComeFromTheFileLayer) {
    EXPECT_EQ(audio::bundleRoot(), bundle_.path());
    EXPECT_EQ(audio::fullPathForFilename("sfx/click.wav"), bundle_.file("sfx/click.wav"));
    // A name the file layer cannot find comes back as given.
    EXPECT_EQ(audio::fullPathForFilename("sfx/missing.wav"), "sfx/missing.wav");
}

TEST_F(AudioPathsDefaults, InstalledHooksTakeOver) {
    audio::setPathResolver([](const char* name) { return std::string("/x/") + name; });
    audio::setBundleRootProvider([] { return std::string("/y"); });
    EXPECT_EQ(audio::fullPathForFilename("a.wav"), "/x/a.wav");
    EXPECT_EQ(audio::bundleRoot(), "/y");
    // The hooks are global, so null is passed here to bring the default back for the last check.
    audio::setPathResolver(nullptr);
    audio::setBundleRootProvider(nullptr);
    EXPECT_EQ(audio::bundleRoot(), bundle_.path());
}

}  // namespace
