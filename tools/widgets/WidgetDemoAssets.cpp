#include "tools/widgets/WidgetDemoAssets.h"

#include <filesystem>
#include <vector>

#include "engine/platform/PngWriter.h"
#include "tools/sprites/SpriteWriters.h"

namespace widgetdemo {

namespace {

spritewriters::Rgba opaque(Colour c) { return spritewriters::Rgba{c.r, c.g, c.b, 255}; }

bool writeSolid(const std::string& path, int side, Colour colour) {
    return spritewriters::writeEdgeTile(path, side, side, opaque(colour), opaque(colour));
}

// The frame: a border of kFrameCap pixels around a different centre.
bool writeFrame(const std::string& path) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameSide) * kFrameSide * 4);
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            const bool edge =
                x < kFrameCap || y < kFrameCap || x >= kFrameSide - kFrameCap || y >= kFrameSide - kFrameCap;
            const Colour c = edge ? kFrameBorder : kFrameCentre;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kFrameSide + static_cast<size_t>(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return engine::platform::writePng(path, pixels.data(), kFrameSide, kFrameSide,
                                      engine::platform::PngFormat::RGBA);
}

}  // namespace

bool writeWidgetDemoAssets(const std::string& folder) {
    const std::string dir = folder + "/widgets";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    const std::string base = folder + "/";
    bool ok = writeSolid(base + kRedTile, kTileSide, kRed) &&
              writeSolid(base + kGreenTile, kTileSide, kGreen) &&
              writeSolid(base + kBlueTile, kTileSide, kBlue) &&
              writeSolid(base + kYellowTile, kTileSide, kYellow) &&
              writeSolid(base + kWhiteTile, kTileSide, kWhite) &&
              writeSolid(base + kPanelImage, kPanelSide, kPanel);
    return ok && writeFrame(base + kFrameImage) &&
           spritewriters::writeEdgeTile(base + kPictureImage, kPictureWidth, kPictureHeight,
                                        opaque(kPictureLeft), opaque(kPictureRight));
}

}  // namespace widgetdemo
