/*
 * Writes the widget demo's images and bitmap font into <folder>/widgets. Flat tiles and state
 * images go through the edge-tile writer with the same colour on both sides, the nine-slice frame
 * is painted pixel by pixel, and the digit strip is copied from bytes built into the engine. The
 * entry point creates the folder first and then chains the writers with &&, so the first failure
 * stops the rest and files written before it stay on disk.
 */
#include "tools/widgets/WidgetDemoAssets.h"

#include <filesystem>
#include <vector>

#include <fstream>

#include "engine/platform/CCFPSImages.h"
#include "engine/platform/PngWriter.h"
#include "tools/gen_bitmap_font/DemoFont.h"
#include "tools/sprites/SpriteWriters.h"

namespace widgetdemo {

namespace {

spritewriters::Rgba opaque(Colour c) { return spritewriters::Rgba{c.r, c.g, c.b, 255}; }

bool writeSolid(const std::string& path, int side, Colour colour) {
    return spritewriters::writeEdgeTile(path, side, side, opaque(colour), opaque(colour));
}

bool writeFlat(const std::string& path, int width, int height, Colour colour) {
    return spritewriters::writeEdgeTile(path, width, height, opaque(colour), opaque(colour));
}

// The engine's own digit strip, the image the other demos know as digits.png.
bool writeDigits(const std::string& path) {
    // Binary mode keeps the PNG bytes from newline translation on platforms that do it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(engine::cc_fps_images_png()),
              static_cast<std::streamsize>(engine::cc_fps_images_len()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    return static_cast<bool>(out.flush());
}

// The frame: a border of kFrameCap pixels around a different centre.
bool writeFrame(const std::string& path) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameSide) * kFrameSide * 4);
    for (int y = 0; y < kFrameSide; ++y) {
        for (int x = 0; x < kFrameSide; ++x) {
            // With side 48 and cap 16, x and y from 16 to 31 are centre; 32 (48 - 16) is border
            // again.
            const bool edge =
                x < kFrameCap || y < kFrameCap || x >= kFrameSide - kFrameCap || y >= kFrameSide - kFrameCap;
            const Colour c = edge ? kFrameBorder : kFrameCentre;
            // Rows are packed without padding, four bytes a pixel: (1, 1) starts at (48 + 1) * 4 =
            // 196.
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
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder is already there.
    if (ec) return false;
    // The image names already start with "widgets/", so they are joined to folder and not to dir.
    const std::string base = folder + "/";
    bool ok = writeSolid(base + kRedTile, kTileSide, kRed) &&
              writeSolid(base + kGreenTile, kTileSide, kGreen) &&
              writeSolid(base + kBlueTile, kTileSide, kBlue) &&
              writeSolid(base + kYellowTile, kTileSide, kYellow) &&
              writeSolid(base + kWhiteTile, kTileSide, kWhite) &&
              writeSolid(base + kPanelImage, kPanelSide, kPanel);
    ok = ok && writeFrame(base + kFrameImage) &&
         spritewriters::writeEdgeTile(base + kPictureImage, kPictureWidth, kPictureHeight, opaque(kPictureLeft),
                                      opaque(kPictureRight));
    struct Flat {
        const char* name;
        int width, height;
        Colour colour;
    };
    const Flat flats[] = {
        {kButtonNormalImage, kButtonWidth, kButtonHeight, kButtonNormalColour},
        {kButtonPressedImage, kButtonWidth, kButtonHeight, kButtonPressedColour},
        {kButtonDisabledImage, kButtonWidth, kButtonHeight, kButtonDisabledColour},
        {kBoxNormalImage, kBoxSide, kBoxSide, kBoxNormalColour},
        {kBoxPressedImage, kBoxSide, kBoxSide, kBoxPressedColour},
        {kBoxDisabledImage, kBoxSide, kBoxSide, kBoxDisabledColour},
        {kCrossImage, kCrossSide, kCrossSide, kCrossColour},
        {kCrossDisabledImage, kCrossSide, kCrossSide, kCrossDisabledColour},
        {kTrackImage, kTrackWidth, kTrackHeight, kTrackColour},
        {kProgressImage, kTrackWidth, kTrackHeight, kProgressColour},
        {kThumbNormalImage, kThumbWidth, kThumbHeight, kThumbNormalColour},
        {kThumbPressedImage, kThumbWidth, kThumbHeight, kThumbPressedColour},
        {kThumbDisabledImage, kThumbWidth, kThumbHeight, kThumbDisabledColour},
        {kBarImage, kBarWidth, kBarHeight, kBarColour},
    };
    // Once ok is false, the loop runs on without writing anything.
    for (const Flat& flat : flats) ok = ok && writeFlat(base + flat.name, flat.width, flat.height, flat.colour);
    return ok && writeDigits(base + kDigitsImage) && demofont::writeDemoFont(dir);
}

}  // namespace widgetdemo
