#pragma once
// The widget demo's content, built in code: a host layer holding an absolute, a linear
// vertical, a linear horizontal and a relative layout (every align against a centre tile),
// a stencil-clipped and a scissor-clipped layout (each with a clipping layout nested inside),
// the three background colour types and a nine-slice background, image views (plain,
// nine-slice, flipped), a row of the plain widgets (buttons, check boxes, sliders, loading
// bars, labels, a bitmap-font label and an atlas label), and a vertical scroll view over a tall
// content, a list view of 20 items and a page view of three pages.  The images are the demo
// assets (WidgetDemoAssets.h).
#include <functional>
#include <string>
namespace engine {
namespace ui {
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace engine

namespace widgetdemo {

// A region of the demo in design points (640 x 960), from the lower left.
struct Box {
    float x, y, w, h;
    float midX() const { return x + w / 2; }
    float midY() const { return y + h / 2; }
};

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

constexpr Box kAbsolute{20, 800, 190, 140};
constexpr Box kLinearVertical{225, 800, 190, 140};
constexpr Box kLinearHorizontal{430, 800, 190, 140};
constexpr Box kRelative{20, 540, 300, 240};
constexpr Box kStencil{340, 640, 130, 140};
constexpr Box kScissor{490, 640, 130, 140};
// The layout nested in each clipping layout, in its parent's space.
constexpr Box kNestedClip{15, 15, 100, 60};
constexpr Box kImagePlain{345, 550, 64, 48};
constexpr Box kImageNineSlice{420, 545, 110, 60};
constexpr Box kImageFlipped{545, 550, 64, 48};
constexpr Box kBackgroundNone{20, 420, 140, 100};
constexpr Box kBackgroundSolid{170, 420, 140, 100};
constexpr Box kBackgroundGradient{320, 420, 140, 100};
constexpr Box kBackgroundNineSlice{470, 420, 150, 100};
constexpr Box kScroll{20, 20, 190, 250};
constexpr Box kList{225, 20, 190, 250};
constexpr Box kPage{430, 20, 190, 250};

// The plain widgets, each box the widget's own rectangle (anchors in the middle).
constexpr Box kButtonPlain{20, 369, 64, 32};
constexpr Box kButtonNineSlice{94, 361, 160, 48};
constexpr Box kButtonDisabled{264, 369, 64, 32};
constexpr Box kButtonTitled{338, 369, 64, 32};
constexpr Box kCheckUnselected{420, 369, 32, 32};
constexpr Box kCheckSelected{470, 369, 32, 32};
constexpr Box kCheckDisabled{520, 369, 32, 32};
constexpr Box kSliderPlain{20, 331, 150, 12};
constexpr Box kSliderNineSlice{190, 331, 150, 12};
constexpr Box kBarLeft{360, 329, 80, 16};
constexpr Box kBarRight{450, 329, 80, 16};
constexpr Box kBarNineSlice{540, 329, 80, 16};
// Labels are placed by their middle.
constexpr float kLabelRowY = 295;
constexpr float kLabelLatinX = 60;
constexpr float kLabelChineseX = 160;
constexpr float kLabelTouchX = 260;
constexpr float kBitmapLabelX = 390;
constexpr float kAtlasLabelX = 560;
constexpr int kSliderNineSlicePercent = 30;
constexpr int kBarLeftPercent = 25;
constexpr int kBarRightPercent = 75;
constexpr int kBarNineSlicePercent = 50;

// Scroll content: bands of this height, red, green and blue from the top.
constexpr float kScrollContentHeight = 1000;
constexpr float kScrollBandHeight = 100;
constexpr int kListItems = 20;
constexpr float kListItemHeight = 40;
constexpr float kListMargin = 6;

// Background colours of the layouts that have one.
constexpr unsigned char kAbsoluteBackground[3] = {30, 30, 50};
constexpr unsigned char kVerticalBackground[3] = {30, 50, 30};
constexpr unsigned char kHorizontalBackground[3] = {50, 30, 30};
constexpr unsigned char kRelativeBackground[3] = {35, 35, 35};
constexpr unsigned char kClipBackground[3] = {20, 20, 60};
constexpr unsigned char kSolidBackground[3] = {90, 40, 120};

// Names of the scrolling containers under the host's root widget.
constexpr const char* kScrollName = "demo.scroll";
constexpr const char* kListName = "demo.list";
constexpr const char* kPageName = "demo.page";
// Names of the plain widgets.
constexpr const char* kButtonPlainName = "demo.button";
constexpr const char* kButtonNineSliceName = "demo.button9";
constexpr const char* kButtonDisabledName = "demo.buttonOff";
constexpr const char* kButtonTitledName = "demo.buttonTitle";
constexpr const char* kCheckUnselectedName = "demo.check";
constexpr const char* kCheckSelectedName = "demo.checkOn";
constexpr const char* kCheckDisabledName = "demo.checkOff";
constexpr const char* kSliderPlainName = "demo.slider";
constexpr const char* kSliderNineSliceName = "demo.slider9";
constexpr const char* kBarLeftName = "demo.barLeft";
constexpr const char* kBarRightName = "demo.barRight";
constexpr const char* kBarNineSliceName = "demo.bar9";
constexpr const char* kLabelLatinName = "demo.label";
constexpr const char* kLabelChineseName = "demo.labelZh";
constexpr const char* kLabelTouchName = "demo.labelTouch";
constexpr const char* kBitmapLabelName = "demo.bmfont";
constexpr const char* kAtlasLabelName = "demo.atlas";
// Their texts.
constexpr const char* kButtonTitle = "OK";
constexpr const char* kLabelLatinText = "Widgets";
constexpr const char* kLabelChineseText = "控件";
constexpr const char* kLabelTouchText = "Press";
constexpr const char* kLabelFont = "Helvetica";
constexpr const char* kLabelChineseFont = "微软雅黑";
constexpr int kLabelFontSize = 20;
constexpr const char* kBitmapLabelText = "Demo 42";
constexpr const char* kAtlasLabelText = "0123456789";

// The host layer with everything in it, autoreleased.
engine::ui::TouchGroup* createWidgetsDemo();

// What a widget file cannot carry, applied after reading the demo file (and by
// createWidgetsDemo): the disabled button and check box lose their bright look and touches,
// two check boxes are selected, the titled button zooms when pressed.
void applyDemoStates(engine::ui::Widget* root);

// Listens to every button, check box and slider under `root` and hands one line per event to
// `sink`: scene-demo: widget "NAME": EVENT, the event being a touch phase (began, moved,
// ended, canceled), selected or unselected, or "percent N".  The listener lives as long as
// the program.
void logWidgetEvents(engine::ui::Widget* root, std::function<void(const std::string&)> sink);

}  // namespace widgetdemo
