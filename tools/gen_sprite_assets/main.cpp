// gen_sprite_assets FOLDER: writes the demo scenes' sprite assets into FOLDER (the build puts
// them in bin/resources/demo/):
//   demo-sheet.png, demo-sheet.plist  a 256 × 128 sheet (format 3) of solid two-colour frames:
//                                     "plain.png", "rotated.png" (stored turned), "trimmed.png"
//                                     (40 × 24 of 64 × 64), "flip.png" and "ball.png"
//   digits.png                        the statistics display's strip: ".", "/", "0"–"9" in
//                                     12 × 32 cells, for character-map labels
//   edge.png                          a 32 × 32 letterbox tile, two colours side by side
//   demo-ui.png, demo-ui.plist        a 256 × 256 sheet (format 3) of the 2D toolkit demo's
//                                     images: "button-normal.png", "button-selected.png",
//                                     "button-disabled.png" (200 × 48), "bar.png" (240 × 24)
//                                     and "dial.png" (80 × 80)
//   demo-controls.png, .plist         a 96 × 32 sheet (format 3) of the controls demo's
//                                     nine-slice frames, 30 × 30 each with 10-pixel borders:
//                                     "frame-normal.png", "frame-pressed.png",
//                                     "frame-disabled.png" (and their border blocks)
//   demo-helpers.png, .plist          a 256 × 64 sheet (format 3) of the game helpers' demo
//                                     frames under the game's names (see helpersSheet)
// Exit status: 0 when every file was written, 1 when one was not, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/CCFPSImages.h"
#include "tools/common/AssetTool.h"
#include "tools/sprites/SpriteWriters.h"

using namespace spritewriters;

