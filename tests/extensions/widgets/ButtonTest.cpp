// The button without a GL context: its looks while pressed (through a host layer), nine-slice
// mode, following the normal image's size, the title's place, flips and cloning.
#include <gtest/gtest.h>

#include "engine/labels/CCLabelTTF.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/Button.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::extension::CCScale9Sprite;
using widgetstest::ListenerEvent;
using widgetstest::near;

namespace {

// Drives Button through its public calls and through touches sent to a host layer, then reads the
// results back from its renderers. The press tests put a button at (100, 100), hold a touch there,
// let frames run so that zoom actions advance, and compare scale, visibility and colour before and
// after the release. The other tests need no host: they load images, switch nine-slice mode,
// resize, flip or clone, and check the state at once. The touch driver and the event recorder come
// from the fixture and are shared by the steps of a test.
class ButtonTest : public widgetstest::ImageWidgetTest {
protected:
    // A button at (100, 100) in a host layer, with the recorder listening.
    Button* hosted(Button* button) {
        // The anchor is the centre, so a 100 x 50 button covers x 50 to 150 and y 75 to 125. The
        // touches at (100, 100) hit it, and the one at (300, 280) is well outside.
        button->setPosition(CCPoint(100, 100));
        recorder_.listenTo(button);
        host()->addWidget(button);
        return button;
    }
    static bool colourIs(CCNode* node, uint8_t r, uint8_t g, uint8_t b) {
        // The colour is read through the RGBA protocol because the renderer may be a plain sprite
        // or a nine-slice sprite, depending on the mode.
        const ccColor3B& c = node->getRGBAProtocol()->getColor();
        return c.r == r && c.g == g && c.b == b;
    }
};

TEST_F(ButtonTest, NewButton) {
    Button* button = Button::create();
    EXPECT_EQ(button->getDescription(), "Button");
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    EXPECT_FALSE(button->isScale9Enabled());
    // The three images lie at -2 and the title at -1, so the title is drawn over whichever image
    // shows, and both stay under widget children at the default order 0.
    for (CCNode* state : {button->getNormalRenderer(), button->getPressedRenderer(), button->getDisabledRenderer()}) {
        EXPECT_EQ(state->getParent(), button);
        EXPECT_EQ(state->getZOrder(), -2);
        EXPECT_EQ(state->getTag(), -1);
    }
    EXPECT_EQ(button->getTitleRenderer()->getZOrder(), -1);
    EXPECT_EQ(button->getChildrenCount(), 0u);  // renderers are no widget children
    EXPECT_STREQ(button->getTitleText(), "");
}

// Presses and releases through the host: the looks of the four cases of the press table.
TEST_F(ButtonTest, PressedLooks) {
    struct Row {
        const char* name;
        // These three flags choose the look. Without a pressed image the press must show on the
        // normal one: a zoom to 1.1 when plain, grey at an unchanged scale when nine-slice. With a
        // pressed image the images are swapped, and only the action flag adds a zoom.
        bool pressedImage;
        bool action;
        bool nineSlice;
        // While held: the normal scale x, which images show and the normal image's grey level.
        float heldNormalScale;
        // True in all four rows: the pressed renderer is shown even when it has no image. The
        // normal image is hidden only when a pressed image is there to replace it.
        bool heldPressedVisible;
        bool heldNormalVisible;
        uint8_t heldNormalGrey;
    } rows[] = {
        {"normal only, plain", false, false, false, 1.1f, true, true, 255},
        {"normal only, nine-slice", false, false, true, 1.0f, true, true, 166},
        {"pressed image, no action", true, false, false, 1.0f, true, false, 255},
        {"pressed image and action", true, true, false, 1.1f, true, false, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Button* button = Button::create();
        button->loadTextureNormal(a_.c_str());
        if (row.pressedImage) button->loadTexturePressed(b_.c_str());
        button->setPressedActionEnabled(row.action);
        // Nine-slice mode does not follow the image size, so the size is given by hand. 100 x 50
        // equals the image, which keeps the touch area the same as in the plain rows.
        if (row.nineSlice) {
            button->setScale9Enabled(true);
            button->setSize(CCSize(100, 50));
        }
        hosted(button);
        // The touch stays down until the looks have been checked; releasing it earlier would start
        // the way back to normal.
        touches_.began(100, 100);
        frames(6);  // past the 0.05 s zoom
        EXPECT_EQ(button->getBrightStyle(), kBrightStyleHighlight);
        EXPECT_NEAR(button->getNormalRenderer()->getScaleX(), row.heldNormalScale, 1e-4);
        EXPECT_EQ(button->getPressedRenderer()->isVisible(), row.heldPressedVisible);
        EXPECT_EQ(button->getNormalRenderer()->isVisible(), row.heldNormalVisible);
        EXPECT_TRUE(colourIs(button->getNormalRenderer(), row.heldNormalGrey, row.heldNormalGrey, row.heldNormalGrey));
        // With the action on, both images zoom, although the normal one is hidden in that row.
        if (row.action) {
            EXPECT_NEAR(button->getPressedRenderer()->getScaleX(), 1.1f, 1e-4);
        }
        if (row.pressedImage && !row.action) {
            EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScaleX(), 1.0f);
        }
        touches_.ended(100, 100);
        if (row.action) {
            // The pressed image is reset at once, the normal image zooms back.
            EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScaleX(), 1.0f);
            // No frame has run since the release, so the zoom back is still at its start and the
            // scale is still 1.1. The frames below let it finish.
            EXPECT_NEAR(button->getNormalRenderer()->getScaleX(), 1.1f, 1e-4);
        }
        frames(6);
        EXPECT_NEAR(button->getNormalRenderer()->getScaleX(), 1.0f, 1e-4);
        EXPECT_TRUE(button->getNormalRenderer()->isVisible());
        EXPECT_FALSE(button->getPressedRenderer()->isVisible());
        EXPECT_TRUE(colourIs(button->getNormalRenderer(), 255, 255, 255));
        // Code 0 is the press and 2 the release inside the button. No move was sent, so there is
        // no 1 between them.
        EXPECT_EQ(recorder_.of(ListenerEvent::Touch, button), (std::vector<int>{0, 2}));
        // The recorder and the host serve all rows. Events or a button left behind would mix with
        // the next row, whose button stands at the same place.
        recorder_.clear();
        button->removeFromParent();
    }
}

