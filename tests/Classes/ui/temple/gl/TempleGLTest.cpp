// The temple on the off-screen context: the blade's trail drawn along a drag, white and blue
// over the screen, and gone a few frames after the finger lifts; a shake delivered as a script
// line delivers it.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/DrawLines.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_shakewave.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class TempleGL : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TempleRun_action::unloadEffects();
    }
    void TearDown() override {
        kept.clear();
        TempleRun_action::unloadEffects();
        ScreenGLFixture::TearDown();
    }
    template <class Game>
    Game* open() {
        Game* game = kept.keep(Game::create());
        game->setPosition(engine::CCPoint(templetag::kGameX, templetag::kGameY));
        TipManager::getInstance()->getTipLayer()->addChild(game);
        step(2);
        return game;
    }
    // How many of the design points (x, y0), (x, y0 + dy), ... differ from `before`.
    int changed(const std::vector<enginetest::Rgba>& before, int x, int y0, int dy) {
        int count = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const enginetest::Rgba now = pixel(x, y0 + static_cast<int>(i) * dy);
            if (now.r != before[i].r || now.g != before[i].g || now.b != before[i].b) ++count;
        }
        return count;
    }
    std::vector<enginetest::Rgba> column(int x, int y0, int dy, int n) {
        std::vector<enginetest::Rgba> out;
        for (int i = 0; i < n; ++i) out.push_back(pixel(x, y0 + i * dy));
        return out;
    }
    templetest::Keeper kept;
};

TEST_F(TempleGL, TheBladeTrailIsDrawnAlongTheDragAndFades) {
    templetest::currentTask("2");
    auto* game = open<TempleRun_fruitNinja>();
    ASSERT_NE(game->getBlade(), nullptr);
    // The last move's stretch, x 600, y 660 to 840: clear of the target, the bar and the prompt.
    const std::vector<enginetest::Rgba> before = column(600, 660, 20, 10);
    drag(engine::CCPoint(600, 100), engine::CCPoint(600, 900), 2);
    EXPECT_GE(changed(before, 600, 660, 20), 8) << "no trail along the drag";
    // Beside the path nothing changed.
    const std::vector<enginetest::Rgba> aside = column(520, 660, 20, 10);
    step();
    EXPECT_EQ(changed(aside, 520, 660, 20), 0);
    // Thirty frames later the trail is gone.
    step(30);
    EXPECT_EQ(changed(before, 600, 660, 20), 0);
    commands().expectNothingSent();
}

TEST_F(TempleGL, TwoStrongSamplesOfTheStageEndTheShaking) {
    templetest::currentTask("1");
    auto* game = open<TempleRun_shakewave>();
    accel(3, 0, 0);
    step(5);
    accel(3, 0, 0);
    EXPECT_NE(game->getChildByTag(templetag::kEffectStepEnd), nullptr);
    for (int i = 0; i < 120 && commands().commands().empty(); ++i) step();
    commands().expectSent({"CompleteNormalTempleTask 17"});
}

}  // namespace
