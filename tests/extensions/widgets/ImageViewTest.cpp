// The image view without a GL context (textures are made under a recorder that stands in for
// GL): following the image size, scaling to the widget size, nine-slice on and off, flips and
// cloning.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/ImageView.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::extension::CCScale9Sprite;
using widgetstest::near;

namespace {

// Checks that ImageView keeps its size, its renderer's scale and its stored settings in step as
// images are loaded and nine-slice mode is switched. The fixture writes two solid PNG files of
// different shapes and prepares what texture loading needs without a graphics card. The tests then
// call the view directly, with no host or touches, and read the results from its virtual renderer.
// Switching the mode replaces that renderer, so tests fetch it again afterwards.
class ImageViewTest : public widgetstest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Textures check their size against the GPU's limit: a stand-in answers it.
        previousProvider_ = CCConfiguration::setGPUInfoProvider([](GPUInfo& info) {
            info.maxTextureSize = 1024;
            return true;
        });
        // Reads the limit from the provider just installed, so it has to come after that and
        // before the first texture is made.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        const unsigned char red[4] = {255, 0, 0, 255};
        const unsigned char blue[4] = {0, 0, 255, 255};
        wide_ = dir_.file("wide.png");
        tall_ = dir_.file("tall.png");
        // A fatal failure here keeps the test body from running, so no test works with a missing
        // image.
        ASSERT_TRUE(widgetstest::writeSolidPng(wide_, 100, 50, red));
        ASSERT_TRUE(widgetstest::writeSolidPng(tall_, 20, 40, blue));
    }
    void TearDown() override {
        // The cached textures go first, while the GL recorder is still in place to take their
        // deletion.
        CCTextureCache::purgeSharedTextureCache();
        WidgetTest::TearDown();
        // The earlier provider is put back before the configuration is dropped, so the next test
        // to ask for one does not get the 1024 limit from here.
        CCConfiguration::setGPUInfoProvider(previousProvider_);
        CCConfiguration::purgeConfiguration();
    }

    CCConfiguration::GPUInfoProvider previousProvider_;

    // As a member it is made before SetUp and destroyed after TearDown, so it covers both the
    // creation and the release of textures.
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
    enginetest::TempDir dir_;
    std::string wide_;
    std::string tall_;
};

TEST_F(ImageViewTest, ANewImageViewFollowsItsImage) {
    ImageView* view = ImageView::create();
    EXPECT_TRUE(view->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(near(view->getSize(), CCSize(0, 0)));
    view->loadTexture(wide_.c_str());
    EXPECT_TRUE(near(view->getSize(), CCSize(100, 50)));
    EXPECT_TRUE(near(view->getContentSize(), CCSize(100, 50)));
    EXPECT_STREQ(view->getTextureFile(), wide_.c_str());
    EXPECT_EQ(view->getVirtualRenderer()->getScaleX(), 1);
    EXPECT_EQ(view->getDescription(), "ImageView");
}

TEST_F(ImageViewTest, SizesAndScalesFollowTheChoiceOfSizeFollowing) {
    // With following on, the asked size is ignored and the scale stays 1. With it off, the scale
    // is asked size over image size: the 20 x 40 image at 200 x 50 gives 200 / 20 = 10 and 50 / 40
    // = 1.25.
    struct Row {
        const char* name;
        bool ignore;
        CCSize asked;
        const std::string* image;
        CCSize size;
        float scaleX;
        float scaleY;
    };
    const Row rows[] = {
        {"following the image", true, CCSize(200, 50), &wide_, CCSize(100, 50), 1, 1},
        {"stretched to 200 x 50", false, CCSize(200, 50), &wide_, CCSize(200, 50), 2, 1},
        {"shrunk to 50 x 100", false, CCSize(50, 100), &wide_, CCSize(50, 100), 0.5f, 2},
        {"another image at the same size", false, CCSize(200, 50), &tall_, CCSize(200, 50), 10, 1.25f},
        {"following another image", true, CCSize(200, 50), &tall_, CCSize(20, 40), 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Loading before or after setting the size must end the same way, so each row runs in both
        // orders.
        for (bool loadFirst : {false, true}) {
            ImageView* view = ImageView::create();
            if (loadFirst) view->loadTexture(row.image->c_str());
            view->ignoreContentAdaptWithSize(row.ignore);
            view->setSize(row.asked);
            if (!loadFirst) view->loadTexture(row.image->c_str());
            EXPECT_TRUE(near(view->getSize(), row.size)) << view->getSize();
            EXPECT_FLOAT_EQ(view->getVirtualRenderer()->getScaleX(), row.scaleX);
            EXPECT_FLOAT_EQ(view->getVirtualRenderer()->getScaleY(), row.scaleY);
        }
    }
}

TEST_F(ImageViewTest, NineSliceStretchesToTheSizeAndForcesSizeFollowingOff) {
    ImageView* view = ImageView::create();
    view->loadTexture(wide_.c_str());
    view->ignoreContentAdaptWithSize(false);
    view->setSize(CCSize(200, 50));
    CCNode* plain = view->getVirtualRenderer();
    view->setScale9Enabled(true);
    auto* nine = dynamic_cast<CCScale9Sprite*>(view->getVirtualRenderer());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(nine->getParent(), view);
    EXPECT_EQ(nine->getZOrder(), -1);
    // The nine-slice sprite takes the widget's size as its own content size and stays at scale 1,
    // where the plain sprite reached 200 x 50 by a scale of 2. Scaling it as well would stretch it
    // twice.
    EXPECT_TRUE(near(nine->getContentSize(), CCSize(200, 50)));
    EXPECT_EQ(nine->getScaleX(), 1);
    EXPECT_EQ(nine->getScaleY(), 1);
    view->setSize(CCSize(120, 80));
    EXPECT_TRUE(near(nine->getContentSize(), CCSize(120, 80)));
    // The view's content size still reports the image's 100 x 50, not the size it is stretched to.
    EXPECT_TRUE(near(view->getContentSize(), CCSize(100, 50)));
}

TEST_F(ImageViewTest, NineSliceRestoresTheEarlierSizeFollowing) {
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "followed before" : "custom before");
        ImageView* view = ImageView::create();
        view->loadTexture(wide_.c_str());
        view->ignoreContentAdaptWithSize(before);
        view->setScale9Enabled(true);
        EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
        view->ignoreContentAdaptWithSize(true);  // refused while nine-slice
        EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
        view->setScale9Enabled(false);
        // The refused call must not replace the remembered choice either: in the "custom before"
        // round it asked for true, yet false comes back.
        EXPECT_EQ(view->isIgnoreContentAdaptWithSize(), before);
        EXPECT_NE(dynamic_cast<CCSprite*>(view->getVirtualRenderer()), nullptr);
    }
}

