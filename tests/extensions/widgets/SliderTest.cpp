// The slider without a GL context: clamped percents, the thumb and the cut progress image,
// percents from touches (the non-finite ones of a track without length among them), drags
// through a host layer, nine-slice mode and cloning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/Slider.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::extension::CCScale9Sprite;
using widgetstest::ListenerEvent;
using widgetstest::near;

namespace {

// The track and the progress image share one size, 290 x 10, so a percent maps onto both in the
// same way: 290 * percent / 100. The 20 x 40 thumb is made taller than the track on purpose;
// TouchAreaIsTheTrack relies on the part that sticks out.
class SliderTest : public widgetstest::ImageWidgetTest {
protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        image(track_, "track.png", 290, 10, 128, 128, 128);
        image(progress_, "progress.png", 290, 10, 0, 200, 0);
        image(thumb_, "thumb.png", 20, 40, 255, 255, 255);
    }
    // The local variable hides the method of the same name, which is why the tests call it as
    // this->slider(). The thumb gets its own image for the normal state, while the pressed and
    // disabled ones are the fixture's d_ and b_ images.
    Slider* slider() {
        Slider* slider = Slider::create();
        slider->loadBarTexture(track_.c_str());
        slider->loadProgressBarTexture(progress_.c_str());
        slider->loadBallTextures(thumb_.c_str(), d_.c_str(), b_.c_str());
        return slider;
    }
    std::string track_, progress_, thumb_;
};

TEST_F(SliderTest, PercentThumbAndProgress) {
    Slider* slider = this->slider();
    EXPECT_EQ(slider->getDescription(), "Slider");
    EXPECT_TRUE(slider->isTouchEnabled());
    EXPECT_TRUE(near(slider->getSize(), CCSize(290, 10)));
    EXPECT_FLOAT_EQ(slider->getBarLength(), 290);
    // The slider's origin is the middle of the track, so the thumb stands at 290 * percent / 100 -
    // 145. For 25 that is 72.5 - 145 = -72.5, with a progress image 72.5 wide. The values 150 and
    // -5 are clamped to 100 and 0 before either position or width is worked out.
    struct Row {
        int set;
        int percent;
        float thumbX;
        float progressWidth;
    } rows[] = {{50, 50, 0, 145}, {0, 0, -145, 0}, {150, 100, 145, 290}, {-5, 0, -145, 0}, {25, 25, -72.5f, 72.5f}};
    for (const Row& row : rows) {
        slider->setPercent(row.set);
        EXPECT_EQ(slider->getPercent(), row.percent) << row.set;
        EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPosition().x, row.thumbX) << row.set;
        EXPECT_FLOAT_EQ(sprite(slider->getProgressBarRenderer())->getTextureRect().size.width, row.progressWidth)
            << row.set;
        EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getScaleX(), 1) << row.set;  // cut, not squeezed
    }
    // The progress image hangs by its left edge on the left end of the track. Changing its width
    // therefore moves only its right end; with a centred anchor the bar would shrink from both
    // sides.
    EXPECT_TRUE(near(slider->getProgressBarRenderer()->getPosition(), CCPoint(-145, 0)));
    EXPECT_TRUE(near(slider->getProgressBarRenderer()->getAnchorPoint(), CCPoint(0, 0.5f)));
}

TEST_F(SliderTest, PercentFromTouchPositions) {
    Slider* slider = this->slider();
    // The percent is (x + 145) / 290 * 100 with the fraction dropped: -0.29 gives 144.71 / 290 =
    // 49.9, so 49. Just left of the track, -146.45 gives -0.5, which must come out as 0.
    struct Row {
        float x;
        int percent;
    } rows[] = {{145, 100}, {-145, 0}, {-0.29f + 0.0f, 49}, {-146.45f, 0}, {1000, 100}, {-1000, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(Slider::percentFromFloat(slider->getPercentAtPosition(row.x)), row.percent) << row.x;
    }
    const float inf = std::numeric_limits<float>::infinity();
    // Converting a NaN, an infinity or a float beyond the range of int to int is undefined in C++,
    // so these values have to be settled before the cast. The 1e30 rows are finite and still too
    // large, so a check for non-finite values alone would not cover them.
    struct Direct {
        float value;
        int percent;
    } direct[] = {{49.9f, 49}, {-0.5f, 0}, {inf, 100}, {-inf, 0}, {std::nanf(""), 0}, {1e30f, 100}, {-1e30f, 0}};
    for (const Direct& row : direct) EXPECT_EQ(Slider::percentFromFloat(row.value), row.percent) << row.value;
}

// A track without length: the touch gives no finite percent.
TEST_F(SliderTest, TrackWithoutLength) {
    Slider* slider = Slider::create();
    slider->ignoreContentAdaptWithSize(false);
    slider->setSize(CCSize(0, 20));
    slider->setPosition(CCPoint(100, 100));
    recorder_.listenTo(slider);
    host()->addWidget(slider);
    // Starting from 60 makes the 0 after the first touch a real result of the NaN and not a value
    // left over from creation.
    slider->setPercent(60);
    touches_.began(100, 100);  // x 0 in the slider: 0 / 0
    EXPECT_EQ(slider->getPercent(), 0);
    touches_.moved(120, 100);  // +infinity
    EXPECT_EQ(slider->getPercent(), 100);
    touches_.moved(80, 100);  // -infinity
    EXPECT_EQ(slider->getPercent(), 0);
    touches_.ended(80, 100);
    // One percent event comes from the began and one from each of the two moves; the end adds
    // none.
    EXPECT_EQ(recorder_.of(ListenerEvent::Slider, slider), (std::vector<int>{0, 0, 0}));
}

TEST_F(SliderTest, DragFollowsTheFingerOutside) {
    Slider* slider = this->slider();
    slider->setPosition(CCPoint(200, 100));
    recorder_.listenTo(slider);
    host()->addWidget(slider);
    touches_.began(200, 100);
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_TRUE(slider->getBallPressedRenderer()->isVisible());
    EXPECT_FALSE(slider->getBallNormalRenderer()->isVisible());
    // In the slider's space this is x = 72.5, and (72.5 + 145) / 290 is 75 percent. The height no
    // longer matters, because the slider took the touch when it began and keeps it until it ends.
    touches_.moved(200 + 72.5f, 250);  // above the slider
    EXPECT_EQ(slider->getPercent(), 75);
    EXPECT_TRUE(slider->getBallPressedRenderer()->isVisible());
    // Local x is 190, which would be about 115 percent. The clamp stops at 100, and the thumb
    // stays on the end of the track.
    touches_.moved(390, 250);  // past the right end
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPosition().x, 145);
    touches_.ended(390, 250);
    EXPECT_TRUE(slider->getBallNormalRenderer()->isVisible());
    EXPECT_FALSE(slider->getBallPressedRenderer()->isVisible());
    // Began, then ended (not cancelled); no moved events; the percent on began and each move.
    EXPECT_EQ(recorder_.of(ListenerEvent::Touch, slider), (std::vector<int>{0, 2}));
    EXPECT_EQ(recorder_.of(ListenerEvent::Slider, slider), (std::vector<int>{0, 0, 0}));
}

