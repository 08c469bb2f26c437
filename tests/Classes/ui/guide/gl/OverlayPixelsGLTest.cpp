// The tutorial overlay drawn on the off-screen surface (stencil 8) over a white scene, on screens
// of 960 and 1136 points: the hole shows the scene, the rest is dimmed, the button sits in the
// hole in its own colour, step 6 shows its text box, the finger points at the button, and a
// tap beside the button reaches the screen below only while guide touch is off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GameBundle.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCPoint;

// A menu button below the overlay that counts its presses.
class PressCounter : public engine::CCObject {
public:
    void onPress(engine::CCObject*) { ++presses; }
    int presses = 0;
};

void expectPoint(const CCPoint& actual, const CCPoint& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

class OverlayStage : public enginetest::BundleSceneGLTest {
protected:
    virtual int screenHeight() const { return 960; }
    void SetUp() override {
        height_ = screenHeight();
        setUpBundleScene(enginetest::gameBundleDir(), 640, height_, 640, static_cast<float>(height_));
        if (IsSkipped() || HasFatalFailure()) return;
        previousScreen_ = *SmartRes::getInstance();
        *SmartRes::getInstance() = SmartRes::designSizeFor(engine::CCSize(640, static_cast<float>(height_)));
        guide::GuideSheet::resetForTests();
        Singleton<NewPlayerGuideManager>::release();
        GameInfo::getInstance()->setGuideMode(true);
        engine::CCLayerColor* white = engine::CCLayerColor::create(engine::ccc4(255, 255, 255, 255));
        scene_->addChild(white);
        harness_.step(1.0 / 30);  // the scene starts running: the overlay goes on the running scene
        touches_ = std::make_unique<controlstest::TouchDriver>();
    }
    void TearDown() override {
        touches_.reset();
        NewPlayerGuideManager::getInstance()->removeGuidePanel();
        GameInfo::getInstance()->setGuideMode(false);
        if (!IsSkipped()) *SmartRes::getInstance() = previousScreen_;
        BundleSceneGLTest::TearDown();
        guide::GuideSheet::resetForTests();
    }
    NewPlayerGuideStep* stepLayer() {
        NewPlayerGuidePanel* panel = NewPlayerGuideManager::getInstance()->getGuidePanel();
        return panel != nullptr ? panel->getStep() : nullptr;
    }
    // Shows `step` as the script does: counter, layout, overlay and guide touch on.
    void show(int step) {
        NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
        guide->jumpStep(step);
        guide->setStep(step);
        guide->setTouchEnable(true);
        guide->setGuideTouchEnable(true);
        harness_.step(1.0 / 30);
        harness_.step(1.0 / 30);
    }
    CCPoint centre() const { return CCPoint(320, static_cast<float>(height_) / 2); }
    enginetest::Rgba pixel(const CCPoint& at) {
        const enginetest::Image& image = harness_.frame();
        return image.at(static_cast<int>(at.x), image.height - 1 - static_cast<int>(at.y));
    }
    // The colour at the design point `at` (origin bottom left), alpha aside: the dim blends into
    // the surface's alpha too, and only the colour is what the player sees.
    void expectNear(const CCPoint& at, int r, int g, int b, int tolerance, const char* what) {
        const enginetest::Rgba seen = pixel(at);
        const bool near = std::abs(seen.r - r) <= tolerance && std::abs(seen.g - g) <= tolerance &&
                          std::abs(seen.b - b) <= tolerance;
        EXPECT_TRUE(near) << what << ": (" << at.x << ", " << at.y << ") is " << seen << ", expected (" << r << ", "
                          << g << ", " << b << ") within " << tolerance << "; image "
                          << (near ? std::string() : enginetest::savePng(harness_.frame()));
    }
    // The guide button's picture (a translucent ring, Art.h) where it is strongest, over white.
    static assetgen::Rgba ringOverWhite() {
        const assetgen::Rgba ring = assetgen::assetColor(NewPlayerGuideStep::kButtonFrame);
        auto over = [](uint8_t c) {
            return static_cast<uint8_t>((c * assetgen::kEffectAlpha + 255 * (255 - assetgen::kEffectAlpha) + 127) / 255);
        };
        return assetgen::Rgba{over(ring.r), over(ring.g), over(ring.b), 255};
    }
    // Where the button's ring is strongest, from the centre of the button's picture.
    float ringRadius() {
        const float radius = stepLayer()->getButton()->getContentSize().width / 2;
        return radius * static_cast<float>(assetgen::kEffectInner + assetgen::kEffectCore) / 2;
    }
    void tap(const CCPoint& at) {
        touches_->began(at.x, at.y);
        touches_->ended(at.x, at.y);
        harness_.step(1.0 / 30);
    }

    int height_ = 960;
    SmartRes previousScreen_;
    std::unique_ptr<controlstest::TouchDriver> touches_;
};

// The pixels on both screen heights: the layouts near the edges move with the extra height.
class OverlayPixels : public OverlayStage, public ::testing::WithParamInterface<int> {
protected:
    int screenHeight() const override { return GetParam(); }
};

TEST_P(OverlayPixels, TheHoleShowsTheSceneAndTheRestIsDimmed) {
    GLint stencilBits = 0;
    engine::gl::api().glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_EQ(stencilBits, 8) << "the clipping nodes need the surface's stencil";

    show(0);
    NewPlayerGuideStep* step = stepLayer();
    ASSERT_NE(step, nullptr);
    const CCPoint button = centre() + step->getButton()->getPosition();
    // The button in its hole: a translucent ring of its frame's colour over the white scene,
    // which shows undimmed through its middle.
    const assetgen::Rgba glow = ringOverWhite();
    expectNear(button + CCPoint(ringRadius(), 0), glow.r, glow.g, glow.b, 3, "the button's ring");
    expectNear(button, 255, 255, 255, 2, "the button's middle");
    // The caption of the temple award pop-up's button (its middle 60 points of 160 x 60, 25
    // points below this step's hole, where the pop-up's frame lays it) stands in the ring's
    // clear middle.
    for (const CCPoint& corner : {CCPoint(-30, -25 - 14), CCPoint(30, -25 - 14), CCPoint(-30, -25 + 14),
                                  CCPoint(30, -25 + 14)}) {
        expectNear(button + corner, 255, 255, 255, 2, "the pop-up button's caption");
    }
    // With the button put aside the hole shows the white scene undimmed, the whole pop-up
    // button with it.
    step->getButton()->setVisible(false);
    harness_.step(1.0 / 30);
    expectNear(button, 255, 255, 255, 2, "inside the hole");
    for (const CCPoint& corner : {CCPoint(-77, -25 - 27), CCPoint(77, -25 - 27), CCPoint(-77, -25 + 27),
                                  CCPoint(77, -25 + 27)}) {
        expectNear(button + corner, 255, 255, 255, 2, "the pop-up button's corners");
    }
    // Anywhere else the scene is dimmed by 60 of 255.
    expectNear(CCPoint(20, 20), 195, 195, 195, 3, "the dimmed screen, bottom left");
    expectNear(CCPoint(620, static_cast<float>(height_) - 20), 195, 195, 195, 3, "the dimmed screen, top right");
    const float holeRadius = step->getButton()->getContentSize().width / 2;
    expectNear(button + CCPoint(0, holeRadius + 10), 195, 195, 195, 3, "above the hole");
}

TEST_P(OverlayPixels, StepSixShowsItsTextBoxAndItsHoleMovesWithTheBottomEdge) {
    show(6);
    NewPlayerGuideStep* step = stepLayer();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->getTextBox()->isVisible());
    EXPECT_EQ(std::string(step->getLabel()->getString()), "在出发前，先为我提升一下实力吧！");
    // Laid out from the centre and moved down by half the extra height, the button keeps its
    // place from the bottom-left corner on every screen.
    const CCPoint button(60, 150);
    expectPoint(centre() + step->getButton()->getPosition(), button);
    const assetgen::Rgba glow = ringOverWhite();
    expectNear(button + CCPoint(ringRadius(), 0), glow.r, glow.g, glow.b, 3, "the ring of step 6's button");
    // The text box's frame is drawn over the dim, right of the label.
    const assetgen::Rgba frame = assetgen::assetColor("image/ui/common/disable/bg_075.png");
    expectNear(centre() + CCPoint(-300 + 560, -100 + 60), frame.r, frame.g, frame.b, 3, "the text box");
}