// Turning a held button off shows the disabled image and puts both zoomed images back to
// their fit, so nothing stays enlarged when it is turned on again.
TEST_F(ButtonTest, DisablingAHeldButtonResetsTheZoom) {
    Button* button = Button::create();
    button->loadTextureNormal(a_.c_str());
    button->loadTexturePressed(b_.c_str());
    // A pressed image together with the action is the case in which both images are enlarged, so
    // both have something to reset.
    button->setPressedActionEnabled(true);
    hosted(button);
    touches_.began(100, 100);
    frames(6);
    // Asserted, not just expected: if the zoom had not been reached, the checks for scale 1
    // further down would pass without proving a reset.
    ASSERT_NEAR(button->getNormalRenderer()->getScaleX(), 1.1f, 1e-4);
    ASSERT_NEAR(button->getPressedRenderer()->getScaleX(), 1.1f, 1e-4);
    // The touch is still down and no frames run after this call, so the scales must be put back by
    // the call itself and not by an action that needs time.
    button->setBright(false);
    EXPECT_TRUE(button->getDisabledRenderer()->isVisible());
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());
    EXPECT_FALSE(button->getPressedRenderer()->isVisible());
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScaleX(), 1.0f);
    touches_.ended(100, 100);
    button->removeFromParent();
}

TEST_F(ButtonTest, NineSliceGreyGoesBackToTheWidgetColour) {
    Button* button = Button::create();
    button->loadTextureNormal(a_.c_str());
    button->setScale9Enabled(true);
    button->setSize(CCSize(100, 50));
    // A colour other than white tells a return to the widget's colour from a plain reset to 255,
    // 255, 255.
    button->setColor(ccc3(10, 20, 30));
    hosted(button);
    touches_.began(100, 100);
    // Checked without running a frame: the grey is set at once, unlike the zoom. It replaces the
    // widget's colour instead of being mixed with it, hence 166 in all channels.
    EXPECT_TRUE(colourIs(button->getNormalRenderer(), 166, 166, 166));
    // The touch leaves the button: the normal look returns before the release.
    touches_.moved(300, 280);
    EXPECT_TRUE(colourIs(button->getNormalRenderer(), 10, 20, 30));
    touches_.ended(300, 280);
    // Press, move, cancel: a release outside the button reports 3 in place of 2.
    EXPECT_EQ(recorder_.of(ListenerEvent::Touch, button), (std::vector<int>{0, 1, 3}));
}

TEST_F(ButtonTest, SizeFollowsTheNormalImageOnly) {
    Button* button = Button::create();
    button->loadTextureNormal(b_.c_str());  // 20 x 40
    button->loadTexturePressed(a_.c_str());  // 100 x 50
    button->loadTextureDisabled(e_.c_str());
    EXPECT_TRUE(near(button->getSize(), CCSize(20, 40)));
    EXPECT_TRUE(near(button->getContentSize(), CCSize(20, 40)));
    button->ignoreContentAdaptWithSize(false);
    button->setSize(CCSize(40, 80));
    // Each image is fitted to 40 x 80 from its own size. The normal one is 20 x 40, giving 40 / 20
    // = 2 and 80 / 40 = 2; the pressed one is 100 wide, giving 40 / 100 = 0.4.
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleY(), 2);
    EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(button->getDisabledRenderer()->getScaleY(), 2);
}