TEST_F(SliderTest, TouchAreaIsTheTrack) {
    Slider* slider = this->slider();
    slider->setPercent(50);
    slider->setPosition(CCPoint(200, 100));
    recorder_.listenTo(slider);
    host()->addWidget(slider);
    // The 40-point thumb stands above the 10-point track: a touch on its top starts nothing.
    touches_.tap(200, 115);
    // The thumb covers y 80 to 120 and the track only 95 to 105. The empty log is the telling
    // check here: a touch at x 200 that did get through would also leave the percent at 50.
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_EQ(slider->getPercent(), 50);
    touches_.tap(200 - 145, 104);
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, NineSlice) {
    Slider* slider = this->slider();
    slider->setPercent(30);
    CCNode* plainTrack = slider->getBarRenderer();
    slider->setScale9Enabled(false);  // the same mode: nothing
    EXPECT_EQ(slider->getBarRenderer(), plainTrack);
    // The insets are set while the plain sprite is still in use, so the slider has to remember
    // them and hand them to the nine-slice track it makes on the switch.
    slider->setCapInsetsBarRenderer(CCRect(1, 1, 2, 2));
    slider->setScale9Enabled(true);
    auto* track = dynamic_cast<CCScale9Sprite*>(slider->getBarRenderer());
    auto* progress = dynamic_cast<CCScale9Sprite*>(slider->getProgressBarRenderer());
    ASSERT_NE(track, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(track->getZOrder(), -3);
    EXPECT_EQ(progress->getZOrder(), -2);
    EXPECT_TRUE(track->getCapInsets().equals(CCRect(1, 1, 2, 2)));
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_FALSE(slider->isIgnoreContentAdaptWithSize());
    slider->ignoreContentAdaptWithSize(true);  // refused
    EXPECT_FALSE(slider->isIgnoreContentAdaptWithSize());
    slider->setSize(CCSize(200, 16));
    EXPECT_TRUE(near(track->getPreferredSize(), CCSize(200, 16)));
    // In nine-slice mode the progress is resized, not cut: 200 * 30 / 100 = 60. The thumb follows
    // the new length too, at 60 - 100 = -40.
    EXPECT_TRUE(near(progress->getPreferredSize(), CCSize(60, 16)));
    EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPosition().x, -40);
    slider->setScale9Enabled(false);
    EXPECT_TRUE(slider->isIgnoreContentAdaptWithSize());  // the setting from before
    EXPECT_TRUE(near(slider->getSize(), CCSize(290, 10)));
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_STREQ(slider->getBarFile(), track_.c_str());
    EXPECT_STREQ(slider->getProgressBarFile(), progress_.c_str());
}

TEST_F(SliderTest, TrackLoadResizesAndCloneDropsInsetsAndListener) {
    Slider* slider = this->slider();
    slider->loadBarTexture(c_.c_str());  // 200 x 20
    EXPECT_TRUE(near(slider->getSize(), CCSize(200, 20)));
    EXPECT_FLOAT_EQ(slider->getBarLength(), 200);
    slider->setScale9Enabled(true);
    slider->setCapInsetsProgressBarRenderer(CCRect(2, 2, 2, 2));
    slider->setPercent(80);
    recorder_.listenTo(slider);
    auto* copy = dynamic_cast<Slider*>(slider->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getPercent(), 80);
    EXPECT_STREQ(copy->getBallPressedFile(), d_.c_str());
    EXPECT_TRUE(copy->getCapInsetsProgressBarRenderer().equals(CCRect(0, 0, 0, 0)));
    // The copy is placed in the host and tapped on its track, so a listener carried over by
    // clone() would have reported. The log is then asked for slider events of any sender, not just
    // of the copy.
    copy->setPosition(CCPoint(200, 100));
    host()->addWidget(copy);
    touches_.tap(200, 100);
    EXPECT_TRUE(recorder_.of(ListenerEvent::Slider).empty());
}

}  // namespace
