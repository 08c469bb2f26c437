// The particle demo drawn through whole frames: its assets from the writer, four systems, the
// fountain, the swirl and the embedded-texture system visible, the burst gone when finished.
#include <filesystem>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/particles/ParticleTestSupport.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tools/world/ParticleDemo.h"

namespace particletest {
namespace {

class ParticleDemoGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        worldwriters::writeDemoParticleAssets(bundle_.path() + "/world");
        engine::CCFileUtilsLinux::setBundleRoot(bundle_.path());
        engine::CCFileUtils::purgeFileUtils();
    }
    void TearDown() override {
        engine::CCFileUtilsLinux::setBundleRoot("");
        engine::CCFileUtils::purgeFileUtils();
    }
    enginetest::TempDir bundle_;
};

// Pixels in a box (image rows from the top) that are not the clear colour.
int litPixels(const enginetest::Image& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const enginetest::Rgba p = image.at(x, y);
            if (p.r > 16 || p.g > 16 || p.b > 16) ++lit;
        }
    }
    return lit;
}

TEST_F(ParticleDemoGLTest, DrawsTheSystemsAndTheBurstRemovesItself) {
    ScopedSeededRandom random(1);
    enginetest::FrameHarness harness;
    ASSERT_TRUE(harness.begin(320, 240, 320, 240));
    engine::CCScene* scene = engine::CCScene::create();
    engine::CCNode* demo = worlddemo::createParticlesDemo(engine::CCSize(320, 240));
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->getChildrenCount(), 4u);
    scene->addChild(demo);
    engine::CCDirector::sharedDirector()->runWithScene(scene);
    engine::CCDirector::sharedDirector()->setDisplayStats(false);
    for (int i = 0; i < 45; ++i) harness.step(1.0 / 30);
    const enginetest::Image& image = harness.frame();
    // Quarters, rows from the top: the fountain rises from (80, 36), the swirl circles
    // (160, 144), the embedded-texture system rises from (240, 36).
    EXPECT_GT(litPixels(image, 40, 60, 120, 210), 50) << enginetest::savePng(image, "particles-demo");
    EXPECT_GT(litPixels(image, 100, 20, 220, 170), 50);
    int green = 0;
    for (int y = 60; y < 210; ++y) {
        for (int x = 200; x < 290; ++x) {
            const enginetest::Rgba p = image.at(x, y);
            if (p.g > 100 && p.r < p.g && p.b < p.g) ++green;
        }
    }
    EXPECT_GT(green, 20);
    // The burst (0.1 s of emission, lives under a second) has taken itself out.
    EXPECT_EQ(demo->getChildrenCount(), 3u);
    harness.end();
}

}  // namespace
}  // namespace particletest