TEST_F(ButtonTest, NineSliceModeSwitch) {
    Button* button = Button::create();
    button->loadTextures(a_.c_str(), b_.c_str(), d_.c_str());
    // Set while the renderers are plain sprites, which have no insets. The button has to store
    // them and hand them over when the nine-slice renderer is made.
    button->setCapInsetsNormalRenderer(CCRect(1, 2, 3, 4));
    button->setTitleText("go");
    button->setBright(false);
    // Kept to show that the mode switch replaces the image renderers but leaves the title's node
    // alone.
    CCLabelTTF* title = button->getTitleRenderer();
    button->setScale9Enabled(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    auto* normal = dynamic_cast<CCScale9Sprite*>(button->getNormalRenderer());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->getCapInsets().equals(CCRect(1, 2, 3, 4)));
    // The button was turned off before the switch, so the new renderers must take over that look
    // and not start with the normal image showing.
    EXPECT_TRUE(button->getDisabledRenderer()->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(button->getTitleRenderer(), title);
    // Refused: following the image size stays off for as long as nine-slice mode is on.
    button->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    button->setSize(CCSize(160, 48));
    EXPECT_TRUE(near(normal->getPreferredSize(), CCSize(160, 48)));
    // Going back restores the earlier choice to follow the image, so the size drops from 160 x 48
    // to the image's 100 x 50. File names, title, insets and the disabled look have to survive
    // both switches.
    button->setScale9Enabled(false);
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(near(button->getSize(), CCSize(100, 50)));
    EXPECT_STREQ(button->getNormalFile(), a_.c_str());
    EXPECT_STREQ(button->getPressedFile(), b_.c_str());
    EXPECT_STREQ(button->getTitleText(), "go");
    EXPECT_TRUE(button->getCapInsetsNormalRenderer().equals(CCRect(1, 2, 3, 4)));
    // The renderer is asked for again, because the pointer taken above belongs to nine-slice mode.
    EXPECT_NE(sprite(button->getNormalRenderer()), nullptr);
    EXPECT_TRUE(button->getDisabledRenderer()->isVisible());
    EXPECT_FALSE(button->isBright());
    // An image loaded in nine-slice mode keeps the insets set before it.
    Button* later = Button::create();
    later->setScale9Enabled(true);
    later->setCapInsetsPressedRenderer(CCRect(2, 3, 4, 5));
    later->loadTexturePressed(b_.c_str());
    auto* pressed = dynamic_cast<CCScale9Sprite*>(later->getPressedRenderer());
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(pressed->getCapInsets().equals(CCRect(2, 3, 4, 5)));
}

TEST_F(ButtonTest, VirtualRenderer) {
    Button* button = Button::create();
    // The virtual renderer is the image for the current look, so it changes with the style instead
    // of staying with the normal image.
    EXPECT_EQ(button->getVirtualRenderer(), button->getNormalRenderer());
    button->setBrightStyle(kBrightStyleHighlight);
    EXPECT_EQ(button->getVirtualRenderer(), button->getPressedRenderer());
    button->setScale9Enabled(true);  // leaves the style at none, then shows normal
    button->setBrightStyle(kBrightStyleNone);
    EXPECT_EQ(button->getVirtualRenderer(), nullptr);
    // Being turned off outranks the style: with the style at none the answer was null, and now it
    // is the disabled image.
    button->setBright(false);
    EXPECT_EQ(button->getVirtualRenderer(), button->getDisabledRenderer());
}

TEST_F(ButtonTest, TitlePlace) {
    Button* button = Button::create();
    button->setTitleText("t");
    button->loadTextureNormal(a_.c_str());  // 100 x 50, anchor (0.5, 0.5)
    // The title is kept at the middle of the button, measured from the anchor: (0.5 - anchor) x
    // size. A centre anchor gives (0, 0), and anchor (0, 0) on 100 x 50 gives (50, 25).
    EXPECT_TRUE(near(button->getTitleRenderer()->getPosition(), CCPoint(0, 0)));
    button->setAnchorPoint(CCPoint(0, 0));
    EXPECT_TRUE(near(button->getTitleRenderer()->getPosition(), CCPoint(50, 25)));
    EXPECT_TRUE(near(button->getNormalRenderer()->getAnchorPoint(), CCPoint(0, 0)));
    button->ignoreContentAdaptWithSize(false);
    button->setSize(CCSize(200, 100));
    EXPECT_TRUE(near(button->getTitleRenderer()->getPosition(), CCPoint(50, 25)));  // not moved
    button->loadTextureDisabled(b_.c_str());  // a load re-applies the anchor
    // With the size now 200 x 100 and the anchor at (0, 0), the middle is (100, 50). Loading any
    // of the images is enough to bring the title up to date, even one that does not decide the
    // size.
    EXPECT_TRUE(near(button->getTitleRenderer()->getPosition(), CCPoint(100, 50)));
    button->setAnchorPoint(CCPoint(1, 1));
    // The anchor is now the far corner, so the middle lies back from it: (0.5 - 1) x 200 = -100
    // and (0.5 - 1) x 100 = -50.
    EXPECT_TRUE(near(button->getTitleRenderer()->getPosition(), CCPoint(-100, -50)));
}

TEST_F(ButtonTest, Flips) {
    for (bool nineSlice : {false, true}) {
        Button* button = Button::create();
        button->loadTextureNormal(a_.c_str());
        button->setScale9Enabled(nineSlice);
        button->setFlipX(true);
        button->setFlipY(true);
        EXPECT_TRUE(button->getTitleRenderer()->isFlipX()) << nineSlice;
        EXPECT_TRUE(button->getTitleRenderer()->isFlipY()) << nineSlice;
        // Nine-slice renderers are mirrored by a negative scale and plain sprites by their flip
        // flags. The title uses flags in both modes. The pressed and disabled renderers are
        // flipped too, though no image was loaded for them.
        if (nineSlice) {
            EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), -1);
            EXPECT_FLOAT_EQ(button->getDisabledRenderer()->getScaleY(), -1);
        } else {
            EXPECT_TRUE(sprite(button->getNormalRenderer())->isFlipX());
            EXPECT_TRUE(sprite(button->getPressedRenderer())->isFlipY());
        }
        button->setFlipX(false);
        EXPECT_FALSE(button->getTitleRenderer()->isFlipX()) << nineSlice;
        if (nineSlice) {
            EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), 1);
        }
        if (!nineSlice) {
            EXPECT_FALSE(sprite(button->getNormalRenderer())->isFlipX());
        }
    }
}