TEST_F(ImageViewTest, AnEmptyNameKeepsTheImage) {
    ImageView* view = ImageView::create();
    view->loadTexture(wide_.c_str());
    // Empty and null names are both ignored, so the file name and the image stay as the first load
    // left them.
    view->loadTexture("");
    view->loadTexture(nullptr);
    EXPECT_STREQ(view->getTextureFile(), wide_.c_str());
    EXPECT_TRUE(near(view->getContentSize(), CCSize(100, 50)));
}

TEST_F(ImageViewTest, FlipsMirrorSpritesByFlagAndNineSliceByScale) {
    ImageView* view = ImageView::create();
    view->loadTexture(wide_.c_str());
    view->setFlipX(true);
    // The view is still in plain mode, so its renderer is known to be a sprite.
    auto* sprite = static_cast<CCSprite*>(view->getVirtualRenderer());
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getScaleX(), 1);
    view->setScale9Enabled(true);
    view->setFlipY(true);
    CCNode* nine = view->getVirtualRenderer();
    // The X flip was set in plain mode and has to carry over to the new renderer as a scale of -1;
    // the Y flip was set after the switch.
    EXPECT_EQ(nine->getScaleX(), -1);
    EXPECT_EQ(nine->getScaleY(), -1);
    view->setFlipX(false);
    EXPECT_EQ(nine->getScaleX(), 1);
}

TEST_F(ImageViewTest, ColourOpacityAndAnchorReachTheRenderer) {
    ImageView* view = ImageView::create();
    // Colour, opacity and anchor are set before there is an image, so the load must not reset them
    // on the renderer.
    view->setColor(ccc3(10, 20, 30));
    view->setOpacity(40);
    view->setAnchorPoint(CCPoint(0.25f, 1));
    view->loadTexture(wide_.c_str());
    CCNode* renderer = view->getVirtualRenderer();
    EXPECT_TRUE(ccc3BEqual(renderer->getRGBAProtocol()->getColor(), ccc3(10, 20, 30)));
    EXPECT_EQ(renderer->getRGBAProtocol()->getOpacity(), 40);
    EXPECT_TRUE(near(renderer->getAnchorPoint(), CCPoint(0.25f, 1)));
    view->setScale9Enabled(true);
    // Nine-slice mode has its own renderer, which must be given the colour and anchor again; the
    // pointer from before the switch would show the old one.
    renderer = view->getVirtualRenderer();
    EXPECT_TRUE(ccc3BEqual(renderer->getRGBAProtocol()->getColor(), ccc3(10, 20, 30)));
    EXPECT_TRUE(near(renderer->getAnchorPoint(), CCPoint(0.25f, 1)));
}

TEST_F(ImageViewTest, AClonedImageViewLoadsTheSameImage) {
    ImageView* model = ImageView::create();
    model->loadTexture(wide_.c_str());
    model->setScale9Enabled(true);
    model->setCapInsets(CCRect(10, 10, 20, 20));
    // Nine-slice mode has turned size following off, so 150 x 60 is kept, and the copy must
    // stretch to it and not to the image's 100 x 50.
    model->setSize(CCSize(150, 60));
    auto* copy = dynamic_cast<ImageView*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getTextureFile(), wide_.c_str());
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_TRUE(copy->getCapInsets().equals(CCRect(10, 10, 20, 20)));
    // The copy needs a renderer of its own, because a node can have only one parent.
    EXPECT_NE(copy->getVirtualRenderer(), model->getVirtualRenderer());
    auto* nine = dynamic_cast<CCScale9Sprite*>(copy->getVirtualRenderer());
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(near(nine->getContentSize(), CCSize(150, 60)));
}

}  // namespace