namespace {

Sheet demoSheet() {
    Sheet sheet;
    sheet.width = 256;
    sheet.height = 128;
    const SheetFrame plain = sheetFrame("plain.png", 0, 0, 64, 64, {220, 40, 40, 255}, {40, 200, 60, 255});
    SheetFrame rotated = sheetFrame("rotated.png", 64, 0, 32, 64, {40, 80, 230, 255}, {240, 220, 40, 255});
    rotated.rotated = true;
    SheetFrame trimmed = sheetFrame("trimmed.png", 128, 0, 40, 24, {230, 40, 230, 255}, {40, 230, 230, 255});
    trimmed.offsetX = 8, trimmed.offsetY = -12;
    trimmed.originalWidth = 64, trimmed.originalHeight = 64;
    const SheetFrame flip = sheetFrame("flip.png", 0, 64, 64, 64, {250, 140, 20, 255}, {130, 30, 240, 255});
    const SheetFrame ball = sheetFrame("ball.png", 64, 64, 24, 24, {255, 255, 255, 255}, {255, 200, 60, 255});
    sheet.frames = {plain, rotated, trimmed, flip, ball};
    return sheet;
}

Sheet uiSheet() {
    Sheet sheet;
    sheet.width = 256;
    sheet.height = 256;
    const Rgba normal{40, 90, 200, 255}, selected{90, 160, 255, 255}, disabled{110, 110, 110, 255};
    sheet.frames = {
        sheetFrame("button-normal.png", 0, 0, 200, 48, normal, normal),
        sheetFrame("button-selected.png", 0, 48, 200, 48, selected, selected),
        sheetFrame("button-disabled.png", 0, 96, 200, 48, disabled, disabled),
        sheetFrame("bar.png", 0, 144, 240, 24, {60, 200, 80, 255}, {240, 200, 40, 255}),
        sheetFrame("dial.png", 0, 168, 80, 80, {230, 80, 40, 255}, {240, 170, 40, 255}),
    };
    return sheet;
}

// Frames drawn as a fill with a 10-pixel border: the whole 30 x 30 picture is one frame and
// the eight border blocks, written after it, are frames of their own painted over it.
void addBorderedFrame(Sheet* sheet, const std::string& name, int x, Rgba fill, Rgba border) {
    sheet->frames.push_back(sheetFrame(name + ".png", x, 0, 30, 30, fill, fill));
    int block = 0;
    for (int by = 0; by < 3; ++by) {
        for (int bx = 0; bx < 3; ++bx) {
            if (bx == 1 && by == 1) continue;
            sheet->frames.push_back(sheetFrame(name + "-border" + std::to_string(block++) + ".png", x + bx * 10, by * 10,
                                               10, 10, border, border));
        }
    }
}

Sheet controlsSheet() {
    Sheet sheet;
    sheet.width = 96;
    sheet.height = 32;
    addBorderedFrame(&sheet, "frame-normal", 0, {50, 110, 200, 255}, {230, 230, 240, 255});
    addBorderedFrame(&sheet, "frame-pressed", 32, {240, 170, 40, 255}, {255, 250, 220, 255});
    addBorderedFrame(&sheet, "frame-disabled", 64, {90, 90, 90, 255}, {150, 150, 150, 255});
    return sheet;
}

// The game helpers' demo frames under the game's names: digits "ft_0_1.png" … "ft_9_1.png"
// (12 × 16, each its own colour), the ten-thousands unit "ft_10_1.png", the prefix sign
// "ft_12_1.png" and the fraction separator "ft_14_1.png"; the quality frames "bg_020.png" …
// "bg_025.png" (24 × 24); the shadow "bg_086.png", the selection mark "bg_0010.png" and an
// item picture "item.png".
Sheet helpersSheet() {
    Sheet sheet;
    sheet.width = 256;
    sheet.height = 64;
    for (int d = 0; d < 10; ++d) {
        const Rgba colour{static_cast<uint8_t>(40 + 20 * d), static_cast<uint8_t>(230 - 18 * d), static_cast<uint8_t>(60 + 15 * d), 255};
        sheet.frames.push_back(sheetFrame("ft_" + std::to_string(d) + "_1.png", 12 * d, 0, 12, 16, colour, colour));
    }
    sheet.frames.push_back(sheetFrame("ft_10_1.png", 120, 0, 16, 16, {250, 250, 250, 255}, {200, 40, 40, 255}));
    sheet.frames.push_back(sheetFrame("ft_12_1.png", 136, 0, 12, 16, {250, 220, 60, 255}, {250, 220, 60, 255}));
    sheet.frames.push_back(sheetFrame("ft_14_1.png", 148, 0, 8, 16, {200, 200, 200, 255}, {60, 60, 60, 255}));
    const Rgba qualities[] = {{40, 36, 35, 255},   {97, 238, 0, 255},  {57, 215, 254, 255},
                              {245, 48, 241, 255}, {253, 174, 45, 255}, {252, 90, 54, 255}};
    for (int q = 0; q < 6; ++q) {
        sheet.frames.push_back(
            sheetFrame("bg_0" + std::to_string(20 + q) + ".png", 24 * q, 16, 24, 24, qualities[q], {255, 255, 255, 255}));
    }
    sheet.frames.push_back(sheetFrame("bg_086.png", 144, 44, 56, 12, {20, 20, 20, 255}, {70, 70, 70, 255}));
    sheet.frames.push_back(sheetFrame("bg_0010.png", 184, 16, 16, 16, {255, 240, 0, 255}, {255, 120, 0, 255}));
    sheet.frames.push_back(sheetFrame("item.png", 200, 16, 32, 32, {60, 120, 240, 255}, {120, 200, 255, 255}));
    return sheet;
}

bool writeBytes(const std::string& path, const unsigned char* bytes, unsigned int length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes), length);
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    if (const int status = tools::assetFolderArgument(argc, argv, "gen_sprite_assets", &folder)) return status;
    SheetOptions sheetOptions;
    sheetOptions.format = 3;
    sheetOptions.withAliases = false;
    sheetOptions.textureFileName = "demo-sheet.png";
    SheetOptions uiOptions = sheetOptions;
    uiOptions.textureFileName = "demo-ui.png";
    SheetOptions controlsOptions = sheetOptions;
    controlsOptions.textureFileName = "demo-controls.png";
    SheetOptions helpersOptions = sheetOptions;
    helpersOptions.textureFileName = "demo-helpers.png";
    const struct {
        const char* name;
        bool written;
    } files[] = {
        {"demo-sheet.png/.plist", writeSheet(folder, "demo-sheet", demoSheet(), sheetOptions)},
        {"digits.png", writeBytes(folder + "/digits.png", engine::cc_fps_images_png(), engine::cc_fps_images_len())},
        {"edge.png", writeEdgeTile(folder + "/edge.png", 32, 32, {90, 50, 20, 255}, {210, 170, 60, 255})},
        {"demo-ui.png/.plist", writeSheet(folder, "demo-ui", uiSheet(), uiOptions)},
        {"demo-controls.png/.plist", writeSheet(folder, "demo-controls", controlsSheet(), controlsOptions)},
        {"demo-helpers.png/.plist", writeSheet(folder, "demo-helpers", helpersSheet(), helpersOptions)},
    };
    int status = 0;
    for (const auto& file : files) {
        if (!file.written) {
            fprintf(stderr, "gen_sprite_assets: cannot write %s in \"%s\"\n", file.name, folder.c_str());
            status = 1;
        }
    }
    return status;
}
