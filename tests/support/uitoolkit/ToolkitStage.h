#pragma once
// The GL fixture of the toolkit's suites and of the screens built on it: the build's game
// bundle, a 640-point-wide frame and design of 960 (or 1136) points, the screen metrics and the
// common sheet loaded as start-up does, and frames stepped by 1/30 s.
#include <memory>

#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GameBundle.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace uitoolkittest {

class ToolkitStage : public enginetest::BundleSceneGLTest {
protected:
    void SetUp() override { setUpStage(960); }
    void setUpStage(int height) {
        setUpBundleScene(enginetest::gameBundleDir(), 640, height, 640, static_cast<float>(height));
        if (IsSkipped() || HasFatalFailure()) return;
        screen_ = std::make_unique<ScopedScreen>(static_cast<float>(height));
        loadCommonSheet();
    }
    void TearDown() override {
        screen_.reset();
        BundleSceneGLTest::TearDown();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) harness_.step(1.0 / 30);
    }
    const enginetest::Image& frame() { return harness_.frame(); }
    // The pixel at the design point (x, y), origin lower left.
    enginetest::Rgba pixel(int x, int y) { return frame().at(x, frame().height - 1 - y); }

private:
    std::unique_ptr<ScopedScreen> screen_;
};

// Expects the colour the asset generator gives `name` at the design point (x, y).
inline void expectAssetColorAt(const enginetest::Image& image, int x, int y, const char* name,
                               int tolerance = 8) {
    const assetgen::Rgba c = assetgen::assetColor(name);
    enginetest::expectPixelNear(image, x, image.height - 1 - y, enginetest::Rgba{c.r, c.g, c.b, 255},
                                tolerance);
}

}  // namespace uitoolkittest
