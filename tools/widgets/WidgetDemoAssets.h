#pragma once
// The widget demo's images, written at build time (gen_widget_assets) and by the tests that
// draw the demo: solid tiles, a panel background, a nine-slice frame and a picture whose two
// halves differ (so flips show).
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

// Image sizes and the frame's cap width.
constexpr int kTileSide = 32;
constexpr int kPanelSide = 64;
constexpr int kFrameSide = 48;
constexpr int kFrameCap = 16;
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;

// Names inside the demo folder, as the demo asks for them.
constexpr const char* kRedTile = "widgets/tile_red.png";
constexpr const char* kGreenTile = "widgets/tile_green.png";
constexpr const char* kBlueTile = "widgets/tile_blue.png";
constexpr const char* kYellowTile = "widgets/tile_yellow.png";
constexpr const char* kWhiteTile = "widgets/tile_white.png";
constexpr const char* kPanelImage = "widgets/panel.png";
constexpr const char* kFrameImage = "widgets/frame9.png";
constexpr const char* kPictureImage = "widgets/picture.png";

// Writes every image under <folder>/widgets/ (created when missing); false on failure.
bool writeWidgetDemoAssets(const std::string& folder);

}  // namespace widgetdemo
