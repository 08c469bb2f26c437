// The push button with real system-font labels and image backgrounds, drawn and read back;
// presses injected through the GL view.
#include <gtest/gtest.h>

#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "extensions/controls/CCControlButton.h"
#include "tests/extensions/controls/ControlsGLFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/writers/ImageWriters.h"

using namespace engine;
using namespace engine::extension;
using enginetest::Image;
using enginetest::Rgba;

namespace {

class ButtonGL : public controlstest::ControlsGLTest {
protected:
    std::string solid(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> pixels(30 * 30 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        const std::string path = dir_.file(name);
        EXPECT_TRUE(enginetest::writePngPixels(path, 30, 30, 4, pixels));
        return path;
    }
    // A touch of finger 0 at scene point (x, y), through the view (origin top left).
    void touch(int phase, float x, float y) {
        int id = 0;
        float fx = x, fy = static_cast<float>(kSize) - y;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (phase == 0) view->handleTouchesBegin(1, &id, &fx, &fy);
        if (phase == 2) view->handleTouchesEnd(1, &id, &fx, &fy);
    }
};

TEST_F(ButtonGL, TitlesAreSizedByTheirLabelsPlusMargins) {
    CCControlButton* empty = CCControlButton::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTitleLabel()->getContentSize().width, 0);
    EXPECT_TRUE(empty->getContentSize().equals(CCSize(16, 4)));

    CCControlButton* ok = CCControlButton::create("OK", "Helvetica", 24);
    ASSERT_NE(ok, nullptr);
    const CCSize label = ok->getTitleLabel()->getContentSize();
    EXPECT_GT(label.width, 20);
    EXPECT_GT(label.height, 20);
    EXPECT_TRUE(ok->getContentSize().equals(CCSize(label.width + 16, label.height + 4)));

    // A new font size shows in the label at once but in the button only at the next layout.
    const CCSize before = ok->getContentSize();
    ok->setTitleTTFSizeForState(48, CCControlStateNormal);
    EXPECT_EQ(ok->getTitleTTFSizeForState(CCControlStateNormal), 48);
    EXPECT_GT(ok->getTitleLabel()->getContentSize().width, label.width);
    EXPECT_TRUE(ok->getContentSize().equals(before));
    ok->needsLayout();
    EXPECT_GT(ok->getContentSize().width, before.width);
}

TEST_F(ButtonGL, PressingShowsTheHighlightedBackground) {
    CCScale9Sprite* normal = CCScale9Sprite::create(solid("blue.png", 0, 0, 255).c_str());
    CCScale9Sprite* pressed = CCScale9Sprite::create(solid("green.png", 0, 255, 0).c_str());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    CCControlButton* button = CCControlButton::create(CCLabelTTF::create("OK", "Helvetica", 24), normal);
    ASSERT_NE(button, nullptr);
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    button->setPreferredSize(CCSize(120, 60));
    button->setZoomOnTouchDown(false);
    button->setPosition(CCPoint(100, 100));
    scene_->addChild(button);
    // The background spans x 40..160 and y 70..130; probe away from the title.
    const Rgba blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    enginetest::expectPixelNear(frame(), 50, kSize - 1 - 75, blue, 2);
    touch(0, 100, 100);
    EXPECT_EQ(button->getState(), CCControlStateHighlighted);
    enginetest::expectPixelNear(frame(), 50, kSize - 1 - 75, green, 2);
    touch(2, 100, 100);
    EXPECT_EQ(button->getState(), CCControlStateNormal);
    enginetest::expectPixelNear(frame(), 50, kSize - 1 - 75, blue, 2);
    // Outside the button nothing is drawn.
    const Rgba outside = at(harness_.frame(), 30, 100);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

}  // namespace
