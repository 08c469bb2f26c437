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
// Exit status: 0 when every file was written, 1 when one was not, 2 for bad usage.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/CCFPSImages.h"
#include "tools/sprites/SpriteWriters.h"

using namespace spritewriters;

namespace {

Sheet demoSheet() {
    Sheet sheet;
    sheet.width = 256;
    sheet.height = 128;
    SheetFrame plain;
    plain.name = "plain.png";
    plain.x = 0, plain.y = 0, plain.width = 64, plain.height = 64;
    plain.originalWidth = 64, plain.originalHeight = 64;
    plain.left = {220, 40, 40, 255};
    plain.right = {40, 200, 60, 255};
    SheetFrame rotated;
    rotated.name = "rotated.png";
    rotated.x = 64, rotated.y = 0, rotated.width = 32, rotated.height = 64;
    rotated.rotated = true;
    rotated.originalWidth = 32, rotated.originalHeight = 64;
    rotated.left = {40, 80, 230, 255};
    rotated.right = {240, 220, 40, 255};
    SheetFrame trimmed;
    trimmed.name = "trimmed.png";
    trimmed.x = 128, trimmed.y = 0, trimmed.width = 40, trimmed.height = 24;
    trimmed.offsetX = 8, trimmed.offsetY = -12;
    trimmed.originalWidth = 64, trimmed.originalHeight = 64;
    trimmed.left = {230, 40, 230, 255};
    trimmed.right = {40, 230, 230, 255};
    SheetFrame flip;
    flip.name = "flip.png";
    flip.x = 0, flip.y = 64, flip.width = 64, flip.height = 64;
    flip.originalWidth = 64, flip.originalHeight = 64;
    flip.left = {250, 140, 20, 255};
    flip.right = {130, 30, 240, 255};
    SheetFrame ball;
    ball.name = "ball.png";
    ball.x = 64, ball.y = 64, ball.width = 24, ball.height = 24;
    ball.originalWidth = 24, ball.originalHeight = 24;
    ball.left = {255, 255, 255, 255};
    ball.right = {255, 200, 60, 255};
    sheet.frames = {plain, rotated, trimmed, flip, ball};
    return sheet;
}

SheetFrame solidFrame(const char* name, int x, int y, int width, int height, Rgba left, Rgba right) {
    SheetFrame frame;
    frame.name = name;
    frame.x = x, frame.y = y, frame.width = width, frame.height = height;
    frame.originalWidth = width, frame.originalHeight = height;
    frame.left = left;
    frame.right = right;
    return frame;
}

Sheet uiSheet() {
    Sheet sheet;
    sheet.width = 256;
    sheet.height = 256;
    const Rgba normal{40, 90, 200, 255}, selected{90, 160, 255, 255}, disabled{110, 110, 110, 255};
    sheet.frames = {
        solidFrame("button-normal.png", 0, 0, 200, 48, normal, normal),
        solidFrame("button-selected.png", 0, 48, 200, 48, selected, selected),
        solidFrame("button-disabled.png", 0, 96, 200, 48, disabled, disabled),
        solidFrame("bar.png", 0, 144, 240, 24, {60, 200, 80, 255}, {240, 200, 40, 255}),
        solidFrame("dial.png", 0, 168, 80, 80, {230, 80, 40, 255}, {240, 170, 40, 255}),
    };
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
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        fprintf(stderr, "usage: gen_sprite_assets FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fprintf(stderr, "gen_sprite_assets: \"%s\" is not a folder\n", folder.c_str());
        return 1;
    }
    SheetOptions sheetOptions;
    sheetOptions.format = 3;
    sheetOptions.withAliases = false;
    sheetOptions.textureFileName = "demo-sheet.png";
    SheetOptions uiOptions = sheetOptions;
    uiOptions.textureFileName = "demo-ui.png";
    const struct {
        const char* name;
        bool written;
    } files[] = {
        {"demo-sheet.png/.plist", writeSheet(folder, "demo-sheet", demoSheet(), sheetOptions)},
        {"digits.png", writeBytes(folder + "/digits.png", engine::cc_fps_images_png(), engine::cc_fps_images_len())},
        {"edge.png", writeEdgeTile(folder + "/edge.png", 32, 32, {90, 50, 20, 255}, {210, 170, 60, 255})},
        {"demo-ui.png/.plist", writeSheet(folder, "demo-ui", uiSheet(), uiOptions)},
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
