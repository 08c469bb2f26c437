// The widget demo drawn over the images its generator writes (640 x 960 frames, points equal
// to pixels): one probe per region, then a drag that scrolls the scroll view and one that
// turns the page, each checked by the content's position and by pixels; the plain widgets
// shown, a button tapped, a check box toggled and a slider dragged, with their logged events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "tests/support/widgets/WidgetStage.h"
#include "tools/widgets/WidgetDemoAssets.h"
#include "tools/widgets/WidgetsDemo.h"

using namespace engine;
using namespace engine::ui;
using namespace widgetdemo;
using enginetest::Rgba;

namespace {

// Alpha is set to 255 in both overloads, so an expected demo colour is compared as an opaque
// pixel.
Rgba rgba(Colour c) { return Rgba{c.r, c.g, c.b, 255}; }
Rgba rgba(const unsigned char c[3]) { return Rgba{c[0], c[1], c[2], 255}; }
// The same values as the layer added in SetUp. Every check that nothing is drawn at a point
// compares with this colour, so the two have to change together.
const Rgba kBackdrop{16, 18, 24, 255};

// Each test starts from a fresh stage with the demo on it, draws with frame(), sends touches if it
// needs them, and draws again to see the result. Box coordinates have y growing upwards, so y + h
// - 10 is 10 points below a region's top edge.
class WidgetsDemoGL : public widgetstest::WidgetStage {
protected:
    void SetUp() override {
        setUpStage(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
        // A skip or a fatal failure inside setUpStage returns only from that function, so it has
        // to be asked for here before the stage is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The images have to exist before the demo that shows them is built. A failure here
        // returns with demo_ still null, and gtest then leaves out the test body.
        ASSERT_TRUE(writeWidgetDemoAssets(dir_.path()));
        // Added before the demo with the same z order, so it is drawn underneath it.
        scene_->addChild(CCLayerColor::createWithSize(ccc4(16, 18, 24, 255), kDesignWidth, kDesignHeight));
        demo_ = createWidgetsDemo();
        scene_->addChild(demo_);
    }
    // The callers dynamic_cast the result and assert that it is not null, so a widget of another
    // type ends the test before it is used.
    Widget* named(const char* name) { return demo_->getRootWidget()->getChildByName(name); }

    TouchGroup* demo_ = nullptr;
};

TEST_F(WidgetsDemoGL, EveryRegionShows) {
    const enginetest::Image& image = frame();
    // Layouts.
    expectAt(image, kAbsolute.x + 4, kAbsolute.y + 4, rgba(kAbsoluteBackground));
    expectAt(image, kAbsolute.x + 35, kAbsolute.y + 105, rgba(kRed));
    expectAt(image, kLinearVertical.midX(), kLinearVertical.y + 114, rgba(kRed));
    expectAt(image, kLinearVertical.midX(), kLinearVertical.y + 72, rgba(kGreen));
    expectAt(image, kLinearVertical.x + 4, kLinearVertical.y + 4, rgba(kVerticalBackground));
    expectAt(image, kLinearHorizontal.x + 36, kLinearHorizontal.midY(), rgba(kRed));
    expectAt(image, kLinearHorizontal.x + 88, kLinearHorizontal.midY(), rgba(kGreen));
    // 16 points off the middle both ways is still inside the white piece, which the two align
    // probes below take to reach 24 points from the middle.
    expectAt(image, kRelative.midX() + 16, kRelative.midY() + 16, rgba(kWhite));  // around align 5
    expectAt(image, kRelative.x + kRelative.w - 8, kRelative.y + kRelative.h - 8, rgba(kYellow));  // align 3
    // 24 points lead to the white piece's upper edge and 6 more into the blue piece above it.
    expectAt(image, kRelative.midX(), kRelative.midY() + 24 + 6, rgba(kBlue));                     // align 11
    expectAt(image, kRelative.midX() - 24 - 6, kRelative.midY(), rgba(kBlue));                     // align 14
    expectAt(image, kRelative.x + 32, kRelative.y + kRelative.h - 32, rgba(kYellow));              // align 0
    // Clipping: the nested layout's picture inside it, the outer one's around it, nothing
    // outside.
    for (const Box* box : {&kStencil, &kScissor}) {
        // box points at one of the two constants themselves, so comparing addresses tells which
        // row this is.
        const bool stencil = box == &kStencil;
        SCOPED_TRACE(stencil ? "stencil" : "scissor");
        // kNestedClip is relative to its outer box, so the box's origin is added to get a point in
        // the frame.
        expectAt(image, box->x + kNestedClip.midX(), box->y + kNestedClip.midY(),
                 rgba(stencil ? kGreen : kBlue));
        expectAt(image, box->midX(), box->y + box->h - 10, rgba(stencil ? kRed : kYellow));
        expectAt(image, box->midX(), box->y + box->h + 6, kBackdrop);
        expectAt(image, box->x - 5, box->midY(), kBackdrop);
    }
    // Image views: plain, flipped, nine-slice.
    expectAt(image, kImagePlain.midX() - 16, kImagePlain.midY(), rgba(kPictureLeft));
    expectAt(image, kImagePlain.midX() + 16, kImagePlain.midY(), rgba(kPictureRight));
    // The same point left of the middle as in the plain picture, now showing the colour of the
    // right half.
    expectAt(image, kImageFlipped.midX() - 16, kImageFlipped.midY(), rgba(kPictureRight));
    expectAt(image, kImageNineSlice.x + 3, kImageNineSlice.y + kImageNineSlice.h - 3, rgba(kFrameBorder));
    expectAt(image, kImageNineSlice.midX(), kImageNineSlice.midY(), rgba(kFrameCentre));
    // Backgrounds: an image only, solid, gradient, nine-slice.
    expectAt(image, kBackgroundNone.midX(), kBackgroundNone.midY(), rgba(kPanel));
    // With no fill colour the image covers only the middle, and the corner stays backdrop.
    expectAt(image, kBackgroundNone.x + 4, kBackgroundNone.y + 4, kBackdrop);
    expectAt(image, kBackgroundSolid.midX(), kBackgroundSolid.midY(), rgba(kSolidBackground));
    // Colours 3 points from the ends are already slightly mixed, so only the stronger channel is
    // compared, not exact values.
    const Rgba top = at(image, kBackgroundGradient.midX(), kBackgroundGradient.y + kBackgroundGradient.h - 3);
    const Rgba bottom = at(image, kBackgroundGradient.midX(), kBackgroundGradient.y + 3);
    EXPECT_GT(top.r, top.b);
    EXPECT_GT(bottom.b, bottom.r);
    expectAt(image, kBackgroundNineSlice.x + 3, kBackgroundNineSlice.y + 3, rgba(kFrameBorder));
    expectAt(image, kBackgroundNineSlice.midX(), kBackgroundNineSlice.midY(), rgba(kFrameCentre));
    // Scrolling containers at rest: the top band, the first item, the first page.
    expectAt(image, kScroll.midX(), kScroll.y + kScroll.h - 10, rgba(kRed));
    expectAt(image, kList.midX(), kList.y + kList.h - 10, rgba(kRed));
    // One item height and one margin below the top of the list, then 10 points into the second
    // item.
    expectAt(image, kList.midX(), kList.y + kList.h - kListItemHeight - kListMargin - 10, rgba(kGreen));
    expectAt(image, kPage.x + 10, kPage.midY(), rgba(kRed));
    expectAt(image, kPage.midX(), kPage.midY(), rgba(kWhite));
}

TEST_F(WidgetsDemoGL, ADragScrollsTheScrollView) {
    auto* scroll = dynamic_cast<ScrollView*>(named(kScrollName));
    ASSERT_NE(scroll, nullptr);
    frame();
    const float before = scroll->getInnerContainer()->getPosition().y;
    // The finger moves up 150 points and the content follows it one to one, so the inner
    // container's y grows by 150. That is checked before any further steps, because the glide
    // carries the content on.
    drag(CCPoint(kScroll.midX(), kScroll.y + 100), CCPoint(kScroll.midX(), kScroll.y + 250), 5);
    // Touches reach the scene through the director's projection: a fraction of a point off.
    EXPECT_NEAR(scroll->getInnerContainer()->getPosition().y, before + 150, 1);
    const enginetest::Image& image = frame();
    // The second band (green) is at the top of the view now.
    expectAt(image, kScroll.midX(), kScroll.y + kScroll.h - 10, rgba(kGreen));
    // Content that has moved up past the view's top edge must be clipped there.
    expectAt(image, kScroll.midX(), kScroll.y + kScroll.h + 5, kBackdrop);
    step(90);  // the glide ends
    EXPECT_FALSE(scroll->isAutoScrolling());
    // The glide continues in the drag's direction, so the content rests beyond the point where the
    // finger let go.
    EXPECT_GT(scroll->getInnerContainer()->getPosition().y, before + 150);
}

TEST_F(WidgetsDemoGL, ADragTurnsThePage) {
    auto* pages = dynamic_cast<PageView*>(named(kPageName));
    ASSERT_NE(pages, nullptr);
    frame();
    // The finger goes left, from 20 points inside the right edge to 20 points inside the left one,
    // which brings in the page on the right.
    drag(CCPoint(kPage.x + kPage.w - 20, kPage.midY()), CCPoint(kPage.x + 20, kPage.midY()), 5);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    // The index has already changed when the drag ends, and these steps let the page finish
    // sliding to x = 0.
    step(10);
    auto* second = static_cast<Widget*>(pages->getPages()->objectAtIndex(1));
    EXPECT_NEAR(second->getPosition().x, 0, 1e-3);
    const enginetest::Image& image = frame();
    expectAt(image, kPage.x + 10, kPage.midY(), rgba(kGreen));
    expectAt(image, kPage.x + kPage.w + 5, kPage.midY(), kBackdrop);
}

TEST_F(WidgetsDemoGL, PlainWidgetsShow) {
    const enginetest::Image& image = frame();
    expectAt(image, kButtonPlain.midX(), kButtonPlain.midY(), rgba(kButtonNormalColour));
    expectAt(image, kButtonDisabled.midX(), kButtonDisabled.midY(), rgba(kButtonDisabledColour));
    // Near the corner, away from the title, so the button's own colour is read.
    expectAt(image, kButtonTitled.x + 3, kButtonTitled.y + 3, rgba(kButtonNormalColour));
    expectAt(image, kButtonNineSlice.x + 2, kButtonNineSlice.y + 2, rgba(kFrameBorder));
    expectAt(image, kButtonNineSlice.midX(), kButtonNineSlice.midY(), rgba(kFrameCentre));
    expectAt(image, kCheckUnselected.midX(), kCheckUnselected.midY(), rgba(kBoxNormalColour));
    expectAt(image, kCheckSelected.midX(), kCheckSelected.midY(), rgba(kCrossColour));
    // The cross does not reach the box's left edge, so the box image shows here beside it.
    expectAt(image, kCheckSelected.x + 3, kCheckSelected.midY(), rgba(kBoxNormalColour));
    expectAt(image, kCheckDisabled.midX(), kCheckDisabled.midY(), rgba(kCrossDisabledColour));
    expectAt(image, kCheckDisabled.x + 3, kCheckDisabled.midY(), rgba(kBoxDisabledColour));
    // Sliders: the plain one at 0 (track only), the nine-slice one at 30 %.
    expectAt(image, kSliderPlain.x + 40, kSliderPlain.midY(), rgba(kTrackColour));
    // This probe and the next lie on either side of the fill's end at 30 % of the width.
    expectAt(image, kSliderNineSlice.x + 30, kSliderNineSlice.midY(), rgba(kProgressColour));
    expectAt(image, kSliderNineSlice.x + 70, kSliderNineSlice.midY(), rgba(kTrackColour));
    // Bars: 25 % from the left, 75 % from the right, 50 % nine-slice.
    expectAt(image, kBarLeft.x + 15, kBarLeft.midY(), rgba(kBarColour));
    // Each bar is probed 5 points before and after its end. On a bar 80 points wide, 25 % from the
    // left ends at 20, 75 % from the right begins at 20, and 50 % ends at 40.
    expectAt(image, kBarLeft.x + 25, kBarLeft.midY(), kBackdrop);
    expectAt(image, kBarRight.x + 25, kBarRight.midY(), rgba(kBarColour));
    expectAt(image, kBarRight.x + 15, kBarRight.midY(), kBackdrop);
    expectAt(image, kBarNineSlice.x + 35, kBarNineSlice.midY(), rgba(kBarColour));
    expectAt(image, kBarNineSlice.x + 45, kBarNineSlice.midY(), kBackdrop);
}

// The touch-scale label's inked extent (light pixels on the backdrop) in design points: the
// box runs from past the Chinese label to short of the bitmap-font label.
struct Extent {
    int width = 0;
    int height = 0;
};

TEST_F(WidgetsDemoGL, TheTouchScaleLabelGrowsWhilePressed) {
    auto extent = [this](const enginetest::Image& image) {
        // The starting values lie outside the scanned box, so the first light pixel replaces all
        // four.
        int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
        // The box has to hold the pressed label as well as the normal one, since an extent cut off
        // by it would measure too small.
        for (int y = static_cast<int>(kLabelRowY) - 25; y <= static_cast<int>(kLabelRowY) + 25; ++y) {
            for (int x = 200; x < 302; ++x) {
                const Rgba p = at(image, static_cast<float>(x), static_cast<float>(y));
                // All three channels must reach 120. That leaves out the backdrop and the faint
                // edge pixels of the glyphs, so an extent can differ by a pixel or so from the
                // true outline.
                if (p.r < 120 || p.g < 120 || p.b < 120) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
        // Both ends are counted: columns 210 to 249 make a width of 40. With no light pixel right
        // is still -1 and the extent is 0 x 0.
        return right < 0 ? Extent{} : Extent{right - left + 1, top - bottom + 1};
    };
    const CCPoint label(kLabelTouchX, kLabelRowY);
    const Extent normal = extent(frame());
    // Without these floors a label that was not drawn would pass, as 0 is 1.5 times 0.
    ASSERT_GT(normal.width, 30);
    ASSERT_GT(normal.height, 8);
    touch(0, label);
    const Extent pressed = extent(frame());
    // Scale 1 + 0.5 while pressed, about the label's middle.
    EXPECT_NEAR(pressed.width, normal.width * 1.5, 4);
    EXPECT_NEAR(pressed.height, normal.height * 1.5, 3);
    touch(2, label);
    const Extent released = extent(frame());
    // Back at the same scale and place the label covers the same pixels, so no tolerance is
    // needed.
    EXPECT_EQ(released.width, normal.width);
    EXPECT_EQ(released.height, normal.height);
}

TEST_F(WidgetsDemoGL, TapToggleAndDragWithTheirEvents) {
    std::vector<std::string> lines;
    // The callback adds to lines by reference, so one vector serves all three widgets, and
    // clearing it between them keeps each check to its own events.
    logWidgetEvents(demo_->getRootWidget(), [&lines](const std::string& line) { lines.push_back(line); });
    frame();
    // The button: the pressed image while held, its events logged.
    touch(0, CCPoint(kButtonPlain.midX(), kButtonPlain.midY()));
    // Drawn between the two touches, as the pressed image shows only while the button is held.
    expectAt(frame(), kButtonPlain.midX(), kButtonPlain.midY(), rgba(kButtonPressedColour));
    touch(2, CCPoint(kButtonPlain.midX(), kButtonPlain.midY()));
    expectAt(frame(), kButtonPlain.midX(), kButtonPlain.midY(), rgba(kButtonNormalColour));
    // The whole vector is compared, so a tap must log these two lines in this order and nothing
    // else.
    EXPECT_EQ(lines, (std::vector<std::string>{"scene-demo: widget \"demo.button\": began",
                                               "scene-demo: widget \"demo.button\": ended"}));
    // The check box: selected by a tap, the cross shown.
    lines.clear();
    auto* box = dynamic_cast<CheckBox*>(named(kCheckUnselectedName));
    ASSERT_NE(box, nullptr);
    tap(CCPoint(kCheckUnselected.midX(), kCheckUnselected.midY()));
    EXPECT_TRUE(box->getSelectedState());
    expectAt(frame(), kCheckUnselected.midX(), kCheckUnselected.midY(), rgba(kCrossColour));
    EXPECT_EQ(lines.back(), "scene-demo: widget \"demo.check\": selected");
    // The slider: dragged to about 75 %.
    lines.clear();
    auto* slider = dynamic_cast<Slider*>(named(kSliderPlainName));
    ASSERT_NE(slider, nullptr);
    drag(CCPoint(kSliderPlain.x + 10, kSliderPlain.midY()), CCPoint(kSliderPlain.x + 0.75f * kSliderPlain.w, kSliderPlain.midY()),
         5);
    // The value follows where the finger ends, not how far it went: on a track 200 points wide it
    // ends at 150, which is 75 %, while the 140 points travelled would give 70 %.
    EXPECT_NEAR(slider->getPercent(), 75, 1);
    const enginetest::Image& image = frame();
    // 0.6 and 0.9 of the width lie on either side of the new value, so the first shows the fill
    // and the second the bare track.
    expectAt(image, kSliderPlain.x + 0.6f * kSliderPlain.w, kSliderPlain.midY() - 4, rgba(kProgressColour));
    expectAt(image, kSliderPlain.x + 0.9f * kSliderPlain.w, kSliderPlain.midY() - 4, rgba(kTrackColour));
    // front() and back() are undefined on an empty vector, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "scene-demo: widget \"demo.slider\": began");
    EXPECT_EQ(lines.back(), "scene-demo: widget \"demo.slider\": ended");
    // The expected text is built from the slider's own final value, which may be a point off 75,
    // and is searched for because the number of percent lines is not fixed.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "scene-demo: widget \"demo.slider\": percent " + std::to_string(slider->getPercent())),
              lines.end());
}

}  // namespace
