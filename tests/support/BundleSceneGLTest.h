#pragma once
// A GL test that reads its files from one bundle folder and draws one running scene through the
// frame harness: the fixture of the scene-file tests that render what they read.
#include <string>

#include <gtest/gtest.h>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"

namespace enginetest {

class BundleSceneGLTest : public GLTest {
protected:
    // Runs GLTest's set-up, points the file utilities at `bundleRoot`, begins the harness with
    // the given frame (and design) size and runs an empty scene.  Call it first in SetUp and
    // return when the test is skipped or has failed.
    void setUpBundleScene(const std::string& bundleRoot, int frameWidth, int frameHeight, float designWidth = 0,
                          float designHeight = 0) {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCFileUtilsLinux::setBundleRoot(bundleRoot);
        engine::CCFileUtils::purgeFileUtils();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_TRUE(harness_.begin(frameWidth, frameHeight, designWidth, designHeight));
        scene_ = engine::CCScene::create();
        engine::CCDirector::sharedDirector()->runWithScene(scene_);
    }
    void TearDown() override {
        harness_.end();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
        GLTest::TearDown();
    }

    FrameHarness harness_;
    engine::CCScene* scene_ = nullptr;
};

}  // namespace enginetest
