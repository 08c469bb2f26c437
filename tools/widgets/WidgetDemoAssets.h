#pragma once
// The widget demo's images, written at build time (gen_widget_assets) and by the tests that
// draw the demo: solid tiles, a panel background, a nine-slice frame and a picture whose two
// halves differ (so flips show); the state images of the button, check box, slider and loading
// bar in distinct flat colours (so pixels tell the states apart); the digit strip and the
// bitmap font of the other demos.
#include <cstdint>
#include <string>

namespace widgetdemo {

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kRed{220, 40, 40};
constexpr Colour kGreen{40, 200, 80};
constexpr Colour kBlue{50, 90, 220};
constexpr Colour kYellow{230, 210, 40};
constexpr Colour kWhite{240, 240, 240};
constexpr Colour kPanel{70, 90, 120};
constexpr Colour kFrameBorder{200, 160, 60};
constexpr Colour kFrameCentre{60, 40, 20};
constexpr Colour kPictureLeft{250, 130, 30};
constexpr Colour kPictureRight{30, 160, 200};
constexpr Colour kButtonNormalColour{60, 140, 230};
constexpr Colour kButtonPressedColour{250, 150, 40};
constexpr Colour kButtonDisabledColour{110, 110, 110};
constexpr Colour kBoxNormalColour{200, 200, 210};
constexpr Colour kBoxPressedColour{150, 220, 150};
constexpr Colour kBoxDisabledColour{90, 90, 90};
constexpr Colour kCrossColour{30, 120, 30};
constexpr Colour kCrossDisabledColour{50, 50, 50};
constexpr Colour kTrackColour{80, 80, 100};
constexpr Colour kProgressColour{60, 200, 220};
constexpr Colour kThumbNormalColour{240, 240, 240};
constexpr Colour kThumbPressedColour{250, 100, 100};
constexpr Colour kThumbDisabledColour{120, 120, 120};
constexpr Colour kBarColour{120, 220, 60};

// Image sizes and the frame's cap width.
constexpr int kTileSide = 32;
constexpr int kPanelSide = 64;
constexpr int kFrameSide = 48;
constexpr int kFrameCap = 16;
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 32;
constexpr int kBoxSide = 32;
constexpr int kCrossSide = 20;
constexpr int kTrackWidth = 150;
constexpr int kTrackHeight = 12;
constexpr int kThumbWidth = 16;
constexpr int kThumbHeight = 28;
constexpr int kBarWidth = 80;
constexpr int kBarHeight = 16;
// The digit strip: ".", "/", "0"–"9" in cells of this size.
constexpr int kDigitWidth = 12;
constexpr int kDigitHeight = 32;

// Names inside the demo folder, as the demo asks for them.
constexpr const char* kRedTile = "widgets/tile_red.png";
constexpr const char* kGreenTile = "widgets/tile_green.png";
constexpr const char* kBlueTile = "widgets/tile_blue.png";
constexpr const char* kYellowTile = "widgets/tile_yellow.png";
constexpr const char* kWhiteTile = "widgets/tile_white.png";
constexpr const char* kPanelImage = "widgets/panel.png";
constexpr const char* kFrameImage = "widgets/frame9.png";
constexpr const char* kPictureImage = "widgets/picture.png";
constexpr const char* kButtonNormalImage = "widgets/button_normal.png";
constexpr const char* kButtonPressedImage = "widgets/button_pressed.png";
constexpr const char* kButtonDisabledImage = "widgets/button_disabled.png";
constexpr const char* kBoxNormalImage = "widgets/box_normal.png";
constexpr const char* kBoxPressedImage = "widgets/box_pressed.png";
constexpr const char* kBoxDisabledImage = "widgets/box_disabled.png";
constexpr const char* kCrossImage = "widgets/cross.png";
constexpr const char* kCrossDisabledImage = "widgets/cross_disabled.png";
constexpr const char* kTrackImage = "widgets/track.png";
constexpr const char* kProgressImage = "widgets/progress.png";
constexpr const char* kThumbNormalImage = "widgets/thumb_normal.png";
constexpr const char* kThumbPressedImage = "widgets/thumb_pressed.png";
constexpr const char* kThumbDisabledImage = "widgets/thumb_disabled.png";
constexpr const char* kBarImage = "widgets/bar.png";
constexpr const char* kDigitsImage = "widgets/digits.png";
constexpr const char* kDemoFont = "widgets/demo-font.fnt";

// Writes every image under <folder>/widgets/ (created when missing); false on failure.
bool writeWidgetDemoAssets(const std::string& folder);

}  // namespace widgetdemo
