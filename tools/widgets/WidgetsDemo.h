#pragma once
// The widget demo's content, built in code: a host layer holding an absolute, a linear
// vertical, a linear horizontal and a relative layout (every align against a centre tile),
// a stencil-clipped and a scissor-clipped layout (each with a clipping layout nested inside),
// the three background colour types and a nine-slice background, image views (plain,
// nine-slice, flipped), and a vertical scroll view over a tall content, a list view of 20 items
// and a page view of three pages.  The images are the demo assets (WidgetDemoAssets.h).
namespace engine {
namespace ui {
class TouchGroup;
}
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
constexpr Box kScroll{20, 20, 190, 380};
constexpr Box kList{225, 20, 190, 380};
constexpr Box kPage{430, 20, 190, 380};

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

// The host layer with everything in it, autoreleased.
engine::ui::TouchGroup* createWidgetsDemo();

}  // namespace widgetdemo