TEST_F(ButtonTest, ResourceTypes) {
    Button* button = Button::create();
    // The name is looked up among the cached sprite frames and not on disk; the frame found is 40
    // x 10.
    button->loadTextureNormal("f", kTextureResSpriteFrame);
    EXPECT_TRUE(near(button->getSize(), CCSize(40, 10)));
    // A frame the cache does not hold: the renderer keeps its look; name and type change.
    button->loadTextureNormal("missing", kTextureResSpriteFrame);
    EXPECT_STREQ(button->getNormalFile(), "missing");
    EXPECT_TRUE(near(button->getSize(), CCSize(40, 10)));
    // Another type: stored, nothing loaded, and a pressed image so named counts as loaded.
    button->loadTexturePressed("p", static_cast<TextureResType>(7));
    EXPECT_STREQ(button->getPressedFile(), "p");
    EXPECT_EQ(button->getPressedTexType(), 7);
    EXPECT_TRUE(button->isPressedTextureLoaded());
    EXPECT_TRUE(near(button->getPressedRenderer()->getContentSize(), CCSize(0, 0)));
    // Empty names change nothing.
    button->loadTextureNormal("", kTextureResLocal);
    button->loadTextureNormal(nullptr, kTextureResLocal);
    // The name is still the one from the failed frame lookup: an empty or null name returns before
    // anything is stored.
    EXPECT_STREQ(button->getNormalFile(), "missing");
}

TEST_F(ButtonTest, Clone) {
    Button* button = Button::create();
    // Here the mode is switched on before the images are loaded, so the copy has to carry over the
    // mode, the files and the insets together.
    button->setScale9Enabled(true);
    button->loadTextures(a_.c_str(), b_.c_str(), d_.c_str());
    button->setCapInsetsPressedRenderer(CCRect(1, 1, 2, 2));
    button->setTitleText("ok");
    button->setTitleFontName("Helvetica");
    button->setTitleFontSize(22);
    button->setTitleColor(ccc3(1, 2, 3));
    button->setPressedActionEnabled(true);
    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_STREQ(copy->getNormalFile(), a_.c_str());
    EXPECT_STREQ(copy->getPressedFile(), b_.c_str());
    EXPECT_STREQ(copy->getDisabledFile(), d_.c_str());
    EXPECT_TRUE(copy->getCapInsetsPressedRenderer().equals(CCRect(1, 1, 2, 2)));
    EXPECT_STREQ(copy->getTitleText(), "ok");
    EXPECT_STREQ(copy->getTitleFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(copy->getTitleFontSize(), 22);
    EXPECT_EQ(copy->getTitleColor().b, 3);
    // The stored title colour and the colour the label really shows are checked separately, since
    // a copy could hold the value without passing it to its label.
    EXPECT_EQ(copy->getTitleRenderer()->getDisplayedColor().b, 3);
    EXPECT_TRUE(copy->isPressedActionEnabled());
}

}  // namespace