// The finger points at its button, whether it stands below it (step 0, turned over) or above
// it (step 2): its arrow's head, wide, is on the button's side, its thin shaft on the other.
TEST_F(OverlayStage, TheFingerPointsAtItsButton) {
    const assetgen::Rgba plate = assetgen::assetColor(NewPlayerGuideStep::kFingerFrame);
    const assetgen::Rgba arrow = assetgen::captionColor(plate);
    for (int shown : {0, 2}) {
        SCOPED_TRACE("step " + std::to_string(shown));
        show(shown);
        NewPlayerGuideStep* step = stepLayer();
        ASSERT_NE(step, nullptr);
        const CCPoint finger = centre() + step->getFinger()->getPosition();
        const CCPoint button = centre() + step->getButton()->getPosition();
        const float towards = button.y > finger.y ? 1.0f : -1.0f;
        // The head is 2 x 16 pixels wide at its base, 14 points from the middle of the 96-point
        // picture; the shaft 8 pixels wide.
        expectNear(finger + CCPoint(9, 14 * towards), arrow.r, arrow.g, arrow.b, 3, "the head, towards the button");
        expectNear(finger + CCPoint(-9, 14 * towards), arrow.r, arrow.g, arrow.b, 3, "the head, towards the button");
        expectNear(finger + CCPoint(9, -14 * towards), plate.r, plate.g, plate.b, 3, "beside the shaft, away from it");
        expectNear(finger + CCPoint(-9, -14 * towards), plate.r, plate.g, plate.b, 3, "beside the shaft, away from it");
    }
}

// Who takes a tap does not depend on the screen's height: one screen serves.
TEST_F(OverlayStage, ATapBesideTheButtonReachesTheScreenOnlyWithGuideTouchOff) {
    PressCounter counter;
    show(0);
    engine::CCSprite* face = engine::CCSprite::createWithSpriteFrameName(NewPlayerGuideStep::kFingerFrame);
    ASSERT_NE(face, nullptr);
    engine::CCMenuItemSprite* item =
        engine::CCMenuItemSprite::create(face, nullptr, &counter, menu_selector(PressCounter::onPress));
    engine::CCMenu* menu = engine::CCMenu::createWithItem(item);
    menu->setPosition(CCPoint(0, 0));
    item->setPosition(CCPoint(560, static_cast<float>(height_) - 100));
    scene_->addChild(menu);
    harness_.step(1.0 / 30);
    tap(item->getPosition());
    EXPECT_EQ(counter.presses, 0) << "guide touch on: nothing below the overlay is touched";
    EXPECT_EQ(stepLayer()->getStepNumber(), 0);

    NewPlayerGuideManager::getInstance()->setGuideTouchEnable(false);
    harness_.step(1.0 / 30);
    tap(item->getPosition());
    EXPECT_EQ(counter.presses, 1) << "guide touch off: the screen below takes the tap";
    // The overlay's own button still advances the script.
    tap(centre() + stepLayer()->getButton()->getPosition());
    EXPECT_EQ(stepLayer()->getStepNumber(), 1);
    EXPECT_EQ(counter.presses, 1);
    menu->removeFromParentAndCleanup(true);
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayPixels, ::testing::Values(960, 1136),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

}  // namespace
